// "Копиране на данните от записана фактура": the stored invoices, for copying one's lines.
#pragma once

#include <QDialog>
#include <QStandardItemModel>

class QTableView;

namespace mirt::docs {

class TFacDoc;

class TFacCopyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFacCopyForm(const TFacDoc &doc, QWidget *parent = nullptr);

    QString ChosenFacNumb;  // empty: none chosen
    // Reads the invoices again in the order of a column ("KLIENT", ... or empty for the default).
    void Reopen(const QString &orderField = QString());
    void Choose();
    QTableView *Grid;
    QStandardItemModel model;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    const TFacDoc &mDoc;
};

} // namespace mirt::docs
