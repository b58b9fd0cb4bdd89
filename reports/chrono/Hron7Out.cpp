#include "Hron7Out.h"

#include "Database.h"
#include "HronFit.h"
#include "MirtLibQt.h"
#include "OfficeAuto.h"

#include <QSqlQuery>

namespace mirt::chrono {
namespace {

const QString kTitle = QStringLiteral("КРЪСТОСАНА ВЕДОМОСТ");
const QString kTotal = QStringLiteral("О Б Щ О");
constexpr int W = 104;

enum Col
{
    CGroup,
    CDt,
    CKt,
    CDtSuma,
    CKtSuma,
    CPair
};

} // namespace

QHash<QString, QString> AccountNames(db::Database &db)
{
    QHash<QString, QString> names;
    if (!db::ensureRead(db))
        return names;
    QSqlQuery q = db.query();
    if (db.exec(q, QStringLiteral("SELECT SDEF_SMETKA, SDEF_NAME FROM SMETDEF")))
        while (q.next())
            names.insert(q.value(0).toString(), q.value(1).toString());
    return names;
}

THron7Out::THron7Out(QList<Hron7Row> rows, QHash<QString, QString> names, const QString &period,
                     const QString &company, const QString &user, int decimals)
    : mRows(std::move(rows)), mNames(std::move(names)), mPeriod(period), mCompany(company),
      mUser(user), mDec(decimals), mModel(0, 6)
{
    for (const Hron7Row &r : mRows) {
        const bool pair = !r.IsAccount();
        QList<QStandardItem *> items;
        items << new QStandardItem(r.smet + " " + r.smetName)
              << new QStandardItem(pair ? r.dtSmet + " " + mNames.value(r.dtSmet) : QString())
              << new QStandardItem(pair ? r.ktSmet + " " + mNames.value(r.ktSmet) : QString());
        // Only the pair rows are summed: each pair amount stands once on each side.
        auto *dt = new QStandardItem;
        dt->setData(pair ? r.dtSuma : 0.0, Qt::EditRole);
        auto *kt = new QStandardItem;
        kt->setData(pair ? r.ktSuma : 0.0, Qt::EditRole);
        auto *flag = new QStandardItem;
        flag->setData(pair, Qt::EditRole);
        items << dt << kt << flag;
        mModel.appendRow(items);
    }
}

double THron7Out::DtTotal() const
{
    double s = 0;
    for (const Hron7Row &r : mRows)
        if (!r.IsAccount())
            s = RealRound(mDec, s + r.dtSuma);
    return s;
}

double THron7Out::KtTotal() const
{
    double s = 0;
    for (const Hron7Row &r : mRows)
        if (!r.IsAccount())
            s = RealRound(mDec, s + r.ktSuma);
    return s;
}

QString THron7Out::Amount(double x, int width) const
{
    return RealToStr(width, mDec, true, x);
}

TDosReport THron7Out::Dos() const
{
    // 35 + 35 + 14 + 14 with blanks between and " |" at the end: 104.
    TDosReport rep({35, 35, 14, 15}, QChar(' '), QChar('|'));
    rep.HeadTitle(kTitle);
    rep.HeadTitle(mPeriod);
    rep.HeadCompany(mCompany);
    rep.TitleRule();
    rep.Tagged(QStringLiteral("<Title>"), "|" + Pad(QStringLiteral("ДТ СМЕТКА"), 35) + " " +
                                              Pad(QStringLiteral("КТ СМЕТКА"), 35) + " " +
                                              LeftPad(QStringLiteral("ДТ ОБОРОТ"), 14) + " " +
                                              LeftPad(QStringLiteral("КТ ОБОРОТ"), 14) + " |");
    rep.TitleRule();
    rep.EmptyLine();
    rep.EndLine();
    for (int i = 0; i < mRows.size(); ++i) {
        const Hron7Row &r = mRows[i];
        const QString sums = " " + Amount(r.dtSuma, 14) + " " + Amount(r.ktSuma, 14) + " |";
        if (r.IsAccount())
            rep.Line("|" + Pad(r.smet + " " + r.smetName, 71) + sums);
        else
            rep.Line("|" + Pad(r.dtSmet, 35) + " " + Pad(r.ktSmet, 35) + sums);
        if (i + 1 < mRows.size() && mRows[i + 1].IsAccount())
            rep.Line(ConstStr('-', W));
    }
    rep.Line(ConstStr('-', W));
    rep.Line("|" + Pad(kTotal, 35) + " " + ConstStr(' ', 35) + " " + Amount(DtTotal(), 14) + " " +
             Amount(KtTotal(), 14) + " |");
    rep.Line(ConstStr('-', W));
    return rep;
}

bool THron7Out::PageView(const QString &workDir) const
{
    return Dos().PageView(workDir);
}

std::unique_ptr<report::Report> THron7Out::Layout() const
{
    using namespace report;
    auto rep = std::make_unique<Report>();
    rep->SetPage(PaperSize::A4, Orientation::Portrait);
    rep->SetModel(&mModel);
    rep->SetTitle(kTitle);
    const qreal bw = rep->BandWidth();
    const QString money = QStringLiteral("#,##0.00");
    Band &head = rep->AddBand(BandKind::PageHeader, 66);
    head.Label({0, 0, bw, 16}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
               Style().Size(8));
    head.Label({0, 0, bw, 16}, QStringLiteral("Стр. {page}"), Style().Size(8).Right());
    head.Label({0, 16, bw, 20}, kTitle, Bold().Size(11).Centre());
    head.Label({0, 36, bw, 14}, mPeriod, Style().Size(9).Centre());
    head.Label({0, 50, bw, 14}, mCompany, Style().Size(8));
    // The turnovers as wide as the largest amount prints in bold; the accounts share the rest.
    const qreal amtW = FitWidth(Bold(), {kFitAmount, QStringLiteral("ДТ ОБОРОТ")});
    const qreal wText = (bw - 2 * amtW) / 2;
    const QList<qreal> xs = {0, wText, 2 * wText, 2 * wText + amtW};
    Band &caps = rep->AddBand(BandKind::ColumnHeader, 18);
    const QStringList captions = {QStringLiteral("ДТ СМЕТКА"), QStringLiteral("КТ СМЕТКА"),
                                  QStringLiteral("ДТ ОБОРОТ"), QStringLiteral("КТ ОБОРОТ")};
    for (int i = 0; i < 4; ++i)
        caps.Label({xs[i], 0, i < 2 ? wText : amtW, 18}, captions[i], Bold().Centre()).borders =
            Border::All;
    Group &g = rep->AddGroup([](const Row &r) { return r.Value(CGroup); }, 18, 18);
    g.header.Field({0, 0, bw, 18}, CGroup, Bold());
    g.footer.Sum({xs[2], 0, amtW, 18}, CDtSuma, money, Bold().Right()).borders = Border::Top;
    g.footer.Sum({xs[3], 0, amtW, 18}, CKtSuma, money, Bold().Right()).borders = Border::Top;
    // The account rows stand in the group header; the detail prints the pairs only.
    Band &detail = rep->AddBand(BandKind::Detail, 16);
    detail.shrinkWhenEmpty = true;
    detail.grow = true; // a long account name wraps
    auto pairText = [](int col) {
        return [col](const Row &r) { return r.Value(CPair).toBool() ? r.Text(col) : QString(); };
    };
    detail.Expr({xs[0], 0, wText, 16}, pairText(CDt), Style().Wrap());
    detail.Expr({xs[1], 0, wText, 16}, pairText(CKt), Style().Wrap());
    const int dec = mDec;
    auto pairSum = [dec](int col) {
        return [col, dec](const Row &r) {
            return r.Value(CPair).toBool() ? Trim(RealToStr(18, dec, true, r.Value(col).toDouble()))
                                           : QString();
        };
    };
    detail.Expr({xs[2], 0, amtW, 16}, pairSum(CDtSuma), Style().Right());
    detail.Expr({xs[3], 0, amtW, 16}, pairSum(CKtSuma), Style().Right());
    Band &sum = rep->AddBand(BandKind::Summary, 20);
    sum.Label({0, 0, 2 * wText, 20}, kTotal, Bold());
    sum.Sum({xs[2], 0, amtW, 20}, CDtSuma, money, Bold().Right());
    sum.Sum({xs[3], 0, amtW, 20}, CKtSuma, money, Bold().Right());
    sum.Box({0, 0, bw, 20});
    return rep;
}

void THron7Out::WriteSheet(office::Worksheet &sh) const
{
    QList<int> longest(5, 0);
    auto put = [&](int row, int col, const QString &text) {
        sh.SetText(row, col, text);
        longest[col] = std::max(longest[col], int(text.size()));
    };
    // Amounts are number cells, so that the sheet sums them.
    auto amount = [&](int row, int col, const QString &text) {
        put(row, col, text);
        sh.SetAmountText(row, col, text);
    };
    sh.SetText(1, 1, mUser);
    sh.SetText(1, 2, kTitle);
    sh.SetText(2, 2, mPeriod);
    sh.SetBold(QStringLiteral("A1:D1"));
    sh.SetFontSize(QStringLiteral("A1:D1"), 10);
    sh.SetBold(QStringLiteral("A2:D3"));
    sh.SetFontSize(QStringLiteral("A2:D3"), 9);
    sh.SetFontColor(QStringLiteral("A3:D3"), Qt::black);
    sh.SetInterior(QStringLiteral("A3:D3"), 33);
    const QStringList captions = {QStringLiteral("ДТ СМЕТКА"), QStringLiteral("КТ СМЕТКА"),
                                  QStringLiteral("ДТ ОБОРОТ"), QStringLiteral("КТ ОБОРОТ")};
    for (int c = 0; c < 4; ++c)
        put(3, c + 1, captions[c]);
    int row = 4;
    for (const Hron7Row &r : mRows) {
        if (r.IsAccount()) {
            put(row, 1, r.smet);
            put(row, 2, r.smetName);
            const QString range = QStringLiteral("A%1:D%1").arg(row);
            sh.SetFontColor(range, Qt::black);
            sh.SetBold(range);
            sh.SetInterior(range, 20);
        } else {
            put(row, 1, r.dtSmet);
            put(row, 2, r.ktSmet);
        }
        amount(row, 3, Trim(Amount(r.dtSuma, 16)));
        amount(row, 4, Trim(Amount(r.ktSuma, 16)));
        ++row;
    }
    put(row, 1, kTotal);
    amount(row, 3, Trim(Amount(DtTotal(), 16)));
    amount(row, 4, Trim(Amount(KtTotal(), 16)));
    for (int c = 1; c <= 4; ++c)
        if (sh.ColumnWidth(c) < longest[c])
            sh.SetColumnWidth(c, longest[c]);
}

bool THron7Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(QStringLiteral("Кръст.вед")));
    return FinishExcel(workDir, savedPath);
}

bool THron7Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

} // namespace mirt::chrono
