/*
 * Shows the model's cells and turns keys, mouse and scroll bars into changes of the model, which
 * holds the current cell, the selection anchor and the scroll position. Keys and clicks go through
 * focusCell, which asks OnSelectCell, sets the current cell and scrolls to it. The model's
 * bodyChanged signal comes back to refresh the scroll bars and the viewport. Column positions are
 * worked out both in columnLeft, for hit testing and cell rectangles, and in paintEvent, so the
 * two must follow the same rule. A negative width means a hidden column throughout.
 */
#include "controls/accountgrid/AccountGridBody.h"

#include "controls/accountgrid/model/AccountGridModel.h"
#include "controls/grid/GridPalette.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

namespace ledra::controls {

namespace {

constexpr int kLine = AccountGridModel::kLineWidth;

// Single-line cell text placed by hand: laying it out through a text
// rectangle costs more than the rest of a screen together. The clip is only
// set for a text wider than its cell.
void drawCellText(QPainter& p, const QRect& cell, AccountCellAlign align, const QString& text)
{
    const QRect r = cell.adjusted(2, 0, -2, 0);
    const QFontMetrics fm = p.fontMetrics();
    const int width = fm.horizontalAdvance(text);
    // Text too wide for the cell starts at the left whatever its alignment, so its beginning stays
    // readable. Otherwise, in a cell 100 wide at 0, the inner area runs from 2 to 97, and text 40
    // wide starts at 58 when right-aligned and at 30 when centred.
    int x = r.left();
    if (width <= r.width()) {
        if (align == AccountCellAlign::Right)
            x = r.right() + 1 - width;
        else if (align == AccountCellAlign::Center)
            x = r.left() + (r.width() - width) / 2;
    }
    // drawText takes the baseline, not the top, hence the ascent on top of the centred offset.
    const int y = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
    if (width > r.width()) {
        p.save();
        p.setClipRect(cell, Qt::IntersectClip);
        p.drawText(x, y, text);
        p.restore();
    } else {
        p.drawText(x, y, text);
    }
}

} // namespace

TAccountGridd::TAccountGridd(AccountGridModel& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // With both bars always shown, the viewport's size does not depend on their ranges, which are
    // themselves worked out from that size.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(&m_model, &AccountGridModel::bodyChanged, this, [this] {
        updateScrollBars();
        viewport()->update();
    });
    updateScrollBars();
}

TAccountGridd::~TAccountGridd() = default;

int TAccountGridd::rowHeight() const
{
    return m_model.DefaultRowHeight() + kLine;
}

int TAccountGridd::visibleRowCount() const
{
    const int fixedHeight = m_model.bodyFixedRows() * rowHeight();
    return std::max(0, (viewport()->height() - fixedHeight) / rowHeight());
}

// The top row at which the last row is just shown whole: 100 rows with 20 visible give 80, so rows
// 80 to 99 fill the view. It never falls below 1, the lowest value of the vertical bar.
int TAccountGridd::maxTopRow() const
{
    return std::max(1, m_model.RowCount() - std::max(1, visibleRowCount()));
}

// Starts at the last column and moves left as long as the next column still fits beside those
// already counted. With 250 pixels of room and columns taking 100 each, line included, two fit and
// the result is count - 2. A last column wider than the room still gets count - 1, and a grid
// without columns gives 0.
int TAccountGridd::maxLeftCol() const
{
    const int count = m_model.bodyColCount();
    const int fixed = std::min(m_model.bodyFixedCols(), std::max(count - 1, 0));
    int fixedWidth = 0;
    for (int c = 0; c < fixed; ++c)
        if (m_model.bodyColWidth(c) >= 0)
            fixedWidth += m_model.bodyColWidth(c) + kLine;
    // The smallest left column from which the last column is still whole.
    int room = viewport()->width() - fixedWidth;
    int left = count - 1;
    while (left > fixed) {
        const int w = m_model.bodyColWidth(left - 1);
        const int need = w >= 0 ? w + kLine : 0;
        int used = 0;
        for (int c = left; c < count; ++c)
            used += m_model.bodyColWidth(c) >= 0 ? m_model.bodyColWidth(c) + kLine : 0;
        if (used + need > room)
            break;
        --left;
    }
    return std::max(left, fixed);
}

