#pragma once

// The writer of the report file and of the ".xls" export: it builds every
// record of the workbook in memory while the book feeds it, then writes the
// compound document with the "Workbook" stream.

#include "report/engine/book/SpreadSheetBook.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>

#include <array>
#include <map>
#include <vector>

namespace ledra::report {

struct BiffRecord {
    quint16 number = 0;
    QByteArray body;
};

// The shared string table: SST with its CONTINUE records, then EXTSST.
class TSSTStringTable {
public:
    quint32 addString(const QString& text);
    int uniqueCount() const { return int(m_strings.size()); }
    // Bytes of the SST, CONTINUE and EXTSST records (headers included).
    qsizetype tableSize();
    // The records, given where the SST starts in the workbook stream.
    QByteArray writeTable(qint64 sstOffset);

private:
    void build(qint64 sstOffset);

    std::vector<QString> m_strings;
    QHash<QString, quint32> m_index;
    quint32 m_total = 0;
    QByteArray m_built;
    qint64 m_builtFor = -1;
};

class TcxExcelFileWriter {
public:
    // standardMode: the plain ".xls" export (standard record layouts, no own records).
    TcxExcelFileWriter(bool standardMode);

    void sheetCount(int pages) { m_sheetCount = pages; }
    void storePalette(const std::array<std::uint32_t, 56>& colors);
    void storeProtection(int page, bool flag);
    void storeName(const DefinedName& name);
    void storeDefaultStyle(const StyleRef& style);
    void storeSheet(const QString& caption, bool gridLines);
    void storeDefaultColumnWidth(int page, int width);
    void storeColumnInfo(int page, int col, bool hidden, bool lockDiffers, int width);
    void storeRowInfo(int page, int row, bool hidden, int height);
    void selectCellStyle(const StyleRef& style);
    // value: the cell text (empty: BLANK), or a number when isNumber.
    void storeValueCell(int page, int col, int row, const QString& text, bool isNumber, double number, std::uint8_t kindAndKey,
                        const QString& displayText);
    void storeMergedCells(int page, const std::vector<CellRange>& ranges);
    void storeOwnRecord(int number, const QString& text);
    QByteArray writeToStream();

    // The screen's logical pixels per inch over 96, taken once at start.
    static void setScreenScale(double scale);
    static double screenScale();

private:
    struct Page {
        BiffRecord protect;
        BiffRecord defColWidth{0x0055, QByteArray(4, '\0')};
        std::vector<BiffRecord> colInfo;
        std::vector<BiffRecord> rowInfo;
        QByteArray cells; // the cell records, framed: one buffer instead of one allocation per cell
        std::vector<BiffRecord> merged;
        std::vector<BiffRecord> own;
        bool gridLines = true;
        int lastRow = -1;
        int lastCol = -1;
    };

    quint16 fontIndex(const FontRef& font);
    QByteArray xfBody(const CellStyle& style, quint16 font) const;
    QByteArray templateXf(quint16 font, quint16 format, quint16 protection, quint8 byte9) const;

    bool m_standard;
    int m_sheetCount = 0;
    std::vector<BiffRecord> m_fonts;
    std::vector<BiffRecord> m_xfs;
    BiffRecord m_palette;
    bool m_hasPalette = false;
    std::vector<BiffRecord> m_names;
    BiffRecord m_protect{0x0012, QByteArray(2, '\0')};
    std::vector<QString> m_captions;
    std::vector<Page> m_pages;
    std::map<const CellFont*, quint16> m_fontIndex;
    std::map<const CellStyle*, quint16> m_xfIndex;
    std::vector<StyleRef> m_keptStyles; // keeps identities alive for the map
    std::vector<FontRef> m_keptFonts;
    quint16 m_currentXf = 15;
    quint16 m_defaultXf = 15;
    TSSTStringTable m_sst;
};

// The book's save: hands every page, cell and the two report texts to a
// writer and returns the whole file.
QByteArray saveBookToBytes(const TcxSpreadSheetBook& book, bool standardMode);

} // namespace ledra::report
