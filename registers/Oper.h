// TOperForm "Схеми за автоматично контиране и приключване": the operations (OPER) in the
// upper grid and the lines of the current one (OPERSMET) below, whose six analytic columns
// are titled by the nomenclatures of the line's account; copy and paste of a whole scheme.
// The reads, writes and titles are OperDat's.
#pragma once

#include "LookupModel.h"
#include "OperDat.h"

#include <QDialog>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;

namespace mirt::vatregs {

class TOperForm : public QDialog
{
    Q_OBJECT
public:
    // cfgAutoCont: the user's right over the schemes (checked before every write).
    TOperForm(db::Database &db, bool cfgAutoCont, QWidget *parent = nullptr);
    ~TOperForm() override;
    int ShowModal() { return exec(); }

    // The chooser of an analytic code of a nomenclature (the nomenclature lookup with
    // HelpNomDef and its caption set); false when nothing was chosen.
    using AnalChooser =
        std::function<bool(int nomCode, const QString &nomName, QString *code)>;
    AnalChooser ChooseAnal;

    lookup::LookupModel *OperModel, *LineModel;
    QTableView *GridOper, *GridLines;
    QPushButton *BtnCopy, *BtnPaste, *BtnExit;
    QMenu *OperPopup;
    QAction *ActCopy, *ActPaste, *ActDelLines;
    OperAnalTitles Titles; // of the line under the cursor
    QString CopySource;

    QString CurrentVid() const;
    // The analytic column titles shown now (blank beyond the account's levels).
    QStringList AnalTitleTexts() const;

    void FormActivate();
    bool InsertOper();
    bool PostOper();
    bool DeleteOper();
    bool EnterLines();
    void LeaveLines();
    bool InsertLine();
    bool PostLine();
    bool DeleteLine();
    void DeleteLinesClick();
    void CopyClick();
    void PasteClick();
    void UpdateTitles();
    bool ChooseAnalClick(int level);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    QToolBar *Navigator(bool lines);
    void ReloadOpers(const QString &vid);
    void ReloadLines();
    bool CheckCell(const QString &field, QVariant &value);
    bool Allowed();
    void Message(int icon, const QString &text);
    void FocusChanged(QWidget *old, QWidget *now);

    OperDat mDat;
    bool mCfg;
    bool mActivated = false;
    bool mInLines = false;
    bool mBusy = false;
};

} // namespace mirt::vatregs
