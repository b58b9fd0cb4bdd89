#include "RptProt.h"

#include "FacPrint.h"
#include "Mask.h"
#include "MirtLibQt.h"

namespace mirt::docs {

using report::BandKind;
using report::Element;
using report::Style;

namespace {

constexpr qreal kMm = 96 / 25.4;

QString Lv(double x) { return mirt::Trim(mirt::RealToStr(16, 2, true, x)) + QStringLiteral(" лв."); }

} // namespace

TRepProtForm::TRepProtForm()
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    SetMargins(QMarginsF(15 * kMm, 10 * kMm, 15 * kMm, 10 * kMm));
    SetTitle(QStringLiteral("Протокол"));
    const qreal W = BandWidth();
    const qreal half = W / 2;

    auto &ph = AddBand(BandKind::PageHeader, 196);
    ph.Label({W / 4, 0, W / 2, 28}, QStringLiteral("П Р О Т О К О Л"),
             Style().Size(16).Bold().Centre());
    ph.Label({W - 120, 0, 120, 16}, QStringLiteral("Стр. {page}"), Style().Right());
    RefLbl = &ph.Label({W / 4, 30, W / 2, 16}, QString(), Style().Centre());
    NumbLbl = &ph.Label({W / 4, 52, W / 4 - 4, 20}, QString(), Style().Bold().Centre());
    NumbLbl->borders = report::Border::All;
    DateLbl = &ph.Label({W / 2 + 4, 52, W / 4 - 4, 20}, QString(), Style().Bold().Centre());
    DateLbl->borders = report::Border::All;
    Element &bar = ph.Label({0, 84, half - 8, 20}, QStringLiteral("ПОЛУЧАТЕЛ"), Style().Bold().Centre());
    bar.borders = report::Border::All;
    Element &bar2 = ph.Label({half + 8, 84, half - 8, 20}, QStringLiteral("ДОСТАВЧИК"),
                             Style().Bold().Centre());
    bar2.borders = report::Border::All;
    const QStringList left{QStringLiteral("Име  "), QStringLiteral("ИН по ДДС:  "),
                           QStringLiteral("Идент.No:  ")};
    const QStringList right{QStringLiteral("Име  "), QStringLiteral("ИН по ДДС::"),
                            QStringLiteral("No и дата на фактура:")};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 110 + i * 24;
        ph.Label({0, y, 80, 22}, left[i]);
        Company[i] = &ph.Label({80, y, half - 88, 22}, QString(), Style().Bold());
        ph.Label({half + 8, y, 130, 22}, right[i]);
        Supplier[i] = &ph.Label({half + 138, y, half - 138, 22}, QString(), Style().Bold());
    }

    // Columns as parts of the band's width.
    const QList<qreal> parts{0.07, 0.45, 0.08, 0.12, 0.13, 0.15};
    QList<qreal> x{0};
    for (qreal p : parts)
        x << x.last() + p * W;
    const QStringList caps{QStringLiteral("No ред"), QStringLiteral("Вид на стоката /услугата/"),
                           QStringLiteral("Мярка"), QStringLiteral("Количество"),
                           QStringLiteral("Единична цена"), QStringLiteral("Стойност")};
    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    for (int i = 0; i < ColCount; ++i)
        ch.Label({x[i], 0, x[i + 1] - x[i], 30}, caps[i], Style().Bold().Centre().Wrap()).borders =
            report::Border::All;
    auto &d = AddBand(BandKind::Detail, 18);
    for (int c = 0; c < ColCount; ++c) {
        Element &e = d.Field({x[c], 0, x[c + 1] - x[c], 18}, c,
                             c == ColName || c == ColMe ? Style() : Style().Right());
        e.borders = report::Border::Left | report::Border::Right | report::Border::Bottom;
    }

    auto &s = AddBand(BandKind::Summary, 24 + 18 * 6 + 70);
    s.Label({x[1], 0, x[5] - x[1], 18}, QStringLiteral("О Б Щ О"), Style().Bold().Centre());
    s.Expr({x[5], 0, x[6] - x[5], 18},
           [this](const report::Row &) { return report::FormatMask(QStringLiteral("0.00"), mSum); },
           Style().Bold().Right())
        .borders = report::Border::All;
    for (int i = 0; i < 6; ++i)
        mSummaryLbl << &s.Label({0, 24 + i * 18.0, W, 18}, QString(), Style().Wrap());
    const qreal sy = 24 + 6 * 18.0 + 10;
    mSummaryLbl << &s.Label({half + 8, sy, half - 8, 18}, QString(), Style().Bold());
    s.Label({half + 8, sy + 30, half - 8, 18},
            QStringLiteral("ПОДПИС:  _________________________________"));
}

