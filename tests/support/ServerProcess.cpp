#include "support/ServerProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <stdexcept>

#include <sys/resource.h>

namespace ledra::test {

ServerProcess::ServerProcess(Options options)
    : m_options(std::move(options))
{
    const QString databases = m_dir.file(QStringLiteral("databases"));
    QString config = QStringLiteral("[SERVER]\n");
    if (m_options.engine == TestEngine::Postgres) {
        const db::EngineSettings pg = engineSettings(TestEngine::Postgres, databases);
        config += QStringLiteral("DBEngine=PostgreSQL\nDBServerName=%1\nDBPort=%2\nLoginName=%3\nWindowsSecurity=False\n")
                      .arg(pg.host).arg(pg.port).arg(pg.login);
    } else {
        config += QStringLiteral("DBEngine=SQLite\nSQLiteFolder=%1\n").arg(databases);
    }
    if (!m_options.tls)
        config += QStringLiteral("TLS=False\n");
    config += m_options.extraConfig;
    QFile f(m_dir.file(QStringLiteral("CONFIG.INI")));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write CONFIG.INI");
    f.write(config.toUtf8());
    f.close();

    m_fixture = std::make_unique<AccountSetFixture>(m_options.engine, databases);
    m_accountSet = m_fixture->name();
    start({});
}

void ServerProcess::start(const QList<std::pair<QString, QString>>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    m_process.setProcessEnvironment(env);
    m_process.setProgram(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
    m_process.setArguments({QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--listen"), m_options.listen,
                            QStringLiteral("--data-dir"), m_dir.path()});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    if (const long files = m_options.fileLimit; files > 0) {
        m_process.setChildProcessModifier([files] {
            const rlimit limit{rlim_t(files), rlim_t(files)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    m_process.start();
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("Vorn_server did not start");
    static const QRegularExpression ready(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
        const auto m = ready.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            m_port = quint16(m.captured(1).toUInt());
            return;
        }
    }
    throw std::runtime_error(("Vorn_server did not report its port: " + out + m_process.readAllStandardError()).toStdString());
}

ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    m_log += QString::fromUtf8(m_process.readAllStandardError());
}

void ServerProcess::restart(const QList<std::pair<QString, QString>>& environment)
{
    stop();
    m_port = 0;
    start(environment);
}

void ServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_log += QString::fromUtf8(m_process.readAllStandardError());
}

ConnectOptions ServerProcess::connectOptions() const
{
    ConnectOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = m_port;
    o.tls = m_options.tls;
    o.knownHostsFile = m_dir.file(QStringLiteral("client/known_hosts"));
    o.timeoutMs = 20000;
    return o;
}

std::unique_ptr<ServerConnection> ServerProcess::connect(const QString& localAddress) const
{
    auto c = std::make_unique<ServerConnection>();
    ConnectOptions options = connectOptions();
    options.localAddress = localAddress;
    c->open(options);
    return c;
}

std::unique_ptr<ServerConnection> ServerProcess::connectToAccountSet(const QString& localAddress) const
{
    auto c = connect(localAddress);
    c->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
    c->call(u"ChangeDB", {m_accountSet});
    return c;
}

} // namespace ledra::test
