#include "Kontr.h"
#include "Database.h"

#include "MirtLibQt.h"
#include "PrintSel.h"
#include "RecordPanel.h"
#include "Prompt.h"
#include "RegPrint.h"
#include "RegRules.h"
#include "RegSession.h"
#include "TableReport.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

int KontrSortMode = 0;
QString KontrSearchText;
QString KontrNewBulstat;
QString KontrNewDanNomer;
mirt::reg::TKontrForm *KontrForm = nullptr;

namespace mirt::reg {

namespace {
const QString kCaption = QStringLiteral("Контрагенти");
}

TKontrForm::TKontrForm(QWidget *parent) : TRegisterForm(parent)
{
    setWindowTitle(kCaption);
    mCodeField = QStringLiteral("KONT_CODE");
    mNameField = QStringLiteral("KONT_NAME");
    model()->setColumns({{"KONT_CODE", "Фирмен код"},
                         {"KONT_BULSTAT", "Идент. No", Qt::AlignLeft | Qt::AlignVCenter, true, 15},
                         {"KONT_DAN", "Идент.No по ДДС", Qt::AlignLeft | Qt::AlignVCenter, true, 15},
                         {"KONT_NAME", "Наименование"},
                         {"KONT_CITY", "Населено място"},
                         {"KONT_ADRES", "Адрес"},
                         {"KONT_MOL", "Материално-отговорно лице"},
                         {"KONT_BANKCODE", "BIC код"},
                         {"KONT_BANKA", "Банка"},
                         {"KONT_BANKSMET", "IBAN сметка"}});
    // The current contractor's fields, read-only, above the grid.
    QList<lookup::RecordPanel::Field> panel;
    for (const lookup::Column &c : model()->columns())
        panel.append({c.field, c.title, true});
    insertAboveGrid(new lookup::RecordPanel(this, panel, false, 2));
    setLoader([this](lookup::LookupModel &m, QString *error) {
        if (!Session().db || !db::ensureRead(*Session().db, error))
            return false;
        QSqlQuery q = Session().db->query();
        if (!Session().db->exec(q, "SELECT * FROM KONTR")) {
            *error = Session().db->lastError();
            return false;
        }
        return m.load(q, error);
    });
    ApplyOrder(2);
    AddOrderButtons({QStringLiteral("По код"), QStringLiteral("По идент. No"),
                     QStringLiteral("По идент. No по ДДС"), QStringLiteral("&По име")});
    connect(AddButton(QStringLiteral("&Печат")), &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(popupMenu()->addAction(QStringLiteral("Експорт в Excel")), &QAction::triggered, this,
            [this] { Print(Output::Excel); });
    KontrSortMode = 0;
    KontrSearchText.clear();
}

void TKontrForm::PrintClick()
{
    PrintByChoice([this](bool dos) { Print(dos ? Output::Dos : Output::Layout); });
}

void TKontrForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) {
        // A pending row whose code is filled is written first.
        PostWhenCodeFilled();
        PrintClick();
        return;
    }
    TRegisterForm::keyPressEvent(e);
}

KontrDb TKontrForm::Db() const
{
    return KontrDb(*Session().db);
}

QString TKontrForm::KontrSortField() const
{
    return reg::KontrSortField(orderIndex() + 1, mAlign.right);
}

void TKontrForm::ApplyOrder(int mode)
{
    const bool right = mAlign.right;
    setOrders({{"Сортиране по код",
                {{right ? "KONT_INDEX" : "KONT_CODE"}, "KONT_CODE"},
                0,
                "Въведете част от код: ",
                "Търсене по код"},
               {"Сортиране по идентификационон номер",
                {{"KONT_BULSTAT"}, "KONT_BULSTAT"},
                1,
                "Въведете част от идент.No: ",
                "Търсене по идентификационен номер"},
               {{}, {{"KONT_DAN"}, "KONT_DAN"}, 2, {}, {}},
               {"Сортиране по име",
                {{"KONTNAME"}, "KONTNAME"},
                3,
                "Въведете част от име: ",
                "Търсене по име"}});
    setOrderIndex(mode - 1);
}

