/*
 * Paints one shape over the widget's area, picking the box first and then the Qt drawing call that
 * suits the shape. The setters store a value and ask for a repaint through update(), so nothing is
 * drawn outside paintEvent. That method reads the stored shape and both colours afresh each time.
 */
#include "controls/panels/PanelShape.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace ledra::controls {

PanelShape::PanelShape(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through to whatever lies beneath, so the shape stays decoration and its
    // parent gets the clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PanelShape::setShape(ShapeType shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void PanelShape::setBrushColor(const QColor& color)
{
    m_brush = color;
    update();
}

void PanelShape::setPenColor(const QColor& color)
{
    m_pen = color;
    update();
}

void PanelShape::paintEvent(QPaintEvent*)
{
    // A one-pixel pen is centred on the path, so the box is inset by half a pixel to keep the
    // outline inside. A width of 10 gives edges at 0.5 and 9.5, and the stroke covers 0 to 10.
    QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_shape == ShapeType::Square || m_shape == ShapeType::RoundSquare || m_shape == ShapeType::Circle) {
        const qreal side = std::min(box.width(), box.height());
        // Example: a 100x40 widget gives a 99x39 box, so side is 39 and the left edge is 50 - 19.5
        // = 30.5.
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    QPainter p(this);
    // Only shapes with curves are smoothed; rectangles and squares have straight edges along the
    // pixel grid.
    p.setRenderHint(QPainter::Antialiasing, m_shape != ShapeType::Rectangle && m_shape != ShapeType::Square);
    p.setPen(QPen(m_pen, 1));
    p.setBrush(m_brush);
    switch (m_shape) {
    case ShapeType::Rectangle:
    case ShapeType::Square:
        p.drawRect(box);
        break;
    case ShapeType::RoundRect:
    case ShapeType::RoundSquare: {
        // The shorter side sets the radius for both axes, so corners stay circular: a 99x39 box
        // gets 9.75.
        const qreal radius = std::min(box.width(), box.height()) / 4;
        p.drawRoundedRect(box, radius, radius);
        break;
    }
    case ShapeType::Ellipse:
    case ShapeType::Circle:
        p.drawEllipse(box);
        break;
    }
}

} // namespace ledra::controls
