#include "MatZap.h"
#include "Database.h"

#include "AnalChooser.h"
#include "MatInfo.h"
#include "MirtLibQt.h"
#include "Prompt.h"
#include "RecordPanel.h"
#include "RegPrint.h"
#include "RegRules.h"
#include "RegSession.h"
#include "TableReport.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTableView>
#include <QLineEdit>
#include <QSqlQuery>

int MatKind = 1;
int MatSortMode = 0;
QString MatSearchText;
mirt::reg::TMatForm *MatForm = nullptr;

namespace mirt::reg {

TMatForm::TMatForm(QWidget *parent) : THoldingsRegisterForm(parent)
{
    model()->setColumns({{"MAT_CODE", "Номер"},
                         {"MAT_NAME", "Наименование"},
                         {"MAT_METOD", "Метод", Qt::AlignLeft | Qt::AlignVCenter, false},
                         {"MAT_ME", "Мярка"},
                         {"MAT_MINZAPAS", "Мин.запас", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_MAXZAPAS", "Макс.запас", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_GODNOST", "Срок на годност", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_SROK", "Срок без разход", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_VAL", "Валута"},
                         {"MAT_CENA", "Продажна цена", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_DDSPROC", "Д  Д  С", Qt::AlignRight | Qt::AlignVCenter},
                         {"MAT_AKCIZSUMA", "Акциз-лв.", Qt::AlignRight | Qt::AlignVCenter}});
    // The edit panel repeats the columns with their own captions; the method stays read-only.
    insertAboveGrid(new lookup::RecordPanel(
        this,
        {{"MAT_CODE", "Номер"}, {"MAT_NAME", "Наименование"}, {"MAT_METOD", "Метод", true},
         {"MAT_ME", "Мярка"}, {"MAT_MINZAPAS", "Мин. запас"}, {"MAT_MAXZAPAS", "Мах. запас"},
         {"MAT_GODNOST", "Срок-годност"}, {"MAT_SROK", "Срок без разход"},
         {"MAT_VAL", "Валута", false, [this] { ValButtonClick(); }},
         {"MAT_CENA", "Продажна цена"}, {"MAT_DDSPROC", "% ДДС"}, {"MAT_AKCIZSUMA", "Акциз за мярка"}},
        true, 4));
    CBoxVid = new QComboBox(this);
    CBoxVid->addItems(MatKindNames());
    CBoxVid->setToolTip(QStringLiteral("Вид на материалния запас"));
    InsertWidget(CBoxVid, true, true); // the kind list heads the top row
    connect(CBoxVid, &QComboBox::currentTextChanged, this, &TMatForm::KindChange);
    setLoader([this](lookup::LookupModel &m, QString *error) {
        if (!Session().db || !db::ensureRead(*Session().db))
            return false;
        QSqlQuery q = Session().db->query();
        // Only the kind shown; the kind is bound.
        if (!Session().db->exec(q, "SELECT * FROM MAT WHERE MAT_VID = ?", {MatKind})) {
            *error = Session().db->lastError();
            return false;
        }
        return m.load(q, error);
    });
    AddOrderButtons({QStringLiteral("&По код"), QStringLiteral("&По име")});
    AddPrintAndHoldings();
    mCodeField = QStringLiteral("MAT_CODE");
    mNameField = QStringLiteral("MAT_NAME");
}

MatDb TMatForm::Db() const
{
    return MatDb(*Session().db);
}

QString TMatForm::MatSortField() const
{
    return orderIndex() == 1 ? QStringLiteral("MATNAME") : QStringLiteral("MAT_CODE");
}

void TMatForm::ApplyKind(int kind)
{
    MatKind = kind;
    mShownKind = kind;
    mAlign = Db().Align(kind);
    AlignCode("MAT_CODE", mAlign.right);
    const int order = orderIndex() < 0 ? 0 : orderIndex();
    setOrders({{"Сортиране по код",
                {{mAlign.right ? "MAT_INDEX" : "MAT_CODE"}, "MAT_CODE"},
                0,
                "Въведете част от код: ",
                "Търсене по код"},
               {"Сортиране по име", {{"MATNAME"}, "MATNAME"}, 1, "Въведете част от име: ",
                "Търсене по име"}});
    setOrderIndex(order);
    setWindowTitle(QStringLiteral(" ") + MatKindNames().value(kind - 1));
}

void TMatForm::FormActivate()
{
    if (Tag != 1)
        RefreshSession();
    if (Tag == 1 || !Session().db)
        return;
    const int kind = Tag == 2 && MatKindOf(CBoxVid->currentText()) > 0
                         ? MatKindOf(CBoxVid->currentText())
                         : (Tag == 2 ? MatKind : 1);
    {
        QSignalBlocker b(CBoxVid);
        CBoxVid->setCurrentIndex(kind - 1);
    }
    ApplyKind(kind);
    setOrderIndex(MatSortMode == 2 ? 1 : 0);
    setStartText(QString());
    lookup::LookupDialog::FormActivate();
    Tag = 1;
    if (!MatSearchText.isEmpty()) {
        const int row = model()->find(MatSortField(), UpCaseStr(MatSearchText));
        if (row >= 0)
            setCurrentRow(row);
    }
    searchBox()->setFocus();
}

void TMatForm::KindChange(const QString &kindName)
{
    const int kind = MatKindOf(kindName);
    // A text that names no kind leaves the register as it is.
    if (kind == 0 || kind == mShownKind)
        return;
    postEdit();
    ApplyKind(kind);
    searchBox()->clear();
    reload();
    setCurrentRow(0);
    searchBox()->setFocus();
}

void TMatForm::ValButtonClick()
{
    const int row = currentRow();
    const int col = model()->columnOf("MAT_VAL");
    if (row < 0 || col < 0 || !model()->isEditable())
        return;
    const std::optional<QString> code =
        ChooseAnalCode(9, QStringLiteral(" Валути"), true, model()->value(row, "MAT_VAL").toString());
    if (code)
        model()->setData(model()->index(row, col), *code);
}

void TMatForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1 && grid()->currentIndex().column() == model()->columnOf("MAT_VAL")) {
        ValButtonClick();
        return;
    }
    THoldingsRegisterForm::keyPressEvent(e);
}

