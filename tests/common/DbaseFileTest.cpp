/*
 * Tests the DBF table class by driving it through real files and comparing both its answers and
 * the raw bytes on disk. A table is created while the object is closed, with f_new and then
 * f_addfield; f_open then gives access to records, which are edited in a buffer and written back
 * by a move or by f_Close. Errors show up in three places that the tests check together: the
 * return value, lastError and the texts sent to the message sink. Most tests start from a small
 * ID/NAME table whose header is 97 bytes and whose records are 26 bytes long, and the offsets in
 * the checks follow from these two numbers.
 */
#include "common/dbase/DATABASEFILE.h"

#include "common/text/Cp936.h"
#include "support/TempDir.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <functional>

using ledra::DATABASEFILE;

namespace {

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Has to return void, because a fatal gtest assertion leaves the function with a plain return. The
// bytes are on disk once this returns, since the QFile closes itself at the end of the scope.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Reads a little-endian value. The casts to quint8 keep bytes from 0x80 up from turning negative
// where char is signed; 0xE9 0x03 gives 1001.
int u16(const QByteArray& b, int at)
{
    return quint8(b[at]) | (quint8(b[at + 1]) << 8);
}
quint32 u32(const QByteArray& b, int at)
{
    // The high half is widened before the shift, as shifting a value of 0x8000 or more by 16 would
    // not fit an int.
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}

// Gives each test a fresh directory and an empty message list. The sinks of all tables in a test
// feed the same list, so an empty list means that none of them complained.
class DbaseFile : public testing::Test {
protected:
    // The returned function holds a pointer to the fixture, so a table that uses it must not
    // outlive the test. It also checks the caption of every message, which spares the tests doing
    // so.
    DATABASEFILE::MessageSink sink()
    {
        return [this](const QString& text, const QString& caption) {
            messages.append(text);
            EXPECT_EQ(caption, QStringLiteral("D提示信息"));
        };
    }

    // The table of the examples: ID integer of 5, NAME character of 20.
    QString makeIdNameTable(const QString& name = QStringLiteral("t.dbf"))
    {
        const QString path = dir.file(name);
        DATABASEFILE t(sink());
        // EXPECT is used here because ASSERT cannot be used in a function that returns a value.
        // f_addfield takes no path: it extends the file that f_new on the same object has just
        // created, so the order of these calls matters.
        EXPECT_TRUE(t.f_new(path));
        EXPECT_EQ(t.f_addfield(QStringLiteral("ID"), u'n', 0, 5), 1);
        EXPECT_EQ(t.f_addfield(QStringLiteral("NAME"), u'C', 0, 20), 1);
        return path;
    }

    // The ID/NAME table with one record per (id, name).
    QString makeFilledTable(const QList<std::pair<int, QString>>& rows)
    {
        const QString path = makeIdNameTable();
        DATABASEFILE t(sink());
        EXPECT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("readwrite")), 0);
        // Each pass appends a blank record, which becomes the current one, and then fills it. The
        // next append or the final close puts the values into the file.
        for (const auto& [id, name] : rows) {
            EXPECT_EQ(t.f_appendblank(), 1);
            EXPECT_TRUE(t.ReplaceNoLongint(1, id));
            EXPECT_TRUE(t.ReplaceNoString(2, name));
        }
        // Closing writes the last record; its result is checked so that a failed write shows up
        // here and not in the test that uses the table.
        EXPECT_TRUE(t.f_Close());
        return path;
    }

    ledra::test::TempDir dir;
    QStringList messages;
};