void TAccountGridd::updateScrollBars()
{
    // Setting a range can clamp a bar's old value and so call scrollContentsBy at once. Without
    // this flag that stale value would be written to the model before the model's own position is
    // read below.
    m_syncing = true;
    const int fixed = std::min(m_model.bodyFixedCols(), std::max(m_model.bodyColCount() - 1, 0));
    horizontalScrollBar()->setRange(fixed, maxLeftCol());
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(m_model.bodyLeftCol());
    verticalScrollBar()->setRange(1, maxTopRow());
    verticalScrollBar()->setPageStep(std::max(1, visibleRowCount()));
    verticalScrollBar()->setValue(m_model.bodyTopRow());
    m_syncing = false;
}

void TAccountGridd::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    // Both positions are written whichever bar moved. The offsets Qt passes are not used, as the
    // bars count columns and rows, not pixels.
    m_model.setBodyLeftCol(horizontalScrollBar()->value());
    m_model.setBodyTopRow(verticalScrollBar()->value());
}

void TAccountGridd::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The upper limits of both bars depend on the viewport's size, so they are worked out again
    // after each resize.
    updateScrollBars();
}

// Fixed columns are placed from the left edge without regard to scrolling; the others follow them,
// starting with bodyLeftCol. Hidden columns add nothing to the position.
int TAccountGridd::columnLeft(int col) const
{
    const int count = m_model.bodyColCount();
    if (col < 0 || col >= count || m_model.bodyColWidth(col) < 0)
        return -1;
    const int fixed = std::min(m_model.bodyFixedCols(), count);
    int x = 0;
    for (int c = 0; c < fixed; ++c) {
        if (c == col)
            return x;
        if (m_model.bodyColWidth(c) >= 0)
            x += m_model.bodyColWidth(c) + kLine;
    }
    if (col < m_model.bodyLeftCol())
        return -1;
    for (int c = m_model.bodyLeftCol(); c < col; ++c) {
        if (m_model.bodyColWidth(c) >= 0)
            x += m_model.bodyColWidth(c) + kLine;
        if (x >= viewport()->width())
            return -1;
    }
    return x;
}

// A row cut off by the lower edge still gets its full rectangle; only one that starts below the
// viewport counts as off screen. The rectangle leaves out the grid lines right of and below the
// cell.
QRect TAccountGridd::cellRect(int col, int row) const
{
    const int x = columnLeft(col);
    if (x < 0)
        return {};
    int y = 0;
    if (row >= m_model.bodyFixedRows()) {
        if (row < m_model.bodyTopRow())
            return {};
        // With one fixed row, a row height of 21 and top row 5, row 7 starts at 21 + 2 * 21 = 63.
        y = m_model.bodyFixedRows() * rowHeight() + (row - m_model.bodyTopRow()) * rowHeight();
    }
    if (y >= viewport()->height())
        return {};
    return QRect(x, y, m_model.bodyColWidth(col), m_model.DefaultRowHeight());
}

// Reverses cellRect, with each grid line counted to the cell on its left or above it, so there are
// no dead pixels between cells. Both outputs may be changed even when the result is false, so
// callers must test the result before they use them.
bool TAccountGridd::cellAt(const QPoint& pos, int& col, int& row) const
{
    col = -1;
    for (int c = 0; c < m_model.bodyColCount(); ++c) {
        const int x = columnLeft(c);
        if (x >= 0 && pos.x() >= x && pos.x() < x + m_model.bodyColWidth(c) + kLine) {
            col = c;
            break;
        }
    }
    const int fixedHeight = m_model.bodyFixedRows() * rowHeight();
    if (col < 0 || pos.y() < 0)
        return false;
    // With 21 pixels of fixed height, rows of 21 and top row 5, y = 70 gives 5 + 49 / 21 = 7. Any
    // point in the fixed part reports row 0.
    row = pos.y() < fixedHeight ? 0 : m_model.bodyTopRow() + (pos.y() - fixedHeight) / rowHeight();
    return row < m_model.RowCount();
}

