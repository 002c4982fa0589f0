#pragma once

#include <QtCore/QEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

#include <optional>

namespace ledra::controls {

class TExtImage;

// Sent to the image's parent when the mouse enters or leaves the image, so
// that the parent can answer for the image it names.
class ExtImageHoverEvent : public QEvent {
public:
    static QEvent::Type enterType();
    static QEvent::Type leaveType();

    ExtImageHoverEvent(QEvent::Type type, TExtImage* image)
        : QEvent(type)
        , m_image(image)
    {
    }
    TExtImage* image() const { return m_image; }

private:
    TExtImage* m_image;
};

// An image that shows a second picture, `DynamicPicture`, while the mouse
// is over it, and tells its parent of every enter and leave.
class TExtImage : public QLabel {
    Q_OBJECT
public:
    explicit TExtImage(QWidget* parent = nullptr);

    // The normal picture (also while the dynamic one shows).
    const QPixmap& picture() const { return m_aside ? *m_aside : m_picture; }
    void setPicture(const QPixmap& picture);
    const QPixmap& dynamicPicture() const { return m_dynamic; }
    void setDynamicPicture(const QPixmap& picture);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void tellParent(QEvent::Type type);

    QPixmap m_picture;
    QPixmap m_dynamic;
    // The normal picture while the dynamic one shows.
    std::optional<QPixmap> m_aside;
};

} // namespace ledra::controls
