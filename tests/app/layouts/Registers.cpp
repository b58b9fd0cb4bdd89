// The layouts' text-fit cases of the quantity prints, the chart of accounts and the nomenclatures.
#include "LayoutCase.h"

#include "NomForm.h"
#include "QuantPrint.h"
#include "RegPrint.h"
#include "RptSmet.h"

namespace mirt::test::layouts {

namespace {

// A posting row's six analytic codes as the quantity prints name who received and who gave.
QString SixLevels()
{
    return QStringList(6, kAnal).join(',');
}

// An account of ten characters with six analytic levels, each on its own line.
Built Chart()
{
    QList<reg::SmetRptRow> rows;
    for (int a = 0; a < 2; ++a)
        for (int level = 0; level < 6; ++level) {
            reg::SmetRptRow r;
            if (level == 0) {
                r.smetka = kAccount;
                r.name = kLongName;
                r.vidSmetka = QStringLiteral("смесена");
                r.naturi = QStringLiteral("Животни за угояване");
            }
            r.analCode = 9999;
            r.analName = kLongName.left(40);
            rows << r;
        }
    auto rep = std::make_unique<reg::TRptFormSmet>();
    rep->SysName = kLongName.left(50);
    rep->SetRows(rows);
    return {nullptr, std::move(rep)};
}

// Items of twenty-character codes and forty-letter names, under the longest title.
Built Nomenclature(bool codeRight)
{
    auto model = std::make_shared<QStandardItemModel>(3, 2);
    for (int r = 0; r < 3; ++r) {
        model->setItem(r, 0, new QStandardItem(kAnal + kAnal));
        model->setItem(r, 1, new QStandardItem(kLongName.left(40)));
    }
    auto rep = std::make_unique<nom::TRptFormNom>();
    rep->SysName = kLongName.left(50); // the company's name holds 50 letters
    rep->LblTitle->text = QStringLiteral("9999  ") + kLongName.left(40).toUpper();
    rep->SetCodeRight(codeRight);
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

// A stock kind's register under the longest kind name, codes right-aligned.
Built StockKind()
{
    const reg::Row row = {
        {"MAT_CODE", kAnal},      {"MAT_NAME", kLongName},      {"MAT_METOD", "СРЕДНА"},
        {"MAT_ME", "килограм"},   {"MAT_MINZAPAS", 9999999.99}, {"MAT_MAXZAPAS", 9999999.99},
        {"MAT_GODNOST", 9999},    {"MAT_SROK", 9999},           {"MAT_VAL", "EUR"},
        {"MAT_CENA", 9999999.99}, {"MAT_DDSPROC", 20.0},        {"MAT_AKCIZSUMA", 9999999.99}};
    auto model = std::shared_ptr<QStandardItemModel>(
        reg::RowsModel({row, row, row}, reg::TRepMatForm::ModelColumns()));
    auto rep = std::make_unique<reg::TRepMatForm>();
    rep->SysName = kLongName.left(50);
    rep->SetKind(QStringLiteral("Животни за угояване"));
    rep->SetCodeRight(true);
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

// The currency lines of a posting row: the value and the exchange difference come to the
// largest amount, beside the largest quantity.
Built CurrencyLines()
{
    QList<entry::ValLine> lines;
    for (int i = 0; i < 3; ++i) {
        entry::ValLine l;
        l.val = QStringLiteral("EUR");
        l.valName = kLongName.left(40);
        l.valME = 1000;
        l.kurs = 1955.83;
        l.quant = i == 0 ? 0.01 : i == 1 ? 999999999.99 : 0;
        l.suma = i == 0 ? kAmount - 0.02 : 0.01;
        l.bnbKurs = i == 0 ? 1955.83 : 0;
        lines << l;
    }
    auto rep = std::make_unique<entry::TRepEValForm>();
    rep->SetHeading(QStringLiteral("ФАКТУРА No ") + kDocNumb + "/" + kDate, SixLevels(),
                    SixLevels(), kLongName);
    rep->SetLines(lines, 2);
    return {nullptr, std::move(rep)};
}

// The stock lines of a posting row; the totals come to the largest amount.
Built StockLines()
{
    QList<entry::MatLine> lines;
    for (double s : {kAmount - 0.02, 0.01, 0.01}) {
        entry::MatLine l;
        l.mat = kAnal;
        l.matName = kLongName;
        l.matME = QStringLiteral("килограм");
        l.quant = 999999.999;
        l.cena = 999999.99;
        l.levaSt = s;
        l.discount = s;
        l.dds = s;
        lines << l;
    }
    auto rep = std::make_unique<entry::TRepEMatForm>();
    rep->SetHeading(QStringLiteral("СКЛАДОВА РАЗПИСКА  No ") + kDocNumb + " / " + kDate,
                    SixLevels(), SixLevels(), kLongName);
    rep->SetLines(lines, 2, 3);
    return {nullptr, std::move(rep)};
}

} // namespace

std::vector<LayoutCase> RegisterLayouts()
{
    return {
        {"сметкоплан", [](Orientation) { return Chart(); }},
        {"номенклатура", [](Orientation) { return Nomenclature(false); }},
        {"номенклатура с десни кодове", [](Orientation) { return Nomenclature(true); }},
        {"материали по вид", [](Orientation) { return StockKind(); }},
        {"валута в документ", [](Orientation) { return CurrencyLines(); }},
        {"материали в документ", [](Orientation) { return StockLines(); }},
    };
}

} // namespace mirt::test::layouts
