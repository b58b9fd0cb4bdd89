#include "FacPrint.h"

#include "AmountWords.h"
#include "Mask.h"
#include "MirtLibQt.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

#include <cmath>

namespace mirt::docs {

using report::BandKind;
using report::Element;
using report::Style;

FacFamily FamilyOf(const QString &docType)
{
    return IsVatType(docType) ? FacFamily::Vat : FacFamily::Other;
}

QString LogoPath(const QString &baseDir, const QString &suffix)
{
    return QDir(baseDir).filePath(QStringLiteral("Logo") + suffix + QStringLiteral(".bmp"));
}

QString FacTitle(const QString &docType)
{
    if (docType == QStringLiteral("ДДС-ДИ"))
        return QStringLiteral("ДЕБИТНО ИЗВЕСТИЕ");
    if (docType == QStringLiteral("ДДС-КИ"))
        return QStringLiteral("КРЕДИТНО ИЗВЕСТИЕ");
    if (docType == QStringLiteral("ДИ"))
        return QStringLiteral("ДЕБИТНО  ИЗВЕСТИЕ");
    if (docType == QStringLiteral("КИ"))
        return QStringLiteral("КРЕДИТНО  ИЗВЕСТИЕ");
    return QStringLiteral("Ф А К Т У Р А");
}

QString FacNoteRef(const QString &docType, const QString &oldFakt)
{
    return IsNoteType(docType) ? QStringLiteral("към фактура: ") + oldFakt : QString();
}

QString FacBasisLine(const QString &docType, const QString &basis)
{
    if (FamilyOf(docType) == FacFamily::Vat) {
        if (basis.isEmpty())
            return {};
        return docType == QStringLiteral("ДДС-ДФ")
                   ? QStringLiteral("Основание за неначисляване на данък: ") + basis
                   : QStringLiteral("Основание за известието: ") + basis;
    }
    if (IsNoteType(docType) && !basis.isEmpty())
        return QStringLiteral("Основание за известието: ") + basis;
    return QStringLiteral("Основание за неначисляване на данък: ") + basis;
}

QString FacRateLine(const QString &rateText, const QString &prefix)
{
    if (prefix != QStringLiteral("BG"))
        return QStringLiteral("Ставка на данъка: 0 %");
    return QStringLiteral("Ставка на данъка: ") + rateText + QStringLiteral(" %");
}

QString FacTaxEventLine(const QString &docType, const QString &danData, const QString &docDate)
{
    const bool invoice = docType == QStringLiteral("ДДС-ДФ") || docType == QStringLiteral("ФАКТУРА");
    return QStringLiteral("Дата на данъчното събитие: ") + (invoice ? danData : docDate);
}

QString FacWords(double totalSum) { return AmountWithStotinki(totalSum, true); }

QString FacPayText(double amount)
{
    return mirt::Trim(QString::asprintf("%16.2f", mirt::RealRound(2, amount))) +
           QStringLiteral(" лв.");
}

QString FacCustomerId(FacFamily f, const QString &bulstat, const QString &prefix)
{
    return f == FacFamily::Vat && prefix == QLatin1String(kPrefixExport) ? QString() : bulstat;
}

QList<FacPrintRow> FacPrintRows(const QList<FacLine> &lines)
{
    QList<FacPrintRow> rows;
    int n = 0;
    for (const FacLine &l : lines) {
        FacPrintRow r;
        r.line = l;
        r.zeroTotal = l.total == 0;
        if (!r.zeroTotal)
            r.nred = QString::number(++n);
        rows << r;
    }
    return rows;
}

QString FacQuantMask(FacFamily f)
{
    return f == FacFamily::Vat ? QStringLiteral("###.###") : QStringLiteral("### ### ###.###");
}

QString FacCenaMask(FacFamily f, int cenaDec)
{
    const QString whole = f == FacFamily::Vat ? QStringLiteral("########0") : QStringLiteral("##0");
    return cenaDec > 0 ? whole + '.' + QString(cenaDec, '0') : whole;
}

QString FacMoneyMask(FacFamily f)
{
    return f == FacFamily::Vat ? QStringLiteral("########0.00") : QStringLiteral("##0.00");
}

QString FacCell(double value, const QString &mask, bool zeroTotal)
{
    if (value == 0)
        return {};  // "###.##" prints a zero as nothing
    const QString t = report::FormatMask(zeroTotal ? QStringLiteral("###.##") : mask, value);
    return t == QStringLiteral(".") ? QString() : t;
}

void AppendTexts(QStandardItemModel *model, const QStringList &cells)
{
    QList<QStandardItem *> items;
    for (const QString &c : cells)
        items << new QStandardItem(c);
    model->appendRow(items);
}

QString FacSumText(double value, FacFamily f)
{
    if (mirt::RealRound(2, value) == 0)
        return {};
    return report::FormatMask(f == FacFamily::Vat ? QStringLiteral("0.00") : FacMoneyMask(f), value);
}

namespace {

// The grid's longest values: line numbers up to 32000, a unit of ten letters, six whole
// digits of a quantity, prices and amounts of seven, their sums as long (bold).
constexpr double kLongestQuant = 999999.999, kLongestAmount = 9999999.99;
const char *const kLongestUnit = "куб.метъра";
// The grid prints smaller than the texts around it: nine columns leave the name room for
// about forty letters a line only so.
constexpr qreal kGridPoints = 7;

qreal WrappedHeight(const Element &e)
{
    if (e.text.isEmpty())
        return 0;
    return report::FitHeight(e.style, e.text, e.rect.width()) + 2;
}

} // namespace

report::FitColumn GridColumn(const QString &caption, const QString &sample, bool boldSample, qreal pt)
{
    report::FitColumn c;
    c.wrapped = {caption};
    c.captionStyle = Style().Size(pt).Bold();
    c.style = Style().Size(pt).Bold(boldSample);
    if (sample.isEmpty())
        c.share = 1;
    else
        c.values = {sample};
    return c;
}

void PlaceGrid(const QList<report::Placed> &at, const QList<Element *> &caps,
               const QList<Element *> &cells, qreal captionHeight, qreal cellHeight)
{
    for (qsizetype i = 0; i < at.size(); ++i) {
        caps[i]->rect = QRectF(at[i].x, 0, at[i].width, captionHeight);
        cells[i]->rect = QRectF(at[i].x, 0, at[i].width, cellHeight);
    }
}

PartyRows::PartyRows(report::Band &band, const QStringList &left, const QStringList &right,
                     qreal rightX, qreal sideWidth, qreal minHeight, qreal spacing)
    : mMin(minHeight), mSpacing(spacing)
{
    const QStringList *captions[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
        const qreal capW = report::FitWidth(Style(), *captions[side]);
        const qreal x = side == 0 ? 0 : rightX;
        for (const QString &c : *captions[side]) {
            mCaption[side] << &band.Label({x, 0, capW, minHeight}, c);
            mValue[side] << &band.Label({x + capW, 0, sideWidth - capW, minHeight}, QString(),
                                        Style().Bold().Wrap());
        }
    }
}

qreal PartyRows::Place(qreal top)
{
    qreal y = top;
    const qsizetype rows = std::max(mCaption[0].size(), mCaption[1].size());
    for (qsizetype r = 0; r < rows; ++r) {
        qreal h = mMin;
        for (int side = 0; side < 2; ++side)
            if (r < mValue[side].size())
                h = std::max(h, WrappedHeight(*mValue[side][r]));
        for (int side = 0; side < 2; ++side)
            if (r < mValue[side].size())
                for (Element *e : {mCaption[side][r], mValue[side][r]})
                    e->rect = QRectF(e->rect.x(), y, e->rect.width(), h);
        y += h + mSpacing;
    }
    return y - mSpacing;
}

qreal StackLines(const QList<Element *> &lines, qreal top, qreal minHeight)
{
    qreal y = top;
    for (Element *e : lines) {
        const qreal h = std::max(minHeight, WrappedHeight(*e));
        e->rect = QRectF(e->rect.x(), y, e->rect.width(), h);
        y += h;
    }
    return y;
}

namespace {

// A caption of the summary with its value beside it.
QString Caption(const char *caption) { return QString::fromUtf8(caption) + ' '; }

QString MoneyText(double v) { return report::FormatMask(QStringLiteral("0.00 лв."), v); }

} // namespace

TFacLayout::TFacLayout(FacFamily f) : family(f)
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    // 10 mm at the sides: the line grid's nine columns need the room.
    SetMargins(QMarginsF(38, 56, 38, 56));
    SetTitle(QStringLiteral("Фактура"));
    const qreal W = BandWidth();
    const bool vat = f == FacFamily::Vat;

