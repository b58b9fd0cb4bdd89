#include "LocalDb.h"
#include "WorkTableModel.h"
#include "StrUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/mount.h>

using namespace mirt::local;

namespace {
class LocalDbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.db");
        db = Open(path, "t", true, &error);
        ASSERT_TRUE(db.isValid()) << error.toStdString();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        Close("t");
    }
    QStringList Column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QTemporaryDir dir;
    QString path, error;
    QSqlDatabase db;
};
} // namespace

TEST_F(LocalDbTest, CyrillicSortsAndFoldsInWindows1251Order)
{
    ASSERT_TRUE(ExecScript(db, "CREATE TABLE n (name VARCHAR(40) COLLATE WIN1251);\n"
                               "INSERT INTO n VALUES ('яке'), ('Бор'), ('абв'), ('Zeta'), ('Ябълка'),"
                               " ('alpha'), ('Аз');\n",
                           &error))
        << error.toStdString();
    EXPECT_EQ(Column("SELECT name FROM n ORDER BY name"),
              QStringList({"Zeta", "alpha", "Аз", "Бор", "Ябълка", "абв", "яке"}));
    EXPECT_EQ(Column("SELECT name FROM n ORDER BY name COLLATE WIN1251CI"),
              QStringList({"alpha", "Zeta", "абв", "Аз", "Бор", "Ябълка", "яке"}));
    EXPECT_EQ(Column("SELECT upper('сметка ё abc')"), QStringList({"СМЕТКА ё ABC"}));
    EXPECT_EQ(Column("SELECT count(*) FROM n WHERE name = 'АЗ' COLLATE WIN1251CI"),
              QStringList({"1"}));
}

// The collation skips the bytes two texts share and compares from the character where they
// differ; texts that differ inside a two- or three-byte character ("ё" and "я" share their
// first byte) or where one is the start of the other must still sort in code-page order.
TEST_F(LocalDbTest, CollationOrdersTextsSharingLeadingBytesByTheCodePage)
{
    const QStringList alphabet = {"4", "1", "a", "Z", "б", "в", "п", "р", "ё", "Ё", "я", "№"};
    QStringList texts;
    for (const QString &a : alphabet)
        for (const QString &b : alphabet) {
            texts << a + b;
            for (const QString &c : {QString("ё"), QString("я"), QString("1")})
                texts << a + b + c;
        }
    texts << alphabet;
    QStringList values;
    for (const QString &t : texts)
        values << "('" + t + "')";
    ASSERT_TRUE(ExecScript(db, "CREATE TABLE c (t VARCHAR(10));\nINSERT INTO c VALUES " +
                                   values.join(',') + ";\n",
                           &error))
        << error.toStdString();
    QStringEncoder cp("windows-1251");
    for (bool fold : {false, true}) {
        auto bytes = [&](const QString &t) {
            QByteArray b = cp.encode(t);
            if (fold)
                for (char &c : b) {
                    const auto u = static_cast<unsigned char>(c);
                    if ((u >= 'a' && u <= 'z') || u >= 224)
                        c = char(u - 32);
                }
            return b;
        };
        QStringList expected = texts;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString &x, const QString &y) { return bytes(x) < bytes(y); });
        QStringList got = Column(QStringLiteral("SELECT t FROM c ORDER BY t COLLATE ") +
                                 (fold ? kCollationCI : kCollation));
        // Texts equal when folded may come in either order.
        ASSERT_EQ(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_EQ(bytes(got[i]), bytes(expected[i])) << i << " " << fold;
    }
}

TEST_F(LocalDbTest, SqlRoundIsTheProgramsRoundingSoSumsOfRoundedLinesAgree)
{
    const double halves[] = {2.675, 1.005, 0.125, 0.285, 1.115, 8.345, -2.675, 1234567.895, 0.5};
    ASSERT_TRUE(ExecScript(db, "CREATE TABLE l (x FLOAT);\n", &error)) << error.toStdString();
    double expected = 0;
    QSqlQuery ins(db);
    ASSERT_TRUE(ins.prepare("INSERT INTO l VALUES (?)"));
    for (double x : halves) {
        ins.addBindValue(x);
        ASSERT_TRUE(ins.exec());
        expected += double(mirtcore::RealRound(2, x));
        QSqlQuery one(db);
        one.prepare("SELECT ROUND(?, 2)");
        one.addBindValue(x);
        ASSERT_TRUE(one.exec() && one.next());
        EXPECT_EQ(one.value(0).toDouble(), double(mirtcore::RealRound(2, x))) << x;
    }
    QSqlQuery sum(db);
    ASSERT_TRUE(sum.exec("SELECT SUM(ROUND(x, 2)), ROUND(2.5), ROUND(NULL, 2) FROM l") &&
                sum.next());
    EXPECT_DOUBLE_EQ(sum.value(0).toDouble(), expected);
    EXPECT_EQ(sum.value(1).toDouble(), 3.0);
    EXPECT_TRUE(sum.value(2).isNull());
}

