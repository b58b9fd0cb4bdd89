/*
 * Builds the monthly turnover rows in memory and copies them to the work table MEMOBOR for
 * display. Process runs the steps in order: the month range is checked, the table is made to
 * exist, Read fetches balances from the main database, Fill turns them into rows, and one
 * transaction replaces the table's contents. The rows also stay in mRows, which Target uses to map
 * a row back to its account and months. Fill depends on Read's sorting by code and then month,
 * since it recognises a new block only by a change of code.
 */
#include "SprOborM.h"

#include "Database.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "SprObor.h"
#include "WorkDb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::accounts {

namespace {

// MonthRow::IsTotal recognises total rows by comparing the code with this same text, so the two
// must be changed together.
QString Total()
{
    return QStringLiteral("ОБЩО");
}

} // namespace

MonthRow MonthSheetRow(int status, const QString &code, const QString &name, int month, Cents b,
                       Cents d, Cents k)
{
    MonthRow r;
    r.smetka = code;
    r.name = name;
    // Month 0 marks a total row and is stored as empty text.
    r.mesec = month > 0 ? QString::number(month) : QString();
    const Sides open = BalanceSides(status, b);
    r.dtNac = open.dt;
    r.ktNac = open.kt;
    r.dtOb = d;
    r.ktOb = k;
    // The closing balance is placed anew, since the turnovers can change its sign: opening 100
    // with debit 50 and credit 200 gives -50.
    const Sides close = BalanceSides(status, b + d - k);
    r.dtKr = close.dt;
    r.ktKr = close.kt;
    return r;
}

bool CreateMemObor(const QSqlDatabase &work, QString *error)
{
    // An existing table is accepted with whatever rows it holds; Process empties it before
    // writing.
    if (local::TableExists(work, QStringLiteral("MEMOBOR")))
        return true;
    QString why;
    for (const QString &s : seed::WorkTableScripts())
        if (s.contains(QStringLiteral("TABLE IF NOT EXISTS MEMOBOR (")))
            local::ExecScript(work, s, &why);
    // Success is judged by the table being there, not by the script's result, whose error text
    // only feeds the message.
    if (local::TableExists(work, QStringLiteral("MEMOBOR")))
        return true;
    if (error)
        *error = QStringLiteral("Грешка ") + (why.isEmpty() ? QStringLiteral("?") : why) +
                 QStringLiteral("\rВ оперативната памет не може да бъде създадена работната "
                                "таблица MemObor.dat\rВъзможна причина: недостатъчно оперативна "
                                "памет или грешка в паметта.");
    return false;
}

void DropMemObor(const QSqlDatabase &work)
{
    QSqlQuery q(work);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS MEMOBOR"));
}

// Continuation rows have an empty Smetka, so sorting by account or month would tear the blocks
// apart; OborKey keeps each row under its account. The insert in Process supplies no OborKey, so
// the table has to number the rows itself.
QString MemOborSql()
{
    return QStringLiteral("SELECT OborKey, Smetka, SmetName, Mesec, DtNac, KtNac, DtOb, KtOb, "
                          "DtKr, KtKr FROM MEMOBOR ORDER BY OborKey");
}

TSprOborMDat::TSprOborMDat(db::Database &db, const QSqlDatabase &work) : mDb(db), mWork(work) {}

