/*
 * Paints the head cells from the grid model and turns a drag on a cell's right edge into a new
 * column width. The model holds the widths, the fixed columns and the left column; the widget
 * itself keeps only m_sizingCol, set by a press, used by moves and cleared by the release. A
 * repaint follows whenever the model signals headChanged. paintEvent and columnLeft step through
 * the columns by the same rule, and must go on doing so, or the mouse would miss the drawn lines.
 */
#include "controls/accountgrid/AccountGridBar.h"

#include "controls/accountgrid/model/AccountGridModel.h"
#include "controls/accountgrid/model/AccountHeadBarPlan.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace ledra::controls {

namespace {

QColor lineColor(HeadLineColor c)
{
    switch (c) {
    case HeadLineColor::White:
        return Qt::white;
    case HeadLineColor::Grey:
        return Qt::gray;
    case HeadLineColor::Black:
        break;
    }
    return Qt::black;
}

} // namespace

TAccountGridBarNew::TAccountGridBarNew(AccountGridModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    // Moves must arrive with no button down too, so that the cursor can change over a boundary.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_model, &AccountGridModel::headChanged, this, qOverload<>(&QWidget::update));
}

TAccountGridBarNew::~TAccountGridBarNew() = default;

// Adds up the fixed columns, then those from headLeftCol on; a negative width marks a hidden
// column, which takes neither room nor a line.
int TAccountGridBarNew::columnLeft(int col) const
{
    const std::vector<int>& widths = m_model.headWidths();
    const int count = int(widths.size());
    int x = 0;
    auto advance = [&](int k) {
        if (widths[std::size_t(k)] >= 0)
            x += widths[std::size_t(k)] + AccountGridModel::kLineWidth;
    };
    for (int k = 0; k < std::min(m_model.headFixedCols(), count); ++k) {
        if (k == col)
            return widths[std::size_t(k)] >= 0 ? x : -1;
        advance(k);
    }
    for (int k = m_model.headLeftCol(); k < count && x < width(); ++k) {
        if (k == col)
            return widths[std::size_t(k)] >= 0 ? x : -1;
        advance(k);
    }
    return -1;
}

// Two pixels either side count as a hit, and the lowest matching column wins: a boundary at 80
// answers to x from 78 to 82.
int TAccountGridBarNew::boundaryAt(int x) const
{
    for (int k = 0; k < m_model.headColCount(); ++k) {
        const int left = columnLeft(k);
        if (left < 0)
            continue;
        const int right = left + m_model.headColWidth(k);
        if (std::abs(x - right) <= 2)
            return k;
    }
    return -1;
}

void TAccountGridBarNew::paintEvent(QPaintEvent*)
{
    HeadBarPaintInput in;
    in.layout = &m_model.HeadBarLayout();
    in.widths = m_model.headWidths();
    in.fixedCols = m_model.headFixedCols();
    in.leftCol = m_model.headLeftCol();
    in.barWidth = width();
    in.lineWidth = AccountGridModel::kLineWidth;
    in.accountYear = m_model.AccountYear();
    in.mode = m_model.HeadMode();
    const HeadBarPaintPlan plan = planHeadBar(in);
    for (const auto& [col, w] : plan.widened)
        in.widths[std::size_t(col)] = w;

    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The grid's own cell lines under the drawing.
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    int x = 0;
    auto cellLine = [&](int k) {
        const int w = in.widths[std::size_t(k)];
        if (w < 0)
            return;
        x += w;
        p.drawLine(x, 0, x, height());
        x += AccountGridModel::kLineWidth;
    };
    const int count = int(in.widths.size());
    for (int k = 0; k < std::min(in.fixedCols, count); ++k)
        cellLine(k);
    for (int k = in.leftCol; k < count && x < width(); ++k)
        cellLine(k);

    for (const HeadPaintLine& l : plan.lines) {
        p.setPen(lineColor(l.color));
        p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    p.setPen(Qt::black);
    for (const HeadPaintText& t : plan.texts)
        p.drawText(QRect(t.x, t.y, 4000, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t.text);
    // The painter is ended before the model is changed below; this pass already used the new
    // widths through its own copy.
    p.end();

    // A caption wider than its grouped column widens it; the body follows.
    for (const auto& [col, w] : plan.widened)
        m_model.setHeadColWidth(col, w);
}

void TAccountGridBarNew::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_sizingCol = boundaryAt(int(e->position().x()));
    QWidget::mousePressEvent(e);
}

void TAccountGridBarNew::mouseMoveEvent(QMouseEvent* e)
{
    const int x = int(e->position().x());
    if (m_sizingCol >= 0) {
        // The width is the distance from the column's left edge, so left 100 and x 160 give 60. It
        // stops at 0, since a negative width would hide the column.
        const int left = columnLeft(m_sizingCol);
        if (left >= 0)
            m_model.setHeadColWidth(m_sizingCol, std::max(0, x - left));
        return;
    }
    setCursor(boundaryAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TAccountGridBarNew::mouseReleaseEvent(QMouseEvent* e)
{
    m_sizingCol = -1;
    QWidget::mouseReleaseEvent(e);
}

} // namespace ledra::controls