TEST_F(LocalDbTest, NewPrivateFileIsOwnerOnly)
{
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                         QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(LocalDbTest, ExecScriptStopsAtTheFirstFailure)
{
    EXPECT_FALSE(ExecScript(db, "CREATE TABLE a (x INTEGER);\nCREATE TABLE a (x INTEGER);\n"
                                "CREATE TABLE b (x INTEGER);\n",
                            &error));
    EXPECT_TRUE(TableExists(db, "A"));
    EXPECT_FALSE(TableExists(db, "b"));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LocalDbTest, DamagedIndexIsFoundAndRepairedKeepingRows)
{
    ASSERT_TRUE(ExecScript(db, "PRAGMA page_size = 1024;\nVACUUM;\n"
                               "CREATE TABLE w (k INTEGER PRIMARY KEY, name VARCHAR(40));\n"
                               "CREATE INDEX w_name ON w (name);\n", &error));
    {
        QSqlQuery q(db);
        db.transaction();
        q.prepare("INSERT INTO w (name) VALUES (?)");
        for (int i = 0; i < 500; ++i) {
            q.addBindValue(QString("име %1").arg(i));
            q.exec();
        }
        db.commit();
    }
    Health h{};
    ASSERT_TRUE(VerifyTable(db, "w", &h, &error));
    EXPECT_EQ(h, Health::Ok);
    int root = Column("SELECT rootpage FROM sqlite_master WHERE name = 'w_name'").value(0).toInt();
    db = QSqlDatabase();
    Close("t");
    {
        // Scribble over the index's root page, as a crash in mid-write might.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(qint64(root - 1) * 1024 + 8);
        f.write(QByteArray(600, '\x00'));
    }
    db = Open(path, "t", true, &error);
    ASSERT_TRUE(db.isValid());
    ASSERT_TRUE(VerifyTable(db, "w", &h, &error)) << error.toStdString();
    EXPECT_EQ(h, Health::Damaged);
    ASSERT_TRUE(RepairTable(db, "w", &error)) << error.toStdString();
    ASSERT_TRUE(VerifyTable(db, "w", &h, &error));
    EXPECT_EQ(h, Health::Ok);
    EXPECT_EQ(Column("SELECT count(*) FROM w"), QStringList({"500"}));
    EXPECT_EQ(Column("SELECT count(*) FROM sqlite_master WHERE name = 'w_name'"),
              QStringList({"1"}));
}

// A grid over a large work table reads its rows a page at a time: every row, on any page and
// in any order of asking, is the row of the table's order, and a refilled table shows its new
// rows once reloaded.
TEST_F(LocalDbTest, WorkTableModelReadsTheRowsPageByPage)
{
    QSqlQuery q(db);
    // Ordered by a key of two columns whose first repeats across pages: the rows come by K
    // descending.
    ASSERT_TRUE(q.exec("CREATE TABLE W (K INTEGER PRIMARY KEY, T TEXT, G INTEGER, D INTEGER, "
                       "UNIQUE (G, D))"));
    auto fill = [&](int n, const QString &tag) {
        ASSERT_TRUE(q.exec("DELETE FROM W"));
        db.transaction();
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(q.exec(QString("INSERT INTO W VALUES (%1, '%2', %3, %4)")
                                   .arg(i)
                                   .arg(tag + QString::number(i))
                                   .arg((n - i) / 300)
                                   .arg(-i)));
        db.commit();
    };
    fill(1000, "a");
    WorkTableModel m;
    m.SetOrder({"G", "D"});
    m.SetHeaders({"Ключ", "Текст"});
    m.SetCell([](const QVariantList &row, int column, int role) {
        return role == Qt::DisplayRole ? row.value(column) : QVariant();
    });
    ASSERT_TRUE(m.SetQuery(db, "W", {"K", "T"}));
    ASSERT_EQ(m.rowCount(), 1000);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Текст");
    for (int row : {0, 999, 255, 256, 511, 700, 3, 998, 0, 512, 768, 100})
        EXPECT_EQ(m.data(m.index(row, 1)).toString(), QString("a%1").arg(1000 - row)) << row;
    EXPECT_TRUE(m.Line(1000).isEmpty());
    fill(300, "b");
    ASSERT_TRUE(m.Reload());
    ASSERT_EQ(m.rowCount(), 300);
    EXPECT_EQ(m.data(m.index(299, 0)).toInt(), 1);
    EXPECT_EQ(m.Line(0).value(1).toString(), "b300");
    EXPECT_TRUE(m.lastError().isEmpty()) << m.lastError().toStdString();

    // A jump far down finds its page by the keys alone, before or after pages already read,
    // and every row is still the one of the table's order.
    fill(6000, "c");
    ASSERT_TRUE(m.Reload());
    ASSERT_EQ(m.rowCount(), 6000);
    for (int row : {5999, 2600, 0, 4100, 4099, 1023, 1024, 3071, 5000, 5999, 511})
        EXPECT_EQ(m.Line(row).value(1).toString(), QString("c%1").arg(6000 - row)) << row;
    EXPECT_TRUE(m.lastError().isEmpty()) << m.lastError().toStdString();

    // A table gone under the grid is told, not shown as empty lines without a word.
    ASSERT_TRUE(q.exec("DROP TABLE W"));
    EXPECT_TRUE(m.Line(2000).isEmpty());
    EXPECT_FALSE(m.lastError().isEmpty());
    QString err;
    EXPECT_FALSE(m.Reload(&err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(err, m.lastError());
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(LocalDbTest, BulkInsertStoresValuesAsTheQtDriverDoes)
{
    // The work tables' bulk writes bypass Qt's binding: a text, an empty text, a null text, a
    // number and an integer must land with the same types and values as through QSqlQuery, or
    // the statements' tables (and their sorts and sums) would change with the faster writer.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE T (Src, A VARCHAR(20), B, C, D REAL, E INTEGER, "
                       "UNIQUE (Src, E))"));
    const QString sql = "INSERT INTO T (Src, A, B, C, D, E) VALUES (?, ?, ?, ?, ?, ?)";
    ASSERT_TRUE(q.prepare(sql));
    q.bindValue(0, "qt");
    q.bindValue(1, QString::fromUtf8("Доставчик ЕООД"));
    q.bindValue(2, QString(""));
    q.bindValue(3, QString());
    q.bindValue(4, 1234.56);
    q.bindValue(5, 7);
    ASSERT_TRUE(q.exec());
    {
        ASSERT_TRUE(db.transaction());
        BulkInsert b(db, sql);
        ASSERT_TRUE(b.isValid()) << b.lastError().toStdString();
        b.bind(0, QString("bulk"));
        b.bind(1, QString::fromUtf8("Доставчик ЕООД"));
        b.bind(2, QString(""));
        b.bind(3, QString());
        b.bind(4, 1234.56);
        b.bind(5, 7);
        ASSERT_TRUE(b.exec()) << b.lastError().toStdString();
        EXPECT_FALSE(b.exec()) << "the same row again breaks the unique key";
        EXPECT_FALSE(b.lastError().isEmpty());
        ASSERT_TRUE(db.commit());
    }
    const QString row = "SELECT A || '|' || typeof(A) || '|' || quote(B) || '|' || quote(C) || "
                        "'|' || D || '|' || typeof(D) || '|' || E || '|' || typeof(E) FROM T "
                        "WHERE Src = '%1'";
    const QStringList qt = Column(row.arg("qt")), bulk = Column(row.arg("bulk"));
    ASSERT_EQ(qt.size(), 1);
    EXPECT_EQ(bulk, qt);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM T"), QStringList{"2"});
    BulkInsert bad(db, "INSERT INTO NOWHERE VALUES (?)");
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.lastError().isEmpty());
}

TEST_F(LocalDbTest, BatchInsertWritesEveryLineInOrder)
{
    // The batched writer holds lines until a statement of many rows is full: a line left held
    // at the end, a value bound into the wrong line, or a failure not told would lose or change
    // work-table lines that the statements' grids and prints show.
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE B (N INTEGER UNIQUE, A VARCHAR(20), C, D REAL)"));
    const QString sql = "INSERT INTO B (N, A, C, D) VALUES (?, ?, ?, ?)";
    for (const auto &[lines, perStep] : {std::pair{0, 4}, {1, 4}, {3, 4}, {4, 4}, {9, 4}, {70, 32}}) {
        ASSERT_TRUE(q.exec("DELETE FROM B"));
        ASSERT_TRUE(db.transaction());
        {
            BatchInsert b(db, sql, perStep);
            ASSERT_TRUE(b.isValid()) << b.lastError().toStdString();
            for (int i = 0; i < lines; ++i) {
                b.bind(0, i);
                if (i % 2)
                    b.bindUtf8(1, QString::fromUtf8("Доставчик %1").arg(i).toUtf8());
                else
                    b.bind(1, QString::fromUtf8("Клиент %1").arg(i));
                b.bind(2, i % 3 ? QString("") : QString());
                b.bind(3, i / 4.0);
                ASSERT_TRUE(b.exec()) << b.lastError().toStdString();
            }
            ASSERT_TRUE(b.flush()) << b.lastError().toStdString();
        }
        ASSERT_TRUE(db.commit());
        QStringList want;
        for (int i = 0; i < lines; ++i)
            want << QString::fromUtf8(i % 2 ? "%1|Доставчик %1|%2|%3" : "%1|Клиент %1|%2|%3")
                        .arg(i)
                        .arg(i % 3 ? "''" : "NULL")
                        .arg(i);
        EXPECT_EQ(Column("SELECT N || '|' || A || '|' || quote(C) || '|' || CAST(D * 4 AS INTEGER) "
                         "FROM B ORDER BY rowid"),
                  want)
            << lines << " lines, " << perStep << " a step";
    }
    // A line that breaks the unique key fails its step, held or not.
    for (int perStep : {1, 3}) {
        ASSERT_TRUE(q.exec("DELETE FROM B"));
        ASSERT_TRUE(db.transaction());
        BatchInsert b(db, sql, perStep);
        bool ok = true;
        for (int i : {1, 2, 1}) {
            b.bind(0, i);
            b.bind(1, QString("x"));
            b.bind(2, QString());
            b.bind(3, 0.0);
            ok = ok && b.exec();
        }
        ok = ok && b.flush();
        EXPECT_FALSE(ok) << perStep;
        EXPECT_FALSE(b.lastError().isEmpty());
        db.rollback();
    }
    BatchInsert bad(db, "INSERT INTO NOWHERE VALUES (?)");
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.lastError().isEmpty());
}

