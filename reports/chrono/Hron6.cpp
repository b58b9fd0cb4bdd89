#include "Hron6.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirt::chrono {
namespace {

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

    const QString where = QStringLiteral("CONT_DOCKEY=? AND CONT_DTSMET=? AND CONT_KTSMET=?");
    db::PreparedQueries queries(db);
    int pos = 0;
    for (Group &g : groups) {
        const QVariantList values{g.docKey, g.h.dt, g.h.kt};
        const qsizetype dt0 = out->dt.size(), kt0 = out->kt.size();
        if (!Hron4SideRows(queries, dat, cond, where, values, g.h.key, g.h.dt, true, &out->dt,
                           error) ||
            !Hron4SideRows(queries, dat, cond, where, values, g.h.key, g.h.kt, false, &out->kt,
                           error))
            return false;
        // A group with rows on both sides is worth the smaller side.
        if (out->dt.size() > dt0 && out->kt.size() > kt0) {
            double dtSum = 0, ktSum = 0;
            for (qsizetype i = dt0; i < out->dt.size(); ++i)
                dtSum += out->dt[i].docS;
            for (qsizetype i = kt0; i < out->kt.size(); ++i)
                ktSum += out->kt[i].docS;
            dtSum = RealRound(dec, dtSum);
            ktSum = RealRound(dec, ktSum);
            g.h.suma = dtSum < ktSum ? dtSum : ktSum;
        }

        // A document or type that is missing gives no row.
        QSqlQuery *doc =
            queries.exec(QStringLiteral("SELECT DOC_TYPE,NOM_NAME,DOC_NUMB,DOC_DATE,\n"
                                        "DOC_ARC,DOC_ARCN,DOC_TEXT, DOC_SUMA, DOC_DDS\n"
                                        "FROM DOC,NOM\n"
                                        "WHERE DOC_KEY=? AND NDEF_CODE=2 AND NOM_CODE=DOC_TYPE"),
                         {g.docKey});
        if (!doc)
            return Fail(error, queries.lastError());
        QSqlQuery &q = *doc;
        while (q.next()) {
            Hron6Doc d;
            d.smet = g.h.key;
            d.tip = q.value(0).toString();
            d.name = q.value(1).toString();
            d.nomer = q.value(2).toString();
            d.data = DateOf(q.value(3));
            d.arc = q.value(4).toString();
            d.arcNumb = q.value(5).toString();
            d.opis = q.value(6).toString();
            d.docS = q.value(7).toDouble();
            d.dds = q.value(8).toDouble();
            out->docs << d;
        }
        out->headers << g.h;
        if (progress)
            progress(++pos, int(groups.size()));
    }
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
    QSqlQuery q(db), h(db), d(db), k(db), c(db);
    QString e;
    bool ok = q.exec(QStringLiteral("DELETE FROM HR4SMET")) &&
              q.exec(QStringLiteral("DELETE FROM HR4DTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR4KTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR6DTDOC"));
    QSqlQuery *failedQ = &q;
    if (ok) {
        failedQ = &h;
        ok =
            h.prepare(QStringLiteral("INSERT INTO HR4SMET (Hr4Key, DtSmet, DtName, KtSmet, KtName, "
                                     "RefDate, Suma) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    }
    for (const Hron4Header &x : r.headers) {
        if (!ok)
            break;
        const QVariantList v = {x.key,         NotNull(x.dt),     NotNull(x.dtName),
                                NotNull(x.kt), NotNull(x.ktName), DateText(x.refDate),
                                x.suma};
        for (int i = 0; i < v.size(); ++i)
            h.bindValue(i, v[i]);
        ok = h.exec();
    }
    if (ok) {
        failedQ = &d;
        ok = d.prepare(Hron4DetailInsert(QStringLiteral("HR4DTAN"), QStringLiteral("DtSmet")));
    }
    if (ok) {
        failedQ = &k;
        ok = k.prepare(Hron4DetailInsert(QStringLiteral("HR4KTAN"), QStringLiteral("KtSmet")));
    }
    if (ok) {
        failedQ = nullptr;
        ok = InsertHron4Details(d, r.dt, &e) && InsertHron4Details(k, r.kt, &e);
    }
    if (ok) {
        failedQ = &c;
        ok = c.prepare(QStringLiteral(
            "INSERT INTO HR6DTDOC (Smet, Anal, DocKey, Tip, Name, Nomer, Data, Arc, ArcNumb, "
            "Opis, DocS, DDS) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    int key = 0;
    for (const Hron6Doc &x : r.docs) {
        if (!ok)
            break;
        const QVariantList v = {x.smet,
                                ++key,
                                NotNull(x.tip),
                                NotNull(x.name),
                                NotNull(x.nomer),
                                DateText(x.data),
                                NotNull(x.arc),
                                NotNull(x.arcNumb),
                                NotNull(x.opis),
                                x.docS,
                                x.dds};
        for (int i = 0; i < v.size(); ++i)
            c.bindValue(i, v[i]);
        ok = c.exec();
    }
    if (!ok) {
        if (failedQ)
            e = failedQ->lastError().text();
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
