// The movement layouts of the deliveries, consumption and sales reports and their currency
// twin: TRepMat6Form (deliveries and consumption), TRepMat6SForm (the sales report with the
// book values and the profit), TRepMat6VForm (sales) and TRepVal6Form (currency receipts and
// expenditure). Per row the item and its amounts, for the reports by documents the document
// lines under it; the groups' footers and the summary sum the amounts.
#pragma once

#include "StockLayout.h"

namespace mirt::stock {

class TMovementLayout : public TStockLayout
{
protected:
    explicit TMovementLayout(const LayoutInput &in);
    struct Setup
    {
        Span code, name, unit;
        QList<NumCol> nums;
        QString numbHead, arcHead, arcSep = QStringLiteral("/");
        QString objectHead = QStringLiteral("ОБЕКТ"),
                objectNameHead = QStringLiteral("НАИМЕНОВАНИЕ НА ОБЕКТА");
        QString itemNameHead, unitHead = QStringLiteral("Мярка");
        qreal titlePt = 12, docPt = 7;
        QStringList docBandHeads; // the labels of a band over each row's lines (currency)
        // The largest amount the columns take: the layout with ten of them on the page has
        // room for one digit less.
        QString amountSample = QStringLiteral("9999999.99");
        qreal sideMm = 15; // the left and right margins
        qreal numPt = 8;   // the size of the numbers and their captions
    };
    void Build(const Setup &s);
    // The columns placed left to right, each as wide as its caption and the longest value it
    // holds (a ten-digit code, a unit of eight letters, seven-digit amounts), the name taking
    // what is left of the page.
    static void FitColumns(Setup &s, const QString &kindLabel, qreal pageMm);
    bool Documents() const { return mIn.reportNo % 2 == 1; }
};

class TRepMat6Form : public TMovementLayout
{
public:
    explicit TRepMat6Form(const LayoutInput &in);
};

class TRepMat6SForm : public TMovementLayout
{
public:
    explicit TRepMat6SForm(const LayoutInput &in);
};

class TRepMat6VForm : public TMovementLayout
{
public:
    explicit TRepMat6VForm(const LayoutInput &in);
};

class TRepVal6Form : public TMovementLayout
{
public:
    explicit TRepVal6Form(const LayoutInput &in);
};

} // namespace mirt::stock
