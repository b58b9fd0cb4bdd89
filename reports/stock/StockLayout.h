// The shared frame of the stock and currency print layouts (TRepMat1Form .. TRepVal6Form): the
// page header, the heading rows of the grouping levels, a group band with its footer per level
// above the last, the detail band of a row, the band of its document lines under it and the
// summary. The layout prints the member rows of a result view; a group row prints only as its
// group's header and footer, whose sums add the member rows.
#pragma once

#include "StockOut.h"
#include "StockPrep.h"

#include "Report.h"

#include <QStandardItemModel>

#include <functional>

namespace mirt::stock {

using report::Band;
using report::Orientation;
using report::Row;
using report::Style;

// What a layout is given before its preview.
struct LayoutInput
{
    LayoutSpec spec;
    int subtotalMode = 0;
    int reportNo = 0;
    bool valView = false; // "Колони за валута"
    QString company;
    int valueDec = 2;
    int quantDec = 3; // the view's quantity decimals (the kind's, or SysValDec)
    QList<OutRow> rows;
    QList<QList<OutRow>> docs; // the document lines of each row, in the view's order
    std::function<QString(const QString &)> accountName; // SMETNAME
};

// A place on the band in millimetres from its left edge.
struct Span
{
    qreal left = 0, width = 0;
};

class TStockLayout : public report::Report
{
public:
    explicit TStockLayout(const LayoutInput &in);

    const QStandardItemModel &Model() const { return mModel; }
    report::Element *FirmaLbl = nullptr, *TitleLbl = nullptr, *PeriodLbl = nullptr;

    using Value = std::function<QVariant(const OutRow &)>;

protected:
    struct NumCol
    {
        Span at;
        QString head;  // in the item heading row
        int item = -1; // model column of the row's value, -1 none
        QString mask;
        bool sum = false; // in the group footers and the summary
        int doc = -1;     // model column of a document line's value, -1 none
        QString docMask;
        QString docHead; // in the document heading row
        QString sample;  // the longest text it prints; empty: the largest number of its mask
    };
    static NumCol Num(Span at, const QString &head, int item, const QString &mask, bool sum,
                      int doc = -1, const QString &docMask = {}, const QString &docHead = {})
    {
        return {at, head, item, mask, sum, doc, docMask, docHead, {}};
    }

    // A quantity with the view's decimals, as the screen shows it; nothing for zero.
    QString QuantMask(bool thousands = false) const;

    static qreal Mm(qreal mm) { return mm * 96.0 / 25.4; }
    // A span given in layout units (screen pixels of the designer).
    static Span Px(qreal left, qreal width) { return {left * 25.4 / 96.0, width * 25.4 / 96.0}; }
    static QRectF At(Span s, qreal top, qreal height)
    {
        return {Mm(s.left), top, Mm(s.width), height};
    }
    // Heading rows are 16 units apart from the top of the column header.
    static qreal HeadTop(int row) { return 1 + 16.0 * row; }

    // Registers what a row (or a document line) puts in a model column; the column number.
    int ItemValue(Value f);
    int DocValue(Value f);
    static Value Cell(int fieldIndex); // the number of a work-table field
    static Value Text(int fieldIndex);

    void Page(report::Orientation o, qreal leftMm, qreal rightMm, qreal topMm = 15,
              qreal bottomMm = 15);
    // FirmaLbl at the left, the title and period centred in `title`, date and page at the right.
    void PageHeader(Span title, qreal titlePt, qreal periodPt, qreal height = 40);
    void Head(report::Band &b, qreal top, Span at, const QString &text,
              Qt::Alignment a = Qt::AlignLeft, qreal pt = 8);
    // The grouping levels in their order: '1' account, '2' object or bank, '3' item or currency.
    const QList<QChar> &Levels() const { return mLevels; }
    int GroupCount() const { return int(mLevels.size()) - 1; }

    // The heading rows of the grouping levels, one each in their order from the top of the
    // band: "СМЕТКА", the object's (bank's) code and name headings, and the item's row that
    // `itemRow` places; the top after the last.
    qreal LevelHeadings(report::Band &b, Span code, Span name, const QString &objectHead,
                        const QString &objectNameHead,
                        const std::function<void(qreal top)> &itemRow);

