#include "SmetPlanDat.h"

#include "Database.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QSqlError>
#include <QSqlQuery>

#include <set>

namespace mirt::reg {

namespace {

QString saveError(const QString &e)
{
    return db::errorMessage(e) + QStringLiteral(" при запис в сметкоплана.");
}

} // namespace

QString CheckTreeInput(const AccountInput &in, SmetRow *out)
{
    SmetRow r;
    r.smetka = mirt::RemoveSpace(in.smetka);
    r.name = in.name.trimmed();
    r.status = in.status;
    if (r.smetka.isEmpty() || r.name.isEmpty())
        return QStringLiteral("Не са въведени всички данни. Записът се отхвърля.");
    std::set<int> seen;
    Levels grid{};
    for (int i = 0; i < kMaxLevels; ++i) {
        const LevelCell &c = in.levels[i];
        if (c.code <= 0)
            continue;
        if (c.name.trimmed().isEmpty())
            return QStringLiteral("Не е въведено наименование на номенклатура!");
        if (!seen.insert(c.code).second)
            return QStringLiteral("Аналитични нива с една и съща номенклатура!");
        grid[i] = c.code;
    }
    r.stru = CloseUpLevels(grid, in.quant);
    QString comb = CombinationError(r.stru);
    if (!comb.isEmpty())
        return comb;
    *out = r;
    return {};
}

QString CheckTableInput(const SmetRow &row, bool nameColumn, bool *showMessage)
{
    *showMessage = true;
    if (row.smetka.trimmed().isEmpty())
        return QStringLiteral("Моля въведете номер на сметка!");
    if (row.name.trimmed().isEmpty()) {
        *showMessage = nameColumn;
        return QStringLiteral("Моля въведете наименование на сметката!");
    }
    if (row.status < 0 || row.status > 2 || row.stru.quant < 0 || row.stru.quant > 7)
        return QStringLiteral("Въведени са некоректни данни в полетата: Статус, Натури. Записът на данните се пропуска");
    return CombinationError(row.stru);
}

QString SmetRptRow::SmetName() const
{
    return smetka.isEmpty() && name.isEmpty() ? QString() : smetka + QLatin1Char(' ') + name;
}

QString SmetRptRow::AnalNivo() const
{
    return analCode == 0 && analName.isEmpty() ? QString()
                                               : QString::number(analCode) + QLatin1Char(' ') + analName;
}

TSmetPlanDat::TSmetPlanDat(TSmetDM &dm, mirt::db::Database &db) : mDm(dm), mDb(db) {}

bool TSmetPlanDat::LoadChart(QList<SmetRow> *rows, bool onlyWithoutObor)
{
    rows->clear();
    if (!db::ensureRead(mDb, &mError))
        return false;
    QString sql = QStringLiteral(
        "SELECT SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_GODEND, SDEF_SUBSMETS, SDEF_ANALS, "
        "SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6, SDEF_QUANT "
        "FROM SMETDEF S");
    if (onlyWithoutObor)
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM OBOR O WHERE O.OBOR_SMETKA = S.SDEF_SMETKA)");
    sql += QStringLiteral(" ORDER BY SDEF_SMETKA");
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, sql)) {
        mError = mDb.lastError();
        return false;
    }
    while (q.next()) {
        SmetRow r;
        r.smetka = q.value(0).toString().trimmed();
        r.name = q.value(1).toString().trimmed();
        r.status = q.value(2).toInt();
        r.godEnd = q.value(3).toInt();
        r.subSmets = q.value(4).toInt();
        r.stru.anals = std::clamp(q.value(5).toInt(), 0, kMaxLevels);
        for (int i = 0; i < kMaxLevels; ++i)
            r.stru.anal[i] = q.value(6 + i).toInt();
        r.stru.quant = q.value(12).toInt();
        *rows << r;
    }
    return true;
}

QString TSmetPlanDat::NomName(int code)
{
    if (code <= 0 || !db::ensureRead(mDb, &mError))
        return {};
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"), {code})) {
        mError = mDb.lastError();
        return {};
    }
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

LevelGrid TSmetPlanDat::LevelsOf(const SmetRow &row)
{
    LevelGrid g{};
    for (int i = 0; i < row.stru.anals; ++i)
        g[i] = {row.stru.anal[i], NomName(row.stru.anal[i])};
    return g;
}

