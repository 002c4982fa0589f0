/*
 * Builds a drop shadow from two child shapes and keeps them in step with the panel. Colour and
 * shape calls go straight to the children, which hold those values and repaint themselves. Only
 * the offset is stored here; a change to it or to the panel's size leads to placeShapes(), which
 * takes both rectangles from shadowGeometry().
 */
#include "controls/panels/TShadowPanel.h"

#include "controls/panels/model/ShadowGeometry.h"

#include <QtGui/QResizeEvent>

namespace ledra::controls {

TShadowPanel::TShadowPanel(QWidget* parent)
    : QWidget(parent)
    , m_shadow(new PanelShape(this)) // created first: behind the face
    , m_face(new PanelShape(this))
{
    m_face->setBrushColor(kDefaultFaceColor);
    m_face->setPenColor(Qt::black);
    m_shadow->setBrushColor(Qt::black);
    m_shadow->setPenColor(Qt::black);
    // Gives the children a first geometry from the initial size and offset; later sizes arrive
    // through resizeEvent.
    placeShapes();
}

void TShadowPanel::setFaceColor(const QColor& color)
{
    m_face->setBrushColor(color);
}

void TShadowPanel::setShadowColor(const QColor& color)
{
    // The face's outline follows the shadow colour too, so face and shadow read as one object.
    m_face->setPenColor(color);
    m_shadow->setBrushColor(color);
    m_shadow->setPenColor(color);
}

void TShadowPanel::setShape(ShapeType shape)
{
    m_face->setShape(shape);
    m_shadow->setShape(shape);
}

void TShadowPanel::setShadowOffset(int offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeShapes();
}

void TShadowPanel::setShapeVisible(bool visible)
{
    m_face->setVisible(visible);
    m_shadow->setVisible(visible);
}

void TShadowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the two children, so without this call they would keep their old
    // rectangles when the panel grows or shrinks.
    placeShapes();
}

void TShadowPanel::placeShapes()
{
    const ShadowGeometry g = shadowGeometry(size(), m_offset);
    m_face->setGeometry(g.face);
    m_shadow->setGeometry(g.shadow);
}

} // namespace ledra::controls
