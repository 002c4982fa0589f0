/*
 * Serialises a spreadsheet book into the bytes of a BIFF8 workbook wrapped in a compound file.
 * saveBookToBytes walks the book and hands its parts to a TcxExcelFileWriter, whose store calls
 * only collect records. writeToStream then puts them in file order, works out the stream offsets
 * and joins the bytes. Fonts, cell formats and strings are pooled, and records refer to them by
 * index, so the order in which they are added fixes what the indexes mean. The standard mode
 * writes plain BIFF8 cells and formats; the other mode widens them with kind, key code, display
 * text and diagonal edges.
 */
#include "report/engine/file/ExcelFileWriter.h"

#include "report/engine/file/BiffBytes.h"
#include "report/engine/file/CompoundFile.h"

#include "common/error/UserError.h"
#include "common/text/Cp936.h"

#include <cmath>

namespace ledra::report {

namespace {

// Shared by all writers in the process and read at the moment a column or row is stored, so a
// later change does not affect sizes already stored.
double g_screenScale = 1.0;

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// The length field has 16 bits and counts the body without the four header bytes.
QByteArray recordBytes(const BiffRecord& r)
{
    return BiffBytes().u16(r.number).u16(unsigned(r.body.size())).bytes(r.body);
}

// Must agree with what recordBytes emits, because writeToStream and the string table compute
// stream offsets from this size before the bytes exist.
qsizetype recordSize(const BiffRecord& r)
{
    return 4 + r.body.size();
}

// The type is 0x0005 for the workbook globals and 0x0010 for a worksheet; 0x0600 marks BIFF8.
BiffRecord bof(unsigned type)
{
    return {0x0809, BiffBytes().u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0xC9).u32(6)};
}

// Styles are packed into four bits each, so an out-of-range value would spill into the
// neighbouring edge; it becomes 0, no line.
int edgeStyle(int lineStyle)
{
    return lineStyle >= 0 && lineStyle <= 13 ? lineStyle : 0;
}
// File colour numbers 0 to 7 are built in and the palette starts at 8. Index 55 gives 63; 56 and
// above end at 64, the automatic colour.
int edgeColor(int index)
{
    return std::min(index + 8, 64);
}

} // namespace

// The scale is used as a divisor, so zero, negative and NaN values fall back to 1.0.
void TcxExcelFileWriter::setScreenScale(double scale)
{
    g_screenScale = scale > 0 ? scale : 1.0;
}
double TcxExcelFileWriter::screenScale()
{
    return g_screenScale;
}

// ---- shared strings ----------------------------------------------------------

quint32 TSSTStringTable::addString(const QString& text)
{
    // Counts duplicates too, since the table header stores the number of references next to the
    // number of distinct strings. That is also why a repeated string still invalidates the built
    // bytes.
    ++m_total;
    m_builtFor = -1;
    // Cut before the lookup, so texts that differ only after 32768 characters share one entry.
    const QString cut = text.left(32768);
    const auto it = m_index.constFind(cut);
    if (it != m_index.constEnd())
        return it.value();
    const quint32 index = quint32(m_strings.size());
    m_strings.push_back(cut);
    m_index.insert(cut, index);
    return index;
}

