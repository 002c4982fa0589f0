/*
 * Checks how the server's settings get from the dialogs into CONFIG.INI and back, along with
 * server discovery, the build text and the listening address shown to users. Tests on
 * SettingsFolder each get a fresh server folder: they write a [SERVER] section or let the code
 * under test write it, then compare the raw file and the values read back. The plain TEST cases
 * feed fixed inputs to functions and need no server folder. Many cases are tables in which a null
 * text stands for a key that is absent, as opposed to one that is stored empty.
 */
#include "server/console/ConsoleSettings.h"
#include "server/net/ListeningAddress.h"
#include "server/settings/BuildText.h"
#include "server/settings/DbConnectionSettings.h"
#include "server/settings/ServerDiscovery.h"
#include "server/settings/ServerSettings.h"
#include "server/ServerFolderFixture.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtNetwork/QLocalServer>

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;
using namespace ledra::server;

namespace {

using SettingsFolder = test::ServerFolderTest;

// The server name is padded with blanks so that each test using it also shows the trimming, and
// port 5433 differs from the usual 5432, so a port lost on the way would be noticed.
DBConnectionValues postgres(bool windowsSecurity, QString login, QString password)
{
    DBConnectionValues v;
    v.engine = db::EngineKind::Postgres;
    v.serverName = QStringLiteral("  db.example  ");
    v.port = 5433;
    v.windowsSecurity = windowsSecurity;
    v.loginName = std::move(login);
    v.password = std::move(password);
    return v;
}

} // namespace

TEST(DBConnectionDialogRules, TheRecordWrittenIsTrimmedAndIntegratedSecurityDropsTheLogin)
{
    // Blanks are trimmed at the ends only; the one inside the password has to survive.
    const TConnectionString sql = connectionStringFor(postgres(false, QStringLiteral(" sa "), QStringLiteral("  pass word  ")));
    EXPECT_EQ(sql.ServerName, "db.example");
    EXPECT_EQ(sql.WindowsSecurity, "False");
    EXPECT_EQ(sql.LoginName, "sa");
    EXPECT_EQ(sql.Password, "pass word"); // blanks typed around it are not stored
    EXPECT_EQ(sql.DatabaseName, "");

    // The login and password are filled in on purpose: integrated security must drop them even
    // when the caller supplies them.
    const TConnectionString integrated = connectionStringFor(postgres(true, QStringLiteral("sa"), QStringLiteral("pw")));
    EXPECT_EQ(integrated.WindowsSecurity, "True");
    EXPECT_EQ(integrated.LoginName, "");
    EXPECT_EQ(integrated.Password, "");
}

