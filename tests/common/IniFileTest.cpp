#include "common/config/IniFile.h"
#include "support/TempDir.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using ledra::IniFile;

TEST(IniFile, ReadsIgnoringCaseAndKeepsOtherLines)
{
    ledra::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("CONFIG.INI"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; settings\r\n[SERVER]\r\nDBServerName = host1\r\nCOMMANDTIMEOUT=abc\r\n[OTHER]\r\nx=1\r\n");
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString(u"server", u"dbservername"), "host1");
    EXPECT_EQ(ini.readString(u"SERVER", u"missing", QStringLiteral("d")), "d");
    EXPECT_EQ(ini.readInteger(u"SERVER", u"COMMANDTIMEOUT", 0), 0);
    EXPECT_TRUE(ini.writeString(u"server", u"LoginName", QStringLiteral("sa")));
    EXPECT_TRUE(ini.writeString(u"NEW", u"k", QStringLiteral("v")));

    IniFile again(path);
    EXPECT_EQ(again.readString(u"SERVER", u"LoginName"), "sa");
    EXPECT_EQ(again.readString(u"new", u"K"), "v");
    EXPECT_EQ(again.readString(u"OTHER", u"x"), "1");
    EXPECT_EQ(again.sectionKeys(u"server"), QStringList({"DBServerName", "COMMANDTIMEOUT", "LoginName"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; settings\n[SERVER]"));
}

TEST(IniFile, MissingFileReadsEmpty)
{
    IniFile ini(QStringLiteral("/dev/null/sub/CONFIG.INI"));
    EXPECT_EQ(ini.readString(u"SERVER", u"DBServerName"), QString());
    EXPECT_FALSE(ini.writeString(u"SERVER", u"x", QStringLiteral("1")));
}
