#include "SprGlavOut.h"

#include "Mask.h"
#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"
#include "ItemReport.h"

#include <QDate>

namespace mirt::accounts {

namespace {

QString Amount(Cents c, int dec)
{
    return Trim(RealToStr(20, dec, true, FromCents(c, dec)));
}

} // namespace

TDosReport GlavDos(const GlavOutput &out)
{
    const QList<int> w = {71, 20, 20};
    const int W = 115;
    TDosReport rep(w);
    rep.Head(PrnTitle(W, QStringLiteral("Г Л А В Н А   К Н И Г А"), ' '));
    rep.Head(PrnTitle(W, out.period, ' '));
    rep.Head(Pad(out.company, 60));
    if (!out.smetka.isEmpty())
        rep.Head(QStringLiteral("Сметка: ") + out.smetka);
    const QString dashes = ConstStr('-', W);
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    rep.Tagged(QStringLiteral("<Title>"), QStringLiteral("|") + Pad(QStringLiteral("СМЕТКА"), 71) +
                                              '|' + Pad(QStringLiteral("ДЕБИТ"), 20) + '|' +
                                              Pad(QStringLiteral("КРЕДИТ"), 20) + '|');
    rep.Tagged(QStringLiteral("<Title>"), dashes);
    rep.Tagged(QStringLiteral("<EmptyLine>"), QStringLiteral("|") + QString(71, ' ') + '|' +
                                                  QString(20, ' ') + '|' + QString(20, ' ') + '|');
    rep.Tagged(QStringLiteral("<EndLine>"), dashes);
    for (const GlavRow &r : out.rows) {
        if (r.tipZap == 6)
            rep.Line(dashes);
        rep.Line(QStringLiteral("|") + Pad(r.smetka.left(71), 71) + '|' +
                 LeftPad(Amount(r.dt, out.decimals), 20) + '|' +
                 LeftPad(Amount(r.kt, out.decimals), 20) + '|');
        if (r.tipZap == 5)
            rep.Line(dashes);
    }
    rep.Line(dashes);
    return rep;
}

void GlavWriteSheet(const GlavOutput &out, office::Worksheet &sh)
{
    sh.SetBold(QStringLiteral("A1:C1"));
    sh.SetFontSize(QStringLiteral("A1:C1"), 10);
    sh.SetBold(QStringLiteral("A2:C2"));
    sh.SetFontSize(QStringLiteral("A2:C2"), 9);
    sh.SetBold(QStringLiteral("A3:C3"));
    sh.SetFontSize(QStringLiteral("A3:C3"), 10);
    sh.SetFontColor(QStringLiteral("A3:C3"), Qt::black);
    sh.SetInterior(QStringLiteral("A3:C3"), 8);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 2, QStringLiteral("ГЛАВНА  КНИГА"));
    sh.SetText(2, 1, out.period);
    const char *titles[] = {"СМЕТКА", "ДЕБИТ", "КРЕДИТ"};
    const int pixels[] = {450, 120, 120};
    for (int c = 0; c < 3; ++c) {
        sh.SetText(3, c + 1, QString::fromUtf8(titles[c]));
        sh.SetColumnWidth(c + 1, pixels[c] / 6 + 1);
    }
    int row = 3;
    for (const GlavRow &r : out.rows) {
        ++row;
        sh.SetText(row, 1, r.smetka);
        sh.SetAmount(row, 2, FromCents(r.dt, out.decimals), out.decimals);
        sh.SetAmount(row, 3, FromCents(r.kt, out.decimals), out.decimals);
        if (r.tipZap == 1 || r.tipZap == 6) {
            const QString range = QStringLiteral("A%1:C%1").arg(row);
            sh.SetBold(range);
            sh.SetFontSize(range, 9);
            sh.SetInterior(range, r.tipZap == 1 ? 19 : 8);
        }
    }
}

bool GlavExcel(const GlavOutput &out, const QString &workDir)
{
    StartExcel();
    GlavWriteSheet(out, ExportSheet(QStringLiteral("Главна книга ")));
    return FinishExcel(workDir);
}