bool TSprOborMDat::Read(QList<Balance> *out, QString *error)
{
    out->clear();
    // A transaction that is already running is used as it is; a new one is started only when there
    // is none.
    if (!mDb.IBTrans().InTransaction() && !mDb.IBTrans().StartTransaction()) {
        *error = mDb.IBTrans().lastError();
        return false;
    }
    const SprOborMParams &p = params;
    // 0 means no grouping, so an out-of-range length is pulled to 1..10 and cannot switch grouping
    // off by accident.
    const int n = p.group ? qBound(1, p.brZnak, 10) : 0;
    // The group key is a code prefix of a length the form bounds to 1..10.
    const QString key = QStringLiteral("SUBSTRING(OBOR_SMETKA FROM 1 FOR %1)").arg(n);
    // Values are bound by position, so they must be added in the order of the question marks:
    // year, first month, last month if the range has one, then those of the account condition.
    QVariantList v = {p.workYear, p.startMes};
    QString where = QStringLiteral(" WHERE OBOR_YEAR = ? AND ");
    if (p.startMes == p.endMes) {
        where += QStringLiteral("OBOR_MESEC = ? AND ");
    } else {
        where += QStringLiteral("OBOR_MESEC BETWEEN ? AND ? AND ");
        v << p.endMes;
    }
    where += AccountCondition(QStringLiteral("OBOR_SMETKA"), p.smetka, p.chosen, p.maskChk, &v);
    const QString sums =
        QStringLiteral("SUM(OBOR_SALDO), SUM(OBOR_DTOBOROT), SUM(OBOR_KTOBOROT)");
    QString sql;
    // All three queries return the same seven columns, so one loop reads them. Single accounts
    // take name and kind from SMETDEF; prefixes of one or two characters take the name from
    // SMETGR, whose inner join drops groups not listed there; longer prefixes come back with an
    // empty name that is filled in below. Grouped rows have kind 0.
    if (n == 0)
        sql = QStringLiteral("SELECT OBOR_SMETKA, SDEF_NAME, SDEF_STATUS, OBOR_MESEC, OBOR_SALDO, "
                             "OBOR_DTOBOROT, OBOR_KTOBOROT FROM OBOR JOIN SMETDEF ON OBOR_SMETKA "
                             "= SDEF_SMETKA") +
              where + QStringLiteral(" ORDER BY OBOR_SMETKA, OBOR_MESEC");
    else if (n <= 2)
        sql = QStringLiteral("SELECT CAST(GRUPA AS VARCHAR(10)), CAST(NAME AS VARCHAR(60)), 0, "
                             "OBOR_MESEC, ") +
              sums + QStringLiteral(" FROM SMETGR JOIN OBOR ON GRUPA = ") + key + where +
              QStringLiteral(" GROUP BY GRUPA, NAME, OBOR_MESEC ORDER BY GRUPA, OBOR_MESEC");
    else
        sql = QStringLiteral("SELECT ") + key + QStringLiteral(", '', 0, OBOR_MESEC, ") + sums +
              QStringLiteral(" FROM OBOR") + where + QStringLiteral(" GROUP BY ") + key +
              QStringLiteral(", OBOR_MESEC ORDER BY 1, OBOR_MESEC");
    QSqlQuery q = mDb.query();
    q.setForwardOnly(true);
    if (!mDb.exec(q, sql, v)) {
        *error = mDb.lastError();
        return false;
    }
    const int dec = p.decimals;
    while (q.next()) {
        Balance b;
        b.key = q.value(0).toString().trimmed();
        b.name = Trim(q.value(1).toString());
        b.status = q.value(2).toInt();
        b.month = q.value(3).toInt();
        b.saldo = ToCents(q.value(4).toDouble(), dec);
        b.dt = ToCents(q.value(5).toDouble(), dec);
        b.kt = ToCents(q.value(6).toDouble(), dec);
        out->append(b);
    }
    if (n < 3)
        return true;
    // A group of three or more characters is named after its first account.
    QHash<QString, QString> names;
    QSqlQuery s = mDb.query();
    for (Balance &b : *out) {
        auto it = names.constFind(b.key);
        // Each prefix is looked up once and then reused for its other months; a failed or empty
        // lookup is remembered too, as an empty name.
        if (it == names.constEnd()) {
            QString name;
            if (mDb.exec(s,
                         QStringLiteral("SELECT SDEF_NAME FROM SMETDEF WHERE SDEF_SMETKA "
                                        "STARTING WITH ? ORDER BY SDEF_SMETKA"),
                         {b.key}) &&
                s.next())
                name = Trim(s.value(0).toString());
            // Only the first record is fetched, so the result is released before the query is run
            // again for the next prefix.
            s.finish();
            it = names.insert(b.key, name);
        }
        b.name = *it;
    }
    return true;
}

