// The database side of the posting schemes, bank accounts and VAT operation codes.
#include "BankDat.h"
#include "DDSOperDat.h"
#include "DDSTables.h"
#include "Database.h"
#include "OperDat.h"
#include "StoredProc.h"

#include "MirtLibQt.h"

#include <QSqlQuery>

namespace mirt {

namespace {

// One command's write sequence: run `work`, commit; on any failure the guard rolls back.
template <typename F> bool Write(db::Database &db, QString *error, F work)
{
    db::WriteGuard g(db.IBTrans());
    if (!g.ok()) {
        *error = g.lastError();
        return false;
    }
    if (!work())
        return false;
    if (!g.commit()) {
        *error = g.lastError();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- VAT operation codes

bool DDSOperDat::Load(QList<DDSOperBufRow> *rows)
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT OPER, NAME, PERCDDS, DANKREDIT, DNEVPOS, DEKLPOS, KOEFKT, DEFOPER "
                     "FROM DDSOPER WHERE OPER < 300 ORDER BY OPER")) {
        mError = mDb.lastError();
        return false;
    }
    QList<DDSOperBufRow> out;
    while (q.next()) {
        DDSOperRow r{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                     q.value(3).toInt(), q.value(4).toInt(),    q.value(5).toInt(),
                     q.value(6).toInt(), q.value(7).toInt()};
        out << DDSOperToBuffer(r);
    }
    *rows = out;
    return true;
}

int DDSOperDat::UsageCount(int oper, bool *ok)
{
    int total = 0;
    bool good = db::ensureRead(mDb, &mError);
    QSqlQuery q = mDb.query();
    for (const char *sql : {"SELECT COUNT(*) FROM DNEV WHERE DNEV_SDELKA = ?",
                            "SELECT COUNT(*) FROM DNEVDDS WHERE DNEVDDS_SDELKA = ?"}) {
        if (!good)
            break;
        good = mDb.exec(q, sql, {oper}) && q.next();
        if (good)
            total += q.value(0).toInt();
        else
            mError = mDb.lastError();
    }
    if (ok)
        *ok = good;
    return total;
}

QString DDSOperDat::DeleteRefusal(int oper, const QString &name)
{
    if (IsBuiltInDDSOper(oper))
        return DDSOperBuiltInDeleteText(oper, name);
    bool ok = false;
    int used = UsageCount(oper, &ok);
    if (!ok)
        return db::errorMessage(mError);
    if (used > 0)
        return DDSOperUsedText(oper, name);
    return {};
}

QString DDSOperDat::Delete(int oper, const QString &name, bool *refused)
{
    *refused = true;
    if (QString m = DeleteRefusal(oper, name); !m.isEmpty())
        return m;
    *refused = false;
    const bool done = Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, "DELETE FROM DDSOPER WHERE OPER = ?", {oper})) {
            mError = mDb.lastError();
            return false;
        }
        return true;
    });
    return done ? QString() : db::errorMessage(mError);
}

bool DDSOperDat::Save(const QList<DDSOperBufRow> &rows)
{
    const QStringList bad = CheckDDSOperRows(rows, true);
    if (!bad.isEmpty()) {
        mError = bad.join('\n');
        return false;
    }
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        for (const DDSOperBufRow &b : rows) {
            if (IsBuiltInDDSOper(b.oper))
                continue; // kept by CheckDDSOper
            DDSOperRow r;
            DDSOperFromBuffer(b, &r);
            if (!mDb.exec(q, "SELECT COUNT(*) FROM DDSOPER WHERE OPER = ?", {r.oper}) ||
                !q.next()) {
                mError = mDb.lastError();
                return false;
            }
            const bool found = q.value(0).toInt() > 0;
            q.finish();
            const bool ok =
                found ? mDb.exec(q,
                                 "UPDATE DDSOPER SET NAME = ?, PERCDDS = ?, DANKREDIT = ?, "
                                 "DNEVPOS = ?, DEKLPOS = ?, KOEFKT = ? WHERE OPER = ?",
                                 {r.name, r.percDDS, r.danKredit, r.dnevPos, r.deklPos, r.koefKt,
                                  r.oper})
                      : mDb.exec(q,
                                 "INSERT INTO DDSOPER (OPER, NAME, PERCDDS, DANKREDIT, DNEVPOS, "
                                 "DEKLPOS, KOEFKT, DEFOPER) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                                 {r.oper, r.name, r.percDDS, r.danKredit, r.dnevPos, r.deklPos,
                                  r.koefKt});
            if (!ok) {
                mError = mDb.lastError();
                return false;
            }
        }
        return true;
    });
}

