#include "Hron2.h"
#include "LocalDb.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "ItemNames.h"
#include "MirtLibQt.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace mirt::chrono {
namespace {

const char *const kDocColumns =
    "DOC_KEY,DOC_TYPE,DOC_TEXT,DOC_NUMB,DOC_DATE,DOC_ARC,DOC_ARCN,DOC_SUMA";

// The query's lines before its ORDER BY.
QString WithoutOrder(const SqlText &q)
{
    QStringList lines;
    for (const QString &l : q.lines) {
        if (l.startsWith(QStringLiteral("ORDER BY")))
            break;
        lines << l;
    }
    return lines.join('\n');
}

} // namespace

QString Hron2OrderMessage()
{
    return QStringLiteral("Задаването на ред за полетата: тип документ, номер документ, дата на "
                          "документа, архив и архивен номер за този вид справка е задължително!");
}

bool ComposeHron2(const HronState &st, const NumSort &ns, TCondBuilder &cond, SqlText *out,
                  QString *error)
{
    *out = {};
    for (int r = 0; r < 5; ++r)
        if (st.order[r] < FldType || st.order[r] > FldArcN)
            return Fail(error, Hron2OrderMessage());
    const int dq = st.dt.quant, kq = st.kt.quant;
    const bool both = (dq == 1 && kq >= 2) || (kq == 1 && dq >= 2);
    const bool val = !both && (dq == 1 || kq == 1);
    const bool mat = !both && !val && (dq >= 2 || kq >= 2);

    QStringList order;
    for (int r = 0; r < 5; ++r)
        order << SortKey(FieldColumn(st.order[r]), ns);
    QString select = QStringLiteral("SELECT DISTINCT ") + QLatin1String(kDocColumns);
    // A sort key that is not a plain column must stand in the select list of a DISTINCT.
    for (int i = 0; i < order.size(); ++i)
        if (order[i].startsWith(QStringLiteral("CAST(")))
            select += "," + order[i] + QStringLiteral(" AS SORT%1").arg(i + 1);
    out->add(select);
    if (val)
        out->add(QStringLiteral(",VDOC_DOCKEY"));
    else if (mat)
        out->add(QStringLiteral(",MDOC_DOCKEY"));
    else if (both)
        out->add(QStringLiteral(",VDOC_DOCKEY, MDOC_DOCKEY"));
    QString from = QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY");
    if (val)
        from += QStringLiteral(" INNER JOIN VDOC ON DOC_KEY=VDOC_DOCKEY");
    else if (mat)
        from += QStringLiteral(" INNER JOIN MDOC ON DOC_KEY=MDOC_DOCKEY");
    else if (both)
        from += QStringLiteral(
            " INNER JOIN MDOC ON DOC_KEY=MDOC_DOCKEY INNER JOIN VDOC ON DOC_KEY=VDOC_DOCKEY");
    out->add(from);
    if (!AddStatementWhere(st, cond, true, out, error))
        return false;
    for (int i = 0; i < order.size(); ++i)
        out->add((i == 0 ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) + order[i]);
    return true;
}

