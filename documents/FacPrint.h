// The printed invoice, debit and credit note: the texts and number rules both layouts share
// and the layout itself, built once for the two families (registered for VAT or not).
#pragma once

#include "FacturiDoc.h"
#include "Report.h"

#include <QStandardItemModel>

namespace mirt::docs {

// TRepFacDSForm prints the VAT types, TRepFacOFForm the others.
enum class FacFamily { Vat, Other };
FacFamily FamilyOf(const QString &docType);

// The logo file of a user: Logo<user id>.bmp in the company's directory.
QString LogoPath(const QString &baseDir, const QString &suffix);

// What the layout prints besides the lines.
struct FacPrintData
{
    QString docType, docNumb, docDate;
    FacHeader h;
    QString countryPrefix = QStringLiteral("BG");
    bool original = true;      // VAT family: "ОРИГИНАЛ" or nothing for a copy
    double totalSum = 0;       // for the amount in words
    double payAmount = 0;      // "СУМА ЗА ПЛАЩАНЕ:"
    FacParams params;          // the supplier
    QString logoPath;
};

QString FacTitle(const QString &docType);
// "към фактура: " + the reference for a note, else empty.
QString FacNoteRef(const QString &docType, const QString &oldFakt);
QString FacBasisLine(const QString &docType, const QString &basis);
QString FacRateLine(const QString &rateText, const QString &prefix);
QString FacTaxEventLine(const QString &docType, const QString &danData, const QString &docDate);
// Leva in words with the stotinki in digits ("СЛОВОМ:").
QString FacWords(double totalSum);
// "%16.2f" trimmed + " лв.".
QString FacPayText(double amount);
// The customer's ID as printed: none for an export customer in the VAT family.
QString FacCustomerId(FacFamily f, const QString &bulstat, const QString &prefix);

// A line as printed: its running number (empty for a line whose total is 0; the numbering
// goes on without a gap) and its cells.
struct FacPrintRow
{
    QString nred;
    FacLine line;
    bool zeroTotal = false;
};
QList<FacPrintRow> FacPrintRows(const QList<FacLine> &lines);

QString FacQuantMask(FacFamily f);
QString FacCenaMask(FacFamily f, int cenaDec);
QString FacMoneyMask(FacFamily f);
// A cell: its mask when the value is not 0 and the line's total is not 0, else "###.##".
QString FacCell(double value, const QString &mask, bool zeroTotal);
// A row of printed cells at the end of a layout's model.
void AppendTexts(QStandardItemModel *model, const QStringList &cells);
// A sum of the summary band: nothing when it rounds to 0 at 2 decimals.
QString FacSumText(double value, FacFamily f);

// The layout of both families, over the lines given to Fill.
class TFacLayout : public report::Report
{
public:
    enum Column { ColNRed, ColName, ColMe, ColQuant, ColCena, ColLevaSt, ColDiscount, ColDDS,
                  ColTotal, ColZero, ColCount };

    explicit TFacLayout(FacFamily family);
    void Fill(const FacPrintData &data, const QList<FacLine> &lines);

    FacFamily family;
    QStandardItemModel model;
    // What the title band shows, for the callers' checks.
    report::Element *TitleLbl = nullptr, *NoteLbl = nullptr, *OriginalLbl = nullptr,
                    *LogoImg = nullptr;
    report::Element *KlientLbl[8] = {}, *DostavLbl[8] = {};
    QStringList summaryLines;  // the summary's texts in their order

protected:
    void BeforePrint() override {}

private:
    struct Sums
    {
        double value = 0, discount = 0, dds = 0, total = 0;
    };
    Sums mSums;
    FacPrintData mData;
    report::Element *NumbLbl = nullptr, *DateLbl = nullptr;
    QList<report::Element *> mSummaryLbl;
};

} // namespace mirt::docs