TEST_F(DbaseFile, NewTableHasHeaderEndMarksAndNoFields)
{
    const QString path = dir.file(QStringLiteral("empty.dbf"));
    DATABASEFILE t(sink());
    ASSERT_TRUE(t.f_new(path));
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(t.path(), QStringLiteral("NOT OPEN"));

    const QByteArray b = readAll(path);
    // 32 bytes of header, the 0x0D that ends the field list and the 0x1A that ends the file.
    ASSERT_EQ(b.size(), 34);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(quint8(b[0]), 0x03);
    EXPECT_EQ(quint8(b[1]), today.year() % 100);
    EXPECT_EQ(quint8(b[2]), today.month());
    EXPECT_EQ(quint8(b[3]), today.day());
    EXPECT_EQ(u32(b, 4), 0u);
    // The header length covers the 0x0D but not the end mark. The record length is 1 even without
    // fields, for the deletion flag in front of each record.
    EXPECT_EQ(u16(b, 8), 33);
    EXPECT_EQ(u16(b, 10), 1);
    EXPECT_EQ(b.mid(12, 20), QByteArray(20, '\0'));
    EXPECT_EQ(b[32], '\x0D');
    EXPECT_EQ(b[33], '\x1A');

    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("empty.dbf"), QStringLiteral("READONLY")), 0);
    EXPECT_EQ(t.RecCount(), 0);
    EXPECT_EQ(t.fieldCount(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(DbaseFile, AddedFieldsGiveDescriptorsAndLengths)
{
    const QByteArray b = readAll(makeIdNameTable());
    // 32 bytes of header, two descriptors of 32, the 0x0D and the end mark: 32 + 64 + 1 + 1 = 98.
    // Each added field moves the two marks back by 32 bytes.
    ASSERT_EQ(b.size(), 98);
    EXPECT_EQ(u16(b, 8), 97);
    // One byte of deletion flag plus the field widths 5 and 20.
    EXPECT_EQ(u16(b, 10), 26);
    EXPECT_EQ(u32(b, 4), 0u);
    struct Expect {
        int at;
        QByteArray name;
        char type;
        int length;
    };
    // ID was added with a lower-case 'n', so the 'N' expected here shows that the type letter is
    // stored in upper case. Names fill 11 bytes and are padded with zeros.
    for (const Expect& e : {Expect{32, "ID", 'N', 5}, Expect{64, "NAME", 'C', 20}}) {
        EXPECT_EQ(b.mid(e.at, 11), e.name + QByteArray(11 - e.name.size(), '\0'));
        EXPECT_EQ(b[e.at + 11], e.type);
        EXPECT_EQ(b.mid(e.at + 12, 4), QByteArray(4, '\0'));
        EXPECT_EQ(quint8(b[e.at + 16]), e.length);
        EXPECT_EQ(quint8(b[e.at + 17]), 0);
        EXPECT_EQ(b.mid(e.at + 18, 14), QByteArray(14, '\0'));
    }
    EXPECT_EQ(b[96], '\x0D');
    EXPECT_EQ(b[97], '\x1A');
}

TEST_F(DbaseFile, FirstAppendPreExtendsAndLaterAppendsMoveTheEndMark)
{
    const QString path = makeIdNameTable();
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("readwrite")), 0);
    ASSERT_EQ(t.f_appendblank(), 1);
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_EQ(t.currentRecord(), QByteArray(26, ' '));
    // Read through a second handle while the table is still open, so an append has to reach the
    // file without waiting for f_Close.
    QByteArray b = readAll(path);
    // The first append reserves room for 1000 records. From then on the file size says nothing
    // about the number of records; the count in the header and the end mark do.
    EXPECT_EQ(b.size(), 97 + 1000 * 26);
    EXPECT_EQ(u32(b, 4), 1u);
    // The end mark stands right behind the single record, at 97 + 26 = 123, not at the end of the
    // reserved space.
    EXPECT_EQ(b[97 + 26], '\x1A');
    EXPECT_EQ(b.mid(97, 26), QByteArray(26, ' '));

    ASSERT_EQ(t.f_appendblank(), 1);
    ASSERT_EQ(t.f_appendblank(), 1);
    EXPECT_EQ(t.RecCount(), 3);
    b = readAll(path);
    EXPECT_EQ(u32(b, 4), 3u);
    // After three records the mark has moved to 97 + 78 = 175.
    EXPECT_EQ(b[97 + 3 * 26], '\x1A');
    EXPECT_TRUE(t.f_Close());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(DbaseFile, RecordsRoundTripInCodePage936)
{
    const QString name = QStringLiteral("小计ABC");
    const QString path = makeFilledTable({{7, name}, {-42, QStringLiteral("x")}, {12345, QString()}});

    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("readonly")), 0);
    EXPECT_EQ(t.RecCount(), 3);
    // Opening a table with records already makes the first one current, without a call to GotoTop.
    EXPECT_EQ(t.Recno(), 1);
    // Field names are found whatever their letter case; "name" and "Id" here stand for NAME and
    // ID.
    EXPECT_EQ(t.FieldNo(QStringLiteral("name")), 2);
    EXPECT_EQ(t.FieldNoLength(2), 20);
    EXPECT_EQ(t.FieldLongint(QStringLiteral("Id")), 7);
    const QByteArray encoded = ledra::cp936::encode(name);
    // NAME starts at offset 6, behind the flag and the five bytes of ID. The text takes 4 + 3 = 7
    // bytes, so 13 blanks follow.
    EXPECT_EQ(t.currentRecord().sliced(6, 20), encoded + QByteArray(20 - encoded.size(), ' '));
    // The flag byte, then the number aligned to the right in its five places.
    EXPECT_EQ(t.currentRecord().first(6), QByteArray("     7"));

    ASSERT_TRUE(t.f_go(2));
    EXPECT_EQ(t.FieldNOLongint(1), -42);
    // The last record follows from the record count; going by the file size would land in the
    // reserved blank space.
    ASSERT_TRUE(t.gotobottom());
    EXPECT_EQ(t.Recno(), 3);
    EXPECT_EQ(t.FieldNOLongint(1), 12345);
    ASSERT_TRUE(t.GotoTop());
    EXPECT_EQ(t.FieldNOLongint(1), 7);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(DbaseFile, ChangedRecordIsWrittenBackAndDatesTheHeader)
{
    const QString path = makeFilledTable({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    QByteArray b = readAll(path);
    // Puts an old date into the header, so that today's date can be told from the one written when
    // the table was made.
    b[1] = 99;
    b[2] = 1;
    b[3] = 1;
    writeAll(path, b);

    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    ASSERT_TRUE(t.f_go(2));
    ASSERT_TRUE(t.ReplaceLongint(QStringLiteral("ID"), 20));
    ASSERT_TRUE(t.GotoTop()); // the move writes record 2 back
    // 97 + 26 + 1 = 124 is where the ID of record 2 begins, behind the header, record 1 and the
    // flag.
    EXPECT_EQ(readAll(path).mid(97 + 26 + 1, 5), QByteArray("   20"));
    ASSERT_TRUE(t.ReplaceNoString(2, QStringLiteral("z")));
    ASSERT_TRUE(t.f_Close()); // closing writes record 1 and the dated header
    b = readAll(path);
    EXPECT_EQ(b.mid(97 + 6, 20), QByteArray("z") + QByteArray(19, ' '));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(quint8(b[1]), today.year() % 100);
    EXPECT_EQ(quint8(b[3]), today.day());
}

TEST_F(DbaseFile, FieldValuesAreCutPaddedOrRefused)
{
    makeFilledTable({{1, QStringLiteral("a")}});
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    // currentRecord gives a view of the record buffer; the copy taken here stays as it is when the
    // buffer changes.
    auto field = [&](int offset, int length) { return t.currentRecord().sliced(offset, length).toByteArray(); };

    ASSERT_TRUE(t.ReplaceNoLongint(1, 42));
    EXPECT_EQ(field(1, 5), QByteArray("   42"));
    // Six digits do not fit into five places. A number is refused and the old value stays, because
    // cutting digits would change it, whereas a text that is too long is cut.
    EXPECT_FALSE(t.ReplaceNoLongint(1, 123456));
    EXPECT_EQ(t.lastError(), 403);
    EXPECT_EQ(field(1, 5), QByteArray("   42"));

    ASSERT_TRUE(t.ReplaceNoString(2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")));
    EXPECT_EQ(field(6, 20), QByteArray("ABCDEFGHIJKLMNOPQRST"));
    // 21 bytes: the tenth Chinese character does not fit and is not cut in half.
    ASSERT_TRUE(t.ReplaceNoString(2, QStringLiteral("A合计合计合计合计合计")));
    EXPECT_EQ(field(6, 20), ledra::cp936::encode(QStringLiteral("A合计合计合计合计合")) + ' ');

    // A single message in the whole test: the refused number is reported, the two shortened texts
    // are not.
    EXPECT_EQ(messages, QStringList{QStringLiteral("文件") + dir.file(QStringLiteral("t.dbf")) + QStringLiteral("字段值超出范围1!")});
}

TEST_F(DbaseFile, FieldErrorsReportTheirCodeAndText)
{
    makeFilledTable({{1, QStringLiteral("a")}});
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    const QString prefix = QStringLiteral("文件") + dir.file(QStringLiteral("t.dbf"));
    struct Case {
        std::function<bool()> op;
        int code;
        QString text;
    };
    // The calls are stored and run one by one in the loop, so each meets the state the previous
    // one left. ReplaceLongint with "NAME" reports field 2, since a known name is first turned
    // into its number; an unknown name is reported as given.
    const Case cases[] = {
        {[&] { return t.FieldNo(QStringLiteral("nope")) == -1; }, 401, QStringLiteral("字段不存在nope!")},
        {[&] { return t.FieldNoLength(3) == -1; }, 401, QStringLiteral("字段不存在3!")},
        {[&] { return t.FieldNOLongint(0) == -1; }, 401, QStringLiteral("字段不存在0!")},
        {[&] { return t.FieldNOLongint(2) == -1; }, 402, QStringLiteral("字段类型不匹配2!")},
        {[&] { return !t.ReplaceNoString(1, QStringLiteral("x")); }, 402, QStringLiteral("字段类型不匹配1!")},
        {[&] { return !t.ReplaceLongint(QStringLiteral("NAME"), 1); }, 402, QStringLiteral("字段类型不匹配2!")},
        {[&] { return t.FieldLongint(QStringLiteral("QTY")) == -1; }, 401, QStringLiteral("字段不存在QTY!")},
    };
    for (const Case& c : cases) {
        // The sink only appends, so the list is emptied to compare exactly the message of this
        // case.
        messages.clear();
        EXPECT_TRUE(c.op()) << c.text.toStdString();
        EXPECT_EQ(t.lastError(), c.code) << c.text.toStdString();
        EXPECT_EQ(messages, QStringList{prefix + c.text});
    }
    EXPECT_EQ(t.FieldNo(QStringLiteral("ID")), 1);
    // A call that succeeds resets the error left by the one before.
    EXPECT_EQ(t.lastError(), 0);
}

TEST_F(DbaseFile, MovesOutsideTheRecordsReportAndHoldABlankRecord)
{
    const QString path = makeFilledTable({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    const qint64 size = QFileInfo(path).size();
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    const QString prefix = QStringLiteral("文件") + path;

    ASSERT_TRUE(t.f_go(2));
    // A number below 1 is reported but still returns true and ends on record 1, so the return
    // value alone does not reveal the correction.
    EXPECT_TRUE(t.f_go(0));
    EXPECT_EQ(t.lastError(), 222);
    EXPECT_EQ(t.Recno(), 1);
    EXPECT_EQ(t.FieldNOLongint(1), 1);
    EXPECT_EQ(messages, QStringList{prefix + QStringLiteral("_GO_0-RECCOUNT_2!")});

    messages.clear();
    // Record 3 of 2 is one past the end, the place the next append would take. It is allowed
    // without a message and shows a blank record.
    EXPECT_TRUE(t.f_go(3));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(t.currentRecord(), QByteArray(26, ' '));
    // Further out the move is reported, yet the object stays at record 9 instead of being pulled
    // back.
    EXPECT_TRUE(t.f_go(9));
    EXPECT_EQ(t.Recno(), 9);
    EXPECT_EQ(messages, QStringList{prefix + QStringLiteral("_GO_9-RECCOUNT_2!")});
    // A record outside the table is never written.
    EXPECT_TRUE(t.ReplaceNoLongint(1, 99));
    EXPECT_TRUE(t.f_Close());
    EXPECT_EQ(QFileInfo(path).size(), size);
}

TEST_F(DbaseFile, OperationsOnAClosedObjectReportNotOpen)
{
    DATABASEFILE t(sink());
    struct Case {
        std::function<bool()> op;
        const char* label;
    };
    // The failure value depends on the call: false, 0 or -1. FieldNOLongint gives 0 on a closed
    // object but -1 for a missing field of an open one, so a caller needs lastError to tell these
    // from real values.
    const Case cases[] = {
        {[&] { return !t.f_Close(); }, "f_Close"},
        {[&] { return t.FieldNo(QStringLiteral("ID")) == -1; }, "FieldNo"},
        {[&] { return !t.f_go(1); }, "f_go,line_734"},
        {[&] { return !t.GotoTop(); }, "GotoTop"},
        {[&] { return !t.gotobottom(); }, "gotobottom"},
        {[&] { return t.Recno() == 0; }, "Recno"},
        {[&] { return t.RecCount() == 0; }, "RecCount"},
        {[&] { return t.FieldNoLength(1) == -1; }, "FieldNoLength"},
        {[&] { return t.FieldNOLongint(1) == 0; }, "FieldNOLongint"},
        {[&] { return t.FieldLongint(QStringLiteral("ID")) == 0; }, "FieldLongint"},
        {[&] { return !t.ReplaceNoString(1, QString()); }, "ReplaceNoString"},
        {[&] { return !t.ReplaceLongint(QStringLiteral("ID"), 1); }, "ReplaceLongint"},
        {[&] { return t.f_appendblank() == 0; }, "f_appendblank,line_1279"},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_TRUE(c.op()) << c.label;
        EXPECT_EQ(t.lastError(), 102) << c.label;
        // The label is fixed text inside the message and has to match letter for letter. There is
        // exactly one message per call, so calls that take a field name check for an open table
        // before they look the name up.
        EXPECT_EQ(messages, QStringList{QStringLiteral("文件NOT OPEN没有打开") + QLatin1String(c.label) + u'!'});
    }
}

TEST_F(DbaseFile, OperationsOfAClosedObjectRefuseAnOpenOne)
{
    const QString path = makeIdNameTable();
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    const QString prefix = QStringLiteral("文件") + path + QStringLiteral("已经打开");
    // The second open fails and must leave the first one in place, which the field count at the
    // end confirms.
    EXPECT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), -5);
    EXPECT_FALSE(t.f_new(dir.file(QStringLiteral("other.dbf"))));
    EXPECT_EQ(t.f_addfield(QStringLiteral("X"), u'C', 0, 1), 0);
    EXPECT_EQ(t.lastError(), 101);
    EXPECT_EQ(messages,
              (QStringList{prefix + QStringLiteral("f_open,line_303!"), prefix + QStringLiteral("f_new,line_1435!"),
                           prefix + QStringLiteral("f_addfield,line_1465!")}));
    // The refusal has to come before the new file is created.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("other.dbf"))));
    EXPECT_EQ(t.fieldCount(), 2);
}

TEST_F(DbaseFile, DamagedFilesAreRefused)
{
    const QByteArray good = readAll(makeFilledTable({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}}));
    // Replaces as many bytes as it is given, so the file keeps its size and just the chosen header
    // value changes.
    auto patched = [&](int at, QByteArray bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        int code;
        const char* detailEnd;
    };
    // Values with zero bytes need an explicit length, since a C string ends at the first zero. A
    // count of 0x3E9 = 1001 is one too many: 97 + 1001 * 26 = 26123, while the file has 26097
    // bytes. In the last row NAME becomes 255 wide, and 1 + 5 + 255 no longer agrees with the
    // record length of 26. A wrong type letter has its own code, 404.
    const Case cases[] = {
        {"version 0x83", patched(0, "\x83"), 105, "the 03 is 131!"},
        {"shorter than a header", good.first(10), 105, "the 03 is 3!"},
        {"empty file", QByteArray(), 105, "the 03 is 0!"},
        {"header length 32", patched(8, QByteArray("\x20\x00", 2)), 105, "header length 32!"},
        {"record length 0", patched(10, QByteArray("\x00\x00", 2)), 105, "record length 0!"},
        {"count past the end", patched(4, QByteArray("\xE9\x03\x00\x00", 4)), 105, "file size 26097!"},
        {"count 0xFFFFFFFF", patched(4, "\xFF\xFF\xFF\xFF"), 105, "file size 26097!"},
        {"header length past the end", patched(8, "\xFF\xFF"), 105, "file size 26097!"},
        {"descriptors only half there", good.first(48), 105, "file size 48!"},
        {"type letter D", patched(32 + 11, "D"), 404, "字段类型无效!"},
        {"fields longer than the record", patched(64 + 16, "\xFF"), 105, "record length 26!"},
    };
    for (const Case& c : cases) {
        messages.clear();
        const QString path = dir.file(QStringLiteral("bad.dbf"));
        writeAll(path, c.bytes);
        // A new object per case, so no state from an earlier failure can influence the next one.
        DATABASEFILE t(sink());
        EXPECT_EQ(t.f_open(dir.path(), QStringLiteral("bad.dbf"), QStringLiteral("READONLY")), -5) << c.what;
        EXPECT_EQ(t.lastError(), c.code) << c.what;
        EXPECT_FALSE(t.isOpen()) << c.what;
        EXPECT_EQ(t.path(), QStringLiteral("NOT OPEN"));
        // Fatal on purpose, because the checks below index the first message.
        ASSERT_EQ(messages.size(), 1) << c.what;
        // The message names the file although path() is already back to "NOT OPEN".
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("文件") + path)) << c.what;
        EXPECT_TRUE(messages[0].endsWith(QString::fromUtf8(c.detailEnd))) << c.what << ": " << messages[0].toStdString();
        if (c.code == 105) {
            EXPECT_TRUE(messages[0].contains(QStringLiteral("不是DBF文件 "))) << c.what;
        }
    }
}

TEST_F(DbaseFile, OpenReportsMissingFilesAndUnopenablePaths)
{
    DATABASEFILE t(sink());
    // The directory is passed with a slash at its end, yet the path in the message has no doubled
    // one.
    EXPECT_EQ(t.f_open(dir.path() + u'/', QStringLiteral("none.dbf"), QStringLiteral("rw")), -2);
    EXPECT_EQ(t.lastError(), 103);
    EXPECT_EQ(messages, QStringList{QStringLiteral("文件") + dir.file(QStringLiteral("none.dbf")) + QStringLiteral("不存在!")});

    messages.clear();
    // A directory passes the check for existence but cannot be opened as a file. This gives -5
    // with code 804 and, unlike a missing file, no message, so the caller has to look at
    // lastError.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.dbf")));
    for (const char* mode : {"rw", "READONLY"}) {
        EXPECT_EQ(t.f_open(dir.path(), QStringLiteral("sub.dbf"), QLatin1String(mode)), -5) << mode;
        EXPECT_EQ(t.lastError(), 804) << mode;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DbaseFile, OneWriterAtATimeAndReadersBeside)
{
    makeFilledTable({{1, QStringLiteral("a")}});
    DATABASEFILE writer(sink()), second(sink()), reader(sink());
    ASSERT_EQ(writer.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
    // A table already held by a writer is refused with the same code as an unopenable path, while
    // a reader gets in beside the writer.
    EXPECT_EQ(second.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), -5);
    EXPECT_EQ(second.lastError(), 804);
    EXPECT_EQ(reader.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("READONLY")), 0);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_TRUE(writer.f_Close());
    // The object whose open failed before can be used again as soon as the writer has closed, even
    // with the reader still open.
    EXPECT_EQ(second.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("rw")), 0);
}

