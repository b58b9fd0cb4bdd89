#include "EntryWork.h"

#include "LocalDb.h"
#include "Prompt.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace mirt::entry {

const char *const kWorkDropped =
    "Работните таблици на последния въведен документ (Main.dat и Smet.dat) са повредени и не "
    "могат да бъдат възстановени.\rСъздадени са отново празни.";

QString CreateTableError(const QString &error, const QString &fileName, bool keeps)
{
    QString t = QStringLiteral("Грешка ") + error + "\r" +
                QStringLiteral("В работната директория на потребителя не може да бъде") +
                QStringLiteral("създадена работната таблица ") + fileName +
                QStringLiteral(". Възможна причина: ") +
                QStringLiteral("недостатъчно място на диска или забрана за създаване на файла. ");
    if (keeps)
        t += QStringLiteral("\r") +
             QStringLiteral("Запазването на последния въведен документ в работния набор след "
                            "напускането ") +
             QStringLiteral("на програмата е невъзможно.");
    else
        t += QStringLiteral("Обработката на документи е невъзможна. ") +
             QStringLiteral("Моля инсталирайте отново работна база данни!");
    return t;
}

static QString FileName(QString table)
{
    if (table.endsWith('P') && table != QStringLiteral("AUTONUMB"))
        table.chop(1);
    static const QHash<QString, QString> names = {
        {"WMAIN", "Main.dat"},     {"WSMET", "Smet.dat"}, {"AUTONUMB", "AutoNumb.dat"},
        {"ECONT", "ECont.dat"},    {"EMAT", "EMat.dat"},  {"ENAT", "ENat.dat"},
        {"ESMET", "ESmet.dat"},    {"EVAL", "EVal.dat"},  {"EDOC", "EDoc.dat"},
        {"EDOCCONT", "EDocCont.dat"}, {"EDOCMAT", "EMat.dat"}, {"EDOCVAL", "EVal.dat"}};
    return names.value(table, table);
}

WorkTables TablesOf(WorkSet set)
{
    if (set == WorkSet::HandOver)
        return {"WMAINP", "WSMETP", "EMATP", "EVALP"};
    return {"WMAIN", "WSMET", "EMAT", "EVAL"};
}

void EntryWork::setWorkSet(WorkSet set)
{
    mSet = set;
    mT = TablesOf(set);
}

EntryWork::EntryWork(const QSqlDatabase &work, const QString &workDir, WorkSet set)
    : mDb(work), mDir(workDir), mSet(set), mT(TablesOf(set))
{
    mVerify = [this](const QString &table, QString *error) {
        local::Health h{};
        if (!local::VerifyTable(mDb, table, &h, error))
            return false;
        if (h == local::Health::Damaged) {
            *error = QStringLiteral("damaged: %1").arg(table);
            return false;
        }
        return true;
    };
    mRepair = [this](const QString &table, QString *error) {
        return local::RepairTable(mDb, table, error);
    };
}

void EntryWork::setChecks(VerifyFn verify, RepairFn repair)
{
    mVerify = std::move(verify);
    mRepair = std::move(repair);
}

bool EntryWork::CreateTable(const QString &table, bool keeps)
{
    if (local::TableExists(mDb, table))
        return true;
    QString error;
    const QString script = seed::WorkTableScript(table);
    if (script.isEmpty())
        error = QStringLiteral("no definition of %1").arg(table);
    else if (local::ExecScript(mDb, script, &error))
        return true;
    mError = error;
    prompt().message(PromptIcon::Error, QString(), CreateTableError(error, FileName(table), keeps));
    return false;
}

bool EntryWork::EnsureTable(const QString &table) { return CreateTable(table, false); }

bool EntryWork::CreateWorks()
{
    bool ok = CreateTable(mT.main, true);
    ok = CreateTable(mT.smet, true) && ok;
    mTablesOk = ok;
    return ok;
}

