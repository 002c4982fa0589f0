/*
 * Fills a spreadsheet book from an Excel BIFF file. The workbook stream is taken out of its
 * container and walked once, record by record: the global part collects fonts, formats, styles,
 * shared strings and page names, and the sheet parts then refer to these by index, so the tables
 * must be complete before the cells arrive. Several records exist in a standard and a longer
 * report layout, told apart by body size. Damage found on the way is thrown as an exception, which
 * the loader turns into one user error after emptying the book.
 */
#include "report/engine/file/ExcelFileReader.h"

#include "report/engine/file/BiffBytes.h"
#include "report/engine/file/CompoundFile.h"
#include "report/engine/file/ExcelFileWriter.h"
#include "report/engine/formula/NumberText.h"

#include "common/error/UserError.h"
#include "common/text/Cp936.h"

#include <QtCore/QtEndian>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace ledra::report {

namespace {

// Shown for a bad container as well as for a bad record, so the ReadError texts below do not reach
// the user.
const QString kFormatError = QStringLiteral("错误的格式流。");

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bounds-checked view of one record body.
class Body {
public:
    Body(const char* data, qsizetype size)
        : m_data(data)
        , m_size(size)
    {
    }
    qsizetype size() const { return m_size; }
    unsigned u8(qsizetype at) const
    {
        need(at, 1);
        return quint8(m_data[at]);
    }
    unsigned u16(qsizetype at) const
    {
        need(at, 2);
        return qFromLittleEndian<quint16>(m_data + at);
    }
    quint32 u32(qsizetype at) const
    {
        need(at, 4);
        return qFromLittleEndian<quint32>(m_data + at);
    }
    // The bits are put in host order as an integer first and then copied into the double, which
    // avoids an unaligned or aliased read.
    double f64(qsizetype at) const
    {
        need(at, 8);
        const quint64 bits = qFromLittleEndian<quint64>(m_data + at);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // Characters of 8 or 16 bits.
    QString chars(qsizetype at, qsizetype count, bool wide) const
    {
        // Narrow characters are one byte each and stand for the code point of the same value, so
        // 0xE9 becomes U+00E9.
        need(at, count * (wide ? 2 : 1));
        QString s;
        s.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            s += wide ? QChar(qFromLittleEndian<quint16>(m_data + at + 2 * i)) : QChar(quint8(m_data[at + i]));
        return s;
    }

private:
    // Every accessor that touches the data calls this first. A two-byte read at 4 in a body of 5
    // bytes throws, since 4 + 2 > 5.
    void need(qsizetype at, qsizetype n) const
    {
        if (at < 0 || n < 0 || at + n > m_size)
            throw ReadError("record too short");
    }
    const char* m_data;
    qsizetype m_size;
};

// The SST with its CONTINUE records: strings may cross into the next record,
// which then begins with a fresh option byte for the characters.
class SstReader {
public:
    explicit SstReader(std::vector<Body> parts)
        : m_parts(std::move(parts))
    {
    }

    // Takes the number of distinct strings from offset 4 and starts behind the two counts. If the
    // data ends early the list is simply shorter, and a cell that refers to a missing entry fails
    // later in sstString.
    std::vector<QString> readAll()
    {
        std::vector<QString> strings;
        const quint32 unique = m_parts.at(0).u32(4);
        m_pos = 8;
        for (quint32 i = 0; i < unique; ++i) {
            if (atEnd())
                break;
            strings.push_back(readString());
        }
        return strings;
    }

private:
    // Also moves the position: used-up and empty parts are stepped over, so after a false result
    // the current part has at least one byte.
    bool atEnd()
    {
        while (m_part < m_parts.size() && m_pos >= m_parts[m_part].size()) {
            ++m_part;
            m_pos = 0;
        }
        return m_part >= m_parts.size();
    }
    // Crosses into the next part without expecting an option byte. That suits lengths, run data
    // and phonetic data; characters need the separate handling in readString.
    unsigned byte()
    {
        if (atEnd())
            throw ReadError("Undefined string in shared string table!");
        return m_parts[m_part].u8(m_pos++);
    }
    unsigned word()
    {
        const unsigned lo = byte();
        return lo | (byte() << 8);
    }
    void skip(qint64 n)
    {
        for (qint64 i = 0; i < n; ++i)
            byte();
    }

