/*
 * Reads and writes settings through IniFile and then looks at the file itself, because the lines
 * it does not touch matter as much as the values. Names are matched without regard to case, while
 * the file keeps the spelling it had. Writes go to disk at once enough for a second object to read
 * them while the first still exists. A write that cannot be done, or that would break the line
 * structure, returns false.
 */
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
        // The inner block closes the file, so its content is on disk before IniFile reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; settings\r\n[SERVER]\r\nDBServerName = host1\r\nCOMMANDTIMEOUT=abc\r\n[OTHER]\r\nx=1\r\n");
    }
    IniFile ini(path);
    EXPECT_EQ(ini.readString(u"server", u"dbservername"), "host1");
    EXPECT_EQ(ini.readString(u"SERVER", u"missing", QStringLiteral("d")), "d");
    // Text that is no number yields the default passed in.
    EXPECT_EQ(ini.readInteger(u"SERVER", u"COMMANDTIMEOUT", 0), 0);
    // The lower-case name has to find the existing [SERVER] section instead of adding a second
    // one; the key list below shows this.
    EXPECT_TRUE(ini.writeString(u"server", u"LoginName", QStringLiteral("sa")));
    EXPECT_TRUE(ini.writeString(u"NEW", u"k", QStringLiteral("v")));

    // A fresh object takes the values from the file, not from anything the first one holds in
    // memory.
    IniFile again(path);
    EXPECT_EQ(again.readString(u"SERVER", u"LoginName"), "sa");
    EXPECT_EQ(again.readString(u"new", u"K"), "v");
    EXPECT_EQ(again.readString(u"OTHER", u"x"), "1");
    // Keys come in file order with their own spelling, and the added key stands at the end of its
    // section.
    EXPECT_EQ(again.sectionKeys(u"server"), QStringList({"DBServerName", "COMMANDTIMEOUT", "LoginName"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comment line survives a write, but the CR LF line ends have become LF.
    EXPECT_TRUE(f.readAll().startsWith("; settings\n[SERVER]"));
}

TEST(IniFile, MissingFileReadsEmpty)
{
    // /dev/null is not a folder, so nothing can be created below it. Reading gives the default,
    // and writing reports false.
    IniFile ini(QStringLiteral("/dev/null/sub/CONFIG.INI"));
    EXPECT_EQ(ini.readString(u"SERVER", u"DBServerName"), QString());
    EXPECT_FALSE(ini.writeString(u"SERVER", u"x", QStringLiteral("1")));
}

TEST(IniFile, NamesAndValuesThatWouldWriteLinesOfTheirOwnAreRefused)
{
    ledra::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("BackUp.INI"));
    IniFile ini(path);
    // This accepted write gives the file a known content, against which the refused ones are
    // checked at the end.
    ASSERT_TRUE(ini.writeString(u"backup-1", u"DATE", QStringLiteral("2026-01-01 [x] = y"))); // brackets and "=" are fine in a value
    struct Case {
        const char* what;
        QString section, key, value;
    };
    // Every case has one offending part. Written as it stands, the value "1\nDATE=2099-01-01"
    // would become a second DATE line, and the section "b\n[evil]" would open a section of its
    // own.
    const Case refused[] = {
        {"line break in a section", QStringLiteral("b\n[evil]"), QStringLiteral("DATE"), QStringLiteral("1")},
        {"bracket in a section", QStringLiteral("b]"), QStringLiteral("DATE"), QStringLiteral("1")},
        {"opening bracket", QStringLiteral("[b"), QStringLiteral("DATE"), QStringLiteral("1")},
        {"equals sign in a section", QStringLiteral("b=c"), QStringLiteral("DATE"), QStringLiteral("1")},
        {"tab in a key", QStringLiteral("b"), QStringLiteral("DA\tTE"), QStringLiteral("1")},
        {"equals sign in a key", QStringLiteral("b"), QStringLiteral("DATE=x"), QStringLiteral("1")},
        {"empty key", QStringLiteral("b"), QString(), QStringLiteral("1")},
        {"carriage return in a value", QStringLiteral("b"), QStringLiteral("DATE"), QStringLiteral("1\r[evil]")},
        {"line break in a value", QStringLiteral("b"), QStringLiteral("DATE"), QStringLiteral("1\nDATE=2099-01-01")},
        {"Unicode line separator in a value", QStringLiteral("b"), QStringLiteral("DATE"), QStringLiteral("1") + QChar(0x2028)},
    };
    for (const Case& k : refused)
        EXPECT_FALSE(ini.writeString(k.section, k.key, k.value)) << k.what;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, so a refused write may not even leave an empty [b] section.
    EXPECT_EQ(f.readAll(), QByteArray("[backup-1]\nDATE=2026-01-01 [x] = y\n"));
}
