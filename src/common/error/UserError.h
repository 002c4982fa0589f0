#pragma once

#include <QtCore/QString>

#include <stdexcept>

namespace ledra {

// The root of the errors that end an operation with a message for the user
// (the text a client shows). Each kind derives from it: a database refusal,
// a method's refusal, a lost connection, a bad setup. Source locations
// belong in the log, never in the message.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }
    const QString& text() const { return m_message; }

private:
    QString m_message;
};

} // namespace ledra
