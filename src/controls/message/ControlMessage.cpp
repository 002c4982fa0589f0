/*
 * Sends a control's message to one program-wide handler, or to a standard message box while none
 * is set.
 */
#include "controls/message/ControlMessage.h"

#include <QtWidgets/QMessageBox>

namespace ledra::controls {
namespace {

ControlMessageHandler& handler()
{
    // Built on first use, so a handler can be set even while other static objects are being
    // initialised.
    static ControlMessageHandler h;
    return h;
}

} // namespace

void setControlMessageHandler(ControlMessageHandler h)
{
    handler() = std::move(h);
}

void showControlMessage(QWidget* parent, const QString& text, const QString& caption, ControlMessageIcon icon)
{
    if (handler()) {
        handler()(parent, text, caption, icon);
        return;
    }
    if (icon == ControlMessageIcon::Warning)
        QMessageBox::warning(parent, caption, text, QMessageBox::Ok);
    else
        QMessageBox::information(parent, caption, text, QMessageBox::Ok);
}

} // namespace ledra::controls
