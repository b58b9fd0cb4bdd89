// The layouts' text-fit cases of the chronological statements. Statements 2, 4 and 6 look their
// accounts' kinds and levels up in a main database: their cases hold one with three accounts
// of six analytic levels (plain, stock and currency) and a stock account without levels.
#include "LayoutCase.h"

#include "FbFixture.h"
#include "Hron1Out.h"
#include "Hron2Out.h"
#include "Hron3Out.h"
#include "Hron4Out.h"
#include "Hron5Out.h"
#include "Hron7Out.h"
#include "LocalDb.h"
#include "MirtLibQt.h"
#include "StoredProc.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace mirt::test::layouts {
namespace {

using namespace mirt::chrono;

// These four codes are more than sample text: Ledger enters them in the chart, and the fill code
// compares against kPlain and kBare to choose the amounts and the levels. They must stay distinct.
const QString kPlain = kAccount;                     // six levels, no quantities
const QString kStock = QStringLiteral("9998/99999"); // six levels, materials
const QString kValue = QStringLiteral("9997/99999"); // six levels, currency
const QString kBare = QStringLiteral("9996/99999");  // materials, no levels
// A nomenclature's name: NDEF_NAME holds 40 characters.
const QString kNomName = kLongName.left(40);
const QString kMatName = kLongName.left(40); // MAT_NAME holds 40
const QString kUnit = QStringLiteral("килограм");
const QString kCompany = QStringLiteral("Фирма ООД");
const double kValueMax = 9999999.99; // the quantity lines' narrow value columns
const double kQuantMax = 999999.999;

// One month, December 2024, given both as month numbers and as its first and last day. The two
// forms must agree, and the documents' date of 31.12.2024 falls inside them.
HronPeriod Dates()
{
    return {false, 2024, 12, 12, QDate(2024, 12, 1), QDate(2024, 12, 31)};
}

// Three amounts whose total is the largest.
QList<double> UpToLargest(double largest)
{
    // For 999999999.99 this gives 999999999.97, 0.01 and 0.01. The doubles are not exact decimals,
    // so the sum is the largest amount once it is rounded to two places.
    return {largest - 0.02, 0.01, 0.01};
}

// Statement 1: the narrow choice prints in portrait, every column in landscape.
Built Statement1(Orientation o)
{
    // The orientation is turned into a choice of columns, because Layout() below takes no
    // orientation.
    const bool all = o == Orientation::Landscape;
    // The alignment doubles as a marker: the one column with 'R' holds the amount, has no value of
    // its own and gets its text row by row.
    struct Col
    {
        const char *caption;
        int width;
        QChar align;
        QString value;
    };
    QList<Col> cols;
    if (all)
        cols << Col{"Осчетоводен", 11, 'L', kDate} << Col{"Документ", 8, 'L', "ФАКТУРА"};
    // The columns are appended in print order, so the ones for landscape only come in between the
    // four that both choices have.
    cols << Col{"Номер", 5, 'L', kDocNumb} << Col{"Дата", 4, 'L', kDate};
    if (all)
        cols << Col{"Архив", 5, 'L', "ПРОДАЖБИ"} << Col{"Арх.номер", 9, 'L', "9999999"}
             << Col{"Дт сметка", 9, 'L', kAccount} << Col{"Кт сметка", 9, 'L', kAccount};
    cols << Col{"Стойност", 8, 'R', {}} << Col{"Описание на документа", 60, 'L', kLongName};
    Hron1Result r;
    r.decimals = 2;
    for (const Col &c : cols) {
        Hron1Column hc;
        hc.caption = QString::fromUtf8(c.caption);
        // Only the description column gets an expression; the others keep the default.
        if (hc.caption == "Описание на документа")
            hc.expr = "DOC_TEXT";
        hc.width = c.width;
        hc.align = c.align;
        r.cols << hc;
        // Every column gets a total, text columns too, so that totals and cols share one index.
        r.totals << 0.0;
    }
    for (double a : UpToLargest(kAmount)) {
        QStringList row;
        for (int i = 0; i < cols.size(); ++i) {
            QString cell = cols[i].value;
            if (cols[i].align == 'R') {
                // Trimmed, so that padding to 16 characters doesn't count as data when the
                // column's width is compared with the cell below.
                cell = RealToStr(16, 2, true, a).trimmed();
                r.totals[i] += a;
            }
            // The columns grow to their data as the statement's run grows them.
            if (cell.size() >= r.cols[i].width)
                r.cols[i].width = int(cell.size()) + 1;
            // The widths have settled by the end of the first row: the number's ten digits take
            // its column from 5 to 11, and the next rows no longer reach the limit. The
            // description fits its 60 and stays as it is.
            row << cell;
        }
        r.rows << row;
    }
    // The result is passed on only now, after the loop has finished the widths and the totals.
    auto out = std::make_shared<THron1Out>(r, PeriodText(Dates()), kCompany, "Иванов");
    auto rep = out->Layout();
    // If a change of widths made both choices print the same way, one orientation would go
    // untested without notice; this check reports it and lets the case go on.
    EXPECT_EQ(rep->PageOrientation(), o) << "the columns chosen print in this orientation";
    // Built declares data before rep, so the layout is destroyed first and the output it prints
    // from outlives it.
    return {out, std::move(rep)};
}

Built Statement3()
{
    // The three rows share both accounts and the date, and their values add up to the largest
    // amount.
    QList<Hron3Row> rows;
    for (double a : UpToLargest(999999999.99))
        rows << Hron3Row{kAccount, kLongName, kStock, kLongName, QDate(2024, 12, 31), a};
    auto out = std::make_shared<THron3Out>(rows, PeriodText(Dates()), kCompany, "Иванов", 2);
    return {out, out->Layout()};
}

Built Statement5()
{
    // The pair's sum must equal the total of the documents below, 999999999.97 + 0.01 + 0.01, and
    // they must name the same two accounts.
    const QList<Hron5Pair> pairs = {{kAccount, kLongName, kStock, kLongName, kAmount}};
    QList<Hron5Doc> docs;
    for (double a : UpToLargest(kAmount))
        docs << Hron5Doc{"ФАКТУРА", kLongName, kDocNumb, QDate(2024, 12, 31), "ПРОДАЖБИ",
                         "9999999", a, kAccount, kStock};
    auto out =
        std::make_shared<THron5Out>(pairs, docs, PeriodText(Dates()), kCompany, "Иванов", 2);
    return {out, out->Layout()};
}

Built Statement7()
{
    // One debit account whose three pairs add up to the largest amount.
    QList<Hron7Row> rows;
    // The same three parts are used on the debit and the credit side, so both come to
    // 999999999.99.
    const QList<double> parts = UpToLargest(kAmount);
    const QStringList others = {kStock, kValue, kBare};
    // A row with an empty pair carries the account's own total; the rows after it split that total
    // by pair. Here the debit of kAmount is followed by its three parts.
    rows << Hron7Row{kAccount, kLongName, {}, {}, kAmount, 0};
    for (int i = 0; i < 3; ++i)
        rows << Hron7Row{kAccount, kLongName, kAccount, others[i], parts[i], 0};
    for (int i = 0; i < 3; ++i) {
        // Each credited account has just one pair, so its total row and its pair row show the same
        // amount. The pair is written debit first here too.
        rows << Hron7Row{others[i], kLongName, {}, {}, 0, parts[i]};
        rows << Hron7Row{others[i], kLongName, kAccount, others[i], 0, parts[i]};
    }
    QHash<QString, QString> names;
    // Every account that occurs in the rows needs its name here.
    for (const QString &a : QStringList{kAccount, kStock, kValue, kBare})
        names[a] = kLongName;
    auto out = std::make_shared<THron7Out>(rows, names, PeriodText(Dates()), kCompany, "Иванов", 2);
    return {out, out->Layout()};
}

// A main database whose chart has the accounts above, a work database beside it, and the
// statements' account reads over them.
struct Ledger
{
    // The order of the members matters: dat is built over fb, so it must be declared after it to
    // be destroyed before it.
    FbDatabase fb;
    QSqlDatabase work;
    std::unique_ptr<THron2Dat> dat;
    // The statement's output, stored here by the case so that the destructor can drop it before
    // the work database it reads.
    std::shared_ptr<void> out;

