// A layout over a list of printed items of several kinds (a document, its pairs, their lines):
// the report's model holds one row per item, and each Detail band prints for the items it
// serves, shaped per item:
//
//     struct Line { int kind; QString name; double value; };
//     class TRepX : public mirt::report::TItemReport<Line> {
//         TRepX(QList<Line> lines) {
//             SetItems(std::move(lines));
//             auto &head = ItemBand(18, [](Band &, const Line &l) { return l.kind == 0; });
//             Text(head, {0, 0, 300, 18}, [](const Line &l) { return l.name; }, Bold());
//         }
//     };
#pragma once

#include "Report.h"

#include <QStandardItemModel>

#include <functional>

namespace mirt::report {

template <class T> class TItemReport : public Report
{
public:
    const QList<T> &Items() const { return mItems; }

protected:
    void SetItems(QList<T> items)
    {
        mItems = std::move(items);
        mModel.clear();
        mModel.setColumnCount(1);
        mModel.setRowCount(int(mItems.size()));
        SetModel(&mModel);
    }
    const T *ItemAt(const Row &r) const
    {
        return r.row >= 0 && r.row < mItems.size() ? &mItems[r.row] : nullptr;
    }
    // A Detail band that prints for the items `when` accepts; `when` may reshape the band.
    Band &ItemBand(qreal height, std::function<bool(Band &, const T &)> when)
    {
        Band &b = AddBand(BandKind::Detail, height);
        b.beforePrint = [this, when = std::move(when)](Band &band, const Row &r) {
            const T *it = ItemAt(r);
            return it && when(band, *it);
        };
        return b;
    }
    Element &Text(Band &b, QRectF rect, std::function<QString(const T &)> f, Style s = {})
    {
        return b.Expr(
            rect,
            [this, f = std::move(f)](const Row &r) {
                const T *it = ItemAt(r);
                return it ? f(*it) : QString();
            },
            s);
    }

private:
    QList<T> mItems;
    QStandardItemModel mModel;
};

} // namespace mirt::report
