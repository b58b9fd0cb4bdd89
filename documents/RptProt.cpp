#include "RptProt.h"

#include "FacPrint.h"
#include "Mask.h"
#include "MirtLibQt.h"

#include <cmath>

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
    mHead = &ph;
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
    mParties = std::make_unique<PartyRows>(ph, left, right, half + 8, half - 8, 22, 2);
    for (int i = 0; i < 3; ++i) {
        Company[i] = mParties->Value(0, i);
        Supplier[i] = mParties->Value(1, i);
    }

    // The line grid; FitColumns places its columns.
    const QStringList caps{QStringLiteral("No ред"), QStringLiteral("Вид на стоката /услугата/"),
                           QStringLiteral("Мярка"), QStringLiteral("Количество"),
                           QStringLiteral("Единична цена"), QStringLiteral("Стойност")};
    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    for (int i = 0; i < ColCount; ++i) {
        mCaps << &ch.Label({}, caps[i], Style().Bold().Centre().Wrap());
        mCaps.last()->borders = report::Border::All;
    }
    auto &d = AddBand(BandKind::Detail, 18);
    d.grow = true; // a long name wraps
    for (int c = 0; c < ColCount; ++c) {
        Style s = c == ColName || c == ColMe ? Style() : Style().Right();
        s.align = (s.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        mCells << &d.Field({}, c, s.Wrap(c == ColName));
        mCells.last()->borders = report::Border::Left | report::Border::Right | report::Border::Bottom;
    }

    auto &s = AddBand(BandKind::Summary, 24 + 18 * 6 + 70);
    mSummary = &s;
    mTotalCap = &s.Label({}, QStringLiteral("О Б Щ О"), Style().Bold().Centre());
    mSumCell = &s.Expr({},
                       [this](const report::Row &) { return report::FormatMask(QStringLiteral("0.00"), mSum); },
                       Style().Bold().Right());
    mSumCell->borders = report::Border::All;
    for (int i = 0; i < 6; ++i)
        mSummaryLbl << &s.Label({0, 0, W, 18}, QString(), Style().Wrap());
    mSummaryLbl << &s.Label({half + 8, 0, half - 8, 18}, QString(), Style().Bold().Wrap());
    mSign = &s.Label({half + 8, 0, half - 8, 18}, QStringLiteral("ПОДПИС:  _________________________________"));
    FitColumns(2);
}

void TRepProtForm::FitColumns(int cenaDec)
{
    // Line numbers up to 32000, a unit of ten letters, six whole digits of a quantity, seven of
    // a price, nine of a value and of the sum (bold).
    const double cena = 9999999 + (1 - std::pow(10.0, -cenaDec));
    const QString samples[ColCount] = {
        QStringLiteral("32000"), QString(), QStringLiteral("куб.метъра"),
        FacCell(999999.999, FacQuantMask(FacFamily::Vat), false),
        FacCell(cena, FacCenaMask(FacFamily::Vat, cenaDec), false),
        report::FormatMask(QStringLiteral("0.00"), 999999999.99)};
    QList<report::FitColumn> cols;
    for (int i = 0; i < ColCount; ++i)
        cols << GridColumn(mCaps[i]->text, samples[i], i == ColLevaSt, 8);
    const QList<report::Placed> at = report::FitColumns(cols, BandWidth());
    PlaceGrid(at, mCaps, mCells, 30, 18);
    mTotalCap->rect = QRectF(at[1].x, 0, at[ColLevaSt].x - at[1].x, 18);
    mSumCell->rect = QRectF(at[ColLevaSt].x, 0, at[ColLevaSt].width, 18);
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

    // Long names and the basis take the lines they wrap to.
    FitColumns(p.cenaDec);
    mHead->height = mParties->Place(110) + 16;
    const qreal sy = StackLines(mSummaryLbl.mid(0, 6), 24, 18) + 10;
    mSign->rect.moveTop(StackLines({mSummaryLbl[6]}, sy, 18) + 12);
    mSummary->height = mSign->rect.top() + 30;
}

} // namespace mirt::docs