// Lays out the string record, its continuation records and the index record that locates every
// d-th string. An offset is needed because the index holds absolute stream positions. With no
// strings nothing is written, not even a header.
void TSSTStringTable::build(qint64 sstOffset)
{
    m_built.clear();
    m_builtFor = sstOffset;
    if (m_strings.empty())
        return;
    const qsizetype n = qsizetype(m_strings.size());
    // d is the number of strings per index bucket and b the number of buckets. The loops raise d
    // in steps of 8 and keep b at 127 or less. For n = 100, d becomes 16 and b stops at 7, as 7 *
    // 16 = 112 covers all strings.
    int d = 8;
    int b = 1;
    while (n > qsizetype(b) * d) {
        d += 8;
        while (b < 127 && n > qsizetype(b) * d)
            ++b;
    }
    while (b > 1 && n < qsizetype(d) * (b - 1))
        --b;

    std::vector<BiffRecord> records;
    records.push_back({0x00FC, BiffBytes().u32(m_total).u32(quint32(n))});
    qint64 recordStart = sstOffset;
    BiffBytes ext;
    ext.u16(unsigned(d));
    // Closes the current record and opens a continuation. recordStart must move on before the
    // push, while back() is still the finished record. The push may reallocate the vector, so body
    // pointers have to be fetched again afterwards.
    const auto flush = [&]() {
        recordStart += recordSize(records.back());
        records.push_back({0x003C, {}});
    };
    for (qsizetype i = 0; i < n; ++i) {
        // Keeps the three-byte string header in one record and fit from going negative: at 8188
        // bytes the header ends at 8191 and fit is 0, so the characters start in the next record.
        if (records.back().body.size() > 8188)
            flush();
        QByteArray* body = &records.back().body;
        // Stores the string's absolute position and its offset within the record, both counting
        // the four-byte record header. The first string follows the 8 bytes of counts, so its
        // offset is 12.
        if (i % d == 0 && i / d < b) {
            ext.u32(quint32(recordStart + 4 + body->size())).u16(unsigned(4 + body->size())).u16(0);
        }
        const QString& s = m_strings[std::size_t(i)];
        // The flag 1 says that the characters are stored as 16-bit units; the length counts those
        // units, not bytes.
        body->append(BiffBytes().u16(unsigned(s.size())).u8(1));
        qsizetype done = 0;
        qsizetype fit = (8192 - body->size()) / 2;
        // Splits a long string between characters. A first string of 5000 characters starts after
        // 11 body bytes, so 4090 fit and the other 910 go into a continuation.
        while (true) {
            const qsizetype take = std::min(fit, s.size() - done);
            body->append(BiffBytes().utf16(s.mid(done, take)));
            done += take;
            if (done >= s.size())
                break;
            flush();
            body = &records.back().body;
            // A continuation that resumes inside a string has to repeat the character width flag.
            // With 4095 characters it then holds 8191 bytes.
            body->append(char(1));
            fit = 8190 / 2;
        }
    }
    for (const BiffRecord& r : records)
        m_built += recordBytes(r);
    m_built += recordBytes({0x00FF, ext});
}

// The size does not depend on the offset, which only changes values inside the index record.
// Building for offset 0 is therefore enough to measure the table before its place is known.
qsizetype TSSTStringTable::tableSize()
{
    if (m_builtFor < 0)
        build(0);
    return m_built.size();
}

// Rebuilds when the cached bytes were made for another offset or a string was added since;
// otherwise the index positions would be wrong.
QByteArray TSSTStringTable::writeTable(qint64 sstOffset)
{
    if (m_builtFor != sstOffset)
        build(sstOffset);
    return m_built;
}

// ---- writer --------------------------------------------------------------------

TcxExcelFileWriter::TcxExcelFileWriter(bool standardMode)
    : m_standard(standardMode)
{
    // Four default fonts of 10 points (200 twentieths). BIFF skips font index 4, so the fonts
    // added later start at 5.
    for (int i = 0; i < 4; ++i)
        m_fonts.push_back(
            {0x0031,
             BiffBytes().u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(5).u8(1).utf16(QStringLiteral("Arial"))});
    struct Template {
        quint16 font, format, protection;
        quint8 byte9;
    };
    // The first 17 formats have fixed places: 15 is the default cell format, 16 is the one that
    // rows and some columns refer to, and formats made from book styles start at 17. Inserting one
    // here would shift all those references.
    for (int i = 0; i <= 16; ++i) {
        Template t{0, 0, 0xFFF5, 0xF4};
        if (i == 0)
            t.byte9 = 0x00;
        else if (i <= 2)
            t.font = 1;
        else if (i <= 4)
            t.font = 2;
        if (i == 15)
            t = {0, 0, 0x0001, 0x00};
        if (i == 16)
            t = {1, 43, 0xFFF5, 0xF8};
        m_xfs.push_back({0x00E0, templateXf(t.font, t.format, t.protection, t.byte9)});
    }
}

// Gives 20 bytes in standard mode and 26 otherwise; xfBody overwrites fields at fixed offsets in
// this body. The closing 0x20C0 packs the pattern colours 64 and 65, seven bits each: 64 + 65 *
// 128.
QByteArray TcxExcelFileWriter::templateXf(quint16 font, quint16 format, quint16 protection, quint8 byte9) const
{
    BiffBytes b;
    b.u16(font).u16(format).u16(protection).u8(0x20).u8(0).u8(0).u8(byte9);
    b.zeros(m_standard ? 8 : 14).u16(0x20C0);
    return b;
}

