/*
 * Checks the file helpers against real files in temporary folders: the program and data paths,
 * sizes by wildcard, block-wise copying and emptying a folder. Most checks compare the state on
 * disk after a call, since a copy that reports failure must also leave the right files behind. The
 * program folder is the exception to the separate set-up of each test: it is a process-wide
 * setting that outlives the temporary folder it points to. The machine's name and address vary, so
 * only their form is tested.
 */
#include "common/format/FileRoutines.h"

#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace ledra {
namespace {

// ASSERT ends this helper alone, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FileRoutinesTest, ProgramAndDataFolders)
{
    test::TempDir dir;
    // The trailing slash has to go, or the data folder would be built with two of them.
    setProgramFolder(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(GetExeDir(), dir.path());
    EXPECT_EQ(GetDataDir(), dir.path() + QStringLiteral("/data"));
    // An empty folder brings back a default, again without a slash at its end. It also keeps later
    // tests from seeing the path of a removed folder.
    setProgramFolder(QString());
    EXPECT_FALSE(GetExeDir().isEmpty());
    EXPECT_FALSE(GetExeDir().endsWith(u'/'));
}

TEST(FileRoutinesTest, FileSizeOfTheFirstMatchingFile)
{
    test::TempDir dir;
    // The three lengths differ, so the returned size tells which file was matched. b.dbf is
    // created first, yet a.DBF has to win by name and regardless of case.
    writeFile(dir.file(QStringLiteral("b.dbf")), QByteArray(7, 'x'));
    writeFile(dir.file(QStringLiteral("a.DBF")), QByteArray(3, 'x'));
    writeFile(dir.file(QStringLiteral("plain")), QByteArray(11, 'x'));
    QDir(dir.path()).mkdir(QStringLiteral("a.dir"));
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("b.dbf"))), 7);
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("*.dbf"))), 3); // a.DBF comes first
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("?.dbf"))), 3);
    // The pattern's dot does not demand one in the name: "plain" matches "pl*.*".
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("pl*.*"))), 11);
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("*.txt"))), 0);
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("missing"))), 0);
    // A folder does not count as a file, even when its exact name is given.
    EXPECT_EQ(GetFileSizeByName(dir.file(QStringLiteral("a.dir"))), 0);
}

TEST(FileRoutinesTest, CopyFileBlocksCopiesAcrossBlockBoundaries)
{
    test::TempDir dir;
    QByteArray data;
    // 6417 bytes, 17 past two stretches of 3200. The values repeat every 256 bytes, and 3200 is no
    // multiple of that, so a stretch written twice or left out changes the content.
    for (int i = 0; i < 3200 * 2 + 17; ++i)
        data.append(char(i * 7));
    writeFile(dir.file(QStringLiteral("src")), data);
    // If the old content were not cut off, 13583 of its bytes would remain behind the copy.
    writeFile(dir.file(QStringLiteral("dst")), QByteArray(20000, 'o')); // an old, longer destination
    EXPECT_TRUE(CopyFileBlocks(dir.file(QStringLiteral("src")), dir.file(QStringLiteral("dst"))));
    EXPECT_EQ(readFile(dir.file(QStringLiteral("dst"))), data);

    writeFile(dir.file(QStringLiteral("empty")), QByteArray());
    // An empty source is a success and still creates the destination.
    EXPECT_TRUE(CopyFileBlocks(dir.file(QStringLiteral("empty")), dir.file(QStringLiteral("empty2"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("empty2"))));

    // A missing source must not leave an empty destination behind, and the copy does not create
    // missing folders.
    EXPECT_FALSE(CopyFileBlocks(dir.file(QStringLiteral("missing")), dir.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x"))));
    EXPECT_FALSE(CopyFileBlocks(dir.file(QStringLiteral("src")), dir.file(QStringLiteral("no/such/folder/x"))));
}

TEST(FileRoutinesTest, CopyFileBlocksOntoItselfKeepsTheFile)
{
    // regression: creating the destination anew emptied a source of the same name
    test::TempDir dir;
    writeFile(dir.file(QStringLiteral("ledger.dbf")), "data");
    // The "/./" makes the two paths differ as text, so comparing the strings would not find that
    // they name one file.
    EXPECT_FALSE(CopyFileBlocks(dir.file(QStringLiteral("ledger.dbf")), dir.path() + QStringLiteral("/./ledger.dbf")));
    EXPECT_EQ(readFile(dir.file(QStringLiteral("ledger.dbf"))), QByteArray("data"));
}

TEST(FileRoutinesTest, DeleteFilesInDirKeepsSubfolders)
{
    test::TempDir dir;
    QDir root(dir.path());
    root.mkpath(QStringLiteral("sub/deeper"));
    writeFile(dir.file(QStringLiteral("a.txt")), "a");
    writeFile(dir.file(QStringLiteral(".hidden")), "h");
    writeFile(dir.file(QStringLiteral("sub/inner.txt")), "i");
    // The link itself must be deleted without following it; otherwise sub/inner.txt would be lost.
    QFile::link(dir.file(QStringLiteral("sub")), dir.file(QStringLiteral("link-to-sub")));
    DeleteFilesInDir(dir.path());
    // The Hidden and System flags are needed to notice a left-over dot file or a link whose target
    // is gone.
    EXPECT_EQ(root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("sub/inner.txt"))));
    DeleteFilesInDir(dir.file(QStringLiteral("missing"))); // nothing happens
}

TEST(FileRoutinesTest, ComputerNameAndAddress)
{
    EXPECT_FALSE(GetComputerNameStr().isEmpty());
    const QString ip = GetLocalIP();
    // A machine without a network may give no address. The pattern checks four groups of digits,
    // not their range.
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(ip).hasMatch()) << ip.toStdString();
    }
}

} // namespace
} // namespace ledra
