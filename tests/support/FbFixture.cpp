/*
 * Creates a throwaway main database, fills it with a small chart and posts or deletes documents in
 * it, so that tests can compare the resulting rows. The FbDatabase constructor prepares the
 * process, creates the file and opens it, and its Database is then passed to the free functions.
 * Posting hands keys down a chain: UPDATE_DOC yields the document key, NEWLINK a link key per
 * side, and UPDATE_CONT takes these and yields the key that the quantity lines carry. Posting and
 * deleting leave the commit to the caller, while loadSmallChart commits its own work.
 */
#include "FbFixture.h"

#include "LedgerCheck.h"
#include "MainDbCreator.h"
#include "StoredProc.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlRecord>

namespace mirt::test {

void prepareFirebird()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // An application made by the test's own main is kept, since Qt allows one instance per
    // process.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps referring to argc and argv for its whole life, so they are
        // static. The object itself is never deleted and lasts until the process ends.
        static int argc = 1;
        static char name[] = "mirt_test";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    // A lock directory given from outside wins. Otherwise the static QTemporaryDir keeps the
    // directory in place until the process exits, longer than a single FbDatabase lives.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        static QTemporaryDir lock(QDir::tempPath() + QStringLiteral("/mirt-fblock-XXXXXX"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock.path()));
    }
}

// Each early return leaves mOk false and mError set, and mDb is still null at that point, so db()
// may be used only after ok() has returned true.
FbDatabase::FbDatabase()
{
    prepareFirebird();
    mDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mirt-fb-XXXXXX"));
    if (!mDir->isValid()) {
        mError = QStringLiteral("no temporary directory");
        return;
    }
    mPath = mDir->filePath(QStringLiteral("MIRTUZA.FDB"));
    const auto r = mirt::seed::createMainDatabase(mPath);
    if (r.status != mirt::seed::CreateStatus::Created) {
        mError = r.message;
        return;
    }
    mDb = std::make_unique<mirt::db::Database>();
    mOk = reopen();
}

FbDatabase::~FbDatabase()
{
    // The database is closed before the members are destroyed. mDb then goes before mDir, because
    // members are destroyed in reverse order of declaration, and the directory is deleted last.
    close();
}

void FbDatabase::close()
{
    // mDb is null when the constructor gave up early, and the destructor still comes through here.
    if (mDb)
        mDb->close();
}

// Opens the same file again through the same Database object, so it needs a constructor that got
// as far as creating mDb. Only the constructor stores the result in mOk; a later caller must look
// at the return value.
bool FbDatabase::reopen()
{
    if (!mDb->open(mPath, QString())) {
        mError = mDb->lastError();
        return false;
    }
    return true;
}

QStringList FbDatabase::problems(int year, bool openingsFromPostings)
{
    return mirt::db::ledgerProblems(*mDb, year, openingsFromPostings);
}

