/*
 * Splits files of known content into numbered pieces, joins them again and compares both the bytes
 * and the folder listing. Each test works in a temporary folder of its own, so a listing shows
 * exactly what a split or join created, kept or removed. The piece names carry the order and the
 * end: the last digits count from 01, and the leading digit is 0 for a piece with a successor and
 * 1 for the last one. SplitFile reports the number of pieces, JoinFiles 0 for success and -1 for
 * failure.
 */
#include "common/routines/FilePieces.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using ledra::JoinFiles;
using ledra::kFilePieceSize;
using ledra::SplitFile;

namespace {

// The bytes repeat only after 251 positions, and two seeds such as 1 and 2 differ at every offset,
// so shifted or left-over data shows in a comparison. The array starts uninitialized; the loop has
// to fill every byte.
QByteArray pattern(qint64 size, int seed = 0)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + seed) % 251);
    return data;
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed on
// return, so the next call sees all bytes.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Subfolders and hidden files are not listed; the name order makes the result comparable with a
// fixed list.
QStringList files(const ledra::test::TempDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(FilePieces, SplitsAtThePieceSizeAndJoinsBack)
{
    struct Case {
        qint64 size;
        QStringList pieces;
    };
    // The sizes sit on both sides of the limit: a full piece stays alone as bak.101, one byte more
    // gives bak.001 and bak.102. Twelve pieces show that the count goes on in two digits, up to
    // bak.112.
    const Case cases[] = {
        {1, {"bak.101"}},
        {kFilePieceSize, {"bak.101"}},
        {kFilePieceSize + 1, {"bak.001", "bak.102"}},
        {11 * kFilePieceSize + 5,
         {"bak.001", "bak.002", "bak.003", "bak.004", "bak.005", "bak.006", "bak.007", "bak.008", "bak.009", "bak.010", "bak.011",
          "bak.112"}},
    };
    for (const Case& c : cases) {
        ledra::test::TempDir dir;
        const QByteArray data = pattern(c.size);
        writeFile(dir.file("bak.dat"), data);
        ASSERT_EQ(SplitFile(dir.path(), "bak", "dat"), c.pieces.size()) << c.size;
        // With the source gone the listing holds pieces only, and the join has to build the file
        // from them.
        QFile::remove(dir.file("bak.dat"));
        EXPECT_EQ(files(dir), c.pieces);
        EXPECT_EQ(QFile(dir.file(c.pieces.first())).size(), std::min(c.size, kFilePieceSize));

        ASSERT_EQ(JoinFiles(dir.path(), "bak", "dat"), 0) << c.size;
        EXPECT_TRUE(readFile(dir.file("bak.dat")) == data) << c.size;
    }
}

TEST(FilePieces, EmptyOrMissingFileGivesNoPieces)
{
    ledra::test::TempDir dir;
    writeFile(dir.file("e.dat"), {});
    EXPECT_EQ(SplitFile(dir.path(), "e", "dat"), 0);
    EXPECT_EQ(SplitFile(dir.path(), "missing", "dat"), 0);
    EXPECT_EQ(files(dir), QStringList({"e.dat"}));
    EXPECT_EQ(JoinFiles(dir.path(), "missing", "dat"), -1);
}

// Regression: pieces of an earlier, longer split were joined into a new backup.
TEST(FilePieces, SplitRemovesStalePiecesOfTheSameName)
{
    ledra::test::TempDir dir;
    writeFile(dir.file("bak.dat"), pattern(3 * kFilePieceSize, 1));
    ASSERT_EQ(SplitFile(dir.path(), "bak", "dat"), 3);
    // Names that merely resemble pieces: one has a longer extension, the other a different base
    // name. Both must survive the next split.
    writeFile(dir.file("bak.001x"), "keep");
    writeFile(dir.file("other.002"), "keep");

    const QByteArray small = pattern(kFilePieceSize + 10, 2);
    writeFile(dir.file("bak.dat"), small);
    ASSERT_EQ(SplitFile(dir.path(), "bak", "dat"), 2);
    // The first split made bak.001, bak.002 and bak.103. The second overwrites bak.001, adds
    // bak.102 and has to remove the other two.
    EXPECT_EQ(files(dir), QStringList({"bak.001", "bak.001x", "bak.102", "bak.dat", "other.002"}));
    QFile::remove(dir.file("bak.dat"));
    ASSERT_EQ(JoinFiles(dir.path(), "bak", "dat"), 0);
    EXPECT_TRUE(readFile(dir.file("bak.dat")) == small);
}

TEST(FilePieces, FailedJoinLeavesTheTargetAlone)
{
    struct Case {
        const char* what;
        qint64 first;
        qint64 last;
        bool dropLast;
    };
    // Each case breaks one rule: the last piece must exist, a piece before it must have exactly
    // the full size, and the last must hold between one byte and the full size.
    const Case cases[] = {
        {"missing last piece", kFilePieceSize, 10, true},
        {"short middle piece", kFilePieceSize - 1, 10, false},
        {"oversized last piece", kFilePieceSize, kFilePieceSize + 1, false},
        {"empty last piece", kFilePieceSize, 0, false},
    };
    for (const Case& c : cases) {
        ledra::test::TempDir dir;
        writeFile(dir.file("bak.dat"), "previous backup");
        writeFile(dir.file("bak.001"), pattern(c.first));
        if (!c.dropLast)
            writeFile(dir.file("bak.102"), pattern(c.last));
        EXPECT_EQ(JoinFiles(dir.path(), "bak", "dat"), -1) << c.what;
        EXPECT_EQ(readFile(dir.file("bak.dat")), "previous backup") << c.what;
        // The old target and bak.001 remain, plus bak.102 where it was written.
        EXPECT_EQ(files(dir).size(), c.dropLast ? 2 : 3) << c.what << ": no temporary file is left";
    }
}

TEST(FilePieces, NamesStayPlainFileNamesInTheFolder)
{
    ledra::test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString sub = dir.file("sub");
    writeFile(sub + "/evil.dat", pattern(100));
    // Folder parts are dropped from the name and the extension, which leaves evil.dat inside the
    // given folder.
    EXPECT_EQ(SplitFile(sub, "../../evil", "x/../dat"), 1);
    EXPECT_TRUE(QFile::exists(sub + "/evil.101"));
    EXPECT_EQ(files(dir), QStringList());
    QFile::remove(sub + "/evil.dat");
    // A backslash separates folders here as well, even where the platform allows it in a file
    // name.
    EXPECT_EQ(JoinFiles(sub, "..\\evil", "dat"), 0);
    EXPECT_TRUE(QFile::exists(sub + "/evil.dat"));

    // Names that reduce to nothing, and an extension that a piece would overwrite.
    writeFile(sub + "/p.001", pattern(10));
    EXPECT_EQ(SplitFile(sub, "..", "dat"), 0);
    EXPECT_EQ(SplitFile(sub, "evil", "sub/"), 0);
    EXPECT_EQ(SplitFile(sub, "p", "001"), 0);
    // 101 is the form of a last piece, so it is refused as a target just as 001 is refused as a
    // source.
    EXPECT_EQ(JoinFiles(sub, "p", "101"), -1);
    EXPECT_EQ(readFile(sub + "/p.001"), pattern(10));
}