// ---------------------------------------------------------------- bank accounts

bool BankDat::EnsureTable()
{
    if (DbTableExists(mDb, "BANK"))
        return true;
    return DbExecDDL(mDb,
                     "CREATE TABLE BANK (NOMER SMALLINT NOT NULL, BANKA VARCHAR(40) NOT NULL, "
                     "BANKCODE VARCHAR(30) NOT NULL, SMETKA VARCHAR(30) NOT NULL, "
                     "DDSSMETKA VARCHAR(30), PRIMARY KEY (NOMER))",
                     &mError);
}

bool BankDat::Load(QList<BankRow> *rows)
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT * FROM BANK ORDER BY  NOMER")) {
        mError = mDb.lastError();
        return false;
    }
    QList<BankRow> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString()});
    *rows = out;
    return true;
}

bool BankDat::Save(const QList<BankRow> &rows)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, "DELETE FROM BANK")) {
            mError = mDb.lastError();
            return false;
        }
        for (const BankRow &r : rows) {
            if (BankRowBlank(r))
                continue; // blank rows are no accounts (and would collide on the key)
            if (!mDb.exec(q, "INSERT INTO BANK VALUES (:Nomer,:Banka,:BankCode,:Smetka,:DDSSmet)",
                          {r.nomer, r.banka, RemoveSpace(r.bankCode),
                           NormalizeBankAccount(r.smetka), NormalizeBankAccount(r.ddsSmet)})) {
                mError = mDb.lastError();
                return false;
            }
        }
        return true;
    });
}

// ---------------------------------------------------------------- posting schemes

bool OperDat::LoadOpers(QList<OperRow> *rows)
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, "SELECT TOPER_VID, TOPER_NAME FROM OPER ORDER BY TOPER_VID")) {
        mError = mDb.lastError();
        return false;
    }
    QList<OperRow> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    *rows = out;
    return true;
}

bool OperDat::LoadLines(const QString &vid, QList<OperLine> *lines)
{
    if (!db::ensureRead(mDb, &mError))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT * FROM OperSmet WHERE TOPER_KEY=:OperKey "
                  "ORDER BY TOPER_KEY,STATIA,TIPSMET,SMETKA",
                  {vid})) {
        mError = mDb.lastError();
        return false;
    }
    QList<OperLine> out;
    while (q.next()) {
        OperLine l;
        l.operKey = q.value(0).toString();
        l.statia = q.value(1).toInt();
        l.tipSmet = q.value(2).toString().trimmed();
        l.smetka = q.value(3).toString();
        for (int i = 0; i < 6; ++i)
            l.anal[i] = q.value(4 + i).toString();
        out << l;
    }
    *lines = out;
    return true;
}

QStringList OperDat::Accounts()
{
    QStringList out;
    if (!db::ensureRead(mDb, &mError))
        return out;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, "SELECT SDEF_SMETKA FROM SMETDEF ORDER BY SDEF_SMETKA")) {
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

OperAnalTitles OperDat::AnalTitles(const QString &smetka)
{
    OperAnalTitles t;
    const QString acc = OperStructureAccount(smetka);
    if (acc.isEmpty())
        return t;
    if (!db::ensureRead(mDb, &mError)) {
        t.failed = true;
        return t;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  "SELECT SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, SDEF_ANAL3, SDEF_ANAL4, "
                  "SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF WHERE SDEF_SMETKA = ?",
                  {acc})) {
        mError = mDb.lastError();
        t.failed = true;
        return t;
    }
    if (!q.next()) {
        t.unknown = true;
        return t;
    }
    const int levels = qBound(0, q.value(0).toInt(), 6);
    int codes[6];
    for (int i = 0; i < 6; ++i)
        codes[i] = q.value(1 + i).toInt();
    q.finish();
    for (int i = 0; i < levels; ++i) {
        if (!mDb.exec(q, "SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE=:NDef", {codes[i]})) {
            mError = mDb.lastError();
            t.failed = true;
            break;
        }
        if (!q.next())
            break;
        const QString name = q.value(0).toString();
        q.finish();
        if (name.isEmpty())
            break;
        t.nomCodes[i] = codes[i];
        t.names[i] = name;
        t.levels = i + 1;
    }
    return t;
}

