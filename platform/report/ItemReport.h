// A layout over a list of printed items of several kinds (a document, its pairs, their lines):
// the report's model holds one row per item, and each Detail band prints for the items it
// serves (its printWhen), with its height, fill and bold per item:
//
//     struct Line { int kind; QString name; double value; };
//     class TRepX : public mirt::report::TItemReport<Line> {
//         TRepX(QList<Line> lines) {
//             SetItems(std::move(lines));
//             auto &head = ItemBand(18, [](const Line &l) { return l.kind == 0; });
//             ItemBold(head, [](const Line &l) { return l.value < 0; });
//             Text(head, {0, 0, 300, 18}, [](const Line &l) { return l.name; });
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
    // A Detail band that prints for the items `when` accepts.
    Band &ItemBand(qreal height, std::function<bool(const T &)> when)
    {
        Band &b = AddBand(BandKind::Detail, height);
        b.printWhen = On<bool>(std::move(when), false);
        return b;
    }
    void ItemHeight(Band &b, std::function<qreal(const T &)> h) { b.rowHeight = On<qreal>(std::move(h), 0); }
    void ItemFill(Band &b, std::function<QColor(const T &)> f) { b.rowFill = On<QColor>(std::move(f), {}); }
    void ItemBold(Band &b, std::function<bool(const T &)> f) { b.rowBold = On<bool>(std::move(f), false); }
    // A strip of the band left out, and what is below it moved up, for the items `empty` says.
    void ItemCollapse(Band &b, qreal top, qreal height, std::function<bool(const T &)> empty)
    {
        b.Collapse(top, height, On<bool>(std::move(empty), true));
    }
    Element &Text(Band &b, QRectF rect, std::function<QString(const T &)> f, Style s = {})
    {
        return b.Expr(rect, On<QString>(std::move(f), {}), s);
    }

private:
    template <class R> std::function<R(const Row &)> On(std::function<R(const T &)> f, R none)
    {
        return [this, f = std::move(f), none](const Row &r) {
            const T *it = ItemAt(r);
            return it ? f(*it) : none;
        };
    }
    QList<T> mItems;
    QStandardItemModel mModel;
};

} // namespace mirt::report