    // The optional run count and phonetic size stand before the characters, in this order, while
    // the data they describe follows after them. Both must be read even though their content is
    // dropped, or the next string would start at the wrong place.
    QString readString()
    {
        const unsigned count = word();
        const unsigned flags = byte();
        bool wide = flags & 0x01;
        const unsigned runs = (flags & 0x08) ? word() : 0;
        quint32 phonetic = 0;
        if (flags & 0x04) {
            const unsigned lo = word();
            phonetic = lo | (quint32(word()) << 16);
        }
        QString s;
        s.reserve(count);
        while (unsigned(s.size()) < count) {
            if (m_part >= m_parts.size())
                throw ReadError("Undefined string in shared string table!");
            // The characters go on in the next part, whose first byte sets their width anew. With
            // ten narrow characters and four bytes left, four are taken here; if the next part
            // begins with 1, the other six take twelve bytes.
            if (m_pos >= m_parts[m_part].size()) {
                if (m_part + 1 >= m_parts.size())
                    throw ReadError("Undefined string in shared string table!");
                ++m_part;
                m_pos = 0;
                wide = byte() & 0x01; // each continuation says its own width
                continue;
            }
            const Body& b = m_parts[m_part];
            const qsizetype fit = (b.size() - m_pos) / (wide ? 2 : 1);
            // One byte left over for a wide character means the data is damaged, as a character is
            // not split between records.
            if (fit == 0)
                throw ReadError("读取SST记录出错。");
            const qsizetype take = std::min<qsizetype>(fit, count - unsigned(s.size()));
            s += b.chars(m_pos, take, wide);
            m_pos += take * (wide ? 2 : 1);
        }
        // Four bytes per formatting run plus the phonetic block are passed over, across part
        // borders if necessary.
        skip(qint64(runs) * 4 + phonetic);
        return s;
    }

