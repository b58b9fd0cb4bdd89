// TReorgNomForm ("Реорганизация на номенклатурите"): the nomenclatures on the left, the check
// list of unused elements or nomenclatures on the right and the deletion of the marked ones;
// the work is TReorgNomDat's.
#pragma once

#include "ReorgNom.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace mirt::service {

class TReorgNomForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReorgNomForm(QWidget *parent = nullptr);
    ~TReorgNomForm() override;

    // What the check list holds.
    enum class ListKind
    {
        Elements,
        Nomenclatures
    };

    QTableWidget *NomGrid;
    QPushButton *CheckBtn, *BtnNotUseNom, *ExitBtn;
    QGroupBox *NotUsedPanel;
    QListWidget *FreeListBox;
    QPushButton *MarkBtn, *UnmarkBtn, *DeleteBtn;

    int ChosenNomDef = 0;
    ListKind ReorgListKind = ListKind::Elements;
    bool MarkedAll = false;

    int ShowModal() { return exec(); }
    void FormActivate();
    void CheckBtnClick();
    void BtnNotUseNomClick();
    void MarkBtnClick();
    void UnmarkBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick() { close(); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void LoadNomenclatures();
    void ShowList(bool shown);
    QString ChosenName() const;

    std::unique_ptr<TReorgNomDat> mDat;
    bool mActivated = false;
};

} // namespace mirt::service
