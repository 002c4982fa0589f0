#pragma once

#include <QtCore/QString>

#include <functional>

class QLineEdit;

// A read-only field whose value is picked from a list (an account, a
// customer) dropped what the user typed into it without a sign. Typing a
// printable character there opens the field's picker instead, with the
// character as the text to search for; keys that move or act (Tab, Enter,
// the arrows, shortcuts) keep their meaning.
namespace ledra::controls {

void openPickerOnTyping(QLineEdit* edit, std::function<void(const QString& typed)> open);

} // namespace ledra::controls