SqlText Hron2DocQuery(int docKey)
{
    SqlText q;
    q.add(QStringLiteral("SELECT DISTINCT ") + QLatin1String(kDocColumns));
    q.add(QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY"));
    q.add(QStringLiteral("WHERE DOC_KEY=?"), {docKey});
    return q;
}

bool CountHron2(db::Database &db, const SqlText &q, int *count, QString *error)
{
    *count = 0;
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery c = db.query();
    if (!db.exec(c, "SELECT COUNT(*) FROM (" + WithoutOrder(q) + ")", q.values))
        return Fail(error, db.lastError());
    if (c.next())
        *count = c.value(0).toInt();
    return true;
}

bool LoadHron2Docs(db::Database &db, const SqlText &q,
                   const std::function<bool(const Hron2Doc &)> &take, QString *error)
{
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery r = db.query();
    r.setForwardOnly(true);
    if (!db.exec(r, q.text(), q.values))
        return Fail(error, db.lastError());
    Hron2Doc d;
    while (r.next()) {
        d.key = r.value(0).toInt();
        d.type = r.value(1).toString();
        d.text = r.value(2).toString();
        d.numb = r.value(3).toString();
        d.date = DateOf(r.value(4));
        d.arc = r.value(5).toString();
        d.arcn = r.value(6).toString();
        d.suma = r.value(7).toDouble();
        if (!take(d))
            return false;
    }
    if (r.lastError().isValid())
        return Fail(error, db::errorMessage(r.lastError()));
    return true;
}

bool LoadHron2Docs(db::Database &db, const SqlText &q, QList<Hron2Doc> *docs, QString *error)
{
    docs->clear();
    return LoadHron2Docs(
        db, q,
        [docs](const Hron2Doc &d) {
            docs->append(d);
            return true;
        },
        error);
}

bool LoadHron2DocsInto(db::Database &db, const SqlText &q, const QSqlDatabase &work, int *count,
                       QString *error)
{
    *count = 0;
    if (!CreateWorkTable(work, QStringLiteral("HR2LIST"), error))
        return false;
    const bool ok = local::RefillTable(
        work, QStringLiteral("HR2LIST"),
        QStringLiteral("INSERT INTO HR2LIST (DocKey, Tip, Name, Nomer, Data, Arc, ArcNumb, Suma) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        [&](local::BulkInsert &put, QString *err) {
            return LoadHron2Docs(
                db, q,
                [&](const Hron2Doc &d) {
                    put.bind(0, d.key);
                    BindDocColumns(put, 1, d);
                    if (!put.exec()) {
                        *err = put.lastError();
                        return false;
                    }
                    ++*count;
                    return true;
                },
                err);
        },
        error);
    if (!ok)
        *count = 0;
    return ok;
}

QStringList Hron2ListColumns()
{
    return {"DocKey", "Tip", "Name", "Nomer", "Data", "Arc", "ArcNumb", "Suma"};
}

Hron2Doc Hron2DocOf(const QVariantList &l)
{
    Hron2Doc d;
    d.key = l.value(0).toInt();
    d.type = l.value(1).toString();
    d.text = l.value(2).toString();
    d.numb = l.value(3).toString();
    d.date = QDate::fromString(l.value(4).toString(), Qt::ISODate);
    d.arc = l.value(5).toString();
    d.arcn = l.value(6).toString();
    d.suma = l.value(7).toDouble();
    return d;
}

bool ReadHron2Docs(const QSqlDatabase &work, int docKey,
                   const std::function<bool(const Hron2Doc &)> &take, QString *error)
{
    return ReadWorkLines(
        work, QStringLiteral("HR2LIST"), Hron2ListColumns(), QStringLiteral("DocKey"),
        docKey != 0 ? QVariant(docKey) : QVariant(),
        [&take](const QVariantList &l) { return take(Hron2DocOf(l)); }, error);
}

bool THron2Dat::Begin(QString *error)
{
    if (db::ensureRead(mDb))
        return true;
    return Fail(error, mDb.IBTrans().lastError());
}

const Hron2Smet &THron2Dat::Smet(const QString &smet)
{
    auto it = mSmet.find(smet);
    if (it != mSmet.end())
        return *it;
    Hron2Smet s;
    QSqlQuery q = mDb.query();
    if (Begin(&mError) &&
        mDb.exec(q,
                 QStringLiteral("SELECT SDEF_NAME, SDEF_QUANT, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
                                "SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF "
                                "WHERE SDEF_SMETKA = ?"),
                 {smet}) &&
        q.next()) {
        s.found = true;
        s.name = q.value(0).toString();
        s.quant = q.value(1).toInt();
        s.anals = std::clamp(q.value(2).toInt(), 0, 6);
        QSqlQuery n = mDb.query();
        for (int i = 0; i < 6; ++i) {
            s.nom[i] = q.value(3 + i).toInt();
            if (i < s.anals &&
                mDb.exec(n, QStringLiteral("SELECT NDEF_NAME FROM NOMDEF WHERE NDEF_CODE = ?"),
                         {s.nom[i]}) &&
                n.next())
                s.nomNames[i] = n.value(0).toString();
        }
    }
    return *mSmet.insert(smet, s);
}

QString THron2Dat::ItemName(int nom, const QString &code)
{
    return mItems.Item(nom, code);
}

bool THron2Dat::Pairs(int docKey, QList<Hron2Pair> *pairs, QString *error)
{
    pairs->clear();
    if (!Begin(error))
        return false;
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q,
                  QStringLiteral("SELECT CONT_DOCKEY,CONT_DTSMET,CONT_KTSMET,\n"
                                 "SUM(CONT_SUMA) AS CONT_SUMA\nFROM CONT\nWHERE CONT_DOCKEY=?\n"
                                 "GROUP BY CONT_DOCKEY,CONT_DTSMET,CONT_KTSMET\n"
                                 "ORDER BY CONT_DTSMET,CONT_KTSMET"),
                  {docKey}))
        return Fail(error, mDb.lastError());
    QList<Hron2Pair> found;
    while (q.next()) {
        Hron2Pair p;
        p.docKey = q.value(0).toInt();
        p.dtSmet = q.value(1).toString();
        p.ktSmet = q.value(2).toString();
        p.suma = RealRound(decimals, q.value(3).toDouble());
        found << p;
    }
    for (Hron2Pair &p : found) {
        const Hron2Smet &d = Smet(p.dtSmet);
        p.dtName = d.name;
        p.dtQuant = d.quant;
        const Hron2Smet &k = Smet(p.ktSmet);
        p.ktName = k.name;
        p.ktQuant = k.quant;
    }
    *pairs = found;
    return true;
}

