#include "Hron4.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <tuple>

namespace mirt::chrono {

bool ComposeHron4(const HronState &st, TCondBuilder &cond, SqlText *out, QString *error)
{
    return ComposeHron4Postings(st, cond, QStringLiteral("CONT_SUMA, CONT_KEY"),
                                QStringLiteral("ORDER BY  CONT_DTSMET,CONT_KTSMET, CONT_DOCDATE"),
                                out, error);
}

bool ComposeHron4Postings(const HronState &st, TCondBuilder &cond, const QString &keys,
                          const QString &order, SqlText *out, QString *error)
{
    *out = {};
    out->add(QStringLiteral("SELECT DISTINCT CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,"));
    out->add(keys);
    QString from = QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY");
    if (st.dt.quant == 1 || st.kt.quant == 1)
        from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
    if (st.dt.quant >= 2 || st.kt.quant >= 2)
        from += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
    out->add(from);
    if (!AddStatementWhere(st, cond, true, out, error))
        return false;
    out->add(order);
    return true;
}

bool LoadHron4Postings(db::Database &db, const SqlText &q, QList<Hron4Posting> *rows,
                       QString *error)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    rows->clear();
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery r = db.query();
    r.setForwardOnly(true);
    if (!db.exec(r, q.text(), q.values))
        return Fail(error, db.lastError());
    // The record's fields come from the system tables on each call: asked once.
    const bool docKeys = r.record().count() > 5;
    while (r.next())
        rows->append({r.value(0).toString(), r.value(1).toString(), DateOf(r.value(2)),
                      r.value(3).toDouble(), r.value(4).toInt(), docKeys ? r.value(5).toInt() : 0});
    if (r.lastError().isValid())
        return Fail(error, db::errorMessage(r.lastError()));
    return true;
}

bool MakeHron4AnalCond(const HronState &st, const QString &workDir, Hron4AnalCond *out,
                       QString *error)
{
    *out = {};
    // The analytic conditions of the selector's accounts, without the accounts themselves.
    SqlText cond;
    if (!st.dt.smet.isEmpty() || !st.kt.smet.isEmpty()) {
        AccountSide dt = st.dt, kt = st.kt;
        dt.smet.clear();
        kt.smet.clear();
        TCondBuilder b(workDir);
        if (!b.MakeExtWhere(dt, kt, 0, &cond))
            return Fail(error, b.error());
    }
    out->text = cond.lines.join(' ');
    out->values = cond.values;
    out->namesMat = out->text.contains(QStringLiteral("MDOC_MAT"));
    out->namesVal = out->text.contains(QStringLiteral("VDOC_VAL"));
    return true;
}