// Accounts go in through UPDATE_SMETDEF and the registers by plain INSERT, all under one
// WriteGuard. Any failure returns false before the commit, so the chart is committed whole or not
// at all.
bool FbDatabase::loadSmallChart(QString *error)
{
    mirt::db::Database &d = *mDb;
    mirt::db::WriteGuard g(d.IBTrans());
    QSqlQuery q = d.query();
    struct Acc
    {
        // anals is the number of levels and anal1 the nomenclature of level 1. Account 302 with 1,
        // 1, 3, 2 thus has one level, taken from nomenclature 3, and natural units of kind 2.
        const char *code, *name;
        int status, anals, anal1, quant;
    };
    const Acc accounts[] = {
        {"302", "Материали", 1, 1, 3, 2},          {"401", "Доставчици", 2, 1, 8, 0},
        {"501", "Каса в левове", 1, 0, 0, 0},      {"503", "Разплащателна сметка", 1, 0, 0, 1},
        {"702", "Приходи от продажби", 2, 0, 0, 0}, {"4531", "ДДС покупки", 0, 0, 0, 0},
        {"4532", "ДДС продажби", 0, 0, 0, 0},
    };
    mirt::db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
    bool ok = g.ok();
    for (const Acc &a : accounts) {
        if (!ok)
            break;
        // One procedure object serves all the accounts, so the values of the previous account are
        // cleared first.
        sp.clear();
        sp.setParam("SMETKA", QString::fromUtf8(a.code));
        sp.setParam("NAME", QString::fromUtf8(a.name));
        sp.setParam("STATUS", a.status);
        sp.setParam("GODEND", 0);
        sp.setParam("SUBSMETS", 0);
        sp.setParam("ANALS", a.anals);
        sp.setParam("ANAL1", a.anal1);
        // No account of this chart has more than one level, so the nomenclatures of levels 2 to 6
        // are zero.
        for (int i = 2; i <= 6; ++i)
            sp.setParam(QStringLiteral("ANAL%1").arg(i), 0);
        sp.setParam("QUANT", a.quant);
        ok = sp.ExecProc();
        if (!ok && error)
            *error = sp.lastError();
    }
    // sampleDocument relies on codes from these rows: object 1 of nomenclature 3, contractor 1,
    // currency EURO and material 1125. MAT_KEY is the kind followed by the code, so kind 1 and
    // code 125 give "1125".
    const QList<std::pair<QString, QVariantList>> rows = {
        {"INSERT INTO NOM VALUES (?, ?, ?, ?, ?)", {3, "1", "Склад 1", 0, "СКЛАД 1"}},
        {"INSERT INTO NOM VALUES (?, ?, ?, ?, ?)", {3, "2", "Склад 2", 0, "СКЛАД 2"}},
        {"INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX) VALUES (?, ?, ?, ?)",
         {"1", "Доставчик ЕООД", "ДОСТАВЧИК ЕООД", 1}},
        {"INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, KONT_INDEX) VALUES (?, ?, ?, ?)",
         {"2", "Клиент АД", "КЛИЕНТ АД", 2}},
        {"INSERT INTO VAL (VAL_CODE, VAL_NAME, VALNAME, VAL_ME, VAL_BNB) VALUES (?, ?, ?, ?, ?)",
         {"EURO", "Евро", "ЕВРО", 1, 1.95583}},
        {"INSERT INTO VAL (VAL_CODE, VAL_NAME, VALNAME, VAL_ME, VAL_BNB) VALUES (?, ?, ?, ?, ?)",
         {"USD", "Щатски долар", "ЩАТСКИ ДОЛАР", 1, 1.8}},
        {"INSERT INTO MAT (MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY, MAT_INDEX, MATNAME) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, "125", "Брашно", "кг", "1125", 1125, "БРАШНО"}},
        {"INSERT INTO MAT (MAT_VID, MAT_CODE, MAT_NAME, MAT_ME, MAT_KEY, MAT_INDEX, MATNAME) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {1, "126", "Захар", "кг", "1126", 1126, "ЗАХАР"}},
        {"INSERT INTO SPECSMET VALUES (?, ?)", {"4531", "4531"}},
        {"INSERT INTO SPECSMET VALUES (?, ?)", {"4532", "4532"}},
        {"INSERT INTO SPECSMET VALUES (?, ?)", {"401", "401"}},
        {"INSERT INTO SPECSMET VALUES (?, ?)", {"501", "501"}},
        {"INSERT INTO SPECSMET VALUES (?, ?)", {"503", "503"}},
    };
    for (const auto &r : rows) {
        // Stopping at the first failed row keeps its error text from being replaced by a later
        // one.
        if (!ok)
            break;
        ok = d.exec(q, r.first, r.second);
        if (!ok && error)
            *error = d.lastError();
    }
    if (!ok)
        return false;
    if (!g.commit()) {
        if (error)
            *error = g.lastError();
        return false;
    }
    return true;
}

namespace {

// The account's kind of natural units and object level (the last level of nomenclature 3 or 5,
// else level 1 when the account has levels).
struct AccInfo
{
    // Zero in obektAnal means that the account has no levels at all.
    int quant = 0, obektAnal = 0, obektNom = 0;
};

// A failed query and an account that is not in SMETDEF both end in the same message and false. The
// error pointer is written without a check, so it must not be null.
bool accountInfo(mirt::db::Database &db, const QString &smet, AccInfo *info, QString *error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("SELECT SDEF_QUANT, SDEF_ANALS, SDEF_ANAL1, SDEF_ANAL2, "
                                "SDEF_ANAL3, SDEF_ANAL4, SDEF_ANAL5, SDEF_ANAL6 FROM SMETDEF "
                                "WHERE SDEF_SMETKA = ?"),
                 {smet}) ||
        !q.next()) {
        *error = QStringLiteral("Непозната сметка ") + smet + QLatin1Char(' ') + db.lastError();
        return false;
    }
    // Column 0 is the kind of units, column 1 the number of levels, and columns 2 to 7 the
    // nomenclatures of levels 1 to 6. Level l is therefore read from column 1 + l.
    info->quant = q.value(0).toInt();
    const int anals = q.value(1).toInt();
    // A later match overwrites an earlier one. Levels with nomenclatures 3, 8, 5 would give object
    // level 3 and nomenclature 5.
    for (int l = 1; l <= anals; ++l) {
        const int nom = q.value(1 + l).toInt();
        if (nom == 3 || nom == 5) {
            info->obektAnal = l;
            info->obektNom = nom;
        }
    }
    // Account 401 has the single level 8, which is neither 3 nor 5, so it gets level 1 and
    // nomenclature 8. Account 501 has no levels and keeps both zeros.
    if (info->obektAnal == 0 && anals > 0) {
        info->obektAnal = 1;
        info->obektNom = q.value(2).toInt();
    }
    return true;
}

// Returns the link key for one side of a posting. Zero stands for failure, and postDocument tests
// for it.
int newLink(mirt::db::Database &db, const Side &s, QString *error)
{
    AccInfo info;
    if (!accountInfo(db, s.smet, &info, error))
        return 0;
    mirt::db::StoredProc sp(db, QStringLiteral("NEWLINK"));
    sp.setParam("WSMETKA", s.smet);
    // value() gives an empty string past the end of the list, so a side names only the levels it
    // has.
    for (int i = 1; i <= 6; ++i)
        sp.setParam(QStringLiteral("WANAL%1").arg(i), s.anal.value(i - 1));
    sp.setParam("WQUANTSET", info.quant);
    sp.setParam("WOBEKTANAL", info.obektAnal);
    sp.setParam("WOBEKTNOM", info.obektNom);
    sp.setParam("OLDLINKKEY", 0);
    if (!sp.ExecProc()) {
        *error = sp.lastError();
        return 0;
    }
    return sp.param("LINK_KEY").toInt();
}

} // namespace