void TAccountGridd::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    const int count = m_model.bodyColCount();
    const int fixedCols = std::min(m_model.bodyFixedCols(), count);
    const int fixedRows = m_model.bodyFixedRows();
    const GridOptions options = m_model.bodyOptions();
    const int viewW = viewport()->width();
    const int viewH = viewport()->height();
    const int rh = m_model.DefaultRowHeight();

    // The columns on screen, fixed ones first.
    struct Col {
        int col, x, w;
    };
    std::vector<Col> cols;
    int x = 0;
    auto addCol = [&](int c) {
        const int w = m_model.bodyColWidth(c);
        if (w < 0)
            return;
        cols.push_back({c, x, w});
        x += w + kLine;
    };
    for (int c = 0; c < fixedCols; ++c)
        addCol(c);
    // The larger of the two keeps a fixed column from being painted a second time if the left
    // column lies among them.
    for (int c = std::max(m_model.bodyLeftCol(), fixedCols); c < count && x < viewW; ++c)
        addCol(c);
    // The rows on screen.
    std::vector<std::pair<int, int>> rows; // row, y
    int y = 0;
    for (int r = 0; r < fixedRows; ++r, y += rh + kLine)
        rows.emplace_back(r, y);
    for (int r = m_model.bodyTopRow(); r < m_model.RowCount() && y < viewH; ++r, y += rh + kLine)
        rows.emplace_back(r, y);

    // Row select highlights the whole rows of the selection, current cell included.
    const bool rowSelect = options.testFlag(GridOption::goRowSelect);
    // The selection is the rectangle between the anchor and the current cell, in either direction.
    // Row select stretches it over all columns that are not fixed.
    const int selLeft = rowSelect ? fixedCols : std::min(m_model.Col(), m_model.anchorCol());
    const int selRight = rowSelect ? count - 1 : std::max(m_model.Col(), m_model.anchorCol());
    const int selTop = std::min(m_model.Row(), m_model.anchorRow());
    const int selBottom = std::max(m_model.Row(), m_model.anchorRow());
    const QFont baseFont = font();
    const QColor textColor = pal.color(QPalette::Text);
    const QColor fixedLine(0x80, 0x80, 0x80);
    const QColor cellLine(0xc0, 0xc0, 0xc0);
    // Tells whether the painter still carries a cell's own font, so that the base font is set
    // again only after such a cell and not for every plain one.
    bool fontChanged = false;
    std::vector<QLine> cellLines;
    std::vector<QLine> fixedLines;
    cellLines.reserve(cols.size() * rows.size() * 2);

    for (const auto& [row, ry] : rows) {
        const std::optional<TColor> rowFill = m_model.rowColor(row);
        for (const Col& c : cols) {
            const bool fixed = c.col < fixedCols || row < fixedRows;
            const QRect r(c.x, ry, c.w, rh);
            // Without row select the current cell is left out of the highlight, which sets it
            // apart from the rest of the selection. Highlight goes before the row colour, and
            // fixed cells take neither.
            const bool selected = !fixed && row >= selTop && row <= selBottom && c.col >= selLeft && c.col <= selRight
                && (rowSelect || !(row == m_model.Row() && c.col == m_model.Col()));
            if (selected)
                p.fillRect(r, pal.color(QPalette::Highlight));
            else if (fixed)
                p.fillRect(r, Qt::white);
            else if (rowFill)
                p.fillRect(r, toQColor(*rowFill, pal));
            const QString text = m_model.bodyText(c.col, row);
            if (!text.isEmpty()) {
                const TAccountCellFont* f = m_model.bodyFont(c.col, row);
                QColor color = selected ? pal.color(QPalette::HighlightedText) : textColor;
                if (f) {
                    QFont cellFont = baseFont;
                    cellFont.setBold(f->bold);
                    cellFont.setItalic(f->italic);
                    cellFont.setUnderline(f->underline);
                    cellFont.setStrikeOut(f->strikeOut);
                    p.setFont(cellFont);
                    fontChanged = true;
                    if (f->color && !selected)
                        color = toQColor(*f->color, pal);
                } else if (fontChanged) {
                    p.setFont(baseFont);
                    fontChanged = false;
                }
                p.setPen(color);
                drawCellText(p, r, m_model.bodyAlign(c.col), text);
            }
            // The grid lines right of and below the cell.
            const bool vert = fixed ? options.testFlag(GridOption::goFixedVertLine) : options.testFlag(GridOption::goVertLine);
            const bool horz = fixed ? options.testFlag(GridOption::goFixedHorzLine) : options.testFlag(GridOption::goHorzLine);
            std::vector<QLine>& lines = fixed ? fixedLines : cellLines;
            if (vert)
                lines.emplace_back(c.x + c.w, ry, c.x + c.w, ry + rh);
            if (horz)
                lines.emplace_back(c.x, ry + rh, c.x + c.w, ry + rh);
        }
    }
    // The lines were gathered during the cell loop so that each colour needs one pen and one draw
    // call for the whole screen.
    p.setPen(cellLine);
    p.drawLines(cellLines.data(), int(cellLines.size()));
    p.setPen(fixedLine);
    p.drawLines(fixedLines.data(), int(fixedLines.size()));
    if (hasFocus()) {
        // The rectangle is empty when the current cell is scrolled away, and then no focus frame
        // is drawn.
        const QRect current = cellRect(m_model.Col(), m_model.Row());
        if (!current.isEmpty() && m_model.Row() >= fixedRows) {
            p.setPen(QPen(textColor, 1, Qt::DotLine));
            p.drawRect(current.adjusted(0, 0, -1, -1));
        }
    }
    // Comes last because the ruling has to cover the grid lines already drawn at the same places.
    paintRuling(p);
}

