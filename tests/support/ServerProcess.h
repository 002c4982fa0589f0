#pragma once

#include "support/TempDir.h"
#include "support/TestEngines.h"

#include "protocol/client/ServerConnection.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <memory>

namespace ledra::test {

// A real Vorn_server process on a free loopback port with a temporary
// folder and a fresh account set on the chosen engine.
class ServerProcess {
public:
    struct Options {
        TestEngine engine = TestEngine::Sqlite;
        bool tls = true;
        QString extraConfig; // more CONFIG.INI [SERVER] lines
        QString listen = QStringLiteral("127.0.0.1"); // the address it listens on (clients still use loopback)
    };
    explicit ServerProcess(Options options);
    ~ServerProcess();

    quint16 port() const { return m_port; }
    const QString& accountSet() const { return m_accountSet; }
    const QString& folder() const { return m_dir.path(); }
    const QString& log() const { return m_log; }
    ConnectOptions connectOptions() const;
    // A client connection, opened.
    std::unique_ptr<ServerConnection> connect() const;
    // A connection that has called ConnectDB and ChangeDB to the account set.
    std::unique_ptr<ServerConnection> connectToAccountSet() const;

    void stop();

private:
    Options m_options;
    TempDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_accountSet;
    QString m_log;
    std::unique_ptr<AccountSetFixture> m_fixture;
};

} // namespace ledra::test
