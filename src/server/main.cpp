// Vorn_server: the application server. With a display it runs with its
// console window (and tray icon); with --headless, or without a display, it
// runs as a service and its console's events go to the log (stderr).
#include "db/engine/DbError.h"
#include "server/accounts/AccountSets.h"
#include "server/session/MethodTable.h"
#include "db/engine/Engine.h"
#include "server/console/ConnectionList.h"
#include "server/console/InstanceLock.h"
#include "server/execution/LoginGuard.h"
#include "server/log/AsyncLog.h"
#include "server/net/ListeningAddress.h"
#include "server/net/TlsSetup.h"
#include "server/net/VornListener.h"
#include "server/relay/RelayRegistration.h"
#include "server/settings/BuildText.h"
#include "server/settings/ServerSettings.h"
#include "server/ui/TfrmMain.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QTextStream>
#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

using namespace ledra;
using namespace ledra::server;

namespace {

int g_signalPipe[2] = {-1, -1};

// Log lines held while the log's reader is slow; beyond them lines are dropped and counted.
constexpr std::size_t kLogQueueLines = 10000;

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGINT and SIGTERM end the event loop cleanly, so sessions roll back and close.
void installSignalHandlers(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c = 0;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1); // else the notifier fires again and again
        QCoreApplication::exit(0);                                // not quit(): the console would refuse it, its window only hides
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int fail(const QString& message)
{
    std::fprintf(stderr, "Vorn_server: %s\n", qPrintable(message));
    return 1;
}

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    restrictNewFilesToOwner(); // before any file is made
    // Sessions never wait for whoever reads the log (see AsyncLog); it lives
    // as long as the process, so no thread is ever left writing into a freed one.
    auto* log = new AsyncLog(STDERR_FILENO, kLogQueueLines);
    AsyncLog::installMessageHandler(log);
    struct FlushAtEnd {
        AsyncLog* log;
        ~FlushAtEnd() { log->flush(AsyncLog::flushTimeoutMs); } // on every way out of main
    } flushAtEnd{log};
    // The window system is needed only for the console: a service, a
    // one-shot task or a machine without a display runs without it.
    const bool headlessAsked = hasArgument(argc, argv, "--headless");
    const bool oneShot = hasArgument(argc, argv, "--create-account-set") || hasArgument(argc, argv, "--help")
        || hasArgument(argc, argv, "--set-account-set-admin-password") || hasArgument(argc, argv, "--version");
    const bool noDisplay = !displayAvailable();
    const bool headless = headlessAsked || oneShot || noDisplay;
    // Qt's own event loop, not GLib's: each session thread wakes once per
    // request, and GLib's loop costs about a fifth of a loopback round trip.
    // The server needs nothing of GLib (an empty QT_NO_GLIB keeps GLib's loop).
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    std::unique_ptr<QCoreApplication> application;
    if (headless)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Vorn_server"));
    QCoreApplication::setApplicationVersion(buildVersion());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The application server of the Ledra business suite.\n\n"
                       "What matters at first start (CONFIG.INI [SERVER] in the server's folder):\n"
                       "  DBEngine                 SQLite (default, files in SQLiteFolder) or PostgreSQL\n"
                       "  DBServerName, DBPort     PostgreSQL: host and port (5432)\n"
                       "  LoginName                PostgreSQL: the role; its password comes from the protected\n"
                       "                           storage or libpq's password file (PGPASSFILE, ~/.pgpass)\n"
                       "  MasterDatabase           PostgreSQL: the database that holds the account-set list\n"
                       "  ManagerInitialPassword   the manager's first password of a new account set\n"
                       "                           (environment variable LEDRA_MANAGER_INITIAL_PASSWORD)\n"
                       "  AccountSetAdmin          the account-set administrator's login (default sa), who\n"
                       "                           creates and deletes account sets from the log-in wizard\n"
                       "  AccountSetAdminPassword  the hash of that administrator's password; set it with\n"
                       "                           --set-account-set-admin-password (none set: both refused)\n"
                       "  TLS                      True (default) or False for a closed network\n"
                       "A server that listens beyond loopback refuses log-ins with an empty password."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port for clients (default 211; 0 picks a free one)."),
                                        QStringLiteral("port"), QStringLiteral("211"));
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."),
                                          QStringLiteral("address"));
    const QCommandLineOption
        dataOption(QStringLiteral("data-dir"),
                   QStringLiteral("The server's folder: CONFIG.INI, databases, logs (default: ~/.local/share/Ledra/Vorn_server)."),
                   QStringLiteral("folder"));
    const QCommandLineOption headlessOption(QStringLiteral("headless"), QStringLiteral("Run as a service, without the console window."));
    const QCommandLineOption createOption(QStringLiteral("create-account-set"),
                                          QStringLiteral("Create an empty account-set database of this name and exit."),
                                          QStringLiteral("name"));
    const QCommandLineOption
        demoOption(QStringLiteral("demo"),
                   QStringLiteral("With --create-account-set: fill the new account set with the demonstration company's records."));
    const QCommandLineOption adminPasswordOption(
        QStringLiteral("set-account-set-admin-password"),
        QStringLiteral("Read the account-set administrator's password from standard input, store its hash in CONFIG.INI and exit."));
    parser.addOptions({portOption, listenOption, dataOption, headlessOption, createOption, demoOption, adminPasswordOption});
    parser.process(app);

    // The options are checked before anything is made on disk.
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("bad port '%1'").arg(parser.value(portOption)));
    QHostAddress address(QHostAddress::Any);
    if (parser.isSet(listenOption) && !address.setAddress(parser.value(listenOption)))
        return fail(QStringLiteral("bad listen address '%1'").arg(parser.value(listenOption)));

    if (parser.isSet(dataOption))
        ServerFolder::set(parser.value(dataOption));

    if (parser.isSet(adminPasswordOption)) {
        // From standard input, never the command line (which other users can see).
        QTextStream in(stdin);
        const QString password = in.readLine();
        writeDefaultServerConfig();
        if (!WriteAccountSetAdminPassword(password))
            return fail(password.trimmed().isEmpty() ? QStringLiteral("the password is empty")
                                                     : QStringLiteral("cannot write %1").arg(ServerFolder::configFile()));
        std::printf("account-set administrator password set\n");
        return 0;
    }

    if (parser.isSet(createOption)) {
        try {
            const auto engine = db::Engine::create(ReadEngineSettings());
            const QString name = parser.value(createOption);
            if (createAccountSet(*engine, name, parser.isSet(demoOption)) == kAccountSetExists)
                std::printf("account set %s exists\n", qPrintable(name));
            else
                std::printf("account set %s created\n", qPrintable(name));
            return 0;
        } catch (const UserError& e) {
            return fail(e.message());
        }
    }

    if (!headlessAsked && noDisplay)
        std::fprintf(stderr, "Vorn_server: no display (DISPLAY and WAYLAND_DISPLAY are not set): running headless.\n");

    // One server per server folder.
    InstanceLock instance(ServerFolder::path());
    if (!instance.tryLock()) {
        if (!instance.anotherCopyRuns())
            return fail(instance.error());
        if (headless) {
            QString text = InstanceLock::alreadyRunningMessage();
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            return fail(text);
        }
        QMessageBox::warning(nullptr, InstanceLock::alreadyRunningCaption(), InstanceLock::alreadyRunningMessage());
        return 1;
    }
    if (!headless) {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("青橙贸服务器"));
        QApplication::setQuitOnLastWindowClosed(false); // the console hides; only its exit action ends the program
    }
    if (!writeDefaultServerConfig())
        std::fprintf(stderr, "Vorn_server: cannot write %s\n", qPrintable(ServerFolder::configFile()));
    for (const QString& folder : createServerFolders())
        std::fprintf(stderr, "Vorn_server: cannot create %s\n", qPrintable(folder));
    for (const QString& path : protectServerFolders())
        std::fprintf(stderr, "Vorn_server: cannot close %s to other users\n", qPrintable(path));
    // The account-set list is made here, never inside a client's call.
    try {
        prepareMaster(*db::Engine::create(ReadEngineSettings()));
    } catch (const UserError& e) {
        std::fprintf(stderr, "Vorn_server: the account-set list in \"master\" cannot be prepared now: %s\n", qPrintable(e.message()));
    }

    ConnectionList connections;
    SessionContext context;
    context.connections = &connections;
    context.limits = ReadSessionLimits();
    const long fileLimit = raiseFileLimit(); // before any connection: every one holds files
    LoginGuard::instance().configure(context.limits.passwordChecksAtOnce, context.limits.passwordQueueTimeoutMs);
    context.loopbackOnly = address.isLoopback();
    if (ReadServerIni(QString::fromUtf16(keys::Tls)).trimmed().compare(u"false", Qt::CaseInsensitive) != 0) {
        const QString folder = ServerFolder::path() + QStringLiteral("/tls");
        QString cert = ReadServerIni(QString::fromUtf16(keys::TlsCertificate));
        QString key = ReadServerIni(QString::fromUtf16(keys::TlsKey));
        if (cert.isEmpty())
            cert = folder + QStringLiteral("/server.crt");
        if (key.isEmpty())
            key = folder + QStringLiteral("/server.key");
        try {
            context.tls = serverTlsConfiguration(cert, key);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
    }

    VornListener listener(context, fileLimit);
    if (!listener.listen(address, quint16(port)))
        return fail(QStringLiteral("cannot listen on port %1: %2").arg(port).arg(listener.errorString()));
    installSignalHandlers(app);
    std::printf("Vorn_server listening on %s:%u (%s)\n", qPrintable(listener.serverAddress().toString()), unsigned(listener.serverPort()),
                context.tls ? "TLS" : "no TLS");
    if (address == QHostAddress(QHostAddress::Any)) // "0.0.0.0" does not tell a user where to connect
        std::printf("Vorn_server reachable at %s\n", qPrintable(listeningAddressText(listener.serverAddress(), listener.serverPort())));
    std::fflush(stdout);

    RelayRegistration relay;
    std::unique_ptr<TfrmMain> console;
    if (!headless) {
        console = std::make_unique<TfrmMain>(connections, relay);
        console->setListening(listener.serverAddress(), listener.serverPort());
        if (!console->hasTrayIcon())
            console->show(); // without a notification area it could not be reached hidden
    }
    // The start-up registration may show a message: it runs inside the event
    // loop, so that a signal that ends the loop meanwhile ends the program.
    QMetaObject::invokeMethod(
        &app,
        [&] {
            if (console) {
                console->startUp(QCoreApplication::applicationFilePath());
            } else {
                std::fprintf(stderr, "Vorn_server: %s\n", qPrintable(GetBuildText(QCoreApplication::applicationFilePath())));
                relay.startUp();
            }
        },
        Qt::QueuedConnection);
    const int rc = app.exec();
    console.reset();
    listener.stopAll();
    return rc;
}
