#pragma once

#include "common/error/UserError.h"

#include <QtCore/QString>

namespace ledra::db {

// The database refused a statement, or a connection could not be opened.
// message() is the text for the client (the database's own message).
class DbError : public UserError {
public:
    using UserError::UserError;
};

// The engines' texts of a value a statement cannot take as its column's or
// parameter's type (SQLite takes any value; PostgreSQL: "invalid input
// syntax for type integer", "integer out of range", "value too long for
// type ...", "parameter $1 of type boolean cannot be coerced ..."): the
// caller's value, not a fault of the statement.
inline bool isValueOfWrongKind(const QString& text)
{
    return text.contains(QStringLiteral("invalid input syntax for type"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("out of range"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("value too long for type"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("cannot be coerced"), Qt::CaseInsensitive);
}

// What a statement that would write is told inside a read-only transaction
// on SQLite (PostgreSQL answers its own "read-only transaction" refusal).
inline QString readOnlyTransactionRefusal()
{
    return QStringLiteral("只读的调用不能修改数据。");
}

} // namespace ledra::db
