#include "HronLayout.h"

#include <QDate>

namespace mirt::chrono {

void AddLayoutRow(QStandardItemModel &rows, const QStringList &texts, bool bold)
{
    if (rows.columnCount() < 11)
        rows.setColumnCount(11);
    QList<QStandardItem *> row;
    for (int i = 0; i < 10; ++i)
        row << new QStandardItem(texts.value(i));
    auto *flag = new QStandardItem;
    flag->setData(bold, Qt::EditRole);
    row << flag;
    rows.appendRow(row);
}

std::unique_ptr<report::Report> HronFlatLayout(const QStandardItemModel &rows,
                                               const HronLayoutSpec &spec)
{
    using namespace report;
    auto rep = std::make_unique<Report>();
    rep->SetPage(PaperSize::A4, spec.landscape ? Orientation::Landscape : Orientation::Portrait);
    rep->SetMargins(spec.landscape ? QMarginsF(20, 15, 20, 15) : QMarginsF(15, 15, 15, 15));
    rep->SetModel(&rows);
    rep->SetTitle(spec.titles.join(' '));
    const qreal bw = rep->BandWidth();
    Band &head = rep->AddBand(BandKind::PageHeader, 34 + 18 * spec.titles.size());
    head.Label({0, 0, bw, 14}, spec.company, Style().Size(8));
    head.Label({0, 0, bw, 14}, QStringLiteral("Стр. {page}"), Style().Size(8).Right());
    qreal y = 16;
    for (const QString &t : spec.titles) {
        head.Label({0, y, bw, 18}, t, Bold().Size(11).Centre());
        y += 18;
    }
    head.Label({0, y, bw, 14}, spec.period, Style().Size(9).Centre());
    head.Label({0, y, bw, 14}, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
               Style().Size(8));
    // The first two columns take the names, the last the value.
    const QList<qreal> shares = {0.16, 0.18, 0.09, 0.09, 0.08, 0.08, 0.08, 0.08, 0.06, 0.10};
    QList<qreal> xs{0};
    for (qreal s : shares)
        xs << xs.last() + s * bw;
    Band &caps = rep->AddBand(BandKind::ColumnHeader, 18);
    for (const HronLayoutSpec::Caption &c : spec.captions)
        caps.Label({xs[c.first], 0, xs[c.last + 1] - xs[c.first], 18}, c.text, Bold().Centre())
            .borders = Border::All;
    Band &detail = rep->AddBand(BandKind::Detail, 15);
    for (int i = 0; i < 10; ++i)
        for (bool bold : {false, true}) {
            Style s = bold ? Bold() : Style();
            if (i >= 2 && i != 3)
                s = s.Right();
            detail.Expr(
                {xs[i], 0, xs[i + 1] - xs[i], 15},
                [i, bold](const Row &r) {
                    return r.Value(10).toBool() == bold ? r.Text(i) : QString();
                },
                s);
        }
    Band &sum = rep->AddBand(BandKind::Summary, 20);
    sum.Label({0, 0, xs[9], 20}, spec.summary, Bold());
    sum.Label({xs[9], 0, xs[10] - xs[9], 20}, spec.total, Bold().Right());
    sum.Box({0, 0, bw, 20});
    return rep;
}

} // namespace mirt::chrono
