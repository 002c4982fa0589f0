/*
 * Checks the report workbook's Excel writer and reader against byte layouts built by hand, against
 * each other and against Python's xlrd. Small builders chain little-endian fields into BIFF
 * records, and two container functions wrap a record stream in a compound document, one with
 * 512-byte sectors and a mini stream, the other with 4096-byte sectors. Of the two sample books,
 * the small one is compared with hand-built bytes, while the rich one is saved, reloaded, damaged
 * and exported. Order matters in the builders, because string indexes, font numbers and stream
 * offsets follow from what was appended before.
 */
#include "report/engine/file/CompoundFile.h"
#include "report/engine/file/ExcelFileReader.h"
#include "report/engine/file/ExcelFileWriter.h"
#include "report/engine/workbook/SheetBook.h"

#include "common/error/UserError.h"

#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace ledra::report {
namespace {

// ---- an independent statement of the layouts, for the golden bytes -----------

struct Bytes {
    // Each method appends here and returns the object, so a chain of calls reads in the order of
    // the fields on disk.
    QByteArray b;
    Bytes& u8(unsigned v)
    {
        // The cast keeps the low eight bits, so u8(0x1FF) appends FF.
        b.append(char(v));
        return *this;
    }
    // Low byte first: the record number 0x0809 is stored as 09 08.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& f64(double v)
    {
        // memcpy takes the bit pattern without breaking the aliasing rules. The low half goes
        // first, so 12.5 (0x4029000000000000) ends in the bytes 29 40.
        quint64 x;
        std::memcpy(&x, &v, 8);
        return u32(quint32(x)).u32(quint32(x >> 32));
    }
    // Appends bare UTF-16 units with neither length nor terminator; callers that need a count
    // write it themselves.
    Bytes& wide(const QString& s)
    {
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
    Bytes& zeros(int n)
    {
        b.append(QByteArray(n, '\0'));
        return *this;
    }
};

// The size field counts the body only, not the four header bytes: a body of two zero bytes under
// 0x0012 gives 12 00 02 00 00 00. The field has 16 bits, so a body must stay below 65536 bytes.
QByteArray record(unsigned number, const QByteArray& body)
{
    return Bytes().u16(number).u16(unsigned(body.size())).b + body;
}

// Type 5 opens the workbook globals and 0x10 a sheet; the remaining fields are the same for both.
QByteArray bofBody(unsigned type)
{
    return Bytes().u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0xC9).u32(6).b;
}

// The height is in twentieths of a point, so 180 means 9 pt. The name length counts characters,
// not bytes: 宋体 gives 2, then the flag 1 for 16-bit characters, then four bytes.
QByteArray fontBody(unsigned height, unsigned colour, const QString& name)
{
    return Bytes().u16(height).u16(0).u16(colour).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(unsigned(name.size())).u8(1).wide(name).b;
}

// In the protection word, 0xFFF5 marks a style XF with the locked bit set, 0xFFF4 the same with
// that bit clear, and 0x0001 a locked cell XF whose parent is XF 0.
QByteArray reportXf(unsigned font, unsigned format, unsigned protection, unsigned byte9)
{
    return Bytes().u16(font).u16(format).u16(protection).u8(0x20).u8(0).u8(0).u8(byte9).zeros(14).u16(0x20C0).b;
}

// A cell XF of a style without borders or fill: edge colours automatic (64).
QByteArray plainCellXf(unsigned font)
{
    // The edge colours are 7-bit fields, at bits 0, 7, 16 and 23 of the 32-bit word and at bits 0
    // and 7 of the word after it. The value 64 has to be shifted into each one, since a zero field
    // would name colour 0 instead of the automatic colour.
    return Bytes()
        .u16(font)
        .u16(0)
        .u16(1)
        .u8(0x20)
        .u8(0)
        .u8(0)
        .u8(0xFC)
        .u16(0)
        .u32(0)
        .u32(64u | 64u << 7 | 64u << 16 | 64u << 23)
        .u16(64u | 64u << 7)
        .u8(0)
        .u8(0)
        .u16(0)
        .b;
}

// Character count, then flag 1 for 16-bit characters, then the text: 总额 takes 2 + 1 + 4 = 7 bytes.
QByteArray sstString(const QString& s)
{
    return Bytes().u16(unsigned(s.size())).u8(1).wide(s).b;
}

// The compound document of a stream shorter than 4096 bytes.
QByteArray miniContainer(const QByteArray& stream)
{
    // Rounds up to whole 512-byte sectors: 3000 bytes become 3072, that is six sectors.
    const int padded = int((stream.size() + 511) / 512 * 512);
    Bytes h;
    // The fields up to DIFAT[0] fill 80 bytes. They put the FAT in sector 0, the directory in
    // sector 1 and the mini FAT in sector 2, and they set 4096 as the length below which a stream
    // lives in the mini stream.
    h.u32(0xE011CFD0)
        .u32(0xE11AB1A1)
        .zeros(16)
        .u16(0x3E)
        .u16(3)
        .u16(0xFFFE)
        .u16(9)
        .u16(6)
        .zeros(6)
        .u32(0)
        .u32(1)
        .u32(1)
        .u32(0)
        .u32(4096)
        .u32(2)
        .u32(1)
        .u32(0xFFFFFFFE)
        .u32(0)
        .u32(0);
    // The 108 unused DIFAT slots bring the header to exactly 512 bytes (80 + 108 * 4); sector 0
    // starts right after it.
    for (int i = 1; i < 109; ++i)
        h.u32(0xFFFFFFFF);
    Bytes fat;
    // Sector 0 is marked as a FAT sector; the directory and the mini FAT are chains of one sector
    // each, so both hold the end mark.
    fat.u32(0xFFFFFFFD).u32(0xFFFFFFFE).u32(0xFFFFFFFE);
    // The mini stream starts at sector 3, and each entry names the next sector. With six sectors
    // the entries 3 to 8 hold 4, 5, 6, 7, 8 and the end mark.
    for (int s = 0; s < padded / 512; ++s)
        fat.u32(s + 1 < padded / 512 ? 3 + s + 1 : 0xFFFFFFFE);
    while (fat.b.size() < 512)
        fat.u32(0xFFFFFFFF);
    // Builds one 128-byte directory entry. The name field is fixed at 64 bytes, and its length is
    // in bytes with the terminating zero included, so "Workbook" gives 18. A name longer than 31
    // characters would not fit.
    const auto entry = [](const QString& name, unsigned type, unsigned colour, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        e.wide(name)
            .zeros(64 - 2 * int(name.size()))
            .u16(unsigned(2 * name.size() + 2))
            .u8(type)
            .u8(colour)
            .u32(0xFFFFFFFF)
            .u32(0xFFFFFFFF)
            .u32(child)
            .zeros(16 + 4 + 16)
            .u32(start)
            .u32(size)
            .u32(0);
        return e.b;
    };
    // The two start fields count in different units. The root entry owns the mini stream and gives
    // its first regular sector, 3, with the padded size, while "Workbook" starts at mini sector 0
    // and gives the true stream length.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 0, 1, 3, quint32(padded))
        + entry(QStringLiteral("Workbook"), 2, 1, 0xFFFFFFFF, 0, quint32(stream.size()));
    dir.append(QByteArray(512 - dir.size(), '\0'));
    Bytes mini;
    // The mini FAT chains 64-byte pieces: 3000 bytes need 47. A stream below 4096 bytes needs at
    // most 64 entries, so the one sector with its 128 entries is enough.
    const int miniSectors = int((stream.size() + 63) / 64);
    for (int i = 0; i < miniSectors; ++i)
        mini.u32(i + 1 < miniSectors ? quint32(i + 1) : 0xFFFFFFFE);
    while (mini.b.size() < 512)
        mini.u32(0xFFFFFFFF);
    return h.b + fat.b + dir + mini.b + stream + QByteArray(padded - stream.size(), '\0');
}

// A small book: a text, a number, a formula cell and a key cell, both report texts.
void fillSmallBook(TcxSpreadSheetBook& book)
{
    TcxSSBookSheet& s = book.sheet(0);
    s.setCaption(QStringLiteral("格式页"));
    // Cells are addressed column first, so (1, 0) is B1. The records further down store the row
    // first.
    s.setText(0, 0, QStringLiteral("总额"));
    s.setText(1, 0, QStringLiteral("12.5"));
    s.setText(0, 1, QStringLiteral("A1+1"), false);
    s.setKind(0, 1, ckFormula);
    s.cellObject(0, 1).displayText = QStringLiteral("公式单元");
    s.setKind(1, 1, ckKey);
    s.cellObject(1, 1).keyCode = 3;
    book.cellListText = QStringLiteral("KeyType[3]=Col=1,Row=1\r\n");
    book.propertyListText = QStringLiteral("_PAGESETUP=x\r\n");
}

// Builds the whole stream that the writer must produce for the small book. Without the own
// records, the two report texts also drop out of the string table and only four strings remain.
QByteArray expectedSmallStream(bool withOwnRecords)
{
    // The order is the index order used by the cell records: 0 and 1 belong to A1, 2 and 3 to the
    // formula cell in A2, 4 and 5 to the key list and the property list.
    const QString strings[] = {QStringLiteral("总额"),
                               QStringLiteral("dtNone"),
                               QStringLiteral("A1+1"),
                               QStringLiteral("公式单元"),
                               QStringLiteral("KeyType[3]=Col=1,Row=1\r\n"),
                               QStringLiteral("_PAGESETUP=x\r\n")};
    const int stringCount = withOwnRecords ? 6 : 4;
    QByteArray head;
    head += record(0x0809, bofBody(5));
    head += record(0x013D, Bytes().u16(1).b);
    head += record(0x003D, Bytes().u16(480).u16(105).u16(17100).u16(9855).u16(0x38).u16(0).u16(0).u16(1).u16(600).b);
    // BIFF skips font index 4, so these four records are fonts 0 to 3 and the next one is font 5.
    for (int i = 0; i < 4; ++i)
        head += record(0x0031, fontBody(200, 0x7FFF, QStringLiteral("Arial")));
    head += record(0x0031, fontBody(180, 8, QStringLiteral("宋体")));  // the default style's font: 5
    head += record(0x0031, fontBody(180, 10, QStringLiteral("宋体"))); // the key cell's red font: 6
    // Number formats of the file's own start at 164. The 16-bit length must match the text: 8
    // characters here, 12 in the next format, where each backslash counts as one.
    head += record(0x041E, Bytes().u16(164).u16(8).u8(0).b + "dd/mm/yy");
    head += record(0x041E, Bytes().u16(165).u16(12).u8(0).b + "dd\\.mmmm\\.yy");
    for (int i = 0; i <= 16; ++i) {
        if (i == 0)
            head += record(0x00E0, reportXf(0, 0, 0xFFF5, 0x00));
        else if (i <= 2)
            head += record(0x00E0, reportXf(1, 0, 0xFFF5, 0xF4));
        else if (i <= 4)
            head += record(0x00E0, reportXf(2, 0, 0xFFF5, 0xF4));
        else if (i <= 14)
            head += record(0x00E0, reportXf(0, 0, 0xFFF5, 0xF4));
        else if (i == 15)
            head += record(0x00E0, reportXf(5, 0, 0x0001, 0x00)); // takes the default style's font
        else
            head += record(0x00E0, reportXf(1, 43, 0xFFF4, 0xF8)); // locked bit opposite to the default's
    }
    head += record(0x00E0, plainCellXf(5)); // 17: the default style
    head += record(0x00E0, plainCellXf(6)); // 18: the key cell
    Bytes palette;
    palette.u16(56);
    // Each colour is written from bits 16-23 down to bits 0-7, followed by a zero byte.
    for (std::uint32_t c : TcxSpreadSheetBook::defaultPalette())
        palette.u8(c >> 16).u8((c >> 8) & 0xFF).u8(c & 0xFF).u8(0);
    head += record(0x0092, palette.b);
    for (auto [xf, style] : {std::pair{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}})
        head += record(0x0293, Bytes().u16(unsigned(xf) | 0x8000).u8(unsigned(style)).u8(0xFF).b);
    // The position is remembered because this record holds the stream offset of the sheet, which
    // is known only when the globals are complete. A zero stands in until then.
    const qsizetype boundSheetAt = head.size();
    head += record(0x0085, Bytes().u32(0).u8(0).u8(0).u8(3).u8(1).wide(QStringLiteral("格式页")).b);
    head += record(0x01AE, Bytes().u16(1).u16(0x0401).b);
    head += record(0x0017, Bytes().u16(1).u16(0).u16(0).u16(0).b);
    head += record(0x0012, Bytes().u16(0).b);
    const qsizetype sstAt = head.size();
    Bytes sst;
    // Total and distinct count are equal, as no string occurs twice.
    sst.u32(quint32(stringCount)).u32(quint32(stringCount));
    for (int i = 0; i < stringCount; ++i)
        sst.b += sstString(strings[i]);
    head += record(0x00FC, sst.b);
    // One group of up to 8 strings covers this table. Its first string lies 12 bytes after the
    // start of the table's record: 4 bytes of record header and two 4-byte counts.
    head += record(0x00FF, Bytes().u16(8).u32(quint32(sstAt + 12)).u16(12).u16(0).b);
    head += record(0x000A, {});

    QByteArray page;
    page += record(0x0809, bofBody(0x10));
    page += record(0x020B, QByteArray(16, '\0'));
    // First row and one past the last, then the same for columns: two rows and two columns in use.
    page += record(0x0200, Bytes().u32(0).u32(2).u16(0).u16(2).u16(0).b);
    page += record(0x023E, Bytes().u16(0x06B6).zeros(16).b);
    page += record(0x000F, Bytes().u16(1).b);
    page += record(0x0012, Bytes().u16(0).b);
    page += record(0x0055, Bytes().u16(11).u16(0).b); // 85 pixels / 8
    // Row, column, XF, two single bytes and then two string indexes. The second index points to
    // "dtNone" for the plain text and to the display text for the formula cell below.
    page += record(0x00FD, Bytes().u16(0).u16(0).u16(17).u8(0).u8(0).u32(0).u32(1).b);
    page += record(0x00FD, Bytes().u16(1).u16(0).u16(17).u8(1).u8(0).u32(2).u32(3).b);
    page += record(0x0203, Bytes().u16(0).u16(1).u16(17).f64(12.5).u8(0).u8(0).b);
    // The key cell has no string: its last two bytes are the kind and the key code 3, and it uses
    // XF 18 with the red font.
    page += record(0x0201, Bytes().u16(1).u16(1).u16(18).u8(2).u8(3).b);
    if (withOwnRecords) {
        page += record(0x9002, Bytes().u32(4).b);
        page += record(0x9001, Bytes().u32(5).b);
    }
    page += record(0x000A, {});
    // The sheet starts where the globals end, so their size is the offset; the 4 skips the record
    // header. This must come after the last append to head.
    qToLittleEndian<quint32>(quint32(head.size()), head.data() + boundSheetAt + 4);
    return head + page;
}

TEST(ReportFileWriterTest, SmallWorkbookIsWrittenRecordByRecord)
{
    TcxSpreadSheetBook book;
    fillSmallBook(book);
    const QByteArray expected = miniContainer(expectedSmallStream(true));
    const QByteArray written = saveBookToBytes(book, false);
    // The sizes are checked first so that the loop cannot index past the expected bytes, and it
    // stops at the first difference instead of reporting each shifted byte.
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        ASSERT_EQ(quint8(written[i]), quint8(expected[i])) << "first difference at byte " << i;

    // Blank report texts are left out.
    book.cellListText = QStringLiteral(" \r\n");
    // One text is only white space and the other empty; both must count as blank for the
    // four-string stream to match.
    book.propertyListText.clear();
    EXPECT_TRUE(saveBookToBytes(book, false) == miniContainer(expectedSmallStream(false)));
}

TEST(ReportFileWriterTest, ContainerLayoutFollowsTheStreamLength)
{
    // 3000 bytes: 2048 bytes of header, FAT, directory and mini FAT, the stream padded to 3072.
    EXPECT_EQ(TcxWorkBookWriter::writeHead(3000).size() + 3072, 5120);

    // 4096 bytes and more: regular sectors right after the FAT and the directory.
    const QByteArray head = TcxWorkBookWriter::writeHead(4096);
    // Header, FAT and directory only. At 4096 bytes the mini FAT sector is gone and the stream
    // takes sectors 2 to 9.
    ASSERT_EQ(head.size(), 3 * 512);
    const auto u32 = [&](const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    EXPECT_EQ(u32(head, 44), 1u);           // one FAT sector
    EXPECT_EQ(u32(head, 60), 0xFFFFFFFEu);  // no mini FAT
    EXPECT_EQ(u32(head, 76), 0u);           // DIFAT[0] = sector 0
    EXPECT_EQ(u32(head, 512), 0xFFFFFFFDu); // sector 0 is the FAT
    EXPECT_EQ(u32(head, 516), 0xFFFFFFFEu); // sector 1 the directory
    for (int s = 2; s < 9; ++s)
        EXPECT_EQ(u32(head, 512 + 4 * s), quint32(s + 1));
    EXPECT_EQ(u32(head, 512 + 4 * 9), 0xFFFFFFFEu);
    EXPECT_EQ(u32(head, 1024 + 116), 0xFFFFFFFEu); // root entry: no mini stream
    EXPECT_EQ(u32(head, 1024 + 128 + 116), 2u);    // "Workbook" starts at sector 2
    EXPECT_EQ(u32(head, 1024 + 128 + 120), 4096u);

    // Beyond 109 FAT sectors: DIFAT sectors at 111, 239, ...
    const qint64 length = 16'000'000;
    const QByteArray big = TcxWorkBookWriter::writeHead(length);
    // 16,000,000 bytes make 31250 sectors. Each FAT sector has 128 entries but uses one for
    // itself, leaving 127 for the stream, the directory and two DIFAT sectors: 31253 / 127 rounded
    // up is 247.
    const quint32 streamSectors = quint32((length + 511) / 512);
    const quint32 fats = u32(big, 44);
    EXPECT_EQ(fats, (streamSectors + 3 + 126) / 127);
    // The header lists 109 FAT sectors, leaving 138. A DIFAT sector holds 127 and keeps its last
    // four bytes, at 508, for the link to the next one, so two are needed.
    EXPECT_EQ(u32(big, 68), 111u);
    EXPECT_EQ(u32(big, 72), 2u);
    EXPECT_EQ(u32(big, 76 + 4 * 108), 109u);
    EXPECT_EQ(u32(big, 512 + 111 * 512), 110u); // the first DIFAT sector lists sector 110 first, then 112
    EXPECT_EQ(u32(big, 512 + 111 * 512 + 4), 112u);
    EXPECT_EQ(u32(big, 512 + 111 * 512 + 508), 239u);

    // Whatever the size, the reader finds the stream again.
    for (qint64 n : {qint64(1), qint64(64), qint64(4095), qint64(4096), qint64(70000), length}) {
        QByteArray stream(n, '\0');
        // Nonzero marks (1 to 251) at a step that is no multiple of 512 fall at changing places
        // within the sectors, so sectors returned in the wrong order show up as a difference.
        for (qint64 i = 0; i < n; i += 4093)
            stream[i] = char(i % 251 + 1);
        // The outer remainder adds nothing when the length is already a multiple of 512.
        QByteArray file = TcxWorkBookWriter::writeHead(n) + stream + QByteArray((512 - n % 512) % 512, '\0');
        const auto read = TcxWorkBookReader::readWorkbookStream(file);
        ASSERT_TRUE(read) << n;
        EXPECT_EQ(*read, stream) << n;
    }
}

// A compound document laid out as other programs do: 4096-byte sectors, the
// directory after the stream and "Workbook" as the sixth entry.
QByteArray foreignContainer(const QByteArray& stream)
{
    // Suits streams of at least 4096 bytes, since there is no mini stream, and of at most 1022
    // sectors, since the single FAT sector has 1024 entries and two go to itself and the
    // directory.
    constexpr int sector = 4096;
    const int streamSectors = int((stream.size() + sector - 1) / sector);
    // Sector 0 FAT, sectors 1.. the stream, then the directory.
    const quint32 dirSector = quint32(1 + streamSectors);
    Bytes h;
    h.u32(0xE011CFD0)
        .u32(0xE11AB1A1)
        .zeros(16)
        .u16(0x3E)
        .u16(4)
        .u16(0xFFFE)
        .u16(12)
        .u16(6)
        .zeros(6)
        .u32(1)
        .u32(1)
        .u32(dirSector)
        .u32(0)
        .u32(4096)
        .u32(0xFFFFFFFE)
        .u32(0)
        .u32(0xFFFFFFFE)
        .u32(0)
        .u32(0);
    for (int i = 1; i < 109; ++i)
        h.u32(0xFFFFFFFF);
    // The header also fills a whole 4096-byte sector, so sector 0 begins at byte 4096, not 512.
    h.zeros(sector - 512);
    Bytes fat;
    fat.u32(0xFFFFFFFD);
    // Stream sector s + 1 points to s + 2. For 10000 bytes the sectors 1, 2 and 3 hold 2, 3 and
    // the end mark, and the directory follows in sector 4.
    for (int s = 0; s < streamSectors; ++s)
        fat.u32(s + 1 < streamSectors ? quint32(2 + s) : 0xFFFFFFFE);
    fat.u32(0xFFFFFFFE);
    while (fat.b.size() < sector)
        fat.u32(0xFFFFFFFF);
    QByteArray dir;
    // Sibling and child links are left empty, so "Workbook" can be found only by going through the
    // entries, not by following the tree from the root.
    const auto entry = [](const QString& name, unsigned type, quint32 start, quint32 size) {
        Bytes e;
        e.wide(name)
            .zeros(64 - 2 * int(name.size()))
            .u16(unsigned(2 * name.size() + 2))
            .u8(type)
            .u8(1)
            .u32(0xFFFFFFFF)
            .u32(0xFFFFFFFF)
            .u32(0xFFFFFFFF)
            .zeros(36)
            .u32(start)
            .u32(size)
            .u32(0);
        return e.b;
    };
    dir += entry(QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
    // The second name is split into two literals because the D after \x05 would otherwise be read
    // as another hex digit of the escape.
    for (const char* other : {"\x05SummaryInformation",
                              "\x05"
                              "DocumentSummaryInformation",
                              "CompObj", "Ole"})
        dir += entry(QString::fromLatin1(other), 2, 0xFFFFFFFE, 0);
    dir += entry(QStringLiteral("Workbook"), 2, 1, quint32(stream.size()));
    dir.append(QByteArray(sector - dir.size(), '\0'));
    QByteArray padded = stream;
    padded.append(QByteArray(streamSectors * sector - stream.size(), '\0'));
    return h.b + fat.b + padded + dir;
}

// Every kind of cell content a report carries.
void fillRichBook(TlcSheetBook& book)
{
    TcxSSBookSheet& f = book.sheet(0);
    f.setText(0, 0, QStringLiteral("资产负债表"));
    auto style = std::make_shared<CellStyle>();
    auto font = std::make_shared<CellFont>();
    font->name = QStringLiteral("黑体");
    font->size = 14;
    font->bold = font->italic = font->underline = font->strikeOut = true;
    font->colorIndex = 4;
    style->font = font;
    style->formatIndex = 4;
    style->hAlign = 2;
    style->vAlign = 1;
    style->wordWrap = true;
    style->locked = false;
    style->fill = FillStyle::fsGray25;
    style->brushFg = 5;
    style->brushBg = 6;
    // Each edge gets its own line style and colour, so swapped or shared edges would be noticed
    // when the book is read back.
    for (int e = 0; e < 6; ++e)
        style->edges[std::size_t(e)] = {e + 1, 10 + e};
    f.cellObject(0, 0).style = style;
    f.mergedRanges().push_back({0, 0, 3, 0});
    // B3, the operand of the formula below: -1234.5 * 2 gives the -2469 expected after the
    // calculation.
    f.setText(1, 2, QStringLiteral("-1234.5"));
    f.setText(2, 2, QString(40000, QChar(u'长'))); // cut to 32768 characters, crosses CONTINUE records
    book.SetFormula(3, 3, QStringLiteral("B3*2"));
    book.SetKey(0, 5, {}, 3);
    // The first argument chooses columns (0) or rows (1), then come index, visible, locked and
    // size.
    f.setHeaderItem(0, 1, true, true, 120);
    f.setHeaderItem(0, 2, false, false, 60);
    f.setHeaderItem(1, 4, false, true, 30);
    f.setHeaderItem(1, 6, true, true, 45);
    book.AddDataPage();
    book.AddDataPage();
    // Only page 1 gets a key value, a typed number and a calculation, so the pages differ and
    // mixing them up would show.
    book.SetKeyValue(1, 3, QStringLiteral("2006"));
    book.sheet(1).setText(4, 4, QStringLiteral("88")); // typed into an input cell
    book.sheet(2).showGrid = false;
    book.sheet(2).isProtected = true;
    book.isProtected = true;
    book.names.push_back({QStringLiteral("合计"), 1, {1, 2, 3, 4}});
    book.SetProperty(QStringLiteral("_FMTPASSWORD"), QStringLiteral("abc"));
    book.pageSetup.headerTitles[0] = QStringList{QStringLiteral("左 标题"), QStringLiteral("second, line")};
    book.pageSetup.footerTitles[2] = QStringList{QStringLiteral("\"右\"")};
    book.pageSetup.orientation = 1;
    book.CalcPage(1);
}

// The second book must be the one that was read back, because the text of the first is cut to
// 32768 characters before comparing. A failed ASSERT leaves only this function, not the calling
// test.
void expectSameCells(const TcxSpreadSheetBook& a, const TcxSpreadSheetBook& b)
{
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        const TcxSSBookSheet& x = a.sheet(p);
        const TcxSSBookSheet& y = b.sheet(p);
        EXPECT_EQ(x.caption(), y.caption());
        // With equal counts, finding each cell of the first book in the second proves that both
        // have the same positions.
        ASSERT_EQ(x.cells().size(), y.cells().size()) << "page " << p;
        for (const auto& [key, c] : x.cells()) {
            const ReportCell* d = y.cell(TcxSSBookSheet::colOfKey(key), TcxSSBookSheet::rowOfKey(key));
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(c.text.left(32768), d->text);
            EXPECT_EQ(c.displayText, d->displayText);
            EXPECT_EQ(c.kind, d->kind);
            EXPECT_EQ(c.keyCode, d->keyCode);
            EXPECT_EQ(c.isNumber, d->isNumber);
            EXPECT_EQ(c.number, d->number);
        }
        EXPECT_EQ(x.mergedRanges(), y.mergedRanges());
        EXPECT_EQ(x.showGrid, y.showGrid);
        EXPECT_EQ(x.isProtected, y.isProtected);
    }
}

TEST(ReportFileRoundTripTest, EveryCellKindKeyTextStyleAndPropertySurvives)
{
    TlcSheetBook book;
    fillRichBook(book);
    const QByteArray bytes = book.SaveToBytes();
    TlcSheetBook read;
    read.LoadFromBytes(bytes);
    expectSameCells(book, read);
    EXPECT_EQ(read.keyList(), book.keyList());
    EXPECT_EQ(read.propertyList(), book.propertyList());
    EXPECT_EQ(read.pageSetup, book.pageSetup);
    EXPECT_EQ(read.GetKeyValue(1, 3), QStringLiteral("2006"));
    EXPECT_EQ(read.sheet(1).cell(0, 5)->displayText, QStringLiteral("2006 年"));
    EXPECT_EQ(read.sheet(1).cell(3, 3)->displayText, QStringLiteral("-2469"));
    EXPECT_EQ(read.sheet(1).cell(4, 4)->kind, ckInput); // a typed number stays an input
    EXPECT_TRUE(read.isProtected);
    // Guards the element access that follows; an empty list would make names[0] undefined.
    ASSERT_EQ(read.names.size(), 1u);
    EXPECT_EQ(read.names[0].name, QStringLiteral("合计"));
    EXPECT_EQ(read.names[0].page, 1);
    EXPECT_EQ(read.names[0].range, (CellRange{1, 2, 3, 4}));

    const CellStyle& s = read.styleOf(*read.sheet(0).cell(0, 0));
    EXPECT_EQ(s.font->name, QStringLiteral("黑体"));
    EXPECT_EQ(s.font->size, 14);
    EXPECT_TRUE(s.font->bold && s.font->italic && s.font->underline && s.font->strikeOut);
    EXPECT_EQ(s.font->colorIndex, 4);
    EXPECT_EQ(s.formatIndex, 4);
    EXPECT_EQ(s.hAlign, 2);
    EXPECT_EQ(s.vAlign, 1);
    EXPECT_TRUE(s.wordWrap);
    EXPECT_FALSE(s.locked);
    EXPECT_EQ(s.fill, FillStyle::fsGray25);
    EXPECT_EQ(s.brushFg, 5);
    EXPECT_EQ(s.brushBg, 6);
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ(s.edges[std::size_t(e)], (CellEdge{e + 1, 10 + e})) << "edge " << e;

    const auto& cols = read.sheet(0).columns();
    EXPECT_EQ(cols.at(1).size, 120);
    EXPECT_FALSE(cols.at(2).visible);
    EXPECT_FALSE(cols.at(2).locked);
    EXPECT_TRUE(cols.at(1).locked);
    EXPECT_EQ(read.sheet(0).rows().at(4).size, 30);
    EXPECT_FALSE(read.sheet(0).rows().at(4).visible);
    EXPECT_EQ(read.sheet(0).rows().at(6).size, 45);

    // A second save of what was read gives the same file.
    EXPECT_TRUE(read.SaveToBytes() == bytes);
}

TEST(ReportFileReaderTest, ReadsTheStreamOfAnotherContainerLayout)
{
    TlcSheetBook book;
    fillRichBook(book);
    const QByteArray ours = book.SaveToBytes();
    // Takes the bare record stream out of the written container, so only the wrapping differs
    // between the two loads.
    const QByteArray stream = *TcxWorkBookReader::readWorkbookStream(ours);
    TlcSheetBook read;
    read.LoadFromBytes(foreignContainer(stream));
    expectSameCells(book, read);
}

TEST(ReportFileReaderTest, RefusesDamagedTruncatedAndForeignFiles)
{
    TlcSheetBook book;
    fillRichBook(book);
    const QByteArray good = book.SaveToBytes();
    std::vector<QByteArray> bad{QByteArray(), QByteArray("PK\x03\x04 not a workbook"), QByteArray(5000, 'x'), good.left(512),
                                good.left(2048)};
    // Cuts the file at about forty places, spread from just behind the header to near the end.
    for (qsizetype n = 600; n < good.size(); n += good.size() / 40)
        bad.push_back(good.left(n));
    QByteArray renamed = good; // no "Workbook" entry
    // The explicit length of 16 is needed because the name is UTF-16 and the literal holds zero
    // bytes. The replacement has the same length, so no offset moves and only the name is wrong.
    renamed.replace(QByteArray("W\0o\0r\0k\0b\0o\0o\0k", 16), QByteArray("X\0o\0r\0k\0b\0o\0o\0k", 16));
    bad.push_back(renamed);
    QByteArray loop = good; // the stream's chain turned into a loop
    // The directory is sector 1 and "Workbook" its second entry, with the start sector at offset
    // 116. Writing that number into its own FAT entry makes the sector follow itself, so a reader
    // that only waits for the end mark would not finish.
    const quint32 start = qFromLittleEndian<quint32>(loop.constData() + 1024 + 128 + 116);
    qToLittleEndian<quint32>(start, loop.data() + 512 + 4 * int(start));
    bad.push_back(loop);
    const QString message = QStringLiteral("错误的格式流。");
    for (const QByteArray& file : bad) {
        TlcSheetBook target;
        try {
            target.LoadFromBytes(file);
            ADD_FAILURE() << "accepted a damaged file of " << file.size() << " bytes";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), message);
        }
        // A refused file must still leave the book with at least one page.
        EXPECT_GE(target.pageCount(), 1);
    }