namespace {

// TRepGlavForm: one line per row, its font and colours by the row's kind.
class TRepGlavForm : public report::TItemReport<GlavRow>
{
public:
    explicit TRepGlavForm(const GlavOutput &out)
    {
        using namespace report;
        SetPage(PaperSize::A4, Orientation::Portrait);
        SetTitle(QStringLiteral("Г л а в н а   к н и г а"));
        SetItems(out.rows);
        const qreal W = BandWidth();
        auto &ph = AddBand(BandKind::PageHeader, 70);
        ph.Label({0, 0, W, 14}, QDate::currentDate().toString("dd.MM.yyyy"));
        ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
        ph.Label({0, 14, W, 24}, QStringLiteral("Г Л А В Н А   К Н И Г А"),
                 Style().Size(14).Bold().Centre());
        ph.Label({0, 38, W, 12}, out.company, Style().Size(8));
        ph.Label({0, 50, W, 18}, out.period, Style().Size(12).Centre());
        auto &ch = AddBand(BandKind::ColumnHeader, 18);
        const QString mask = QStringLiteral("### ### ### ##0.00");
        // The amounts as wide as the largest of nine digits with its sign in the bold 10 pt of
        // the headings; the text takes the rest and wraps.
        const qreal amountW = FitWidth(Style().Size(10).Bold(), {FormatMask(mask, -999999999.99)});
        const qreal textW = W - 2 * amountW;
        ch.Label({0, 0, textW, 18}, QStringLiteral("СМЕТКА"), Bold()).borders = Border::All;
        ch.Label({textW, 0, amountW, 18}, QStringLiteral("ДЕБИТ"), Bold().Centre()).borders =
            Border::All;
        ch.Label({textW + amountW, 0, amountW, 18}, QStringLiteral("КРЕДИТ"), Bold().Centre())
            .borders = Border::All;
        const int dec = out.decimals;
        // Account headings and the period's turnovers bold 10 pt on their colours, the other
        // rows 9 pt on white, balances maroon and turnovers teal: one set of cells per style,
        // each printing for the kinds of rows it serves.
        auto &d = ItemBand(16, [](const GlavRow &) { return true; });
        d.grow = true;
        ItemFill(d, [](const GlavRow &r) {
            return r.tipZap == 1   ? QColor(0xFF, 0xFF, 0xE1)
                   : r.tipZap == 6 ? QColor(0x00, 0xFF, 0xFF)
                                   : QColor(Qt::white);
        });
        struct Look
        {
            std::function<bool(int)> kinds;
            Style style;
        };
        const QList<Look> looks = {
            {[](int k) { return k == 1 || k == 6; }, Style().Size(10).Bold()},
            {[](int k) { return k == 2 || k == 5; }, Style().Size(9)},
            {[](int k) { return k == 4; }, Style().Size(9)},
            {[](int k) { return k == 3; }, Style().Size(9)},
        };
        const QColor inks[] = {Qt::black, QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x80),
                               Qt::black};
        for (int l = 0; l < looks.size(); ++l) {
            Style s = looks[l].style;
            s.color = inks[l];
            s.Top();
            const auto kinds = looks[l].kinds;
            Text(
                d, {0, 0, textW, 16},
                [kinds](const GlavRow &r) { return kinds(r.tipZap) ? r.smetka : QString(); },
                Style(s).Wrap());
            for (int c = 0; c < 2; ++c)
                Text(
                    d, {textW + c * amountW, 0, amountW, 16},
                    [c, dec, kinds, mask](const GlavRow &r) {
                        if (!kinds(r.tipZap))
                            return QString();
                        // An account's heading line prints its zero amounts empty.
                        return report::FormatMask(r.tipZap == 1 ? QStringLiteral("###") : mask,
                                                  FromCents(c == 0 ? r.dt : r.kt, dec));
                    },
                    Style(s).Right().Top());
        }
    }
};

} // namespace

std::unique_ptr<report::Report> GlavLayout(const GlavOutput &out)
{
    return std::make_unique<TRepGlavForm>(out);
}

void GlavPreview(const GlavOutput &out, QWidget *parent)
{
    GlavLayout(out)->Preview(parent);
}

} // namespace mirt::accounts
