/*
 * Points the server folder at a temporary directory, writes its config file and checks what the
 * settings readers return. The timeout accepts whole seconds, with key case and surrounding spaces
 * ignored; empty, non-numeric, negative or fractional values give 0. The engine settings are then
 * read twice, without and with engine keys.
 */
#include "server/settings/ServerSettings.h"
#include "support/TempDir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra::server;

TEST(ServerSettings, CommandTimeOutAndEngineFromConfigIni)
{
    ledra::test::TempDir dir;
    ServerFolder::set(dir.path());
    struct Case {
        const char* line;
        int seconds;
    };
    const Case cases[] = {
        {"", 0},
        {"COMMANDTIMEOUT=", 0},
        {"COMMANDTIMEOUT=abc", 0},
        {"COMMANDTIMEOUT=30", 30},
        {"commandtimeout = 12", 12},
        {"COMMANDTIMEOUT=-5", 0},
        {"COMMANDTIMEOUT=1.5", 0},
    };
    for (const Case& c : cases) {
        QFile f(ServerFolder::configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[SERVER]\n") + c.line + "\n");
        f.close();
        EXPECT_EQ(ReadCommandTimeout(), c.seconds) << c.line;
    }
    // Without an engine key the server runs on SQLite in its own folder.
    const ledra::db::EngineSettings e = ReadEngineSettings();
    EXPECT_EQ(e.kind, ledra::db::EngineKind::Sqlite);
    EXPECT_EQ(e.sqliteFolder, dir.path() + QStringLiteral("/databases"));
    ASSERT_TRUE(WriteServerIni(QStringLiteral("DBEngine"), QStringLiteral("postgresql")));
    ASSERT_TRUE(WriteServerIni(QStringLiteral("DBServerName"), QStringLiteral("db1")));
    const ledra::db::EngineSettings pg = ReadEngineSettings();
    EXPECT_EQ(pg.kind, ledra::db::EngineKind::Postgres);
    EXPECT_EQ(pg.host, "db1");
    EXPECT_EQ(pg.port, 5432);
    EXPECT_EQ(pg.masterDatabase, "postgres");
}