// A full disk under the work tables read as a bare engine text, or as damage. On a small
// file system (mounted here when the process may, skipped otherwise) the write that meets the
// end says there is no space and names the file.
TEST(LocalDbDisk, AWriteOnAFullDiskSaysSoWithTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray where = QFile::encodeName(dir.path());
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    QString error, shown;
    {
        const QString path = dir.filePath("w.db");
        QSqlDatabase db = Open(path, "full", true, &error);
        ASSERT_TRUE(db.isValid()) << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE T (V BLOB)"));
        ASSERT_TRUE(q.prepare("INSERT INTO T VALUES (?)"));
        for (int i = 0; i < 100 && shown.isEmpty(); ++i) {
            q.addBindValue(QByteArray(16 * 1024, char('a' + i % 26)));
            if (!q.exec())
                shown = ErrorText(db, q.lastError());
        }
        EXPECT_TRUE(shown.startsWith(DiskFullText(path))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("повреден")));
    }
    Close("full");
    ::umount2(where.constData(), MNT_DETACH);
    EXPECT_FALSE(shown.isEmpty()) << "the file system never filled";
}

// A grid over a statement's lines held every line; the model over the work table reads pages
// as they are asked for, and a line far down, one back up or one of a selection must still be
// the line written there, in the order written.
TEST_F(LocalDbTest, WorkTableModelReadsTheLinesAPageAtATime)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE L (K TEXT, N INTEGER, V REAL)"));
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(q.prepare("INSERT INTO L VALUES (?, ?, ?)"));
    // Written out of key order: the model keeps the order written.
    for (int i = 0; i < 1300; ++i) {
        q.bindValue(0, i % 3 == 0 ? "a" : "b");
        q.bindValue(1, 1300 - i);
        q.bindValue(2, i / 4.0);
        ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(db.commit());
    WorkTableModel m;
    ASSERT_TRUE(m.SetQuery(db, "L", {"N", "V"}));
    m.SetHeaders({"Номер", "Стойност"});
    EXPECT_EQ(m.rowCount(), 1300);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Стойност");
    for (int row : {1299, 0, 700, 513, 512, 511, 1299})
        EXPECT_EQ(m.index(row, 0).data().toInt(), 1300 - row) << row;
    EXPECT_DOUBLE_EQ(m.Line(1297).value(1).toDouble(), 1297 / 4.0);
    EXPECT_TRUE(m.Line(1300).isEmpty());

    ASSERT_TRUE(m.SetQuery(db, "L", {"N"}, "K = ?", {"a"}));
    EXPECT_EQ(m.rowCount(), 434);
    EXPECT_EQ(m.index(433, 0).data().toInt(), 1300 - 1299);
    EXPECT_EQ(m.index(1, 0).data().toInt(), 1300 - 3);
    m.SetCell([](const QVariantList &line, int, int role) {
        return role == Qt::DisplayRole ? QVariant("#" + line[0].toString()) : QVariant();
    });
    EXPECT_EQ(m.index(0, 0).data().toString(), "#1300");

    // Segments follow one another, each in the order written, across its pages.
    m.SetCell({});
    ASSERT_TRUE(m.SetSegments(db, "L", {"N"}, "K = ?", {{"b"}, {"c"}, {"a"}}));
    EXPECT_EQ(m.rowCount(), 1300);
    EXPECT_EQ(m.index(0, 0).data().toInt(), 1300 - 1);
    EXPECT_EQ(m.index(865, 0).data().toInt(), 1300 - 1298);
    EXPECT_EQ(m.index(866, 0).data().toInt(), 1300) << "the first line of the third segment";
    EXPECT_EQ(m.Line(866).last().toInt(), 2);
    EXPECT_EQ(m.index(1299, 0).data().toInt(), 1);
    EXPECT_EQ(m.index(600, 0).data().toInt(), 1300 - (600 / 2 * 3 + 1));

    QString err;
    EXPECT_FALSE(m.SetQuery(db, "MISSING", {"N"}, {}, {}, 0, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(m.lastError(), err);
    EXPECT_EQ(m.rowCount(), 0);
}

// A documents grid held every row of its query as the user scrolled; over a copy of the
// query's rows the model must show them in the query's own order, ties as the query leaves
// them, under the query's column names, and a query that cannot run must be told.
TEST_F(LocalDbTest, WorkTableModelShowsASelectInItsOwnOrder)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE D (Tip TEXT, Numb INTEGER, Suma REAL)"));
    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(q.prepare("INSERT INTO D VALUES (?, ?, ?)"));
    for (int i = 0; i < 1500; ++i) {
        q.bindValue(0, QString("т%1").arg(i % 7));
        q.bindValue(1, (i * 37) % 11);
        q.bindValue(2, i / 8.0);
        ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(db.commit());
    const QString select = "SELECT Numb, Tip, Suma FROM D WHERE Numb <> ? ORDER BY Tip DESC";
    QStringList expected;
    ASSERT_TRUE(q.prepare(select));
    q.bindValue(0, 3);
    ASSERT_TRUE(q.exec());
    while (q.next())
        expected << q.value(0).toString() + '|' + q.value(1).toString() + '|' +
                        q.value(2).toString();
    q.finish();
    // A grid beside it still reading its own query (a statement left open on the connection).
    QSqlQuery open(db);
    ASSERT_TRUE(open.exec("SELECT Tip FROM D"));
    ASSERT_TRUE(open.next());
    {
        WorkTableModel m;
        ASSERT_TRUE(m.SetSelect(db, select, {3}, &error)) << error.toStdString();
        ASSERT_TRUE(m.SetSelect(db, select, {3}, &error)) << error.toStdString();
        ASSERT_EQ(m.rowCount(), expected.size());
        EXPECT_EQ(m.columnCount(), 3);
        EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Tip");
        EXPECT_EQ(m.ColumnOf("Suma"), 2);
        QStringList shown(expected.size());
        for (int row : {1300, 0, 700, 1, 1363, 512, 511})
            shown[row] = m.index(row, 0).data().toString() + '|' +
                         m.index(row, 1).data().toString() + '|' +
                         m.index(row, 2).data().toString();
        for (int row = 0; row < m.rowCount(); ++row) {
            const QSqlRecord r = m.Record(row);
            const QString line = r.value("Numb").toString() + '|' + r.value("Tip").toString() +
                                 '|' + r.value("Suma").toString();
            EXPECT_EQ(line, expected[row]) << row;
            if (!shown[row].isEmpty()) {
                EXPECT_EQ(shown[row], expected[row]) << row;
            }
        }
        EXPECT_TRUE(m.lastError().isEmpty()) << m.lastError().toStdString();

        QString err;
        EXPECT_FALSE(m.SetSelect(db, "SELECT Nothing FROM D", {}, &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(m.lastError(), err);
        EXPECT_EQ(m.rowCount(), 0);
        EXPECT_EQ(m.columnCount(), 0) << "no columns of the select before it";
        ASSERT_TRUE(m.SetSelect(db, select, {3}));
        EXPECT_EQ(m.rowCount(), expected.size());
        ASSERT_TRUE(open.next());
        open.finish();
    }
    // The copies go with the model, the ones it could not drop while the other grid read too.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'"),
              QStringList{"0"});
}

// A bulk write that keeps a table's unique index during its inserts pays for it row by row;
// with the index set aside and built after, the table must end with the same index, and lines
// that break it must fail the build rather than be kept.
TEST_F(LocalDbTest, IndexesSetAsideComeBackAsTheyWere)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE U (A TEXT COLLATE WIN1251, B INTEGER)"));
    ASSERT_TRUE(q.exec("CREATE UNIQUE INDEX U_Primary ON U (A, B)"));
    const QStringList before = Column("SELECT sql FROM sqlite_master WHERE tbl_name = 'U' AND "
                                      "type = 'index'");
    ASSERT_TRUE(db.transaction());
    QStringList defs;
    ASSERT_TRUE(DropIndexes(db, "U", &defs, &error)) << error.toStdString();
    EXPECT_EQ(defs, before);
    EXPECT_TRUE(Column("SELECT name FROM sqlite_master WHERE tbl_name = 'U' AND type = 'index'")
                    .isEmpty());
    ASSERT_TRUE(q.exec("INSERT INTO U VALUES ('а', 1), ('а', 2)"));
    ASSERT_TRUE(CreateIndexes(db, defs, &error)) << error.toStdString();
    ASSERT_TRUE(db.commit());
    EXPECT_EQ(Column("SELECT sql FROM sqlite_master WHERE tbl_name = 'U' AND type = 'index'"),
              before);
    EXPECT_FALSE(q.exec("INSERT INTO U VALUES ('а', 1)")) << "still unique";

    ASSERT_TRUE(db.transaction());
    ASSERT_TRUE(DropIndexes(db, "U", &defs, &error));
    ASSERT_TRUE(q.exec("INSERT INTO U VALUES ('а', 1)"));
    EXPECT_FALSE(CreateIndexes(db, defs, &error));
    EXPECT_FALSE(error.isEmpty());
    db.rollback();
    EXPECT_EQ(Column("SELECT COUNT(*) FROM U"), QStringList{"2"});
    EXPECT_EQ(Column("SELECT sql FROM sqlite_master WHERE tbl_name = 'U' AND type = 'index'"),
              before);
}

// A work table refilled for a statement: a fill that gives up, or lines the table's unique
// index refuses, leave the old lines and the index as they were and say why.
TEST_F(LocalDbTest, ARefilledTableIsWholeOrAsItWas)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE R (A TEXT COLLATE WIN1251, B INTEGER)"));
    ASSERT_TRUE(q.exec("CREATE UNIQUE INDEX R_Primary ON R (A)"));
    ASSERT_TRUE(q.exec("INSERT INTO R VALUES ('старо', 1)"));
    const auto refill = [&](const QStringList &lines, bool giveUp) {
        return RefillTable(
            db, "R", "INSERT INTO R (A, B) VALUES (?, ?)",
            [&](BulkInsert &put, QString *err) {
                for (int i = 0; i < lines.size(); ++i) {
                    put.bind(0, lines[i]);
                    put.bind(1, i);
                    if (!put.exec()) {
                        *err = put.lastError();
                        return false;
                    }
                }
                if (giveUp)
                    *err = "прекъснато";
                return !giveUp;
            },
            &error);
    };
    error.clear();
    EXPECT_FALSE(refill({"а", "б"}, true));
    EXPECT_EQ(error, "прекъснато");
    error.clear();
    EXPECT_FALSE(refill({"а", "а"}, false)) << "the unique index refuses the second line";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Column("SELECT A FROM R"), QStringList{"старо"});
    ASSERT_TRUE(refill({"а", "б", "в"}, false)) << error.toStdString();
    EXPECT_EQ(Column("SELECT A FROM R ORDER BY B"), (QStringList{"а", "б", "в"}));
    EXPECT_EQ(Column("SELECT name FROM sqlite_master WHERE tbl_name = 'R' AND type = 'index'"),
              QStringList{"R_Primary"});
}
