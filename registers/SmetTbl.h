// TSmetTblForm "С м е т к о п л а н", the table editor of the chart over SMETDEF on the lookup
// dialog: kind and natural units as words with pick lists, level columns with the analytic
// types' chooser (F1 or the ellipsis button), the names of the levels on request, and the
// accounts without balances and turnovers on their own.
#pragma once

#include "LookupDialog.h"
#include "SmetPlanDat.h"

#include <memory>

class QPushButton;

class QMenu;

namespace mirt::reg {

class TSmetTblForm : public lookup::LookupDialog, public lookup::LookupWriter
{
    Q_OBJECT
public:
    explicit TSmetTblForm(QWidget *parent = nullptr);
    ~TSmetTblForm() override;

    bool Changed = false;        // anything written or deleted
    bool OnlyEmpty = false;      // "&Сметки без салда и обороти"
    bool NamesShown = false;     // "Аналитични нива по име"
    QPushButton *EmptyBtn, *NamesBtn, *LevelBtn;
    QMenu *StatusMenu, *QuantMenu; // popup menus of the kind and natural-units columns

    void EmptyBtnClick();
    void NamesBtnClick();
    void ChooseLevel();          // THelpForm for the current level column

    bool newRecord(QVariantMap *defaults) override;
    bool post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow) override;
    bool remove(const QVariantMap &rec) override;
    bool checkCell(const QString &field, QVariant &value) override;

protected:
    QMenu *contextMenuFor(const QModelIndex &i) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    void setColumnsFor();
    std::unique_ptr<TSmetDM> mDm;
    std::unique_ptr<TSmetPlanDat> mPlan;
};

// A kind or natural-units word (or digit) as its number; -1 when it is neither.
int StatusFromWord(const QString &w);
int QuantFromWord(const QString &w);

} // namespace mirt::reg
