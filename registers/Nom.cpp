#include "Nom.h"
#include "Rights.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QSqlQuery>
#include <QVariant>

namespace mirt::nom {

using mirt::db::WriteGuard;

static QString ItemOrderBy(ItemOrder order)
{
    // Fixed column lists only: the order comes from the grid's choice, never from its text.
    switch (order) {
    case ItemOrder::Index:
        return QStringLiteral(" ORDER BY NDEF_CODE, NOM_INDEX, NOM_CODE");
    case ItemOrder::Name:
        return QStringLiteral(" ORDER BY NDEF_CODE, NOMNAME, NOM_CODE");
    case ItemOrder::Code:
        break;
    }
    return QStringLiteral(" ORDER BY NDEF_CODE, NOM_CODE");
}

TNomDM::TNomDM(mirt::db::Database &db) : mDb(db) {}

bool TNomDM::Fail(const QString &error)
{
    mError = error;
    return false;
}

bool TNomDM::LoadNomDefs(NomOrder order, QList<NomDefRow> *rows)
{
    rows->clear();
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    QString sql = QStringLiteral("SELECT NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF");
    sql += order == NomOrder::Code ? QStringLiteral(" ORDER BY NDEF_CODE")
                                   : QStringLiteral(" ORDER BY NDEFNAME, NDEF_CODE");
    if (!mDb.exec(q, sql))
        return Fail(mDb.lastError());
    while (q.next())
        rows->append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(),
                      q.value(3).toInt()});
    return true;
}

std::optional<NomDefRow> TNomDM::NomDef(int code)
{
    if (!db::ensureRead(mDb, &mError))
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT NDEF_CODE, NDEF_NAME, NDEF_ALIGN, NDEF_MAXLEN FROM NOMDEF "
                                 "WHERE NDEF_CODE=?"),
                  {code})) {
        Fail(mDb.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return NomDefRow{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(),
                     q.value(3).toInt()};
}

bool TNomDM::LoadItems(int nomCode, ItemOrder order, QList<NomItemRow> *rows)
{
    rows->clear();
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT NOM_CODE, NOM_NAME, NOM_INDEX FROM NOM WHERE NDEF_CODE=?") +
                      ItemOrderBy(order),
                  {nomCode}))
        return Fail(mDb.lastError());
    while (q.next())
        rows->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return true;
}

std::optional<int64_t> TNomDM::MaxIndex(int nomCode)
{
    if (!db::ensureRead(mDb, &mError))
        return std::nullopt;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT MAX(NOM_INDEX) FROM NOM WHERE NDEF_CODE=?"), {nomCode})) {
        Fail(mDb.lastError());
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

QString TNomDM::ProposeCode(int nomCode, const QString &align)
{
    if (!IsRightAligned(align))
        return {};
    mError.clear();
    std::optional<int64_t> m = MaxIndex(nomCode);
    if (!m && !mError.isEmpty()) // a failing query leaves the code empty
        return {};
    return ProposedItemCode(m);
}

bool TNomDM::SaveNomDef(const NomDefRow &row, std::optional<int> oldCode)
{
    if (row.code == 0)
        return Fail(msg::ZeroNomCode());
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return Fail(g.lastError());
    QSqlQuery q = mDb.query();
    QString align = row.align.isEmpty() ? QStringLiteral("R") : row.align.left(1);
    bool ok;
    if (oldCode)
        ok = mDb.exec(q,
                      QStringLiteral("UPDATE NOMDEF SET NDEF_NAME=?, NDEF_ALIGN=?, NDEF_MAXLEN=?, "
                                     "NDEFNAME=? WHERE NDEF_CODE=?"),
                      {row.name, align, row.maxLen, mirt::UpCaseStr(row.name), *oldCode});
    else
        ok = mDb.exec(q,
                      QStringLiteral("INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME, NDEF_ALIGN, "
                                     "NDEF_MAXLEN, NDEFNAME) VALUES (?, ?, ?, ?, ?)"),
                      {row.code, row.name, align, row.maxLen, mirt::UpCaseStr(row.name)});
    if (!ok)
        return Fail(mDb.lastError());
    if (!g.commit())
        return Fail(g.lastError());
    return true;
}

bool TNomDM::SetAllAlign(const QString &align)
{
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return Fail(g.lastError());
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("UPDATE NOMDEF SET NDEF_ALIGN=?"),
                  {align == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("R")}))
        return Fail(mDb.lastError());
    if (!g.commit())
        return Fail(g.lastError());
    return true;
}

