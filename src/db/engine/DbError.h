#pragma once

#include <QtCore/QString>

#include <stdexcept>

namespace ledra::db {

// The database refused a statement, or a connection could not be opened.
// message() is the text for the client (the database's own message).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace ledra::db
