#include "HelpNom.h"

#include "ChartSession.h"
#include "Database.h"
#include "MirtLibQt.h"
#include "Nom.h"
#include "Prompt.h"

#include <QHeaderView>
#include <QTableView>

mirt::reg::THelpNomForm *HelpNomForm = nullptr;
int HelpNomDef = 0;

namespace mirt::reg {

namespace {
QString warnCaption() { return QStringLiteral("ВНИМАНИЕ"); }
} // namespace

THelpNomForm::THelpNomForm(QWidget *parent) : LookupDialog(parent)
{
    model()->setColumns({{"NOM_CODE", QStringLiteral("Код")},
                         {"NOM_NAME", QStringLiteral("Наименование")}});
    setFilterButtons(QStringLiteral("Избор"), QStringLiteral("Филтър"));
    setChooserEditable(true);
    setWriter(this);
    grid()->horizontalHeader()->resizeSection(0, 110);
    applyOrders();
    setLoader([this](lookup::LookupModel &m, QString *err) {
        db::Database *db = ChartSess().db;
        if (!db) {
            *err = QStringLiteral("няма връзка с базата данни");
            return false;
        }
        if (!db::ensureRead(*db, err))
            return false;
        QSqlQuery q = db->query();
        if (!db->exec(q, QStringLiteral("SELECT NDEF_CODE, NOM_CODE, NOM_NAME, NOM_INDEX, NOMNAME "
                                        "FROM NOM WHERE NDEF_CODE = ?"),
                      {HelpNomDef})) {
            *err = db->lastError();
            return false;
        }
        return m.load(q, err);
    });
    // A click on a title or the popup's order switches WorkByCode with the order.
    connect(model(), &lookup::LookupModel::rebuilt, this,
            [this] { WorkByCode = model()->order().searchField == QLatin1String("NOM_CODE"); });
}

THelpNomForm::~THelpNomForm() = default;

nom::TNomDM &THelpNomForm::dm()
{
    if (!mDm || ChartSess().db == nullptr)
        mDm = std::make_unique<nom::TNomDM>(*ChartSess().db);
    return *mDm;
}

void THelpNomForm::applyOrders()
{
    const bool right = mAlign == QLatin1String("R");
    setOrders({{QStringLiteral("Сортиране по код"),
                {{"NDEF_CODE", right ? "NOM_INDEX" : "NOM_CODE"}, "NOM_CODE"}, 0,
                QStringLiteral("Въведете част от код: "), QStringLiteral("Търсене по код")},
               {QStringLiteral("Сортиране по име"), {{"NDEF_CODE", "NOMNAME"}, "NOMNAME"}, 1,
                QStringLiteral("Въведете част от име: "), QStringLiteral("Търсене по име")}});
    auto cols = model()->columns();
    cols[0].align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    model()->setColumns(cols);
}

void THelpNomForm::FormActivate()
{
    mAlign = QStringLiteral("L");
    mNomName.clear();
    if (ChartSess().db) {
        if (auto def = dm().NomDef(HelpNomDef)) {
            mAlign = def->align.trimmed().isEmpty() ? QStringLiteral("L") : def->align.trimmed();
            mNomName = def->name;
        }
    }
    const bool byCode = WorkByCode;
    applyOrders();
    setOrderIndex(byCode ? 0 : 1);
    setStartText(SearchText);
    LookupDialog::FormActivate();
}

void THelpNomForm::done(int r)
{
    // Closing keeps an edited item only when its code and name are both filled; a half-filled
    // one is dropped without a warning.
    if (model()->editing()) {
        const QVariantMap rec = model()->editRecord();
        if (!rec.value("NOM_CODE").toString().trimmed().isEmpty() &&
            !rec.value("NOM_NAME").toString().trimmed().isEmpty())
            postEdit();
        model()->cancelEdit();
    }
    LookupDialog::done(r);
}

QString THelpNomForm::GetCode() const { return currentValue("NOM_CODE").toString(); }
QString THelpNomForm::GetName() const { return currentValue("NOM_NAME").toString(); }

bool THelpNomForm::newRecord(QVariantMap *defaults)
{
    const nom::Verdict v = nom::TNomDM::CanAddItem(HelpNomDef);
    if (!v.allowed) {
        prompt().message(PromptIcon::Warning, warnCaption(), v.message);
        return false;
    }
    defaults->insert("NDEF_CODE", HelpNomDef);
    defaults->insert("NOM_NAME", QString());
    defaults->insert("NOM_CODE", dm().ProposeCode(HelpNomDef, mAlign));
    return true;
}

bool THelpNomForm::checkCell(const QString &field, QVariant &value)
{
    if (field == QLatin1String("NOM_CODE")) {
        const QString code = nom::CleanItemCode(value.toString());
        if (!nom::ItemCodeOk(mAlign, code)) {
            prompt().message(PromptIcon::Warning, warnCaption(), nom::msg::BadNumericCode());
            return false;
        }
        value = code;
    } else if (field == QLatin1String("NOM_NAME")) {
        value = value.toString().trimmed();
    }
    return true;
}

bool THelpNomForm::post(QVariantMap &rec, bool isNew, QString *focusField, bool *cancelRow)
{
    nom::NomItemRow row{rec.value("NOM_CODE").toString(), rec.value("NOM_NAME").toString(), 0};
    const QString oldCode = isNew ? QString() : model()->editOriginal().value("NOM_CODE").toString();
    nom::ItemCheck check = nom::ItemCheck::Ok;
    if (dm().SaveItem(HelpNomDef, isNew ? QString() : oldCode, row, &check)) {
        rec.insert("NDEF_CODE", HelpNomDef);
        rec.insert("NOM_CODE", nom::CleanItemCode(row.code));
        rec.insert("NOM_NAME", row.name.trimmed());
        rec.insert("NOM_INDEX", QVariant::fromValue<qlonglong>(nom::CodeIndex(nom::CleanItemCode(row.code))));
        rec.insert("NOMNAME", mirt::UpCaseStr(row.name.trimmed()));
        return true;
    }
    switch (check) {
    case nom::ItemCheck::EmptyCode: *focusField = "NOM_CODE"; break;
    case nom::ItemCheck::EmptyName: *focusField = "NOM_NAME"; break;
    case nom::ItemCheck::ZeroCode:
    case nom::ItemCheck::RegisterNom: *cancelRow = true; break;
    default: break;
    }
    prompt().message(check == nom::ItemCheck::Ok ? PromptIcon::Error : PromptIcon::Warning,
                     warnCaption(), dm().lastError());
    return false;
}

bool THelpNomForm::remove(const QVariantMap &rec)
{
    const QString code = rec.value("NOM_CODE").toString();
    const QString name = rec.value("NOM_NAME").toString();
    if (nom::IsRegisterNom(HelpNomDef)) {
        prompt().message(PromptIcon::Warning, warnCaption(), nom::msg::NoItemDeleteRegister());
        return false;
    }
    bool used = false;
    if (!dm().ItemUsed(HelpNomDef, code, &used)) {
        prompt().message(PromptIcon::Error, warnCaption(), db::errorMessage(dm().lastError()));
        return false;
    }
    if (used) {
        prompt().message(PromptIcon::Information, warnCaption(), nom::msg::ItemUsed(code, name, HelpNomDef));
        return false;
    }
    if (!prompt().ask(PromptIcon::Question, warnCaption(),
                      QStringLiteral("Изтриване на ") + name + QStringLiteral(". Сигурни ли сте ?"), false))
        return false;
    bool failed = false;
    nom::Verdict v = dm().DeleteItem(HelpNomDef, mNomName, {code, name, 0}, &failed);
    if (!v.allowed) {
        prompt().message(failed ? PromptIcon::Error : PromptIcon::Warning, warnCaption(), v.message);
        return false;
    }
    return true;
}

} // namespace mirt::reg
