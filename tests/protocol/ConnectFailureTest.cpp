// A connection that cannot be opened says why in the program's words: a
// wrong server name is told apart from a right name with no server behind
// the port (the log-in wizard blamed the name for both).
#include "protocol/client/ServerConnection.h"

#include <QtCore/QCoreApplication>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

using namespace ledra;
using Reason = ConnectionError::Reason;

namespace {

// A loopback port on which nothing listens.
quint16 freePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

ConnectionError failureOf(const QString& host, quint16 port, bool tls)
{
    ServerConnection connection;
    ConnectOptions options;
    options.host = host;
    options.port = port;
    options.tls = tls;
    options.timeoutMs = 10000;
    try {
        connection.open(options);
    } catch (const ConnectionError& e) {
        return e;
    }
    ADD_FAILURE() << "connected to " << host.toStdString();
    return ConnectionError(QString());
}

} // namespace

TEST(ConnectFailure, ARefusedPortIsNotBlamedOnTheName)
{
    int argc = 1;
    char name[] = "protocol_tests";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    const quint16 port = freePort();
    for (const bool tls : {false, true}) {
        const ConnectionError refused = failureOf(QStringLiteral("127.0.0.1"), port, tls);
        EXPECT_EQ(refused.reason(), Reason::Refused) << refused.message().toStdString();
        EXPECT_TRUE(refused.message().contains(QString::number(port))) << refused.message().toStdString();
        EXPECT_FALSE(refused.message().contains(u"refused")) << refused.message().toStdString();

        const ConnectionError unknown = failureOf(QStringLiteral("no-such-host.invalid"), port, tls);
        EXPECT_EQ(unknown.reason(), Reason::HostNotFound) << unknown.message().toStdString();
        EXPECT_TRUE(unknown.message().contains(u"no-such-host.invalid")) << unknown.message().toStdString();
    }
}
