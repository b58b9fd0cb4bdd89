#include "Hron6.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "CodePage.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {
namespace {

// Texts in the order the database sorts them (Windows-1251 bytes, trailing blanks ignored).
int CompareAsServer(const QString &a, const QString &b)
{
    qsizetype n = a.size(), m = b.size();
    while (n > 0 && a[n - 1] == u' ')
        --n;
    while (m > 0 && b[m - 1] == u' ')
        --m;
    for (qsizetype i = 0; i < std::min(n, m); ++i) {
        const unsigned char x = mirtcore::UnicodeToCp1251(a[i].unicode()),
                            y = mirtcore::UnicodeToCp1251(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The shorter text is padded with blanks.
    for (qsizetype i = std::min(n, m); i < std::max(n, m); ++i) {
        const unsigned char c = mirtcore::UnicodeToCp1251((i < n ? a[i] : b[i]).unicode());
        if (c != ' ')
            return (c < ' ') == (i < n) ? -1 : 1;
    }
    return 0;
}

using UnitOf = std::function<int(int doc, const QString &dt, const QString &kt)>;
using UnitRow = std::function<void(int unit, bool debit, Hron4Detail &&d)>;

// The side rows of accounts without quantities for every unit (document and pair of accounts)
// `unitOf` knows, from one read of the period's postings: each side's postings of the unit
// under the analytic conditions, summed by account and analytic codes exactly as the server
// sums them, in the order the server groups them.
bool ScanHron6Plain(db::Database &db, THron2Dat &dat, const Hron4AnalCond &cond,
                    const HronPeriod &period, const UnitOf &unitOf, const UnitRow &row,
                    QString *error)
{
    const int dec = dat.decimals;
    constexpr double kUnit = 10000.0;
    struct Line
    {
        std::array<QString, 7> codes; // the account and its six analytic codes
        qint64 sum = 0;
    };
    // Per unit and side, its lines in the order they were first met.
    QHash<int, std::array<std::vector<Line>, 2>> lines;
    SqlText q0;
    q0.add(QStringLiteral("SELECT CONT_DOCKEY,CONT_DTSMET,CONT_KTSMET,CONT_DTANAL1,CONT_DTANAL2,"
                          "CONT_DTANAL3,CONT_DTANAL4,CONT_DTANAL5,CONT_DTANAL6,CONT_KTANAL1,"
                          "CONT_KTANAL2,CONT_KTANAL3,CONT_KTANAL4,CONT_KTANAL5,CONT_KTANAL6,"
                          "CONT_SUMA"));
    q0.add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"));
    q0.addCond(QStringLiteral("WHERE "), PeriodCond(period));
    if (!cond.text.isEmpty())
        q0.add(cond.text, cond.values);
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, q0.text(), q0.values))
        return Fail(error, db.lastError());
    while (q.next()) {
        const QString dt = q.value(1).toString(), kt = q.value(2).toString();
        const int unit = unitOf(q.value(0).toInt(), dt, kt);
        if (unit < 0)
            continue;
        const qint64 amount = std::llround(q.value(15).toDouble() * kUnit);
        for (int side = 0; side < 2; ++side) {
            const QString &smet = side == 0 ? dt : kt;
            if (Hron4Kind(dat, smet) != 0)
                continue;
            std::array<QString, 7> codes;
            codes[0] = smet;
            for (int i = 0; i < 6; ++i)
                codes[1 + i] = q.value(3 + 6 * side + i).toString();
            std::vector<Line> &ls = lines[unit][side];
            auto same = [&](const Line &l) {
                for (int i = 0; i < 7; ++i)
                    if (CompareAsServer(l.codes[i], codes[i]) != 0)
                        return false;
                return true;
            };
            auto it = std::find_if(ls.begin(), ls.end(), same);
            if (it == ls.end())
                ls.push_back({codes, amount});
            else
                it->sum += amount;
        }
    }
    if (q.lastError().isValid())
        return Fail(error, db::errorMessage(q.lastError()));
    // Each unit's lines go as soon as its rows are made.
    for (auto u = lines.begin(); u != lines.end(); u = lines.erase(u))
        for (int side = 0; side < 2; ++side) {
            std::vector<Line> &ls = u.value()[side];
            std::sort(ls.begin(), ls.end(), [](const Line &a, const Line &b) {
                for (int i = 0; i < 7; ++i)
                    if (const int c = CompareAsServer(a.codes[i], b.codes[i]); c != 0)
                        return c < 0;
                return false;
            });
            for (const Line &l : ls) {
                const Hron2Smet &acc = dat.Smet(l.codes[0]);
                Hron4Detail d;
                d.smet = l.codes[0];
                for (int i = 0; i < acc.anals; ++i)
                    d.anal[i] = dat.ItemName(acc.nom[i], l.codes[1 + i]);
                d.docS = RealRound(dec, double(l.sum) / kUnit);
                row(u.key(), side == 0, std::move(d));
            }
        }
    return true;
}

QString DateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(QStringLiteral(""));
}

} // namespace

