#pragma once

#include <QtCore/QString>

#include <memory>

namespace ledra::db {

class Engine;

// Holds new connections of this process to the account set off while the
// returned guard lives (each is refused with a message), so that nothing
// opens it between a restore's check for other connections and its swap.
// Null, and nothing held, when a connection of this process has it open or
// another hold is on.
std::shared_ptr<void> holdOffConnections(const Engine& engine, const QString& name);

} // namespace ledra::db
