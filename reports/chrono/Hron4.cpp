#include "Hron4.h"

#include "ItemNames.h"

#include "Database.h"
#include "HronQuery.h"
#include "HronWork.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "CodePage.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <climits>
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

int Hron4Kind(THron2Dat &dat, const QString &smet)
{
    const Hron2Smet &acc = dat.Smet(smet);
    return KindClass(acc.found ? acc.quant : 0);
}


int CompareAsServer(const QString &a, const QString &b)
{
    qsizetype n = a.size(), m = b.size();
    while (n > 0 && a[n - 1] == u' ')
        --n;
    while (m > 0 && b[m - 1] == u' ')
        --m;
    for (qsizetype i = 0; i < std::min(n, m); ++i) {
        if (a[i] == b[i])
            continue;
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

// ---- the detail rows in the groups' order

struct THron4Sides::Source
{
    explicit Source(QSqlQuery query) : q(std::move(query)) {}
    QSqlQuery q;
    bool has = false;
    Hron4GroupKey key;
    bool Next(QString *error)
    {
        has = q.next();
        if (has) {
            key.dt = q.value(0).toString();
            key.kt = q.value(1).toString();
            key.date = DateOf(q.value(2));
            key.doc = q.value(3).toInt();
            return true;
        }
        if (q.lastError().isValid())
            return Fail(error, db::errorMessage(q.lastError()));
        return true;
    }
};

THron4Sides::THron4Sides(db::Database &db, THron2Dat &dat, db::AnalItemNames &names,
                         const Hron4AnalCond &cond, const SqlText &fromWhere, bool joined,
                         bool six, bool byDates, int levels)
    : mDb(db), mDat(dat), mNames(names), mCond(cond), mFromWhere(fromWhere), mJoined(joined),
      mSix(six), mByDates(byDates), mLevels(levels)
{
}

THron4Sides::~THron4Sides() = default;

int THron4Sides::Compare(const Hron4GroupKey &a, const Hron4GroupKey &b) const
{
    if (const int c = CompareAsServer(a.dt, b.dt))
        return c;
    if (const int c = CompareAsServer(a.kt, b.kt))
        return c;
    if (mByDates && a.date != b.date)
        return a.date < b.date ? -1 : 1;
    if (mSix && a.doc != b.doc)
        return a.doc < b.doc ? -1 : 1;
    return 0;
}

bool THron4Sides::Open(std::unique_ptr<Source> &src, const QString &sql, QString *error)
{
    QVariantList values = mFromWhere.values;
    values += mCond.values;
    src = std::make_unique<Source>(mDb.query());
    src->q.setForwardOnly(true);
    if (!mDb.exec(src->q, sql, values))
        return Fail(error, mDb.lastError());
    return src->Next(error);
}

bool THron4Sides::Seek(Source &s, const Hron4GroupKey &key, const std::function<void()> &at,
                       QString *error)
{
    while (s.has) {
        const int c = Compare(s.key, key);
        if (c > 0)
            break;
        if (c == 0)
            at();
        if (!s.Next(error))
            return false;
    }
    return true;
}

namespace {

// The units of the postings query once each, with the accounts and date they are ordered by.
struct Units
{
    QString select, on;
};

Units UnitsOf(bool six, const SqlText &fromWhere)
{
    const QString cols = six ? QStringLiteral("CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_DOCKEY")
                             : QStringLiteral("CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_KEY");
    return {"(SELECT DISTINCT " + cols + " " + fromWhere.lines.join('\n') +
                ") U (U1,U2,U3,U4)\nINNER JOIN CONT ON ",
            six ? QStringLiteral("CONT_DOCKEY=U.U4 AND CONT_DTSMET=U.U1 AND CONT_KTSMET=U.U2")
                : QStringLiteral("CONT_KEY=U.U4")};
}

const QString kUnitOrder = QStringLiteral("U.U1,U.U2,U.U3,U.U4");

} // namespace

bool THron4Sides::Pull(const Hron4GroupKey &key, bool debit, int kind, const Row &row,
                       QString *error)
{
    std::unique_ptr<Source> &src = mSrc[(debit ? 0 : 3) + kind];
    const SideParts p = MakeSideParts(mCond, debit, kind);
    if (!src) {
        // Every unit's rows, each as the unit's own query would group them, in the groups'
        // order.
        const Units u = UnitsOf(mSix, mFromWhere);
        const QString sql = "SELECT " + kUnitOrder + "," + p.cols + "\nFROM " + u.select + u.on +
                            p.joins + "\nWHERE 1=1" +
                            (mCond.text.isEmpty() ? QString() : " " + mCond.text) + p.sideCond +
                            "\nGROUP BY " + kUnitOrder + "," + p.group + "\nORDER BY " +
                            kUnitOrder + "," + p.group;
        if (!Open(src, sql, error))
            return false;
    }
    const int dec = mDat.decimals;
    auto round = [dec](const QVariant &v) { return RealRound(dec, v.toDouble()); };
    Hron4NameMemo *memo = mMemo[debit ? 0 : 1];
    const QSqlQuery &q = src->q;
    return Seek(
        *src, key,
        [&] {
            const QString smet = q.value(4).toString();
            const Hron2Smet &acc = mDat.Smet(smet);
            if (KindClass(acc.found ? acc.quant : 0) != kind)
                return;
            Hron4Detail d;
            d.smet = smet;
            for (int i = 0; i < acc.anals; ++i)
                d.anal[i] = memo[i].Get(mNames, acc.nom[i], q.value(5 + i).toString());
            const int v = 11;
            if (kind == 0) {
                d.docS = round(q.value(v));
            } else if (kind == 1) {
                const QString val = q.value(v).toString();
                d.matName = val + " " + mNames.Item(9, val);
                d.me = IntToStr(q.value(v + 1).toInt());
                d.quant = q.value(v + 2).toDouble();
                d.docS = round(q.value(v + 3));
                d.dostS = round(q.value(v + 4));
                d.otsS = round(q.value(v + 5));
                d.dds = RealRound(dec, d.quant * mDat.euroRate /
                                           (mDat.euroUnits == 0 ? 1 : mDat.euroUnits));
                d.akciz = RealRound(dec, d.docS - d.otsS);
            } else {
                const QString mat = q.value(v).toString();
                const db::AnalItemNames::Material *m = mNames.Mat(mat);
                d.matName = RightStr(mat, 2) + " " + (m ? m->name : QString());
                d.me = m ? m->unit : QString();
                d.valCode = q.value(v + 1).toString();
                d.quant = q.value(v + 2).toDouble();
                d.valS = round(q.value(v + 3));
                d.docS = round(q.value(v + 4));
                d.dostS = round(q.value(v + 5));
                d.otsS = round(q.value(v + 6));
                d.dds = round(q.value(v + 7));
                d.akciz = round(q.value(v + 8));
            }
            row(std::move(d));
        },
        error);
}

bool THron4Sides::PullPlain(const Hron4GroupKey &key, const PlainRow &row, QString *error)
{
    std::unique_ptr<Source> &src = mSrc[6];
    if (!src) {
        const QString anal = Hron4AnalColumns(mLevels).mid(1) + (mLevels > 0 ? "," : "") +
                             QStringLiteral("CONT_SUMA");
        QString sql;
        if (mSix) {
            // Every posting of each document's pair of accounts.
            const Units u = UnitsOf(true, mFromWhere);
            sql = "SELECT " + kUnitOrder + "," + anal + "\nFROM " + u.select + u.on +
                  "\nWHERE 1=1" + (mCond.text.isEmpty() ? QString() : " " + mCond.text) +
                  "\nORDER BY " + kUnitOrder;
        } else {
            // The stock or currency lines the postings query joins repeat a posting: each once.
            sql = QStringLiteral("SELECT ") + (mJoined ? QStringLiteral("DISTINCT ") : QString()) +
                  "CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_KEY," + anal + "\n" +
                  mFromWhere.lines.join('\n') +
                  (mCond.text.isEmpty() ? QString() : "\n" + mCond.text) +
                  "\nORDER BY CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_KEY";
        }
        if (!Open(src, sql, error))
            return false;
    }
    const QSqlQuery &q = src->q;
    std::array<QString, 6> codes;
    return Seek(
        *src, key,
        [&] {
            const double suma = q.value(4 + 2 * mLevels).toDouble();
            for (int side = 0; side < 2; ++side) {
                const QString &smet = side == 0 ? src->key.dt : src->key.kt;
                if (Hron4Kind(mDat, smet) != 0)
                    continue;
                for (int i = 0; i < mLevels; ++i)
                    codes[size_t(i)] = q.value(4 + mLevels * side + i).toString();
                row(side == 0, smet, codes, suma);
            }
        },
        error);
}

// ---- the work tables

namespace {

QString IsoDate(const QDate &d)
{
    if (!d.isValid())
        return QStringLiteral("");
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t t[10] = {char16_t(u'0' + y / 1000),      char16_t(u'0' + y / 100 % 10),
                            char16_t(u'0' + y / 10 % 10),   char16_t(u'0' + y % 10),
                            u'-',
                            char16_t(u'0' + m / 10),        char16_t(u'0' + m % 10),
                            u'-',
                            char16_t(u'0' + day / 10),      char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

QString DetailInsert(const QString &table, const QString &side)
{
    return "INSERT INTO " + table + " (SmetKey, AnalKey, " + side +
           ", Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, MatName, ME, Quant, ValCode, ValS, DocS, "
           "DostS, OtsS, DDS, Akciz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?)";
}

} // namespace

THron4Writer::THron4Writer(const QSqlDatabase &work, bool six) : mDb(work), mSix(six) {}

THron4Writer::~THron4Writer()
{
    mLines.reset();
    mHead.reset();
    mSide[0].reset();
    mSide[1].reset();
    mDoc.reset();
    if (mOpen)
        mDb.rollback();
}

bool THron4Writer::Failed(const QString &e)
{
    if (mError.isEmpty())
        mError = e;
    return false;
}

bool THron4Writer::Begin(QString *error)
{
    if (!mDb.transaction())
        return Fail(error, mDb.lastError().text());
    mOpen = true;
    QSqlQuery q(mDb);
    const QStringList tables =
        mSix ? QStringList{"HR4SMET", "HR4DTAN", "HR4KTAN", "HR6DTDOC"}
             : QStringList{"HR6SMET", "HR4DTAN", "HR4KTAN"};
    for (const QString &t : tables)
        if (!q.exec("DELETE FROM " + t))
            return Fail(error, q.lastError().text());
    mHead = std::make_unique<local::BulkInsert>(
        mDb, mSix ? QStringLiteral("INSERT INTO HR4SMET (Hr4Key, DtSmet, DtName, KtSmet, KtName, "
                                   "RefDate, Suma) VALUES (?, ?, ?, ?, ?, ?, ?)")
                  : QStringLiteral("INSERT INTO HR6SMET (Hr4Key, DtSmet, DtName, KtSmet, KtName, "
                                   "RefDate, Suma) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    mSide[0] = std::make_unique<local::BulkInsert>(
        mDb, DetailInsert(QStringLiteral("HR4DTAN"), QStringLiteral("DtSmet")));
    mSide[1] = std::make_unique<local::BulkInsert>(
        mDb, DetailInsert(QStringLiteral("HR4KTAN"), QStringLiteral("KtSmet")));
    if (mSix)
        mDoc = std::make_unique<local::BulkInsert>(
            mDb, QStringLiteral("INSERT INTO HR6DTDOC (Smet, Anal, DocKey, Tip, Name, Nomer, Data, "
                                "Arc, ArcNumb, Opis, DocS, DDS) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?)"));
    for (local::BulkInsert *b : {mHead.get(), mSide[0].get(), mSide[1].get(), mDoc.get()})
        if (b && !b->isValid())
            return Fail(error, b->lastError());
    mLines = std::make_unique<TLineWriter<Line>>(
        [this](const Line &l, QString *e) { return Write(l, e); });
    return true;
}

bool THron4Writer::Add(Line line)
{
    if (mLines->Add(std::move(line)))
        return true;
    // The writer stopped at a line it could not write: its reason is the failure.
    QString e;
    mLines->Finish(&e);
    return Failed(e);
}

bool THron4Writer::Header(const Hron4Header &x)
{
    return Add({x, false, 0});
}

bool THron4Writer::Detail(bool debit, const Hron4Detail &x)
{
    return Add({x, debit, ++mKeys[debit ? 0 : 1]});
}

bool THron4Writer::Doc(const Hron6Doc &x)
{
    return Add({x, false, ++mKeys[2]});
}

bool THron4Writer::Write(const Line &line, QString *error)
{
    // On the writer's thread: the texts are bound, never copied.
    local::BulkInsert *put = nullptr;
    if (const auto *x = std::get_if<Hron4Header>(&line.row)) {
        put = mHead.get();
        put->bind(0, x->key);
        put->bind(1, local::NotNull(x->dt));
        put->bind(2, local::NotNull(x->dtName));
        put->bind(3, local::NotNull(x->kt));
        put->bind(4, local::NotNull(x->ktName));
        put->bind(5, IsoDate(x->refDate));
        put->bind(6, x->suma);
    } else if (const auto *x = std::get_if<Hron4Detail>(&line.row)) {
        put = mSide[line.debit ? 0 : 1].get();
        put->bind(0, x->smetKey);
        put->bind(1, line.key);
        put->bind(2, local::NotNull(x->smet));
        for (int i = 0; i < 6; ++i)
            put->bind(3 + i, local::NotNull(x->anal[size_t(i)]));
        put->bind(9, local::NotNull(x->matName));
        put->bind(10, local::NotNull(x->me));
        put->bind(11, x->quant);
        put->bind(12, local::NotNull(x->valCode));
        put->bind(13, x->valS);
        put->bind(14, x->docS);
        put->bind(15, x->dostS);
        put->bind(16, x->otsS);
        put->bind(17, x->dds);
        put->bind(18, x->akciz);
    } else {
        const Hron6Doc &d = std::get<Hron6Doc>(line.row);
        put = mDoc.get();
        put->bind(0, d.smet);
        put->bind(1, line.key);
        put->bind(2, local::NotNull(d.tip));
        put->bind(3, local::NotNull(d.name));
        put->bind(4, local::NotNull(d.nomer));
        put->bind(5, IsoDate(d.data));
        put->bind(6, local::NotNull(d.arc));
        put->bind(7, local::NotNull(d.arcNumb));
        put->bind(8, local::NotNull(d.opis));
        put->bind(9, d.docS);
        put->bind(10, d.dds);
    }
    return put->exec() || Fail(error, put->lastError());
}

bool THron4Writer::Commit(QString *error)
{
    // The lines still queued are written first; a failed one is the run's failure.
    QString failed;
    if (mLines && !mLines->Finish(&failed))
        Failed(failed);
    mLines.reset();
    mHead.reset();
    mSide[0].reset();
    mSide[1].reset();
    mDoc.reset();
    mOpen = false;
    if (!mError.isEmpty()) {
        mDb.rollback();
        return Fail(error, mError);
    }
    if (!mDb.commit()) {
        const QString e = mDb.lastError().text();
        mDb.rollback();
        return Fail(error, e);
    }
    return true;
}

// ---- statement 4

namespace {

using Hron4DetailKey = std::tuple<QString, QString, QString, QString, QString, QString, QString,
                                  QString, QString, QString>;
using Hron4DetailMap = std::map<Hron4DetailKey, Hron4Detail, std::less<>>;

void AddHron4Detail(Hron4DetailMap &g, Hron4Detail &&d, int dec)
{
    // Looked up by the row's own texts: a key is made only for a new row.
    const auto at = std::tie(d.smet, d.anal[0], d.anal[1], d.anal[2], d.anal[3], d.anal[4],
                             d.anal[5], d.matName, d.me, d.valCode);
    auto it = g.lower_bound(at);
    if (it == g.end() || at < it->first) {
        Hron4DetailKey k{d.smet,    d.anal[0], d.anal[1], d.anal[2], d.anal[3],
                         d.anal[4], d.anal[5], d.matName, d.me,      d.valCode};
        g.emplace_hint(it, std::move(k), std::move(d));
        return;
    }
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

int Hron4Levels(db::Database &db, QString *error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("SELECT MAX(SDEF_ANALS) FROM SMETDEF")))
        return Fail(error, db.lastError()), -1;
    return q.next() ? std::clamp(q.value(0).toInt(), 0, 6) : 0;
}

QString Hron4AnalColumns(int levels)
{
    QString cols;
    for (const char *side : {"DT", "KT"})
        for (int i = 1; i <= levels; ++i)
            cols += QStringLiteral(",CONT_%1ANAL%2").arg(QLatin1String(side)).arg(i);
    return cols;
}

bool Hron4ReadsPlainWithPostings(const HronState &st, const Hron4AnalCond &cond)
{
    // Without stock or currency lines joined and without analytic conditions the postings
    // query reads every posting of every group once: the plain sides come with it.
    return st.dt.quant == 0 && st.kt.quant == 0 && cond.text.isEmpty();
}

bool RunHron4Fill(db::Database &db, THron2Dat &dat, db::AnalItemNames &names,
                  const QString &workDir, const HronState &st, const QSqlDatabase &work,
                  const Hron4FillSteps &steps, QString *error, const Progress &progress)
{
    Hron4AnalCond cond;
    if (!MakeHron4AnalCond(st, workDir, &cond, error))
        return false;
    SqlText fromWhere;
    {
        TCondBuilder b(workDir);
        if (!ComposeHron4FromWhere(st, b, &fromWhere, error))
            return false;
    }
    // Every read of the fill sees one state of the database.
    db::StatementRead read(db);
    if (!read.ok())
        return Fail(error, read.lastError());
    if (!db::ensureRead(db))
        return Fail(error, db.IBTrans().lastError());
    if (steps.prepare && !steps.prepare(error))
        return false;
    const bool joined = st.dt.quant != 0 || st.kt.quant != 0;
    const bool plain = !cond.namesMat && !cond.namesVal;
    const bool withPostings = plain && Hron4ReadsPlainWithPostings(st, cond);
    const int levels = Hron4Levels(db, error);
    if (levels < 0)
        return false;
    // Each posting once (a posting's currency or stock lines never multiply its amount), in
    // the groups' order.
    SqlText main;
    main.add(QStringLiteral("SELECT ") + (joined ? QStringLiteral("DISTINCT ") : QString()) +
             "CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_SUMA,CONT_KEY,CONT_DOCKEY" +
             steps.columns + (withPostings ? Hron4AnalColumns(levels) : QString()));
    main.lines << fromWhere.lines;
    main.values << fromWhere.values;
    main.add(steps.six ? QStringLiteral("ORDER BY CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE,CONT_DOCKEY")
                       : QStringLiteral("ORDER BY CONT_DTSMET,CONT_KTSMET,CONT_DOCDATE"));
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, main.text(), main.values))
        return Fail(error, db.lastError());
    const int analAt = 6 + int(steps.columns.count(','));

    THron4Writer w(work, steps.six);
    if (!w.Begin(error))
        return false;
    THron4Sides sides(db, dat, names, cond, fromWhere, joined, steps.six, steps.byDates, levels);
    const int dec = dat.decimals;

    // The group being built.
    Hron4Header h;
    Hron4GroupKey key;
    int kinds[2] = {};
    QString dtName, ktName;
    auto finish = [&]() -> bool {
        if (plain && !withPostings && (kinds[0] == 0 || kinds[1] == 0) &&
            !sides.PullPlain(key, steps.plain, error))
            return false;
        for (int side = 0; side < 2; ++side) {
            if (plain && kinds[side] == 0)
                continue;
            if (!sides.Pull(key, side == 0, kinds[side],
                            [&](Hron4Detail &&d) { steps.row(side == 0, std::move(d)); }, error))
                return false;
        }
        return steps.end(h, w, error);
    };

    qint64 rowsRead = 0;
    std::array<QString, 6> codes;
    while (q.next()) {
        const QString dt = q.value(0).toString(), kt = q.value(1).toString();
        const QDate date = steps.byDates ? DateOf(q.value(2)) : Hron4NoDate();
        const int doc = steps.six ? q.value(5).toInt() : 0;
        if (h.key == 0 || doc != key.doc || dt != h.dt || kt != h.kt || date != h.refDate) {
            if (h.key != 0 && !finish())
                return false;
            // The accounts' names and kinds are looked up only when they change.
            if (h.key == 0 || dt != h.dt) {
                dtName = dat.Smet(dt).name;
                kinds[0] = Hron4Kind(dat, dt);
            }
            if (h.key == 0 || kt != h.kt) {
                ktName = dat.Smet(kt).name;
                kinds[1] = Hron4Kind(dat, kt);
            }
            const int next = h.key + 1;
            h = {};
            h.key = next;
            h.dt = dt;
            h.dtName = dtName;
            h.kt = kt;
            h.ktName = ktName;
            h.refDate = date;
            key = {dt, kt, date, doc};
            if (steps.begin)
                steps.begin(h, q);
        }
        const double suma = q.value(3).toDouble();
        h.suma = RealRound(dec, h.suma + suma);
        if (withPostings)
            for (int side = 0; side < 2; ++side) {
                if (kinds[side] != 0)
                    continue;
                for (int i = 0; i < levels; ++i)
                    codes[size_t(i)] = q.value(analAt + levels * side + i).toString();
                steps.plain(side == 0, side == 0 ? dt : kt, codes, suma);
            }
        if (progress && ++rowsRead % 4096 == 0)
            progress(int(std::min<qint64>(rowsRead, INT_MAX)), 0);
    }
    if (q.lastError().isValid())
        return Fail(error, db::errorMessage(q.lastError()));
    if (h.key != 0 && !finish())
        return false;
    // A name that could not be read is a failed run, never a blank name.
    if (const QString e = names.takeError(); !e.isEmpty())
        return Fail(error, e);
    if (!w.Commit(error))
        return false;
    if (progress)
        progress(h.key, h.key);
    return true;
}

bool RunHron4(db::Database &db, THron2Dat &dat, const QString &workDir, const HronState &st,
              bool byDates, const QSqlDatabase &work, QString *error, const Progress &progress)
{
    const int dec = dat.decimals;
    db::AnalItemNames names(db);
    Hron4NameMemo memo[2][6];
    // A group's sides' rows by their values.
    Hron4DetailMap rows[2];
    Hron4FillSteps steps;
    steps.byDates = byDates;
    steps.plain = [&](bool debit, const QString &smet, const std::array<QString, 6> &codes,
                      double suma) {
        const Hron2Smet &acc = dat.Smet(smet);
        Hron4Detail d;
        d.smet = smet;
        for (int i = 0; i < acc.anals; ++i)
            d.anal[size_t(i)] = memo[debit ? 0 : 1][i].Get(names, acc.nom[i], codes[size_t(i)]);
        d.docS = RealRound(dec, suma);
        AddHron4Detail(rows[debit ? 0 : 1], std::move(d), dec);
    };
    steps.row = [&](bool debit, Hron4Detail &&d) {
        AddHron4Detail(rows[debit ? 0 : 1], std::move(d), dec);
    };
    steps.end = [&](Hron4Header &h, THron4Writer &w, QString *error) {
        // A group with rows on both sides is worth the smaller side.
        double sum[2] = {};
        for (int side = 0; side < 2; ++side)
            for (auto &kv : rows[side]) {
                kv.second.smetKey = h.key;
                sum[side] = RealRound(dec, sum[side] + kv.second.docS);
                if (!w.Detail(side == 0, kv.second))
                    return Fail(error, w.lastError());
            }
        if (!rows[0].empty() && !rows[1].empty())
            h.suma = sum[0] < sum[1] ? sum[0] : sum[1];
        rows[0].clear();
        rows[1].clear();
        return w.Header(h) || Fail(error, w.lastError());
    };
    return RunHron4Fill(db, dat, names, workDir, st, work, steps, error, progress);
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

bool StoreHron4Result(const QSqlDatabase &work, const Hron4Result &r, const QList<Hron6Doc> *docs,
                      QString *error)
{
    THron4Writer w(work, docs != nullptr);
    if (!w.Begin(error))
        return false;
    bool ok = true;
    for (const Hron4Header &x : r.headers)
        ok = ok && w.Header(x);
    for (const Hron4Detail &x : r.dt)
        ok = ok && w.Detail(true, x);
    for (const Hron4Detail &x : r.kt)
        ok = ok && w.Detail(false, x);
    if (docs)
        for (const Hron6Doc &x : *docs)
            ok = ok && w.Doc(x);
    return w.Commit(error);
}

bool StoreHron4(const QSqlDatabase &work, const Hron4Result &r, QString *error)
{
    return StoreHron4Result(work, r, nullptr, error);
}

THron4Reader::THron4Reader(const QSqlDatabase &work, bool six) : mDb(work), mSix(six) {}

int THron4Reader::Count(int key) const
{
    QSqlQuery q(mDb);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + (mSix ? "HR4SMET" : "HR6SMET") +
              (key > 0 ? " WHERE Hr4Key = ?" : ""));
    if (key > 0)
        q.addBindValue(key);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool THron4Reader::Each(int key, const Visit &visit, QString *error) const
{
    QSqlQuery h(mDb), side[2] = {QSqlQuery(mDb), QSqlQuery(mDb)}, doc(mDb);
    for (QSqlQuery *q : {&h, &side[0], &side[1], &doc})
        q->setForwardOnly(true);
    const QString table = mSix ? QStringLiteral("HR4SMET") : QStringLiteral("HR6SMET");
    auto failed = [error](const QSqlQuery &q) {
        const QString e = q.lastError().text();
        return Fail(error, e.isEmpty() ? QStringLiteral("SQLite") : e);
    };
    if (!h.prepare("SELECT Hr4Key, DtSmet, DtName, KtSmet, KtName, RefDate, Suma FROM " + table +
                   (key > 0 ? QStringLiteral(" WHERE Hr4Key = ?") : QString()) +
                   (mSix ? QStringLiteral(" ORDER BY Hr4Key")
                         : QStringLiteral(" ORDER BY DtSmet, KtSmet, RefDate"))))
        return failed(h);
    for (int i = 0; i < 2; ++i)
        if (!side[i].prepare(
                QStringLiteral("SELECT SmetKey, %1, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, "
                               "MatName, ME, Quant, ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz "
                               "FROM %2 WHERE SmetKey = ? ORDER BY AnalKey")
                    .arg(i == 0 ? "DtSmet" : "KtSmet", i == 0 ? "HR4DTAN" : "HR4KTAN")))
            return failed(side[i]);
    if (mSix && !doc.prepare(QStringLiteral(
                    "SELECT Smet, Tip, Name, Nomer, Data, Arc, ArcNumb, Opis, DocS, DDS FROM "
                    "HR6DTDOC WHERE Smet = ? ORDER BY Anal, DocKey")))
        return failed(doc);
    if (key > 0)
        h.addBindValue(key);
    if (!h.exec())
        return failed(h);
    QList<Hron4Detail> rows[2];
    QList<Hron6Doc> docs;
    while (h.next()) {
        const Hron4Header x{h.value(0).toInt(),
                            h.value(1).toString(),
                            h.value(2).toString(),
                            h.value(3).toString(),
                            h.value(4).toString(),
                            QDate::fromString(h.value(5).toString(), Qt::ISODate),
                            h.value(6).toDouble()};
        for (int i = 0; i < 2; ++i) {
            QSqlQuery &q = side[i];
            rows[i].clear();
            q.bindValue(0, x.key);
            if (!q.exec())
                return failed(q);
            while (q.next()) {
                Hron4Detail d;
                d.smetKey = q.value(0).toInt();
                d.smet = q.value(1).toString();
                for (int l = 0; l < 6; ++l)
                    d.anal[size_t(l)] = q.value(2 + l).toString();
                d.matName = q.value(8).toString();
                d.me = q.value(9).toString();
                d.quant = q.value(10).toDouble();
                d.valCode = q.value(11).toString();
                d.valS = q.value(12).toDouble();
                d.docS = q.value(13).toDouble();
                d.dostS = q.value(14).toDouble();
                d.otsS = q.value(15).toDouble();
                d.dds = q.value(16).toDouble();
                d.akciz = q.value(17).toDouble();
                rows[i] << d;
            }
        }
        docs.clear();
        if (mSix) {
            doc.bindValue(0, x.key);
            if (!doc.exec())
                return failed(doc);
            while (doc.next()) {
                Hron6Doc d;
                d.smet = doc.value(0).toInt();
                d.tip = doc.value(1).toString();
                d.name = doc.value(2).toString();
                d.nomer = doc.value(3).toString();
                d.data = QDate::fromString(doc.value(4).toString(), Qt::ISODate);
                d.arc = doc.value(5).toString();
                d.arcNumb = doc.value(6).toString();
                d.opis = doc.value(7).toString();
                d.docS = doc.value(8).toDouble();
                d.dds = doc.value(9).toDouble();
                docs << d;
            }
        }
        visit(x, rows[0], rows[1], docs);
    }
    if (h.lastError().isValid())
        return failed(h);
    return true;
}

bool ReadHron4Result(const QSqlDatabase &work, bool six, Hron4Result *out,
                     QList<Hron6Doc> *docs, QString *error)
{
    *out = {};
    if (docs)
        docs->clear();
    return THron4Reader(work, six)
        .Each(
            0,
            [&](const Hron4Header &h, const QList<Hron4Detail> &dt, const QList<Hron4Detail> &kt,
                const QList<Hron6Doc> &d) {
                out->headers << h;
                out->dt << dt;
                out->kt << kt;
                if (docs)
                    *docs << d;
            },
            error);
}

bool ReadHron4(const QSqlDatabase &work, Hron4Result *out, QString *error)
{
    return ReadHron4Result(work, false, out, nullptr, error);
}

} // namespace mirt::chrono