void TKontrForm::FormActivate()
{
    if (Tag != 1)
        RefreshSession();
    if (Tag == 1)
        return;
    if (!Session().db)
        return;
    mAlign = Db().Align();
    AlignCode("KONT_CODE", mAlign.right);
    setStartText(QString());
    const bool prefilled = Tag == 99;
    // Prefilled: code order; otherwise the identification number's.
    ApplyOrder(prefilled ? 1 : 2);
    lookup::LookupDialog::FormActivate();
    Tag = 1;
    if (prefilled) {
        const Row r = Db().PrefilledRow(KontrNewBulstat, KontrNewDanNomer);
        const int row = model()->appendNew(ToMap(r));
        setCurrentRow(row);
        grid()->setCurrentIndex(model()->index(row, model()->columnOf("KONT_NAME")));
        grid()->setFocus();
        return;
    }
    if (KontrSortMode > 0)
        ApplyOrder(KontrSortMode);
    const SearchPlan plan = KontrSearchPlan(KontrSortField(), KontrSearchText);
    if (plan.kind != SearchPlan::First) {
        QList<QVariant> values;
        const QString field = plan.field;
        for (int i = 0; i < model()->rowCount(); ++i)
            values << model()->value(i, field);
        int row = Locate(values, plan);
        if (row < 0 && plan.insertWhenMissing) {
            Row r = Db().NewRow(mAlign.right);
            r["KONT_BULSTAT"] = plan.value;
            row = model()->appendNew(ToMap(r));
        }
        setCurrentRow(row < 0 ? 0 : row);
    }
    searchBox()->setFocus();
}

void TKontrForm::FormClose()
{
    KontrSortMode = 0;
    KontrSearchText.clear();
}

bool TKontrForm::newRecord(QVariantMap *defaults)
{
    *defaults = ToMap(Db().NewRow(mAlign.right));
    return true;
}

bool TKontrForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    (void)cancelRow;
    const Row row = ToRow(rec);
    if (!Saved(Db().Save(row, OldValue(isNew, "KONT_CODE")), focusField))
        return false;
    rec.insert("KONT_INDEX", qlonglong(CodeIndex(row.value("KONT_CODE").toString())));
    rec.insert("KONTNAME", UpCaseStr(row.value("KONT_NAME").toString()));
    mAlign = Db().Align();
    return true;
}

bool TKontrForm::remove(const QVariantMap &rec)
{
    const QString code = rec.value("KONT_CODE").toString();
    const QString name = rec.value("KONT_NAME").toString();
    KontrDb db = Db();
    Outcome o = db.CheckDelete(code, name);
    if (!o.ok) {
        Report(o);
        return false;
    }
    if (!AskDelete(name))
        return false;
    o = db.Delete(code);
    Report(o);
    return o.ok;
}

bool TKontrForm::checkCell(const QString &field, QVariant &value)
{
    return EnterCell(&KontrDb::EnterField, field, value);
}

QList<Row> TKontrForm::PrintRows()
{
    return Db().PrintRows(KontrSortField(), FilterText(), FilterModeChar());
}

bool TKontrForm::Print(Output out)
{
    postEdit();
    QString error;
    const QList<Row> rows = Db().PrintRows(KontrSortField(), FilterText(), FilterModeChar(), &error);
    if (!error.isEmpty()) {
        prompt().message(PromptIcon::Error, windowTitle(), db::errorMessage(error));
        return false;
    }
    auto m = RowsModel(rows, TRepKontrForm::ModelColumns());
    if (out == Output::Layout) {
        TRepKontrForm rep;
        rep.SysName = Session().SysName;
        rep.SetCodeRight(mAlign.right && orderIndex() == 0);
        rep.SetModel(m.get());
        rep.Preview(this);
        return true;
    }
    TTableReport t;
    t.titles = {QStringLiteral("К О Н Т Р А Г Е Н Т И")};
    t.company = Session().SysName;
    t.model = m.get();
    t.sheetBase = kCaption;
    t.columns = {{"Идентиф. No", 15, 0}, {"ИН по ДДС", 15, 1}, {"Фирмен\nкод", 10, 2},
                 {"Наименование", 40, 3}, {"Населено място", 20, 4}, {"Адрес", 30, 5},
                 {"Материално-отговорно лице", 25, 6}, {"IBAN сметка", 22, 7},
                 {"Банка", 20, 8}, {"BIC код", 11, 9}};
    return out == Output::Dos ? t.PageView(Session().WorkDir) : t.ExportExcel(Session().WorkDir);
}

} // namespace mirt::reg
