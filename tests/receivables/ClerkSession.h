#pragma once

// A session of an operator other than the manager on the server of a
// window test, for the server's right checks (a unit of its own: the server
// tests' session helpers and the client fixture name the manager's
// password differently).
#include "common/data/DataPacket.h"
#include "protocol/client/ServerConnection.h"
#include "support/ServerProcess.h"
#include "support/TestEngines.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <utility>

namespace ledra::test {

// The clerk "0000000777" (made on first use), holding the function rights
// given and no other, logged in.
std::unique_ptr<ServerConnection> clerkSession(const ServerProcess& server, TestEngine engine, const QList<int>& rights = {});
// ExecuteProc of the procedure with [name, value] inputs: the error text
// ('' none) and the return value.
std::pair<QString, int> runProcedure(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs);
// ExecuteProc of the procedure: the value of one of its outputs.
QVariant procedureOutput(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs,
                         const QString& output);
// OpenProc of the procedure: its rows.
DataPacket procedureRows(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs);
// A method's error text ('' when it succeeded) and its result.
std::pair<QString, QVariant> callMethod(ServerConnection& c, const QString& method, const QVariantList& args);

} // namespace ledra::test