// Takes red from bits 16 to 23, so 0xFF8000 is written as the bytes FF 80 00 00.
void TcxExcelFileWriter::storePalette(const std::array<std::uint32_t, 56>& colors)
{
    BiffBytes b;
    b.u16(56);
    for (std::uint32_t c : colors)
        b.u8((c >> 16) & 0xFF).u8((c >> 8) & 0xFF).u8(c & 0xFF).u8(0);
    m_palette = {0x0092, b};
    m_hasPalette = true;
}

// A negative page means the whole workbook. A page not yet added by storeSheet is ignored, so the
// sheet has to be stored first.
void TcxExcelFileWriter::storeProtection(int page, bool flag)
{
    const BiffRecord r{0x0012, BiffBytes().u16(flag ? 1 : 0)};
    if (page < 0)
        m_protect = r;
    else if (std::size_t(page) < m_pages.size())
        m_pages[std::size_t(page)].protect = r;
}

// The name is cut to 255 bytes after encoding because its length field is one byte. The 11 is the
// length of the formula that follows: one token byte and five 16-bit values. Names are stored
// before the pages, so the page is checked against m_sheetCount; one outside it falls back to page
// 0.
void TcxExcelFileWriter::storeName(const DefinedName& name)
{
    const QByteArray text = cp936::encode(name.name).left(255);
    const unsigned sheet = name.page >= 0 && name.page < m_sheetCount ? unsigned(name.page) : 0;
    BiffBytes b;
    b.u16(0).u8(0).u8(unsigned(text.size())).u16(11).u16(0).u16(0).u8(0).u8(0).u8(0).u8(0).u8(0).bytes(text);
    b.u8(0x3B)
        .u16(sheet)
        .u16(unsigned(name.range.top))
        .u16(unsigned(name.range.bottom))
        .u16(unsigned(name.range.left))
        .u16(unsigned(name.range.right));
    m_names.push_back({0x0018, b});
}

// Fonts are pooled by object address, not by content. Keeping the reference in m_keptFonts stops
// the address from being reused for another font while the writer lives.
quint16 TcxExcelFileWriter::fontIndex(const FontRef& font)
{
    const auto it = m_fontIndex.find(font.get());
    if (it != m_fontIndex.end())
        return it->second;
    const CellFont& f = *font;
    // Index 56 still gives 64; anything above becomes 0x7FFF, the automatic font colour.
    const int colour = f.colorIndex + 8 > 64 ? 0x7FFF : f.colorIndex + 8;
    BiffBytes b;
    // Font heights are in twentieths of a point, so size 10 gives 200.
    b.u16(unsigned(f.size * 20))
        .u16((f.italic ? 0x0002 : 0) | (f.strikeOut ? 0x0008 : 0))
        .u16(unsigned(colour))
        .u16(f.bold ? 700 : 400)
        .u16(0)
        .u8(f.underline ? 1 : 0)
        .u8(0)
        .u8(f.charset == 1 ? 0 : unsigned(f.charset))
        .u8(0);
    const QString name = f.name.left(255);
    b.u8(unsigned(name.size())).u8(1).utf16(name);
    m_fonts.push_back({0x0031, b});
    const quint16 index = quint16(m_fonts.size()); // no font 4: the fifth font is 5
    m_fontIndex[font.get()] = index;
    m_keptFonts.push_back(font);
    return index;
}

