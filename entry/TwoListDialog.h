// A choice of items and their order between two lists ("available" and "chosen"): the column
// chooser of the document picker and the fixing of header fields use it.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace mirt::entry {

class TwoListDialog : public QDialog
{
    Q_OBJECT
public:
    TwoListDialog(const QString &caption, const QString &leftTitle, const QString &rightTitle,
                  const QStringList &available, const QStringList &chosen,
                  QWidget *parent = nullptr);
    QStringList chosen() const;
    QListWidget *left, *right;

    void moveRight();
    void moveLeft();
};

} // namespace mirt::entry
