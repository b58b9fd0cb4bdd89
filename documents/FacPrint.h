// The printed invoice, debit and credit note: the texts and number rules both layouts share
// and the layout itself, built once for the two families (registered for VAT or not).
#pragma once

#include "FacturiDoc.h"
#include "Report.h"

#include <QStandardItemModel>

#include <memory>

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

// A line grid's column fitted by the report kit: as wide as its longest value (bold where its
// sum prints bold) and its wrapped caption's longest word in `pt` points; the name's column
// (no sample) takes the rest of the row.
report::FitColumn GridColumn(const QString &caption, const QString &sample, bool boldSample, qreal pt);
// Places the grid's captions (`captionHeight` high) and cells (`cellHeight`) over the columns.
void PlaceGrid(const QList<report::Placed> &at, const QList<report::Element *> &caps,
               const QList<report::Element *> &cells, qreal captionHeight, qreal cellHeight);

// The parties of a printed invoice or protocol: rows of a caption and a bold value on each
// side. Each row is as high as its longest wrapped value (a firm, an address), at least
// `minHeight`; Place lays the rows out from `top` once the texts are set and returns their
// bottom.
class PartyRows
{
public:
    // Side 0 from x 0, side 1 from `rightX`, each `sideWidth` wide, the captions as wide as
    // the widest of their side.
    PartyRows(report::Band &band, const QStringList &left, const QStringList &right, qreal rightX,
              qreal sideWidth, qreal minHeight, qreal spacing);
    report::Element *Value(int side, int row) const { return mValue[side].value(row); }
    qreal Place(qreal top);

private:
    QList<report::Element *> mCaption[2], mValue[2];
    qreal mMin, mSpacing;
};

// Lays the texts out one under another from `top`, each as high as it wraps to, at least
// `minHeight`; returns the bottom.
qreal StackLines(const QList<report::Element *> &lines, qreal top, qreal minHeight);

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
    // The grid's columns fitted to the longest values at the price's decimals.
    void FitColumns(int cenaDec);
    Sums mSums;
    FacPrintData mData;
    report::Element *NumbLbl = nullptr, *DateLbl = nullptr;
    QList<report::Element *> mSummaryLbl, mSigns;
    std::unique_ptr<PartyRows> mParties;
    report::Band *mTitle = nullptr, *mSummary = nullptr;
    QList<report::Element *> mCaps, mCells, mSumCells;
    report::Element *mTotalCap = nullptr;
};

} // namespace mirt::docs