QByteArray TcxExcelFileWriter::xfBody(const CellStyle& s, quint16 font) const
{
    QByteArray b = templateXf(font, quint16(s.formatIndex), s.locked ? 1 : 0, 0xFC);
    // Bits 0 to 2 hold the horizontal alignment, bit 3 the wrap flag and bits 4 to 6 the vertical
    // alignment. Horizontal 2 with wrap and vertical 1 gives 0x1A.
    b[6] = char((s.hAlign & 0x07) | (s.wordWrap ? 0x08 : 0) | ((s.vAlign & 0x07) << 4));
    const auto& e = s.edges;
    // The file's edge order: left, right, top, bottom, first and second diagonal.
    const CellEdge order[6] = {e[edgeLeft], e[edgeRight], e[edgeTop], e[edgeBottom], e[edgeBias1], e[edgeBias2]};

    const int f = int(s.fill);
    // BIFF paints a solid fill with the pattern's foreground colour, while the book keeps that
    // colour in brushBg, so the two are swapped for solid fills.
    const bool solid = s.fill == FillStyle::fsSolid;
    const int fg = solid ? s.brushBg : s.brushFg;
    const int bg = solid ? s.brushFg : s.brushBg;
    int pattern = kPatternOfFill[f];
    int fgOut = fg == kAutoColor ? 64 : fg + 8;
    int bgOut = bg + 8;
    // A solid fill in the automatic colour, or in index 1 combined with 56 or 57, is written as no
    // fill at all.
    if (solid && (fgOut == 64 || (fgOut == 9 && (bg == 56 || bg == 57)))) {
        pattern = 0;
        fgOut = 0;
        bgOut = 0;
    }
    const unsigned colours = unsigned(fgOut & 0x7F) | (unsigned(bgOut & 0x7F) << 7);
    if (m_standard) {
        // Four bits per edge: left 1, right 1, top 2 and bottom 0 give 0x0211. The standard layout
        // leaves out both diagonals.
        putU16(b, 10,
               unsigned(edgeStyle(order[0].lineStyle) | edgeStyle(order[1].lineStyle) << 4 | edgeStyle(order[2].lineStyle) << 8
                        | edgeStyle(order[3].lineStyle) << 12));
        putU32(b, 12,
               quint32(edgeColor(order[0].colorIndex)) | quint32(edgeColor(order[1].colorIndex)) << 7
                   | quint32(edgeColor(order[2].colorIndex)) << 16 | quint32(edgeColor(order[3].colorIndex)) << 23);
        // The pattern takes the upper six bits of this byte.
        b[17] = char(pattern << 2);
        putU16(b, 18, colours);
    } else {
        // Here all six edges fit, in 24 bits, which moves the colour and pattern fields behind
        // them to higher offsets than in the standard layout.
        quint32 styles = 0;
        for (int i = 0; i < 6; ++i)
            styles |= quint32(edgeStyle(order[i].lineStyle)) << (4 * i);
        putU32(b, 12, styles);
        putU32(b, 16,
               quint32(edgeColor(order[0].colorIndex)) | quint32(edgeColor(order[1].colorIndex)) << 7
                   | quint32(edgeColor(order[2].colorIndex)) << 16 | quint32(edgeColor(order[3].colorIndex)) << 23);
        putU16(b, 20, unsigned(edgeColor(order[4].colorIndex)) | unsigned(edgeColor(order[5].colorIndex)) << 7);
        b[23] = char(pattern << 2);
        putU16(b, 24, colours);
    }
    return b;
}

// Gives format 15 the font and lock of the default style and format 16 the opposite lock, then
// adds the style as a format of its own. Must run before a cell with a null style is selected,
// because m_defaultXf is set here. The style itself must not be null.
void TcxExcelFileWriter::storeDefaultStyle(const StyleRef& style)
{
    const quint16 font = fontIndex(style->font);
    putU16(m_xfs[15].body, 0, font);
    putU16(m_xfs[15].body, 4, style->locked ? 0x0001 : 0x0000);
    putU16(m_xfs[16].body, 4, style->locked ? 0xFFF4 : 0xFFF5);
    selectCellStyle(style);
    m_defaultXf = m_currentXf;
}

// Sets the format that following storeValueCell calls use until the next selection. Styles are
// pooled by address and kept alive, as fonts are in fontIndex.
void TcxExcelFileWriter::selectCellStyle(const StyleRef& style)
{
    if (!style) {
        m_currentXf = m_defaultXf;
        return;
    }
    const auto it = m_xfIndex.find(style.get());
    if (it != m_xfIndex.end()) {
        m_currentXf = it->second;
        return;
    }
    const quint16 font = fontIndex(style->font);
    m_xfs.push_back({0x00E0, xfBody(*style, font)});
    m_currentXf = quint16(m_xfs.size() - 1);
    m_xfIndex[style.get()] = m_currentXf;
    m_keptStyles.push_back(style);
}

// The order of calls gives the page numbers that the other store methods take. Every page also
// needs a storeDefaultColumnWidth call, since writeToStream emits that record for each page. The
// caption is cut because its length field is one byte.
void TcxExcelFileWriter::storeSheet(const QString& caption, bool gridLines)
{
    m_captions.push_back(caption.left(255));
    m_pages.emplace_back();
    m_pages.back().protect = {0x0012, BiffBytes().u16(0)};
    m_pages.back().gridLines = gridLines;
}

