// The report program's start from the client's ten values: the connection,
// the account set and the one-time log-in token, against a real server.
#include "report/program/ReportStartup.h"

#include "session/TdmClient.h"
#include "common/routines/ConfigFile.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace ledra;

namespace {

// The server is started with this password for its manager, and the client session then logs in
// with the same pair.
const QString kManager = QStringLiteral("0000000001");
const QString kPassword = QStringLiteral("Report-Pass 1");

// Stands in for the program's user interface: each message is kept in shown in order, so a test
// can check both the texts and how many there were. The callbacks hold a pointer to this object,
// so it must outlive the StartupUi it hands out.
struct Messages {
    QStringList shown;
    report::StartupUi ui()
    {
        report::StartupUi u;
        u.message = [this](const QString& text, int) { shown << text; };
        // An empty string tells the caller that no address was found for the server.
        u.lookupServerAddress = [](const QString&, const QString&, const QString& password) {
            return password == QLatin1String("relay-ok") ? QStringLiteral("127.0.0.1") : QString();
        };
        return u;
    }
};

// Each test runs once per database engine with a server, a port and a settings folder of its own,
// so a spent token or a stopped server can't affect another test.
class ReportStartup : public testing::TestWithParam<test::TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = std::make_unique<test::ServerProcess>(
            test::ServerProcess::Options{GetParam(), false, QStringLiteral("ManagerInitialPassword=%1\n").arg(kPassword)});
        // The command line carries no port. The clients find it in the settings of this folder, so
        // it can be written only after the server has started and has one.
        WriteConfig(folder.path(), u"PORT", QString::number(server->port()));
        WriteConfig(folder.path(), u"TLS", QStringLiteral("False"));
    }
    // A token from a session of the client that is logged in as the manager.
    QString tokenOfClient()
    {
        // Kept in a member rather than a local, so the session that issued the token is still
        // connected while the report program logs in with it.
        client = server->connectToAccountSet();
        // Throws because gtest's ASSERT macros need a function that returns void; the exception
        // fails the test just the same.
        if (client->call(u"Login", {kManager, kPassword}).result != QVariant(true))
            throw std::runtime_error("log-in refused");
        return client->call(u"IssueReportToken").result.toString();
    }
    // Builds the nine values in the order the client passes them: the token is the fourth, the
    // account set's shown name the fifth and its real name the sixth. The parameter hides the
    // fixture's server, hence this->server.
    report::ReportArguments arguments(const QString& server, const QString& mode, const QString& token)
    {
        return report::ReportArguments::fromCommandLine({server, mode, QStringLiteral("0&&&@@@"), token, QStringLiteral("演示账套"),
                                                         this->server->accountSet(), QStringLiteral("管理员"), kManager,
                                                         QStringLiteral("2026-12-17")});
    }

    // Members are destroyed from the last to the first: the connection closes before the server
    // ends, and the folder goes last.
    test::TempDir folder;
    std::unique_ptr<test::ServerProcess> server;
    std::unique_ptr<ServerConnection> client;
};

} // namespace

TEST_P(ReportStartup, ConnectsAndLogsInOnceWithTheClientsToken)
{
    const QString token = tokenOfClient();
    const report::ReportArguments args = arguments(QStringLiteral("127.0.0.1"), QStringLiteral("0"), token);
    EXPECT_TRUE(args.fromClient());
    // Values count from 1 and only nine were passed; reading the tenth gives an empty text and not
    // an error.
    EXPECT_TRUE(args.value(10).isEmpty());

    Messages m;
    client::TdmClient dm(folder.path());
    ASSERT_TRUE(report::connectFromArguments(dm, args, m.ui())) << m.shown.join(u'\n').toStdString();
    EXPECT_TRUE(m.shown.isEmpty());
    // The names and the date are those of the command line, values five, seven and nine.
    EXPECT_EQ(dm.login().CurrentAccountSetName, QStringLiteral("演示账套"));
    EXPECT_EQ(dm.login().LoginOperatorName, QStringLiteral("管理员"));
    EXPECT_EQ(dm.login().LoginDate, QDate(2026, 12, 17));
    // Asks the server itself, since the login fields above could be filled without a session that
    // is logged in.
    EXPECT_EQ(dm.call(u"CheckLimit", {kManager, 1}).result, QVariant(true)); // logged in
    // The log-in caches are loaded; the text library without a cache file.
    EXPECT_FALSE(dm.GetLibString(1025).isEmpty());
    EXPECT_EQ(dm.tables().buttonType(3).Caption, dm.GetLibString(1025));
    EXPECT_FALSE(dm.tables().billStyleName(11).isEmpty());
    EXPECT_FALSE(QFile::exists(dm.stringLibraryCacheFile())) << dm.stringLibraryCacheFile().toStdString();
    EXPECT_EQ(dm.ModuleKind(), 3) << "no module's value set in the account set";

    // The same token a second time: connected, but not logged in.
    client::TdmClient again(folder.path());
    // The folder and arguments are unchanged, so only the spent token can make this fail. The list
    // was empty until now, so it must hold exactly this one message.
    EXPECT_FALSE(report::connectFromArguments(again, args, m.ui()));
    EXPECT_EQ(m.shown, QStringList{QStringLiteral("报表程序不能登录：登录凭证无效或已过期，请重新登录。")});
}

