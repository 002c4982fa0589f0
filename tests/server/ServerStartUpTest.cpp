/*
 * Runs the server as a separate process and judges it from outside: by exit code, console text,
 * the files it makes and its answers to a client. Two tests work on a server held by
 * ServerProcess; where a run has to end by itself or begin without its folder, the test drives a
 * QProcess directly. Headless runs started here take port 0, so they claim no fixed port. Each
 * waiting step has a time limit, so a hanging server fails the test instead of blocking it.
 */
#include "support/ServerProcess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <QtCore/QDeadlineTimer>

#include <QtCore/QThread>

#include <gtest/gtest.h>

using namespace ledra;
using ledra::test::ServerProcess;
using ledra::test::TestEngine;

TEST(ServerStartUp, ASecondCopyOnTheSameFolderRefusesAndTheFirstKeepsServing)
{
    ServerProcess first(ServerProcess::Options{TestEngine::Sqlite, false, {}});

    // The second copy names no fixed port, so a port clash cannot explain its exit; what it shares
    // with the first is the data folder.
    QProcess second;
    second.setProgram(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
    second.setArguments({QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--data-dir"), first.folder()});
    second.start();
    // The exit code means something only once the process has ended, hence ASSERT; on a timeout
    // the QProcess destructor kills the copy.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("listening"));
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                    .contains(QStringLiteral("岚桥通泓商管理系统服务程序已经启动,\n不能在本机器上再次运行。")));

    // Connecting only after the second copy has exited shows that its attempt left the first one
    // answering.
    auto c = first.connect();
    EXPECT_EQ(c->call(u"GetServerVersion").args.at(0), QVariant(QStringLiteral("cw8519")));
}

TEST(ServerStartUp, MakesItsFoldersAndLogsTheConsoleEventsWhenHeadless)
{
    ServerProcess server(ServerProcess::Options{TestEngine::Sqlite, false, QStringLiteral("AUTOCONNECT=1\n")});
    for (const char* folder : {"backup", "Data", "Remote/mendown", "Remote/menup", "Remote/men"})
        EXPECT_TRUE(QDir(server.folder()).exists(QString::fromLatin1(folder))) << folder;

    auto c = server.connect();
    c->call(u"ConnectDB", {QStringLiteral("pc-7"), QStringLiteral("10.9.9.9")});
    c->call(u"DisConnect", {QString(), QStringLiteral("pc-7"), QStringLiteral("10.9.9.9")});
    c.reset();
    // The console hears of the disconnect through the main thread's queue:
    // wait for it before stopping the server, which may end the queue first.
    QDeadlineTimer disconnectLogged(10000);
    // Polls every 20 ms for up to 10 seconds. Expiry is no failure here: the check on the final
    // log below reports it, with the whole log as its message.
    while (!server.log().contains(QStringLiteral("client pc-7 127.0.0.1 disconnected")) && !disconnectLogged.hasExpired())
        QThread::msleep(20);
    server.stop();
    const QString log = server.log();
    EXPECT_TRUE(log.contains(QStringLiteral("Build 8.5.1.9"))) << log.toStdString();
    // The console lists the address the connection comes from, not the one the client claims.
    EXPECT_TRUE(log.contains(QStringLiteral("client pc-7 127.0.0.1 connected at "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("client pc-7 127.0.0.1 disconnected"))) << log.toStdString();
    // AUTOCONNECT without a relay address: no registration, the failure is reported.
    EXPECT_TRUE(log.contains(QStringLiteral("注册失败，请先连接青橙公司服务器！"))) << log.toStdString();
}

// Regression: "--port abc" made the server's folder before it refused the port.
TEST(ServerStartUp, BadOptionsAreRefusedBeforeAnythingIsMadeOnDisk)
{
    // The process id in the name keeps test runs at the same time out of each other's folders.
    const QString parent = QDir::temp().filePath(QStringLiteral("ledra-options-%1").arg(QCoreApplication::applicationPid()));
    const QString folder = parent + QStringLiteral("/server");
    // 70000 is a number but lies above 65535, the highest TCP port, so a parse check alone would
    // let it through.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("--port"), QStringLiteral("abc")}, QStringList{QStringLiteral("--port"), QStringLiteral("70000")},
          QStringList{QStringLiteral("--listen"), QStringLiteral("not-an-address")}}) {
        QProcess server;
        server.setProgram(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
        server.setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--data-dir"), folder} + bad);
        server.start();
        ASSERT_TRUE(server.waitForFinished(20000));
        EXPECT_NE(server.exitCode(), 0) << bad.join(u' ').toStdString();
        // All three cases share this folder, so one that creates it makes the later ones fail too.
        EXPECT_FALSE(QFileInfo::exists(folder)) << bad.join(u' ').toStdString();
    }
    QDir(parent).removeRecursively();
}

// The first start in an empty folder leaves a CONFIG.INI to edit, readable by the owner only.
TEST(ServerStartUp, TheFirstStartWritesACommentedConfigClosedToOtherUsers)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ledra-firststart-%1").arg(QCoreApplication::applicationPid()));
    QProcess server;
    server.setProgram(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
    server.setArguments({QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--data-dir"), folder});
    server.start();
    ASSERT_TRUE(server.waitForStarted(20000));
    QByteArray out;
    // Output is gathered because the word may arrive split over two reads. The loop also ends when
    // 20 seconds pass without output or the process exits.
    while (!out.contains("listening") && server.waitForReadyRead(20000))
        out += server.readAllStandardOutput();
    // Stopped before the output is checked, so a failed check leaves no server running.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(20000));
    ASSERT_TRUE(out.contains("listening")) << out.toStdString();

    QFile config(folder + QStringLiteral("/CONFIG.INI"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray text = config.readAll();
    EXPECT_TRUE(text.contains("[SERVER]\n"));
    EXPECT_TRUE(text.contains("\n;ManagerInitialPassword=\n"));
    // Any read or write bit for group or others fails: mode 0600 gives 0, while 0640 leaves
    // ReadGroup.
    EXPECT_EQ(config.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              0);
    QDir(folder).removeRecursively();
}
