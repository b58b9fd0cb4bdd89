// The account statements after a workplace died between its commit and the balance upkeep:
// its document's postings were in the ledger and its balances only in the notes, and every
// other workplace's statements showed the old openings until somebody saved again (a turnover
// sheet by months gave 302's debit turnover without the document). Each statement here runs
// from another connection with nobody saving and must show what it shows once the notes are
// applied.
#include "SprGlav.h"
#include "SprOborM.h"

#include "AccountsLedger.h"
#include "LedgerCheck.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

using namespace mirt::accounts;

namespace {

class PendingBalancesTest : public mirt::test::AccountsLedger<PendingBalancesTest>
{
protected:
    // A document of February committed by a workplace that dies before its upkeep.
    void PostAndDie(int number)
    {
        mirt::db::Database dying;
        ASSERT_TRUE(dying.open(fb->path(), QString())) << dying.lastError().toStdString();
        dying.setUpkeepAfterCommit(false);
        mirt::db::WriteGuard g(dying.IBTrans());
        QString err;
        ASSERT_GT(mirt::test::postDocument(
                      dying,
                      mirt::test::Doc(QByteArray::number(number).constData(), {2024, 2, 20},
                                      {mirt::test::P("302", "1", "401", "1", 5.87)}),
                      &err),
                  0)
            << err.toStdString();
        ASSERT_TRUE(g.commit());
    }

    int Pending()
    {
        const QStringList n = mirt::test::queryRows(db(), "SELECT COUNT(*) FROM BAL_PEND");
        return n.value(0).toInt();
    }

    QStringList Work(const QString &sql)
    {
        QSqlQuery q(mWork);
        EXPECT_TRUE(q.exec(sql));
        QStringList out;
        while (q.next()) {
            QStringList cells; // without the row number
            for (int i = 1; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(PendingBalancesTest, EveryStatementShowsTheDocumentOfAWorkplaceThatDiedBeforeItsUpkeep)
{
    const struct
    {
        const char *name;
        std::function<QStringList()> run;
    } statements[] = {
        {"analytic sheet by dates",
         [this] {
             TSprAnDateDat e = Engine("401");
             const RunResult r = e.Process();
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             QStringList out;
             for (const auto &[row, a] : Sheet())
                 out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(row)
                            .arg(a.dtNac)
                            .arg(a.ktNac)
                            .arg(a.dtOb)
                            .arg(a.ktOb)
                            .arg(a.dtKr)
                            .arg(a.ktKr);
             return out;
         }},
        {"turnover sheet by months",
         [this] {
             TSprOborMDat e(db(), mWork);
             e.params.startMes = 2;
             e.params.endMes = 3;
             e.params.workYear = 2024;
             const RunResult r = e.Process();
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             return Work(MemOborSql());
         }},
        {"main book",
         [this] {
             TSprGlavDat e(db(), mWork);
             e.params.startMes = 2;
             e.params.endMes = 3;
             e.params.workYear = 2024;
             const RunResult r = e.Process();
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             QStringList out;
             for (const GlavRow &g : e.Rows())
                 out << QStringLiteral("%1 %2 %3 %4").arg(g.tipZap).arg(g.smetka).arg(g.dt).arg(g.kt);
             return out;
         }},
        {"account journal",
         [this] {
             TSmetJurDat e = Journal("401", "10.03.2024", "20.03.2024");
             const RunResult r = e.Process();
             EXPECT_TRUE(r.ok) << r.message.toStdString();
             const JurPanel &p = e.Panel();
             return QStringList{QStringLiteral("%1 %2 %3 %4 %5").arg(p.nacLbl).arg(p.nacSaldo)
                                    .arg(p.dtOborot).arg(p.ktOborot).arg(p.krSaldo)};
         }},
    };
    int number = 500;
    for (const auto &s : statements) {
        SCOPED_TRACE(s.name);
        const QStringList before = s.run();
        PostAndDie(++number);
        ASSERT_GT(Pending(), 0);
        const QStringList shown = s.run();
        EXPECT_NE(shown, before) << "the document is in the statement's range";
        ASSERT_TRUE(db().applyPendingBalances()) << db().lastError().toStdString();
        ASSERT_EQ(Pending(), 0);
        EXPECT_EQ(shown, s.run());
    }
    MIRT_EXPECT_CONSISTENT(mirt::db::ledgerProblems(db(), 2024, true));
}

} // namespace