void TMatForm::FormClose()
{
    MatSortMode = 0;
    MatSearchText.clear();
    mShownKind = 0;
}

bool TMatForm::newRecord(QVariantMap *defaults)
{
    *defaults = ToMap(Db().NewRow(MatKind, mAlign.right, Session().SysDDSPerc));
    return true;
}

bool TMatForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    (void)cancelRow;
    const Row row = ToRow(rec);
    if (!Saved(Db().Save(MatKind, row, OldValue(isNew, "MAT_CODE")), focusField))
        return false;
    const QString key = MatKey(MatKind, row.value("MAT_CODE").toString());
    rec.insert("MAT_VID", MatKind);
    rec.insert("MAT_KEY", key);
    rec.insert("MAT_METOD", QStringLiteral("Средна"));
    rec.insert("MAT_INDEX", qlonglong(MatIndex(key)));
    rec.insert("MATNAME", UpCaseStr(row.value("MAT_NAME").toString()));
    mAlign = Db().Align(MatKind);
    return true;
}

bool TMatForm::remove(const QVariantMap &rec)
{
    const QString name = rec.value("MAT_NAME").toString();
    if (!AskDelete(name))
        return false;
    const Outcome o = Db().Delete(MatKind, rec.value("MAT_CODE").toString());
    Report(o);
    return o.ok;
}

bool TMatForm::checkCell(const QString &field, QVariant &value)
{
    return EnterCell(&MatDb::EnterField, field, value, {"MAT_CODE", "MAT_NAME"});
}

void TMatForm::ShowHoldings()
{
    if (!MatInfoForm || currentRow() < 0)
        return;
    const QString name = GetName();
    const QString key = MatKey(MatKindOf(CBoxVid->currentText()), GetCode());
    reg::ShowHoldings(*MatInfoForm, UpCaseStr(QStringLiteral("Наличност от ") + name), key, name,
                      Session().WorkYear, 12);
}

bool TMatForm::Print(bool dos)
{
    QString error;
    const bool byIndex = mAlign.right && orderIndex() == 0;
    const QList<Row> rows = Db().PrintRows(MatKind, byIndex ? "MAT_INDEX" : MatSortField(),
                                           FilterText(), FilterModeChar(), &error);
    if (!error.isEmpty()) {
        prompt().message(PromptIcon::Error, windowTitle(), db::errorMessage(error));
        return false;
    }
    auto m = RowsModel(rows, TRepMatForm::ModelColumns());
    const QString kindName = MatKindNames().value(MatKind - 1);
    if (!dos) {
        TRepMatForm rep;
        rep.SysName = Session().SysName;
        rep.SetKind(kindName);
        rep.SetCodeRight(byIndex);
        rep.SetModel(m.get());
        rep.Preview(this);
        return true;
    }
    TTableReport t;
    t.titles = {UpCaseStr(kindName)};
    t.company = Session().SysName;
    t.model = m.get();
    using C = TOutColumn;
    t.columns = {{"Код", 10, 0},          {"Наименование", 40, 1},
                 {"Метод", 7, 2},         {"Мярка", 6, 3},
                 {"Миним. запас", 12, 4, C::Number, 3}, {"Максим. запас", 12, 5, C::Number, 3},
                 {"Годност", 7, 6, C::Number, 0},  {"Без движeние", 7, 7, C::Number, 0},
                 {"Валута", 6, 8},        {"Продaжна цена", 12, 9, C::Number, 2},
                 {"ДДС", 6, 10, C::Number, 2},     {"Акциз", 10, 11, C::Number, 2}};
    return t.PageView(Session().WorkDir);
}

} // namespace mirt::reg