// Turns the sorted balances into blocks. With months 1 to 2, an opening of 100 and turnovers 50/20
// and 0/30, the block gets two month rows and a total row with opening 100, turnovers 50/50 and
// closing 100.
void TSprOborMDat::Fill(const QList<Balance> &balances, const Progress &progress)
{
    mRows.clear();
    // The requested range decides this, not the months found: an account with a single month in a
    // range of 1 to 3 still gets a total row.
    const bool closeBlocks = params.startMes < params.endMes;
    QString key;
    int status = 0;
    Cents b0 = 0, sumD = 0, sumK = 0;
    bool open = false;
    auto closeBlock = [&] {
        if (open && closeBlocks)
            mRows.append(MonthSheetRow(status, Total(), QString(), 0, b0, sumD, sumK));
    };
    int done = 0;
    for (const Balance &b : balances) {
        // The open flag is needed for the first balance, because an empty code would equal the
        // initial empty key.
        if (!open || b.key != key) {
            closeBlock();
            open = true;
            key = b.key;
            status = b.status;
            // The total row opens with the balance of the block's first month; later months add
            // only their turnovers.
            b0 = b.saldo;
            sumD = sumK = 0;
            mRows.append(MonthSheetRow(status, key, b.name, b.month, b.saldo, b.dt, b.kt));
        } else {
            mRows.append(MonthSheetRow(status, QString(), QString(), b.month, b.saldo, b.dt, b.kt));
        }
        sumD += b.dt;
        sumK += b.kt;
        ++done;
        if (progress && (done % 64 == 0 || done == balances.size()))
            progress(QStringLiteral("Подготовка на оборотната ведомост"), done,
                     int(balances.size()));
    }
    // No change of code follows the last block, so it is closed here; with no balances nothing is
    // added.
    closeBlock();
}

RunResult TSprOborMDat::Process(const Progress &progress)
{
    // Every figure of the statement from one state that holds every committed document.
    db::StatementRead read(mDb);
    if (!read.ok())
        return RunError(QStringLiteral("Грешка: ") + read.lastError());
    RunResult r = CheckMonths(params.startMes, params.endMes);
    if (!r.ok)
        return r;
    QString err;
    if (!CreateMemObor(mWork, &err))
        return RunError(err);
    if (progress)
        progress(QStringLiteral("Подготовка"), 0, 100);
    QList<Balance> balances;
    if (!Read(&balances, &err))
        return RunError(QStringLiteral("Грешка: ") + err);
    if (progress)
        progress(QStringLiteral("Подготовка на оборотната ведомост"), 0, int(balances.size()));
    Fill(balances, progress);

    const int dec = params.decimals;
    QSqlDatabase w = mWork;
    QSqlQuery q(w);
    // Deleting and inserting share one transaction, so a failure at any row brings back the
    // previous contents of the table.
    bool ok = w.transaction() && q.exec(QStringLiteral("DELETE FROM MEMOBOR")) &&
              q.prepare(QStringLiteral("INSERT INTO MEMOBOR (Smetka, Mesec, SmetName, DtNac, "
                                       "KtNac, DtOb, KtOb, DtKr, KtKr) VALUES (?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?)"));
    for (int i = 0; ok && i < mRows.size(); ++i) {
        const MonthRow &m = mRows[i];
        q.bindValue(0, Text(m.smetka.left(10)));
        q.bindValue(1, Text(m.mesec));
        q.bindValue(2, Text(m.name.left(60)));
        int c = 3;
        // The order of the amounts must match the columns DtNac to KtKr, at positions 3 to 8 of
        // the insert.
        for (Cents a : {m.dtNac, m.ktNac, m.dtOb, m.ktOb, m.dtKr, m.ktKr})
            q.bindValue(c++, FromCents(a, dec));
        ok = q.exec();
    }
    if (!ok || !w.commit()) {
        // The error text is taken before the rollback, which may replace the connection's last
        // error.
        err = q.lastError().isValid() ? q.lastError().text() : w.lastError().text();
        w.rollback();
        return RunError(QStringLiteral("Грешка: ") + err);
    }
    // Reached only after the commit, so a failed run leaves the flag as it was.
    NeedRequery = false;
    return r;
}

bool TSprOborMDat::Target(int row, MonthTarget *out) const
{
    if (row < 0 || row >= mRows.size())
        return false;
    *out = {};
    int first = row;
    // Walks up to the row that carries the block's code, passing continuation rows and the total
    // row. In a block of 401 for months 1 and 2 plus its total, the second row gives 401 with 2..2
    // and the total row 401 with 1..2.
    while (first > 0 && (mRows[first].smetka.isEmpty() || mRows[first].IsTotal()))
        --first;
    out->smetka = mRows[first].smetka;
    if (mRows[row].IsTotal()) {
        out->from = params.startMes;
        out->to = params.endMes;
    } else {
        out->from = out->to = mRows[row].mesec.toInt();
    }
    return !out->smetka.isEmpty() && !mRows[first].IsTotal();
}

} // namespace mirt::accounts
