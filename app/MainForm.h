// TMainForm, the main window: the whole menu and tool bar of the program. Every action opens
// one feature through the dispatch table of Features.h; an action whose feature is not
// registered, or whose right the session's person lacks, is disabled. The window's first
// activation connects the databases and sets up the session (Session.h); closing it ends the
// program.
//
// Rights that guard the actions (a feature never re-checks the menu's right):
//   &Обща база: BazSmet CfgSmetPlan; BazNoms CfgNom; BazOper CfgAutoCont; BazDocN CfgAutoNom;
//     BazKontr, BazVal, BazMat, BazValKurs, SpecSmet, SmetGr, BazBank CfgNom; BazDDS CfgDDS
//   &Настройка: OptSysPar CfgConfig
//   О&перации: OpSalda, OpObor CfgSalda; OpEntry, OpEntryView CfgDoc; OpRazc* CfgRazceti;
//     OpKursR CfgValPreoc; OpMesEnd CfgMesEnd (also hidden without it)
//   &Справки: SprMat CfgMatSpr; SprVal CfgValSpr; the others CfgAccSpr
//   &ДДС: CfgDDS;  О&тчети: CfgOborVed
//   С&ервиз: CfgService; SrvUnArc and SrvReorgNom also CfgAdmin
//   &Инфо and И&зход: always
#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace mirt {

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    // 0 until the first activation, then 1.
    int Tag = 0;

    // The action of that name (BazSmet, OpMesEnd, ConfigQuit, ...), or nullptr.
    QAction *Action(const QString &name) const;
    QStringList ActionNames() const;
    // Enables every action by its feature and right; shows the month closing when it applies.
    void UpdateActions();
    // Shows the month-closing item when CfgMesEnd is set, YearStatus is "W" and the working
    // month is 11 or less.
    void UpdateMesEnd();

    // Run by the first activation only (Tag).
    void FormActivate();
    void ConnectDatabase();
    void ShowHint(const QString &hint);

    // Frees the run-long lookup forms at the close of a session (set by the program).
    std::function<void()> OnFreeLookupForms;

    QToolBar *ToolBar;
    QLabel *StatusPanel;

public slots:
    void ConfigQuitClick();
    void OpMesEndExecute();
    void OptionEnvClick();
    void SrvWorkExecute();
    void SrvDelDocDExecute();
    void ServDelOldFaktClick();
    void HlpFirmaExecute();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct Entry
    {
        QAction *action = nullptr;
        std::function<bool()> right;   // empty: always allowed
        bool shellOwned = false;       // run by this window, not by the dispatch table
    };
    QAction *Add(QMenu *menu, const char *name, const char *caption, std::function<bool()> right,
                 const char *hint = nullptr);
    void Own(const char *name, void (TMainForm::*slot)());
    void RunFeature(const QString &name);
    void BuildMenu();
    void BuildToolBar();

    QHash<QString, Entry> mActions;
    QStringList mOrder;
    bool mClosed = false;
};

} // namespace mirt

extern mirt::TMainForm *MainForm;
