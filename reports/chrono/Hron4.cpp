#include "Hron4.h"

#include "ItemNames.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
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

bool ComposeHron4FromWhere(const HronState &st, TCondBuilder &cond, SqlText *out,
                           QString *error)
{
    *out = {};
    QString from = QStringLiteral("FROM DOC INNER JOIN CONT ON DOC_KEY=CONT_DOCKEY");
    if (st.dt.quant == 1 || st.kt.quant == 1)
        from += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
    if (st.dt.quant >= 2 || st.kt.quant >= 2)
        from += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
    out->add(from);
    return AddStatementWhere(st, cond, true, out, error);
}

bool ComposeHron4Postings(const HronState &st, TCondBuilder &cond, const QString &keys,
                          const QString &order, SqlText *out, QString *error)
{
    *out = {};
    SqlText fromWhere;
    if (!ComposeHron4FromWhere(st, cond, &fromWhere, error))
        return false;
    out->add(QStringLiteral("SELECT DISTINCT CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,"));
    out->add(keys);
    out->lines << fromWhere.lines;
    out->values << fromWhere.values;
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
    if (!db::ensureRead(db))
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

namespace {

// The side account's kind as the detail queries part it: none, currency, stock.
int KindClass(int quant)
{
    return quant == 0 ? 0 : quant == 1 ? 1 : 2;
}

// The columns, joins, side condition and grouping of one side's detail rows by the side
// account's kind.
struct SideParts
{
    QString cols, joins, sideCond, group;
};

SideParts MakeSideParts(const Hron4AnalCond &cond, bool debit, int kind)
{
    const bool namesMat = cond.namesMat, namesVal = cond.namesVal;
    const QString side = debit ? QStringLiteral("DT") : QStringLiteral("KT");
    QStringList anal;
    for (int i = 1; i <= 6; ++i)
        anal << QStringLiteral("CONT_%1ANAL%2").arg(side).arg(i);
    SideParts p;
    p.group = "CONT_" + side + "SMET," + anal.join(',');
    p.cols = p.group;
    // The other side's lines carry the selector's stock or currency condition of an account
    // without quantities of its own.
    const QString own12 = debit ? QStringLiteral("1") : QStringLiteral("2");
    const QString other12 = debit ? QStringLiteral("2") : QStringLiteral("1");
    if (kind == 0) {
        if (namesMat) {
            p.cols += QStringLiteral(",SUM(MDOC_DOCST)");
            p.joins += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
            p.sideCond = " AND MDOC_TIPKONT=" + other12;
            if (namesVal)
                p.joins += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        } else if (namesVal) {
            p.cols += QStringLiteral(",SUM(VDOC_DOCST)");
            p.joins += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
            p.sideCond = " AND VDOC_TIPKONT=" + other12;
        } else {
            p.cols += QStringLiteral(",SUM(CONT_SUMA)");
        }
    } else if (kind == 1) {
        p.cols +=
            QStringLiteral(",VDOC_VAL,VDOC_ME,SUM(VDOC_QUANT),SUM(VDOC_DOCST),SUM(VDOC_DOSTST),"
                           "SUM(CAST(VDOC_QUANT AS DOUBLE PRECISION)*VDOC_BNBKURS/"
                           "(CASE WHEN VDOC_ME=0 THEN 1 ELSE VDOC_ME END))");
        p.joins += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        if (namesMat)
            p.joins += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
        p.sideCond = " AND VDOC_TIPKONT=" + own12;
        p.group += QStringLiteral(",VDOC_VAL,VDOC_ME");
    } else {
        p.cols +=
            QStringLiteral(",MDOC_MAT,MDOC_VALKEY,SUM(MDOC_QUANT),SUM(MDOC_VALST),SUM(MDOC_DOCST),"
                           "SUM(MDOC_DOSTST),SUM(MDOC_OTSSUMA),SUM(MDOC_DDSSUMA),SUM(MDOC_AKCIZ)");
        p.joins += QStringLiteral(" INNER JOIN MDOC ON CONT_KEY=MDOC_CONTKEY");
        if (namesVal)
            p.joins += QStringLiteral(" INNER JOIN VDOC ON CONT_KEY=VDOC_CONTKEY");
        p.sideCond = " AND MDOC_TIPKONT=" + own12;
        p.group += QStringLiteral(",MDOC_MAT,MDOC_VALKEY");
    }
    return p;
}

} // namespace

QString Hron4Names::Val(const QString &code)
{
    auto it = mVal.find(code);
    if (it != mVal.end())
        return *it;
    return *mVal.insert(code, db::AnalItemName(mDb, 9, code));
}

std::pair<QString, QString> Hron4Names::Mat(const QString &key)
{
    auto it = mMat.find(key);
    if (it != mMat.end())
        return *it;
    std::pair<QString, QString> m;
    QSqlQuery q = mDb.query();
    if (mDb.exec(q, QStringLiteral("SELECT MAT_NAME, MAT_ME FROM MAT WHERE MAT_KEY = ?"), {key}) &&
        q.next())
        m = {q.value(0).toString(), q.value(1).toString()};
    return *mMat.insert(key, m);
}

int Hron4Kind(THron2Dat &dat, const QString &smet)
{
    const Hron2Smet &acc = dat.Smet(smet);
    return KindClass(acc.found ? acc.quant : 0);
}

bool ScanHron4Side(db::Database &db, THron2Dat &dat, Hron4Names &names,
                   const Hron4AnalCond &cond, const SqlText &fromWhere, const Hron4Units &units,
                   bool debit, int kind, const Hron4SideRow &row, QString *error)
{
    const int dec = dat.decimals;
    auto round = [dec](const QVariant &v) { return RealRound(dec, v.toDouble()); };
    const SideParts p = MakeSideParts(cond, debit, kind);
    QStringList aliases, on;
    for (int i = 0; i < units.columns.size(); ++i) {
        aliases << QStringLiteral("U.U%1").arg(i + 1);
        on << QStringLiteral("%1=U.U%2").arg(units.columns[i]).arg(i + 1);
    }
    QStringList names0;
    for (int i = 0; i < units.columns.size(); ++i)
        names0 << QStringLiteral("U%1").arg(i + 1);
    // The units of the main query once each, joined back to their postings: the rows of
    // every unit in one query, each as the unit's own query would group it.
    const QString sql = "SELECT " + aliases.join(',') + "," + p.cols + "\nFROM (SELECT DISTINCT " +
                        units.columns.join(',') + " " + fromWhere.lines.join('\n') + ") U (" +
                        names0.join(',') + ")\nINNER JOIN CONT ON " + on.join(" AND ") + p.joins +
                        "\nWHERE 1=1" + (cond.text.isEmpty() ? QString() : " " + cond.text) +
                        p.sideCond + "\nGROUP BY " + aliases.join(',') + "," + p.group;
    QVariantList values = fromWhere.values;
    values += cond.values;
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, values))
        return Fail(error, db.lastError());
    const int at = int(units.columns.size());
    QString own;
    Hron2Smet acc;
    while (q.next()) {
        const QString smet = q.value(at).toString();
        if (smet != own || own.isNull()) {
            own = smet;
            acc = dat.Smet(own);
        }
        if (KindClass(acc.found ? acc.quant : 0) != kind)
            continue;
        Hron4Detail d;
        d.smet = smet;
        for (int i = 0; i < acc.anals; ++i)
            d.anal[i] = dat.ItemName(acc.nom[i], q.value(at + 1 + i).toString());
        const int v = at + 7;
        if (kind == 0) {
            d.docS = round(q.value(v));
        } else if (kind == 1) {
            const QString val = q.value(v).toString();
            d.matName = val + " " + names.Val(val);
            d.me = IntToStr(q.value(v + 1).toInt());
            d.quant = q.value(v + 2).toDouble();
            d.docS = round(q.value(v + 3));
            d.dostS = round(q.value(v + 4));
            d.otsS = round(q.value(v + 5));
            d.dds =
                RealRound(dec, d.quant * dat.euroRate / (dat.euroUnits == 0 ? 1 : dat.euroUnits));
            d.akciz = RealRound(dec, d.docS - d.otsS);
        } else {
            const QString mat = q.value(v).toString();
            const auto [name, me] = names.Mat(mat);
            d.matName = RightStr(mat, 2) + " " + name;
            d.me = me;
            d.valCode = q.value(v + 1).toString();
            d.quant = q.value(v + 2).toDouble();
            d.valS = round(q.value(v + 3));
            d.docS = round(q.value(v + 4));
            d.dostS = round(q.value(v + 5));
            d.otsS = round(q.value(v + 6));
            d.dds = round(q.value(v + 7));
            d.akciz = round(q.value(v + 8));
        }
        row(q, std::move(d));
    }
    if (q.lastError().isValid())
        return Fail(error, db::errorMessage(q.lastError()));
    return true;
}