    report::Band &ItemBand(qreal height);    // prints for the rows
    report::Band &DocBand(qreal height);     // prints for the document lines
    report::Band &DocHeadBand(qreal height); // before the first document line of a row
    // The group of level k (0-based) breaking on the codes of levels 0..k.
    report::Group &LevelGroup(int k, qreal headerHeight, qreal footerHeight);
    void Numbers(report::Band &b, const QList<NumCol> &cols, bool docs, qreal height, qreal pt,
                 bool bold = false);
    void Sums(report::Band &b, const QList<NumCol> &cols, qreal height, qreal pt,
              bool bold = false);
    void Rule(report::Band &b, qreal y);
    // The row's code, name and unit (the last level's) in the detail band; a long name wraps
    // and the band grows to hold it.
    void RowKeys(report::Band &b, Span code, Span name, Span unit, qreal height, bool bold = false);
    // The groups of the turnover and movement layouts: the level's code and name over the
    // group, "ОБЩО ЗА" and the account's code, or the name of an object or item, with the sums
    // under it.
    void TotalForGroups(Span code, Span name, Span total, const QList<NumCol> &cols);
    // The summary: "О Б Щ О   З А   С П Р А В К А Т А" and the sums over the whole report.
    void SummaryBand(Span label, const QList<NumCol> &cols, qreal height = 20);
    // The size of the sums of the groups and of the summary.
    qreal mNumPt = 8;
    // The columns placed left to right, each as wide as its caption and the longest value it
    // holds (a ten-digit code, a unit of eight letters, amounts as amountSample), the name
    // taking what is left of the page; the numbers' captions in headPt (0: numPt).
    static void FitSpans(Span &code, Span &name, Span &unit, const QList<NumCol *> &nums,
                         const QStringList &codeHeads, const QStringList &unitHeads, qreal pageMm,
                         const QString &amountSample = QStringLiteral("9999999.99"), qreal numPt = 8,
                         qreal headPt = 0);
    // The longest number a mask prints: a quantity or price with its decimals and six digits
    // before the point, an amount as amountSample.
    static QString Longest(const QString &mask,
                           const QString &amountSample = QStringLiteral("9999999.99"));
    // How wide a text prints, in millimetres with room at its sides.
    static qreal NeedMm(const QString &text, qreal pt, bool bold = true);
    // The identification of a row's document lines, left to right from `left`: the type, the
    // number with its date and the archive, each as wide as its heading and longest value.
    struct DocSpans
    {
        Span tip, numb, arc;
    };
    static DocSpans FitDocSpans(qreal left, const QStringList &heads, qreal headPt, qreal tipPt,
                                qreal docPt, const QString &arcSep);

    // The code and name of level k of the row being printed; the name of an account is its
    // name in the chart of accounts.
    static QString LevelCode(const report::Row &r, int k);
    static QString LevelName(const report::Row &r, int k);
    static QString LastCode(const report::Row &r);
    static QString LastName(const report::Row &r);
    static QString Me(const report::Row &r);
    // The document number and date, "Nomer / dd.mm.yy", and the archive "Arc<sep>ArcN".
    static QString DocNumbText(const OutRow &doc, int nomer, int data);
    static QString DocArcText(const OutRow &doc, int arc, int arcN, const QString &sep);

    // Fills the model with the rows `keep` accepts and the document lines `keepDoc` accepts
    // under them.
    void Fill(const std::function<bool(const OutRow &)> &keep = {},
              const std::function<bool(const OutRow &)> &keepDoc = {});

    void BeforePrint() override;

    LayoutInput mIn;
    QStandardItemModel mModel;
    int mUnitField = 5; // ME of WNAL; WRAZH keeps it at 6

private:
    QList<QChar> mLevels;
    QList<Value> mItemValues, mDocValues;
};

// The number of a row's cell, empty when the field is left empty.
QVariant CellNumber(const OutRow &r, int fieldIndex);
QString CellString(const OutRow &r, int fieldIndex);

} // namespace mirt::stock
