/*
 * Builds the callable that shows modal messages; its QPointer turns null once the parent is
 * deleted, leaving the box parentless.
 */
#include "server/ui/MessageBoxes.h"

#include <QtCore/QPointer>

namespace ledra::server {

ShowMessageFn messageBoxOver(QWidget* parent)
{
    return [owner = QPointer<QWidget>(parent)](QMessageBox::Icon icon, const QString& caption, const QString& text) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, owner.data());
        box.exec();
    };
}

} // namespace ledra::server
