#pragma once

#include "support/BalanceCheck.h"
#include "support/ServerProcess.h"

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

namespace ledra::test {

// The manager of the test account sets and the initial password the
// server under test gives it.
inline const QString kManager = QStringLiteral("0000000001");
inline const QString kManagerPassword = QStringLiteral("初始-Pass 1");

// A server for the execution tests: a fresh account set, the manager's
// initial password set, plain TCP (TLS is covered by the end-to-end tests).
std::unique_ptr<ServerProcess> startServer(TestEngine engine, const QString& extraConfig = {});
// A second server on the PostgreSQL database of the first one's account set.
std::unique_ptr<ServerProcess> startSecondServer(const ServerProcess& first);

// A connection switched to the account set; logged in as the operator
// when one is given.
std::unique_ptr<ServerConnection> openSession(const ServerProcess& server, const QString& op = {},
                                              const QString& password = kManagerPassword);

// A direct connection to the server's account set, for setting up rows
// and looking at what the server wrote.
class AccountSetDb {
public:
    AccountSetDb(const ServerProcess& server, TestEngine engine);
    db::Connection& c() { return *m_connection; }
    void exec(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // A system value stored as the server stores it, past the system-value
    // procedures' rules (the periods of opened books, for a fixture).
    void setSysValue(const QString& name, const QString& value);
    // A further operator (employee and B_ZYqx row) with a password.
    void addOperator(const QString& id, const QString& code, const QString& name, const QString& password, bool manager = false);
    // Puts the operator into a group that holds the function right.
    void grant(const QString& op, int function, const QString& limitPower = QString(200, u'1'));

private:
    std::unique_ptr<db::Engine> m_engine;
    std::unique_ptr<db::Connection> m_connection;
    int m_nextGroup = 100;
};

// [name, value] pairs from alternating names and values.
QVariant pairs(std::initializer_list<std::pair<QString, QVariant>> items);
// A parameter packet element.
QVariant element(const QString& name, const QVariant& value, int type, int dir = 1);
// The value of a named parameter in an output or parameter packet; an
// invalid QVariant when the packet lacks it.
QVariant packetValue(const QVariant& packet, const QString& name);
// The error text of a call that must fail ("" when it succeeded).
QString refusal(ServerConnection& c, QStringView method, QVariantList args = {});

CallResult execProc(ServerConnection& c, const QString& name, const QVariant& inputs = {});
// OpenProc, then the fetch through "pv_sp_Open".
DataPacket openProc(ServerConnection& c, const QString& name, const QVariant& inputs = {}, QVariant* params = nullptr);
// AS_GetRecords with all rows.
CallResult getRecords(ServerConnection& c, const QString& provider, const QString& commandText = {}, const QVariant& params = {},
                      const QVariant& ownerData = {}, int count = -1);
DataPacket packetOf(const CallResult& r);
// The cells of a column as texts.
QStringList column(const DataPacket& p, const QString& field);
// "P_SYS_RebuildBalances" 0 through the session (support/BalanceCheck.h):
// "" when it finds nothing, else a line per difference.
std::string balanceCheckReport(ServerConnection& c);

} // namespace ledra::test