bool ScanHron4Plain(db::Database &db, THron2Dat &dat, const Hron4AnalCond &cond,
                    const SqlText &fromWhere, bool joined, const Hron4PlainRow &row,
                    QString *error)
{
    const int dec = dat.decimals;
    // The stock or currency lines the postings query joins repeat a posting: each once.
    const QString sql =
        QStringLiteral("SELECT ") + (joined ? QStringLiteral("DISTINCT ") : QString()) +
        QStringLiteral("CONT_KEY,CONT_DTSMET,CONT_KTSMET,CONT_DTANAL1,CONT_DTANAL2,CONT_DTANAL3,"
                       "CONT_DTANAL4,CONT_DTANAL5,CONT_DTANAL6,CONT_KTANAL1,CONT_KTANAL2,"
                       "CONT_KTANAL3,CONT_KTANAL4,CONT_KTANAL5,CONT_KTANAL6,CONT_SUMA\n") +
        fromWhere.lines.join('\n') + (cond.text.isEmpty() ? QString() : "\n" + cond.text);
    QVariantList values = fromWhere.values;
    values += cond.values;
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, values))
        return Fail(error, db.lastError());
    while (q.next()) {
        const int key = q.value(0).toInt();
        const double suma = RealRound(dec, q.value(15).toDouble());
        for (int side = 0; side < 2; ++side) {
            const QString smet = q.value(1 + side).toString();
            const Hron2Smet &acc = dat.Smet(smet);
            if (KindClass(acc.found ? acc.quant : 0) != 0)
                continue;
            Hron4Detail d;
            d.smet = smet;
            for (int i = 0; i < acc.anals; ++i)
                d.anal[i] = dat.ItemName(acc.nom[i], q.value(3 + 6 * side + i).toString());
            d.docS = suma;
            row(key, side == 0, std::move(d));
        }
    }
    if (q.lastError().isValid())
        return Fail(error, db::errorMessage(q.lastError()));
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

