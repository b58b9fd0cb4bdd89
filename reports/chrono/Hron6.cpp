/*
 * Builds statement 6 on the fill of statement 4: it supplies the query and a set of callbacks, and
 * passes reading and storing on to the shared routines. For a group, begin takes the document,
 * plain and row collect the two sides, and end turns the collected postings into detail rows,
 * values the header and writes the group. The callbacks share one document and two pairs of lists,
 * indexed 0 for debit and 1 for credit, which end empties for the next group. The type names must
 * be loaded before begin runs, since it looks the document's type up in them.
 */
#include "Hron6.h"

#include "Amounts.h"
#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {
namespace {

// The names of the document types (nomenclature 2), by code without its trailing blanks, as
// the server matches them.
QString TypeKey(const QString &code)
{
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == u' ')
        --n;
    // Both the map's keys and the looked-up codes pass through here, so "12  " and "12" meet; a
    // code of blanks alone becomes the empty key.
    return code.left(n);
}

bool TypeNames(db::Database &db, QHash<QString, QString> *out, QString *error)
{
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, QStringLiteral("SELECT NOM_CODE, NOM_NAME FROM NOM WHERE NDEF_CODE=2")))
        return Fail(error, db.lastError());
    while (q.next())
        out->insert(TypeKey(q.value(0).toString()), q.value(1).toString());
    // next() returns false at the end of the rows and on a failed fetch alike. Without this test a
    // half-read list would pass as complete, and documents of the types not reached would be
    // dropped.
    if (q.lastError().isValid())
        return Fail(error, db::errorMessage(q.lastError()));
    return true;
}

// A plain side's postings of one group summed by account and analytic codes exactly as the
// server sums them (in ten-thousandths), in the order the server groups them.
struct PlainLine
{
    std::array<QString, 7> codes; // the account and its six analytic codes
    qint64 sum = 0;
};
// Finds the line by a linear search with the server's comparison, so codes the server holds equal
// share a line, which keeps the spelling that came first.
void AddPlain(std::vector<PlainLine> &ls, const QString &smet, const std::array<QString, 6> &codes,
              double suma)
{
    // Whole units keep the sum exact whatever the order of the postings: 12.5 is added as 125000.
    const qint64 amount = db::AmountUnits(suma);
    for (PlainLine &l : ls) {
        bool same = CompareAsServer(l.codes[0], smet) == 0;
        for (int i = 0; same && i < 6; ++i)
            same = CompareAsServer(l.codes[size_t(1 + i)], codes[size_t(i)]) == 0;
        if (same) {
            l.sum += amount;
            return;
        }
    }
    PlainLine l;
    l.codes[0] = smet;
    for (int i = 0; i < 6; ++i)
        l.codes[size_t(1 + i)] = codes[size_t(i)];
    l.sum = amount;
    ls.push_back(std::move(l));
}

} // namespace

// The sort puts the postings of one debit account, credit account, date and document next to each
// other, as a group-by-group fill needs.
bool ComposeHron6(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error)
{
    // Each posting once: the groups are summed from these rows, not over the joined lines.
    return ComposeHron4Postings(
        st, cond, QStringLiteral("CONT_SUMA, CONT_KEY, CONT_DOCKEY"),
        QStringLiteral("ORDER BY CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_DOCKEY"), out, error);
}

