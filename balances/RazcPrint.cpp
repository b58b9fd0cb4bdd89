/*
 * Turns the rows TRazcDM has summed into three prints: a table report, a DOS text report and a
 * landscape sheet of suppliers with their bank accounts. Each copies its rows while it is built,
 * so a later change to the list passed in does not reach the print. The table report and the bank
 * sheet read their values from a model by column number, so the order in which a row's values are
 * put in must agree with the column definitions. Totals of the DOS report and of the bank sheet
 * are added up here, row by row, through AddRound.
 */
#include "RazcPrint.h"

#include "BalCommon.h"

namespace mirt::bal {

using namespace mirt::report;

TRazcListPrint::TRazcListPrint(bool currency, const QString &title, const QList<RazcPrintRow> &rows,
                               const QDate &date, const QString &company, int decimals)
{
    // Model columns are 0 code, 1 name, 2 leva, then 3 currency and 4 its amount for a currency
    // list. The third number of a TOutColumn below picks one of these, so both places change
    // together.
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList v = currency ? QVariantList{rows[i].code, rows[i].name, rows[i].suma, rows[i].val,
                                                       rows[i].quant}
                                        : QVariantList{rows[i].code, rows[i].name, rows[i].suma};
        for (int c = 0; c < v.size(); ++c) {
            auto *item = new QStandardItem;
            item->setData(v[c], Qt::DisplayRole);
            model.setItem(i, c, item);
        }
    }
    table.titles = {title};
    table.period = date.toString(QStringLiteral("dd.MM.yyyy"));
    table.company = company;
    // The table keeps a pointer to the model beside it in the same object, so a TRazcListPrint has
    // to outlive whatever reads through its table.
    table.model = &model;
    table.columns = {{QStringLiteral("КОД"), 20, 0}, {QStringLiteral("НАИМЕНОВАНИЕ"), 40, 1}};
    table.columns[1].wrap = true; // a contractor's name holds 50 letters
    if (currency)
        table.columns << TOutColumn{QStringLiteral("СУМА В ЛЕВА"), 16, 2, TOutColumn::Number, decimals, true}
                      << TOutColumn{QStringLiteral("ВАЛУТА"), 6, 3}
                      << TOutColumn{QStringLiteral("ДЪЛЖИМА ВАЛУТА"), 14, 4, TOutColumn::Number, 2, true};
    else
        table.columns << TOutColumn{QStringLiteral("ДЪЛЖИМА СУМА"), 16, 2, TOutColumn::Number, decimals, true};
}

TDosReport RazcListDos(bool currency, const QString &title, const QList<RazcPrintRow> &rows,
                       const QDate &date, const QString &company, int decimals)
{
    // The widths, the captions and the cells of a row share one order, in which the currency and
    // its amount come before the leva. The leva amount is thus column 4 here but model column 2 in
    // TRazcListPrint.
    TDosReport rep(currency ? QList<int>{20, 40, 4, 12, 16} : QList<int>{20, 40, 16});
    rep.HeadTitle(title);
    rep.HeadTitle(QStringLiteral("към ") + date.toString(QStringLiteral("dd.MM.yyyy")));
    rep.HeadCompany(company);
    rep.Captions({currency ? QStringList{QStringLiteral("КОД"), QStringLiteral("НАИМЕНОВАНИЕ"),
                                         QStringLiteral("ВАЛУТА"), QStringLiteral("ДЪЛЖИМА ВАЛУТА"),
                                         QStringLiteral("СУМА В ЛЕВА")}
                           : QStringList{QStringLiteral("КОД"), QStringLiteral("НАИМЕНОВАНИЕ"),
                                         QStringLiteral("ДЪЛЖИМА СУМА")}});
    double total = 0, totalQ = 0;
    for (const RazcPrintRow &r : rows) {
        if (currency)
            rep.Row({rep.Text(0, r.code), rep.Text(1, r.name), rep.Text(2, r.val),
                     rep.Number(3, r.quant, decimals), rep.Number(4, r.suma, decimals)});
        else
            rep.Row({rep.Text(0, r.code), rep.Text(1, r.name), rep.Number(2, r.suma, decimals)});
        total = AddRound(total, r.suma, decimals);
        totalQ = AddRound(totalQ, r.quant, decimals);
    }
    rep.Rule();
    if (currency)
        rep.Row({rep.Blank(0), rep.Blank(1), rep.Blank(2), rep.Number(3, totalQ, decimals),
                 rep.Number(4, total, decimals)});
    else
        rep.Row({rep.Blank(0), rep.Blank(1), rep.Number(2, total, decimals)});
    rep.Rule();
    return rep;
}

TRepRazcDForm::TRepRazcDForm(const QList<RazcBankRow> &rows, int decimals)
{
    SetPage(PaperSize::A4, Orientation::Landscape);
    AddHead(QStringLiteral("Справка за текущите задължения към доставчици"), true);
    constexpr qreal L = 15;
    struct Col
    {
        qreal x, w;
        const char *caption;
        int line;
    };
    // Name, amount, the bank for payments and the tax numbers on the first line; the bank for
    // VAT under the payment bank on the second.
    // Room for a 15-character VAT number, a 22-character IBAN and the bank codes' captions.
    const Col cols[] = {{0, 240, "Наименование на контрагента", 0}, {242, 100, "Задължение", 0},
                        {346, 196, "Банка за разплащане", 0},       {544, 100, "Банков код", 0},
                        {646, 172, "Банкова с/ка", 0},              {820, 116, "Данъчен No", 0},
                        {938, 109, "БУЛСТАТ", 0},                   {346, 196, "Банка по ДДС", 1},
                        {544, 100, "Банк.код-ДДС", 1},              {646, 172, "ДДС-сметка", 1}};
    Band &ch = AddBand(BandKind::ColumnHeader, 2 * L + 4);
    Band &det = AddBand(BandKind::Detail, 2 * L);
    for (int c = 0; c < 10; ++c) {
        const QRectF at(cols[c].x, cols[c].line * L, cols[c].w, L);
        ch.Label(at, QString::fromUtf8(cols[c].caption), c == 1 ? Bold().Right() : Bold());
        if (c == 1)
            det.Number(at, c, FixedMask(decimals));
        else if (c == 0) // a name of 50 letters takes both lines
            det.Field({at.x(), 0, at.width(), 2 * L}, c, Style().Top().Wrap());
        else
            det.Field(at, c);
    }
    ch.HLine(2 * L + 2, 0, BandWidth());
    // The strip that starts 15 down and is 15 high is the second line, holding the VAT bank fields
    // and the lower half of a wrapped name.
    det.Collapse(L, L);
    double total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const RazcBankRow &r = rows[i];
        const QVariantList v{r.name, r.suma, r.banka, r.bankCode, r.bankSmet, r.dan, r.bulstat,
                             r.ddsBanka, r.ddsBankCode, r.ddsBankSmet};
        for (int c = 0; c < v.size(); ++c) {
            auto *item = new QStandardItem;
            item->setData(v[c], Qt::EditRole);
            mModel.setItem(i, c, item);
        }
        total = AddRound(total, r.suma, decimals);
    }
    // With no rows setItem has never run and the model would have no columns at all; with rows it
    // already has these ten.
    mModel.setColumnCount(10);
    Band &s = AddBand(BandKind::Summary, 22);
    s.HLine(1, 0, BandWidth());
    // The total is fixed text made here, not a field read from the model.
    s.Label({252, 3, 100, 18}, AmountText(total, decimals), Bold().Right());
    SetModel(&mModel);
}

} // namespace mirt::bal