// The leading columns ruled as a ledger page: a white and a black line at
// every row boundary and on the right edge of each of them.
void TAccountGridd::paintRuling(QPainter& p) const
{
    const int n = isAccountListMode(m_model.HeadMode()) ? 2 : 3;
    const int count = m_model.bodyColCount();
    if (count == 0)
        return;
    const int rh = m_model.DefaultRowHeight();
    const int h = rh + kLine;
    const int height = std::min(h * (m_model.RowCount() - m_model.bodyTopRow() + 1), viewport()->height() + h);
    std::vector<int> rightEdges;
    int edge = 0;
    for (int i = 0; i < std::min(n, count); ++i) {
        // Adds the line width before every column but the first, so each edge falls on that
        // column's right grid line: widths 30 and 50 give 30 and 80 + kLine.
        edge += m_model.bodyColWidth(i) + (i > 0 ? kLine : 0);
        rightEdges.push_back(edge);
    }
    p.setPen(Qt::white);
    for (int e : rightEdges)
        p.drawLine(e - 1, 0, e - 1, height - 1);
    const int right = rightEdges.back();
    // The bottom line of the first row below a single fixed row: that row starts at rh + kLine and
    // is rh high. Since scrolling moves by whole rows, these boundaries stay at the same heights
    // whatever the top row is.
    int y = 2 * rh + kLine;
    for (int b = 0; b < m_model.RowCount() - 1 && y <= viewport()->height(); ++b, y += h) {
        p.setPen(Qt::white);
        p.drawLine(0, y - 1, right, y - 1);
        p.setPen(Qt::black);
        p.drawLine(0, y, right, y);
    }
    // The black verticals are drawn after the horizontals, which would otherwise leave white gaps
    // in them at every crossing.
    p.setPen(Qt::black);
    for (int e : rightEdges)
        p.drawLine(e, 0, e, height - 1);
}

bool TAccountGridd::focusCell(int col, int row, bool extend)
{
    // With no handler set, every move is allowed. The handler is asked before anything changes, so
    // a refusal leaves both the current cell and the scroll position as they were.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(col, row, canSelect);
    if (!canSelect)
        return false;
    m_model.setCurrentCell(col, row, extend);
    scrollIntoView(m_model.Col(), m_model.Row());
    return true;
}

// Scrolls no further than needed. With 10 visible rows and top row 5, rows 5 to 14 are whole, so
// row 15 moves the top to 6. A fixed column never scrolls the view sideways.
void TAccountGridd::scrollIntoView(int col, int row)
{
    if (row < m_model.bodyTopRow())
        m_model.setBodyTopRow(row);
    else if (visibleRowCount() > 0 && row >= m_model.bodyTopRow() + visibleRowCount())
        m_model.setBodyTopRow(row - visibleRowCount() + 1);
    if (col >= m_model.bodyFixedCols()) {
        if (col < m_model.bodyLeftCol())
            m_model.setBodyLeftCol(col);
        else
            while (m_model.bodyLeftCol() < col && m_model.bodyLeftCol() < maxLeftCol()) {
                // Columns differ in width, so the view steps one column at a time and measures
                // again. The top row serves only to get a rectangle from cellRect. The loop ends
                // at the latest when the column itself is leftmost, which covers one wider than
                // the view.
                const QRect r = cellRect(col, m_model.bodyTopRow());
                if (!r.isEmpty() && r.right() < viewport()->width())
                    break;
                m_model.setBodyLeftCol(m_model.bodyLeftCol() + 1);
            }
    }
}