bool THron2Dat::Lines(int docKey, const QString &dtSmet, const QString &ktSmet, bool debit,
                      QList<Hron2Line> *lines, QString *error)
{
    lines->clear();
    if (!Begin(error))
        return false;
    const QString own = debit ? dtSmet : ktSmet;
    const Hron2Smet acc = Smet(own);
    // Column names come from the side only.
    const QString side = debit ? QStringLiteral("DT") : QStringLiteral("KT");
    const QString tip = debit ? QStringLiteral("1") : QStringLiteral("2");
    QStringList anal;
    for (int i = 1; i <= 6; ++i)
        anal << QStringLiteral("CONT_%1ANAL%2").arg(side).arg(i);
    const QString analList = anal.join(',');
    QString sql;
    if (acc.quant == 1) {
        sql = "SELECT " + analList +
              ",VDOC_VAL,VDOC_ME,SUM(VDOC_QUANT),SUM(VDOC_DOCST),SUM(VDOC_DOSTST),"
              "SUM(CAST(VDOC_QUANT AS DOUBLE PRECISION)*VDOC_BNBKURS/(CASE WHEN VDOC_ME=0 THEN 1 "
              "ELSE VDOC_ME END))\n"
              "FROM CONT INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY AND VDOC_TIPKONT=" +
              tip + "\nWHERE CONT_DOCKEY=? AND CONT_DTSMET=? AND CONT_KTSMET=?\nGROUP BY " +
              analList + ",VDOC_VAL,VDOC_ME\nORDER BY " + analList + ",VDOC_VAL,VDOC_ME";
    } else if (acc.quant >= 2) {
        sql = "SELECT " + analList +
              ",MDOC_MAT,MDOC_VALKEY,SUM(MDOC_QUANT),SUM(MDOC_VALST),SUM(MDOC_DOCST),"
              "SUM(MDOC_DOSTST),SUM(MDOC_OTSSUMA),SUM(MDOC_DDSSUMA),SUM(MDOC_AKCIZ)\n"
              "FROM CONT INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY AND MDOC_TIPKONT=" +
              tip + "\nWHERE CONT_DOCKEY=? AND CONT_DTSMET=? AND CONT_KTSMET=?\nGROUP BY " +
              analList + ",MDOC_MAT,MDOC_VALKEY\nORDER BY " + analList + ",MDOC_MAT,MDOC_VALKEY";
    } else {
        sql = "SELECT " + analList +
              ",SUM(CONT_SUMA)\nFROM CONT\n"
              "WHERE CONT_DOCKEY=? AND CONT_DTSMET=? AND CONT_KTSMET=?\nGROUP BY " +
              analList + "\nORDER BY " + analList;
    }
    QSqlQuery q = mDb.query();
    if (!mDb.exec(q, sql, {docKey, dtSmet, ktSmet}))
        return Fail(error, mDb.lastError());
    struct Raw
    {
        std::array<QString, 6> codes;
        QList<QVariant> rest;
    };
    QList<Raw> raws;
    const int cols = q.record().count(); // asked once: the driver reads the system tables
    while (q.next()) {
        Raw r;
        for (int i = 0; i < 6; ++i)
            r.codes[i] = q.value(i).toString();
        for (int i = 6; i < cols; ++i)
            r.rest << q.value(i);
        raws << r;
    }
    auto round = [this](const QVariant &v) { return RealRound(decimals, v.toDouble()); };
    for (const Raw &r : raws) {
        Hron2Line l;
        l.smet = own;
        l.other = debit ? ktSmet : dtSmet;
        for (int i = 0; i < acc.anals; ++i)
            l.names[i] = ItemName(acc.nom[i], r.codes[i]);
        if (acc.quant == 1) {
            const QString val = r.rest.value(0).toString();
            l.matName = mItems.Item(9, val);
            l.me = r.rest.value(1).toString();
            l.quant = r.rest.value(2).toDouble();
            l.docS = round(r.rest.value(3));
            l.dostS = round(r.rest.value(4));
            l.otsS = round(r.rest.value(5));
            l.dds = RealRound(decimals, l.quant * euroRate / (euroUnits == 0 ? 1 : euroUnits));
            l.akciz = RealRound(decimals, l.docS - l.otsS);
        } else if (acc.quant >= 2) {
            const QString mat = r.rest.value(0).toString();
            const db::AnalItemNames::Material *m = mItems.Mat(mat);
            l.matName = RightStr(mat, 2) + " " + (m ? m->name : QString());
            l.me = m ? m->unit : QString();
            l.valCode = r.rest.value(1).toString();
            l.quant = r.rest.value(2).toDouble();
            l.valS = round(r.rest.value(3));
            l.docS = round(r.rest.value(4));
            l.dostS = round(r.rest.value(5));
            l.otsS = round(r.rest.value(6));
            l.dds = round(r.rest.value(7));
            l.akciz = round(r.rest.value(8));
            l.valSuma = l.valCode + " " + QString::number(l.valS);
        } else {
            l.docS = round(r.rest.value(0));
            l.valCode = QStringLiteral("0");
        }
        lines->append(l);
    }
    if (const QString e = mItems.takeError(); !e.isEmpty()) {
        lines->clear();
        return Fail(error, e);
    }
    return true;
}