    auto &ph = AddBand(BandKind::PageHeader, 18);
    ph.Label({W - 120, 0, 120, 16}, QStringLiteral("Стр. {page}"), Style().Right());

    // The first page's head: logo, title, numbers and the two parties.
    auto &t = AddBand(BandKind::Title, 330);
    mTitle = &t;
    LogoImg = &t.Picture({0, 0, 150, 70}, QImage());
    TitleLbl = &t.Label({W / 4, 0, W / 2, 28}, QString(), Style().Size(16).Bold().Centre());
    NoteLbl = &t.Label({W / 4, 30, W / 2, 16}, QString(), Style().Centre());
    OriginalLbl = &t.Label({W / 4, 48, W / 2, 16}, QString(), Style().Bold().Centre());
    NumbLbl = &t.Label({W / 4, 70, W / 4 - 4, 20}, QString(), Style().Bold().Centre());
    NumbLbl->borders = report::Border::All;
    DateLbl = &t.Label({W / 2 + 4, 70, W / 4 - 4, 20}, QString(), Style().Bold().Centre());
    DateLbl->borders = report::Border::All;
    const QStringList rows{QStringLiteral("Име"),
                           vat ? QStringLiteral("Идент.No:") : QStringLiteral("Идент.номер:"),
                           QStringLiteral("ИН по ДДС:"), QStringLiteral("Гр.(с)"),
                           QStringLiteral("Адрес"), QStringLiteral("IBAN сметка"),
                           QStringLiteral("BIC код"), QStringLiteral("Банка")};
    const qreal half = W / 2;
    t.Label({0, 100, half - 8, 20}, QStringLiteral("ПОЛУЧАТЕЛ"), Style().Bold().Centre());
    t.Label({half + 8, 100, half - 8, 20}, QStringLiteral("ДОСТАВЧИК"), Style().Bold().Centre());
    mParties = std::make_unique<PartyRows>(t, rows, rows, half + 8, half - 8, 22, 2);
    for (int i = 0; i < rows.size(); ++i) {
        KlientLbl[i] = mParties->Value(0, i);
        DostavLbl[i] = mParties->Value(1, i);
        KlientLbl[i]->borders = DostavLbl[i]->borders = report::Border::Bottom;
    }

