/*
 * Builds a ledger statement by account, with opening balance, turnovers by correspondent and
 * closing balance, and stores it in the work table SPRGLAV. Read loads names, balances and
 * turnovers into memory; Process turns them into rows, filters them and writes them in one
 * transaction. The tipZap number ties the steps together: 1 opens an account's group, 2 and 5 are
 * balances, 3 and 4 turnovers, 6 the grand total. While NeedRequery is false, Process reuses the
 * loaded data, so whoever changes the accounts or months must set it first.
 */
#include "SprGlav.h"

#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// The account condition on one column, its values appended to `values`: one bound value per
// chosen account (in lists under Firebird's limit), a bound prefix, or no account of class 9.
QString AccountCond(const QString &col, const SprGlavParams &p, QVariantList *values)
{
    if (p.smetka == QStringLiteral("избор") && !p.chosen.isEmpty()) {
        QStringList parts;
        // 2500 chosen accounts become three lists of 1000, 1000 and 500 marks joined by OR. Values
        // are appended in the order of the marks, which the positional binding relies on.
        for (int i = 0; i < p.chosen.size(); i += 1000) {
            const QStringList chunk = p.chosen.mid(i, 1000);
            QStringList marks;
            for (const QString &c : chunk) {
                marks << QStringLiteral("?");
                values->append(c);
            }
            parts << col + QStringLiteral(" IN (") + marks.join(',') + ')';
        }
        // The outer brackets keep the OR together when a caller puts AND in front of the
        // condition.
        return '(' + parts.join(QStringLiteral(" OR ")) + ')';
    }
    // A prefix of 41 takes in 41, 411 and 4111 alike.
    if (!p.smetka.isEmpty()) {
        values->append(p.smetka);
        return col + QStringLiteral(" STARTING WITH ?");
    }
    // This branch has no placeholder and appends nothing, so marks and values still match in
    // number.
    return QStringLiteral("SUBSTRING(") + col + QStringLiteral(" FROM 1 FOR 1) <> '9'");
}

bool IsZero(const GlavRow &r)
{
    return r.dt == 0 && r.kt == 0;
}

} // namespace

// Works on whole groups: a row of type 1 and what follows it up to the next 1 or 6. A group whose
// amounts are all zero is dropped; with maxFilter a group without turnover rows goes too. An
// account that opens and closes at 500 without movement stays in the plain statement and
// disappears with maxFilter.
void FilteredSpravka(QList<GlavRow> &rows, bool maxFilter)
{
    QList<GlavRow> out;
    for (int i = 0; i < rows.size();) {
        if (rows[i].tipZap != 1) {
            out << rows[i++];
            continue;
        }
        int j = i + 1;
        // Stopping at type 6 as well keeps the grand total out of the last account's group, so it
        // cannot be dropped with it.
        while (j < rows.size() && rows[j].tipZap != 1 && rows[j].tipZap != 6)
            ++j;
        bool allZero = true, turnovers = false;
        for (int r = i; r < j; ++r) {
            allZero = allZero && IsZero(rows[r]);
            turnovers = turnovers || rows[r].tipZap == 3 || rows[r].tipZap == 4;
        }
        if (!allZero && (!maxFilter || turnovers))
            out << rows.mid(i, j - i);
        i = j;
    }
    rows = out;
}

QString GlavPeriodText(int from, int to, int year)
{
    // Both months belong to the one year given, which is why it is named once at the end.
    if (from == to)
        return QStringLiteral("за месец ") + MonthString(from) + ' ' + QString::number(year) +
               QStringLiteral(" год.");
    return QStringLiteral("за периода от месец ") + MonthString(from) +
           QStringLiteral(" до месец ") + MonthString(to) + ' ' + QString::number(year) +
           QStringLiteral(" год.");
}

bool CreateSprGlav(const QSqlDatabase &work, QString *error)
{
    if (local::TableExists(work, QStringLiteral("SPRGLAV")))
        return true;
    // The opening bracket is part of the search text, so a table whose name merely begins with
    // SPRGLAV is not matched.
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QStringLiteral("TABLE IF NOT EXISTS SPRGLAV (")))
            local::ExecScript(work, s);
    // Success is judged by the table being there, not by the result of the script.
    if (local::TableExists(work, QStringLiteral("SPRGLAV")))
        return true;
    if (error)
        *error = QStringLiteral(
            "В работната директория на потребителя не може да бъдесъздадена работната таблица "
            "SprGlav.dat. Възможна причина: недостатъчно място на диска или забрана за "
            "създаване на файла. Главната книга не може да бъде подготвена.");
    return false;
}

TSprGlavDat::TSprGlavDat(db::Database &db, const QSqlDatabase &work) : mDb(db), mWork(work) {}

