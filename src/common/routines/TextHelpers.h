#pragma once

#include <QtCore/QString>

namespace ledra {

// A text result, or the message the caller shows when the routine refused
// (an information box without caption, OK button).
struct TextOrMessage {
    QString text;
    QString message;
    bool ok() const { return message.isEmpty(); }
};

// The main window's title text (with its trailing blank).
QString BuildMainTitle();

// The base text followed by count copies of the piece. A count below 1, or a
// result too long to hold, gives a message and no text.
TextOrMessage RepeatAppend(const QString& base, int count, const QString& piece);

// Cuts a text into lines for narrow print cells: four blanks are put in
// front, then pieces of a byte length that grows with the text (counted in
// code page 936) each get a carriage return (character 13) after them, and the
// bytes left over follow. A cut that would fall inside a two-byte character
// moves one byte back. A blank or empty text gives a message.
TextOrMessage InsertLineBreaks(const QString& text);

} // namespace ledra