int TSmetPlanDat::CountSubAccounts(const QString &smetka, bool *ok)
{
    QSqlQuery q = mDb.query();
    bool good = db::ensureRead(mDb, &mError)
                && mDb.exec(q, QStringLiteral("SELECT COUNT(*) FROM SMETDEF WHERE SDEF_SMETKA STARTING WITH ?"),
                            {smetka + QLatin1Char('/')})
                && q.next();
    if (!good && mError.isEmpty())
        mError = mDb.lastError();
    if (ok)
        *ok = good;
    return good ? q.value(0).toInt() : 0;
}

bool TSmetPlanDat::writeSmetdef(const SmetRow &row, const LevelGrid &names)
{
    mirt::db::StoredProc sp(mDb, QStringLiteral("UPDATE_SMETDEF"));
    sp.setParam(QStringLiteral("SMETKA"), row.smetka);
    sp.setParam(QStringLiteral("NAME"), row.name);
    sp.setParam(QStringLiteral("STATUS"), row.status);
    sp.setParam(QStringLiteral("GODEND"), 0);
    sp.setParam(QStringLiteral("SUBSMETS"), row.subSmets);
    sp.setParam(QStringLiteral("ANALS"), row.stru.anals);
    for (int i = 0; i < kMaxLevels; ++i) {
        const bool used = i < row.stru.anals;
        const QString n = used ? names[i].name : QString();
        sp.setParam(QStringLiteral("ANAL%1").arg(i + 1), used ? row.stru.anal[i] : 0);
        sp.setParam(QStringLiteral("ANALNAME%1").arg(i + 1), n);
        sp.setParam(QStringLiteral("ANAME%1").arg(i + 1), mirt::UpCaseStr(n));
    }
    sp.setParam(QStringLiteral("QUANT"), row.stru.quant);
    if (sp.ExecProc())
        return true;
    mError = sp.lastError();
    return false;
}

TSmetPlanDat::SaveResult TSmetPlanDat::SaveAccount(const SmetRow &in, const LevelGrid &names,
                                                   QString *error)
{
    mError.clear();
    mirt::db::WriteGuard g(mDb.IBTrans());
    if (!g.ok()) {
        *error = saveError(g.lastError());
        return SaveResult::Failed;
    }
    if (!mDm.SmetStruOk(in.smetka, in.stru.anals, in.stru.anal, in.stru.quant))
        return SaveResult::Refused;
    SmetRow row = in;
    bool ok = false;
    row.subSmets = IsSubAccount(row.smetka) ? 0 : CountSubAccounts(row.smetka, &ok);
    if (!IsSubAccount(row.smetka) && !ok) {
        *error = saveError(mError);
        return SaveResult::Failed;
    }
    if (!writeSmetdef(row, names)) {
        *error = saveError(mError);
        return SaveResult::Failed;
    }
    if (IsSubAccount(row.smetka)) {
        // The main account becomes a grouping account: no levels, no natural units.
        SmetRow main;
        if (!mDm.ReadSmet(MainAccount(row.smetka), &main, &mError)) {
            *error = saveError(mError);
            return SaveResult::Failed;
        }
        if (main.exists()) {
            SmetRow grp;
            grp.smetka = main.smetka;
            grp.name = main.name;
            grp.subSmets = CountSubAccounts(main.smetka, &ok);
            if (!ok || !writeSmetdef(grp, LevelGrid{})) {
                *error = saveError(mError);
                return SaveResult::Failed;
            }
        }
    }
    if (!g.commit()) {
        *error = saveError(g.lastError());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

TSmetPlanDat::DeleteVerdict TSmetPlanDat::DeleteCheck(const QString &smetka)
{
    DeleteVerdict v;
    if (mDm.DataPerSmet(smetka)) {
        v.caption = QStringLiteral("МИРТ-УЗА проверка...");
        v.text = QStringLiteral("По сметка: ") + smetka + QStringLiteral(" има въведени данни!")
                 + QLatin1Char('\r') + QStringLiteral("Сметката не може да бъде изтрита.");
        return v;
    }
    v.allowed = true;
    bool ok = false;
    const int subs = IsSubAccount(smetka) ? 0 : CountSubAccounts(smetka, &ok);
    if (subs > 0) {
        // A sub-account with data keeps the whole group.
        QSqlQuery q = mDb.query();
        if (mDb.exec(q, QStringLiteral("SELECT SDEF_SMETKA FROM SMETDEF WHERE SDEF_SMETKA STARTING WITH ?"),
                     {smetka + QLatin1Char('/')})) {
            QStringList subsList;
            while (q.next())
                subsList << q.value(0).toString().trimmed();
            for (const QString &s : subsList)
                if (mDm.DataPerSmet(s)) {
                    v.allowed = false;
                    v.caption = QStringLiteral("МИРТ-УЗА проверка...");
                    v.text = QStringLiteral("По сметка: ") + s + QStringLiteral(" има въведени данни!")
                             + QLatin1Char('\r') + QStringLiteral("Сметката не може да бъде изтрита.");
                    return v;
                }
        }
        v.group = true;
        v.caption = QStringLiteral("МИРТ-УЗА предупреждение...");
        v.text = QStringLiteral("Изтриване на сметка: ") + smetka
                 + QStringLiteral(" заедно с включените в нея подсметки ?");
    } else {
        v.caption = QStringLiteral("МИРТ-УЗА потвърждение...");
        v.text = QStringLiteral("Изтриване на сметка: ") + smetka;
    }
    return v;
}

bool TSmetPlanDat::DeleteRun(const QString &smetka, bool group, QString *error)
{
    const QString tail = group ? QStringLiteral(" при запис в сметкоплана.")
                               : QStringLiteral(" при изтриване на сметка от сметкоплана.");
    auto fail = [&](const QString &e) {
        *error = db::errorMessage(e) + tail;
        return false;
    };
    mirt::db::WriteGuard g(mDb.IBTrans());
    if (!g.ok())
        return fail(g.lastError());
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, QStringLiteral("DELETE FROM SMETDEF WHERE SDEF_SMETKA = ?"), {smetka}))
        return fail(mDb.lastError());
    if (group) {
        QSqlQuery s = mDb.query();
        if (!mDb.exec(s, QStringLiteral("DELETE FROM SMETDEF WHERE SDEF_SMETKA STARTING WITH ?"),
                      {smetka + QLatin1Char('/')}))
            return fail(mDb.lastError());
    }
    if (IsSubAccount(smetka)) {
        // The main account's count follows its remaining sub-accounts.
        const QString main = MainAccount(smetka);
        bool ok = false;
        const int n = CountSubAccounts(main, &ok);
        if (!ok)
            return fail(mError);
        QSqlQuery u = mDb.query();
        if (!mDb.exec(u, QStringLiteral("UPDATE SMETDEF SET SDEF_SUBSMETS = ? WHERE SDEF_SMETKA = ?"),
                      {n, main}))
            return fail(mDb.lastError());
    }
    if (!g.commit())
        return fail(g.lastError());
    return true;
}

