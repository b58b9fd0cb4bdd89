/*
 * Composes and runs the query for account pairs with the documents posted under them. ComposeHron5
 * writes two statements with the same conditions, and RunHron5 executes the documents' one,
 * deriving the pairs and their sums from its rows. Just neighbouring rows are merged into one
 * document, so the reading depends on the ORDER BY composed here. Finished documents leave one at
 * a time through a callback, into a list or, by RunHron5Into, into the work table HR5DOC, from
 * which ReadHron5Docs reads them back. The pair list is sorted and filled after the last row.
 */
#include "Hron5.h"

#include "Amounts.h"
#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace mirt::chrono {
QString Hron5OrderWarning()
{
    return QStringLiteral(
        "Неправилно подреждане на полетата. Диапазонът на подреждане на първите пет полета с "
        "характериситиките на документа трябва да бъде между 1 и 5. Не се допуска дублиране или "
        "пропускане.Ще бъде използван стандартния ред за сортиране.");
}

bool Hron5OrderValid(const HronState &st)
{
    QSet<int> seen;
    // Five values within 1 to 5 without a repeat must hold each number once, so a missing one
    // needs no check: 2,1,3,5,4 passes, while 1,2,3,4,4 fails at its second 4.
    for (int r = 0; r < 5; ++r) {
        const int f = st.order[r];
        if (f < 1 || f > 5 || seen.contains(f))
            return false;
        seen.insert(f);
    }
    return true;
}

bool ComposeHron5(const HronState &st, const NumSort &ns, TCondBuilder &cond, SqlText *pairs,
                  SqlText *docs, QString *error)
{
    *pairs = {};
    *docs = {};
    docs->add(QStringLiteral("SELECT DOC_TYPE,DOC_NUMB,DOC_DATE,"));
    docs->add(QStringLiteral("       DOC_ARC,DOC_ARCN,DOC_TEXT,CONT_DTSMET,CONT_KTSMET,"));
    docs->add(QStringLiteral("       CONT_SUMA"));
    docs->add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"));
    pairs->add(QStringLiteral("SELECT CONT_DTSMET,"));
    pairs->add(QStringLiteral("CONT_KTSMET,"));
    pairs->add(QStringLiteral("SUM(CONT_SUMA) AS CONT_SUMA"));
    pairs->add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"));
    const SqlCond period = PeriodCond(st.period);
    pairs->addCond(QStringLiteral("WHERE "), period);
    docs->addCond(QStringLiteral("WHERE "), period);
    SqlText filter;
    if (!cond.FilterBlock(st.filters, st.logGroup, &filter))
        return Fail(error, cond.error());
    // The filter is built once, and its lines and values go to both texts together, after the
    // period's, so that the values stay in step with their conditions.
    for (SqlText *t : {pairs, docs}) {
        t->lines += filter.lines;
        t->values += filter.values;
    }
    pairs->add(QStringLiteral("GROUP BY  CONT_DTSMET,CONT_KTSMET"));
    pairs->add(QStringLiteral("ORDER BY  CONT_DTSMET,CONT_KTSMET"));
    // The documents' postings in the statement's order, then by the texts of the columns it
    // orders by number: the postings of one document and pair come together and are summed as
    // they are read, which spares the server a grouping sort before the ordering one.
    QString order = "ORDER BY DOC_TYPE," + SortKey(QStringLiteral("DOC_NUMB"), ns) + ",DOC_DATE," +
                    SortKey(QStringLiteral("DOC_ARC"), ns) + "," +
                    SortKey(QStringLiteral("DOC_ARCN"), ns) + ",DOC_TEXT,CONT_DTSMET,CONT_KTSMET";
    // Texts such as 7 and 07 may share a sort key; without their own text as the last key, their
    // rows could alternate and RunHron5 would split one document into several. A column whose key
    // is its bare name needs no such addition.
    for (const char *c : {"DOC_NUMB", "DOC_ARC", "DOC_ARCN"})
        if (SortKey(QString::fromLatin1(c), ns) != QLatin1String(c))
            order += ',' + QString::fromLatin1(c);
    docs->add(order);
    return true;
}

