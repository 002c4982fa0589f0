/*
 * Lays a report out on paper and paints it. The constructor does all the layout in a fixed order:
 * field indexes, column widths and bands, heights, running sums and last the pages, each step
 * reading what the earlier ones stored. The const methods afterwards only look things up: rowText
 * turns a page's row into text for the painter and the export alike, and render paints a range of
 * pages through renderPage. Positions are kept in millimetres and become device units only when
 * something is drawn.
 */
#include "print/ReportLayout.h"

#include "common/format/NumberFormat.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ledra::print {

namespace {

// A point is 1/72 inch, so 10 pt comes to about 3.53 mm.
constexpr double kPointMm = 25.4 / 72.0;
constexpr double kCellPadding = 1.0; // mm

QPageSize::PageSizeId pageSizeId(const QString& paper)
{
    static const std::pair<const char16_t*, QPageSize::PageSizeId> kPapers[] = {
        {u"A3", QPageSize::A3}, {u"A4", QPageSize::A4},         {u"A5", QPageSize::A5},
        {u"B5", QPageSize::B5}, {u"Letter", QPageSize::Letter}, {u"Legal", QPageSize::Legal},
    };
    for (const auto& [name, id] : kPapers)
        if (paper.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return id;
    return QPageSize::A4;
}

QFont fontOf(const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    // Chinese text falls back to the installed CJK font when the family lacks it.
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// Reads a number with its grouping commas dropped, "1,234.50" as 1234.50. Blank or unreadable text
// gives nullopt; sums skip such a cell and cellText prints it unchanged.
std::optional<Decimal> numberOf(const QString& text)
{
    const QString plain = QString(text).remove(u',').trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    return Decimal::parse(plain);
}

Qt::Alignment alignmentOf(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

ReportLayout::ReportLayout(PrintTemplate tpl, DataPacket head, DataPacket body)
    : m_tpl(std::move(tpl))
    , m_head(std::move(head))
    , m_body(std::move(body))
{
    // One entry per template column, so both lists share an index. A negative entry marks a field
    // the body lacks: the column stays and prints blank.
    for (const ColumnSpec& c : m_tpl.columns)
        m_bodyField.push_back(m_body.fieldIndex(c.field));

    const QPageSize size(pageSizeId(m_tpl.page.paper));
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (m_tpl.page.landscape)
        mm.transpose();
    m_pageMm = mm;

    // Margins wider than the paper still leave 10 mm, which keeps the width to share out above
    // zero.
    const double available = std::max(10.0, mm.width() - m_tpl.page.marginLeft - m_tpl.page.marginRight);
    double sum = 0;
    for (const ColumnSpec& c : m_tpl.columns)
        sum += c.width;
    const bool banded = m_tpl.repeatColumns > 0 && sum > available;
    // Without bands, columns that are too wide shrink in proportion: 240 mm with 180 mm available
    // gives 0.75, so a 40 mm column becomes 30 mm. A narrow table is not stretched.
    const double scale = sum > available && !banded ? available / sum : 1.0;
    for (const ColumnSpec& c : m_tpl.columns)
        m_widths.push_back(c.width * scale);
    if (banded) {
        splitIntoBands(available);
    } else {
        m_bands.emplace_back();
        for (int c = 0; c < int(m_tpl.columns.size()); ++c)
            m_bands.back().push_back(c);
    }

    m_geo.titleHeight = m_tpl.titleFont.pointSize * kPointMm * 1.8;
    m_geo.headRowHeight = m_tpl.headFont.pointSize * kPointMm * 1.7;
    // The minimum of 4 mm also keeps the division in paginate away from zero.
    m_geo.bodyRowHeight = std::max(4.0, m_tpl.bodyFont.pointSize * kPointMm * 1.8);
    for (const HeadFieldSpec& h : m_tpl.headFields)
        (h.below ? m_geo.rowsBelow : m_geo.rowsAbove) = std::max(h.below ? m_geo.rowsBelow : m_geo.rowsAbove, h.row + 1);

    computeTotals();
    paginate();
}

// The margins are zero because renderPage adds the template's own; setting them here too would
// apply them twice.
QPageLayout ReportLayout::pageLayout() const
{
    // The engine places everything itself from the paper's corner.
    return QPageLayout(QPageSize(pageSizeId(m_tpl.page.paper)), m_tpl.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Builds running sums, so a carry or totals row is a lookup instead of a new addition. Cells of
// 10, blank and 5 give the prefix 10, 10, 15: a cell without a number still adds an entry, which
// keeps prefix[r] the sum of rows 0 to r. The decimals and the grouping are gathered over the
// whole column, so its sums look alike on all pages.
void ReportLayout::computeTotals()
{
    m_sums.resize(m_tpl.columns.size());
    const qsizetype rows = m_body.rowCount();
    for (int c = 0; c < int(m_tpl.columns.size()); ++c) {
        if (!m_tpl.columns[c].total || m_bodyField[std::size_t(c)] < 0)
            continue;
        ColumnSums& s = m_sums[std::size_t(c)];
        s.prefix.reserve(std::size_t(rows));
        Decimal running;
        for (qsizetype r = 0; r < rows; ++r) {
            const QString text = m_body.value(r, m_bodyField[std::size_t(c)]).toString();
            if (const auto v = numberOf(text)) {
                running += *v;
                s.decimals = std::max(s.decimals, v->scale());
                s.grouped = s.grouped || text.contains(u',');
            }
            s.prefix.push_back(running);
        }
    }
}

// Bands of whole columns that fit the printable width beside the repeated
// key columns; a column wider than the room left is narrowed to it.
void ReportLayout::splitIntoBands(double available)
{
    const int count = int(m_tpl.columns.size());
    const int keys = std::min(m_tpl.repeatColumns, count);
    double keyWidth = 0;
    for (int c = 0; c < keys; ++c)
        keyWidth += m_widths[std::size_t(c)];
    // Keys wider than half the page are narrowed to half of it.
    if (keyWidth > available / 2) {
        // With 180 mm available, keys of 120 mm are scaled by 0.75 to 90 mm, which leaves 90 mm
        // for the other columns.
        const double scale = available / 2 / keyWidth;
        for (int c = 0; c < keys; ++c)
            m_widths[std::size_t(c)] *= scale;
        keyWidth = available / 2;
    }
    const double room = available - keyWidth;
    std::vector<int> band;
    double used = 0;
    // Finishes a band: the key columns first, then the collected ones. used leaves the keys out,
    // since room already has their width taken off.
    auto close = [&] {
        std::vector<int> columns;
        for (int c = 0; c < keys; ++c)
            columns.push_back(c);
        columns.insert(columns.end(), band.begin(), band.end());
        m_bands.push_back(std::move(columns));
        band.clear();
        used = 0;
    };
    for (int c = keys; c < count; ++c) {
        double& w = m_widths[std::size_t(c)];
        // w refers into m_widths, so the narrowing holds for the drawing too.
        w = std::min(w, room);
        // The check for an empty band prevents one of keys alone, and 1e-9 absorbs rounding. In a
        // room of 150 mm, three columns of 60 mm make a band of two and a band of one.
        if (!band.empty() && used + w > room + 1e-9)
            close();
        band.push_back(c);
        used += w;
    }
    // When all columns are keys the loop collects nothing, and this still leaves one band.
    if (!band.empty() || m_bands.empty())
        close();
}

void ReportLayout::paginate()
{
    const PageSetup& p = m_tpl.page;
    const double fixed = p.marginTop + p.marginBottom + m_geo.titleHeight
        + m_geo.headRowHeight * (m_geo.rowsAbove + m_geo.rowsBelow + (m_tpl.pageNumbers ? 1 : 0))
        + m_geo.bodyRowHeight; // the column headings
    // A4 portrait with 12 mm margins, a 16 pt title, 10 pt fonts, two head rows and page numbers
    // has about 58.5 mm fixed; the other 238.5 mm hold 37 rows of 6.35 mm. At least one row is
    // kept so that the loop below moves on.
    m_rowsPerPage = std::max(1, int(std::floor((m_pageMm.height() - fixed) / m_geo.bodyRowHeight)));

    const bool carry = m_tpl.carryRows;
    const bool total = m_tpl.totalRow && m_tpl.hasTotals();
    const qsizetype rows = m_body.rowCount();
    qsizetype next = 0;
    // Runs at least once, so an empty body still gets a page with its headings and, if wanted, a
    // totals row.
    do {
        LayoutPage page;
        const bool first = m_pages.isEmpty();
        int room = m_rowsPerPage;
        if (carry && !first) {
            page.rows.append({LayoutRow::Kind::BroughtForward, -1});
            --room;
        }
        const qsizetype left = rows - next;
        // The totals row must fit as well. With 37 rows a page, carry rows, a totals row and 80
        // body rows, page one takes 36 and page two 35, each leaving space for its carry rows; the
        // last 9 and the total fit on page three.
        const bool lastPage = left + (total ? 1 : 0) <= room;
        // A page that is not the last keeps its foot row for "过次页" and
        // never ends up without data (a page of 1 row still moves on).
        const qsizetype take = lastPage ? left : std::max<qsizetype>(1, room - (carry ? 1 : 0));
        for (qsizetype i = 0; i < take && next < rows; ++i)
            page.rows.append({LayoutRow::Kind::Data, next++});
        page.lastBodyRow = next - 1;
        if (next >= rows) {
            if (total) {
                // room was reduced for the brought-forward row but page.rows contains it, so it is
                // added back here. Without carry rows, 37 body rows fill a page of 37 and the
                // total moves to a second page.
                if (int(page.rows.size()) < room + (carry && !first ? 1 : 0)) {
                    page.rows.append({LayoutRow::Kind::Total, -1});
                } else {
                    // The totals row needs a page of its own.
                    if (carry)
                        page.rows.append({LayoutRow::Kind::CarriedForward, -1});
                    m_pages.append(page);
                    LayoutPage tail;
                    tail.lastBodyRow = next - 1;
                    if (carry)
                        tail.rows.append({LayoutRow::Kind::BroughtForward, -1});
                    tail.rows.append({LayoutRow::Kind::Total, -1});
                    m_pages.append(tail);
                    break;
                }
            }
            m_pages.append(page);
            break;
        }
        if (carry)
            page.rows.append({LayoutRow::Kind::CarriedForward, -1});
        m_pages.append(page);
    } while (true);
    // Each page of rows once per band, the bands of the same rows together.
    if (m_bands.size() > 1) {
        // The page index becomes the row set times the number of bands plus the band: with two
        // bands, page index 3 is the second row set in band 1. rowText relies on this order.
        QList<LayoutPage> banded;
        for (const LayoutPage& rowsPage : std::as_const(m_pages))
            for (int b = 0; b < int(m_bands.size()); ++b) {
                banded.append(rowsPage);
                banded.back().band = b;
            }
        m_pages = std::move(banded);
    }
}

QString ReportLayout::titleText() const
{
    // Only the first head row counts, and a blank value falls through to the template's title.
    if (!m_tpl.titleField.isEmpty()) {
        const int f = m_head.fieldIndex(m_tpl.titleField);
        if (f >= 0 && m_head.rowCount() > 0) {
            const QString v = m_head.value(0, f).toString().trimmed();
            if (!v.isEmpty())
                return v;
        }
    }
    return m_tpl.title;
}

QString ReportLayout::headText(const HeadFieldSpec& field) const
{
    const int f = m_head.fieldIndex(field.field);
    // A missing field or an empty head packet leaves the value empty, and the label is still
    // printed.
    const QString value = f >= 0 && m_head.rowCount() > 0 ? m_head.value(0, f).toString() : QString();
    const QString label = field.label.isEmpty() ? field.field : field.label;
    if (label.trimmed().isEmpty())
        return value;
    // A name that carries its own colon gets no second one.
    const QString name = label.trimmed();
    const bool hasColon = name.endsWith(u'：') || name.endsWith(u':');
    return hasColon ? label + value : label + u'：' + value;
}

QString ReportLayout::cellText(qsizetype bodyRow, int column) const
{
    const int f = m_bodyField[std::size_t(column)];
    if (f < 0 || bodyRow < 0 || bodyRow >= m_body.rowCount())
        return {};
    const QString text = m_body.value(bodyRow, f).toString();
    const QString& pattern = m_tpl.columns[column].numberFormat;
    if (pattern.isEmpty())
        return text;
    const auto v = numberOf(text);
    return v ? formatFloat(pattern, v->toDouble()) : text;
}

// The column's pattern comes first, then grouping as found in the cells, then the plain number.
// Cells "1,200.5" and "3.25" have a comma and at most two decimals, so their sum is shown with
// "#,##0.00". The plain case stays in Decimal and never passes through a double.
QString ReportLayout::formatSum(const Decimal& sum, int column) const
{
    const QString& pattern = m_tpl.columns[column].numberFormat;
    if (!pattern.isEmpty())
        return formatFloat(pattern, sum.toDouble());
    const ColumnSums& s = m_sums[std::size_t(column)];
    if (s.grouped) {
        const QString digits = s.decimals > 0 ? QStringLiteral("#,##0.") + QString(s.decimals, u'0') : QStringLiteral("#,##0");
        return formatFloat(digits, sum.toDouble());
    }
    return sum.rescaled(s.decimals).toString();
}

// bodyRow is the last row included. A negative one, or an empty body, gives a formatted zero; any
// other must lie within the body. A column that is not summed, or whose field is missing, gives an
// empty text.
QString ReportLayout::runningTotalText(qsizetype bodyRow, int column) const
{
    const ColumnSums& s = m_sums[std::size_t(column)];
    if (!m_tpl.columns[column].total || m_bodyField[std::size_t(column)] < 0)
        return {};
    return formatSum(bodyRow < 0 || s.prefix.empty() ? Decimal() : s.prefix[std::size_t(bodyRow)], column);
}

QString ReportLayout::rowText(int page, const LayoutRow& row, int column) const
{
    // A carry or totals row: its caption in the first column, the running
    // sums in the total columns.
    qsizetype upTo = -1;
    QStringView caption;
    switch (row.kind) {
    case LayoutRow::Kind::Data:
        return cellText(row.bodyRow, column);
    // With two bands, page index 3 reads page index 1. The first row set has no pages before it
    // and starts from zero.
    case LayoutRow::Kind::BroughtForward:
        // The rows before this page's: the page of the same band before it.
        upTo = page < int(m_bands.size()) ? -1 : m_pages[page - int(m_bands.size())].lastBodyRow;
        caption = kBroughtForwardText;
        break;
    case LayoutRow::Kind::CarriedForward:
        // The next page's brought-forward row reads this same index, so the two sums agree.
        upTo = m_pages[page].lastBodyRow;
        caption = kCarriedForwardText;
        break;
    case LayoutRow::Kind::Total:
        upTo = m_body.rowCount() - 1;
        caption = kTotalText;
        break;
    }
    // A sum takes precedence over the caption, so a band whose first column is summed shows no
    // caption.
    if (m_tpl.columns[column].total)
        return runningTotalText(upTo, column);
    return column == m_bands[std::size_t(m_pages[page].band)].front() ? caption.toString() : QString();
}

// Paints one page on an active painter whose origin is the paper's corner. y is the running
// position in millimetres, and the blocks move it down in turn, so their order here is their order
// on paper.
void ReportLayout::renderPage(QPainter& painter, int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    const LayoutPage& page = m_pages[pageIndex];

    QPaintDevice* device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto rect = [&](double x, double y, double w, double h) { return QRectF(x * sx, y * sy, w * sx, h * sy); };
    // The metrics of the font in use, taken once per font change.
    QFontMetrics metrics = painter.fontMetrics();
    // Font changes go through here; setting the painter's font directly would leave text()
    // measuring with the old metrics.
    auto useFont = [&](const QFont& font) {
        painter.setFont(font);
        metrics = painter.fontMetrics();
    };
    auto text = [&](const QRectF& r, Qt::Alignment align, const QString& s) {
        if (s.isEmpty())
            return;
        // Text wider than the cell less its padding is cut with an ellipsis, never wrapped,
        // because paginate counts on rows of one fixed height.
        const QRectF inner = r.adjusted(kCellPadding * sx, 0, -kCellPadding * sx, 0);
        const int room = int(inner.width());
        const QString shown = metrics.horizontalAdvance(s) <= room ? s : metrics.elidedText(s, Qt::ElideRight, room);
        painter.drawText(inner, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    };

    const PageSetup& p = m_tpl.page;
    const double left = p.marginLeft;
    const double width = m_pageMm.width() - p.marginLeft - p.marginRight;
    double y = p.marginTop;

    const QFont titleFont = fontOf(m_tpl.titleFont);
    const QFont headFont = fontOf(m_tpl.headFont);
    const QFont bodyFont = fontOf(m_tpl.bodyFont);
    QFont headingFont = bodyFont;
    headingFont.setBold(true);

    useFont(titleFont);
    text(rect(left, y, width, m_geo.titleHeight), Qt::AlignHCenter, titleText());
    y += m_geo.titleHeight;

    auto headRows = [&](bool below, int count) {
        useFont(headFont);
        const double cellWidth = width / m_tpl.headColumns;
        for (const HeadFieldSpec& h : m_tpl.headFields)
            if (h.below == below)
                text(rect(left + cellWidth * h.column, y + m_geo.headRowHeight * h.row, cellWidth, m_geo.headRowHeight), Qt::AlignLeft,
                     headText(h));
        y += m_geo.headRowHeight * count;
    };
    headRows(false, m_geo.rowsAbove);

    QPen pen(Qt::black);
    pen.setWidthF(0.2 * sx);
    painter.setPen(pen);
    const std::vector<int>& columns = m_bands[std::size_t(page.band)];
    double tableWidth = 0;
    for (int c : columns)
        tableWidth += m_widths[std::size_t(c)];
    const double tableTop = y;
    // The ruling is drawn as whole lines (one per row and one per column
    // edge), not as a frame per cell: a tenth of the drawing work.
    auto drawRow = [&](const std::function<QString(int)>& cell, const std::function<Qt::Alignment(int)>& align) {
        // A row draws only its top line; the bottom edge of the table follows once after the last
        // row.
        painter.drawLine(QPointF(left * sx, y * sy), QPointF((left + tableWidth) * sx, y * sy));
        double x = left;
        for (int c : columns) {
            text(rect(x, y, m_widths[std::size_t(c)], m_geo.bodyRowHeight), align(c), cell(c));
            x += m_widths[std::size_t(c)];
        }
        y += m_geo.bodyRowHeight;
    };

    useFont(headingFont);
    drawRow(
        [&](int c) {
            const ColumnSpec& col = m_tpl.columns[c];
            return col.title.isEmpty() ? col.field : col.title;
        },
        [](int) { return Qt::AlignHCenter; });

    auto columnAlign = [&](int c) { return alignmentOf(m_tpl.columns[c].align); };
    for (const LayoutRow& row : page.rows) {
        const bool data = row.kind == LayoutRow::Kind::Data;
        const QFont& font = data ? bodyFont : headingFont;
        // Runs of data rows share a font, so the metrics are fetched again only when the kind of
        // row changes it.
        if (painter.font() != font)
            useFont(font);
        drawRow([&](int c) { return rowText(pageIndex, row, c); },
                [&](int c) { return data || m_tpl.columns[c].total ? columnAlign(c) : Qt::AlignHCenter; });
    }
    painter.drawLine(QPointF(left * sx, y * sy), QPointF((left + tableWidth) * sx, y * sy));
    // The column edges wait until now because y has only just reached the table's foot.
    double edge = left;
    painter.drawLine(QPointF(edge * sx, tableTop * sy), QPointF(edge * sx, y * sy));
    for (int c : columns) {
        edge += m_widths[std::size_t(c)];
        painter.drawLine(QPointF(edge * sx, tableTop * sy), QPointF(edge * sx, y * sy));
    }

    // Head fields below the body follow the table; the page number sits at
    // the foot of the page.
    headRows(true, m_geo.rowsBelow);
    if (m_tpl.pageNumbers) {
        useFont(headFont);
        // paginate kept the height of one head row free for this line. Each band counts as a page
        // in both numbers.
        const double footY = m_pageMm.height() - p.marginBottom - m_geo.headRowHeight;
        text(rect(left, footY, width, m_geo.headRowHeight), Qt::AlignHCenter,
             QStringLiteral("第 %1 页 共 %2 页").arg(pageIndex + 1).arg(pageCount()));
    }
}

// Paints pages first to last, counted from 0 and both included; a negative or too large last means
// the final page. Returns -1 when painting cannot start, otherwise the number of pages painted,
// which is lower than asked for when the device refuses a new page.
int ReportLayout::render(QPagedPaintDevice& device, int first, int last) const
{
    if (last < 0 || last >= pageCount())
        last = pageCount() - 1;
    first = std::max(0, first);
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    int painted = 0;
    for (int i = first; i <= last; ++i) {
        // The device starts out with a page, so a new one is requested only between pages; asking
        // before the first would leave a blank sheet in front.
        if (painted > 0 && !device.newPage())
            break;
        renderPage(painter, i);
        ++painted;
    }
    painter.end();
    return painted;
}

} // namespace ledra::print