void TAccountGridd::keyPressEvent(QKeyEvent* e)
{
    // A handler that ignores the event takes the key away from the grid.
    e->accept();
    emit OnKeyDown(e);
    // The refused key is accepted again here, otherwise Qt would pass it on to the parent widget.
    if (!e->isAccepted()) {
        e->accept();
        return;
    }
    const bool extend = e->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    int col = m_model.Col();
    int row = m_model.Row();
    // At least one row, so that the page keys still move when no whole row fits.
    const int page = std::max(1, visibleRowCount());
    // With whole rows selected the arrows across scroll the columns instead.
    if (m_model.bodyOptions().testFlag(GridOption::goRowSelect) && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        const int left = m_model.bodyLeftCol();
        if (e->key() == Qt::Key_Left)
            m_model.setBodyLeftCol(left - 1);
        else if (left < maxLeftCol())
            m_model.setBodyLeftCol(left + 1);
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Home:
        col = m_model.bodyFixedCols();
        if (ctrl)
            row = 1;
        break;
    case Qt::Key_End:
        col = m_model.bodyColCount() - 1;
        if (ctrl)
            row = m_model.RowCount() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    row = std::clamp(row, m_model.bodyFixedRows(), std::max(m_model.RowCount() - 1, 0));
    // The lower limit is capped at the last column because std::clamp needs it to be no greater
    // than the upper one: with 3 fixed columns but only 2 in all, both limits are 1.
    col = std::clamp(col, std::min(m_model.bodyFixedCols(), std::max(m_model.bodyColCount() - 1, 0)),
                     std::max(m_model.bodyColCount() - 1, 0));
    // A key that leads nowhere, such as Up in the first data row, does not call OnSelectCell.
    if (col != m_model.Col() || row != m_model.Row())
        focusCell(col, row, extend);
    e->accept();
}

void TAccountGridd::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    int col = 0;
    int row = 0;
    // cellAt has to stand before the column and row tests, as it fills in the values they read.
    // Presses on fixed cells only take the focus.
    if (e->button() == Qt::LeftButton && cellAt(e->position().toPoint(), col, row) && col >= m_model.bodyFixedCols()
        && row >= m_model.bodyFixedRows()) {
        focusCell(col, row, e->modifiers().testFlag(Qt::ShiftModifier));
        // Set even if focusCell was refused, so the release still reports a click.
        m_selecting = true;
    }
}

void TAccountGridd::mouseMoveEvent(QMouseEvent* e)
{
    emit OnMouseMove(e->modifiers(), int(e->position().x()), int(e->position().y()));
    int col = 0;
    int row = 0;
    // While dragging, the selection is extended only when the pointer is over a cell other than
    // the current one, not for every pixel moved.
    if (m_selecting && (e->buttons() & Qt::LeftButton) && cellAt(e->position().toPoint(), col, row) && col >= m_model.bodyFixedCols()
        && row >= m_model.bodyFixedRows() && (col != m_model.Col() || row != m_model.Row()))
        focusCell(col, row, true);
}

void TAccountGridd::mouseReleaseEvent(QMouseEvent* e)
{
    // A click counts if its press began on a data cell, wherever the button is let go.
    if (m_selecting && e->button() == Qt::LeftButton)
        emit OnClick();
    m_selecting = false;
}

void TAccountGridd::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends this in place of the second press, so m_selecting stays false and the second
    // release adds no further OnClick: a double click on a data cell gives one OnClick, then
    // OnDblClick.
    emit OnDblClick();
}

void TAccountGridd::wheelEvent(QWheelEvent* e)
{
    // An ordinary wheel notch is 120, which makes three rows; turning away from the user is
    // positive and moves up. Deltas under 40 come out as 0 and do not scroll.
    const int steps = e->angleDelta().y() / 40;
    if (steps != 0)
        m_model.setBodyTopRow(m_model.bodyTopRow() - steps);
    e->accept();
}

void TAccountGridd::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // The dotted frame around the current cell depends on the focus, so the viewport is repainted
    // both here and when the focus leaves.
    viewport()->update();
    emit OnEnter();
}

void TAccountGridd::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
    emit OnExit();
}

} // namespace ledra::controls
