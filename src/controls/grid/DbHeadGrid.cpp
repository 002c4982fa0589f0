/*
 * Paints a table header in one or two levels and marks the sorted column. The grid holds the
 * state, and its setters store a value and ask the header for a repaint; the header view reads
 * that state directly as a friend. In a paint pass the base class calls paintSection for the
 * columns, which leaves the upper half free under a captioned group, and paintEvent then draws the
 * group captions into that space.
 */
#include "controls/grid/DbHeadGrid.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QStyleOptionHeader>

namespace ledra::controls {

QPixmap arrowPixmap(bool up)
{
    QPixmap p(12, 8);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    const QPolygon triangle = up ? QPolygon({QPoint(0, 8), QPoint(6, 0), QPoint(12, 8)})
                                 : QPolygon({QPoint(0, 0), QPoint(6, 8), QPoint(12, 0)});
    painter.drawPolygon(triangle);
    return p;
}

DbHeaderView::DbHeaderView(TDbHeadGrid& grid)
    : QHeaderView(Qt::Horizontal, &grid)
    , m_grid(grid)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize DbHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (m_grid.m_doubleHead) {
        // The height is taken once, from the first single height seen: 24 gives 48. Later changes
        // of the base hint no longer alter it.
        if (m_grid.m_headRowHeight == 0)
            m_grid.m_headRowHeight = 2 * s.height();
        s.setHeight(m_grid.m_headRowHeight);
    }
    return s;
}

void DbHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QRect r = rect;
    const HeadGroupSpan* group = m_grid.m_doubleHead ? m_grid.groupOf(logicalIndex) : nullptr;
    // In a header 48 high the column's own part starts at 25, below the group caption, which
    // covers 0 to 23.
    if (group && !group->caption.trimmed().isEmpty())
        r.setTop(rect.top() + rect.height() / 2 + 1);
    painter->save();
    QHeaderView::paintSection(painter, r, logicalIndex);
    painter->restore();
    if (logicalIndex == m_grid.m_sortColumn) {
        painter->save();
        QColor c = m_grid.m_sortColor;
        // The tint is laid over the finished section, so it must be translucent for the caption to
        // stay readable.
        c.setAlpha(90);
        painter->fillRect(r.adjusted(1, 1, -1, -1), c);
        const QPixmap& glyph = m_grid.m_sortAscending ? m_grid.SortGlyphDown : m_grid.SortGlyphUp;
        painter->drawPixmap(r.right() - 16, r.top() + 5, glyph);
        painter->restore();
    }
}

void DbHeaderView::paintEvent(QPaintEvent* e)
{
    QHeaderView::paintEvent(e);
    if (!m_grid.m_doubleHead)
        return;
    QPainter painter(viewport());
    const int h = height();
    for (const HeadGroupSpan& g : m_grid.m_groups) {
        if (g.caption.trimmed().isEmpty() || g.first >= count())
            continue;
        // A group may reach past the last column: 3 to 9 in a grid of six columns is drawn from 3
        // to 5.
        const int last = std::min(g.last, count() - 1);
        // Viewport positions already include the horizontal scroll, so a group partly scrolled out
        // starts at a negative x and is clipped.
        const int left = sectionViewportPosition(g.first);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, 0, right - left, h / 2);
        opt.text = g.caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.section = g.first;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}

TDbHeadGrid::TDbHeadGrid(QWidget* parent)
    : QTableView(parent)
{
    setHorizontalHeader(new DbHeaderView(*this));
    SortGlyphUp = arrowPixmap(true);
    SortGlyphDown = arrowPixmap(false);
}

void TDbHeadGrid::SetDoubleHead(bool on)
{
    // The flag is stored first because the header's sizeHint depends on it; updateGeometries then
    // makes room for the new height.
    m_doubleHead = on;
    horizontalHeader()->updateGeometry();
    updateGeometries();
    horizontalHeader()->viewport()->update();
}

void TDbHeadGrid::SetHeadGroups(std::vector<HeadGroupSpan> groups)
{
    m_groups = std::move(groups);
    horizontalHeader()->viewport()->update();
}

// Both bounds are inclusive, and the first match wins if groups overlap. The pointer refers into
// m_groups and is void after the next SetHeadGroups.
const HeadGroupSpan* TDbHeadGrid::groupOf(int column) const
{
    for (const HeadGroupSpan& g : m_groups)
        if (column >= g.first && column <= g.last)
            return &g;
    return nullptr;
}

QSet<int> TDbHeadGrid::FullHeightCols() const
{
    QSet<int> out;
    const int columns = model() ? model()->columnCount() : 0;
    // Columns above 255 are not reported. Without a model the set is empty.
    for (int c = 0; c < columns && c <= 255; ++c) {
        const HeadGroupSpan* g = groupOf(c);
        // A column that belongs to no group counts as full height too.
        if (!g || g->caption.trimmed().isEmpty())
            out.insert(c);
    }
    return out;
}

void TDbHeadGrid::SetSortMark(int column, bool ascending, const QColor& sortColor)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_sortColor = sortColor;
    horizontalHeader()->viewport()->update();
}

} // namespace ledra::controls
