/*
 * Lays out the page head that report layouts build on, fills in its company name and date just
 * before printing, and makes the masks for their numbers.
 */
#include "BalPrint.h"

#include <algorithm>

namespace mirt::bal {

using namespace mirt::report;

Band &TBalLayout::AddHead(const QString &title, bool withDate)
{
    SetMargins(QMarginsF(38, 38, 38, 38));
    SetTitle(title);
    const qreal w = BandWidth();
    const Style titleStyle = Style().Size(11).Bold().Centre().Wrap();
    // A title needing 20 or less gets the minimum of 22, so the head is 18 + 22 = 40 high; a
    // taller title raises it.
    const qreal titleHeight = std::max<qreal>(22, FitHeight(titleStyle, title, w) + 2);
    mHeadHeight = 18 + titleHeight;
    Band &ph = AddBand(BandKind::PageHeader, mHeadHeight);
    // The company's name has the line up to the date or the page number.
    const qreal right = withDate ? w - 200 : w - 85;
    FirmaLbl = &ph.Label({0, 0, right - 4, 18}, QString(), Bold());
    if (withDate)
        DateLbl = &ph.Label({w - 200, 0, 110, 18}, QString(), Style().Right());
    ph.Label({w - 85, 0, 85, 18}, QStringLiteral("Стр. {page}"), Style().Right());
    TitleLbl = &ph.Label({0, 18, w, titleHeight}, title, titleStyle);
    return ph;
}

void TBalLayout::BeforePrint()
{
    if (FirmaLbl)
        FirmaLbl->text = SysName;
    if (DateLbl)
        DateLbl->text = PrintDate.toString(QStringLiteral("dd.MM.yyyy"));
}

QString FixedMask(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QChar('0')) : QStringLiteral("0");
}

QString BlankZeroMask(int decimals)
{
    const QString m = FixedMask(decimals);
    // The sections are positive, negative and zero; the last is empty, so 2 decimals give
    // "0.00;-0.00;".
    return m + ";-" + m + ';';
}

} // namespace mirt::bal
