#include "DocOut.h"

#include <QDate>

namespace mirt::accounts {

namespace {

void Spread(QList<int> &w, int extra)
{
    for (int i = 0; extra > 0 && !w.isEmpty(); ++i, --extra)
        w[i % w.size()] += 1;
}

int Span(const QList<int> &ws)
{
    int s = 1;
    for (int x : ws)
        s += x + 1;
    return s;
}

} // namespace

QString DocDateText(const QString &iso)
{
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QList<int> DocColumns(bool smetFldsIn)
{
    QList<int> cols;
    for (int j = 1; j <= 11; ++j)
        if (smetFldsIn || (j != 8 && j != 9))
            cols << j;
    return cols;
}

int BalanceDosWidths(QList<int> &rows, QList<int> &docs)
{
    const int w = Span(rows), d = Span(docs);
    if (d > w)
        Spread(rows, d - w);
    else if (d < w)
        Spread(docs, w - d);
    return qMax(w, d);
}

} // namespace mirt::accounts
