#include "ValNom.h"
#include "Database.h"

#include "MatInfo.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "RegPrint.h"
#include "RegSession.h"
#include "TableReport.h"

#include <QSqlQuery>
#include <QTableView>

int ValSortMode = 0;
QString ValSearchText;
mirt::reg::TValForm *ValForm = nullptr;

namespace mirt::reg {

TValForm::TValForm(QWidget *parent) : THoldingsRegisterForm(parent)
{
    setWindowTitle(QStringLiteral(" Валути"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    model()->setColumns({{"VAL_CODE", "  Вид "},
                         {"VAL_NAME", "Наименование"},
                         {"VAL_METOD", "Метод", Qt::AlignLeft | Qt::AlignVCenter, false},
                         {"VAL_ME", "Мярка", right},
                         {"VAL_BNB", "Курс БНБ", right, true, 0, QMetaType::Double, lookup::kRateDecimals},
                         {"VAL_MINZAPAS", "Мин.запас", right},
                         {"VAL_SROK", "Без движение", right}});
    setLoader([](lookup::LookupModel &m, QString *error) {
        if (!Session().db || !db::ensureRead(*Session().db))
            return false;
        QSqlQuery q = Session().db->query();
        if (!Session().db->exec(q, "SELECT * FROM VAL")) {
            *error = Session().db->lastError();
            return false;
        }
        return m.load(q, error);
    });
    AddOrderButtons({QStringLiteral("&По код"), QStringLiteral("&По име")});
    AddPrintAndHoldings();
    mCodeField = QStringLiteral("VAL_CODE");
    mNameField = QStringLiteral("VAL_NAME");
}

ValDb TValForm::Db() const
{
    return ValDb(*Session().db);
}

QString TValForm::ValSortField() const
{
    return orderIndex() == 1 ? QStringLiteral("VALNAME") : QStringLiteral("VAL_CODE");
}

void TValForm::FormActivate()
{
    if (Tag != 1)
        RefreshSession();
    if (Tag == 1 || !Session().db)
        return;
    mAlign = Db().Align();
    AlignCode("VAL_CODE", mAlign.right);
    setOrders({{"Сортиране по код",
                {{mAlign.right ? "VAL_INDEX" : "VAL_CODE"}, "VAL_CODE"},
                0,
                "Въведете част от код: ",
                "Търсене по код"},
               {"Сортиране по име", {{"VALNAME"}, "VALNAME"}, 1, "Въведете част от име: ",
                "Търсене по име"}});
    setOrderIndex(ValSortMode == 2 ? 1 : 0);
    setStartText(QString());
    lookup::LookupDialog::FormActivate();
    Tag = 1;
    if (!ValSearchText.isEmpty()) {
        const int row = model()->find(ValSortField(), UpCaseStr(ValSearchText));
        if (row >= 0)
            setCurrentRow(row);
    }
    grid()->setFocus();
}

void TValForm::FormClose()
{
    ValSortMode = 0;
    ValSearchText.clear();
}

bool TValForm::newRecord(QVariantMap *defaults)
{
    *defaults = ToMap(Db().NewRow(mAlign.right, Session().SysValMetod));
    return true;
}

bool TValForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    (void)cancelRow;
    const Row row = ToRow(rec);
    if (!Saved(Db().Save(row, OldValue(isNew, "VAL_CODE")), focusField))
        return false;
    rec.insert("VALNAME", UpCaseStr(row.value("VAL_NAME").toString()));
    mAlign = Db().Align();
    return true;
}

bool TValForm::remove(const QVariantMap &rec)
{
    const QString name = rec.value("VAL_NAME").toString();
    if (!AskDelete(name, QStringLiteral("Изтриване на валута ")))
        return false;
    const Outcome o = Db().Delete(rec.value("VAL_CODE").toString());
    Report(o);
    return o.ok;
}

bool TValForm::checkCell(const QString &field, QVariant &value)
{
    return EnterCell(&ValDb::EnterField, field, value, {"VAL_CODE", "VAL_NAME"});
}

void TValForm::ShowHoldings()
{
    if (!ValInfoForm || currentRow() < 0)
        return;
    const QString name = GetName();
    reg::ShowHoldings(*ValInfoForm, QStringLiteral("ТЕКУЩА НАЛИЧНОСТ ОТ ") + UpCaseStr(name),
                      GetCode(), name, Session().WorkYear, 12);
}

bool TValForm::Print(bool dos)
{
    QString error;
    const bool byIndex = mAlign.right && orderIndex() == 0;
    const QList<Row> rows = Db().PrintRows(byIndex ? "VAL_INDEX" : ValSortField(), &error);
    if (!error.isEmpty()) {
        prompt().message(PromptIcon::Error, windowTitle(), db::errorMessage(error));
        return false;
    }
    auto m = RowsModel(rows, TRepValForm::ModelColumns());
    if (!dos) {
        TRepValForm rep;
        rep.SysName = Session().SysName;
        rep.SetCodeRight(byIndex);
        rep.SetModel(m.get());
        rep.Preview(this);
        return true;
    }
    TTableReport t;
    t.titles = {QStringLiteral("В  А  Л  У  Т  И")};
    t.company = Session().SysName;
    t.model = m.get();
    using C = TOutColumn;
    t.columns = {{"Вид валута", 6, 0},          {"Наименование", 40, 1},
                 {"Мярка", 6, 2, C::Number, 0}, {"Курс БНБ", 14, 3, C::Number, 6},
                 {"Минимален запас", 14, 4, C::Number, 2},
                 {"Срок без движение", 8, 5, C::Number, 0}};
    return t.PageView(Session().WorkDir);
}

} // namespace mirt::reg