    std::vector<Body> m_parts;
    std::size_t m_part = 0;
    qsizetype m_pos = 0;
};

// Maps a file colour to a palette index. 8 to 63 become 0 to 55, and 1 to 7 stay as they are, so 2
// and 10 both give 2; 0 and everything from 64 up become automatic.
int readColor(unsigned v)
{
    if (v == 0 || v >= 64)
        return kAutoColor;
    return v >= 8 ? int(v - 8) : int(v);
}

// A custom number format text classified: date, time, number or nothing.
int classifyFormat(const QString& text)
{
    // These two texts have indexes of their own and must be tested first, since the general date
    // test below would turn both into 14.
    if (text == QLatin1String("dd/mm/yy"))
        return 164;
    if (text == QLatin1String("dd\\.mmmm\\.yy"))
        return 165;
    // Text in quotes is literal and must not count as a format letter: 0.00"d" is reduced to 0.00
    // and classified as 2, not as a date.
    QString bare;
    bool quoted = false;
    for (const QChar ch : text) {
        if (ch == u'"')
            quoted = !quoted;
        else if (!quoted)
            bare += ch.toLower();
    }
    // Dates are tested before times, so a format with both, such as yyyy-mm-dd hh:mm, becomes 14.
    // After that #,##0 gives 1 and 0.00 gives 2.
    if (bare.contains(u'y') || bare.contains(u'd'))
        return 14;
    if (bare.contains(u'h') || bare.contains(u's'))
        return 21;
    if (bare.contains(u'0') || bare.contains(u'#'))
        return bare.contains(u'.') ? 2 : 1;
    return 0;
}

// Unpacks a 32-bit number. Bit 1 says that the upper 30 bits are a signed integer, otherwise they
// are the top bits of a double; bit 0 asks for a division by 100. 0xC0E7 is 12345 with both bits
// set and gives 123.45, while 0x3FF00000 gives 1.
double decodeRk(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

// Walks the stream once and writes into the book as it goes. The page index is -1 during the
// global part, and m_sheet is null until a page has begun.
class WorkbookWalker {
public:
    WorkbookWalker(TcxSpreadSheetBook& book, const QByteArray& stream, const TcxExcelFileReader::Progress& progress)
        : m_book(book)
        , m_stream(stream)
        , m_progress(progress)
    {
    }

    // Handles BOF and the shared strings itself, because they affect the position or need several
    // records, and passes all others to record(). Fewer than four bytes at the end are ignored,
    // but a body that runs past the end throws.
    void walk()
    {
        const qsizetype length = m_stream.size();
        qsizetype at = 0;
        bool firstBof = true;
        int percent = -1;
        while (length - at >= 4) {
            if (m_pageIndex >= 0 && m_pageIndex >= m_book.pageCount())
                break;
            report(at, length, &percent);
            const unsigned number = qFromLittleEndian<quint16>(m_stream.constData() + at);
            const qsizetype size = qFromLittleEndian<quint16>(m_stream.constData() + at + 2);
            const qsizetype bodyAt = at + 4;
            if (bodyAt + size > length)
                throw ReadError("record beyond the stream");
            const Body body(m_stream.constData() + bodyAt, size);
            qsizetype next = bodyAt + size;
            if (number == 0x0809) {
                // The first BOF opens the global part, so it does not start a page.
                if (firstBof) {
                    firstBof = false;
                } else {
                    // Only a BOF at a position announced by boundSheet starts a page. Others, such
                    // as those of sheet types that boundSheet leaves out, are passed over with all
                    // their records.
                    if (!m_pagePositions.count(quint32(at))) {
                        at = next;
                        skipToPage(&at);
                        continue;
                    }
                    // Pages are counted, not looked up by position: the first accepted BOF fills
                    // page 0, the next one page 1.
                    ++m_pageIndex;
                    m_sheet = m_pageIndex < m_book.pageCount() ? &m_book.sheet(m_pageIndex) : nullptr;
                }
            } else if (number == 0x00FC) {
                // The CONTINUE records are gathered up first, because a string may cross from one
                // to the next. next moves past them, so the loop does not meet them again.
                std::vector<Body> parts{body};
                while (length - next >= 4 && qFromLittleEndian<quint16>(m_stream.constData() + next) == 0x003C) {
                    const qsizetype partSize = qFromLittleEndian<quint16>(m_stream.constData() + next + 2);
                    if (next + 4 + partSize > length)
                        throw ReadError("record beyond the stream");
                    parts.emplace_back(m_stream.constData() + next + 4, partSize);
                    next += 4 + partSize;
                }
                m_sst = SstReader(std::move(parts)).readAll();
            } else {
                record(number, body, next);
            }
            at = next;
            // Reported again after the step, so that the last record brings the progress to 100.
            report(at, length, &percent);
        }
    }

private:
    void report(qsizetype at, qsizetype length, int* percent)
    {
        if (!m_progress || length == 0)
            return;
        // The callback is called only when the rounded percentage changes, not for each record;
        // position 3 of 200 rounds to 2.
        const int p = int(std::lround(double(at) * 100 / double(length)));
        if (p != *percent) {
            *percent = p;
            m_progress(p);
        }
    }

    // Skips records until a BOF at one of the page positions; ends the walk
    // when none comes.
    void skipToPage(qsizetype* at)
    {
        // Body sizes are not checked here. A size beyond the end makes the signed difference
        // negative, which ends this loop and then the one in walk().
        while (m_stream.size() - *at >= 4) {
            const unsigned number = qFromLittleEndian<quint16>(m_stream.constData() + *at);
            if (number == 0x0809 && m_pagePositions.count(quint32(*at)))
                return;
            *at += 4 + qFromLittleEndian<quint16>(m_stream.constData() + *at + 2);
        }
    }

    const QString& sstString(quint32 index) const
    {
        if (index >= m_sst.size())
            throw ReadError("shared string index out of range");
        return m_sst[index];
    }

    // An index beyond the table gives an empty reference, which callers must test before use.
    StyleRef xfStyle(unsigned xf) const { return xf < m_xfs.size() ? m_xfs[xf] : StyleRef(); }

    // An XF equal to the book's default style leaves the cell on the default.
    bool isDefaultStyle(unsigned xf)
    {
        // Compared once per XF and then remembered, since many cells share one. This relies on the
        // default style being set before the first cell, and on the caller having checked that the
        // index is in range.
        auto [it, added] = m_isDefault.try_emplace(xf, false);
        if (added) {
            const CellStyle& a = *m_xfs[xf];
            const CellStyle& d = *m_book.defaultStyle();
            const CellFont& fa = *a.font;
            const CellFont& fd = *d.font;
            it->second = a.formatIndex == d.formatIndex && a.hAlign == d.hAlign && a.vAlign == d.vAlign && a.wordWrap == d.wordWrap
                && a.locked == d.locked && a.fill == d.fill && a.brushFg == d.brushFg && a.brushBg == d.brushBg && a.edges == d.edges
                && fa.name == fd.name && fa.size == fd.size && fa.bold == fd.bold && fa.italic == fd.italic && fa.underline == fd.underline
                && fa.strikeOut == fd.strikeOut && fa.colorIndex == fd.colorIndex && fa.charset == fd.charset;
        }
        return it->second;
    }

    // number: the record holds a number, which the cell keeps as one; every
    // other text stays the text it was stored as.
    void setCell(int col, int row, unsigned xf, bool hasText, const QString& text, bool blank, const QString& displayText, unsigned kind,
                 unsigned keyCode, bool number = false)
    {
        if (!m_sheet)
            return;
        // Shared end point of the cell records. Cells that come before any page are dropped above;
        // an unknown XF leaves the cell's style untouched.
        ReportCell& c = m_sheet->cellObject(col, row);
        if (StyleRef style = xfStyle(xf))
            c.style = isDefaultStyle(xf) ? StyleRef() : std::move(style);
        // A cell with neither text nor the blank flag gets its style only, as the multiple-blank
        // record needs.
        if (!hasText && !blank)
            return;
        c.displayText = displayText;
        // Values out of range fall back to 0 before they are narrowed to eight bits; otherwise 256
        // and above could wrap to a wrong but valid code.
        c.keyCode = std::uint8_t(keyCode > 7 ? 0 : keyCode);
        c.kind = std::uint8_t(kind > 5 ? 0 : kind);
        m_sheet->setText(col, row, text, number);
    }

    // Sends one record to its handler. Unknown numbers are ignored, and reads beyond the body
    // throw through Body, which ends the load.
    void record(unsigned number, const Body& b, qsizetype next)
    {
        switch (number) {
        case 0x0085:
            boundSheet(b);
            break;
        case 0x0031:
            font(b);
            break;
        case 0x041E: {
            // Kept by index until xf() looks it up, so the format must come before the XF that
            // uses it.
            const unsigned index = b.u16(0);
            const unsigned count = b.u16(2);
            const bool wide = b.u8(4) & 0x01;
            m_formats[index] = b.chars(5, count, wide);
            break;
        }
        case 0x00E0:
            xf(b);
            break;
        case 0x0092: {
            const unsigned count = b.u16(0);
            // Each entry has four bytes, of which three are used: 12 34 56 in hex becomes
            // 0x123456. Shorter palettes are ignored and at most 56 colours are taken.
            if (count > 54) {
                for (unsigned i = 0; i < std::min(count, 56u); ++i)
                    m_book.palette[i] = (b.u8(2 + 4 * i) << 16) | (b.u8(3 + 4 * i) << 8) | b.u8(4 + 4 * i);
            }
            break;
        }
        case 0x0012:
            // The same record protects the book in the global part and the current page after a
            // page has begun.
            if (m_pageIndex < 0)
                m_book.isProtected = b.u16(0) != 0;
            else if (m_sheet)
                m_sheet->isProtected = b.u16(0) != 0;
            break;
        case 0x0017: {
            m_externSheets.clear();
            const unsigned count = b.u16(0);
            // Each entry has six bytes; the middle field, the first sheet of the reference, is
            // kept so that name() can turn a reference index into a page.
            for (unsigned i = 0; i < count; ++i)
                m_externSheets.push_back(int(b.u16(2 + 6 * i + 2)));
            break;
        }
        case 0x0018:
            name(b);
            break;
        case 0x0055:
            if (m_sheet)
                // Read with the writer's own factor: any other factor lets the width creep at every save.
                m_sheet->defaultColWidth = int(std::nearbyint(b.u16(0) * 8 * TcxExcelFileWriter::screenScale()));
            break;
        case 0x0099:
            if (m_sheet)
                m_sheet->defaultColWidth = int(std::nearbyint(b.u16(0) / 262.0 * 8.25 * TcxExcelFileWriter::screenScale()));
            break;
        case 0x0225:
            if (m_sheet)
                m_sheet->defaultRowHeight = int(std::nearbyint(b.u16(2) / 12.7));
            break;
        case 0x007D: {
            if (!m_sheet)
                break;
            const unsigned first = b.u16(0);
            // Capped at 255, so a larger last column in the file does not create headers beyond
            // it.
            const unsigned last = std::min(b.u16(2), 255u);
            const int width = int(std::nearbyint(b.u16(4) / 36.6 * TcxExcelFileWriter::screenScale()));
            const StyleRef style = xfStyle(b.u16(6));
            const bool locked = style ? style->locked : true;
            const bool hidden = b.u16(8) & 0x0001;
            for (unsigned col = first; col <= last; ++col)
                m_sheet->setHeaderItem(0, int(col), !hidden, locked, width);
            break;
        }
        case 0x0208:
            if (m_sheet)
                m_sheet->setHeaderItem(1, int(b.u16(0)), !(b.u16(12) & 0x0020), true,
                                       int(std::nearbyint((b.u16(6) & 0x7FFF) / 20.0 * 1.325 * TcxExcelFileWriter::screenScale())));
            break;
        case 0x023E:
            if (m_sheet) {
                m_sheet->showFormulas = b.u16(0) & 0x0001;
                m_sheet->showGrid = b.u16(0) & 0x0002;
            }
            break;
        case 0x00E5: {
            if (!m_sheet)
                break;
            const unsigned count = b.u16(0);
            for (unsigned i = 0; i < count; ++i) {
                const qsizetype at = 2 + 8 * i;
                // The file stores first row, last row, first column, last column, while the range
                // wants column and row of one corner and then of the other.
                m_sheet->mergedRanges().push_back({int(b.u16(at + 4)), int(b.u16(at)), int(b.u16(at + 6)), int(b.u16(at + 2))});
            }
            break;
        }
        case 0x00FD: {
            const int row = int(b.u16(0));
            const int col = int(b.u16(2));
            const unsigned xfIndex = b.u16(4);
            // The longer layout has kind and key code at 6 and 7, which moves the text index to 8,
            // and a display text index at 12. In the standard layout the text index itself is at
            // 6.
            if (b.size() >= 16) {
                QString display = sstString(b.u32(12));
                // This marker stands for no display text.
                if (display == QLatin1String("dtNone"))
                    display.clear();
                setCell(col, row, xfIndex, true, sstString(b.u32(8)), false, display, b.u8(6), b.u8(7));
            } else {
                setCell(col, row, xfIndex, true, sstString(b.u32(6)), false, {}, 0, 0);
            }
            break;
        }
        case 0x0204:
        case 0x00D6:
            label(b);
            break;
        case 0x0201:
            if (b.size() >= 8)
                setCell(int(b.u16(2)), int(b.u16(0)), b.u16(4), false, {}, true, {}, b.u8(6), b.u8(7));
            else
                setCell(int(b.u16(2)), int(b.u16(0)), b.u16(4), false, {}, true, {}, 0, 0);
            break;
        case 0x00BE: {
            const int row = int(b.u16(0));
            const int first = int(b.u16(2));
            // The last two bytes are the last column, not an XF, so the loop stops before them: a
            // body of 10 bytes has XFs at 4 and 6 only.
            for (qsizetype at = 4, col = first; at + 2 < b.size(); at += 2, ++col)
                setCell(int(col), row, b.u16(at), false, {}, false, {}, 0, 0);
            break;
        }
        case 0x0203: {
            const bool wide = b.size() >= 16;
            // The longer layout appends kind and key code after the eight bytes of the number.
            setCell(int(b.u16(2)), int(b.u16(0)), b.u16(4), true, generalFloatText(b.f64(6)), false, {}, wide ? b.u8(14) : 0,
                    wide ? b.u8(15) : 0, true);
            break;
        }
        case 0x027E:
            setCell(int(b.u16(2)), int(b.u16(0)), b.u16(4), true, generalFloatText(decodeRk(b.u32(6))), false, {}, 0, 0, true);
            break;
        case 0x00BD: {
            const int row = int(b.u16(0));
            int col = int(b.u16(2));
            // Each cell takes six bytes, an XF and a packed number, and two bytes must remain for
            // the last column: 18 bytes hold cells at 4 and 10.
            for (qsizetype at = 4; at + 6 + 2 <= b.size(); at += 6, ++col)
                setCell(col, row, b.u16(at), true, generalFloatText(decodeRk(b.u32(at + 2))), false, {}, 0, 0, true);
            break;
        }
        case 0x0205: {
            QString text;
            // Byte 7 tells a truth value from an error code in byte 6. An unknown code still sets
            // the cell, with empty text.
            if (b.u8(7) == 0) {
                text = b.u8(6) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
                static const std::map<unsigned, QString> errors = {{0, QStringLiteral("#NULL!")},   {7, QStringLiteral("#DIV/0!")},
                                                                   {15, QStringLiteral("#VALUE!")}, {23, QStringLiteral("#REF!")},
                                                                   {29, QStringLiteral("#NAME!")},  {36, QStringLiteral("#NUM!")},
                                                                   {42, QStringLiteral("#N/A!")}};
                const auto it = errors.find(b.u8(6));
                text = it == errors.end() ? QString() : it->second;
            }
            setCell(int(b.u16(2)), int(b.u16(0)), b.u16(4), true, text, false, {}, 0, 0);
            break;
        }
        case 0x0006:
            formula(b, next);
            break;
        case 0x9001:
        case 0x9002:
            // The record holds an index into the shared strings, so it must come after them.
            m_book.setCustomRecordText(int(number), sstString(b.u32(0)));
            break;
        default:
            break;
        }
    }

    void boundSheet(const Body& b)
    {
        const quint32 position = b.u32(0);
        // This covers the type byte read next as well, so it equals 1 only for a hidden sheet of
        // type 0.
        const unsigned options = b.u16(4);
        const unsigned type = b.u8(5);
        const unsigned count = b.u8(6);
        const bool wide = b.u8(7) & 0x01;
        const QString caption = b.chars(8, count, wide);
        // Such a sheet gets neither a page nor a position, and walk() then passes over its
        // records.
        if (type == 2 || type == 3)
            return;
        m_book.addSheet(caption);
        m_pagePositions.insert(position);
        if (options == 1)
            m_book.setSheetHidden(m_book.pageCount() - 1);
    }

    void font(const Body& b)
    {
        auto f = std::make_shared<CellFont>();
        // Stored in twentieths of a point: 200 becomes 10.
        f->size = int(std::lround(b.u16(0) / 20.0));
        f->italic = b.u16(2) & 0x0002;
        f->strikeOut = b.u16(2) & 0x0008;
        const unsigned colour = b.u16(4);
        f->colorIndex = colour == 0x7FFF ? kAutoColor : readColor(colour);
        // Any weight other than 400, the normal one, counts as bold.
        f->bold = b.u16(6) != 400;
        f->underline = b.u8(10) != 0;
        f->charset = b.u8(12) == 0 ? 1 : int(b.u8(12));
        const unsigned count = b.u8(14);
        f->name = b.chars(16, count, b.u8(15) & 0x01);
        m_fonts.push_back(std::move(f));
    }

    void xf(const Body& b)
    {
        auto s = std::make_shared<CellStyle>();
        // Font index 4 is not used in the file format, so higher indexes are one too large for the
        // list: 5 means m_fonts[4]. An index past the end takes the last font.
        unsigned fontIndex = b.u16(0);
        if (fontIndex > 3)
            --fontIndex;
        if (!m_fonts.empty())
            s->font = m_fonts[std::min<std::size_t>(fontIndex, m_fonts.size() - 1)];
        unsigned format = b.u16(2);
        // Indexes below 50 are kept as they are. Higher ones are classified by their text, or
        // become 0 when no such format was read.
        if (format >= 50) {
            const auto it = m_formats.find(format);
            format = it == m_formats.end() ? 0 : unsigned(classifyFormat(it->second));
        }
        s->formatIndex = int(format);
        s->locked = b.u16(4) & 0x0001;
        const unsigned align = b.u8(6);
        s->hAlign = int(align & 0x07);
        if (s->hAlign == 6 || s->hAlign == 7)
            s->hAlign = 2;
        s->wordWrap = align & 0x08;
        s->vAlign = int((align >> 4) & 0x07);
        // The report layout starts at 26 bytes and has wider edge fields with room for the two
        // diagonals. The standard one is shorter and has the same kinds of values at other
        // offsets, with four edges.
        const bool report = b.size() >= 26;
        quint32 styles, colours;
        unsigned diagonals = 0, pattern, patternColours;
        if (report) {
            styles = b.u32(12);
            colours = b.u32(16);
            diagonals = b.u16(20);
            pattern = b.u8(23) >> 2;
            patternColours = b.u16(24);
        } else {
            styles = b.u16(10);
            colours = b.u32(12);
            pattern = b.u8(17) >> 2;
            patternColours = b.u16(18);
        }
        // Each edge has four bits, in the order of fileEdges: 0x0021 gives the left edge style 1
        // and the right edge style 2. Styles above 13 become none.
        const auto lineStyle = [&](int i) {
            const int v = int((styles >> (4 * i)) & 0x0F);
            return v > 13 ? 0 : v;
        };
        const int fileEdges[6] = {edgeLeft, edgeRight, edgeTop, edgeBottom, edgeBias1, edgeBias2};
        // Two colours of seven bits lie in each half of the value; bits 14 and 15 are not part of
        // a colour, which is why the third starts at 16.
        const unsigned colourBits[4] = {colours & 0x7F, (colours >> 7) & 0x7F, (colours >> 16) & 0x7F, (colours >> 23) & 0x7F};
        for (int i = 0; i < (report ? 6 : 4); ++i) {
            CellEdge& e = s->edges[std::size_t(fileEdges[i])];
            e.lineStyle = lineStyle(i);
            e.colorIndex = readColor(i < 4 ? colourBits[i] : (i == 4 ? diagonals & 0x7F : (diagonals >> 7) & 0x7F));
        }
        // The fill is found by searching the pattern table backwards. Pattern 0 and unknown
        // patterns are not in it and stay solid.
        FillStyle fill = FillStyle::fsSolid;
        for (int f = 0; f < 18; ++f)
            if (kPatternOfFill[f] == int(pattern))
                fill = FillStyle(f);
        s->fill = fill;
        if (pattern == 0) {
            s->brushFg = s->brushBg = kAutoColor;
        } else {
            const int fg = readColor(patternColours & 0x7F);
            const int bg = readColor((patternColours >> 7) & 0x7F);
            // For a solid fill the file keeps the visible colour as foreground, but the book wants
            // it as background, so the two are swapped. File colours 10 and 65 give background 2
            // and automatic foreground.
            s->brushFg = fill == FillStyle::fsSolid ? bg : fg;
            s->brushBg = fill == FillStyle::fsSolid ? fg : bg;
        }
        // The sixteenth XF, index 15, is the file's default cell format. It becomes the book's
        // default, against which isDefaultStyle compares.
        if (m_xfs.size() == 15)
            m_book.setDefaultStyle(s);
        m_xfs.push_back(std::move(s));
    }

    // Keeps only plain names whose expression is a single cell or area; names with any option set
    // and all other expressions are dropped without an error.
    void name(const Body& b)
    {
        if (b.u16(0) != 0)
            return;
        const unsigned count = b.u8(3);
        const unsigned exprLength = b.u16(4);
        const unsigned itab = b.u16(8);
        const bool wide = b.u8(14) & 0x01;
        const qsizetype nameAt = 15;
        // A narrow name is in code page 936. Going through Latin-1 gives back the original bytes
        // unchanged, which can then be decoded together.
        const QString text = wide ? b.chars(nameAt, count, true) : cp936::decode(QByteArrayView(b.chars(nameAt, count, false).toLatin1()));
        const qsizetype expr = nameAt + count * (wide ? 2 : 1);
        const unsigned token = b.u8(expr);
        DefinedName n;
        n.name = text;
        // An index without an entry leads to the first page.
        const auto pageOf = [&](unsigned ixti) { return ixti < m_externSheets.size() ? m_externSheets[ixti] : 0; };
        switch (token) {
        case 0x24:
        case 0x44:
            if (exprLength < 5)
                return;
            // The sheet number counts from 1, and 0 means that the name belongs to the whole book;
            // that case is put on page 0.
            n.page = itab > 0 ? int(itab) - 1 : 0;
            // Only the low byte of a column field is the column; the bits above it are masked off.
            // A single cell becomes a range with two equal corners.
            n.range = {int(b.u16(expr + 3) & 0xFF), int(b.u16(expr + 1)), int(b.u16(expr + 3) & 0xFF), int(b.u16(expr + 1))};
            break;
        case 0x25:
        case 0x45:
            if (exprLength < 9)
                return;
            n.page = itab > 0 ? int(itab) - 1 : 0;
            n.range = {int(b.u16(expr + 5) & 0xFF), int(b.u16(expr + 1)), int(b.u16(expr + 7) & 0xFF), int(b.u16(expr + 3))};
            break;
        case 0x3A:
        case 0x5A:
            if (exprLength < 7)
                return;
            n.page = pageOf(b.u16(expr + 1));
            n.range = {int(b.u16(expr + 5) & 0xFF), int(b.u16(expr + 3)), int(b.u16(expr + 5) & 0xFF), int(b.u16(expr + 3))};
            break;
        case 0x3B:
        case 0x5B:
            if (exprLength < 11)
                return;
            // The sheet reference pushes rows and columns back by two bytes compared with the
            // plain area, so the shortest expression grows from 9 to 11.
            n.page = pageOf(b.u16(expr + 1));
            n.range = {int(b.u16(expr + 7) & 0xFF), int(b.u16(expr + 3)), int(b.u16(expr + 9) & 0xFF), int(b.u16(expr + 5))};
            break;
        default:
            return;
        }
        m_book.names.push_back(n);
    }

    // The report layout of LABEL (text and display text with their lengths,
    // kind and key code) when the body has exactly its size, else the standard one.
    void label(const Body& b)
    {
        const int row = int(b.u16(0));
        const int col = int(b.u16(2));
        const unsigned xfIndex = b.u16(4);
        if (b.size() >= 13) {
            const unsigned textLength = b.u16(6);
            const unsigned displayLength = b.u16(8);
            const bool wide = b.u8(12) & 0x01;
            const qsizetype displayAt = 12 + 1 + qsizetype(textLength) * (wide ? 2 : 1);
            if (displayAt < b.size()) {
                const bool displayWide = b.u8(displayAt) & 0x01;
                // Only an exact match proves the report layout, since a long standard label also
                // passes the tests above. Three and two narrow characters put the second width
                // byte at 16 and need a body of 19 bytes.
                if (displayAt + 1 + qsizetype(displayLength) * (displayWide ? 2 : 1) == b.size()) {
                    setCell(col, row, xfIndex, true, b.chars(13, textLength, wide), false,
                            b.chars(displayAt + 1, displayLength, displayWide), b.u8(10), b.u8(11));
                    return;
                }
            }
        }
        const unsigned count = b.u16(6);
        const bool wide = b.u8(8) & 0x01;
        setCell(col, row, xfIndex, true, b.chars(9, count, wide), false, {}, 0, 0);
    }

    // A formula of another program: its last computed result as plain text.
    void formula(const Body& b, qsizetype next)
    {
        const int row = int(b.u16(0));
        const int col = int(b.u16(2));
        const unsigned xfIndex = b.u16(4);
        QString text;
        // 0xFFFF here marks a result that is not a number, whose kind is in byte 6. Otherwise the
        // eight bytes from 6 on are the double.
        if (b.u16(12) != 0xFFFF) {
            text = generalFloatText(b.f64(6));
        } else if (b.u8(6) == 1) {
            // A text result is in the record that follows, so it is read ahead here without moving
            // the walk, which later ignores that record. Results of other kinds leave the text
            // empty.
            text = b.u8(8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (b.u8(6) == 0 && m_stream.size() - next >= 4 && qFromLittleEndian<quint16>(m_stream.constData() + next) == 0x0207) {
            const qsizetype size = qFromLittleEndian<quint16>(m_stream.constData() + next + 2);
            if (next + 4 + size <= m_stream.size()) {
                const Body s(m_stream.constData() + next + 4, size);
                text = s.chars(3, s.u16(0), s.u8(2) & 0x01);
            }
        }
        if (text.contains(QLatin1String("#REF!")))
            text = QStringLiteral("#REF!");
        setCell(col, row, xfIndex, true, text, false, {}, 0, 0);
    }

    TcxSpreadSheetBook& m_book;
    const QByteArray& m_stream;
    const TcxExcelFileReader::Progress& m_progress;
    // Stays at -1 throughout the global part.
    int m_pageIndex = -1;
    TcxSSBookSheet* m_sheet = nullptr;
    // Stream offsets of the BOF records that may start a page.
    std::set<quint32> m_pagePositions;
    std::vector<QString> m_sst;
    std::vector<FontRef> m_fonts;
    // Kept in file order, because cells refer to a style by its position.
    std::vector<StyleRef> m_xfs;
    std::map<unsigned, QString> m_formats;
    std::vector<int> m_externSheets;
    std::map<unsigned, bool> m_isDefault;
};

} // namespace

void TcxExcelFileReader::load(TcxSpreadSheetBook& book, const QByteArray& file, const Progress& progress)
{
    // The container is read before the book is touched, so a file that fails here leaves the old
    // content in place.
    const std::optional<QByteArray> stream = TcxWorkBookReader::readWorkbookStream(file);
    if (!stream || stream->isEmpty())
        throw UserError(kFormatError);
    book.clear();
    book.removeAllPages();
    book.loading = true;
    try {
        WorkbookWalker(book, *stream, progress).walk();
    } catch (const std::exception&) {
        // A failure in the middle of the walk must not leave a half-filled book, nor one that
        // still counts as loading. Standard exceptions from the progress callback end up here too.
        book.loading = false;
        book.clear();
        throw UserError(kFormatError);
    }
    book.loading = false;
    // A file without usable sheets still gives one empty page, so page 0 exists when it is made
    // active.
    if (book.pageCount() == 0)
        book.addSheet();
    book.setActivePage(0);
}

} // namespace ledra::report
