#include "Help.h"

#include "ChartSession.h"
#include "Database.h"
#include "MirtLibQt.h"
#include "Nom.h"
#include "Prompt.h"

#include <QHeaderView>
#include <QTableView>

mirt::reg::THelpForm *HelpForm = nullptr;

namespace mirt::reg {

namespace {
QString writeError(const QString &e, bool deleting)
{
    return QStringLiteral("ВНИМАНИЕ! Грешka ->> ") + mirt::UpCaseStr(e)
           + (deleting ? QStringLiteral(" <<- при изтриване от списъка с номенклатури! ")
                       : QStringLiteral(" <<- при запис в списъка с номенклатури! "));
}
} // namespace

THelpForm::THelpForm(QWidget *parent) : LookupDialog(parent)
{
    setWindowTitle(QStringLiteral("Номенклатури"));
    model()->setColumns({{"NDEF_CODE", QStringLiteral("Код"), Qt::AlignRight | Qt::AlignVCenter},
                         {"NDEF_NAME", QStringLiteral("Наименование")}});
    setOrders({{QStringLiteral("Сортиране по код"), {{"NDEF_CODE"}, "NDEF_CODE"}, 0,
                QStringLiteral("Въведете част от код: "), QStringLiteral("Търсене по код")},
               {QStringLiteral("Сортиране по име"), {{"NDEFNAME"}, "NDEFNAME"}, 1,
                QStringLiteral("Въведете част от име: "), QStringLiteral("Търсене по име")}});
    setFilterButtons(QStringLiteral("Избор"), QStringLiteral("Филтър"));
    setChooserEditable(true);
    setWriter(this);
    grid()->horizontalHeader()->resizeSection(0, 70);
    setLoader([](lookup::LookupModel &m, QString *err) {
        db::Database *db = ChartSess().db;
        if (!db) {
            *err = QStringLiteral("няма връзка с базата данни");
            return false;
        }
        if (!db::ensureRead(*db, err))
            return false;
        QSqlQuery q = db->query();
        if (!db->exec(q, QStringLiteral("SELECT NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN, "
                                        "NDEFNAME FROM NOMDEF"))) {
            *err = db->lastError();
            return false;
        }
        return m.load(q, err);
    });
}

THelpForm::~THelpForm() = default;

nom::TNomDM &THelpForm::dm()
{
    if (!mDm)
        mDm = std::make_unique<nom::TNomDM>(*ChartSess().db);
    return *mDm;
}

void THelpForm::FormActivate()
{
    setOrderIndex(SortByCode ? 0 : 1);
    LookupDialog::FormActivate();
}

int THelpForm::GetCode() const { return currentValue("NDEF_CODE").toInt(); }
QString THelpForm::GetName() const { return currentValue("NDEF_NAME").toString(); }

bool THelpForm::newRecord(QVariantMap *defaults)
{
    defaults->insert("NDEF_ALIGN", QStringLiteral("L"));
    defaults->insert("NDEF_MAXLEN", 0);
    return true;
}

bool THelpForm::checkCell(const QString &field, QVariant &value)
{
    if (field == QLatin1String("NDEF_CODE")) {
        bool ok = false;
        const int code = value.toString().trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 9999) {
            prompt().message(PromptIcon::Error, QStringLiteral(" ВНИМАНИЕ "),
                             QStringLiteral("Моля въведете код на номенклатира в диапазона от 1 до 9999!"));
            return false;
        }
        value = code;
    } else if (field == QLatin1String("NDEF_NAME")) {
        value = value.toString().trimmed();
    }
    return true;
}

bool THelpForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    nom::NomDefRow row;
    row.code = rec.value("NDEF_CODE").toInt();
    row.name = rec.value("NDEF_NAME").toString().trimmed();
    row.align = rec.value("NDEF_ALIGN").toString().trimmed();
    if (row.align.isEmpty())
        row.align = QStringLiteral("L");
    row.maxLen = rec.value("NDEF_MAXLEN").toInt();
    if (row.code == 0) {
        prompt().message(PromptIcon::Warning, QStringLiteral("ВНИМАНИЕ"), nom::msg::ZeroNomCode());
        *cancelRow = true;
        return false;
    }
    if (row.name.isEmpty()) {
        *focusField = "NDEF_NAME";
        prompt().message(PromptIcon::Warning, QStringLiteral("ВНИМАНИЕ"),
                         QStringLiteral("ВНИМАНИЕ! Поле \"Наименование\" не е попълвано.\rЗаписът на данните се отхвърля!"));
        return false;
    }
    std::optional<int> old;
    if (!isNew)
        old = model()->editOriginal().value("NDEF_CODE").toInt();
    if (!dm().SaveNomDef(row, old)) {
        prompt().message(PromptIcon::Error, QStringLiteral("ВНИМАНИЕ"), writeError(dm().lastError(), false));
        return false;
    }
    rec.insert("NDEF_CODE", row.code);
    rec.insert("NDEF_NAME", row.name);
    rec.insert("NDEF_ALIGN", row.align);
    rec.insert("NDEFNAME", mirt::UpCaseStr(row.name));
    return true;
}

bool THelpForm::remove(const QVariantMap &rec)
{
    const int code = rec.value("NDEF_CODE").toInt();
    const QString name = rec.value("NDEF_NAME").toString();
    if (code >= 1 && code <= 16) {
        prompt().message(PromptIcon::Warning, QStringLiteral("МИРТ-УЗА предупреждение..."),
                         QStringLiteral("Служебните номенклатури от 1 до 16 не могат да бъдат изтрити!"));
        return false;
    }
    bool used = false;
    if (!dm().NomUsed(code, &used)) {
        prompt().message(PromptIcon::Error, QStringLiteral("ВНИМАНИЕ"), writeError(dm().lastError(), true));
        return false;
    }
    if (used) {
        prompt().message(PromptIcon::Information, QStringLiteral("ВНИМАНИЕ"), nom::msg::NomUsed(code, name));
        return false;
    }
    if (!prompt().ask(PromptIcon::Question, QStringLiteral("ВНИМАНИЕ"),
                      QStringLiteral("Изтриване на номенклатура: ") + name
                          + QStringLiteral(". Сигурни ли сте ?"),
                      false))
        return false;
    if (!dm().NomDeleteRun(nom::DeleteKind::Def, code)) {
        prompt().message(PromptIcon::Error, QStringLiteral("ВНИМАНИЕ"), writeError(dm().lastError(), true));
        return false;
    }
    return true;
}

} // namespace mirt::reg