namespace {

using Hron4DetailKey = std::tuple<int, QString, QString, QString, QString, QString, QString,
                                  QString, QString, QString, QString>;

void AddHron4Detail(std::map<Hron4DetailKey, Hron4Detail> &g, Hron4Detail &&d, int dec)
{
    const Hron4DetailKey k{d.smetKey, d.smet,    d.anal[0], d.anal[1], d.anal[2], d.anal[3],
                           d.anal[4], d.anal[5], d.matName, d.me,      d.valCode};
    auto [it, fresh] = g.try_emplace(k, d);
    if (fresh)
        return;
    Hron4Detail &s = it->second;
    s.quant = RealRound(6, s.quant + d.quant);
    for (auto [to, from] : {std::pair{&s.valS, d.valS},
                            {&s.docS, d.docS},
                            {&s.dostS, d.dostS},
                            {&s.otsS, d.otsS},
                            {&s.dds, d.dds},
                            {&s.akciz, d.akciz}})
        *to = RealRound(dec, *to + from);
}

} // namespace

bool FillHron4(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
               const QList<Hron4Posting> &postings, bool byDates, Hron4Result *out, QString *error,
               const Progress &progress)
{
    *out = {};
    Hron4AnalCond cond;
    if (!MakeHron4AnalCond(st, workDir, &cond, error))
        return false;
    SqlText fromWhere;
    {
        TCondBuilder b(workDir);
        if (!ComposeHron4FromWhere(st, b, &fromWhere, error))
            return false;
    }

    using Key = std::tuple<QString, QString, QDate>;
    std::map<Key, int> index; // header key by its unique key
    QList<Hron4Header> headers;
    const int dec = dat.decimals;

    // The header of every posting, and the side kinds the postings need.
    QHash<int, int> headerOf;
    headerOf.reserve(postings.size());
    bool need[2][3] = {};
    for (const Hron4Posting &p : postings) {
        const QDate date = byDates ? p.date : Hron4NoDate();
        auto [it, fresh] = index.try_emplace(Key{p.dt, p.kt, date}, int(headers.size()));
        if (fresh)
            headers << NewHron4Header(dat, int(headers.size()) + 1, p, date);
        Hron4Header &h = headers[it->second];
        h.suma = RealRound(dec, h.suma + p.suma);
        headerOf.insert(p.key, h.key);
        need[0][Hron4Kind(dat, p.dt)] = true;
        need[1][Hron4Kind(dat, p.kt)] = true;
    }

    // One row per header and distinct side values, in their order; each side and kind read
    // for all the postings in one query.
    std::map<Hron4DetailKey, Hron4Detail> grouped[2];
    Hron4Names names(db);
    const Hron4Units units{{QStringLiteral("CONT_KEY")}};
    int scans = 0, done = 0;
    for (const auto &n : need)
        scans += n[0] + n[1] + n[2];
    const int total = int(postings.size());
    // Without stock or currency conditions an account without quantities has one row per
    // posting, the posting's own: both sides of those come from one plain read of the postings.
    if ((need[0][0] || need[1][0]) && !cond.namesMat && !cond.namesVal) {
        qint64 rows = 0;
        if (!ScanHron4Plain(db, dat, cond, fromWhere, st.dt.quant != 0 || st.kt.quant != 0,
                            [&](int contKey, bool debit, Hron4Detail &&d) {
                                const auto it = headerOf.constFind(contKey);
                                if (it == headerOf.constEnd())
                                    return;
                                d.smetKey = *it;
                                AddHron4Detail(grouped[debit ? 0 : 1], std::move(d), dec);
                                if (progress && ++rows % 4096 == 0)
                                    progress(int((done * qint64(total) +
                                                  std::min<qint64>(rows / 2, total)) /
                                                 scans),
                                             total);
                            },
                            error))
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
                    const auto it = headerOf.constFind(q.value(0).toInt());
                    if (it == headerOf.constEnd())
                        return;
                    d.smetKey = *it;
                    AddHron4Detail(grouped[side], std::move(d), dec);
                    if (progress && ++rows % 4096 == 0)
                        progress(int((done * qint64(total) + std::min<qint64>(rows, total)) /
                                     scans),
                                 total);
                },
                error);
            if (!ok)
                return false;
            ++done;
        }
    for (auto &kv : grouped[0])
        out->dt << kv.second;
    for (auto &kv : grouped[1])
        out->kt << kv.second;
    if (progress)
        progress(total, total);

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