void TRepProtForm::Fill(const ProtPrintData &dt, const QList<ProtLine> &lines)
{
    const ProtHeader &h = dt.h;
    const ProtParams &p = dt.params;
    RefLbl->text = h.oldProt.isEmpty() ? QString() : QStringLiteral("към протокол: ") + h.oldProt;
    NumbLbl->text = QStringLiteral("Номер: ") + dt.docNumb;
    DateLbl->text = QStringLiteral("Дата: ") + dt.docDate;
    const QString company[3]{p.sysName, p.ddsNomer, p.sysBulstat};
    const QString supplier[3]{h.kontrName, h.ddsDost, h.fakDost};
    for (int i = 0; i < 3; ++i) {
        Company[i]->text = company[i];
        Supplier[i]->text = supplier[i];
    }

    // The lines as printed: a line of no value has no number and shows its zeros as nothing.
    QList<FacLine> printed;
    for (const ProtLine &l : lines) {
        FacLine f;
        f.matName = l.matName;
        f.matMe = l.matMe;
        f.quant = l.quant;
        f.cena = l.cena;
        f.levaSt = f.total = l.levaSt;
        printed << f;
    }
    model.clear();
    model.setColumnCount(ColCount);
    mSum = 0;
    const QString cenaMask = FacCenaMask(FacFamily::Vat, p.cenaDec);
    const QString moneyMask = FacMoneyMask(FacFamily::Vat);
    for (const FacPrintRow &r : FacPrintRows(printed)) {
        const FacLine &l = r.line;
        // The quantity keeps its mask on a line of no value.
        AppendTexts(&model, {r.nred, l.matName, l.matMe,
                             FacCell(l.quant, FacQuantMask(FacFamily::Vat), false),
                             FacCell(l.cena, cenaMask, r.zeroTotal),
                             FacCell(l.levaSt, moneyMask, r.zeroTotal)});
        mSum += l.levaSt;
    }
    mSum = mirt::RealRound(p.totalDec, mSum);
    SetModel(&model);

    const double rate = mirt::StrToReal(h.rateText);
    const double vat = ProtVat(mSum, rate);
    summaryLines = {
        QStringLiteral("Дата на данъчното събитие: ") + h.danData,
        QStringLiteral("ДАНЪЧНА ОСНОВА: ") + report::FormatMask(QStringLiteral("0.00 лв."), mSum),
        QStringLiteral("Ставка на данъка: ") + h.rateText + QStringLiteral(" %"),
        QStringLiteral("НАЧИСЛЕН ДДС: ") + Lv(vat),
        (h.oldProt.isEmpty() ? QStringLiteral("Основание за начисляване на данък: ")
                             : QStringLiteral("Основание за нов протокол: ")) +
            h.basis,
        QStringLiteral("ВСИЧКО: ") + Lv(mSum + vat),
        QStringLiteral("СЪСТАВИЛ:") + (h.sastavil.isEmpty() ? p.sysMol : h.sastavil)};
    for (int i = 0; i < mSummaryLbl.size(); ++i)
        mSummaryLbl[i]->text = summaryLines.value(i);
}

} // namespace mirt::docs
