/*
 * Paints two flat panels whose colour follows the house version. A setter that sees a new value
 * stores it and calls update(), so the painting follows in a later paintEvent; SetVersion reaches
 * the same path through SetColor. The bottom bar also watches its parent with an event filter and
 * realigns when that parent is resized or replaced.
 */
#include "controls/look/HousePanels.h"

#include "controls/look/VtqShadowPanel.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

namespace ledra::controls {

TCWBackPanel::TCWBackPanel(QWidget* parent)
    : QWidget(parent)
    , m_color(houseQColor(look::kBackGrey))
{
}

void TCWBackPanel::SetColor(const QColor& colour)
{
    if (colour != m_color) {
        m_color = colour;
        update();
    }
}

void TCWBackPanel::SetCaption(const QString& caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

void TCWBackPanel::SetVersion(look::TLedraVersion version)
{
    // An unchanged version keeps a colour set by hand. A new panel already holds gvCW, so setting
    // gvCW first changes nothing.
    if (version == m_version)
        return;
    m_version = version;
    SetColor(houseQColor(look::houseColour(look::HouseControl::BackPanel, version)));
}

void TCWBackPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (!m_caption.isEmpty())
        p.drawText(rect(), Qt::AlignCenter, m_caption);
}

TCWMaroonPanel::TCWMaroonPanel(QWidget* parent)
    : QWidget(parent)
    , m_color(houseQColor(look::kBarGrey))
{
    // The base constructor cannot reach this class's event(), so the first parent has to be hooked
    // here.
    if (parent)
        parent->installEventFilter(this);
    alignToBottom();
}

void TCWMaroonPanel::SetColor(const QColor& colour)
{
    if (colour != m_color) {
        m_color = colour;
        update();
    }
}

void TCWMaroonPanel::SetNoPaint(bool value)
{
    if (value != m_noPaint) {
        m_noPaint = value;
        update();
    }
}

void TCWMaroonPanel::SetVersion(look::TLedraVersion version)
{
    if (version == m_version)
        return;
    m_version = version;
    SetColor(houseQColor(look::houseColour(look::HouseControl::MaroonPanel, version)));
}

void TCWMaroonPanel::alignToBottom()
{
    // Keeps the panel's own height: in a 400 by 300 parent a panel 40 high gets the geometry 0,
    // 260, 400, 40.
    if (QWidget* parent = parentWidget())
        setGeometry(0, parent->height() - height(), parent->width(), height());
}

bool TCWMaroonPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        alignToBottom();
    return QWidget::eventFilter(watched, event);
}

bool TCWMaroonPanel::event(QEvent* event)
{
    // parentWidget() still gives the old parent at this point; after ParentChange it gives the new
    // one, which is hooked below.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        alignToBottom();
    }
    return QWidget::event(event);
}

void TCWMaroonPanel::paintEvent(QPaintEvent*)
{
    if (m_noPaint)
        return;
    QPainter p(this);
    const int left = 0, top = 0, right = width(), bottom = height();
    p.fillRect(rect(), m_color);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(left, bottom - 1, left, top);
    p.drawLine(left, top, right - 1, top);
    // Drawn after the grey edges, so white takes the top right and bottom left corners.
    p.setPen(Qt::white);
    p.drawLine(right - 1, top, right - 1, bottom - 1);
    p.drawLine(right - 1, bottom - 1, left, bottom - 1);
    p.setPen(Qt::black);
    p.drawLine(left + 1, top + 1, right - 1, top + 1);
}

} // namespace ledra::controls