bool TSprGlavDat::Read(QString *error, const Progress &progress)
{
    // Joins a transaction that is already running and opens one otherwise; it is not ended in this
    // method.
    if (!mDb.IBTrans().InTransaction() && !mDb.IBTrans().StartTransaction()) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    const SprGlavParams &p = params;
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    // Emptied before the first query, so nothing from an earlier selection mixes in. If a later
    // query fails the data stay partial, but NeedRequery remains set and the next Process reads
    // again.
    mSmet.clear();
    mNames.clear();
    mSal.clear();
    mKtRef.clear();
    mDtRef.clear();
    // Names are loaded without the account condition, because a correspondent can lie outside the
    // chosen accounts.
    if (!mDb.exec(q, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF"))) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next())
        mNames.insert(q.value(0).toString(), q.value(1).toString());
    QVariantList v;
    QString cond = AccountCond(QStringLiteral("SDEF_SMETKA"), p, &v);
    if (!mDb.exec(q,
                  QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME, SDEF_STATUS, SDEF_SUBSMETS FROM "
                                 "SMETDEF WHERE ") +
                      cond + QStringLiteral(" ORDER BY SDEF_SMETKA"),
                  v)) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next())
        mSmet.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    // Year and month come first because their marks precede the account condition in the text. The
    // balance of the start month serves as the opening balance of the period.
    v = {p.workYear, p.startMes};
    cond = AccountCond(QStringLiteral("OBOR_SMETKA"), p, &v);
    if (!mDb.exec(q,
                  QStringLiteral("SELECT OBOR_SMETKA, OBOR_SALDO FROM OBOR WHERE OBOR_YEAR = ? "
                                 "AND OBOR_MESEC = ? AND ") +
                      cond,
                  v)) {
        *error = mDb.lastError();
        return false;
    }
    while (q.next())
        mSal.insert(q.value(0).toString(), q.value(1).toDouble());
    // Turnovers by correspondent, in one read of the pairs of accounts: a listed debit account
    // gets its credit correspondents, a listed credit account its debit ones.
    QVariantList dtValues, ktValues;
    const QString dtCond = AccountCond(QStringLiteral("CONT_DTSMET"), p, &dtValues);
    const QString ktCond = AccountCond(QStringLiteral("CONT_KTSMET"), p, &ktValues);
    // Both conditions occur twice in the statement, in the IIF columns and in WHERE, so their
    // values are bound twice around the period. Two chosen accounts give 4 + 3 + 4 = 11 values.
    v = dtValues + ktValues;
    v << p.workYear << p.startMes << p.endMes;
    v += dtValues + ktValues;
    // One read gives both sides; each caption still says which is being gathered.
    const QString months = MonthString(p.startMes) + QStringLiteral(" до ") + MonthString(p.endMes);
    if (progress)
        progress(QStringLiteral("Кредитни корепонденции от ") + months, 0, 100);
    if (!mDb.exec(q,
                  QStringLiteral("SELECT CONT_DTSMET, CONT_KTSMET, SUM(CONT_SUMA) AS OBOROT, IIF(") +
                      dtCond + QStringLiteral(", 1, 0), IIF(") + ktCond +
                      QStringLiteral(", 1, 0) FROM CONT WHERE CONT_YEAR = ? AND CONT_MESEC "
                                     "BETWEEN ? AND ? AND ((") +
                      dtCond + QStringLiteral(") OR (") + ktCond +
                      QStringLiteral(")) GROUP BY CONT_DTSMET, CONT_KTSMET ORDER BY CONT_DTSMET, "
                                     "CONT_KTSMET"),
                  v)) {
        *error = mDb.lastError();
        return false;
    }
    if (progress)
        progress(QStringLiteral("Дебитни корепонденции от ") + months, 0, 100);
    while (q.next()) {
        const QString dt = q.value(0).toString(), kt = q.value(1).toString();
        const double sum = q.value(2).toDouble();
        // A pair with both accounts listed enters both maps: a posting of 411 against 702 is shown
        // under 411 as a credit correspondent and under 702 as a debit one. The query's order
        // leaves the correspondents sorted within each account.
        if (q.value(3).toInt() != 0)
            mKtRef[dt].append({kt, sum});
        if (q.value(4).toInt() != 0)
            mDtRef[kt].append({dt, sum});
    }
    ++mReads;
    return true;
}