bool EntryWork::CreateWTables()
{
    for (const QString &t : {QStringLiteral("AUTONUMB"), QStringLiteral("ECONT"), mT.mat,
                             QStringLiteral("ENAT"), QStringLiteral("ESMET"), mT.val})
        if (!CreateTable(t, false))
            return false;
    return true;
}

void EntryWork::DropTable(const QString &table)
{
    QSqlQuery q(mDb);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
}

void EntryWork::RepairWTables()
{
    for (const QString &table : {mT.main, mT.smet, mT.mat, mT.val, QStringLiteral("ESMET"),
                                 QStringLiteral("AUTONUMB")}) {
        if (!local::TableExists(mDb, table))
            continue;
        QString error;
        if (mVerify(table, &error))
            continue;
        if (mRepair(table, &error))
            continue;
        mError = error;
        if (table == mT.main || table == mT.smet) {
            // The header and the grid only make sense together.
            DropTable(mT.main);
            DropTable(mT.smet);
            prompt().message(PromptIcon::Warning, QString(), QString::fromUtf8(kWorkDropped));
        } else {
            DropTable(table);
        }
        return;
    }
}

bool EntryWork::SaveWork(const PostingGrid &grid, int row)
{
    if (!mTablesOk)
        return false;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + mT.smet +
              QStringLiteral(" (Row, Smet, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Suma, "
                             "Naturi) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    q.addBindValue(row);
    for (int c = 1; c < kGridCols; ++c) {
        const int size = c == 1 ? 10 : (c <= 7 ? 40 : 20);
        q.addBindValue(grid.cell(row, c).left(size));
    }
    if (!q.exec()) {
        mError = local::ErrorText(mDb, q.lastError());
        return false;
    }
    return true;
}

bool EntryWork::SaveAllWork(const PostingGrid &grid)
{
    if (!mTablesOk)
        return false;
    QSqlDatabase db = mDb;
    const bool own = db.transaction();
    QSqlQuery del(mDb);
    bool ok = del.exec(QStringLiteral("DELETE FROM ") + mT.smet);
    if (!ok)
        mError = local::ErrorText(mDb, del.lastError());
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("INSERT INTO ") + mT.smet +
              QStringLiteral(" (Row, Smet, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Suma, "
                             "Naturi) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    for (int r = 1; ok && r <= kGridRows; ++r) {
        const bool empty = grid.cell(r, 1).isEmpty();
        q.addBindValue(r);
        for (int c = 1; c < kGridCols; ++c) {
            const int size = c == 1 ? 10 : (c <= 7 ? 40 : 20);
            q.addBindValue(empty ? QString("") : grid.cell(r, c).left(size));
        }
        if (!q.exec()) {
            mError = local::ErrorText(mDb, q.lastError());
            ok = false;
        }
    }
    if (own) {
        if (ok) {
            ok = db.commit();
            if (!ok)
                mError = local::ErrorText(mDb, db.lastError());
        } else
            db.rollback();
    }
    return ok;
}

bool EntryWork::LoadWork(PostingGrid &grid)
{
    if (!mTablesOk)
        return false;
    QSqlQuery q(mDb);
    if (!q.exec(QStringLiteral("SELECT Row, Smet, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, Suma, "
                               "Naturi FROM ") +
                mT.smet + QStringLiteral(" WHERE Smet <> '' ORDER BY Row"))) {
        mError = local::ErrorText(mDb, q.lastError());
        return false;
    }
    while (q.next()) {
        const int r = q.value(0).toInt();
        if (r < 1 || r > kGridRows)
            continue;
        QStringList cells;
        for (int c = 1; c < kGridCols; ++c)
            cells << q.value(c).toString();
        grid.setRowCells(r, cells);
    }
    return true;
}

static const char *const kMainColumns[] = {"", "Month", "DocOpis", "DocTip", "DocNumb",
                                           "DocDate", "DocArc", "DocArcN", "TotalSum", "AccDate"};

static QString FieldValue(MainField f, const WorkHeader &h)
{
    switch (f) {
    case MainField::Month: return h.month.left(20);
    case MainField::Opis: return h.opis.left(60);
    case MainField::Tip: return h.tip.left(20);
    case MainField::Numb: return h.numb.left(20);
    case MainField::DocDate: return h.docDate.left(20);
    case MainField::Arc: return h.arc.left(20);
    case MainField::ArcN: return h.arcN.left(20);
    case MainField::Total: return h.total.left(20);
    case MainField::AccDate: return h.accDate.left(20);
    }
    return {};
}

bool EntryWork::SaveMain(MainField field, const WorkHeader &h)
{
    if (!mTablesOk)
        return false;
    QSqlQuery q(mDb);
    if (!q.exec(QStringLiteral("INSERT OR IGNORE INTO ") + mT.main +
                QStringLiteral(" (MainKey) VALUES (1)"))) {
        mError = local::ErrorText(mDb, q.lastError());
        return false;
    }
    const QString column = QString::fromLatin1(kMainColumns[int(field)]);
    q.prepare(QStringLiteral("UPDATE ") + mT.main + QStringLiteral(" SET ") + column +
              QStringLiteral("=? WHERE MainKey=1"));
    q.addBindValue(FieldValue(field, h));
    if (!q.exec()) {
        mError = local::ErrorText(mDb, q.lastError());
        return false;
    }
    return true;
}

bool EntryWork::SaveAllMain(const WorkHeader &h)
{
    if (!mTablesOk)
        return false;
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + mT.main +
              QStringLiteral(" (MainKey, Month, DocOpis, DocTip, DocNumb, DocDate, AccDate, "
                             "DocArc, DocArcN, TotalSum, KodSort) VALUES (1,?,?,?,?,?,?,?,?,?,?)"));
    for (MainField f : {MainField::Month, MainField::Opis, MainField::Tip, MainField::Numb,
                        MainField::DocDate, MainField::AccDate, MainField::Arc, MainField::ArcN,
                        MainField::Total})
        q.addBindValue(FieldValue(f, h));
    q.addBindValue(h.kodSort);
    if (!q.exec()) {
        mError = local::ErrorText(mDb, q.lastError());
        return false;
    }
    return true;
}