bool ComposeHron6(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error)
{
    // Each posting once: the groups are summed from these rows, not over the joined lines.
    return ComposeHron4Postings(
        st, cond, QStringLiteral("CONT_SUMA, CONT_KEY, CONT_DOCKEY"),
        QStringLiteral("ORDER BY CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_DOCKEY"), out, error);
}

bool FillHron6(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
               const QList<Hron4Posting> &postings, Hron6Result *out, QString *error,
               const Progress &progress)
{
    *out = {};
    Hron4AnalCond cond;
    if (!MakeHron4AnalCond(st, workDir, &cond, error))
        return false;
    const int dec = dat.decimals;

    // The postings come ordered, so a group's postings are consecutive.
    struct Group
    {
        Hron4Header h;
        int docKey = 0;
    };
    QList<Group> groups;
    for (const Hron4Posting &p : postings) {
        if (groups.isEmpty() || groups.last().h.dt != p.dt || groups.last().h.kt != p.kt ||
            groups.last().h.refDate != p.date || groups.last().docKey != p.docKey) {
            groups << Group{NewHron4Header(dat, int(groups.size()) + 1, p, p.date), p.docKey};
        }
        groups.last().h.suma = RealRound(dec, groups.last().h.suma + p.suma);
    }

    SqlText fromWhere;
    {
        TCondBuilder b(workDir);
        if (!ComposeHron4FromWhere(st, b, &fromWhere, error))
            return false;
    }
    // The groups of each document and pair of accounts (one unless the pair's postings have
    // different dates: chained through `nextOfUnit`), and the side kinds the groups need.
    auto unitKey = [](int doc, const QString &dt, const QString &kt) {
        return QString::number(doc) + QChar(0x1f) + dt + QChar(0x1f) + kt;
    };
    QHash<QString, int> firstOfUnit;
    firstOfUnit.reserve(groups.size());
    std::vector<int> nextOfUnit(groups.size(), -1);
    bool need[2][3] = {};
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        const Group &g = groups[i];
        const QString key = unitKey(g.docKey, g.h.dt, g.h.kt);
        auto it = firstOfUnit.find(key);
        if (it == firstOfUnit.end())
            it = firstOfUnit.insert(key, -1);
        nextOfUnit[i] = *it;
        *it = i;
        need[0][Hron4Kind(dat, g.h.dt)] = true;
        need[1][Hron4Kind(dat, g.h.kt)] = true;
    }

    // Each side and kind read for all the groups in one query; a group's rows in the order its
    // own query gives them (the header keys follow the groups' order).
    Hron4Names names(db);
    const Hron4Units units{
        {QStringLiteral("CONT_DOCKEY"), QStringLiteral("CONT_DTSMET"), QStringLiteral("CONT_KTSMET")}};
    int scans = 1, done = 0;
    for (const auto &n : need)
        scans += n[0] + n[1] + n[2];
    const int total = int(groups.size());
    auto step = [&](qint64 rows) {
        if (progress && rows % 4096 == 0)
            progress(int((done * qint64(total) + std::min<qint64>(rows, total)) / scans), total);
    };
    QList<Hron4Detail> *sides[2] = {&out->dt, &out->kt};
    // Without stock or currency conditions the side of an account without quantities is its
    // postings' own analytics: summed for every group from one read of the period's postings.
    if ((need[0][0] || need[1][0]) && !cond.namesMat && !cond.namesVal) {
        qint64 rows = 0;
        const bool ok = ScanHron6Plain(
            db, dat, cond, st.period,
            [&](int doc, const QString &dt, const QString &kt) {
                const auto it = firstOfUnit.constFind(unitKey(doc, dt, kt));
                step(++rows);
                return it == firstOfUnit.constEnd() ? -1 : *it;
            },
            [&](int unit, bool debit, Hron4Detail &&d) {
                for (int i = unit; i >= 0; i = nextOfUnit[i]) {
                    d.smetKey = groups[i].h.key;
                    sides[debit ? 0 : 1]->append(d);
                }
            },
            error);
        if (!ok)
            return false;
        done += need[0][0] + need[1][0];
        need[0][0] = need[1][0] = false;
    }
    for (int side = 0; side < 2; ++side)
        for (int kind = 0; kind < 3; ++kind) {
            if (!need[side][kind])
                continue;
            qint64 rows = 0;
            const bool ok = ScanHron4Side(
                db, dat, names, cond, fromWhere, units, side == 0, kind,
                [&](const QSqlQuery &q, Hron4Detail &&d) {
                    const auto it = firstOfUnit.constFind(
                        unitKey(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()));
                    if (it == firstOfUnit.constEnd())
                        return;
                    for (int i = *it; i >= 0; i = nextOfUnit[i]) {
                        d.smetKey = groups[i].h.key;
                        sides[side]->append(d);
                    }
                    step(++rows);
                },
                error);
            if (!ok)
                return false;
            ++done;
        }
    for (QList<Hron4Detail> *rows : sides)
        std::stable_sort(rows->begin(), rows->end(),
                         [](const Hron4Detail &a, const Hron4Detail &b) {
                             return a.smetKey < b.smetKey;
                         });
    firstOfUnit = {};
    nextOfUnit = {};

    // The documents of the groups with their types' names, each read once; a document or type
    // that is missing gives no row.
    QHash<int, Hron6Doc> docs;
    {
        if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
            return Fail(error, db.IBTrans().lastError());
        QSqlQuery q = db.query();
        q.setForwardOnly(true);
        const QString sql = "SELECT U.U1,DOC_TYPE,NOM_NAME,DOC_NUMB,DOC_DATE,\n"
                            "DOC_ARC,DOC_ARCN,DOC_TEXT, DOC_SUMA, DOC_DDS\n"
                            "FROM (SELECT DISTINCT CONT_DOCKEY " +
                            fromWhere.lines.join('\n') +
                            ") U (U1)\nINNER JOIN DOC ON DOC_KEY=U.U1\n"
                            "INNER JOIN NOM ON NDEF_CODE=2 AND NOM_CODE=DOC_TYPE";
        if (!db.exec(q, sql, fromWhere.values))
            return Fail(error, db.lastError());
        qint64 rows = 0;
        while (q.next()) {
            Hron6Doc d;
            d.tip = q.value(1).toString();
            d.name = q.value(2).toString();
            d.nomer = q.value(3).toString();
            d.data = DateOf(q.value(4));
            d.arc = q.value(5).toString();
            d.arcNumb = q.value(6).toString();
            d.opis = q.value(7).toString();
            d.docS = q.value(8).toDouble();
            d.dds = q.value(9).toDouble();
            docs.insert(q.value(0).toInt(), d);
            step(++rows);
        }
        if (q.lastError().isValid())
            return Fail(error, db::errorMessage(q.lastError()));
    }

    // A group with rows on both sides is worth the smaller side.
    auto sums = [&](const QList<Hron4Detail> &rows, std::vector<double> *sum,
                    std::vector<bool> *has) {
        sum->assign(groups.size(), 0);
        has->assign(groups.size(), false);
        for (const Hron4Detail &d : rows) {
            (*sum)[d.smetKey - 1] += d.docS;
            (*has)[d.smetKey - 1] = true;
        }
    };
    std::vector<double> dtSum, ktSum;
    std::vector<bool> hasDt, hasKt;
    sums(out->dt, &dtSum, &hasDt);
    sums(out->kt, &ktSum, &hasKt);
    for (int i = 0; i < groups.size(); ++i) {
        Group &g = groups[i];
        if (hasDt[i] && hasKt[i]) {
            const double d = RealRound(dec, dtSum[i]), k = RealRound(dec, ktSum[i]);
            g.h.suma = d < k ? d : k;
        }
        if (const auto it = docs.constFind(g.docKey); it != docs.constEnd()) {
            out->docs << *it;
            out->docs.last().smet = g.h.key;
        }
        out->headers << g.h;
    }
    if (progress)
        progress(total, total);
    return true;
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
    QSqlDatabase db = work;
    if (!db.transaction())
        return Fail(error, db.lastError().text());
    QSqlQuery q(db);
    QString e;
    bool ok = q.exec(QStringLiteral("DELETE FROM HR4SMET")) &&
              q.exec(QStringLiteral("DELETE FROM HR4DTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR4KTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR6DTDOC"));
    if (!ok)
        e = q.lastError().text();
    if (ok) {
        local::BulkInsert h(db, QStringLiteral("INSERT INTO HR4SMET (Hr4Key, DtSmet, DtName, "
                                               "KtSmet, KtName, RefDate, Suma) VALUES (?, ?, ?, "
                                               "?, ?, ?, ?)"));
        local::BulkInsert d(db, Hron4DetailInsert(QStringLiteral("HR4DTAN"),
                                                  QStringLiteral("DtSmet")));
        local::BulkInsert k(db, Hron4DetailInsert(QStringLiteral("HR4KTAN"),
                                                  QStringLiteral("KtSmet")));
        local::BulkInsert c(db, QStringLiteral(
                                    "INSERT INTO HR6DTDOC (Smet, Anal, DocKey, Tip, Name, Nomer, "
                                    "Data, Arc, ArcNumb, Opis, DocS, DDS) VALUES (?, 0, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?)"));
        for (local::BulkInsert *b : {&h, &d, &k, &c})
            if (ok && !b->isValid()) {
                ok = false;
                e = b->lastError();
            }
        for (const Hron4Header &x : r.headers) {
            if (!ok)
                break;
            h.bind(0, x.key);
            h.bind(1, NotNull(x.dt));
            h.bind(2, NotNull(x.dtName));
            h.bind(3, NotNull(x.kt));
            h.bind(4, NotNull(x.ktName));
            h.bind(5, DateText(x.refDate));
            h.bind(6, x.suma);
            if (!h.exec()) {
                ok = false;
                e = h.lastError();
            }
        }
        ok = ok && InsertHron4Details(d, r.dt, &e) && InsertHron4Details(k, r.kt, &e);
        int key = 0;
        for (const Hron6Doc &x : r.docs) {
            if (!ok)
                break;
            c.bind(0, x.smet);
            c.bind(1, ++key);
            c.bind(2, NotNull(x.tip));
            c.bind(3, NotNull(x.name));
            c.bind(4, NotNull(x.nomer));
            c.bind(5, DateText(x.data));
            c.bind(6, NotNull(x.arc));
            c.bind(7, NotNull(x.arcNumb));
            c.bind(8, NotNull(x.opis));
            c.bind(9, x.docS);
            c.bind(10, x.dds);
            if (!c.exec()) {
                ok = false;
                e = c.lastError();
            }
        }
    }
    if (!ok) {
        db.rollback();
        return Fail(error, e);
    }
    if (!db.commit())
        return Fail(error, db.lastError().text());
    return true;
}

QString Hron6Caption(const HronPeriod &p)
{
    return "Ведомост по аналитични сметки и документи " + PeriodText(p);
}

} // namespace mirt::chrono