bool TNomDM::SaveItem(int nomCode, const QString &oldCode, const NomItemRow &row,
                      ItemCheck *check)
{
    NomItemRow r{CleanItemCode(row.code), mirt::Trim(row.name), 0};
    *check = CheckItem(nomCode, r.code, r.name);
    if (*check != ItemCheck::Ok)
        return Fail(ItemCheckMessage(*check));
    // A used code keeps its analytic accounts: it may not be renamed under them.
    if (!oldCode.isEmpty() && oldCode != r.code) {
        bool used = false;
        if (!ItemUsed(nomCode, oldCode, &used))
            return false;
        if (used)
            return Fail(QStringLiteral("Код: ") + oldCode + QStringLiteral(" от номенклатура: ") +
                        QString::number(nomCode) +
                        QStringLiteral(" се използва в аналитични сметки.\r"
                                       "Промяната на кода се отхвърля."));
    }
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return Fail(g.lastError());
    QSqlQuery q = mDb.query();
    QVariant index = QVariant::fromValue<qlonglong>(CodeIndex(r.code));
    bool ok;
    if (oldCode.isEmpty())
        ok = mDb.exec(q,
                      QStringLiteral("INSERT INTO NOM (NDEF_CODE, NOM_CODE, NOM_NAME, NOM_INDEX, "
                                     "NOMNAME) VALUES (?, ?, ?, ?, ?)"),
                      {nomCode, r.code, r.name, index, mirt::UpCaseStr(r.name)});
    else
        ok = mDb.exec(q,
                      QStringLiteral("UPDATE NOM SET NOM_CODE=?, NOM_NAME=?, NOM_INDEX=?, NOMNAME=? "
                                     "WHERE NDEF_CODE=? AND NOM_CODE=?"),
                      {r.code, r.name, index, mirt::UpCaseStr(r.name), nomCode, oldCode});
    if (!ok)
        return Fail(mDb.lastError());
    if (!g.commit())
        return Fail(g.lastError());
    return true;
}

Verdict TNomDM::CanAddItem(int nomCode)
{
    if (IsRegisterNom(nomCode))
        return {false, msg::NoNewRegisterItems(), true};
    return {true, {}, false};
}

Verdict TNomDM::DeleteItem(int nomCode, const QString &nomName, const NomItemRow &item,
                           bool *failed)
{
    *failed = false;
    if (IsRegisterNom(nomCode))
        return {false, msg::NoItemDeleteRegister(), true};
    bool used = false;
    auto dbFail = [&](const QString &error) {
        *failed = true;
        mError = error;
        return Verdict{false, msg::ItemDeleteError(error, item.code, item.name, nomCode, nomName),
                       false};
    };
    if (!ItemUsed(nomCode, item.code, &used))
        return dbFail(mError);
    if (used)
        return {false, msg::ItemUsed(item.code, item.name, nomCode), false};
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return dbFail(g.lastError());
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("DELETE FROM NOM WHERE NDEF_CODE=? AND NOM_CODE=?"),
                  {nomCode, item.code}))
        return dbFail(mDb.lastError());
    if (!g.commit())
        return dbFail(g.lastError());
    return {true, {}, false};
}

bool TNomDM::ItemUsed(int nomCode, const QString &code, bool *used)
{
    *used = false;
    if (!db::ensureRead(mDb, &mError))
        return false;
    mirt::db::StoredProc sp(mDb, QStringLiteral("CHK_USEDNOM"));
    sp.setParam(QStringLiteral("NDef"), nomCode);
    sp.setParam(QStringLiteral("WNom"), code);
    QSqlQuery q = sp.open();
    if (!q.isActive())
        return Fail(sp.lastError());
    *used = q.next() && q.value(0).toLongLong() > 0;
    return true;
}