TEST_F(DbaseFile, WritesOfAReadOnlyTableAreRefused)
{
    const QString path = makeFilledTable({{1, QStringLiteral("a")}, {2, QStringLiteral("b")}});
    const QByteArray before = readAll(path);
    DATABASEFILE t(sink());
    ASSERT_EQ(t.f_open(dir.path(), QStringLiteral("t.dbf"), QStringLiteral("ReadOnly")), 0);
    // Succeeds on a read-only table because it changes just the buffer; the refusal comes when the
    // move tries to write the record back.
    ASSERT_TRUE(t.ReplaceNoLongint(1, 5));
    EXPECT_FALSE(t.f_go(2));
    EXPECT_EQ(t.lastError(), 106);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("文件") + path + QStringLiteral("只读，不能写!"));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("I/O Error "))) << messages[1].toStdString();
    // 26 is the length of the record that could not be written.
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("文件") + path + QStringLiteral("写错误\r26 ")));
    EXPECT_TRUE(messages[2].endsWith(QStringLiteral("recno1modeReadOnly!"))) << messages[2].toStdString();
    // The move returned false, but the position has changed all the same.
    EXPECT_EQ(t.Recno(), 2);

    messages.clear();
    EXPECT_EQ(t.f_appendblank(), 0);
    EXPECT_EQ(t.lastError(), 106);
    EXPECT_EQ(messages.size(), 3);
    // The failed append must not leave a raised record count behind.
    EXPECT_EQ(t.RecCount(), 2);
    EXPECT_TRUE(t.f_Close());
    // Compares the whole file, so the header has to be unchanged as well.
    EXPECT_EQ(readAll(path), before);
}