// False comes without an error text when `take` stops the run, so a caller that stops it keeps its
// own reason. The pairs are appended at the very end, so a run that fails midway leaves `pairRows`
// empty.
bool RunHron5(db::Database &db, const SqlText & /*pairs: not run*/, const SqlText &docs,
              int decimals, QList<Hron5Pair> *pairRows,
              const std::function<bool(const Hron5Doc &)> &take, QString *error)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    pairRows->clear();
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    QHash<QString, QString> names;
    QSqlQuery n = db.query();
    if (!db.exec(n, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF")))
        return Fail(error, db.lastError());
    while (n.next())
        names.insert(n.value(0).toString(), n.value(1).toString());
    QSqlQuery d = db.query();
    d.setForwardOnly(true);
    if (!db.exec(d, docs.text(), docs.values))
        return Fail(error, db.lastError());
    // The sum is kept in ten-thousandths, exactly as the server sums the amounts.
    struct PairSum
    {
        QString dt, kt;
        qint64 sum = 0;
    };
    // A pair's position here is its number, given in the order of first appearance. Positions are
    // kept rather than pointers, since push_back may move the entries.
    std::vector<PairSum> found;
    QHash<QString, int> pairIndex;
    Hron5Doc doc, cur;
    qint64 sum = 0;
    bool have = false;
    while (d.next()) {
        doc.type = d.value(0).toString();
        doc.numb = d.value(1).toString();
        doc.date = DateOf(d.value(2));
        doc.arc = d.value(3).toString();
        doc.arcn = d.value(4).toString();
        doc.text = d.value(5).toString();
        doc.dt = d.value(6).toString();
        doc.kt = d.value(7).toString();
        const qint64 amount = db::AmountUnits(d.value(8).toDouble());
        if (have && SameAsServer(doc.type, cur.type) && SameAsServer(doc.numb, cur.numb) &&
            doc.date == cur.date && SameAsServer(doc.arc, cur.arc) &&
            SameAsServer(doc.arcn, cur.arcn) && SameAsServer(doc.text, cur.text) &&
            SameAsServer(doc.dt, cur.dt) && SameAsServer(doc.kt, cur.kt)) {
            // Another posting of the document and pair held in `cur`: it joins both running sums
            // and nothing is handed out yet. Postings of 10.25 and 4.75 add 102500 and 47500 units
            // and leave as 15.
            sum += amount;
            found[size_t(cur.pairNo)].sum += amount;
            continue;
        }
        if (have && SameAsServer(doc.dt, cur.dt) && SameAsServer(doc.kt, cur.kt)) {
            doc.pairNo = cur.pairNo;
        } else {
            // Without the separator, accounts 41 and 1 would give the same key as 4 and 11.
            // Trailing blanks are cut so that 411 with and without them is one pair.
            QString key = WithoutTrailingBlanks(doc.dt).toString();
            key += QChar(0x1f);
            key += WithoutTrailingBlanks(doc.kt);
            auto it = pairIndex.constFind(key);
            if (it == pairIndex.constEnd()) {
                it = pairIndex.insert(key, int(found.size()));
                found.push_back({doc.dt, doc.kt, 0});
            }
            doc.pairNo = *it;
        }
        found[size_t(doc.pairNo)].sum += amount;
        if (have) {
            // A differing row is what shows `cur` to be complete, so documents leave one step
            // late. The sum is rounded once, here, and the pairs' sums separately: with 2
            // decimals, two documents of 0.004 become 0 each while their pair becomes 0.01.
            cur.suma = RealRound(decimals, double(sum) / db::kAmountUnit);
            if (!take(cur))
                return false;
        }
        // The swap spares copying the texts; what `doc` then holds is stale, but each field is set
        // again before it is used.
        std::swap(cur, doc);
        sum = amount;
        have = true;
    }
    // next() returns false at the end and on an error alike, so this has to be checked before the
    // last document is handed out as complete.
    if (d.lastError().isValid())
        return Fail(error, db::errorMessage(d.lastError()));
    if (have) {
        cur.suma = RealRound(decimals, double(sum) / db::kAmountUnit);
        if (!take(cur))
            return false;
    }
    // The pairs in the pairs' query's order: its columns' Windows-1251 order, trailing blanks
    // not counted.
    std::vector<int> order(found.size());
    // Positions are sorted instead of the entries, because documents already handed out carry them
    // as `pairNo`: the pair read first may be listed third and still has number 0.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const PairSum &x = found[size_t(a)], &y = found[size_t(b)];
        const int c =
            local::CompareWin1251(WithoutTrailingBlanks(x.dt), WithoutTrailingBlanks(y.dt));
        return c != 0 ? c < 0
                      : local::CompareWin1251(WithoutTrailingBlanks(x.kt),
                                              WithoutTrailingBlanks(y.kt)) < 0;
    });
    for (int i : order) {
        const PairSum &f = found[size_t(i)];
        pairRows->append({f.dt, names.value(f.dt), f.kt, names.value(f.kt),
                          RealRound(decimals, double(f.sum) / db::kAmountUnit), i});
    }
    return true;
}