bool TNomDM::NomUsed(int nomCode, bool *used)
{
    *used = false;
    if (!db::ensureRead(mDb, &mError))
        return false;
    mirt::db::StoredProc sp(mDb, QStringLiteral("CHK_USEDNDEF"));
    sp.setParam(QStringLiteral("NDef"), nomCode);
    QSqlQuery q = sp.open();
    if (!q.isActive())
        return Fail(sp.lastError());
    *used = q.next() && q.value(0).toLongLong() > 0;
    return true;
}

Verdict TNomDM::NomDeleteCheck(DeleteKind kind, int code, const QString &name, bool rightOk)
{
    if (!rightOk)
        return {false, reg::NoRightText(), true};
    bool used = false;
    if (!NomUsed(code, &used))
        return {false, db::errorMessage(mError), true};
    if (used)
        return {false, msg::NomUsed(code, name), false};
    if (kind == DeleteKind::Def) {
        if (IsBuiltInNom(code))
            return {false, msg::BuiltInNomDelete(), true};
        return {true, msg::ConfirmDeleteNom(code, name), false};
    }
    if (IsRegisterNom(code))
        return {false, msg::NoDeleteAllRegister(), true};
    return {true, msg::ConfirmDeleteAll(code, name), false};
}

bool TNomDM::NomDeleteRun(DeleteKind kind, int code)
{
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return Fail(g.lastError());
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("DELETE FROM NOM WHERE NDEF_CODE=?"), {code}))
        return Fail(mDb.lastError());
    if (kind == DeleteKind::Def &&
        !mDb.exec(q, QStringLiteral("DELETE FROM NOMDEF WHERE NDEF_CODE=?"), {code}))
        return Fail(mDb.lastError());
    if (!g.commit())
        return Fail(g.lastError());
    return true;
}

bool TNomDM::RecalcNomOrder(const std::function<void(int, int)> &progress)
{
    WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return Fail(g.lastError());
    QList<NomDefRow> defs;
    if (!LoadNomDefs(NomOrder::Code, &defs))
        return false;
    int done = 0;
    for (const NomDefRow &def : defs) {
        if (!RecalcOne(def)) {
            mError = db::errorMessage(mError) + QStringLiteral("\r") +
                     QStringLiteral("при предефиниране на подреждането на номенклатура: ") +
                     QString::number(def.code) + QStringLiteral(" ") + def.name +
                     QStringLiteral("\rПодреждането на номенклатурите не е променено.");
            return false; // the guard undoes every nomenclature done so far
        }
        if (progress)
            progress(++done, int(defs.size()));
    }
    if (!g.commit())
        return Fail(db::errorMessage(g.lastError()) +
                    QStringLiteral("\rПодреждането на номенклатурите не е променено."));
    return true;
}

// The rows of the register that keeps the items of nomenclatures 8 to 15.
struct RegisterRows
{
    QString update;                 // sets the index of one row by its key
    QList<QString> keys, codes;     // key of the row, its code as the nomenclature shows it
    QList<qlonglong> indexes;
};

static bool ReadRegister(mirt::db::Database &db, int nomCode, RegisterRows *reg, QString *error)
{
    QString select;
    QVariantList args;
    if (nomCode == 8) {
        select = QStringLiteral("SELECT KONT_CODE, KONT_CODE, KONT_INDEX FROM KONTR");
        reg->update = QStringLiteral("UPDATE KONTR SET KONT_INDEX=? WHERE KONT_CODE=?");
    } else if (nomCode == 9) {
        select = QStringLiteral("SELECT VAL_CODE, VAL_CODE, VAL_INDEX FROM VAL");
        reg->update = QStringLiteral("UPDATE VAL SET VAL_INDEX=? WHERE VAL_CODE=?");
    } else if (int kind = StockKindOf(nomCode)) {
        select = QStringLiteral("SELECT MAT_KEY, MAT_CODE, MAT_INDEX FROM MAT WHERE MAT_VID=?");
        reg->update = QStringLiteral("UPDATE MAT SET MAT_INDEX=? WHERE MAT_KEY=?");
        args << kind;
    } else {
        return true;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, select, args)) {
        *error = db.lastError();
        return false;
    }
    while (q.next()) {
        reg->keys << q.value(0).toString();
        reg->codes << q.value(1).toString();
        reg->indexes << q.value(2).toLongLong();
    }
    return true;
}

