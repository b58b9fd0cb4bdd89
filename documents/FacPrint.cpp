#include "FacPrint.h"

#include "AmountWords.h"
#include "Mask.h"
#include "MirtLibQt.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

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

// A caption of the summary with its value beside it.
QString Caption(const char *caption) { return QString::fromUtf8(caption) + ' '; }

QString MoneyText(double v) { return report::FormatMask(QStringLiteral("0.00 лв."), v); }

// Column edges of the line grid as parts of the band's width.
QList<qreal> ColumnParts(FacFamily f)
{
    if (f == FacFamily::Vat)
        return {0.06, 0.32, 0.07, 0.09, 0.09, 0.10, 0.08, 0.09, 0.10};
    return {0.06, 0.40, 0.07, 0.09, 0.09, 0.10, 0.09, 0.10};
}

} // namespace

TFacLayout::TFacLayout(FacFamily f) : family(f)
{
    SetPage(report::PaperSize::A4, report::Orientation::Portrait);
    SetTitle(QStringLiteral("Фактура"));
    const qreal W = BandWidth();
    const bool vat = f == FacFamily::Vat;

    auto &ph = AddBand(BandKind::PageHeader, 18);
    ph.Label({W - 120, 0, 120, 16}, QStringLiteral("Стр. {page}"), Style().Right());

    // The first page's head: logo, title, numbers and the two parties.
    auto &t = AddBand(BandKind::Title, 330);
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
    for (int i = 0; i < rows.size(); ++i) {
        const qreal y = 124 + i * 24;
        for (int side = 0; side < 2; ++side) {
            const qreal x = side == 0 ? 0 : half + 8;
            t.Label({x, y, 80, 22}, rows[i]);
            Element *v = &t.Label({x + 80, y, half - 88, 22}, QString(), Style().Bold());
            v->borders = report::Border::Bottom;
            (side == 0 ? KlientLbl : DostavLbl)[i] = v;
        }
    }

    const QList<qreal> parts = ColumnParts(f);
    QList<qreal> x{0};
    for (qreal p : parts)
        x << x.last() + p * W;
    const QStringList caps =
        vat ? QStringList{"No ред", "Вид на стоката/услугата/", "Мярка", "Колич-во", "Ед. цена",
                          "Стойност", "Отст-ка", "Д Д С", "Общо"}
            : QStringList{"No ред", "Предмет и основание", "Мярка", "Количество", "Един. цена",
                          "Стойност", "Отстъпка", "Общо"};
    QList<int> cols{ColNRed, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColDiscount};
    if (vat)
        cols << ColDDS;
    cols << ColTotal;
    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    for (int i = 0; i < caps.size(); ++i) {
        Element &c = ch.Label({x[i], 0, x[i + 1] - x[i], 30}, caps[i], Style().Bold().Centre().Wrap());
        c.borders = report::Border::All;
    }
    auto &d = AddBand(BandKind::Detail, 18);
    for (int i = 0; i < cols.size(); ++i) {
        const int col = cols[i];
        const QRectF r{x[i], 0, x[i + 1] - x[i], 18};
        // Fill formats the cells by the line's rule.
        Element *e = &d.Field(r, col, col == ColName || col == ColMe ? Style() : Style().Right());
        e->borders = report::Border::Left | report::Border::Right | report::Border::Bottom;
    }

    // The totals row and the texts under it; the texts are set by Fill.
    auto &s = AddBand(BandKind::Summary, 24 + 18 * 12 + 70);
    const int first = 5;  // the value column
    s.Label({x[1], 0, x[first] - x[1], 18}, QStringLiteral("О Б Щ О"), Style().Bold().Centre());
    QList<int> sumCols{ColLevaSt, ColDiscount};
    if (vat)
        sumCols << ColDDS;
    sumCols << ColTotal;
    for (int i = 0; i < sumCols.size(); ++i) {
        const int k = first + i;
        const int which = sumCols[i];
        Element &e = s.Expr({x[k], 0, x[k + 1] - x[k], 18}, [this, which](const report::Row &) {
            const double v = which == ColLevaSt ? mSums.value
                             : which == ColDiscount ? mSums.discount
                             : which == ColDDS      ? mSums.dds
                                                    : mSums.total;
            return FacSumText(v, family);
        }, Style().Bold().Right());
        e.borders = report::Border::All;
    }
    for (int i = 0; i < 12; ++i)
        mSummaryLbl << &s.Label({0, 24 + i * 18.0, W, 18}, QString(), Style().Wrap());
    const qreal sy = 24 + 12 * 18.0 + 10;
    mSummaryLbl << &s.Label({0, sy, half - 8, 18}, QString(), Style().Bold());
    mSummaryLbl << &s.Label({half + 8, sy, half - 8, 18}, QString(), Style().Bold());
    s.Label({0, sy + 30, half - 8, 18}, QStringLiteral("ПОДПИС:  _________________________________"));
    s.Label({half + 8, sy + 30, half - 8, 18},
            QStringLiteral("ПОДПИС:  _________________________________"));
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
}

} // namespace mirt::docs
