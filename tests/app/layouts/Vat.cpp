// The layouts' text-fit cases of the VAT return, the journal print and the VAT analysis.
#include "LayoutCase.h"

#include "AnalDDSForm.h"
#include "DnevForm.h"
#include "RepDekl.h"

namespace mirt::test::layouts {

namespace {

// Every cell of the return at the fifteen characters its file field holds.
Built VatReturn()
{
    vat::DeklShown d;
    vat::DeklHeader &h = d.header;
    h.D0001 = kVatNumber;
    h.EIK = QStringLiteral("9999999999999");
    h.D0002 = kLongName + QStringLiteral(" ") + kLongName; // the return holds 150 letters
    h.D0003 = QStringLiteral("202412");
    h.City = QStringLiteral("Долна Митрополия, община Долна Митрополия");
    h.Address = kLongName + QStringLiteral(", ж.к. Младост 4, бл. 999, вх. А, ет. 99, ап. 999");
    h.MOL = QStringLiteral("Иван Петров Иванов");
    h.Dluznost = QStringLiteral("Изпълнителен директор");
    for (int cell : vat::DeklCellNumbers())
        d.cells[cell] = vat::Money::FromMicro(999999999999LL * vat::Money::kScale + 990000);
    d.cells[33] = vat::Money::Units(1);
    d.cells[81] = vat::Money::Units(1);
    auto rep = std::make_unique<vat::TRepDeklMesForm>();
    rep->Fill(d, false, QDate(2024, 12, 31));
    return {nullptr, std::move(rep)};
}

// A journal row with every column at its longest.
vat::DnevRow JournalRow(double suma, double dds)
{
    vat::DnevRow r;
    r.DocType = QStringLiteral("ДДС-ДФ");
    r.DocNumb = kDocNumb;
    r.DocDate = QDate(2024, 12, 31);
    r.DocArc = QStringLiteral("ПРОДАЖБИ");
    r.DocArcN = QStringLiteral("9999999");
    r.DanNumb = kVatNumber;
    r.Name = kLongName;
    r.Sdelka = 299;
    r.Predmet = kLongName;
    r.Suma = suma;
    r.DDS = dds;
    return r;
}

// The columns shown, in their order; the totals of the three amounts come to the largest
// amount.
Built VatJournal(const QList<vat::DnevCol> &cols)
{
    const QList<vat::DnevRow> rows = {JournalRow(833333333.32, 166666666.65),
                                      JournalRow(0.01, 0), JournalRow(0.01, 0)};
    auto model = std::make_shared<vat::DnevModel>();
    model->Reset(rows, cols);
    vat::DnevControls c;
    c.year = 2024;
    c.fromMes = 1;
    c.toMes = 12;
    c.tipDoc = QStringLiteral("ДДС-ДФ");
    c.fromNumb = c.toNumb = kDocNumb;
    c.fromDate = c.toDate = kDate;
    c.arc = QStringLiteral("ПРОДАЖБИ");
    auto rep = std::make_unique<vat::TRepDnevForm>(cols, vat::SelectionLine(c), vat::CalcSumi(rows));
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

// The longest finding: the VAT of a document against both journals.
Built VatAnalysis()
{
    const QString amount = QStringLiteral("999 999 999.99");
    QList<vat::AnalRow> rows;
    for (const QString &problem :
         {QStringLiteral("02-Сума по ДДС в документа: ") + amount +
              QStringLiteral(", ДДС в дневника на покупките: ") + amount +
              QStringLiteral(", ДДС в дневника на продажбите: ") + amount,
          QStringLiteral("14-Невалиден номер на документ! Съдържа нецифрови данни или дължината е "
                         "по-малка от 10!"),
          QStringLiteral("30-Невалиден тип документ! За ВОП и като посредник се изисква протокол")})
        rows << vat::AnalRow{QStringLiteral("ДДС-ДФ"),   kDocNumb,  QDate(2024, 12, 31),
                             QStringLiteral("ПРОДАЖБИ"), "9999999", kLongName,
                             problem};
    auto model = std::make_shared<vat::AnalModel>();
    model->Reset(rows);
    auto rep = std::make_unique<vat::TRepAnDDSForm>();
    rep->SetModel(model.get());
    return {model, std::move(rep)};
}

} // namespace

std::vector<LayoutCase> VatLayouts()
{
    return {
        {"справка-декларация по ДДС", [](Orientation) { return VatReturn(); }},
        {"дневници по ДДС",
         [](Orientation) {
             QList<vat::DnevCol> all;
             for (int c = 1; c <= vat::kDnevCols; ++c)
                 all << vat::DnevCol(c);
             return VatJournal(all);
         }},
        // Without a name column the fixed columns share the page.
        {"дневници по ДДС без наименования",
         [](Orientation) {
             using enum vat::DnevCol;
             return VatJournal({DocType, DocNumb, DocDate, DanNumb, Suma, DDS, Total});
         }},
        {"анализ на дневниците по ДДС", [](Orientation) { return VatAnalysis(); }},
    };
}

} // namespace mirt::test::layouts
