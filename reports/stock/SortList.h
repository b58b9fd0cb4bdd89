// SortList, the dual-list dialog of the two-grid result views: the fields the document lines
// can be ordered by at the left ("&Полета"), the chosen order at the right ("&Сортировка").
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace mirt::stock {

class TSortList : public QDialog
{
    Q_OBJECT
public:
    explicit TSortList(QWidget *parent = nullptr);
    int ShowModal() { return exec(); }

    void SetLists(const QStringList &left, const QStringList &right);
    QStringList Left() const;
    QStringList Right() const;

    QListWidget *SrcList, *DstList;
    QPushButton *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn, *OkBtn, *CancelBtn;

private:
    void Move(QListWidget *from, QListWidget *to, bool all);
};

} // namespace mirt::stock