bool Hron4SideRows(db::PreparedQueries &db, THron2Dat &dat, const Hron4AnalCond &cond,
                   const QString &where, const QVariantList &whereValues, int smetKey,
                   const QString &own, bool debit, QList<Hron4Detail> *rows, QString *error)
{
    const int dec = dat.decimals;
    auto round = [dec](const QVariant &v) { return RealRound(dec, v.toDouble()); };
    const QString &condText = cond.text;
    const bool namesMat = cond.namesMat, namesVal = cond.namesVal;
    const Hron2Smet acc = dat.Smet(own);
    const int kind = acc.found ? acc.quant : 0;
    const QString side = debit ? QStringLiteral("DT") : QStringLiteral("KT");
    QStringList anal;
    for (int i = 1; i <= 6; ++i)
        anal << QStringLiteral("CONT_%1ANAL%2").arg(side).arg(i);
    const QString group = "CONT_" + side + "SMET," + anal.join(',');
    QString select = "SELECT " + group, from = QStringLiteral("FROM CONT"), sideCond,
            groupBy = "GROUP BY " + group;
    // The other side's lines carry the selector's stock or currency condition of an account
    // without quantities of its own.
    const QString own12 = debit ? QStringLiteral("1") : QStringLiteral("2");
    const QString other12 = debit ? QStringLiteral("2") : QStringLiteral("1");
    if (kind == 0) {
        if (namesMat) {
            select += QStringLiteral(",SUM(MDOC_DOCST)");
            from += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
            sideCond = " AND MDOC_TIPKONT=" + other12;
            if (namesVal)
                from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        } else if (namesVal) {
            select += QStringLiteral(",SUM(VDOC_DOCST)");
            from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
            sideCond = " AND VDOC_TIPKONT=" + other12;
        } else {
            select += QStringLiteral(",SUM(CONT_SUMA)");
        }
    } else if (kind == 1) {
        select +=
            QStringLiteral(",VDOC_VAL,VDOC_ME,SUM(VDOC_QUANT),SUM(VDOC_DOCST),SUM(VDOC_DOSTST),"
                           "SUM(CAST(VDOC_QUANT AS DOUBLE PRECISION)*VDOC_BNBKURS/"
                           "(CASE WHEN VDOC_ME=0 THEN 1 ELSE VDOC_ME END))");
        from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        if (namesMat)
            from += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
        sideCond = " AND VDOC_TIPKONT=" + own12;
        groupBy += QStringLiteral(",VDOC_VAL,VDOC_ME");
    } else {
        select +=
            QStringLiteral(",MDOC_MAT,MDOC_VALKEY,SUM(MDOC_QUANT),SUM(MDOC_VALST),SUM(MDOC_DOCST),"
                           "SUM(MDOC_DOSTST),SUM(MDOC_OTSSUMA),SUM(MDOC_DDSSUMA),SUM(MDOC_AKCIZ)");
        from += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
        if (namesVal)
            from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        sideCond = " AND MDOC_TIPKONT=" + own12;
        groupBy += QStringLiteral(",MDOC_MAT,MDOC_VALKEY");
    }
    QVariantList values = whereValues;
    values += cond.values;
    const QString sql = select + "\n" + from + "\nWHERE " + where +
                        (condText.isEmpty() ? QString() : " " + condText) + sideCond + "\n" +
                        groupBy;
    int cols = 0;
    QSqlQuery *q = db.exec(sql, values, &cols);
    if (!q)
        return Fail(error, db.lastError());
    struct Raw
    {
        QList<QVariant> v;
    };
    QList<Raw> raws;
    while (q->next()) {
        Raw r;
        for (int i = 0; i < cols; ++i)
            r.v << q->value(i);
        raws << r;
    }
    for (const Raw &r : raws) {
        Hron4Detail d;
        d.smetKey = smetKey;
        d.smet = r.v[0].toString();
        for (int i = 0; i < acc.anals; ++i)
            d.anal[i] = dat.ItemName(acc.nom[i], r.v[1 + i].toString());
        if (kind == 0) {
            d.docS = round(r.v[7]);
        } else if (kind == 1) {
            const QString val = r.v[7].toString();
            QString name;
            if (QSqlQuery *n = db.exec(QStringLiteral("SELECT VAL_NAME FROM VAL WHERE VAL_CODE = ?"),
                                       {val});
                n && n->next())
                name = n->value(0).toString();
            d.matName = val + " " + name;
            d.me = IntToStr(r.v[8].toInt());
            d.quant = r.v[9].toDouble();
            d.docS = round(r.v[10]);
            d.dostS = round(r.v[11]);
            d.otsS = round(r.v[12]);
            d.dds =
                RealRound(dec, d.quant * dat.euroRate / (dat.euroUnits == 0 ? 1 : dat.euroUnits));
            d.akciz = RealRound(dec, d.docS - d.otsS);
        } else {
            const QString mat = r.v[7].toString();
            QString name, me;
            if (QSqlQuery *m = db.exec(
                    QStringLiteral("SELECT MAT_NAME, MAT_ME FROM MAT WHERE MAT_KEY = ?"), {mat});
                m && m->next()) {
                name = m->value(0).toString();
                me = m->value(1).toString();
            }
            d.matName = RightStr(mat, 2) + " " + name;
            d.me = me;
            d.valCode = r.v[8].toString();
            d.quant = r.v[9].toDouble();
            d.valS = round(r.v[10]);
            d.docS = round(r.v[11]);
            d.dostS = round(r.v[12]);
            d.otsS = round(r.v[13]);
            d.dds = round(r.v[14]);
            d.akciz = round(r.v[15]);
        }
        rows->append(d);
    }
    return true;
}