// The codes used here exist only after loadSmallChart.
DocSpec sampleDocument()
{
    DocSpec d;
    Posting stock;
    stock.dt = {QStringLiteral("302"), {QStringLiteral("1")}, {}};
    stock.dt.lines << QtyLine{false, QStringLiteral("1125"), 10, 100.00, 0};
    stock.kt = {QStringLiteral("401"), {QStringLiteral("1")}, {}};
    stock.suma = 100.00;
    Posting cash;
    cash.dt = {QStringLiteral("503"), {}, {}};
    // 100 EURO at 1.95583 make 195.583, which is 195.58 at two decimals, the same amount as the
    // posting's suma.
    cash.dt.lines << QtyLine{true, QStringLiteral("EURO"), 100, 195.58, 1.95583};
    cash.kt = {QStringLiteral("501"), {}, {}};
    cash.suma = 195.58;
    d.postings << stock << cash;
    return d;
}

// The first failing call ends the work with 0, but rows written before it stay in the open
// transaction, so the caller should roll back and not commit. The error pointer must not be null.
int postDocument(mirt::db::Database &db, const DocSpec &doc, QString *error)
{
    // The document row is written before its postings and already carries their sum, so it is
    // added up first. For the sample that is 100.00 + 195.58 = 295.58.
    double total = 0;
    for (const Posting &p : doc.postings)
        total += p.suma;
    mirt::db::StoredProc up(db, QStringLiteral("UPDATE_DOC"));
    up.setParam("FLOWGOD", doc.year);
    up.setParam("FLOWMES", doc.month);
    up.setParam("DOCSTATUS", doc.docStatus);
    up.setParam("DOCTYPE", doc.type);
    up.setParam("DOCNUMB", doc.numb);
    up.setParam("DOCDATE", doc.date);
    up.setParam("DOCARC", doc.arc);
    up.setParam("DOCARCN", doc.arcn);
    up.setParam("DOCTEXT", doc.text);
    up.setParam("DOCSUMA", total);
    up.setParam("DOCDDS", 0.0);
    up.setParam("DOCOPERATOR", QStringLiteral("Тест"));
    // Noon of the document date, not the clock, so the same DocSpec passes the same value on every
    // run.
    up.setParam("DOCLASTMODI", QDateTime(doc.date, QTime(12, 0)));
    up.setParam("DOCKEY", doc.docKey);
    // The same accounting date goes to UPDATE_DOC here and to UPDATE_CONT as DOCACC below.
    const QDate accDate = doc.accDate.isValid() ? doc.accDate : doc.date;
    up.setParam("ACCDATE", accDate);
    up.setParam("OLDDOCKEY", 0);
    if (!up.ExecProc()) {
        *error = up.lastError();
        return 0;
    }
    const int docKey = up.param("RDOCKEY").toInt();
    mirt::db::StoredProc uc(db, QStringLiteral("UPDATE_CONT"));
    mirt::db::StoredProc uv(db, QStringLiteral("UPDATE_VDOC"));
    mirt::db::StoredProc um(db, QStringLiteral("UPDATE_MDOC"));
    int statia = 1;
    for (const Posting &p : doc.postings) {
        // Both links must exist before UPDATE_CONT, which takes their keys. The credit link is not
        // tried after a failed debit link, so the first error text survives.
        const int dtKey = newLink(db, p.dt, error);
        const int ktKey = dtKey ? newLink(db, p.kt, error) : 0;
        if (!dtKey || !ktKey)
            return 0;
        uc.clear();
        uc.setParam("WYEAR", doc.year);
        uc.setParam("WMESEC", doc.month);
        uc.setParam("DOCKEY", docKey);
        uc.setParam("STATIA", statia);
        uc.setParam("DTKEY", dtKey);
        uc.setParam("KTKEY", ktKey);
        uc.setParam("DOCSTATUS", 0);
        uc.setParam("DOCTYPE", doc.type);
        uc.setParam("DOCNUMB", doc.numb);
        uc.setParam("DOCDATE", doc.date);
        uc.setParam("DOCARC", doc.arc);
        uc.setParam("DOCARCN", doc.arcn);
        uc.setParam("DTSMET", p.dt.smet);
        uc.setParam("KTSMET", p.kt.smet);
        for (int i = 1; i <= 6; ++i) {
            uc.setParam(QStringLiteral("DTANAL%1").arg(i), p.dt.anal.value(i - 1));
            uc.setParam(QStringLiteral("KTANAL%1").arg(i), p.kt.anal.value(i - 1));
        }
        uc.setParam("SUMA", p.suma);
        uc.setParam("DDSSUMA", 0.0);
        uc.setParam("CONTKEY", 0);
        uc.setParam("OLDCONTKEY", 0);
        uc.setParam("DOCACC", accDate);
        if (!uc.ExecProc()) {
            *error = uc.lastError();
            return 0;
        }
        const int contKey = uc.param("RCONTKEY").toInt();
        // Side 1 is debit and side 2 credit. The number is passed as TIPKONT and also picks the
        // link key given as ANALKEY.
        for (int side = 1; side <= 2; ++side) {
            const Side &s = side == 1 ? p.dt : p.kt;
            for (const QtyLine &l : s.lines) {
                // The line's kind chooses between two reused procedure objects, hence the clear()
                // before the parameters of each line are set.
                mirt::db::StoredProc &sp = l.currency ? uv : um;
                sp.clear();
                sp.setParam("WYEAR", doc.year);
                sp.setParam("WMESEC", doc.month);
                sp.setParam("DOCKEY", docKey);
                sp.setParam("CONTKEY", contKey);
                sp.setParam("TIPKONT", side);
                sp.setParam("QUANT", l.quant);
                sp.setParam("DOCST", l.value);
                sp.setParam("DOSTST", l.value);
                sp.setParam("ANALKEY", side == 1 ? dtKey : ktKey);
                if (l.currency) {
                    sp.setParam("VALKEY", l.code);
                    sp.setParam("VALME", 1);
                    sp.setParam("BNBKURS", l.rate);
                } else {
                    // A stock line has no currency: its key is empty, VALST is zero, and the rate
                    // of the QtyLine is not used.
                    sp.setParam("MATKEY", l.code);
                    sp.setParam("VALKEY", QString());
                    sp.setParam("VALST", 0.0);
                }
                if (!sp.ExecProc()) {
                    *error = sp.lastError();
                    return 0;
                }
            }
        }
        // Postings are numbered 1, 3, 5 and so on; the two of the sample get 1 and 3.
        statia += 2;
    }
    return docKey;
}