    // The line grid; FitColumns places its columns.
    const QStringList caps =
        vat ? QStringList{"No ред", "Вид на стоката/услугата/", "Мярка", "Колич-во", "Ед. цена",
                          "Стойност", "Отст-ка", "Д Д С", "Общо"}
            : QStringList{"No ред", "Предмет и основание", "Мярка", "Количество", "Един. цена",
                          "Стойност", "Отстъпка", "Общо"};
    QList<int> cols{ColNRed, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColDiscount};
    if (vat)
        cols << ColDDS;
    cols << ColTotal;
    const Style grid = Style().Size(kGridPoints);
    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    for (const QString &c : caps) {
        mCaps << &ch.Label({}, c, Style(grid).Bold().Centre().Wrap());
        mCaps.last()->borders = report::Border::All;
    }
    auto &d = AddBand(BandKind::Detail, 18);
    d.grow = true; // a long name wraps
    for (int col : cols) {
        // Fill formats the cells by the line's rule.
        Style s = col == ColName || col == ColMe ? Style(grid) : Style(grid).Right();
        s.align = (s.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        mCells << &d.Field({}, col, s.Wrap(col == ColName));
        mCells.last()->borders = report::Border::Left | report::Border::Right | report::Border::Bottom;
    }

    // The totals row and the texts under it; the texts are set by Fill.
    auto &s = AddBand(BandKind::Summary, 24 + 18 * 12 + 70);
    mSummary = &s;
    mTotalCap = &s.Label({}, QStringLiteral("О Б Щ О"), Style(grid).Bold().Centre());
    QList<int> sumCols{ColLevaSt, ColDiscount};
    if (vat)
        sumCols << ColDDS;
    sumCols << ColTotal;
    for (int which : sumCols) {
        Element &e = s.Expr({}, [this, which](const report::Row &) {
            const double v = which == ColLevaSt ? mSums.value
                             : which == ColDiscount ? mSums.discount
                             : which == ColDDS      ? mSums.dds
                                                    : mSums.total;
            return FacSumText(v, family);
        }, Style(grid).Bold().Right());
        e.borders = report::Border::All;
        mSumCells << &e;
    }
    for (int i = 0; i < 12; ++i)
        mSummaryLbl << &s.Label({0, 0, W, 18}, QString(), Style().Wrap());
    mSummaryLbl << &s.Label({0, 0, half - 8, 18}, QString(), Style().Bold().Wrap());
    mSummaryLbl << &s.Label({half + 8, 0, half - 8, 18}, QString(), Style().Bold().Wrap());
    for (qreal x : {0.0, half + 8})
        mSigns << &s.Label({x, 0, half - 8, 18}, QStringLiteral("ПОДПИС:  _________________________________"));
    FitColumns(2);
}

void TFacLayout::FitColumns(int cenaDec)
{
    const double cena = 9999999 + (1 - std::pow(10.0, -cenaDec));
    const QString money = FacCell(kLongestAmount, FacMoneyMask(family), false);
    const QString sum = FacSumText(kLongestAmount, family);
    QList<report::FitColumn> cols;
    for (int i = 0; i < mCaps.size(); ++i) {
        QString sample;
        bool bold = false;
        switch (mCells[i]->column) {
        case ColNRed: sample = QStringLiteral("32000"); break;
        case ColMe: sample = QString::fromUtf8(kLongestUnit); break;
        case ColQuant: sample = FacCell(kLongestQuant, FacQuantMask(family), false); break;
        case ColCena: sample = FacCell(cena, FacCenaMask(family, cenaDec), false); break;
        case ColName: break;
        default:
            sample = money.size() > sum.size() ? money : sum;
            bold = true;
        }
        cols << GridColumn(mCaps[i]->text, sample, bold, kGridPoints);
    }
    const QList<report::Placed> at = report::FitColumns(cols, BandWidth());
    PlaceGrid(at, mCaps, mCells, 30, 18);
    const int first = 5; // the value column
    mTotalCap->rect = QRectF(at[1].x, 0, at[first].x - at[1].x, 18);
    for (int i = 0; i < mSumCells.size(); ++i)
        mSumCells[i]->rect = QRectF(at[first + i].x, 0, at[first + i].width, 18);
}

void TFacLayout::Fill(const FacPrintData &dt, const QList<FacLine> &lines)
{
    mData = dt;
    const bool vat = family == FacFamily::Vat;
    const FacHeader &h = dt.h;
    const QImage logo = dt.logoPath.isEmpty() ? QImage() : QImage(dt.logoPath);
    LogoImg->image = logo;
    LogoImg->visible = !logo.isNull();
    TitleLbl->text = FacTitle(dt.docType);
    NoteLbl->text = FacNoteRef(dt.docType, h.oldFakt);
    OriginalLbl->text = vat && dt.original ? QStringLiteral("ОРИГИНАЛ") : QString();
    NumbLbl->text = QStringLiteral("No: ") + dt.docNumb;
    DateLbl->text = QStringLiteral("Дата: ") + dt.docDate;
    const QStringList klient{h.firma, FacCustomerId(family, h.bulstat, dt.countryPrefix),
                             h.danNomer, h.city, h.adres, BankSmetFormat(h.bankSmet),
                             h.bankKod, h.banka};
    const FacParams &p = dt.params;
    const QStringList dostav{p.sysName, p.sysBulstat, vat ? p.ddsNomer : QString(), p.sysCity,
                             p.sysAdr, BankSmetFormat(h.dostBankSmet), h.dostBankKod,
                             h.dostBanka};
    for (int i = 0; i < 8; ++i) {
        KlientLbl[i]->text = klient[i];
        DostavLbl[i]->text = dostav[i];
    }

    // The lines with their cells as printed, and the sums (each line at 2 decimals).
    model.clear();
    model.setColumnCount(ColCount);
    mSums = {};
    const QString quantMask = FacQuantMask(family);
    const QString cenaMask = FacCenaMask(family, p.cenaDec);
    const QString moneyMask = FacMoneyMask(family);
    for (const FacPrintRow &r : FacPrintRows(lines)) {
        const FacLine &l = r.line;
        AppendTexts(&model, {r.nred, l.matName, l.matMe, FacCell(l.quant, quantMask, r.zeroTotal),
                             FacCell(l.cena, cenaMask, r.zeroTotal),
                             FacCell(l.levaSt, moneyMask, r.zeroTotal),
                             FacCell(l.discount, moneyMask, r.zeroTotal),
                             FacCell(l.dds, moneyMask, r.zeroTotal),
                             FacCell(l.total, moneyMask, r.zeroTotal),
                             r.zeroTotal ? QStringLiteral("1") : QString()});
        mSums.value += mirt::RealRound(2, l.levaSt);
        mSums.discount += mirt::RealRound(2, l.discount);
        mSums.dds += mirt::RealRound(2, l.dds);
        mSums.total += mirt::RealRound(2, l.total);
    }
    const int dec = p.totalDec;
    mSums = {mirt::RealRound(dec, mSums.value), mirt::RealRound(dec, mSums.discount),
             mirt::RealRound(dec, mSums.dds), mirt::RealRound(dec, mSums.total)};
    SetModel(&model);

    const QString sastavil = h.sastavil.isEmpty() ? p.sysMol : h.sastavil;
    if (vat) {
        summaryLines = {QStringLiteral("Тип плащане: ") + h.payKind,
                        FacRateLine(h.rateText, dt.countryPrefix),
                        FacTaxEventLine(dt.docType, h.danData, dt.docDate),
                        QStringLiteral("ДАНЪЧНА ОСНОВА: ") + MoneyText(mSums.value - mSums.discount),
                        QStringLiteral("НАЧИСЛЕН ДДС: ") + MoneyText(mSums.dds),
                        QStringLiteral("ВСИЧКО: ") + MoneyText(mSums.total),
                        FacBasisLine(dt.docType, h.basis),
                        h.remarks,
                        Caption("СУМА ЗА ПЛАЩАНЕ:") + FacPayText(dt.payAmount),
                        Caption("СЛОВОМ:") + FacWords(dt.totalSum)};
    } else {
        summaryLines = {Caption("ТИП ПЛАЩАНЕ:") + h.payKind,
                        FacTaxEventLine(dt.docType, h.danData, dt.docDate),
                        Caption("ВСИЧКО:") + MoneyText(mSums.total),
                        Caption("СЛОВОМ:") + FacWords(dt.totalSum),
                        FacBasisLine(dt.docType, h.basis),
                        h.remarks};
    }
    summaryLines << Caption("ПОЛУЧАТЕЛ:") + h.polucatel
                 << Caption("СЪСТАВИЛ:") + sastavil;
    const int texts = int(summaryLines.size()) - 2;
    for (int i = 0; i < 12; ++i)
        mSummaryLbl[i]->text = i < texts ? summaryLines[i] : QString();
    mSummaryLbl[12]->text = summaryLines[texts];
    mSummaryLbl[13]->text = summaryLines[texts + 1];

    // Long names, addresses, remarks and words take the lines they wrap to.
    FitColumns(p.cenaDec);
    mTitle->height = mParties->Place(124) + 14;
    const qreal sy = StackLines(mSummaryLbl.mid(0, 12), 24, 18) + 10;
    const qreal signY = std::max(StackLines({mSummaryLbl[12]}, sy, 18),
                                 StackLines({mSummaryLbl[13]}, sy, 18)) + 12;
    for (Element *e : mSigns)
        e->rect.moveTop(signY);
    mSummary->height = signY + 30;
}

} // namespace mirt::docs
