/*
 * Paints a panel as a patterned or plain face with an optional frame and a drop shadow. The
 * setters store a value and request a repaint; paintEvent then asks shadowGeometry for the
 * rectangles and fills them in turn. The blue panel adds no painting of its own, only preset
 * values and a face colour that follows the chosen version. houseQColor turns the scheme's
 * optional colour numbers into a QColor.
 */
#include "controls/look/VtqShadowPanel.h"

#include "controls/look/LookPictures.h"
#include "controls/look/model/ShadowGeometry.h"

#include <QtGui/QBitmap>
#include <QtGui/QPainter>

namespace ledra::controls {

namespace {

// A pattern paints its set pixels in the colour over white.
void fillArea(QPainter& p, const QRect& r, const QColor& colour, int pattern)
{
    // Strips can be empty, for instance the side strip of a shadow pointing straight down.
    if (r.isEmpty())
        return;
    if (pattern < 0) {
        p.fillRect(r, colour);
        return;
    }
    p.fillRect(r, Qt::white);
    p.fillRect(r, QBrush(colour, lookPattern(pattern)));
}

} // namespace

// The test is for presence, not for zero: a stored 0x000000 gives black, and only an empty entry
// gives the button face.
QColor houseQColor(const look::HouseColour& colour)
{
    return colour ? QColor::fromRgb(QRgb(*colour)) : buttonFaceColour();
}

TVtqShadowPanelClass::TVtqShadowPanelClass(QWidget* parent)
    : QWidget(parent)
    , m_color(palette().color(QPalette::Base))
{
}

void TVtqShadowPanelClass::SetShadowAngle(int degrees)
{
    if (degrees != m_angle) {
        m_angle = degrees;
        update();
    }
}

void TVtqShadowPanelClass::SetShadowDistance(int pixels)
{
    // The limit is taken from the size at the moment of the call, so give the panel its size
    // first.
    const int value = look::clampShadowDistance(pixels, width(), height());
    if (value != m_distance) {
        m_distance = value;
        update();
    }
}

void TVtqShadowPanelClass::SetShadowColor(const QColor& colour)
{
    if (colour != m_shadowColor) {
        m_shadowColor = colour;
        update();
    }
}

void TVtqShadowPanelClass::SetFrameColor(const QColor& colour)
{
    if (colour != m_frameColor) {
        m_frameColor = colour;
        update();
    }
}

void TVtqShadowPanelClass::SetFrameWidth(int pixels)
{
    if (pixels != m_frameWidth) {
        m_frameWidth = pixels;
        update();
    }
}

void TVtqShadowPanelClass::SetFacePattern(int pattern)
{
    if (look::isPatternValue(pattern) && pattern != m_facePattern) {
        m_facePattern = pattern;
        update();
    }
}

void TVtqShadowPanelClass::SetShadowPattern(int pattern)
{
    if (look::isPatternValue(pattern) && pattern != m_shadowPattern) {
        m_shadowPattern = pattern;
        update();
    }
}

void TVtqShadowPanelClass::SetColor(const QColor& colour)
{
    if (colour != m_color) {
        m_color = colour;
        update();
    }
}

void TVtqShadowPanelClass::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const look::ShadowGeometry g = look::shadowGeometry(rect(), m_angle, m_distance);
    // Without a shadow the face pattern is ignored and the plain colour is used.
    fillArea(p, g.face, m_color, g.shadowed ? m_facePattern : -1);
    if (m_frameWidth >= 1) {
        // The frame lies inside the face's bounds.
        QPen pen(m_frameColor, m_frameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width is taken off each side: a width of 4
        // moves the path in by 2.
        const qreal inset = m_frameWidth / 2.0;
        p.drawRect(QRectF(g.face).adjusted(inset, inset, -inset, -inset));
    }
    if (!g.shadowed)
        return;
    fillArea(p, g.vertical, m_shadowColor, m_shadowPattern);
    fillArea(p, g.horizontal, m_shadowColor, m_shadowPattern);
    const QColor background = parentWidget() ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                                             : palette().color(QPalette::Window);
    p.fillRect(g.verticalGap, background);
    p.fillRect(g.horizontalGap, background);
}

TCWBluePanel::TCWBluePanel(QWidget* parent)
    : TVtqShadowPanelClass(parent)
{
    SetShadowDistance(5);
    SetColor(houseQColor(look::kPaleBlue));
    SetShadowAngle(45);
    SetFrameWidth(0);
    SetFrameColor(Qt::black);
    SetShadowColor(QColor::fromRgb(QRgb(look::kShadowGrey)));
}

void TCWBluePanel::SetVersion(look::TLedraVersion version)
{
    // A new panel already starts as gvCW with that scheme's pale blue, so asking for gvCW first
    // changes nothing.
    if (version == m_version)
        return;
    m_version = version;
    SetColor(houseQColor(look::houseColour(look::HouseControl::BluePanel, version)));
}

} // namespace ledra::controls
