#include "Hron3Out.h"

#include "MirtLibQt.h"
#include "OfficeAuto.h"

namespace mirt::chrono {
namespace {

const QString kTitle = QStringLiteral("ХРОНОЛОГИЧНА ВЕДОМОСТ");

QString Date(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

THron3Out::THron3Out(QList<Hron3Row> rows, const QString &period, const QString &company,
                     const QString &user, int decimals)
    : mRows(std::move(rows)), mPeriod(period), mCompany(company), mUser(user), mDec(decimals),
      mModel(0, 5)
{
    for (const Hron3Row &r : mRows) {
        mL = std::max(mL, int(r.DtText().size()));
        mR = std::max(mR, int(r.KtText().size()));
        mA = std::max(mA, int(QString::number(r.suma).size()));
        auto *sum = new QStandardItem;
        sum->setData(r.suma, Qt::EditRole);
        mModel.appendRow({new QStandardItem(r.dt + '\x1f' + r.kt), new QStandardItem(r.DtText()),
                          new QStandardItem(r.KtText()), new QStandardItem(Date(r.date)), sum});
    }
}

QString THron3Out::Amount(double x) const
{
    return Pad(LeftPad(Trim(RealToStr(mA, mDec, true, x)), mA), mR);
}

TDosReport THron3Out::Dos() const
{
    const int W = mL + mR + 3;
    TDosReport rep({mL, mR});
    rep.Head(PrnTitle(mL + mR + 2, kTitle, ' '));
    rep.Head(PrnTitle(mL + mR + 2, QStringLiteral("ПО ДАТИ И СИНТЕТИЧНИ СМЕТКИ"), ' '));
    rep.Head(PrnTitle(mL + mR + 2, mPeriod, ' '));
    rep.HeadCompany(mCompany);
    rep.Tagged(QStringLiteral("<Title>"), ConstStr('-', W));
    rep.Tagged(QStringLiteral("<Title>"), "|" + Pad(QStringLiteral("Дт сметка"), mL) + "|" +
                                              Pad(QStringLiteral("Кт сметка"), mR) + "|");
    rep.Tagged(QStringLiteral("<Title>"),
               "|" + Pad(QStringLiteral("Дата"), mL) + "|" + Pad(QStringLiteral("Сума"), mR) + "|");
    rep.Tagged(QStringLiteral("<Title>"), ConstStr('-', W));
    rep.Tagged(QStringLiteral("<EmptyLine>"),
               "|" + ConstStr(' ', mL) + "|" + ConstStr(' ', mR) + "|");
    rep.Tagged(QStringLiteral("<EndLine>"), ConstStr('-', W));
    double group = 0, total = 0;
    QString prev;
    bool any = false;
    for (const Hron3Row &r : mRows) {
        const QString key = r.dt + '\x1f' + r.kt;
        if (!any || key != prev) {
            // A pair that sums to nothing gets no total line, unless it is the last.
            if (any && group != 0) {
                rep.Line("|" + Pad(QStringLiteral("Общо"), mL) + "|" + Amount(group) + "|");
                rep.Line(ConstStr('-', W));
            }
            rep.Line("|" + Pad(r.DtText(), mL) + "|" + Pad(r.KtText(), mR) + "|");
            prev = key;
            group = 0;
            any = true;
        }
        rep.Line("|" + Pad(Date(r.date), mL) + "|" + Amount(r.suma) + "|");
        group = RealRound(mDec, group + r.suma);
        total = RealRound(mDec, total + r.suma);
    }
    if (any)
        rep.Line("|" + Pad(QStringLiteral("Общо"), mL) + "|" + Amount(group) + "|");
    rep.Line(ConstStr('-', W));
    rep.Line("|" + Pad(QStringLiteral("О Б Щ О"), mL) + "|" + Amount(total) + "|");
    rep.Line(ConstStr('-', W));
    return rep;
}

bool THron3Out::PageView(const QString &workDir) const
{
    return Dos().PageView(workDir);
}

void THron3Out::WriteSheet(office::Worksheet &sh) const
{
    int widthA = 0, widthB = 0;
    auto measure = [&](int col, const QString &t) {
        int &w = col == 1 ? widthA : widthB;
        w = std::max(w, int(RemoveSpace(t).size()));
    };
    sh.SetBold(QStringLiteral("A1:B1"));
    sh.SetFontSize(QStringLiteral("A1:B1"), 10);
    sh.SetBold(QStringLiteral("A2:B3"));
    sh.SetFontSize(QStringLiteral("A2:B3"), 9);
    sh.SetBold(QStringLiteral("A4:B5"));
    sh.SetFontSize(QStringLiteral("A4:B5"), 10);
    sh.SetInterior(QStringLiteral("A4:B5"), 8);
    sh.SetText(1, 1, mUser);
    sh.SetText(1, 2, kTitle);
    sh.SetText(2, 2, QStringLiteral("ПО ДАТИ ЗА СИНТЕТИЧНИ СМЕТКИ"));
    sh.SetText(3, 2, mPeriod);
    const QStringList caps = {"Дт сметка", "Кт сметка", "Дата", "Сума"};
    for (int i = 0; i < 4; ++i) {
        sh.SetText(4 + i / 2, 1 + i % 2, caps[i]);
        measure(1 + i % 2, caps[i]);
    }
    int row = 6;
    auto text = [&](double x) { return Trim(RealToStr(20, mDec, true, x)); };
    auto totalRow = [&](double sum) {
        sh.SetText(row, 1, QStringLiteral("Общо"));
        sh.SetAmountText(row, 2, text(sum));
        sh.SetBold(QStringLiteral("A%1:B%1").arg(row));
        sh.SetFontSize(QStringLiteral("A%1:B%1").arg(row), 8);
        ++row;
    };
    double group = 0, total = 0;
    QString prev;
    bool any = false;
    for (const Hron3Row &r : mRows) {
        const QString key = r.dt + '\x1f' + r.kt;
        if (!any || key != prev) {
            if (any && group != 0)
                totalRow(group);
            sh.SetText(row, 1, r.DtText());
            sh.SetText(row, 2, r.KtText());
            measure(1, r.DtText());
            measure(2, r.KtText());
            const QString range = QStringLiteral("A%1:B%1").arg(row);
            sh.SetBold(range);
            sh.SetFontSize(range, 8);
            sh.SetInterior(range, 19);
            ++row;
            prev = key;
            group = 0;
            any = true;
        }
        // The date as a date (a day number) and the amount as a number.
        sh.SetNumber(row, 1, QDate(1899, 12, 30).daysTo(r.date), QStringLiteral("dd.mm.yyyy"));
        sh.SetNumber(row, 2, r.suma,
                     mDec > 0 ? "#,##0." + QString(mDec, '0') : QStringLiteral("#,##0"));
        sh.SetFontSize(QStringLiteral("A%1:B%1").arg(row), 8);
        ++row;
        group = RealRound(mDec, group + r.suma);
        total = RealRound(mDec, total + r.suma);
    }
    if (any)
        totalRow(group);
    sh.SetText(row, 1, QStringLiteral("О Б Щ О"));
    sh.SetAmountText(row, 2, text(total));
    sh.SetBold(QStringLiteral("A%1:B%1").arg(row));
    sh.SetFontSize(QStringLiteral("A%1:B%1").arg(row), 10);
    sh.SetInterior(QStringLiteral("A%1:B%1").arg(row), 20);
    sh.SetColumnWidth(1, widthA);
    sh.SetColumnWidth(2, widthB);
}

bool THron3Out::ExportExcel(const QString &workDir, QString *savedPath) const
{
    StartExcel();
    WriteSheet(ExportSheet(QStringLiteral("Хрон.вед.по дати")));
    return FinishExcel(workDir, savedPath);
}

bool THron3Out::ExportWord(const QString &workDir, QString *savedPath) const
{
    return ExportToWord(
        workDir, [&] { return ExportExcel(workDir); },
        QStringLiteral("Справката не може да бъде показана в Microsoft Word."), savedPath);
}

std::unique_ptr<report::Report> THron3Out::Layout() const
{
    using namespace report;
    auto rep = std::make_unique<Report>();
    rep->SetPage(PaperSize::A4, Orientation::Portrait);
    rep->SetModel(&mModel);
    rep->SetTitle(kTitle);
    const qreal bw = rep->BandWidth(), half = bw / 2;
    const QString money = QStringLiteral("#,##0.00");
    Band &head = rep->AddBand(BandKind::PageHeader, 70);
    head.Label({0, 0, bw, 14}, mCompany, Style().Size(8));
    head.Label({0, 0, bw, 14}, QStringLiteral("Стр. {page}"), Style().Size(8).Right());
    head.Label({0, 16, bw, 18}, kTitle, Bold().Size(11).Centre());
    head.Label({0, 34, bw, 18}, QStringLiteral("ПО КОРЕСПОНДЕНЦИИ И ДАТИ"),
               Bold().Size(11).Centre());
    head.Label({0, 54, bw, 14}, mPeriod, Style().Size(9).Centre());
    head.Label({0, 54, bw, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
               Style().Size(8));
    Band &caps = rep->AddBand(BandKind::ColumnHeader, 32);
    caps.Label({0, 0, half, 16}, QStringLiteral("ДТ СМЕТКА"), Bold()).borders = Border::All;
    caps.Label({half, 0, half, 16}, QStringLiteral("КТ СМЕТКА"), Bold()).borders = Border::All;
    caps.Label({0, 16, half, 16}, QStringLiteral("ДАТА"), Bold()).borders = Border::All;
    caps.Label({half, 16, half, 16}, QStringLiteral("СУМА"), Bold().Right()).borders = Border::All;
    Group &g = rep->AddGroup([](const Row &r) { return r.Value(0); }, 18, 18);
    // A long account name wraps and the pair's header grows.
    g.header.grow = true;
    g.header.Field({0, 0, half, 18}, 1, Bold().Wrap());
    g.header.Field({half, 0, half, 18}, 2, Bold().Wrap());
    g.footer.Label({0, 0, half, 18}, QStringLiteral("Общо"), Bold());
    g.footer.Sum({half, 0, half, 18}, 4, money, Bold().Right()).borders = Border::Top;
    Band &detail = rep->AddBand(BandKind::Detail, 15);
    detail.Field({0, 0, half, 15}, 3);
    detail.Number({half, 0, half, 15}, 4, money);
    Band &sum = rep->AddBand(BandKind::Summary, 20);
    sum.Label({0, 0, half, 20}, QStringLiteral("О Б Щ О"), Bold());
    sum.Sum({half, 0, half, 20}, 4, money, Bold().Right());
    sum.Box({0, 0, bw, 20});
    return rep;
}

} // namespace mirt::chrono