    Ledger()
    {
        // Failures are only recorded and the setup goes on, since the fatal ASSERT macros return
        // from the function and can't be used in a constructor.
        EXPECT_TRUE(fb.ok()) << fb.error().toStdString();
        QString err;
        EXPECT_TRUE(fb.loadSmallChart(&err)) << err.toStdString();
        db::Database &d = fb.db();
        // The nomenclatures and the accounts are written in one transaction, which must be
        // committed before the account reads are set up over the database.
        db::WriteGuard g(d.IBTrans());
        QSqlQuery q = d.query();
        // The nomenclatures get the codes 101 to 106. A digit replaces the fortieth letter of each
        // name, so the names differ and still fill the column.
        for (int i = 1; i <= 6; ++i)
            EXPECT_TRUE(d.exec(q, "INSERT INTO NOMDEF (NDEF_CODE, NDEF_NAME) VALUES (?, ?)",
                               {100 + i, kNomName.left(39) + QString::number(i)}))
                << d.lastError().toStdString();
        db::StoredProc sp(d, QStringLiteral("UPDATE_SMETDEF"));
        // The numbers are the count of analytic levels and the quantity kind: 0 for none, 1 for
        // currency, 2 for materials. The first element is spelled as a tuple to give the list its
        // type; the others convert to it.
        for (const auto &[smet, anals, quant] :
             {std::tuple{kPlain, 6, 0}, {kStock, 6, 2}, {kValue, 6, 1}, {kBare, 0, 2}}) {
            // One procedure object serves all four accounts, so the parameters of the previous
            // call are cleared first.
            sp.clear();
            sp.setParam("SMETKA", smet);
            sp.setParam("NAME", kLongName);
            sp.setParam("STATUS", 0);
            sp.setParam("GODEND", 0);
            sp.setParam("SUBSMETS", 0);
            sp.setParam("ANALS", anals);
            // All six level parameters are set each time: used levels point to the codes 101 to
            // 106 and the rest are 0. For kBare, with no levels, all six are 0.
            for (int i = 1; i <= 6; ++i)
                sp.setParam(QStringLiteral("ANAL%1").arg(i), i <= anals ? 100 + i : 0);
            sp.setParam("QUANT", quant);
            EXPECT_TRUE(sp.ExecProc()) << sp.lastError().toStdString();
        }
        EXPECT_TRUE(g.commit());
        // The connection's name is fixed and the destructor closes it by that name, so two ledgers
        // must not be alive at once.
        work = local::Open(fb.dir() + "/MirtMain.db", "layouts-hron", false, &err);
        EXPECT_TRUE(work.isValid()) << err.toStdString();
        dat = std::make_unique<THron2Dat>(fb.db());
    }
    ~Ledger()
    {
        // The order is needed: the output goes first as it reads the work database, then the
        // handle is emptied, and only then is the connection closed. Qt expects no handle in use
        // when a connection is removed.
        out.reset();
        work = {};
        local::Close("layouts-hron");
    }
};

// The header rows of statements 4 and 6: a stock side against a currency side, two plain
// sides, and a stock side without levels; their values add up to the largest amount.
struct Pair
{
    QString dt, kt;
};
// The order counts: the position gives the pair its key and its share of the total, so the first
// pair carries 999999999.97 and the other two 0.01 each.
const QList<Pair> kPairs = {{kStock, kValue}, {kPlain, kPlain}, {kBare, kPlain}};

Hron4Detail LongestDetail(int key, const QString &smet, double docS)
{
    Hron4Detail d;
    d.smetKey = key;
    d.smet = smet;
    // The account without levels keeps its six names empty, as the chart has none for it.
    if (smet != kBare)
        for (int i = 0; i < 6; ++i)
            d.anal[size_t(i)] = kLongName;
    d.matName = kMatName;
    d.me = kUnit;
    d.quant = kQuantMax;
    d.valCode = "EUR";
    d.valS = kValueMax;
    // Only this amount varies by caller; the other values are fixed at the most their narrow
    // columns hold.
    d.docS = docS;
    d.dostS = d.otsS = d.dds = d.akciz = kValueMax;
    return d;
}

// Statement 6 passes its own result here as well, so only what the two results have in common is
// filled; its documents are added by the caller.
void FillSides(Hron4Result &r)
{
    const QList<double> sums = UpToLargest(kAmount);
    for (int i = 0; i < kPairs.size(); ++i) {
        // The key ties a header to its detail rows on both sides; keys start from 1.
        const int key = i + 1;
        r.headers << Hron4Header{key, kPairs[i].dt, kLongName, kPairs[i].kt, kLongName,
                                 QDate(2024, 12, 31), sums[i]};
        // Three rows a side, so that each side has its total, itself the largest amount.
        for (double a : UpToLargest(kAmount)) {
            // A plain account's three rows add up to 999999999.99. An account with quantities
            // prints in narrower columns, so its rows hold 9999999.99 each and total 29999999.97.
            // The sides' totals are independent of the header's sum, which is 0.01 for the second
            // pair.
            r.dt << LongestDetail(key, kPairs[i].dt, kPairs[i].dt == kPlain ? a : kValueMax);
            r.kt << LongestDetail(key, kPairs[i].kt, kPairs[i].kt == kPlain ? a : kValueMax);
        }
    }
}

Hron4OutParams OutParams()
{
    Hron4OutParams p;
    p.period = Dates();
    p.company = kCompany;
    p.user = "Иванов";
    p.quantDec = {2, 2, 3, 3, 3, 3, 3, 3};
    return p;
}

Built Statement4(Orientation o)
{
    // Shared, because Built keeps the ledger, and with it both databases, for as long as the
    // layout lives.
    auto l = std::make_shared<Ledger>();
    Hron4Result r;
    FillSides(r);
    // The outputs read their work tables.
    QString err, failed;
    // The steps depend on each other: the tables are created, then filled from the result, and
    // only then is the output built over them.
    EXPECT_TRUE(CreateHron4Tables(l->work, &failed, &err)) << err.toStdString();
    EXPECT_TRUE(StoreHron4(l->work, r, &err)) << err.toStdString();
    auto out = std::make_shared<THron4Out>(l->work, *l->dat, OutParams());
    // Built holds only the ledger, so the output has to be kept alive from inside it.
    l->out = out;
    return {l, out->Layout(o == Orientation::Landscape)};
}

Built Statement6(Orientation o)
{
    auto l = std::make_shared<Ledger>();
    Hron6Result r;
    FillSides(r);
    // Each header gets one document under its key. They are added before StoreHron6() writes the
    // result to the work tables.
    for (const Hron4Header &h : r.headers)
        r.docs << Hron6Doc{h.key,   "ФАКТУРА",  kLongName, kDocNumb, QDate(2024, 12, 31),
                           "ПРОДАЖБИ", "9999999", kLongName, kAmount, kValueMax};
    QString err, failed;
    EXPECT_TRUE(CreateHron6Tables(l->work, &failed, &err)) << err.toStdString();
    EXPECT_TRUE(StoreHron6(l->work, r, &err)) << err.toStdString();
    auto out = std::make_shared<THron6Out>(l->work, *l->dat, OutParams());
    l->out = out;
    return {l, out->Layout(o == Orientation::Landscape)};
}

// Statement 2 prints from its work tables: one document with the three kinds of pairs.
Built Statement2(Orientation o)
{
    auto l = std::make_shared<Ledger>();
    QString err, failed;
    EXPECT_TRUE(CreateHron2Tables(l->work, &failed, &err)) << err.toStdString();
    QSqlQuery q(l->work);
    // The texts are joined straight into the statement, which works only while these constants
    // hold no apostrophe. The sum is formatted with 'f' and two places, since the default format
    // would shorten it to 1e+09.
    EXPECT_TRUE(q.exec("INSERT INTO HR2DOCS (DocKey, Tip, Name, Nomer, Data, Arc, ArcNumb, Suma) "
                       "VALUES (1, 'ФАКТУРА', '" +
                       kLongName + "', '" + kDocNumb + "', '" + kDate +
                       "', 'ПРОДАЖБИ', '9999999', " + QString::number(kAmount, 'f', 2) + ")"))
        << q.lastError().text().toStdString();
    const QList<double> sums = UpToLargest(kAmount);
    // %1 is the side's own account column and %2 the opposite one, so one list fits both tables.
    // The nineteen question marks must match the values bound below in number and order.
    const QString lineCols =
        "(DocKey, ContKey, %1, Anal1, Anal2, Anal3, Anal4, Anal5, Anal6, MatName, ME, Quant, "
        "ValCode, ValS, DocS, DostS, OtsS, DDS, Akciz, %2, ValSuma) VALUES (1, 1, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (int i = 0; i < kPairs.size(); ++i) {
        const Pair &p = kPairs[i];
        q.prepare("INSERT INTO HR2SMET (DocKey, ContKey, DtSmet, KtSmet, DtName, KtName, Suma) "
                  "VALUES (1, 1, ?, ?, ?, ?, ?)");
        // Values are bound by position, in the order of the columns named in the statement.
        for (const QVariant &v : QVariantList{p.dt, p.kt, kLongName, kLongName, sums[i]})
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Each pair gets three rows in the debit table and three in the credit table, with the
        // accounts' roles swapped.
        for (bool debit : {true, false}) {
            const QString own = debit ? p.dt : p.kt, other = debit ? p.kt : p.dt;
            for (double a : UpToLargest(kAmount)) {
                q.prepare(("INSERT INTO " + QString(debit ? "HR2DTAN " : "HR2KTAN ") +
                           lineCols.arg(debit ? "DtSmet" : "KtSmet", debit ? "KtSmet" : "DtSmet")));
                QVariantList v{own};
                // The account without levels gets empty texts, but all six are still bound to keep
                // the later values in place.
                for (int n = 0; n < 6; ++n)
                    v << (own == kBare ? QString() : kLongName);
                // The amount follows the rule of FillSides(): a plain account's rows add up to
                // kAmount, the others hold kValueMax. The row ends with the opposite account and
                // the text "EUR 9999999.99".
                v << kMatName << kUnit << kQuantMax << "EUR" << kValueMax
                  << (own == kPlain ? a : kValueMax) << kValueMax << kValueMax << kValueMax
                  << kValueMax << other << "EUR " + QString::number(kValueMax, 'f', 2);
                for (const QVariant &x : v)
                    q.addBindValue(x);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        }
    }
    Hron2OutParams prm;
    prm.period = Dates();
    prm.company = kCompany;
    prm.user = "Иванов";
    prm.quantDec = {2, 2, 3, 3, 3, 3, 3, 3};
    auto out = std::make_shared<THron2Out>(l->work, *l->dat, prm);
    // Checked before Layout() is called, so a failed read of the tables is reported with its own
    // message.
    EXPECT_TRUE(out->error().isEmpty()) << out->error().toStdString();
    l->out = out;
    return {l, out->Layout(o == Orientation::Landscape)};
}

} // namespace

// Functions that take an orientation are used directly and marked to run in both; the others are
// wrapped in a lambda that drops the argument and keep the default of one.
std::vector<LayoutCase> StatementLayouts()
{
    return {
        {"хронологична ведомост по синтетични сметки", Statement1, true},
        {"хронологична ведомост по документи и аналитични сметки", Statement2, true},
        {"хронологична ведомост по кореспонденции и дати", [](Orientation) { return Statement3(); }},
        {"хронологична ведомост по дати и аналитични сметки", Statement4, true},
        {"хронологична ведомост по сметки и документи", [](Orientation) { return Statement5(); }},
        {"хронологична ведомост по аналитични сметки и документи", Statement6, true},
        {"кръстосана ведомост", [](Orientation) { return Statement7(); }},
    };
}

} // namespace mirt::test::layouts
