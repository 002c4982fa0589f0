/*
 * Writes a CONFIG.INI into a temporary folder, makes or adopts an account set, starts the server
 * binary and waits until its output names the port. Each started server is entered in process-wide
 * tables by watchServer and taken out by stop or kill through forgetServer, so that a dying test
 * process can still end it. A restart keeps folder, configuration and account set but gets a new
 * port, so clients have to connect again with fresh options.
 */
#include "support/ServerProcess.h"

#include "db/procedures/operators/PasswordHash.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <stdexcept>
#include <utility>

#include <atomic>
#include <csignal>
#include <exception>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

namespace ledra::test {
namespace {

// The servers this process started and has not ended yet. A test or
// benchmark that aborts (an uncaught exception, a failed assertion of the
// runtime, a crash) kills them on its way out instead of leaving them
// running: the handlers only read this fixed table and call kill().
constexpr int kMaxServers = 64;
// Zero marks a free slot, which is how static storage starts. The entries are atomic so that slots
// can be claimed without a lock and read from a signal handler, where taking a mutex could
// deadlock.
std::atomic<pid_t> g_servers[kMaxServers];

void killServers()
{
    // The test for a positive pid matters: kill() with 0 would signal the test's own process
    // group.
    for (auto& slot : g_servers)
        if (const pid_t pid = slot.load(); pid > 0)
            ::kill(pid, SIGKILL);
}

// The folders of those servers: removed when the process ends by an
// uncaught exception (not from a signal handler, where only kill() is safe).
std::mutex g_foldersMutex;
QStringList g_folders;

void removeFolders()
{
    std::lock_guard lock(g_foldersMutex);
    for (const QString& folder : std::as_const(g_folders))
        QDir(folder).removeRecursively();
    g_folders.clear();
}

void onFatalSignal(int signal)
{
    killServers();
    // With the default action restored, raising the signal again ends the process as that signal
    // normally does, so the exit status still tells the cause. Without this line the raise would
    // lead back into this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchServer(qint64 pid, const QString& folder)
{
    {
        std::lock_guard lock(g_foldersMutex);
        if (!g_folders.contains(folder))
            g_folders.append(folder);
    }
    // The static initialiser runs once per process, so the handlers are installed with the first
    // server and not stacked up by later ones.
    static const bool installed = [] {
        // The former handler is static because set_terminate takes a plain function pointer, and a
        // lambda with captures does not convert to one.
        static const std::terminate_handler previous = std::set_terminate([] {
            killServers();
            removeFolders();
            if (previous)
                previous();
            // Reached when there is no former handler or it returns, since a terminate handler
            // must not return.
            std::abort();
        });
        for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT})
            std::signal(s, onFatalSignal);
        return true;
    }();
    (void)installed;
    for (auto& slot : g_servers) {
        // Set anew for every slot, because a failed exchange overwrites it with the pid found
        // there.
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid_t(pid)))
            return;
    }
}

