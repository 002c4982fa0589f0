#pragma once

#include "support/TempDir.h"
#include "support/TestEngines.h"

#include "protocol/client/ServerConnection.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

#include <memory>

namespace ledra::test {

// The account-set administrator that every test server is set up with
// (CONFIG.INI AccountSetAdmin / AccountSetAdminPassword).
inline constexpr char kAccountSetAdmin[] = "sa";
inline constexpr char kAccountSetAdminPassword[] = "Zt-Admin-2024!";

// A real Vorn_server process on a free loopback port with a temporary
// folder and a fresh account set on the chosen engine.
class ServerProcess {
public:
    struct Options {
        TestEngine engine = TestEngine::Sqlite;
        bool tls = true;
        QString extraConfig;                          // more CONFIG.INI [SERVER] lines
        long fileLimit = 0;                           // the server's open-file limit, soft and hard (0: inherited)
        QString listen = QStringLiteral("127.0.0.1"); // the address it listens on (clients still use loopback)
        QString accountSet;                           // PostgreSQL: an account set another server made, served too (empty: a fresh one)
    };
    explicit ServerProcess(Options options);
    ~ServerProcess();

    quint16 port() const { return m_port; }
    const QString& accountSet() const { return m_accountSet; }
    const QString& folder() const { return m_dir.path(); }
    // What the server wrote to stderr so far (all of its runs). It goes to a
    // file, so that a server logging a lot never waits for the test to read.
    QString log() const;
    ConnectOptions connectOptions() const;
    // A client connection, opened (from localAddress when one is given,
    // e.g. "127.0.0.2" for a second client machine).
    std::unique_ptr<ServerConnection> connect(const QString& localAddress = {}) const;
    // A connection that has called ConnectDB and ChangeDB to the account set.
    std::unique_ptr<ServerConnection> connectToAccountSet(const QString& localAddress = {}) const;
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    void stop();
    // Ends the process at once (SIGKILL), as a crash or a power cut would.
    void kill();
    // Starts the server again on the same folder and account set (a new
    // port); environment values are added to the process's environment.
    void restart(const QList<std::pair<QString, QString>>& environment = {});
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }

private:
    void start(const QList<std::pair<QString, QString>>& environment);

    Options m_options;
    TempDir m_dir;
    QProcess m_process;
    qint64 m_watchedPid = 0; // in the table of servers killed when this process aborts
    quint16 m_port = 0;
    QString m_accountSet;
    std::unique_ptr<AccountSetFixture> m_fixture;
};

} // namespace ledra::test