bool OperDat::SaveOper(const QString &oldVid, const OperRow &row)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        const bool ok =
            oldVid.isEmpty()
                ? mDb.exec(q, "INSERT INTO OPER (TOPER_VID, TOPER_NAME) VALUES (?, ?)",
                           {OperNormalizeVid(row.vid), row.name})
                : mDb.exec(q, "UPDATE OPER SET TOPER_VID = ?, TOPER_NAME = ? WHERE TOPER_VID = ?",
                           {OperNormalizeVid(row.vid), row.name, oldVid});
        if (!ok)
            mError = mDb.lastError();
        return ok;
    });
}

bool OperDat::DeleteOper(const QString &vid)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        const bool ok = mDb.exec(q, "DELETE FROM OPERSMET WHERE TOPER_KEY = ?", {vid}) &&
                        mDb.exec(q, "DELETE FROM OPER WHERE TOPER_VID = ?", {vid});
        if (!ok)
            mError = mDb.lastError();
        return ok;
    });
}

namespace {

QVariantList LineValues(const OperLine &l)
{
    QVariantList v{l.operKey, l.statia, l.tipSmet, l.smetka};
    for (const QString &a : l.anal)
        v << a;
    return v;
}

const char *kInsertLine = "INSERT INTO OPERSMET (TOPER_KEY, STATIA, TIPSMET, SMETKA, ANAL1, "
                          "ANAL2, ANAL3, ANAL4, ANAL5, ANAL6) VALUES (?,?,?,?,?,?,?,?,?,?)";

} // namespace

bool OperDat::SaveLine(const OperLine *oldLine, const OperLine &line)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (oldLine && !mDb.exec(q,
                                 "DELETE FROM OPERSMET WHERE TOPER_KEY = ? AND STATIA = ? AND "
                                 "TIPSMET = ? AND SMETKA = ?",
                                 {oldLine->operKey, oldLine->statia, oldLine->tipSmet,
                                  oldLine->smetka})) {
            mError = mDb.lastError();
            return false;
        }
        if (!mDb.exec(q, kInsertLine, LineValues(line))) {
            mError = mDb.lastError();
            return false;
        }
        return true;
    });
}

bool OperDat::DeleteLine(const OperLine &line)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q,
                      "DELETE FROM OPERSMET WHERE TOPER_KEY = ? AND STATIA = ? AND TIPSMET = ? "
                      "AND SMETKA = ?",
                      {line.operKey, line.statia, line.tipSmet, line.smetka})) {
            mError = mDb.lastError();
            return false;
        }
        return true;
    });
}

bool OperDat::DeleteLines(const QString &vid)
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, "DELETE FROM OPERSMET WHERE TOPER_KEY = ?", {vid})) {
            mError = mDb.lastError();
            return false;
        }
        return true;
    });
}

bool OperDat::FillOperSmet(const QString &vid)
{
    return Write(mDb, &mError, [&] {
        db::StoredProc sp(mDb, "FILL_OPERSMET");
        sp.setParam("TIPOPER", vid);
        if (!sp.ExecProc()) {
            mError = sp.lastError();
            return false;
        }
        return true;
    });
}

bool OperDat::RemoveEmptyLines()
{
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, "DELETE FROM OPERSMET WHERE SMETKA =''")) {
            mError = mDb.lastError();
            return false;
        }
        return true;
    });
}

bool OperDat::PasteScheme(const QString &source, const QString &target)
{
    QList<OperLine> lines;
    if (!LoadLines(source, &lines))
        return false;
    if (lines.isEmpty())
        return true;
    return Write(mDb, &mError, [&] {
        QSqlQuery q = mDb.query();
        if (!mDb.exec(q, "DELETE FROM OPERSMET WHERE TOPER_KEY = ?", {target})) {
            mError = mDb.lastError();
            return false;
        }
        for (OperLine l : lines) {
            l.operKey = target;
            if (!mDb.exec(q, kInsertLine, LineValues(l))) {
                mError = mDb.lastError();
                return false;
            }
        }
        return true;
    });
}

} // namespace mirt
