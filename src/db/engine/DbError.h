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

} // namespace ledra::db