std::optional<WorkHeader> EntryWork::LoadMain()
{
    if (!mTablesOk)
        return std::nullopt;
    QSqlQuery q(mDb);
    if (!q.exec(QStringLiteral("SELECT Month, DocOpis, DocTip, DocNumb, DocDate, AccDate, DocArc, "
                               "DocArcN, TotalSum, KodSort FROM ") +
                mT.main + QStringLiteral(" WHERE MainKey=1")) ||
        !q.next())
        return std::nullopt;
    WorkHeader h;
    h.month = q.value(0).toString();
    h.opis = q.value(1).toString();
    h.tip = q.value(2).toString();
    h.numb = q.value(3).toString();
    h.docDate = q.value(4).toString();
    h.accDate = q.value(5).toString();
    h.arc = q.value(6).toString();
    h.arcN = q.value(7).toString();
    h.total = q.value(8).toString();
    h.kodSort = q.value(9).isNull() ? true : q.value(9).toBool();
    return h;
}

void EntryWork::EmptyTables(const QStringList &tables)
{
    for (const QString &t : tables) {
        if (!local::TableExists(mDb, t))
            continue;
        QSqlQuery q(mDb);
        q.exec(QStringLiteral("DELETE FROM ") + t);
    }
}

bool EntryWork::IsEmpty(const QString &table)
{
    if (!local::TableExists(mDb, table))
        return true;
    QSqlQuery q(mDb);
    return !q.exec(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" LIMIT 1")) ||
           !q.next();
}

std::optional<QString> EntryWork::ProposeDocNumber(const QString &docType)
{
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT NextNumb FROM AUTONUMB WHERE DocType=?"));
    q.addBindValue(Roles(docType).counterKey);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return ProposedNumber(docType, q.value(0).toString());
}

} // namespace mirt::entry