bool InsertHron4Details(local::BulkInsert &ins, const QList<Hron4Detail> &rows, QString *error)
{
    int key = 0;
    for (const Hron4Detail &x : rows) {
        ins.bind(0, x.smetKey);
        ins.bind(1, ++key);
        ins.bind(2, NotNull(x.smet));
        for (int i = 0; i < 6; ++i)
            ins.bind(3 + i, NotNull(x.anal[i]));
        ins.bind(9, NotNull(x.matName));
        ins.bind(10, NotNull(x.me));
        ins.bind(11, x.quant);
        ins.bind(12, NotNull(x.valCode));
        ins.bind(13, x.valS);
        ins.bind(14, x.docS);
        ins.bind(15, x.dostS);
        ins.bind(16, x.otsS);
        ins.bind(17, x.dds);
        ins.bind(18, x.akciz);
        if (!ins.exec())
            return Fail(error, ins.lastError());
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
    QSqlQuery q(db);
    QString e;
    bool ok = q.exec(QStringLiteral("DELETE FROM HR6SMET")) &&
              q.exec(QStringLiteral("DELETE FROM HR4DTAN")) &&
              q.exec(QStringLiteral("DELETE FROM HR4KTAN"));
    if (!ok)
        e = q.lastError().text();
    if (ok) {
        local::BulkInsert h(db, QStringLiteral("INSERT INTO HR6SMET (DtSmet, KtSmet, RefDate, "
                                               "DtName, KtName, Suma, Hr4Key) VALUES (?, ?, ?, "
                                               "?, ?, ?, ?)"));
        local::BulkInsert d(db, Hron4DetailInsert(QStringLiteral("HR4DTAN"),
                                                  QStringLiteral("DtSmet")));
        local::BulkInsert k(db, Hron4DetailInsert(QStringLiteral("HR4KTAN"),
                                                  QStringLiteral("KtSmet")));
        for (local::BulkInsert *b : {&h, &d, &k})
            if (ok && !b->isValid()) {
                ok = false;
                e = b->lastError();
            }
        for (const Hron4Header &x : r.headers) {
            if (!ok)
                break;
            h.bind(0, NotNull(x.dt));
            h.bind(1, NotNull(x.kt));
            h.bind(2, x.refDate.toString(QStringLiteral("yyyy-MM-dd")));
            h.bind(3, NotNull(x.dtName));
            h.bind(4, NotNull(x.ktName));
            h.bind(5, x.suma);
            h.bind(6, x.key);
            if (!h.exec()) {
                ok = false;
                e = h.lastError();
            }
        }
        ok = ok && InsertHron4Details(d, r.dt, &e) && InsertHron4Details(k, r.kt, &e);
    }
    if (!ok) {
        db.rollback();
        return Fail(error, e);
    }
    if (!db.commit())
        return Fail(error, db.lastError().text());
    return true;
}

} // namespace mirt::chrono
