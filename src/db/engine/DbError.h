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

// What a statement that would write is told inside a read-only transaction
// on SQLite (PostgreSQL answers its own "read-only transaction" refusal).
inline QString readOnlyTransactionRefusal()
{
    return QStringLiteral("只读的调用不能修改数据。");
}

} // namespace ledra::db