void TcxExcelFileWriter::storeDefaultColumnWidth(int page, int width)
{
    m_pages.at(std::size_t(page)).defColWidth = {0x0055, BiffBytes().u16(unsigned(roundEven(width / 8.0))).u16(0)};
}

// Widths are written in 1/256 of a character: 64 at scale 1 gives 2342.4, stored as 2342. Column
// 255 gets no record.
void TcxExcelFileWriter::storeColumnInfo(int page, int col, bool hidden, bool lockDiffers, int width)
{
    if (col < 0 || col > 254)
        return;
    // XF 16 carries the locked flag opposite to the default style's, XF 15 the default's.
    const unsigned xf = lockDiffers ? 16 : 15;
    m_pages.at(std::size_t(page))
        .colInfo.push_back({0x007D,
                            BiffBytes()
                                .u16(unsigned(col))
                                .u16(unsigned(col))
                                .u16(unsigned(roundEven(width * 36.6 / g_screenScale)))
                                .u16(xf)
                                .u16(hidden ? 1 : 0)
                                .u8(0)});
}

// Heights are written in twentieths of a point: 17 at scale 1 gives 340 / 1.325, stored as 257.
// Bit 0x20 of the flags hides the row, and the last field refers to format 16.
void TcxExcelFileWriter::storeRowInfo(int page, int row, bool hidden, int height)
{
    if (row < 0 || row > 65534)
        return;
    m_pages.at(std::size_t(page))
        .rowInfo.push_back({0x0208,
                            BiffBytes()
                                .u16(unsigned(row))
                                .u16(0)
                                .u16(256)
                                .u16(unsigned(roundEven(height * 20 / (1.325 * g_screenScale))))
                                .u16(0)
                                .u16(0)
                                .u16(hidden ? 0x0160 : 0x0140)
                                .u16(16)});
}

// Chooses a number, blank or shared string record; isNumber wins over the text. Outside standard
// mode kind and key code follow the format index, so the body lengths differ: 16 against 14 bytes
// for a number, 8 against 6 for a blank, 16 against 10 for a string. A kindAndKey of 0x32 means
// kind 2 and key code 3.
void TcxExcelFileWriter::storeValueCell(int page, int col, int row, const QString& text, bool isNumber, double number,
                                        std::uint8_t kindAndKey, const QString& displayText)
{
    if (col < 0 || col > 255 || row < 0 || row > 65535)
        return;
    Page& p = m_pages.at(std::size_t(page));
    const unsigned kind = kindAndKey & 0x0F;
    const unsigned keyCode = kindAndKey >> 4;
    BiffBytes b;
    b.u16(unsigned(row)).u16(unsigned(col)).u16(m_currentXf);
    quint16 number16 = 0x0201;
    if (isNumber) {
        number16 = 0x0203;
        b.f64(number);
        if (!m_standard)
            b.u8(kind).u8(keyCode);
    } else if (text.isEmpty()) {
        if (!m_standard)
            b.u8(kind).u8(keyCode);
    } else {
        number16 = 0x00FD;
        if (m_standard) {
            // The standard layout has room for one string, so formula and key cells store what
            // they display instead of their source text.
            const bool shown = kind == ckFormula || kind == ckKey;
            b.u32(m_sst.addString(shown ? (displayText.isEmpty() ? QStringLiteral(" ") : displayText) : text));
        } else {
            b.u8(kind).u8(keyCode).u32(m_sst.addString(text));
            // An empty display text is stored as the marker "dtNone", so the second string index
            // is present in each such record.
            b.u32(m_sst.addString(displayText.isEmpty() ? QStringLiteral("dtNone") : displayText));
        }
    }
    // Cells are serialised at once and appear in the file in the order of the calls.
    p.cells += BiffBytes().u16(number16).u16(unsigned(b.data().size())).bytes(b).data();
    p.lastRow = std::max(p.lastRow, row);
    p.lastCol = std::max(p.lastCol, col);
}

// Writes the number of ranges first; a page without ranges gets no record.
void TcxExcelFileWriter::storeMergedCells(int page, const std::vector<CellRange>& ranges)
{
    if (ranges.empty())
        return;
    BiffBytes b;
    b.u16(unsigned(ranges.size()));
    for (const CellRange& r : ranges)
        b.u16(unsigned(r.top)).u16(unsigned(r.bottom)).u16(unsigned(r.left % 256)).u16(unsigned(r.right % 256));
    m_pages.at(std::size_t(page)).merged.push_back({0x00E5, b});
}

