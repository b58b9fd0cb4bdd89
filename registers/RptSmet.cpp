#include "RptSmet.h"

#include "SmetStru.h"

#include <QDate>

#include <algorithm>

namespace mirt::reg {

using namespace mirt::report;

TRptFormSmet::TRptFormSmet()
{
    SetPage(PaperSize::A4, Orientation::Portrait);
    SetTitle(QStringLiteral("С М Е Т К О П Л А Н"));
    const qreal w = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 52);
    FirmaLbl = &ph.Label({0, 0, w * 0.6, 16}, QString(), Bold());
    DateLbl = &ph.Label({w * 0.6, 0, w * 0.4, 16}, QString(), Style().Right());
    ph.Label({0, 18, w, 20}, QStringLiteral("С М Е Т К О П Л А Н"), Style().Size(12).Bold().Centre());
    ph.Label({w - 120, 38, 120, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    // The natural units as wide as their longest caption; the account with its name and the
    // level with its nomenclature's name share the rest and wrap, the row growing.
    QStringList naturi;
    for (int q = 1; q <= 7; ++q)
        naturi << QuantCaption(q);
    // The field sits 2 units inside its column on either side.
    const qreal c3 = std::max(FitWidth(Bold(), {QStringLiteral("Натури")}, true),
                              FitWidth(Style(), naturi) + 4);
    const qreal c1 = (w - c3) * 0.55, c2 = w - c3 - c1;
    auto &ch = AddBand(BandKind::ColumnHeader, 20);
    ch.Label({0, 0, c1, 20}, QStringLiteral("Сметка"), Bold()).borders = Border::All;
    ch.Label({c1, 0, c2, 20}, QStringLiteral("Аналитична сметка"), Bold()).borders = Border::All;
    ch.Label({c1 + c2, 0, c3, 20}, QStringLiteral("Натури"), Bold()).borders = Border::All;
    auto &d = AddBand(BandKind::Detail, 16);
    d.grow = true;
    d.Field({2, 0, c1 - 4, 16}, 0, Style().Wrap());
    d.Field({c1 + 2, 0, c2 - 4, 16}, 1, Style().Wrap());
    d.Field({c1 + c2 + 2, 0, c3 - 4, 16}, 2);
    SetModel(&mModel);
}

void TRptFormSmet::SetRows(const QList<SmetRptRow> &rows)
{
    mModel.clear();
    mModel.setColumnCount(3);
    for (const SmetRptRow &r : rows)
        mModel.appendRow({new QStandardItem(r.SmetName()), new QStandardItem(r.AnalNivo()),
                          new QStandardItem(r.naturi)});
}

void TRptFormSmet::BeforePrint()
{
    FirmaLbl->text = SysName;
    DateLbl->text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace mirt::reg