bool deleteDocument(mirt::db::Database &db, int docKey, bool eraseDoc, bool eraseDds,
                    QString *error)
{
    mirt::db::StoredProc sp(db, QStringLiteral("DELETE_DOC"));
    sp.setParam("DOCKEY", docKey);
    sp.setParam("DDSREG", 1);
    sp.setParam("ERASEDDS", eraseDds ? 1 : 0);
    sp.setParam("ERASEDOC", eraseDoc ? 1 : 0);
    if (!sp.ExecProc()) {
        *error = sp.lastError();
        return false;
    }
    return true;
}

QStringList tableRows(mirt::db::Database &db, const QString &table)
{
    QStringList out;
    QSqlQuery q = db.query();
    // The table name comes from the test itself, never from input.
    if (!q.exec(QStringLiteral("SELECT * FROM ") + table))
        return {QStringLiteral("error: ") + mirt::db::errorText(q.lastError())};
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            cells << r.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes two snapshots comparable whatever order the engine returned the rows in. The
    // order is that of text, so a row starting with "10" comes before one starting with "2".
    out.sort();
    return out;
}

int openWriteTransactions(mirt::db::Database &db)
{
    // The monitoring tables are a snapshot per transaction: a fresh one when none is open.
    const bool own = !db.IBTrans().InTransaction();
    if (own && !db.IBTrans().StartTransaction())
        return -1;
    QSqlQuery q = db.query();
    // The filter leaves out transactions of other connections. Both the query and the fetch must
    // succeed, otherwise the result is -1, which cannot be mistaken for a count of zero.
    const int n = db.exec(q, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE "
                                            "MON$ATTACHMENT_ID = CURRENT_CONNECTION AND "
                                            "MON$READ_ONLY = 0")) &&
                          q.next()
                      ? q.value(0).toInt()
                      : -1;
    // The count has been read by now, and the query lets go of its result before the transaction
    // may be committed.
    q.finish();
    // Only a transaction started here is ended; one that the caller had open stays open.
    if (own)
        db.IBTrans().Commit();
    return n;
}

QStringList queryRows(mirt::db::Database &db, const QString &sql, const QVariantList &values)
{
    // A transaction started here is left open on return, unlike in openWriteTransactions, so later
    // reads run in it until the caller ends it.
    if (!db.IBTrans().InTransaction() && !db.IBTrans().StartTransaction())
        return {QStringLiteral("error: ") + db.IBTrans().lastError()};
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, values))
        return {QStringLiteral("error: ") + db.lastError()};
    QStringList out;
    while (q.next()) {
        QStringList cells;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            cells << r.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace mirt::test