    // A stream whose records are garbled inside a valid container.
    QByteArray stream = *TcxWorkBookReader::readWorkbookStream(good);
    // The first 200 bytes stay intact, so the damage hits records behind a valid beginning.
    for (qsizetype i = 200; i < stream.size(); i += 97)
        stream[i] = char(0xFF);
    TlcSheetBook target;
    try {
        // Either outcome is accepted: the load may succeed or throw a UserError with the usual
        // message. Another exception type would fail the test. Cutting to 4000 bytes keeps the
        // stream within what miniContainer can hold.
        target.LoadFromBytes(miniContainer(stream.left(4000)));
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), message);
    }

    test::TempDir dir;
    try {
        target.LoadFromFile(dir.file(QStringLiteral("missing.exl")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("错误的文件名")));
    }
}

TEST(ReportFileExportTest, PlainSpreadsheetOpensInXlrdWithTheShownValues)
{
    // xlrd is an outside tool, so its absence skips the test instead of failing it.
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3";
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    probe.waitForFinished();
    if (probe.exitCode() != 0)
        GTEST_SKIP() << "python3-xlrd is not installed (scripts/setup installs it)";

    TlcSheetBook book;
    fillRichBook(book);
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("export.xls"));
    book.SaveToFile(path, true);
    // Prints row before column and only text (1) and number (2) cells. The value is cut to 40
    // characters, which for the long text means the opening quote and 39 characters.
    const QString script = QStringLiteral("import sys, xlrd\n"
                                          "b = xlrd.open_workbook(sys.argv[1])\n"
                                          "for s in b.sheets():\n"
                                          "    print(s.name)\n"
                                          "    for r in range(s.nrows):\n"
                                          "        for c in range(s.ncols):\n"
                                          "            v = s.cell(r, c)\n"
                                          "            if v.ctype in (1, 2):\n"
                                          "                print(r, c, repr(v.value)[:40])\n");
    QProcess xlrd;
    xlrd.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(xlrd.waitForFinished(60000));
    const QString out = QString::fromUtf8(xlrd.readAllStandardOutput());
    ASSERT_EQ(xlrd.exitCode(), 0) << xlrd.readAllStandardError().toStdString();
    const QString longText = QStringLiteral("'") + QString(39, QChar(u'长'));
    // Quotes tell text from numbers: the calculated formula is exported as the text '-2469', the
    // typed 88 as a number. Pages 0 and 2 were not calculated and show the formula placeholder and
    // the key without a year. The one arg() call fills all three %1.
    const QString expected = QStringLiteral("格式页\n0 0 '资产负债表'\n2 1 -1234.5\n2 2 %1\n3 3 '公式单元'\n5 0 ' 年'\n"
                                            "第1页\n0 0 '资产负债表'\n2 1 -1234.5\n2 2 %1\n3 3 '-2469'\n4 4 88.0\n5 0 '2006 年'\n"
                                            "第2页\n0 0 '资产负债表'\n2 1 -1234.5\n2 2 %1\n3 3 '公式单元'\n5 0 ' 年'\n")
                                 .arg(longText);
    EXPECT_EQ(out.toStdString(), expected.toStdString());
}

TEST(ReportFileReaderTest, ReportsProgressUpToTheWholeStream)
{
    TlcSheetBook book;
    fillRichBook(book);
    std::vector<int> seen;
    TlcSheetBook read;
    TcxExcelFileReader::load(read, book.SaveToBytes(), [&](int p) { seen.push_back(p); });
    ASSERT_FALSE(seen.empty());
    // Repeated values are allowed, but progress must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
}

} // namespace
} // namespace ledra::report