// Puts the text into the shared strings and only its index into the record, which goes to the
// first page. At least one sheet must therefore exist. Text made up only of characters up to code
// 32 counts as blank and is dropped.
void TcxExcelFileWriter::storeOwnRecord(int number, const QString& text)
{
    if (m_standard || m_pages.empty())
        return;
    bool blank = true;
    for (const QChar ch : text)
        if (ch.unicode() > 32)
            blank = false;
    if (blank)
        return;
    m_pages.front().own.push_back({quint16(number), BiffBytes().u32(m_sst.addString(text))});
}

// Works in two passes: it builds all records and sums their sizes, then fills in the sheet
// positions and emits the bytes in the same order. A record added to one pass has to be counted in
// the other. Throws UserError when no sheet was stored.
QByteArray TcxExcelFileWriter::writeToStream()
{
    const int pages = int(m_pages.size());
    if (pages == 0)
        throw UserError(QStringLiteral("Error store workbook stream"));
    // Globals before the sheet positions are known.
    std::vector<BiffRecord> head;
    head.push_back(bof(0x0005));
    BiffBytes tabId;
    for (int i = 1; i <= pages; ++i)
        tabId.u16(unsigned(i));
    head.push_back({0x013D, tabId});
    head.push_back({0x003D, BiffBytes().u16(480).u16(105).u16(17100).u16(9855).u16(0x0038).u16(0).u16(0).u16(1).u16(600)});
    head.insert(head.end(), m_fonts.begin(), m_fonts.end());
    head.push_back({0x041E, BiffBytes().u16(164).u16(8).u8(0).bytes("dd/mm/yy")});
    head.push_back({0x041E, BiffBytes().u16(165).u16(12).u8(0).bytes("dd\\.mmmm\\.yy")});
    head.insert(head.end(), m_xfs.begin(), m_xfs.end());
    if (m_hasPalette) {
        head.push_back(m_palette);
        const unsigned styles[6][2] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
        for (const auto& s : styles)
            head.push_back({0x0293, BiffBytes().u16(s[0] | 0x8000).u8(s[1]).u8(0xFF)});
    }
    // Remembers where the sheet records begin, because their first four bytes are written as 0
    // here and patched once the lengths are known.
    const std::size_t firstBoundSheet = head.size();
    for (const QString& caption : m_captions)
        head.push_back({0x0085, BiffBytes().u32(0).u8(0).u8(0).u8(unsigned(caption.size())).u8(1).utf16(caption)});
    std::vector<BiffRecord> tail;
    // Declares the workbook as its own reference source, with one entry per page in page order.
    // That is what lets storeName use the page number as the sheet index.
    tail.push_back({0x01AE, BiffBytes().u16(unsigned(pages)).u16(0x0401)});
    BiffBytes extern_;
    extern_.u16(unsigned(pages));
    for (int i = 0; i < pages; ++i)
        extern_.u16(0).u16(unsigned(i)).u16(unsigned(i));
    tail.push_back({0x0017, extern_});
    tail.push_back(m_protect);
    tail.insert(tail.end(), m_names.begin(), m_names.end());

    // Page parts.
    std::vector<std::vector<BiffRecord>> parts;
    std::vector<std::size_t> cellPositions;
    for (int i = 0; i < pages; ++i) {
        Page& p = m_pages[std::size_t(i)];
        std::vector<BiffRecord> part;
        part.push_back(bof(0x0010));
        part.push_back({0x020B, QByteArray(16, '\0')});
        const bool any = p.lastRow >= 0;
        // The upper bounds are one past the last used row and column: a last cell in row 4, column
        // 2 gives 5 and 3. A page without cells gets zeros.
        part.push_back(
            {0x0200, BiffBytes().u32(0).u32(any ? quint32(p.lastRow + 1) : 0).u16(0).u16(any ? unsigned(p.lastCol + 1) : 0).u16(0)});
        // Only the first page carries the bits 0x0600 that make it selected and shown on opening;
        // bit 0x0002 shows the grid lines.
        unsigned options = i == 0 ? 0x06B6 : 0x00B6;
        if (!p.gridLines)
            options &= ~0x0002u;
        part.push_back({0x023E, BiffBytes().u16(options).zeros(16)});
        part.push_back({0x000F, BiffBytes().u16(1)});
        part.push_back(p.protect);
        part.push_back(p.defColWidth);
        part.insert(part.end(), p.colInfo.begin(), p.colInfo.end());
        part.insert(part.end(), p.rowInfo.begin(), p.rowInfo.end());
        cellPositions.push_back(part.size()); // the cells stand before the next record
        part.insert(part.end(), p.merged.begin(), p.merged.end());
        part.insert(part.end(), p.own.begin(), p.own.end());
        part.push_back({0x000A, {}});
        parts.push_back(std::move(part));
    }

    qint64 globalsLength = 4; // EOF
    for (const BiffRecord& r : head)
        globalsLength += recordSize(r);
    for (const BiffRecord& r : tail)
        globalsLength += recordSize(r);
    // The string table stands between the tail and the four-byte end record. If head and tail take
    // 3000 bytes and the table 500, the table starts at 3000 and the first page at 3504.
    const qint64 sstOffset = globalsLength - 4;
    globalsLength += m_sst.tableSize();
    qint64 position = globalsLength;
    for (int i = 0; i < pages; ++i) {
        // The position counts from the start of the workbook stream, not of the file, so the
        // compound file header is not included.
        putU32(head[firstBoundSheet + std::size_t(i)].body, 0, quint32(position));
        for (const BiffRecord& r : parts[std::size_t(i)])
            position += recordSize(r);
        position += m_pages[std::size_t(i)].cells.size();
    }

    QByteArray stream;
    stream.reserve(position + 512);
    for (const BiffRecord& r : head)
        stream += recordBytes(r);
    for (const BiffRecord& r : tail)
        stream += recordBytes(r);
    stream += m_sst.writeTable(sstOffset);
    stream += recordBytes({0x000A, {}});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t k = 0; k < parts[i].size(); ++k) {
            // The end record is always in the part at or after this index, so the cells are
            // emitted even when there are no merged ranges or own records.
            if (k == cellPositions[i])
                stream += m_pages[i].cells;
            stream += recordBytes(parts[i][k]);
        }
    }
    const qint64 length = stream.size();
    // Pads to whole 512-byte sectors: 1300 bytes get 236 more. writeHead receives the length
    // without padding.
    stream.append(QByteArray((512 - length % 512) % 512, '\0'));
    return TcxWorkBookWriter::writeHead(length) + stream;
}

