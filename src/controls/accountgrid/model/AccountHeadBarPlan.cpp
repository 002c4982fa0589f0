/*
 * Turns the head bar's layout, widths and scroll position into lists of lines and texts to paint.
 * planHeadBar first widens columns too narrow for their captions, then fixes the left edge of each
 * painted column, and only then places separators and captions, since they rest on those edges.
 * Fixed columns come first and the scrolled ones follow from leftCol. The bar's columns are
 * shifted against the layout's by DateSplit, and a width below 0 means hidden.
 */
#include "controls/accountgrid/model/AccountHeadBarPlan.h"

#include "common/text/Cp936.h"

#include <algorithm>

namespace ledra::controls {

int headCaptionWidth(const QString& caption)
{
    // The integer division drops an odd byte: 4 bytes give 20 pixels, and 5 bytes also give 20.
    return int(cp936::byteLength(caption)) / 2 * 10;
}

int lastVisibleColumn(const std::vector<int>& widths, int fixedCols, int leftCol, int barWidth)
{
    const int count = int(widths.size());
    if (count == 0)
        return -1;
    int sum = 0;
    for (int i = 0; i < std::min(fixedCols, count); ++i)
        sum += std::max(widths[i], 0);
    // Starts at the left column, so that one is returned even when it does not fit. With widths
    // 45, 60, 90, 90, two fixed, left column 2 and a bar of 200, 105 + 90 = 195 fits and 285 does
    // not, giving 2.
    int last = std::clamp(leftCol, 0, count - 1);
    for (int j = last; j < count; ++j) {
        const int w = std::max(widths[j], 0);
        if (sum + w > barWidth)
            break;
        sum += w;
        last = j;
    }
    return last;
}

namespace {

const TAccountHeadColumn& layoutColumn(const TAccountHeadLayout& layout, int headCol)
{
    // Head columns past the layout, such as the filler, get this empty column; it is static so
    // that the returned reference stays valid.
    static const TAccountHeadColumn none;
    const int i = headCol + layout.DateSplit;
    return i >= 0 && i < layout.ColCount() ? layout.Columns[std::size_t(i)] : none;
}

} // namespace

HeadBarPaintPlan planHeadBar(const HeadBarPaintInput& in)
{
    HeadBarPaintPlan plan;
    if (!in.layout)
        return plan;
    const TAccountHeadLayout& layout = *in.layout;
    std::vector<int> widths = in.widths;
    const int count = int(widths.size());
    const int fixed = std::clamp(in.fixedCols, 0, count);
    const int leftCol = std::clamp(in.leftCol, fixed, std::max(fixed, count - 1));
    auto line = [&plan](int x1, int y1, int x2, int y2, HeadLineColor c) { plan.lines.push_back({x1, y1, x2, y2, c}); };
    auto text = [&plan](int x, int y, const QString& t) {
        if (!t.isEmpty())
            plan.texts.push_back({x, y, t});
    };

    // Captions wider than their grouped column widen it first, so that every
    // position below uses the final widths.
    for (int k = std::max(2, leftCol); k < count; ++k) {
        const TAccountHeadColumn& c = layoutColumn(layout, k);
        // A column dragged to 15 under a 4-byte caption becomes 20 wide here. The input widths
        // stay as they were, and the caller learns of the change through plan.widened.
        if (c.Grouped && !c.Direction && widths[k] >= 0 && widths[k] < headCaptionWidth(c.Caption)) {
            widths[k] = headCaptionWidth(c.Caption);
            plan.widened.emplace_back(k, widths[k]);
        }
    }

    // The painted columns in order with their left edges.
    struct Painted {
        int col, x, w;
    };
    std::vector<Painted> painted;
    int x = 0;
    auto visit = [&](int k) {
        if (widths[k] < 0)
            return;
        painted.push_back({k, x, widths[k]});
        x += widths[k] + in.lineWidth;
    };
    for (int k = 0; k < fixed; ++k)
        visit(k);
    for (int k = leftCol; k < count && fixed < count; ++k)
        visit(k);

    // 1. The fixed part.
    const int w0 = count > 0 ? widths[0] : 0;
    const int w1 = count > 1 ? widths[1] : 0;
    if (layout.DateSplit == 1) {
        const int h = w0 / 2;
        line(0, 20, w0, 20, HeadLineColor::Grey);
        line(h, 20, h, 50, HeadLineColor::Grey);
        text(7, 4, in.accountYear);
        text(7, 26, QStringLiteral("月"));
        text(h + 7, 26, QStringLiteral("日"));
        text(w0 + (w1 - 45) / 2, 16, layoutColumn(layout, 1).Caption);
    } else if (layout.ColCount() > 0) {
        text((w0 - 45) / 2, 16, layoutColumn(layout, 0).Caption);
        text(w0 + (w1 - 45) / 2, 16, layoutColumn(layout, 1).Caption);
    }

    // 2. Separators; a group's upper band reads as one cell.
    int groupX = 0;
    for (const Painted& p : painted) {
        const TAccountHeadColumn& c = layoutColumn(layout, p.col);
        const int boundary = p.x + p.w;
        line(boundary - 1, 0, boundary - 1, 45, HeadLineColor::White);
        if (!c.Grouped)
            continue;
        // When the group's start is scrolled out, its underline begins at the first scrolled
        // column instead.
        if (c.GroupStart || p.col == leftCol)
            groupX = p.x;
        // The last fixed column keeps its separator, because scrolling can put a column of another
        // group next to it.
        if (!c.GroupEnd && p.col != fixed - 1)
            line(boundary, 0, boundary, 20, HeadLineColor::White);
        if (c.GroupEnd)
            line(groupX, 20, boundary, 20, HeadLineColor::Grey);
    }

    // 3. The bottom of the head.
    line(0, 41, in.barWidth, 41, HeadLineColor::Black);

    // 4. Column captions.
    for (const Painted& p : painted) {
        if (p.col < 2)
            continue;
        const TAccountHeadColumn& c = layoutColumn(layout, p.col);
        if (c.Direction) {
            text(p.x + (p.w - 10) / 2, 10, QStringLiteral("方"));
            text(p.x + (p.w - 10) / 2, 22, QStringLiteral("向"));
        } else if (c.Grouped) {
            text(p.x + (p.w - headCaptionWidth(c.Caption)) / 2, 24, c.Caption);
        } else {
            text(p.x + (p.w - headCaptionWidth(c.Caption)) / 2, 16, c.Caption);
        }
    }

    // 5. Group captions, 5 pixels per byte.
    auto spanWidth = [&](int first, int last) {
        int w = 0;
        for (int j = first; j <= last; ++j)
            if (widths[j] >= 0)
                w += widths[j] + in.lineWidth;
        // Takes off the line after the last column: 70 and 70 with 1-pixel lines give 71 + 71 - 1
        // = 141. With all columns hidden, the 0 prevents a negative width.
        return std::max(0, w - in.lineWidth);
    };
    const int lastVisible = lastVisibleColumn(widths, fixed, leftCol, in.barWidth);
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const Painted& p = painted[i];
        const TAccountHeadColumn& c = layoutColumn(layout, p.col);
        if (!c.Grouped)
            continue;
        const int captionWidth = int(cp936::byteLength(c.GroupCaption)) * 5;
        if (in.mode == TAccountGridMode::agmDuoLan) {
            if (!c.GroupEnd)
                continue;
            // Over the painted part of the group, up to the last column that fits.
            std::size_t first = i;
            // Walks back from the group's end to its first column still on the bar, without
            // entering the fixed part or the group before it.
            while (first > 0 && painted[first - 1].col >= leftCol && !layoutColumn(layout, painted[first].col).GroupStart
                   && layoutColumn(layout, painted[first - 1].col).Grouped)
                --first;
            const int from = painted[first].col;
            const int to = std::max(from, std::min(p.col, lastVisible));
            text(painted[first].x + (spanWidth(from, to) - captionWidth) / 2, 5, c.GroupCaption);
        } else {
            // Here the caption hangs on the group's first column, so it is dropped once that
            // column has scrolled out. 借方 is 4 bytes, or 20 pixels, and over a span of 141 it
            // starts (141 - 20) / 2 = 60 from the group's left edge.
            if (!c.GroupStart)
                continue;
            int end = p.col;
            while (end < std::min(count - 1, 40) && !layoutColumn(layout, end).GroupEnd)
                ++end;
            text(p.x + (spanWidth(p.col, end) - captionWidth) / 2, 5, c.GroupCaption);
        }
    }
    return plan;
}

} // namespace ledra::controls
