#include "RptKasa.h"

#include "Mask.h"

#include <algorithm>

namespace mirt::docs {

namespace {
// "### ##0.00" of the layout: thousands parted by a blank.
const QString kMask = QStringLiteral("#,##0.00");
} // namespace

QString CashEditText(Cents c)
{
    return report::FormatMask(QStringLiteral("#,##0.00;-#,##0.00"), double(c) / 100.0);
}

TRepKasaForm::TRepKasaForm()
{
    using namespace report;
    SetPage(PaperSize::A4, Orientation::Portrait);
    SetTitle(QStringLiteral("Касова книга"));
    SetModel(&QryBook);
    const qreal W = BandWidth();
    auto &ph = AddBand(BandKind::PageHeader, 58);
    FirmaLbl = &ph.Label({0, 0, W - 100, 14}, QString(), Style().Size(8));
    ph.Label({W - 100, 0, 100, 14}, QStringLiteral("Стр. {page}"), Style().Right());
    ph.Label({0, 16, W, 22}, QStringLiteral("КАСОВА КНИГА"), Style().Size(14).Bold().Centre());
    LblPeriod = &ph.Label({0, 38, W, 18}, QString(), Style().Size(10).Centre());

    // The four sums two to a row: a caption and an amount of nine digits each.
    auto &tb = AddBand(BandKind::Title, 44);
    const qreal half = W / 2;
    const char *captions[] = {"НАЧАЛНО САЛДО:", "ПРИХОД:", "РАЗХОД:", "КРАЙНО САЛДО:"};
    Element **values[] = {&NSaldo, &Prihod, &Razhod, &KSaldo};
    for (int i = 0; i < 4; ++i) {
        const qreal x = (i % 2) * half, y = (i / 2) * 22;
        tb.Label({x, y, half * 0.5, 20}, QString::fromUtf8(captions[i]), Bold());
        *values[i] = &tb.Label({x + half * 0.5, y, half * 0.5 - 8, 20}, QString(), Style().Right());
    }

    // Date, number (ten digits), payer or payee, reason, receipt, payment, balance.
    // The values sit 2 units inside their columns; the payer and the reason share the rest.
    const char *heads[] = {"ДАТА",   "НОМЕР",  "ВНОСИТЕЛ/\nПОЛУЧАТЕЛ", "ПОВОД ЗА ПЛАЩАНЕ", "ПРИХОД",
                           "РАЗХОД", "ОСТАТЪК"};
    const QString longest[] = {QStringLiteral("31.12.2024"), QStringLiteral("0000000000"), {}, {},
                               QStringLiteral("999 999 999.99")};
    QList<FitColumn> cols;
    for (int c = 0; c < 7; ++c) {
        FitColumn f;
        f.inset = 2;
        f.wrapped = {QString::fromUtf8(heads[c])};
        const QString &value = longest[std::min(c, 4)];
        if (value.isEmpty())
            f.share = 1;
        else
            f.values = {value};
        cols << f;
    }
    const QList<Placed> at = FitColumns(cols, W);
    auto &ch = AddBand(BandKind::ColumnHeader, 30);
    auto &d = AddBand(BandKind::Detail, 16);
    d.grow = true; // a long name or reason wraps
    for (int c = 0; c < 7; ++c) {
        const qreal x = at[c].x, w = at[c].width;
        ch.Label({x, 0, w, 30}, QString::fromUtf8(heads[c]), (c < 4 ? Bold() : Bold().Right()).Wrap())
            .borders = Border::All;
        if (c < 4)
            d.Field({x + 2, 0, w - 4, 16}, c, Style().Wrap(c >= 2));
        else
            d.Number({x + 2, 0, w - 4, 16}, c, kMask);
    }
    AddBand(BandKind::Summary, 4);
}

void TRepKasaForm::Fill(const CashBookResult &r, const QString &company)
{
    mCompany = company;
    QryBook.clear();
    for (const CashRow &row : r.rows) {
        QList<QStandardItem *> items;
        for (int f : {FldDate, FldNumb, FldPerson, FldPovod})
            items << new QStandardItem(r.Text(row, f));
        for (Cents c : {row.prihod, row.razhod, row.saldo}) {
            auto *it = new QStandardItem;
            it->setData(double(c) / 100.0, Qt::DisplayRole);
            items << it;
        }
        QryBook.appendRow(items);
    }
    LblPeriod->text = CashPeriodText(r.sDate, r.eDate);
    NSaldo->text = CashEditText(r.nacSaldo);
    Prihod->text = CashEditText(r.dtOborot);
    Razhod->text = CashEditText(r.ktOborot);
    KSaldo->text = CashEditText(r.krSaldo);
}

void TRepKasaForm::BeforePrint()
{
    FirmaLbl->text = mCompany;
}

} // namespace mirt::docs
