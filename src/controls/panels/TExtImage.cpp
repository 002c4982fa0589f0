#include "controls/panels/TExtImage.h"

#include <QtCore/QCoreApplication>

namespace ledra::controls {

QEvent::Type ExtImageHoverEvent::enterType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type ExtImageHoverEvent::leaveType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TExtImage::TExtImage(QWidget* parent)
    : QLabel(parent)
{
}

void TExtImage::setPicture(const QPixmap& picture)
{
    if (m_aside) { // hovered: the new picture shows once the mouse leaves
        m_aside = picture;
        return;
    }
    m_picture = picture;
    setPixmap(picture);
}

void TExtImage::setDynamicPicture(const QPixmap& picture)
{
    m_dynamic = picture;
}

void TExtImage::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!m_dynamic.isNull() && !m_aside) {
        m_aside = m_picture;
        m_picture = m_dynamic;
        setPixmap(m_picture);
    }
    tellParent(ExtImageHoverEvent::enterType());
}

void TExtImage::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // Only a picture put aside on entering comes back: a dynamic picture
    // set while the mouse was over the image must not blank it on leaving.
    if (m_aside) {
        m_picture = *m_aside;
        m_aside.reset();
        setPixmap(m_picture);
    }
    tellParent(ExtImageHoverEvent::leaveType());
}

void TExtImage::tellParent(QEvent::Type type)
{
    if (QWidget* parent = parentWidget()) {
        ExtImageHoverEvent event(type, this);
        QCoreApplication::sendEvent(parent, &event);
    }
}

} // namespace ledra::controls
