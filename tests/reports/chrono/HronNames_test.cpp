// The item names of statements 2, 4 and 6 on a real main database: the names shown are the
// registers' names, and a run's queries do not grow with the number of items it names.
#include "Hron6.h"

#include "FbDriver.h"
#include "HronLedger.h"
#include "LocalDb.h"

#include <QTemporaryDir>

using namespace mirt::chrono;
using mirt::test::DocSpec;
using mirt::test::Posting;
using mirt::test::QtyLine;

namespace {

constexpr int kMany = 12;

// Contractor `code` owes the cash desk.
Posting Owed(const QString &code, double suma)
{
    Posting p;
    p.dt = {"401", {code}, {}};
    p.kt = {"501", {}, {}};
    p.suma = suma;
    return p;
}

// Material 1125 of object 1 delivered by contractor 1.
Posting Stock()
{
    Posting p;
    p.dt = {"302", {"1"}, {QtyLine{false, "1125", 2, 20, 0}}};
    p.kt = {"401", {"1"}, {}};
    p.suma = 20;
    return p;
}

QString Code(int i)
{
    return QStringLiteral("K%1").arg(i, 2, 10, QChar('0'));
}

// A month's contractors, in their codes' order: March names one, April kMany and a code no
// register row has.
QStringList Codes(int month)
{
    if (month == 3)
        return {Code(1)};
    QStringList codes;
    for (int i = 1; i <= kMany; ++i)
        codes << Code(i);
    return codes << QStringLiteral("K99");
}

QString NameOf(const QString &code)
{
    return code == "K99" ? QString() : "Фирма " + code.mid(1);
}

} // namespace

class HronNamesTest : public mirt::test::HronLedgerSuite<HronNamesTest>
{
protected:
    static void SetUpTestSuite()
    {
        HronLedgerSuite::SetUpTestSuite();
        {
            mirt::db::Database &d = db();
            mirt::db::WriteGuard g(d.IBTrans());
            QSqlQuery q = d.query();
            for (int i = 1; i <= kMany; ++i)
                ASSERT_TRUE(d.exec(q,
                                   "INSERT INTO KONTR (KONT_CODE, KONT_NAME, KONTNAME, "
                                   "KONT_INDEX) VALUES (?, ?, ?, ?)",
                                   {Code(i), NameOf(Code(i)), NameOf(Code(i)).toUpper(), 10 + i}))
                    << d.lastError().toStdString();
            ASSERT_TRUE(g.commit());
        }
        QList<DocSpec> docs;
        for (int month : {3, 4}) {
            DocSpec doc;
            doc.month = month;
            doc.date = QDate(2024, month, 10);
            doc.numb = QString::number(month);
            doc.postings = {Stock()};
            for (const QString &c : Codes(month))
                doc.postings << Owed(c, 10);
            docs << doc;
        }
        PostDocs(docs, {{2, "ФАКТУРА", "Фактура", 0, "ФАКТУРА"}}, &sDocKeys);
    }
    static HronState Month(int month)
    {
        HronState st = March();
        st.period.startMes = st.period.endMes = month;
        return st;
    }
    static inline QList<int> sDocKeys;
};

// Every item was named by a query of its own (540 a run at scale, and one prepared per item in
// statement 2), so a run's queries grew with the items it names. The names now come from one
// read of each register: the month naming kMany contractors runs the queries of the month
// naming one, and every name is the register's (a code without a register row stays unnamed).
TEST_F(HronNamesTest, NamesComeFromTheRegistersInAFixedNumberOfQueries)
{
    QTemporaryDir dir;
    QString err;
    QSqlDatabase work = mirt::local::Open(dir.path() + "/MirtMain.db", "hron-names", false, &err);
    ASSERT_TRUE(work.isValid()) << err.toStdString();
    ASSERT_TRUE(CreateHron6Tables(work, nullptr, &err)) << err.toStdString();
    ASSERT_TRUE(CreateHron4Tables(work, nullptr, &err)) << err.toStdString();
    const QStringList kinds = {"Справка 2", "Справка 4", "Справка 6"};
    QMap<QString, qint64> queries[2];
    for (int m = 0; m < 2; ++m) {
        const int month = 3 + m;
        for (const QString &kind : kinds) {
            SCOPED_TRACE((kind + " месец " + QString::number(month)).toStdString());
            THron2Dat dat(db());
            QStringList debit, stock;
            const qint64 before = mirt::db::executedStatements();
            if (kind == "Справка 2") {
                QList<Hron2Line> lines;
                ASSERT_TRUE(dat.Lines(sDocKeys[m], "401", "501", true, &lines, &err))
                    << err.toStdString();
                for (const Hron2Line &l : lines)
                    debit << l.names[0];
                ASSERT_TRUE(dat.Lines(sDocKeys[m], "302", "401", true, &lines, &err))
                    << err.toStdString();
                for (const Hron2Line &l : lines)
                    stock << l.names[0] + "|" + l.matName + "|" + l.me;
            } else {
                Hron6Result r;
                if (kind == "Справка 4")
                    ASSERT_TRUE(RunHron4(db(), dat, fb->dir(), Month(month), true, work, &err) &&
                                ReadHron4(work, &r, &err))
                        << err.toStdString();
                else
                    ASSERT_TRUE(RunHron6(db(), dat, fb->dir(), Month(month), work, &err) &&
                                ReadHron6(work, &r, &err))
                        << err.toStdString();
                for (const Hron4Detail &d : r.dt)
                    (d.smet == "401" ? debit : stock)
                        << (d.smet == "401" ? d.anal[0] : d.anal[0] + "|" + d.matName + "|" + d.me);
            }
            queries[m][kind] = mirt::db::executedStatements() - before;
            QStringList names;
            for (const QString &c : Codes(month))
                names << NameOf(c);
            debit.sort();
            names.sort();
            EXPECT_EQ(debit, names);
            EXPECT_EQ(stock, QStringList{"Склад 1|125 Брашно|кг"});
        }
    }
    EXPECT_EQ(queries[1], queries[0]) << "one contractor, then " << kMany;
    work = {};
    mirt::local::Close("hron-names");
}