void forgetServer(qint64 pid, const QString& folder)
{
    {
        std::lock_guard lock(g_foldersMutex);
        g_folders.removeAll(folder);
    }
    // A stop after an earlier stop or kill, such as the one in the destructor, arrives with pid 0,
    // as m_watchedPid was zeroed the first time; there is no slot to clear then.
    if (pid <= 0)
        return;
    for (auto& slot : g_servers) {
        // The slot is cleared only while it holds this very pid. Left in place, the number could
        // later belong to an unrelated process, which killServers would then hit.
        pid_t expected = pid_t(pid);
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

} // namespace

ServerProcess::ServerProcess(Options options)
    : m_options(std::move(options))
{
    const QString databases = m_dir.file(QStringLiteral("databases"));
    QString config = QStringLiteral("[SERVER]\n");
    if (m_options.engine == TestEngine::Postgres) {
        const db::EngineSettings pg = engineSettings(TestEngine::Postgres, databases);
        config += QStringLiteral("DBEngine=PostgreSQL\nDBServerName=%1\nDBPort=%2\nLoginName=%3\nWindowsSecurity=False\n")
                      .arg(pg.host)
                      .arg(pg.port)
                      .arg(pg.login);
    } else {
        config += QStringLiteral("DBEngine=SQLite\nSQLiteFolder=%1\n").arg(databases);
    }
    if (!m_options.tls)
        config += QStringLiteral("TLS=False\n");
    // The account-set administrator of every test server (few iterations: tests run many servers).
    config += QStringLiteral("AccountSetAdmin=%1\nAccountSetAdminPassword=%2\n")
                  .arg(QString::fromLatin1(kAccountSetAdmin), db::hashPassword(QString::fromLatin1(kAccountSetAdminPassword), 1000));
    // The extra lines come last and still fall into the [SERVER] section, so they need their own
    // line ends.
    config += m_options.extraConfig;
    QFile f(m_dir.file(QStringLiteral("CONFIG.INI")));
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write CONFIG.INI");
    f.write(config.toUtf8());
    // Closing flushes the text to disk before the server is started and reads it.
    f.close();

    if (m_options.accountSet.isEmpty()) {
        m_fixture = std::make_unique<AccountSetFixture>(m_options.engine, databases);
        m_accountSet = m_fixture->name();
    } else {
        m_accountSet = m_options.accountSet; // the server that made it drops it
    }
    start({});
}

void ServerProcess::start(const QList<std::pair<QString, QString>>& environment)
{
    // The environment is built from the system's on every start, so values given to one restart do
    // not carry over to the next.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    m_process.setProcessEnvironment(env);
    // Port 0 lets the system choose a free port, so servers can run side by side; the real number
    // is known only from the server's output, read below.
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--listen"),
                          m_options.listen,
                          QStringLiteral("--data-dir"),
                          m_dir.path()};
    // LEDRA_SERVER_WRAPPER runs the server under a profiler for a benchmark
    // ("valgrind --tool=callgrind --callgrind-out-file=/tmp/server.%p").
    QStringList wrapper = QProcess::splitCommand(qEnvironmentVariable("LEDRA_SERVER_WRAPPER"));
    const bool wrapped = !wrapper.isEmpty();
    if (wrapped) {
        m_process.setProgram(wrapper.takeFirst());
        // The wrapper's first word is the program to run; its remaining words go before the
        // server's path, and the server's own arguments follow.
        m_process.setArguments(wrapper + QStringList{QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server")} + arguments);
    } else {
        m_process.setProgram(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
        m_process.setArguments(arguments);
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Appending keeps the output of earlier runs, so log() still shows what happened before a
    // restart.
    m_process.setStandardErrorFile(m_dir.file(QStringLiteral("server-stderr.log")), QIODevice::Append);
    if (const long files = m_options.fileLimit; files > 0) {
        // The modifier runs in the child between fork and exec, so the limit applies to the server
        // and not to the test process.
        m_process.setChildProcessModifier([files] {
            const rlimit limit{rlim_t(files), rlim_t(files)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    m_process.start();
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("Vorn_server did not start");
    // Kept apart because QProcess reports pid 0 once the process has ended, while forgetServer
    // still needs the number. The server is registered before the wait for its port, so an abort
    // during start-up is covered too.
    m_watchedPid = m_process.processId();
    watchServer(m_watchedPid, m_dir.path());
    static const QRegularExpression ready(QStringLiteral("listening on [^:]+:(\\d+)"));
    QByteArray out;
    const QDeadlineTimer deadline(wrapped ? 180000 : 20000);
    while (!deadline.hasExpired()) {
        // False means the time is up or the process has ended, so a server that dies at start-up
        // is reported at once, with its log, instead of after the full 20 seconds (180 under a
        // wrapper).
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
        const auto m = ready.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            m_port = quint16(m.captured(1).toUInt());
            return;
        }
    }
    throw std::runtime_error(("Vorn_server did not report its port: " + out + log().toUtf8()).toStdString());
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
    // The exchange hands over the pid and zeroes the member in one step, so a later stop does not
    // look for it again.
    forgetServer(std::exchange(m_watchedPid, 0), m_dir.path());
}

QString ServerProcess::log() const
{
    QFile f(m_dir.file(QStringLiteral("server-stderr.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ServerProcess::restart(const QList<std::pair<QString, QString>>& environment)
{
    stop();
    // Cleared so that a failed start does not leave the old run's port looking valid.
    m_port = 0;
    start(environment);
}

void ServerProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // SIGTERM lets the server shut down in order; only after ten seconds is it killed, so a
        // hanging server cannot block the suite.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    forgetServer(std::exchange(m_watchedPid, 0), m_dir.path());
}

ConnectOptions ServerProcess::connectOptions() const
{
    ConnectOptions o;
    // Clients use loopback whatever address the server was told to listen on, so that address has
    // to include it.
    o.host = QStringLiteral("127.0.0.1");
    o.port = m_port;
    o.tls = m_options.tls;
    // The file lies in this server's folder, so what clients record there lasts over a restart but
    // is not shared with other test servers.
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