bool RunHron5(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
              QList<Hron5Pair> *pairRows, QList<Hron5Doc> *docRows, QString *error)
{
    docRows->clear();
    return RunHron5(
        db, pairs, docs, decimals, pairRows,
        [docRows](const Hron5Doc &d) {
            docRows->append(d);
            return true;
        },
        error);
}

bool CreateHron5Table(const QSqlDatabase &work, QString *error)
{
    return CreateWorkTable(work, QStringLiteral("HR5DOC"), error);
}

bool RunHron5Into(db::Database &db, const SqlText &pairs, const SqlText &docs, int decimals,
                  const QSqlDatabase &work, QList<Hron5Pair> *pairRows, QString *error)
{
    if (!CreateHron5Table(work, error))
        return false;
    return local::RefillTable(
        work, QStringLiteral("HR5DOC"),
        QStringLiteral("INSERT INTO HR5DOC (PairNo, DtSmet, KtSmet, Tip, Name, Nomer, Data, Arc, "
                       "ArcNumb, Suma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        [&](local::BulkInsert &put, QString *err) {
            // A line for every document and pair: written while the next ones are read.
            TLineWriter<Hron5Doc> writer([&put](const Hron5Doc &d, QString *e) {
                put.bind(0, d.pairNo);
                put.bind(1, local::NotNull(d.dt));
                put.bind(2, local::NotNull(d.kt));
                BindDocColumns(put, 3, d);
                return put.exec() || Fail(e, put.lastError());
            });
            const bool read = RunHron5(
                db, pairs, docs, decimals, pairRows,
                [&writer](const Hron5Doc &d) { return writer.Add(d); }, err);
            // A line that could not be written is why the read stopped.
            QString failed;
            // Finish comes before `read` is looked at, since the writing runs behind the reading,
            // and a run stopped by a failed Add left no text in `err`.
            if (!writer.Finish(&failed))
                return Fail(err, failed);
            return read;
        },
        error);
}

QStringList Hron5DocColumns()
{
    return {"Tip", "Name", "Nomer", "Data", "Arc", "ArcNumb", "Suma", "DtSmet", "KtSmet"};
}

Hron5Doc Hron5DocOf(const QVariantList &l)
{
    // The values are taken by position, so this list and Hron5DocColumns must change together. The
    // pair's number is not among them and stays -1.
    return {l.value(0).toString(), l.value(1).toString(),
            l.value(2).toString(), QDate::fromString(l.value(3).toString(), Qt::ISODate),
            l.value(4).toString(), l.value(5).toString(),
            l.value(6).toDouble(), l.value(7).toString(),
            l.value(8).toString()};
}

bool ReadHron5Docs(const QSqlDatabase &work, int pair,
                   const std::function<void(const Hron5Doc &)> &take, QString *error)
{
    return ReadWorkLines(
        work, QStringLiteral("HR5DOC"), Hron5DocColumns(), QStringLiteral("PairNo"),
        pair >= 0 ? QVariant(pair) : QVariant(),
        [&take](const QVariantList &l) {
            take(Hron5DocOf(l));
            return true;
        },
        error);
}

QList<Hron5Doc> Hron5DocsOf(const QList<Hron5Doc> &docs, const Hron5Pair &p)
{
    QList<Hron5Doc> out;
    for (const Hron5Doc &d : docs)
        if (d.dt == p.dt && d.kt == p.kt)
            out << d;
    return out;
}

} // namespace mirt::chrono