QString Hron2TableMessage(const QString &table)
{
    return "В работната директория на потребителя не може да бъдесъздадена работната таблица " +
           table +
           ". Възможна причина: недостатъчно място на диска или забрана за създаване на файла. "
           "Отпечатването на справките ще бъде невъзможно!";
}

bool CreateHron2Tables(const QSqlDatabase &work, QString *failed, QString *error)
{
    const std::pair<const char *, const char *> tables[] = {{"HR2DOCS", "Hr2Docs.Dat"},
                                                            {"HR2SMET", "Hr2Smet.Dat"},
                                                            {"HR2DTAN", "Hr2DtAn.Dat"},
                                                            {"HR2KTAN", "Hr2KtAn.Dat"}};
    for (const auto &t : tables)
        if (!CreateWorkTable(work, QString::fromLatin1(t.first), error)) {
            if (failed)
                *failed = QString::fromLatin1(t.second);
            return false;
        }
    return true;
}

bool BuildHron2Tables(const QSqlDatabase &work, THron2Dat &dat, const QList<Hron2Doc> &docs,
                      QString *error, const Progress &progress)
{
    return BuildHron2Tables(
        work, dat,
        [&docs](const std::function<bool(const Hron2Doc &)> &take) {
            for (const Hron2Doc &d : docs)
                if (!take(d))
                    return false;
            return true;
        },
        int(docs.size()), error, progress);
}

