#pragma once

#include <QtWidgets/QMessageBox>

#include <functional>

namespace ledra::server {

// How the console's windows show a message: a modal message box by
// default; tests put a recorder in its place.
using ShowMessageFn = std::function<void(QMessageBox::Icon icon, const QString& caption, const QString& text)>;

// A modal message box with one OK button over the parent.
ShowMessageFn messageBoxOver(QWidget* parent);

// The caption of the console's notices.
inline QString noticeCaption()
{
    return QStringLiteral("提示");
}

} // namespace ledra::server