bool TSmetPlanDat::PrintRows(QList<SmetRptRow> *rows, const QSqlDatabase &work)
{
    rows->clear();
    QList<SmetRow> chart;
    if (!LoadChart(&chart))
        return false;
    QHash<int, QString> names;
    auto nomName = [&](int code) {
        auto it = names.find(code);
        if (it == names.end()) {
            QString n = NomName(code);
            it = names.insert(code, n.isEmpty() ? QStringLiteral("непозната!") : n);
        }
        return *it;
    };
    for (const SmetRow &s : chart) {
        SmetRptRow r;
        r.smetka = s.smetka;
        r.name = s.name;
        r.vidSmetka = StatusWord(s.status);
        r.naturi = s.stru.quant > 0 ? QuantCaption(s.stru.quant) : QString();
        if (s.stru.anals > 0) {
            r.analCode = s.stru.anal[0];
            r.analName = nomName(s.stru.anal[0]);
        }
        *rows << r;
        for (int i = 1; i < s.stru.anals; ++i) {
            SmetRptRow l;
            l.analCode = s.stru.anal[i];
            l.analName = nomName(s.stru.anal[i]);
            *rows << l;
        }
    }
    if (!work.isOpen())
        return true;
    QSqlDatabase wdb = work;
    QSqlQuery w(wdb);
    if (!w.exec(QStringLiteral("DELETE FROM WSMRPT"))) {
        mError = w.lastError().text();
        return false;
    }
    wdb.transaction();
    w.prepare(QStringLiteral("INSERT INTO WSMRPT (Smetka, Name, VidSmetka, AnalCode, AnalName, "
                             "Naturi, GodEnd) VALUES (?, ?, ?, ?, ?, ?, '')"));
    for (const SmetRptRow &r : *rows) {
        w.addBindValue(r.smetka);
        w.addBindValue(r.name);
        w.addBindValue(r.vidSmetka);
        w.addBindValue(r.analCode);
        w.addBindValue(r.analName);
        w.addBindValue(r.naturi);
        if (!w.exec()) {
            mError = w.lastError().text();
            wdb.rollback();
            return false;
        }
    }
    if (!wdb.commit()) {
        mError = wdb.lastError().text();
        return false;
    }
    return true;
}

} // namespace mirt::reg