TEST_F(DbaseFile, CreatingRefusesDirectoriesAndUnreadableFields)
{
    DATABASEFILE t(sink());
    const QString sub = dir.file(QStringLiteral("sub"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(t.f_new(sub));
    EXPECT_EQ(t.lastError(), 106);
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("文件") + sub + QStringLiteral("是一个目录!"));
    EXPECT_TRUE(QFileInfo(sub).isDir());

    const QString path = dir.file(QStringLiteral("n.dbf"));
    writeAll(path, QByteArray(100, 'x')); // an old file is replaced
    ASSERT_TRUE(t.f_new(path));
    EXPECT_EQ(QFileInfo(path).size(), 34);
    messages.clear();
    EXPECT_EQ(t.f_addfield(QStringLiteral("D"), u'D', 0, 8), 0);
    EXPECT_EQ(t.lastError(), 404);
    // The descriptor keeps the length in a single byte, so 300 cannot be stored.
    EXPECT_EQ(t.f_addfield(QStringLiteral("W"), u'C', 0, 300), 0);
    EXPECT_EQ(t.lastError(), 403);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(t.f_addfield(QStringLiteral("LONGFIELDNAME"), u'c', 0, 4), 1);
    // 34 + 32 = 66: just the accepted field has made the file grow, and the two refused ones have
    // left nothing behind.
    EXPECT_EQ(readAll(path).size(), 66);
    EXPECT_EQ(t.f_open(dir.path(), QStringLiteral("n.dbf"), QStringLiteral("rw")), 0);
    // The name is cut to ten characters, which leaves a closing zero in the 11 bytes of the
    // descriptor.
    EXPECT_EQ(t.FieldNo(QStringLiteral("longfieldn")), 1);
}

} // namespace