bool TNomDM::RecalcOne(const NomDefRow &def)
{
    OrderState now{def.align, def.maxLen};
    if (IsFreeTextNom(def.code)) {
        OrderState next = DecideOrder(def.code, now, {});
        QSqlQuery q = mDb.query();
        if (!(next == now) &&
            !mDb.exec(q, QStringLiteral("UPDATE NOMDEF SET NDEF_ALIGN=?, NDEF_MAXLEN=? WHERE "
                                        "NDEF_CODE=?"),
                      {next.align, next.maxLen, def.code}))
            return Fail(mDb.lastError());
        return true;
    }
    QList<NomItemRow> items;
    if (!LoadItems(def.code, ItemOrder::Code, &items))
        return false;
    RegisterRows reg;
    if (!ReadRegister(mDb, def.code, &reg, &mError))
        return false;
    // The registers hold the items of nomenclatures 8 to 15, so their codes count as well.
    QStringList codes = reg.codes;
    for (const NomItemRow &it : items)
        codes << it.code;
    OrderState next = DecideOrder(def.code, now, codes);
    QSqlQuery q = mDb.query();
    if (!(next == now) &&
        !mDb.exec(q, QStringLiteral("UPDATE NOMDEF SET NDEF_ALIGN=?, NDEF_MAXLEN=? WHERE NDEF_CODE=?"),
                  {next.align, next.maxLen, def.code}))
        return Fail(mDb.lastError());
    QSqlQuery upd = mDb.query();
    if (!upd.prepare(QStringLiteral("UPDATE NOM SET NOM_INDEX=? WHERE NDEF_CODE=? AND NOM_CODE=?")))
        return Fail(mirt::db::errorText(upd.lastError()));
    for (const NomItemRow &it : items) {
        int64_t index = NomIndex(def.code, next.align, it.code);
        if (index == it.index)
            continue;
        upd.addBindValue(QVariant::fromValue<qlonglong>(index));
        upd.addBindValue(def.code);
        upd.addBindValue(it.code);
        if (!upd.exec())
            return Fail(mirt::db::errorText(upd.lastError()));
    }
    if (reg.update.isEmpty())
        return true;
    QSqlQuery regUpd = mDb.query();
    if (!regUpd.prepare(reg.update))
        return Fail(mirt::db::errorText(regUpd.lastError()));
    for (int i = 0; i < reg.keys.size(); ++i) {
        qlonglong index = RegisterIndex(next.align, reg.keys[i]);
        if (index == reg.indexes[i])
            continue;
        regUpd.addBindValue(QVariant::fromValue(index));
        regUpd.addBindValue(reg.keys[i]);
        if (!regUpd.exec())
            return Fail(mirt::db::errorText(regUpd.lastError()));
    }
    return true;
}

bool TNomDM::PrintRows(int nomCode, const QString &align, ItemOrder sortField,
                       const PrintFilter &filter, QList<NomItemRow> *rows, bool *rightAligned)
{
    bool byName = sortField == ItemOrder::Name;
    *rightAligned = !byName && IsRightAligned(align);
    QList<NomItemRow> all;
    if (!LoadItems(nomCode, *rightAligned ? ItemOrder::Index : sortField, &all))
        return false;
    rows->clear();
    for (const NomItemRow &r : all) {
        if (filter.kind != PrintFilter::None && !filter.text.isEmpty() &&
            !FilterPasses(byName ? r.name : r.code, filter.text,
                          filter.kind == PrintFilter::BeginsWith ? FilterMode::BeginsWith
                                                                 : FilterMode::Contains))
            continue;
        rows->append(r);
    }
    return true;
}

} // namespace mirt::nom
