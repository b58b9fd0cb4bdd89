#include "FacViewOut.h"

#include "MirtLibQt.h"
#include "Office.h"
#include "OfficeAuto.h"

#include <algorithm>

namespace mirt::docs {

QString FacListText(const FacListRow &r, int column)
{
    switch (column) {
    case ColKlient:
        return r.klient;
    case ColDocType:
        return r.docType;
    case ColFacNumb:
        return r.facNumb;
    case ColFacDate:
        return r.facDate.toString(QStringLiteral("dd.MM.yyyy"));
    case ColSuma:
        return QString::number(double(r.suma) / 100.0, 'f', 2);
    default:
        return QString();
    }
}

TDosReport FacListDos(const FacListOutput &out)
{
    QList<int> widths;
    QStringList captions;
    for (int c = 0; c < FacListColumns; ++c) {
        widths << FacListWidth(c);
        captions << FacListCaption(c);
    }
    TDosReport rep(widths);
    rep.HeadTitle(QStringLiteral("ИЗДАДЕНИ ФАКТУРИ"));
    if (!out.combo.isEmpty())
        rep.Head(FacClientText(out.combo));
    const QString period = FacPeriodText(out.sDate, out.eDate);
    if (!period.isEmpty())
        rep.Head(period);
    rep.HeadCompany(out.company);
    rep.Captions({captions}, CaptionAlign::Left);
    rep.EmptyLine();
    rep.EndLine();
    for (const FacListRow &r : out.rows) {
        QStringList cells;
        for (int c = 0; c < FacListColumns; ++c)
            cells << (c == ColSuma ? rep.Number(c, double(r.suma) / 100.0, 2)
                                   : rep.Text(c, FacListText(r, c)));
        rep.Row(cells);
    }
    return rep;
}

int FacListWriteSheet(const FacListOutput &out, office::Worksheet &sh)
{
    sh.SetBold(QStringLiteral("A1:E3"));
    sh.SetFontSize(QStringLiteral("A1:E2"), 9);
    sh.SetFontSize(QStringLiteral("A3:E3"), 8);
    sh.SetInterior(QStringLiteral("A3:E3"), 20);
    sh.SetText(1, 1, out.user);
    sh.SetText(1, 3, QStringLiteral("И З Д А Д Е Н И   Ф А К Т У Р И"));
    sh.SetText(2, 1, FacClientText(out.combo));
    sh.SetText(2, 3, FacPeriodText(out.sDate, out.eDate));
    for (int c = 0; c < FacListColumns; ++c) {
        sh.SetText(3, c + 1, FacListCaption(c));
        sh.SetColumnWidth(c + 1, FacListWidth(c));
    }
    int row = 4;
    for (const FacListRow &r : out.rows) {
        const QString range = QStringLiteral("A%1:E%1").arg(row);
        sh.SetFontSize(range, 8);
        if (row % 2 == 1)
            sh.SetInterior(range, 19);
        for (int c = 0; c < FacListColumns; ++c) {
            if (c == ColSuma)
                sh.SetNumber(row, c + 1, double(r.suma) / 100.0, QStringLiteral("0.00"));
            else
                sh.SetText(row, c + 1, FacListText(r, c));
        }
        ++row;
    }
    sh.SetBold(QStringLiteral("A%1:E%1").arg(row));
    sh.SetText(row, 1, QStringLiteral("О Б Щ О"));
    sh.SetNumber(row, ColSuma + 1, double(FacListTotal(out.rows)) / 100.0, QStringLiteral("0.00"));
    return row;
}

bool FacListExcel(const FacListOutput &out, const QString &workDir)
{
    StartExcel(true);
    FacListWriteSheet(out, ExportSheet(QStringLiteral("Издадени фактури")));
    return FinishExcel(workDir);
}

TRepFViewForm::TRepFViewForm()
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Portrait);
    SetTitle(QStringLiteral("Издадени фактури"));
    SetModel(&QryFac);
    const qreal W = BandWidth();
    auto &tb = AddBand(BandKind::Title, 76);
    FirmaLbl = &tb.Label({0, 0, W - 100, 14}, QString(), Style().Size(8));
    tb.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    tb.Label({0, 16, W, 22}, QStringLiteral("ИЗДАДЕНИ ФАКТУРИ"), Style().Size(14).Bold().Centre());
    lblKontr = &tb.Label({0, 40, W, 16}, QString(), Style().Size(9).Centre());
    lblPeriod = &tb.Label({0, 58, W, 16}, QString(), Style().Size(9).Centre());
    // Each column as wide as its caption and its longest value (a ten-digit number, the sum
    // of nine digits in bold), the values 2 units inside it; the client the rest, wrapped.
    const char *heads[] = {"КЛИЕНТ", "ТИП ДОКУМЕНТ", "НОМЕР", "ДАТА", "СУМА"};
    const char *longest[] = {nullptr, "ДДС-ДФ", "0000000000", "31.12.2024", "999999999.99"};
    QList<FitColumn> cols;
    for (int c = 0; c < FacListColumns; ++c) {
        FitColumn f;
        f.captions = {QString::fromUtf8(heads[c])};
        f.inset = 2;
        if (longest[c])
            f.values = {QString::fromUtf8(longest[c])};
        else
            f.share = 1;
        f.style.Bold(c == ColSuma);
        cols << f;
    }
    const QList<Placed> at = FitColumns(cols, W);
    qreal widths[FacListColumns];
    for (int c = 0; c < FacListColumns; ++c)
        widths[c] = at[c].width;
    auto &ch = AddBand(BandKind::ColumnHeader, 18);
    auto &d = AddBand(BandKind::Detail, 16);
    d.grow = true;
    qreal x = 0;
    for (int c = 0; c < FacListColumns; ++c) {
        ch.Label({x, 0, widths[c], 18}, QString::fromUtf8(heads[c]),
                 c == ColSuma ? Bold().Right() : Bold())
            .borders = Border::All;
        // A wrapped client keeps the row's values on its first line.
        Style top;
        top.align = (c == ColSuma ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        if (c == ColSuma)
            d.Number({x + 2, 0, widths[c] - 4, 16}, c, QStringLiteral("0.00"), top);
        else
            d.Field({x + 2, 0, widths[c] - 4, 16}, c, top.Wrap(c == ColKlient));
        x += widths[c];
    }
    auto &s = AddBand(BandKind::Summary, 20);
    s.Label({0, 2, W - widths[ColSuma], 16}, QStringLiteral("О Б Щ О"), Bold());
    s.Sum({W - widths[ColSuma] + 2, 2, widths[ColSuma] - 4, 16}, ColSuma, QStringLiteral("0.00"),
          Bold().Right());
}

void TRepFViewForm::Fill(const FacListOutput &out)
{
    mCompany = out.company;
    QryFac.clear();
    for (const FacListRow &r : out.rows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < ColSuma; ++c)
            items << new QStandardItem(FacListText(r, c));
        auto *sum = new QStandardItem;
        sum->setData(double(r.suma) / 100.0, Qt::DisplayRole);
        items << sum;
        QryFac.appendRow(items);
    }
    lblKontr->text = FacClientText(out.combo);
    lblPeriod->text = FacPeriodText(out.sDate, out.eDate);
}

void TRepFViewForm::BeforePrint()
{
    FirmaLbl->text = mCompany;
}

} // namespace mirt::docs
