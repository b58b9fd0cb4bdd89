// Printed texts of a page that a reader cannot read: two texts whose painted extents meet, two
// texts whose rects run partly into each other (cells of a grid that overlap, whatever they
// hold), and texts cut by their own rect (wider than it, or a wrapped text taller than it). The
// extents are measured in the texts' fonts as the report engine paints them (the rect less 2
// units each side, clipped to it), so one rect holding another, such as a right-aligned page
// number on a line with a centred heading, counts only when the texts meet.
//
// Font metrics need a QGuiApplication before any fixture makes its QCoreApplication, so a test
// binary that measures texts registers GuiAppEnvironment at load:
//     const auto *gui = ::testing::AddGlobalTestEnvironment(new mirt::test::GuiAppEnvironment);
#pragma once

#include "Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirt::test {

class GuiAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "mirt_test";
        static char *argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
};

struct TextClash
{
    report::PrintedText a, b; // b.text empty: a is cut by its own rect
    qreal needed = 0;         // then the rect's width (or wrapped height) it would need
    bool offPage = false;     // a's rect runs off the paper
    QString Describe() const
    {
        auto one = [](const report::PrintedText &t) {
            return QStringLiteral("\"%1\" (%2,%3 %4x%5)")
                .arg(t.text)
                .arg(t.rect.x())
                .arg(t.rect.y())
                .arg(t.rect.width())
                .arg(t.rect.height());
        };
        if (offPage)
            return one(a) + QStringLiteral(" runs off the page");
        return b.text.isEmpty()
                   ? one(a) + QStringLiteral(" does not fit its rect (needs %1)").arg(needed)
                   : one(a) + QStringLiteral(" overlaps ") + one(b);
    }
};

// The painted extent of a text in layout units (1/96 inch), clipped to its rect, and whether it
// fits there.
inline QRectF PaintedRect(const report::PrintedText &t, bool *fits = nullptr,
                          qreal *needed = nullptr)
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780); // 96 dpi: one pixel a layout unit
        i.setDotsPerMeterY(3780);
        return i;
    }();
    report::Style style;
    style.points = t.points;
    const QFontMetricsF fm(report::PrintFont(style, t.bold), &device);
    const QRectF box = t.rect.adjusted(2, 0, -2, 0);
    const int flags = int(t.align) | (t.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRectF ink = fm.boundingRect(box, flags, t.text);
    constexpr qreal slack = 0.5; // rounding of the glyph advances
    const bool wide = ink.width() > box.width() + slack;
    if (fits)
        *fits = !wide && (!t.wrap || ink.height() <= box.height() + slack);
    if (needed)
        *needed = wide ? std::ceil(ink.width()) + 4 : std::ceil(ink.height());
    return ink.intersected(box);
}

inline std::vector<TextClash> OverlappingTexts(const std::vector<report::PrintedText> &texts,
                                               int page = 1)
{
    std::vector<report::PrintedText> on;
    std::vector<QRectF> ink;
    std::vector<TextClash> clashes;
    for (const report::PrintedText &t : texts) {
        if (t.page != page || t.text.trimmed().isEmpty())
            continue;
        bool fits = true;
        qreal needed = 0;
        on.push_back(t);
        ink.push_back(PaintedRect(t, &fits, &needed));
        if (!fits)
            clashes.push_back({t, {}, needed});
    }
    for (size_t i = 0; i < on.size(); ++i)
        for (size_t j = i + 1; j < on.size(); ++j) {
            auto meet = [](const QRectF &a, const QRectF &b) {
                const QRectF both = a.intersected(b);
                return both.width() > 0.5 && both.height() > 0.5;
            };
            const QRectF &a = on[i].rect, &b = on[j].rect;
            const bool nested = a.contains(b) || b.contains(a);
            if (meet(ink[i], ink[j]) || (!nested && meet(a, b)))
                clashes.push_back({on[i], on[j]});
        }
    return clashes;
}

// The clashes among the texts of a page but the values of the detail rows: the headings, the
// captions of every band (a group's header too) and the totals.
inline std::vector<TextClash> HeadingClashes(report::Report &rep, int page = 1)
{
    std::vector<report::PrintedText> heads;
    for (const report::PrintedText &t : rep.Texts())
        if (t.band != report::BandKind::Detail || t.group || t.caption)
            heads.push_back(t);
    return OverlappingTexts(heads, page);
}

// The clashes among every text of every page, the values of the rows included: what a layout
// filled with the longest values its columns hold must print whole.
inline std::vector<TextClash> AllClashes(report::Report &rep)
{
    const std::vector<report::PrintedText> texts = rep.Texts();
    int pages = 0;
    for (const report::PrintedText &t : texts)
        pages = std::max(pages, t.page);
    std::vector<TextClash> all;
    const QRectF paper(QPointF(0, 0), rep.PageSize());
    for (const report::PrintedText &t : texts)
        if (!paper.contains(t.rect))
            all.push_back({t, {}, 0, true});
    for (int p = 1; p <= pages; ++p)
        for (TextClash &c : OverlappingTexts(texts, p))
            all.push_back(std::move(c));
    return all;
}

inline std::string Describe(const std::vector<TextClash> &clashes)
{
    QStringList l;
    for (const TextClash &c : clashes)
        l << c.Describe();
    return l.join('\n').toStdString();
}

} // namespace mirt::test