Hron4Header NewHron4Header(THron2Dat &dat, int key, const Hron4Posting &p, const QDate &date)
{
    Hron4Header h;
    h.key = key;
    h.dt = p.dt;
    h.dtName = dat.Smet(p.dt).name;
    h.kt = p.kt;
    h.ktName = dat.Smet(p.kt).name;
    h.refDate = date;
    return h;
}

bool FillHron4(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
               const QList<Hron4Posting> &postings, bool byDates, Hron4Result *out, QString *error,
               const Progress &progress)
{
    *out = {};
    Hron4AnalCond cond;
    if (!MakeHron4AnalCond(st, workDir, &cond, error))
        return false;

    using Key = std::tuple<QString, QString, QDate>;
    std::map<Key, int> index; // header key by its unique key
    QList<Hron4Header> headers;
    QList<Hron4Detail> dtRows, ktRows;
    const int dec = dat.decimals;

    db::PreparedQueries queries(db);
    int pos = 0;
    for (const Hron4Posting &p : postings) {
        const QDate date = byDates ? p.date : Hron4NoDate();
        auto [it, fresh] = index.try_emplace(Key{p.dt, p.kt, date}, int(headers.size()));
        if (fresh)
            headers << NewHron4Header(dat, int(headers.size()) + 1, p, date);
        Hron4Header &h = headers[it->second];
        h.suma = RealRound(dec, h.suma + p.suma);
        const QString where = QStringLiteral("CONT_KEY=?");
        if (!Hron4SideRows(queries, dat, cond, where, {p.key}, h.key, p.dt, true, &dtRows,
                           error) ||
            !Hron4SideRows(queries, dat, cond, where, {p.key}, h.key, p.kt, false, &ktRows,
                           error))
            return false;
        if (progress)
            progress(++pos, int(postings.size()));
    }

    // One row per header and distinct side values, in their order.
    auto group = [dec](const QList<Hron4Detail> &rows, int qdecOf(const Hron4Detail &)) {
        using GKey = std::tuple<int, QString, QString, QString, QString, QString, QString, QString,
                                QString, QString, QString>;
        std::map<GKey, Hron4Detail> g;
        for (const Hron4Detail &d : rows) {
            const GKey k{d.smetKey, d.smet,    d.anal[0], d.anal[1], d.anal[2], d.anal[3],
                         d.anal[4], d.anal[5], d.matName, d.me,      d.valCode};
            auto [it, fresh] = g.try_emplace(k, d);
            if (fresh)
                continue;
            Hron4Detail &s = it->second;
            s.quant = RealRound(qdecOf(d), s.quant + d.quant);
            for (auto [to, from] : {std::pair{&s.valS, d.valS},
                                    {&s.docS, d.docS},
                                    {&s.dostS, d.dostS},
                                    {&s.otsS, d.otsS},
                                    {&s.dds, d.dds},
                                    {&s.akciz, d.akciz}})
                *to = RealRound(dec, *to + from);
        }
        QList<Hron4Detail> outRows;
        for (auto &kv : g)
            outRows << kv.second;
        return outRows;
    };
    auto sixDec = [](const Hron4Detail &) { return 6; };
    out->dt = group(dtRows, sixDec);
    out->kt = group(ktRows, sixDec);

    // A group with rows on both sides is worth the smaller side.
    QHash<int, double> dtSum, ktSum;
    for (const Hron4Detail &d : out->dt)
        dtSum[d.smetKey] = RealRound(dec, dtSum.value(d.smetKey) + d.docS);
    for (const Hron4Detail &d : out->kt)
        ktSum[d.smetKey] = RealRound(dec, ktSum.value(d.smetKey) + d.docS);
    for (Hron4Header &h : headers)
        if (dtSum.contains(h.key) && ktSum.contains(h.key))
            h.suma = dtSum[h.key] < ktSum[h.key] ? dtSum[h.key] : ktSum[h.key];
    for (auto &kv : index)
        out->headers << headers[kv.second];
    return true;
}

