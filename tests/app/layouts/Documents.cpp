// The layouts' text-fit cases of the invoices, the protocol and the invoice view.
#include "LayoutCase.h"

#include "FacViewOut.h"
#include "RptFacDS.h"
#include "RptFacOF.h"
#include "RptProt.h"

namespace mirt::test::layouts {

namespace {

// The invoice form's longest texts: a firm and an address of 60 letters, a town, a bank, the
// receiver and the author of 40, a basis of 60, remarks and an item's name of 240.
QString Letters(int n)
{
    // Whole copies are appended until there are at least n characters, then the text is cut:
    // Letters(60) needs two copies. If the cut falls just after a space, trimmed() drops it and
    // the result is one character shorter than n.
    QString s;
    while (s.size() < n)
        s += kLongName + ' ';
    return s.left(n).trimmed();
}
const QString kFirm = Letters(60), kForty = Letters(40), kBasis = Letters(60),
              kRemarks = Letters(240), kItem = Letters(240);
const QString kIban = QStringLiteral("BG80BNBG96611020345678"); // 22 characters
// Eleven characters, the long form of a BIC with its branch part.
const QString kBic = QStringLiteral("BNBGBGSDXXX");
const QString kUnit = QStringLiteral("куб.метъра"); // ten characters
const QString kId = QString(15, QChar('9'));
const double kQuant = 999999.999, kPrice = 9999999.99;
// The invoices' grid holds amounts of seven digits, the protocol's values nine.
const double kInvoiceAmount = 9999999.99;

// Three lines whose sums are the largest amount: the sums must fit as well.
QList<docs::FacLine> InvoiceLines()
{
    QList<docs::FacLine> lines;
    // 9999999.97 + 0.01 + 0.01 = 9999999.99, so the first line is nearly as wide as the total and
    // the total is exactly the largest amount.
    for (double a : {kInvoiceAmount - 0.02, 0.01, 0.01}) {
        docs::FacLine l;
        l.matName = kItem;
        l.matMe = kUnit;
        l.quant = kQuant;
        l.cena = kPrice;
        // The same amount goes to all four columns, so each column's total reaches kInvoiceAmount.
        // The amounts are not quantity times price; every field is set for its width alone.
        l.levaSt = l.discount = l.dds = l.total = a;
        lines << l;
    }
    return lines;
}

// The case keeps the name as a bare pointer, so callers must pass a string literal or other text
// that outlives the case. The type is turned into a QString at once and copied into the lambda.
LayoutCase Invoice(const char *name, const char *type, bool original = true)
{
    const QString docType = QString::fromUtf8(type);
    return {name, [docType, original](Orientation) {
                docs::FacPrintData d;
                d.docType = docType;
                d.docNumb = kDocNumb;
                d.docDate = kDate;
                d.original = original;
                // Equals the sum of the totals in InvoiceLines(), so the printed sum and the sum
                // to pay agree with the lines.
                d.totalSum = d.payAmount = kInvoiceAmount;
                docs::FacHeader &h = d.h;
                h.payKind = QStringLiteral("платежно нареждане");
                // The earlier invoice's number is filled for every type, plain invoices included,
                // so one header serves them all.
                h.oldFakt = kDocNumb;
                h.danData = kDate;
                h.bulstat = kId;
                h.danNomer = kVatNumber;
                h.firma = kFirm;
                h.city = kForty;
                h.adres = kFirm;
                h.bankSmet = h.dostBankSmet = kIban;
                h.bankKod = h.dostBankKod = kBic;
                h.banka = h.dostBanka = kForty;
                h.rateText = QStringLiteral("20");
                h.sastavil = kForty;
                h.polucatel = kForty;
                h.basis = kBasis;
                h.remarks = kRemarks;
                docs::FacParams &p = d.params;
                p.sysName = kFirm;
                p.ddsNomer = kVatNumber;
                p.sysBulstat = kId;
                p.sysCity = kForty;
                p.sysAdr = kFirm;
                p.sysMol = kForty;
                std::unique_ptr<docs::TFacLayout> rep;
                // The document type alone decides the form. Both forms derive from TFacLayout, so
                // one Fill() call serves either of them, and a new type needs a family that leads
                // to the right form.
                if (docs::FamilyOf(docType) == docs::FacFamily::Vat)
                    rep = std::make_unique<docs::TRepFacDSForm>();
                else
                    rep = std::make_unique<docs::TRepFacOFForm>();
                rep->Fill(d, InvoiceLines());
                return Built{nullptr, std::move(rep)};
            }};
}

// The two protocol cases differ only in the number of the earlier protocol; all the other texts
// and sums are the same.
LayoutCase Protocol(const char *name, bool correcting)
{
    return {name, [correcting](Orientation) {
                docs::ProtPrintData d;
                d.docNumb = kDocNumb;
                d.docDate = kDate;
                docs::ProtHeader &h = d.h;
                h.danData = kDate;
                // An empty number marks the plain protocol, a filled one the correction.
                h.oldProt = correcting ? kDocNumb : QString();
                h.ddsDost = kVatNumber;
                h.fakDost = kBasis; // the supplier's invoice as typed, 60 letters
                h.kontrName = kFirm;
                h.rateText = QStringLiteral("20");
                h.basis = kBasis;
                h.sastavil = kForty;
                d.params.sysName = kFirm;
                d.params.ddsNomer = kVatNumber;
                d.params.sysBulstat = kId;
                d.params.sysMol = kForty;
                // The lines' values add up to 833333333.32. With 20 percent, 166666666.66, on top,
                // the total is 999999999.98, which takes nine digits before the point as kAmount
                // does.
                QList<docs::ProtLine> lines;
                // The total with its VAT is the largest amount.
                for (double a : {833333333.30, 0.01, 0.01}) {
                    docs::ProtLine l;
                    l.matName = kItem;
                    l.matMe = kUnit;
                    l.quant = kQuant;
                    l.cena = kPrice;
                    l.levaSt = a;
                    lines << l;
                }
                auto rep = std::make_unique<docs::TRepProtForm>();
                rep->Fill(d, lines);
                return Built{nullptr, std::move(rep)};
            }};
}

// Takes no orientation, so the case list wraps it in a lambda that drops the argument.
Built IssuedInvoices()
{
    docs::FacListOutput out;
    out.combo = kFirm;
    out.sDate = kDate;
    out.eDate = kDate;
    out.company = kFirm;
    out.user = kForty;
    // The sums are whole hundredths. Adding 0.5 before the conversion rounds to the nearest, since
    // kAmount * 100 may fall just under a whole number and would be cut down. The rows give
    // 99999999997 + 1 + 1 = 99999999999, which needs 64 bits.
    for (qint64 suma : {qint64(kAmount * 100 + 0.5) - 2, qint64(1), qint64(1)})
        out.rows << docs::FacListRow{kFirm, QStringLiteral("ДДС-ДФ"), kDocNumb,
                                     QDate(2024, 12, 31), suma};
    auto rep = std::make_unique<docs::TRepFViewForm>();
    rep->Fill(out);
    return {nullptr, std::move(rep)};
}

} // namespace

// Each type code is used under its own case name, and the copy differs from the first invoice only
// by the original flag. No case asks for both orientations.
std::vector<LayoutCase> DocumentLayouts()
{
    return {
        Invoice("фактура по ДДС", "ДДС-ДФ"),
        Invoice("копие на фактура по ДДС", "ДДС-ДФ", false),
        Invoice("дебитно известие по ДДС", "ДДС-ДИ"),
        Invoice("кредитно известие по ДДС", "ДДС-КИ"),
        Invoice("фактура", "ФАКТУРА"),
        Invoice("дебитно известие", "ДИ"),
        Invoice("кредитно известие", "КИ"),
        Protocol("протокол", false),
        Protocol("протокол за корекция", true),
        {"издадени фактури", [](Orientation) { return IssuedInvoices(); }},
    };
}

} // namespace mirt::test::layouts
