#include "RptDocA.h"

#include "EntryRules.h"
#include "Mask.h"
#include "SysPar.h"

#include <QDate>

namespace mirt::documents {

using report::BandKind;
using report::Style;

namespace {
QString Amount(double v)
{
    return report::FormatMask(QStringLiteral("#0.00"), v);
}
QString Month(int m)
{
    return m == 0 ? QString() : QString::number(m);
}
} // namespace

TRepDocAForm::TRepDocAForm()
{
    SetTitle(QStringLiteral("Работна партида от документи"));
    SetPage(report::PaperSize::A4, report::Orientation::Landscape);
    const qreal mm = 96.0 / 25.4;
    SetMargins({10 * mm, 10 * mm, 10 * mm, 10 * mm});
    const qreal W = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 24);
    FirmaLbl = &ph.Label({0, 0, W / 3, 18}, QString());
    ph.Label({W / 3, 0, W / 3, 18}, QStringLiteral("РАБОТНА ПАРТИДА ОТ ДОКУМЕНТИ"),
             Style().Size(10).Bold().Centre());
    ph.Label({2 * W / 3, 0, W / 3, 18},
             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                 QStringLiteral("   Стр. {page}"),
             Style().Right());

    // Type, description, number, date, archive, archive number, amount, status, months.
    // Room for a ten-digit number, the date, an archive's name and number and nine-digit amounts
    // in bold; a long description wraps.
    const qreal x[] = {0, 110, 330, 416, 494, 580, 668, 766, 866};
    const qreal end = W;
    auto width = [&](int i) { return (i + 1 < 9 ? x[i + 1] : end) - x[i] - 4; };
    auto &ch = AddBand(BandKind::ColumnHeader, 20);
    const char *const heads[] = {"ТИП ДОКУМЕНТ", "ОПИСАНИЕ", "НОМЕР ",
                                 "ДАТА ",        "АРХИВ",    "АРХ. НОМЕР",
                                 "СТОЙНОСТ",     "СТАТУС",   "СТАР          НОВ МЕСЕЦ"};
    for (int i = 0; i < 9; ++i)
        ch.Label({x[i], 2, width(i), 16}, QString::fromUtf8(heads[i]),
                 i == 6 ? Style().Bold().Right() : Style().Bold());
    ch.HLine(19, 0, W);

    auto &doc = ItemBand(16, [](const DocAItem &it) { return !it.line; });
    doc.grow = true;
    doc.HLine(0, 0, W);
    const std::function<QString(const DocAItem &)> docCells[] = {
        [](const DocAItem &it) { return it.doc.DocType; },
        [](const DocAItem &it) { return it.doc.DocText; },
        [](const DocAItem &it) { return it.doc.DocNumb; },
        [](const DocAItem &it) {
            return it.doc.DocDate.isValid() ? entry::DateText(it.doc.DocDate) : QString();
        },
        [](const DocAItem &it) { return it.doc.DocArc; },
        [](const DocAItem &it) { return it.doc.DocArcN; },
        [](const DocAItem &it) { return Amount(it.doc.DocSuma); },
        [](const DocAItem &it) { return StatusName(it.doc.Status); },
    };
    for (int i = 0; i < 8; ++i)
        Text(doc, {x[i], 1, width(i), 15}, docCells[i],
             i == 6 ? Style().Bold().Right() : Style().Bold().Wrap(i == 1));
    Text(
        doc, {x[8], 1, 40, 15}, [](const DocAItem &it) { return Month(it.doc.OldMesec); },
        Style().Bold().Right());
    Text(
        doc, {x[8] + 60, 1, 40, 15}, [](const DocAItem &it) { return Month(it.doc.NewMesec); },
        Style().Bold().Right());

    // A line: posting, side, account, levels 1 to 3 and the amount; levels 4 to 6 below. An
    // account of ten characters moves the levels and the amount right.
    auto &line = ItemBand(30, [](const DocAItem &it) { return it.line; });
    const qreal accW = std::max<qreal>(68, report::FitWidth(Style(), {report::kFitAccount}));
    const qreal more = accW - 68;
    const qreal lx[] = {30, 70, 100, 170 + more, 330 + more, 490 + more, 650 + more};
    Text(
        line, {lx[0], 0, 36, 15},
        [](const DocAItem &it) { return QString::number(it.cont.Statia); }, Style().Right());
    Text(line, {lx[1], 0, 28, 15}, [](const DocAItem &it) { return it.cont.Dt; });
    Text(line, {lx[2], 0, accW, 15}, [](const DocAItem &it) { return it.cont.Smetka; });
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            const int level = row * 3 + i;
            Text(line, {lx[3 + i], 15.0 * row, 156, 15},
                 [level](const DocAItem &it) { return it.cont.AnalName[level]; });
        }
    Text(
        line, {lx[6], 0, 120, 15}, [](const DocAItem &it) { return Amount(it.cont.Suma); },
        Style().Right());
    ItemCollapse(line, 15, 15, [](const DocAItem &it) {
        return it.cont.AnalName[3].isEmpty() && it.cont.AnalName[4].isEmpty() &&
               it.cont.AnalName[5].isEmpty();
    });

    auto &sum = AddBand(BandKind::Summary, 22);
    sum.HLine(1, 0, W);
    sum.Label({x[1], 4, 200, 16}, QStringLiteral("О  Б  Щ   О"), Style().Bold());
    sum.Expr(
        {x[6], 4, width(6), 16},
        [this](const report::Row &) {
            qint64 units = 0;
            for (const DocAItem &it : Items())
                if (!it.line)
                    units += Units(it.doc.DocSuma, 2);
            return Amount(FromUnits(units, 2));
        },
        Style().Bold().Right());
}

void TRepDocAForm::Open(BatchWork &work)
{
    QList<DocAItem> items;
    for (const BatchDoc &d : work.Docs()) {
        items << DocAItem{false, d, {}};
        for (const BatchLine &l : work.Lines(d.WKey))
            items << DocAItem{true, d, l};
    }
    Fill(std::move(items));
}

void TRepDocAForm::Fill(QList<DocAItem> items) { SetItems(std::move(items)); }

void TRepDocAForm::BeforePrint()
{
    FirmaLbl->text = SysName;
}

} // namespace mirt::documents
