/*
 * Builds a fixed-size splash window from a frame, a picture label and a status label, and centres
 * it on the primary screen. ShowStatus then changes the status text during start-up.
 */
#include "client/shell/TfrmSplash.h"

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace ledra::client {

TfrmSplash::TfrmSplash(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(451, 249);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect());
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("imgSplash"));
    // Children created later lie on top, so the picture is inset by one pixel to keep the frame's
    // line visible, and the prompt is created after it.
    m_image->setGeometry(rect().adjusted(1, 1, -1, -1));
    m_image->setScaledContents(true);
    const QString face = programFolder + QStringLiteral("/FACE.JPG");
    // A missing or unreadable picture just leaves the label empty.
    if (QFileInfo::exists(face)) {
        QPixmap picture;
        if (picture.load(face))
            m_image->setPixmap(picture);
    }
    m_prompt = new QLabel(QStringLiteral("正在装入系统，请稍等..."), this);
    m_prompt->setObjectName(QStringLiteral("lblPrompt"));
    m_prompt->setAttribute(Qt::WA_TranslucentBackground);
    m_prompt->setStyleSheet(QStringLiteral("color: purple; font-weight: bold; background: transparent;"));
    m_prompt->setGeometry(16, height() - 40, width() - 32, 24);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmSplash::ShowStatus(const QString& text)
{
    m_prompt->setText(text);
    // repaint draws immediately, whereas update would wait for the event loop.
    repaint();
}

} // namespace ledra::client
