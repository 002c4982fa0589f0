// Vorn_server: the application server.
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "server/console/ConnectionList.h"
#include "server/net/TlsSetup.h"
#include "server/net/VornListener.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace ledra;
using namespace ledra::server;

namespace {

int g_signalPipe[2] = {-1, -1};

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
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorn_server"));
    QCoreApplication::setApplicationVersion(QStringLiteral("8.5.1.9"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The application server of the Ledra business suite."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port for clients (default 211; 0 picks a free one)."), QStringLiteral("port"), QStringLiteral("211"));
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on (default: all)."), QStringLiteral("address"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"), QStringLiteral("The server's folder: CONFIG.INI, databases, logs (default: ~/.local/share/Ledra/Vorn_server)."), QStringLiteral("folder"));
    const QCommandLineOption headlessOption(QStringLiteral("headless"), QStringLiteral("Run as a service, without the console window."));
    const QCommandLineOption createOption(QStringLiteral("create-account-set"), QStringLiteral("Create an empty account-set database of this name and exit."), QStringLiteral("name"));
    parser.addOptions({portOption, listenOption, dataOption, headlessOption, createOption});
    parser.process(app);

    if (parser.isSet(dataOption))
        ServerFolder::set(parser.value(dataOption));

    if (parser.isSet(createOption)) {
        try {
            const auto engine = db::Engine::create(ReadEngineSettings());
            const QString name = parser.value(createOption);
            if (engine->accountSetExists(name)) {
                std::printf("account set %s exists\n", qPrintable(name));
                return 0;
            }
            engine->createAccountSet(name);
            std::printf("account set %s created\n", qPrintable(name));
            return 0;
        } catch (const db::DbError& e) {
            return fail(e.message());
        }
    }

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("bad port '%1'").arg(parser.value(portOption)));
    QHostAddress address(QHostAddress::Any);
    if (parser.isSet(listenOption) && !address.setAddress(parser.value(listenOption)))
        return fail(QStringLiteral("bad listen address '%1'").arg(parser.value(listenOption)));
    if (!parser.isSet(headlessOption))
        std::fprintf(stderr, "Vorn_server: the console window is not available in this build; running headless.\n");

    ConnectionList connections;
    SessionContext context;
    context.connections = &connections;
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

    VornListener listener(context);
    if (!listener.listen(address, quint16(port)))
        return fail(QStringLiteral("cannot listen on port %1: %2").arg(port).arg(listener.errorString()));
    installSignalHandlers(app);
    std::printf("Vorn_server listening on %s:%u (%s)\n", qPrintable(listener.serverAddress().toString()),
                unsigned(listener.serverPort()), context.tls ? "TLS" : "no TLS");
    std::fflush(stdout);
    const int rc = app.exec();
    listener.stopAll();
    return rc;
}