TEST_F(SettingsFolder, ConfirmingWritesTheSettingsAndAPasswordWithoutKeyringWritesNothing)
{
    writeConfig("DBEngine=SQLite\nDBServerName=old\nLoginName=sa\nWindowsSecurity=False\nDataBaseName=x\n");
    // The whole file is kept for comparison, because the refused save must not leave some keys
    // already changed, such as the engine switched to PostgreSQL while the password is missing.
    const QByteArray before = config();
    try {
        // The fixture makes the keyring unreachable, so this save has to throw; reaching FAIL
        // means that the password went somewhere.
        saveDBConnectionValues(postgres(false, QStringLiteral("sa"), QStringLiteral(" secret ")));
        FAIL() << "a password was stored without a keyring";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("密钥环"))) << e.what();
    }
    EXPECT_EQ(config(), before);

    // Integrated security needs no password: login removed, database name emptied.
    saveDBConnectionValues(postgres(true, QStringLiteral("sa"), QStringLiteral("secret")));
    const DBConnectionValues back = loadDBConnectionValues();
    EXPECT_EQ(back.engine, db::EngineKind::Postgres);
    EXPECT_EQ(back.serverName, "db.example");
    EXPECT_EQ(back.port, 5433);
    EXPECT_TRUE(back.windowsSecurity);
    EXPECT_EQ(ReadServerIni(QStringLiteral("LoginName")), "");
    EXPECT_EQ(ReadServerIni(QStringLiteral("WindowsSecurity")), "True");
    // Looks at the raw text because ReadServerIni gives an empty string for a missing key as well;
    // the key must still be there, with its value emptied.
    EXPECT_TRUE(config().contains("DataBaseName=\n"));
    // The password was passed along with integrated security, yet no trace of it may reach the
    // file.
    EXPECT_FALSE(config().contains("secret"));

    // SQLite keeps the PostgreSQL values for a later switch back; an empty folder means the default one.
    DBConnectionValues lite;
    // The engine is left at the default of DBConnectionValues, which the check below expects to be
    // stored as SQLite.
    lite.sqliteFolder = dir.file(QStringLiteral("dbs"));
    saveDBConnectionValues(lite);
    EXPECT_EQ(ReadEngineSettings().kind, db::EngineKind::Sqlite);
    EXPECT_EQ(ReadEngineSettings().sqliteFolder, dir.file(QStringLiteral("dbs")));
    EXPECT_EQ(ReadServerIni(QStringLiteral("DBServerName")), "db.example");
    // A folder of blanks counts as empty, so the engine settings fall back to "databases" under
    // the server folder.
    lite.sqliteFolder = QStringLiteral("  ");
    saveDBConnectionValues(lite);
    EXPECT_EQ(ReadEngineSettings().sqliteFolder, dir.path() + QStringLiteral("/databases"));
}

TEST_F(SettingsFolder, OpeningTheDialogReadsWindowsSecurityIgnoringCase)
{
    const struct {
        // Any casing of "true" turns integrated security on; everything else in the table,
        // including "yes" and an empty value, leaves it off.
        const char* value;
        bool integrated;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"False", false}, {"", false}, {"yes", false}};
    for (const auto& c : cases) {
        writeConfig(QByteArray("DBEngine=PostgreSQL\nLoginName=sa\nWindowsSecurity=") + c.value + "\n");
        const DBConnectionValues v = loadDBConnectionValues();
        EXPECT_EQ(v.windowsSecurity, c.integrated) << c.value;
        // The file holds a login in every case, so an empty name here shows that loading hides it
        // when integrated security is on.
        EXPECT_EQ(v.loginName, c.integrated ? "" : "sa") << c.value;
    }
}

TEST_F(SettingsFolder, TheUpgradeScriptIsWrittenWhenMissingAndAnExistingOneIsKept)
{
    // An empty result means success. This first call finds no script in the fresh folder and has
    // to write one.
    EXPECT_TRUE(createServerFolders().isEmpty());
    QFile shipped(ServerFolder::path() + QStringLiteral("/Data/cw8519.sql"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shipped.readAll());
    shipped.close();
    EXPECT_TRUE(text.contains(u"versionnoDetail")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"'20120212'"));

    // Replaces the script with different content, so that a second call which rewrote it would be
    // caught by the comparison at the end.
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly | QIODevice::Truncate));
    shipped.write("-- the administrator's own\n");
    // Closing flushes the new text to disk before createServerFolders looks at the file, and lets
    // the same QFile be opened again for reading.
    shipped.close();
    EXPECT_TRUE(createServerFolders().isEmpty());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), "-- the administrator's own\n");
}

TEST_F(SettingsFolder, ALineBreakCannotSmuggleAKeyIntoConfigIni)
{
    writeConfig("TLS=True\n");
    // Written as it stands, the value would end the ADDRESS line and start a second line setting
    // TLS. WriteServerIni reports the refusal by returning false.
    EXPECT_FALSE(WriteServerIni(QStringLiteral("ADDRESS"), QStringLiteral("relay\nTLS=False")));
    DBConnectionValues v = postgres(true, {}, {});
    v.serverName = QStringLiteral("db\r\nTLS=False");
    // The same rule holds through the dialog's save, here with a carriage return as well, but this
    // path reports it by throwing.
    EXPECT_THROW(saveDBConnectionValues(v), std::runtime_error);
    EXPECT_EQ(ReadServerIni(QStringLiteral("TLS")), "True");
    // ADDRESS stays empty: the value is refused as a whole, not cut off at the line break and
    // stored as "relay".
    EXPECT_EQ(ReadServerIni(QStringLiteral("ADDRESS")), "");
}