TEST_P(ReportStartup, NamesWhatFailedWhenTheServerCantBeReached)
{
    // One collector serves all three failures, so the index of a message is the order of the
    // attempts.
    Messages m;
    client::TdmClient dm(folder.path());
    // Names under .invalid are reserved and never resolve, so this fails at the name and doesn't
    // depend on the network.
    EXPECT_FALSE(report::connectFromArguments(dm, arguments(QStringLiteral("no-such-host.invalid"), QStringLiteral("0"), {}), m.ui()));
    client::TdmClient relay(folder.path());
    // Mode 1 goes through the address lookup, which finds nothing here, so the message is about
    // registering the server and not about a wrong host name.
    EXPECT_FALSE(
        report::connectFromArguments(relay, arguments(QStringLiteral("relay.invalid"), QStringLiteral("1"), QStringLiteral("x")), m.ui()));
    // Must stop the test on a mismatch, as the lines below index into the list.
    ASSERT_EQ(m.shown.size(), 2);
    // The message names what could not be reached: the host, and the port
    // of the settings when the host answers but nothing listens there.
    EXPECT_TRUE(m.shown[0].startsWith(QStringLiteral("连接失败，传入的服务器名有误！\n"))) << m.shown[0].toStdString();
    EXPECT_TRUE(m.shown[0].contains(u"no-such-host.invalid")) << m.shown[0].toStdString();
    EXPECT_EQ(m.shown[1], QStringLiteral("没有找到远程服务器，请让公司服务器先到柯岚舍服务器上注册！"));

    const quint16 port = server->port();
    server->stop();
    client::TdmClient stopped(folder.path());
    EXPECT_FALSE(report::connectFromArguments(stopped, arguments(QStringLiteral("127.0.0.1"), QStringLiteral("0"), {}), m.ui()));
    ASSERT_EQ(m.shown.size(), 3);
    EXPECT_TRUE(m.shown[2].contains(QStringLiteral("端口 %1").arg(port))) << m.shown[2].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportStartup, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return std::string(test::engineLabel(info.param)); });

TEST(ReportArgumentsTest, TellsAddressesFromHostNamesAndTheClientFromADoubleClick)
{
    // An address is three dots with nothing but digits around them: "1.2.3" has two dots,
    // "10.0.0.x" has a letter, and "..." passes with its parts empty.
    const std::pair<const char*, bool> cases[] = {{"192.168.0.1", true}, {"1.2.3", false},        {"1.2.3.4.5", false}, {"...", true},
                                                  {"", false},           {"host.example", false}, {"10.0.0.x", false}};
    for (const auto& [text, isAddress] : cases)
        EXPECT_EQ(report::IsIPAddress(QString::fromLatin1(text)), isAddress) << text;
    const auto file = report::ReportArguments::fromCommandLine({QStringLiteral("/tmp/a.exl")});
    EXPECT_FALSE(file.fromClient());
    EXPECT_EQ(file.value(1), QStringLiteral("/tmp/a.exl"));
    auto nine = report::ReportArguments::fromCommandLine({"s", "0", "a", "p", "n", "d", "o", "1", "2026-01-01"});
    EXPECT_TRUE(nine.fromClient());
    // Started by the client, the connection's settings (the port the client
    // reached the server on) are the client's, in the folder it starts in.
    EXPECT_EQ(nine.settingsFolder(QStringLiteral("/client"), QStringLiteral("/program")), QStringLiteral("/client"));
    EXPECT_EQ(file.settingsFolder(QStringLiteral("/client"), QStringLiteral("/program")), QStringLiteral("/program"));
    // values counts from 0, so this empties the seventh value, the operator's name. Nine values
    // with that one empty no longer count as a start by the client, and the settings come from the
    // program's folder again.
    nine.values[6].clear();
    EXPECT_FALSE(nine.fromClient());
    EXPECT_EQ(nine.settingsFolder(QStringLiteral("/client"), QStringLiteral("/program")), QStringLiteral("/program"));
}

// --help prints the usage and ends: no window opens, nothing waits.
TEST(ReportProgramHelp, HelpPrintsTheUsageAndEndsWithoutAWindow)
{
    QProcess program;
    program.start(QStringLiteral(LEDRA_BINARY_DIR "/bin/LedraReport"), {QStringLiteral("--help")});
    // A window would keep the program running past the ten seconds. The exit code and the output
    // mean something only once it has ended.
    ASSERT_TRUE(program.waitForFinished(10000)) << "LedraReport --help did not end";
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(u"Usage: LedraReport")) << out.toStdString();
    EXPECT_TRUE(out.contains(u"port")) << out.toStdString();
}
