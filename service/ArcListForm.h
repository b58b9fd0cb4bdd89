// TArcListForm ("Налични архиви"): the chooser of one archive among those of a directory.
#pragma once

#include "ArcLoad.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace mirt::service {

class TArcListForm : public QDialog
{
    Q_OBJECT
public:
    explicit TArcListForm(QWidget *parent = nullptr);

    QLabel *DirList;
    QListWidget *ArcListBox;
    QPushButton *OkBtn, *CancelBtn;

    // Empties the list and fills it with `items`, none ticked.
    void SetArchives(const QList<ArchiveItem> &items);
    // The chosen archive's whole file name (empty when nothing was chosen) and its path.
    QString ArcName;
    QString ArcPath;

    int ShowModal();
    void OkBtnClick();
    void CancelBtnClick();
};

} // namespace mirt::service