bool CreateHron4Tables(const QSqlDatabase &work, QString *failed, QString *error)
{
    const std::pair<const char *, const char *> tables[] = {
        {"HR6SMET", "Hr6Smet.Dat"}, {"HR4DTAN", "Hr4DtAn.Dat"}, {"HR4KTAN", "Hr4KtAn.Dat"}};
    for (const auto &t : tables)
        if (!CreateWorkTable(work, QString::fromLatin1(t.first), error)) {
            if (failed)
                *failed = QString::fromLatin1(t.second);
            return false;
        }
    return true;
}

bool InsertHron4Details(QSqlQuery &ins, const QList<Hron4Detail> &rows, QString *error)
{
    int key = 0;
    for (const Hron4Detail &x : rows) {
        const QVariantList v = {x.smetKey,
                                ++key,
                                NotNull(x.smet),
                                NotNull(x.anal[0]),
                                NotNull(x.anal[1]),
                                NotNull(x.anal[2]),
                                NotNull(x.anal[3]),
                                NotNull(x.anal[4]),
                                NotNull(x.anal[5]),
                                NotNull(x.matName),
                                NotNull(x.me),
                                x.quant,
                                NotNull(x.valCode),
                                x.valS,
                                x.docS,
                                x.dostS,
                                x.otsS,
                                x.dds,
                                x.akciz};
        for (int i = 0; i < v.size(); ++i)
            ins.bindValue(i, v[i]);
        if (!ins.exec())
            return Fail(error, ins.lastError().text());
    }
    return true;
}

QString Hron4DetailInsert(const QString &table, const QString &side)
{
    return "INSERT INTO " + table +
           QStringLiteral(" (SmetKey, AnalKey, %1, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                          "MatName, ME, Quant, ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
               .arg(side);
}

bool StoreHron4(const QSqlDatabase &work, const Hron4Result &r, QString *error)
{
    QSqlDatabase db = work;
    if (!db.transaction())
        return Fail(error, db.lastError().text());
    QSqlQuery q(db), h(db), d(db), k(db);
    bool ok = q.exec(QStringLiteral("DELETE FROM HR6SMET")) &&
              q.exec(QStringLiteral("DELETE FROM HR4DTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR4KTAN"));
    ok = ok && h.prepare(QStringLiteral(
                   "INSERT INTO HR6SMET (DtSmet, KtSmet, RefDate, DtName, KtName, Suma, Hr4Key) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    ok = ok && d.prepare(Hron4DetailInsert(QStringLiteral("HR4DTAN"), QStringLiteral("DtSmet")));
    ok = ok && k.prepare(Hron4DetailInsert(QStringLiteral("HR4KTAN"), QStringLiteral("KtSmet")));
    QSqlQuery *failedQ = &q;
    for (const Hron4Header &x : r.headers) {
        if (!ok)
            break;
        const QVariantList v = {NotNull(x.dt),
                                NotNull(x.kt),
                                x.refDate.toString(QStringLiteral("yyyy-MM-dd")),
                                NotNull(x.dtName),
                                NotNull(x.ktName),
                                x.suma,
                                x.key};
        for (int i = 0; i < v.size(); ++i)
            h.bindValue(i, v[i]);
        ok = h.exec();
        failedQ = &h;
    }
    if (ok && !InsertHron4Details(d, r.dt, error))
        ok = false, failedQ = nullptr;
    if (ok && !InsertHron4Details(k, r.kt, error))
        ok = false, failedQ = nullptr;
    if (!ok) {
        const QString e = failedQ ? failedQ->lastError().text() : (error ? *error : QString());
        db.rollback();
        return Fail(error, e);
    }
    if (!db.commit())
        return Fail(error, db.lastError().text());
    return true;
}

} // namespace mirt::chrono
