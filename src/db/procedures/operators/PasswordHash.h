#pragma once

// The password hashes live in common/ (the report files use them too).
#include "common/crypto/PasswordHash.h"

namespace ledra::db {
using ledra::burnPasswordTime;
using ledra::hashPassword;
using ledra::kPasswordIterations;
using ledra::verifyPassword;
} // namespace ledra::db