TEST_F(SettingsFolder, TheTimeOutDialogOpensWith30UnlessANumberIsStoredAndStoresWithinItsRange)
{
    // A null text leaves the key out of the file. Missing, empty and non-numeric values show 30,
    // while a stored 0 is a number and is shown as 0.
    const struct {
        const char* stored;
        int shown;
    } opening[] = {{nullptr, 30}, {"abc", 30}, {"", 30}, {"45", 45}, {"0", 0}};
    for (const auto& c : opening) {
        writeConfig(c.stored ? QByteArray("COMMANDTIMEOUT=") + c.stored + "\n" : QByteArray());
        EXPECT_EQ(commandTimeoutForDialog(), c.shown) << (c.stored ? c.stored : "(missing)");
    }
    // Values outside 0 to 2000 are moved to the nearest bound: 5000 is stored as 2000 and -3 as 0.
    // The call still returns true for them.
    const struct {
        int value;
        const char* stored;
    } storing[] = {{120, "120"}, {5000, "2000"}, {-3, "0"}};
    for (const auto& c : storing) {
        ASSERT_TRUE(storeCommandTimeout(c.value));
        EXPECT_EQ(ReadServerIni(QStringLiteral("COMMANDTIMEOUT")), c.stored);
    }
}

TEST(ServerList, OffersEachFoundServerOnceAndNoLocalAlias)
{
    // Empty names, repeats and "(local)" in any case, with or without a host before it, drop out.
    // "localhost:5433" stays because it names a port, and the order of first appearance is kept.
    EXPECT_EQ(filterServerNames({QStringLiteral("db1"), QString(), QStringLiteral("(local)"), QStringLiteral("DB2\\(Local)"),
                                 QStringLiteral("db1"), QStringLiteral("localhost:5433")}),
              (QStringList{QStringLiteral("db1"), QStringLiteral("localhost:5433")}));

    // The heading line and the cluster that is down must be skipped. "online,recovery" still
    // counts as running, so the status cannot be compared with "online" as a whole; 5433 and 5434
    // remain.
    const QByteArray clusters = "Ver Cluster Port Status Owner    Data directory              Log file\n"
                                "15  main    5432 down   postgres /var/lib/postgresql/15/main /var/log/a.log\n"
                                "16  main    5433 online postgres /var/lib/postgresql/16/main /var/log/b.log\n"
                                "16  repl    5434 online,recovery postgres /var/lib/postgresql/16/repl /var/log/c.log\n";
    EXPECT_EQ(clustersFromLsClusters(clusters), (QStringList{QStringLiteral("localhost:5433"), QStringLiteral("localhost:5434")}));

    test::TempDir sockets;
    QLocalServer server;
    // A real listening socket is needed, since the port is taken from the name of a socket file:
    // .s.PGSQL.6543 becomes localhost:6543.
    ASSERT_TRUE(server.listen(sockets.file(QStringLiteral(".s.PGSQL.6543"))));
    // An ordinary file with nearly the same name lies beside the socket and must not add a second
    // entry.
    QFile notASocket(sockets.file(QStringLiteral(".s.PGSQL.6543.lock")));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    EXPECT_EQ(serversFromSockets({sockets.path()}), QStringList{QStringLiteral("localhost:6543")});
}