bool BuildHron2Tables(const QSqlDatabase &work, THron2Dat &dat, const Hron2DocWalk &docs, int count,
                      QString *error, const Progress &progress)
{
    QSqlDatabase db = work;
    if (!db.transaction())
        return Fail(error, db.lastError().text());
    QSqlQuery q(db);
    bool ok = true;
    for (const char *t : {"HR2DOCS", "HR2SMET", "HR2DTAN", "HR2KTAN"})
        ok = ok && q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    QSqlQuery doc(db), pair(db), dtl(db), ktl(db);
    ok = ok && doc.prepare(QStringLiteral(
                   "INSERT INTO HR2DOCS (DocKey, Tip, Name, Nomer, Data, Arc, ArcNumb, Suma) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    ok = ok && pair.prepare(QStringLiteral(
                   "INSERT INTO HR2SMET (DocKey, ContKey, DtSmet, KtSmet, DtName, KtName, "
                   "Suma) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QString lineCols =
        QStringLiteral("(DocKey, ContKey, %1, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                       "MatName, ME, Quant, ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz, %2, "
                       "ValSuma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?)");
    ok = ok && dtl.prepare("INSERT INTO HR2DTAN " + lineCols.arg("DtSmet", "KtSmet"));
    ok = ok && ktl.prepare("INSERT INTO HR2KTAN " + lineCols.arg("KtSmet", "DtSmet"));
    QString err;
    const auto text = &local::NotNull;
    auto putLines = [&](QSqlQuery &ins, int key, const QList<Hron2Line> &lines) {
        for (const Hron2Line &l : lines) {
            const QVariantList v = {key,
                                    key,
                                    text(l.smet),
                                    text(l.names[0]),
                                    text(l.names[1]),
                                    text(l.names[2]),
                                    text(l.names[3]),
                                    text(l.names[4]),
                                    text(l.names[5]),
                                    text(l.matName),
                                    text(l.me),
                                    l.quant,
                                    text(l.valCode),
                                    l.valS,
                                    l.docS,
                                    l.dostS,
                                    l.otsS,
                                    l.dds,
                                    l.akciz,
                                    text(l.other),
                                    text(l.valSuma)};
            for (int i = 0; i < v.size(); ++i)
                ins.bindValue(i, v[i]);
            if (!ins.exec())
                return Fail(&err, ins.lastError().text());
        }
        return true;
    };
    int pos = 0;
    const bool walked = docs([&](const Hron2Doc &d) {
        if (!ok)
            return false;
        const QVariantList v = {d.key,
                                text(d.type),
                                text(d.text),
                                text(d.numb),
                                d.date.toString(QStringLiteral("dd.MM.yyyy")),
                                text(d.arc),
                                text(d.arcn),
                                d.suma};
        for (int i = 0; i < v.size(); ++i)
            doc.bindValue(i, v[i]);
        ok = doc.exec();
        if (!ok) {
            err = doc.lastError().text();
            return false;
        }
        QList<Hron2Pair> pairs;
        ok = dat.Pairs(d.key, &pairs, &err);
        for (const Hron2Pair &p : pairs) {
            if (!ok)
                break;
            const QVariantList pv = {d.key,          d.key,          text(p.dtSmet), text(p.ktSmet),
                                     text(p.dtName), text(p.ktName), p.suma};
            for (int i = 0; i < pv.size(); ++i)
                pair.bindValue(i, pv[i]);
            ok = pair.exec();
            if (!ok) {
                err = pair.lastError().text();
                break;
            }
            QList<Hron2Line> lines;
            ok = dat.Lines(d.key, p.dtSmet, p.ktSmet, true, &lines, &err) &&
                 putLines(dtl, d.key, lines) &&
                 dat.Lines(d.key, p.dtSmet, p.ktSmet, false, &lines, &err) &&
                 putLines(ktl, d.key, lines);
        }
        if (progress)
            progress(++pos, count);
        return ok;
    });
    ok = ok && walked;
    if (!ok) {
        db.rollback();
        return Fail(error, err.isEmpty() ? q.lastError().text() : err);
    }
    if (!db.commit())
        return Fail(error, db.lastError().text());
    return true;
}

QString Hron2Caption(const HronPeriod &p)
{
    return PeriodText(p);
}

} // namespace mirt::chrono