// The callbacks capture this function's locals by reference, so they may be used only until it
// returns.
bool RunHron6(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
              const QSqlDatabase &work, QString *error, const Progress &progress)
{
    const int dec = dat.decimals;
    QHash<QString, QString> types;
    db::AnalItemNames names(db);
    Hron4NameMemo memo[2][6];
    // A group's document and its sides' rows: the plain ones summed by their codes.
    Hron6Doc doc;
    bool hasDoc = false;
    std::vector<PlainLine> lines[2];
    QList<Hron4Detail> rows[2];
    Hron4FillSteps steps;
    steps.six = true;
    // begin reads these eight columns by position, as values 6 to 13, so a change in their order
    // or number must be made there too.
    steps.columns = QStringLiteral(
        ",DOC_TYPE,DOC_NUMB,DOC_DATE,DOC_ARC,DOC_ARCN,DOC_TEXT,DOC_SUMA,DOC_DDS");
    steps.prepare = [&](QString *e) { return TypeNames(db, &types, e); };
    steps.begin = [&](Hron4Header &h, const QSqlQuery &q) {
        // A document whose type has no name gives no row.
        const auto type = types.constFind(TypeKey(q.value(6).toString()));
        hasDoc = type != types.constEnd();
        if (!hasDoc)
            return;
        doc.smet = h.key;
        doc.tip = q.value(6).toString();
        doc.name = *type;
        doc.nomer = q.value(7).toString();
        doc.data = DateOf(q.value(8));
        doc.arc = q.value(9).toString();
        doc.arcNumb = q.value(10).toString();
        doc.opis = q.value(11).toString();
        doc.docS = q.value(12).toDouble();
        doc.dds = q.value(13).toDouble();
    };
    steps.plain = [&](bool debit, const QString &smet, const std::array<QString, 6> &codes,
                      double suma) { AddPlain(lines[debit ? 0 : 1], smet, codes, suma); };
    steps.row = [&](bool debit, Hron4Detail &&d) { rows[debit ? 0 : 1].append(std::move(d)); };
    steps.end = [&](Hron4Header &h, THron4Writer &w, QString *e) {
        for (int side = 0; side < 2; ++side) {
            std::vector<PlainLine> &ls = lines[side];
            // Sorts by account, then by the six codes in turn, with the same comparison that
            // merged the lines.
            std::sort(ls.begin(), ls.end(), [](const PlainLine &a, const PlainLine &b) {
                for (size_t i = 0; i < 7; ++i)
                    if (const int c = CompareAsServer(a.codes[i], b.codes[i]); c != 0)
                        return c < 0;
                return false;
            });
            // Lines were merged on all six codes but show only as many as the account has levels,
            // so that count must not exceed six.
            for (const PlainLine &l : ls) {
                const Hron2Smet &acc = dat.Smet(l.codes[0]);
                Hron4Detail d;
                d.smet = l.codes[0];
                for (int i = 0; i < acc.anals; ++i)
                    d.anal[size_t(i)] =
                        memo[side][i].Get(names, acc.nom[i], l.codes[size_t(1 + i)]);
                // Rounded per line, before the side is totalled: with two decimals, three lines of
                // 10.004 give 10.00 each and a side of 30.00, not 30.01.
                d.docS = RealRound(dec, double(l.sum) / db::kAmountUnit);
                rows[side].append(std::move(d));
            }
            ls.clear();
        }
        // A group with rows on both sides is worth the smaller side.
        double sum[2] = {};
        for (int side = 0; side < 2; ++side)
            for (Hron4Detail &d : rows[side]) {
                d.smetKey = h.key;
                sum[side] += d.docS;
                if (!w.Detail(side == 0, d))
                    return Fail(e, w.lastError());
            }
        // With debit 120.00 and credit 100.00 the header gets 100.00; when a side has no rows, the
        // value it came with stays.
        if (!rows[0].isEmpty() && !rows[1].isEmpty()) {
            const double d = RealRound(dec, sum[0]), k = RealRound(dec, sum[1]);
            h.suma = d < k ? d : k;
        }
        rows[0].clear();
        rows[1].clear();
        // Without a type name, doc still holds an earlier group's document, hence the hasDoc test.
        if (!w.Header(h) || (hasDoc && !w.Doc(doc)))
            return Fail(e, w.lastError());
        return true;
    };
    return RunHron4Fill(db, dat, names, workDir, st, work, steps, error, progress);
}

bool ReadHron6(const QSqlDatabase &work, Hron6Result *out, QString *error)
{
    *out = {};
    // The result goes in twice: as its statement 4 base for headers and rows, and through its own
    // list for the documents.
    return ReadHron4Result(work, true, out, &out->docs, error);
}

QString Hron6TableMessage(const QString &table)
{
    return Hron2TableMessage(table);
}

bool CreateHron6Tables(const QSqlDatabase &work, QString *failed, QString *error)
{
    const std::pair<const char *, const char *> tables[] = {{"HR4SMET", "Hr4Smet.Dat"},
                                                            {"HR4DTAN", "Hr4DtAn.Dat"},
                                                            {"HR4KTAN", "Hr4KtAn.Dat"},
                                                            {"HR6DTDOC", "Hr6DtDoc.Dat"}};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        QString e;
        if (CreateWorkTable(work, QString::fromLatin1(tables[i].first), &e))
            continue;
        // The first failure is the one reported: if the credit and document tables both fail, the
        // caller gets "Hr4KtAn.Dat".
        if (ok) {
            if (failed)
                *failed = QString::fromLatin1(tables[i].second);
            if (error)
                *error = e;
        }
        ok = false;
        if (i != 2) // only a failed credit table lets the document table be tried
            break;
    }
    return ok;
}

bool StoreHron6(const QSqlDatabase &work, const Hron6Result &r, QString *error)
{
    return StoreHron4Result(work, r, &r.docs, error);
}

QString Hron6Caption(const HronPeriod &p)
{
    return "Ведомост по аналитични сметки и документи " + PeriodText(p);
}

} // namespace mirt::chrono