RunResult TSprGlavDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(QStringLiteral("Грешка: ") + read.lastError());
    RunResult r = CheckMonths(params.startMes, params.endMes);
    if (!r.ok)
        return r;
    // Clears the result of the month check; ok is set again after the commit.
    r = {};
    const SprGlavParams &p = params;
    QString err;
    if (!CreateSprGlav(mWork, &err)) {
        r.error = true;
        r.message = err;
        return r;
    }
    // Rounding and filtering happen below on the loaded data, so a change of decimals or maxFilter
    // needs no new read.
    if (NeedRequery) {
        if (progress)
            progress(QStringLiteral("Салда към ") + MonthString(p.startMes), 0, 100);
        if (!Read(&err, progress)) {
            r.error = true;
            r.message = QStringLiteral("Грешка: ") + err;
            return r;
        }
    }
    const int dec = p.decimals;
    mRows.clear();
    Cents totalDt = 0, totalKt = 0;
    int done = 0;
    for (const Smet &s : std::as_const(mSmet)) {
        if (progress)
            progress(QStringLiteral("Подготовка на данните"), ++done, int(mSmet.size()));
        // Accounts with subaccounts get no group and add nothing to the totals.
        if (s.subs > 0)
            continue;
        // An account without a balance record starts from zero. The balance is signed, debit
        // positive, as the closing formula below shows.
        const Cents b = ToCents(mSal.value(s.code, 0.0), dec);
        mRows.append({1, s.code + ' ' + Trim(s.name), 0, 0, s.code});
        const Sides open = BalanceSides(s.status, b);
        mRows.append({2, QStringLiteral("Салдо в началото на периода"), open.dt, open.kt, s.code});
        Cents d = 0, c = 0;
        int refs = 0;
        // A correspondent missing from the account table is marked with question marks, so its
        // amount still appears and counts.
        auto name = [&](const QString &corr) {
            auto it = mNames.constFind(corr);
            return it == mNames.constEnd() ? QStringLiteral(" ??????") : ' ' + Trim(*it);
        };
        for (const Ref &ref : mKtRef.value(s.code)) {
            const Cents v = ToCents(ref.oborot, dec);
            // The sum stands in the debit column although the caption names a credit account: it
            // is the listed account that was debited. The next loop mirrors this.
            mRows.append({3, QStringLiteral("Кт ") + ref.corr + name(ref.corr), v, 0, s.code});
            d += v;
            ++refs;
        }
        for (const Ref &ref : mDtRef.value(s.code)) {
            const Cents v = ToCents(ref.oborot, dec);
            mRows.append({3, QStringLiteral("Дт ") + ref.corr + name(ref.corr), 0, v, s.code});
            c += v;
            ++refs;
        }
        // With a single correspondent this row would repeat the figures just above it.
        if (refs > 1)
            mRows.append({4, QStringLiteral("Обороти"), d, c, s.code});
        totalDt += d;
        totalKt += c;
        // An opening 100 with debits of 50 and credits of 30 closes at 120. The turnovers are the
        // already rounded line amounts, so the closing balance agrees with the printed lines.
        const Sides close = BalanceSides(s.status, b + d - c);
        mRows.append({5, QStringLiteral("Салдо в края на периода"), close.dt, close.kt, s.code});
    }
    mRows.append({6, QStringLiteral("ОБОРОТИ ЗА ПЕРИОДА"), totalDt, totalKt, QString()});
    if (progress)
        progress(QStringLiteral("Филтриране на данните"), 0, int(mRows.size()));
    // Runs after the totals are summed. A dropped group has no turnover other than zero, so the
    // grand total still equals the sum of the rows left.
    FilteredSpravka(mRows, p.maxFilter);

    QSqlDatabase w = mWork;
    QSqlQuery q(w);
    // Deleting and refilling share one transaction, so a failed insert rolls back to the previous
    // statement instead of leaving half of a new one.
    bool ok = w.transaction() && q.exec(QStringLiteral("DELETE FROM SPRGLAV")) &&
              q.prepare(QStringLiteral("INSERT INTO SPRGLAV (TipZap, Smetka, DtOb, KtOb, ChkSmet) "
                                       "VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; ok && i < mRows.size(); ++i) {
        const GlavRow &g = mRows[i];
        q.bindValue(0, g.tipZap);
        // Cut to 71 characters for the table alone; mRows keeps the full text.
        q.bindValue(1, g.smetka.left(71));
        q.bindValue(2, FromCents(g.dt, dec));
        q.bindValue(3, FromCents(g.kt, dec));
        // The grand total belongs to no account and is stored with NULL here.
        q.bindValue(4, g.chkSmet.isEmpty() ? QVariant() : QVariant(g.chkSmet));
        ok = q.exec();
    }
    if (!ok || !w.commit()) {
        // The error text is taken before the rollback, which could replace it.
        err = q.lastError().isValid() ? q.lastError().text() : w.lastError().text();
        w.rollback();
        r.error = true;
        r.message = QStringLiteral("Грешка: ") + err;
        return r;
    }
    // Cleared after the commit, so a failed write leaves the flag as it was.
    NeedRequery = false;
    r.ok = true;
    return r;
}

} // namespace mirt::accounts
