/*
 * Turns a book into an .xlsx workbook through libxlsxwriter. Pages are taken in order: each gets a
 * worksheet with a cleaned, unique name, then its column and row sizes, its merged ranges and
 * finally its cells. Formats are made once per cell style and shared by all the worksheets.
 * Closing the workbook must come last, because that assembles the file and frees everything the
 * workbook owns.
 */
#include "report/engine/file/XlsxFileWriter.h"

#include "common/error/UserError.h"
#include "report/engine/book/SpreadSheetBook.h"

#include <QtCore/QFile>
#include <QtCore/QSet>

#include <xlsxwriter.h>

#include <map>

namespace ledra::report {
namespace {

// The book's edge line styles (1 thin, 2 medium, 5 thick, 6 double, ...)
// as the spreadsheet's.
uint8_t borderOf(int lineStyle)
{
    // Both 0 and kLineNone give no border, while a style without a case of its own, 1 among them,
    // is drawn thin.
    switch (lineStyle) {
    case 0:
    case kLineNone:
        return LXW_BORDER_NONE;
    case 2:
        return LXW_BORDER_MEDIUM;
    case 5:
        return LXW_BORDER_THICK;
    case 6:
        return LXW_BORDER_DOUBLE;
    case 3:
        return LXW_BORDER_DASHED;
    case 4:
        return LXW_BORDER_DOTTED;
    default:
        return LXW_BORDER_THIN;
    }
}

// A worksheet name the spreadsheet accepts: at most 31 characters, none of
// []:*?/\, unique in the workbook.
QString sheetName(const QString& caption, QSet<QString>& taken, int index)
{
    QString name = caption;
    for (const QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.replace(bad, u'_');
    // Trimming comes before the cut, so leading blanks do not use up the 31 characters. A caption
    // of blanks only becomes empty and takes the page number instead: "Sheet3" for index 2.
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet%1").arg(index + 1);
    // Lower case is compared because the spreadsheet treats "Data" and "DATA" as the same name.
    // Cutting to 27 characters leaves room for a suffix such as "(99)". Each round extends the
    // name just tried, so a third "A" becomes "A(2)(3)".
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = name.left(31 - 4) + QStringLiteral("(%1)").arg(n);
    taken.insert(name.toLower());
    return name;
}

} // namespace

void ExportToXlsx(const TcxSpreadSheetBook& book, const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb)
        throw UserError(QStringLiteral("不能创建文件 %1 。").arg(fileName));
    std::map<const CellStyle*, lxw_format*> formats;
    auto formatOf = [&](const ReportCell& cell) {
        const CellStyle& s = book.styleOf(cell);
        // The style's address is the cache key, so cells that share a style object share one
        // format, and the styles must stay in place during the export.
        auto [it, added] = formats.emplace(&s, nullptr);
        if (!added)
            return it->second;
        lxw_format* f = workbook_add_format(wb);
        const QByteArray font = s.font->name.toUtf8();
        format_set_font_name(f, font.constData());
        format_set_font_size(f, s.font->size);
        if (s.font->bold)
            format_set_bold(f);
        if (s.font->italic)
            format_set_italic(f);
        if (s.font->underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.font->strikeOut)
            format_set_font_strikeout(f);
        if (s.hAlign == 1)
            format_set_align(f, LXW_ALIGN_LEFT);
        else if (s.hAlign == 2)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (s.hAlign == 3)
            format_set_align(f, LXW_ALIGN_RIGHT);
        format_set_align(f, s.vAlign == 0 ? LXW_ALIGN_VERTICAL_TOP : s.vAlign == 1 ? LXW_ALIGN_VERTICAL_CENTER : LXW_ALIGN_VERTICAL_BOTTOM);
        if (s.wordWrap)
            format_set_text_wrap(f);
        format_set_left(f, borderOf(s.edges[edgeLeft].lineStyle));
        format_set_top(f, borderOf(s.edges[edgeTop].lineStyle));
        format_set_right(f, borderOf(s.edges[edgeRight].lineStyle));
        format_set_bottom(f, borderOf(s.edges[edgeBottom].lineStyle));
        it->second = f;
        return f;
    };
    QSet<QString> taken;
    for (int p = 0; p < book.pageCount(); ++p) {
        const TcxSSBookSheet& sheet = book.sheet(p);
        const QByteArray name = sheetName(sheet.caption(), taken, p).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        for (const auto& [col, item] : sheet.columns())
            worksheet_set_column_pixels_opt(ws, lxw_col_t(col), lxw_col_t(col), uint32_t(std::max(item.size, 0)), nullptr, nullptr);
        for (const auto& [row, item] : sheet.rows())
            worksheet_set_row_pixels(ws, lxw_row_t(row), uint32_t(std::max(item.size, 0)), nullptr);
        // Merging comes before the cells because worksheet_merge_range writes an empty string into
        // the top left cell, which the cell loop then overwrites. Ranges of one cell are skipped,
        // as the library rejects them.
        for (const CellRange& m : sheet.mergedRanges())
            if (m.right > m.left || m.bottom > m.top)
                worksheet_merge_range(ws, lxw_row_t(m.top), lxw_col_t(m.left), lxw_row_t(m.bottom), lxw_col_t(m.right), "",
                                      sheet.cell(m.left, m.top) ? formatOf(*sheet.cell(m.left, m.top)) : nullptr);
        for (const auto& [key, cell] : sheet.cells()) {
            const int col = TcxSSBookSheet::colOfKey(key), row = TcxSSBookSheet::rowOfKey(key);
            const QString shown = sheet.shownText(col, row);
            lxw_format* f = formatOf(cell);
            bool isNumber = cell.isNumber;
            double number = cell.number;
            if (!isNumber && (cell.kind == ckFormula || cell.kind == ckKey) && p > 0)
                number = shown.trimmed().toDouble(&isNumber);
            if (isNumber)
                worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), number, f);
            else if (!shown.isEmpty())
                worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), shown.toUtf8().constData(), f);
            else
                worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(col), f);
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw UserError(QStringLiteral("不能写入文件 %1 。").arg(fileName));
}

} // namespace ledra::report
