// Column widths of the statements' layouts fitted to the longest texts they print: a ten-digit
// document number with its date, the largest amounts of the masks, the captions.
#pragma once

#include "Report.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace mirt::chrono {

using report::FitWidth;

// The edges of a row of columns over `width` as the report kit fits them: column i > 0 as wide
// as the widest of its samples in `s` and its captions in `cs`; column 0 takes the rest. n
// columns, n + 1 edges.
inline QList<qreal> FitColumns(qreal width, const QList<QStringList> &samples,
                               const report::Style &s, const QList<QStringList> &captions,
                               const report::Style &cs)
{
    QList<report::FitColumn> cols;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        report::FitColumn c;
        c.style = s;
        c.captionStyle = cs;
        if (i == 0) {
            c.share = 1;
        } else {
            c.values = samples[i];
            c.captions = captions.value(i);
        }
        cols << c;
    }
    QList<qreal> x{0};
    for (const report::Placed &p : report::FitColumns(cols, width))
        x << p.Right();
    return x;
}

// Samples of the longest values.
inline const QString kFitDocNumber = QStringLiteral("9999999999 / 31.12.24");
inline const QString kFitArchive = report::kLongestArchive + " / " + report::kLongestArcNumb;
inline const QString kFitAmount = QStringLiteral("999 999 999.99"); // "### ### ### ##0.00"
inline const QString kFitValue = QStringLiteral("9999999.99");      // the quantity lines' "0.00"
inline const QString kFitQuantity = QStringLiteral("999999.999");
inline const QString kFitUnit = report::kLongestUnit;
inline const QString kFitDate = QStringLiteral("31.12.2024");

} // namespace mirt::chrono
