#pragma once

#include <QtCore/QString>

namespace ledra::db {
class Engine;
}

namespace ledra::server {

// Result of CreateZT when an account set of that name exists (the code
// 800A0C46 as a signed 32-bit number).
inline constexpr int kAccountSetExists = -2146825146;

// Creates an account set from the schema (and, for the demonstration set,
// its demonstration data) and adds it to the list in "master". Returns 0,
// or kAccountSetExists. Throws MethodError with "执行SQL时发生错误，请检查账套名
// 是否包含特殊字符。" for a name that cannot be a database name, and
// db::DbError when the database refuses; nothing is left behind then.
int createAccountSet(const db::Engine& engine, const QString& name, bool demo);

// Makes the account-set lists in "master" when they are missing (at start;
// creating an account set makes them too). Throws db::DbError when
// "master" cannot be reached.
void prepareMaster(const db::Engine& engine);

} // namespace ledra::server