// A book without pages ends in the UserError from writeToStream.
QByteArray saveBookToBytes(const TcxSpreadSheetBook& book, bool standardMode)
{
    TcxExcelFileWriter writer(standardMode);
    writer.sheetCount(book.pageCount());
    writer.storePalette(book.palette);
    writer.storeProtection(-1, book.isProtected);
    for (const DefinedName& name : book.names)
        writer.storeName(name);
    writer.storeDefaultStyle(book.defaultStyle());
    // Columns record only whether their lock differs from this one, which picks format 16 instead
    // of 15.
    const bool defaultLocked = book.defaultStyle()->locked;
    for (int i = 0; i < book.pageCount(); ++i) {
        const TcxSSBookSheet& sheet = book.sheet(i);
        writer.storeSheet(sheet.caption(), sheet.showGrid);
        writer.storeProtection(i, sheet.isProtected);
        writer.storeDefaultColumnWidth(i, sheet.defaultColWidth);
        for (const auto& [col, item] : sheet.columns())
            writer.storeColumnInfo(i, col, !item.visible, item.locked != defaultLocked, item.size);
        for (const auto& [row, item] : sheet.rows())
            writer.storeRowInfo(i, row, !item.visible, item.size);
        for (const auto& [key, cell] : sheet.cells()) {
            // Must come before the storeValueCell call, which takes the format from the writer's
            // current selection.
            writer.selectCellStyle(cell.style);
            // Numbers keep their kind too, so a typed input value stays an input.
            writer.storeValueCell(i, TcxSSBookSheet::colOfKey(key), TcxSSBookSheet::rowOfKey(key), cell.text, cell.isNumber, cell.number,
                                  std::uint8_t((cell.kind & 0x0F) | (cell.keyCode << 4)), cell.displayText);
        }
        writer.storeMergedCells(i, sheet.mergedRanges());
    }
    // Stored after the loop because these records attach to the first page, which has to exist by
    // then.
    writer.storeOwnRecord(0x9002, book.cellListText);
    writer.storeOwnRecord(0x9001, book.propertyListText);
    return writer.writeToStream();
}

} // namespace ledra::report