TEST(ServerList, AnEntryWithAPortFillsServerAndPort)
{
    const struct {
        const char* entry;
        const char* host;
        // Brackets separate an IPv6 address from its port, so "[::1]:6000" splits while a bare
        // "::1" is all host. When the text after the colon is no number, the entire entry stays
        // the host name.
        int port;
    } cases[] = {
        {"localhost:5433", "localhost", 5433}, {"db.example", "db.example", 5432},
        {"[::1]:6000", "::1", 6000},           {"::1", "::1", 5432},
        {"db:notaport", "db:notaport", 5432},  {"", "", 5432},
    };
    for (const auto& c : cases) {
        // The placeholder shows that the host is overwritten even by an empty entry. The port
        // starts at 5432, and entries without a usable port must leave it at that value.
        QString host = QStringLiteral("unchanged");
        int port = 5432;
        splitServerEntry(QString::fromUtf8(c.entry), host, port);
        EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
}

TEST(BuildText, TheServerFileCarriesItsVersionAndOtherFilesNone)
{
    // Reads the built server program from the binary folder, so the server must be built before
    // this test runs. Its text has to agree with buildVersion, which must therefore change
    // together with the expected strings here.
    EXPECT_EQ(GetBuildText(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server")), "Build 8.5.1.9");
    EXPECT_EQ(buildVersion(), "8.5.1.9");
    // A file without version information and a file that does not exist give the same zero
    // version; neither is an error.
    EXPECT_EQ(GetBuildText(QStringLiteral(LEDRA_SOURCE_DIR "/CMakeLists.txt")), "Build 0.0.0.0");
    EXPECT_EQ(GetBuildText(QStringLiteral("/no/such/file")), "Build 0.0.0.0");
}

TEST_F(SettingsFolder, ConnectionBoundsAndTimeOutsTakeTheirDefaultUnlessAPositiveNumberIsStored)
{
    // The expected defaults come from a default-constructed SessionLimits, so changing a default
    // does not break the table.
    const SessionLimits defaults;
    // One stored text is tried as both a count and a time-out in seconds. "40" gives 40
    // connections and 40000 ms; " 2.5 " is no whole count but gives 2500 ms. "1e12" seconds would
    // exceed an int of milliseconds, so it is capped at the largest int.
    const struct {
        const char* stored;
        int connections; // MaxConnections
        int idleMs;      // IdleTimeout
    } cases[] = {
        {nullptr, defaults.maxConnections, defaults.idleTimeoutMs},
        {"abc", defaults.maxConnections, defaults.idleTimeoutMs},
        {"0", defaults.maxConnections, defaults.idleTimeoutMs},
        {"-5", defaults.maxConnections, defaults.idleTimeoutMs},
        {"40", 40, 40000},
        {" 2.5 ", defaults.maxConnections, 2500}, // a count is whole, a time-out may be a fraction
        {"1e12", defaults.maxConnections, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        const QByteArray v = c.stored ? QByteArray(c.stored) : QByteArray();
        writeConfig(c.stored ? "MaxConnections=" + v + "\nIdleTimeout=" + v + "\n" : QByteArray());
        const SessionLimits l = ReadSessionLimits();
        EXPECT_EQ(l.maxConnections, c.connections) << (c.stored ? c.stored : "(missing)");
        EXPECT_EQ(l.idleTimeoutMs, c.idleMs) << (c.stored ? c.stored : "(missing)");
        // This key is never written, so its default must hold whatever the neighbouring keys
        // contain.
        EXPECT_EQ(l.transactionTimeoutMs, defaults.transactionTimeoutMs);
    }
}

// A first start writes CONFIG.INI naming every key; every key stays at its
// default until its line is un-commented, so the file changes nothing.
TEST_F(SettingsFolder, TheFirstStartConfigNamesEveryKeyCommentedOutAndChangesNoDefault)
{
    ASSERT_TRUE(writeDefaultServerConfig());
    const QString text = QString::fromUtf8(config());
    // The list is kept by hand: a key added to the settings is covered by this test once it is
    // added here too.
    const char16_t* const every[] = {keys::DBEngine,
                                     keys::SQLiteFolder,
                                     keys::DBServerName,
                                     keys::DBPort,
                                     keys::LoginName,
                                     keys::MasterDatabase,
                                     keys::WindowsSecurity,
                                     keys::CommandTimeout,
                                     keys::ManagerInitialPassword,
                                     keys::Tls,
                                     keys::TlsCertificate,
                                     keys::TlsKey,
                                     keys::MaxConnections,
                                     keys::MaxConnectionsPerAddress,
                                     keys::HandshakeTimeout,
                                     keys::LoginTimeout,
                                     keys::FrameTimeout,
                                     keys::IdleTimeout,
                                     keys::TransactionTimeout,
                                     keys::MaxTransactionTime,
                                     keys::LoginIdleTimeout,
                                     keys::DecodeMemory,
                                     keys::PasswordChecksAtOnce,
                                     keys::Address,
                                     keys::SerName,
                                     keys::AutoConnect,
                                     keys::DefaultRelayAddress};
    for (const char16_t* key : every) {
        const QString name = QString::fromUtf16(key);
        // The newline and semicolon tie the match to the start of a commented line and the equals
        // sign ends the name, so a longer key such as MaxConnectionsPerAddress cannot stand in for
        // MaxConnections.
        EXPECT_TRUE(text.contains(QStringLiteral("\n;%1=").arg(name))) << name.toStdString();
        // Reading the key must give nothing, which shows that the commented line is not taken as a
        // setting.
        EXPECT_TRUE(ReadServerIni(name).isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral(";MaxConnections=256\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(";LoginTimeout=900\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(";SQLiteFolder=%1/databases\n").arg(dir.path())));
    // Compares limits read from the fully commented file with the built-in ones; the sample
    // numbers written there must not take effect.
    const SessionLimits read = ReadSessionLimits();
    const SessionLimits d;
    EXPECT_EQ(read.maxConnections, d.maxConnections);
    EXPECT_EQ(read.loginTimeoutMs, d.loginTimeoutMs);
    EXPECT_EQ(ReadEngineKind(), db::EngineKind::Sqlite);

    // Un-commenting one line sets it; a file already there is never rewritten.
    writeConfig("TLS=False\n");
    // An existing file counts as success, so the result is true although nothing is written.
    ASSERT_TRUE(writeDefaultServerConfig());
    EXPECT_EQ(config(), "[SERVER]\nTLS=False\n");
}

TEST(ListeningAddress, ShowsWhereClientsReachTheServer)
{
    // The addresses are passed in, so the result does not depend on the machine running the test.
    // The list mixes loopback, link-local and ordinary addresses of both families out of display
    // order.
    const QList<QHostAddress> machine{QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("fe80::1%eth0")),
                                      QHostAddress(QStringLiteral("192.0.2.2")), QHostAddress(QStringLiteral("::1")),
                                      QHostAddress(QStringLiteral("2001:db8::5"))};
    struct Case {
        QHostAddress bound;
        const char* shown;
    };
    // A specific address is shown as it is, with brackets around IPv6 so that its colons do not
    // run into the port. A wildcard expands to the machine's addresses: ordinary ones first,
    // loopback last, the link-local fe80 address left out. AnyIPv4 lists IPv4 addresses only.
    const Case cases[] = {
        {QHostAddress(QStringLiteral("127.0.0.1")), "127.0.0.1:211"},
        {QHostAddress(QStringLiteral("::1")), "[::1]:211"},
        {QHostAddress(QHostAddress::Any), "192.0.2.2:211, [2001:db8::5]:211, 127.0.0.1:211, [::1]:211"},
        {QHostAddress(QHostAddress::AnyIPv4), "192.0.2.2:211, 127.0.0.1:211"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listeningAddressText(c.bound, 211, machine), QString::fromLatin1(c.shown)) << c.bound.toString().toStdString();
    // A machine without addresses still shows what the listener is bound to.
    EXPECT_EQ(listeningAddressText(QHostAddress(QHostAddress::Any), 211, {}), "0.0.0.0:211");
}
