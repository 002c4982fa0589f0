/*
 * Flattens a laid-out report into one sheet of text cells and writes it as an Excel workbook or as
 * CSV. exportSheetOf takes its texts from the same ReportLayout calls the painter uses, so an
 * export agrees with the printed pages, and the writers need only the resulting ExportSheet. A
 * cell marked as a number still carries its printed text, which the workbook writer parses again
 * and the CSV writer puts out as it is.
 */
#include "print/ReportExport.h"

#include "common/numeric/Decimal.h"
#include "print/ReportLayout.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace ledra::print {

QString sheetNameOf(const QString& name)
{
    QString s;
    for (QChar ch : name)
        s.append(QStringView(u"[]:*?/\\").contains(ch) || ch.category() == QChar::Other_Control ? u'_' : ch);
    // Excel refuses a sheet name that begins or ends with an apostrophe; one inside the name may
    // stay.
    while (s.startsWith(u'\''))
        s.remove(0, 1);
    while (s.endsWith(u'\''))
        s.chop(1);
    s = s.trimmed().left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

ExportSheet exportSheetOf(const ReportLayout& layout, const QString& templateName)
{
    const PrintTemplate& tpl = layout.pageTemplate();
    ExportSheet sheet;
    sheet.sheetName = sheetNameOf(templateName);
    sheet.title = layout.titleText();
    sheet.columnWidths = QList<double>(layout.columnWidths().begin(), layout.columnWidths().end());

    // The highest row number decides how many rows come out, so a grid row without fields becomes
    // an empty row and the others keep their places.
    auto headRows = [&](bool below) {
        int rows = 0;
        for (const HeadFieldSpec& h : tpl.headFields)
            if (h.below == below)
                rows = std::max(rows, h.row + 1);
        for (int r = 0; r < rows; ++r) {
            ExportRow row;
            for (const HeadFieldSpec& h : tpl.headFields) {
                if (h.below != below || h.row != r)
                    continue;
                while (row.size() <= h.column)
                    row.append(ExportCell{});
                row[h.column].text = layout.headText(h);
            }
            sheet.rows.append(row);
        }
    };
    // Only a column with a total or a number format can yield numbers; codes in other columns stay
    // text and keep their leading zeros.
    auto cellOf = [&](int column, const QString& text, bool bold) {
        ExportCell cell{text, false, 0, bold};
        const ColumnSpec& c = tpl.columns[column];
        if (c.total || !c.numberFormat.isEmpty()) {
            if (const auto v = Decimal::parse(QString(text).remove(u','))) {
                cell.number = true;
                cell.decimals = v->scale();
            }
        }
        return cell;
    };

    headRows(false);
    sheet.rows.append(ExportRow{});
    ExportRow headings;
    for (const ColumnSpec& c : tpl.columns)
        headings.append(ExportCell{c.title.isEmpty() ? c.field : c.title, false, 0, true});
    sheet.rows.append(headings);
    for (int p = 0; p < layout.pageCount(); ++p) {
        // A sheet holds every column: the rows once, not once per band.
        if (layout.pages()[p].band != 0)
            continue;
        for (const LayoutRow& r : layout.pages()[p].rows) {
            if (r.kind == LayoutRow::Kind::BroughtForward || r.kind == LayoutRow::Kind::CarriedForward)
                continue;
            ExportRow row;
            // Covers all template columns, not one band's, since rowText takes a template column
            // index. Band 0 starts with column 0, so a totals caption can only land there.
            for (int c = 0; c < int(tpl.columns.size()); ++c)
                row.append(cellOf(c, layout.rowText(p, r, c), r.kind == LayoutRow::Kind::Total));
            sheet.rows.append(row);
        }
    }
    headRows(true);
    return sheet;
}

bool checkWritable(const QString& path, QString* error)
{
    QFile probe(path);
    // Asked before open, which creates a missing file. Append mode leaves the content of an
    // existing file alone, where plain WriteOnly would truncate it.
    const bool existed = probe.exists();
    if (path.isEmpty() || !probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = path.isEmpty() ? QStringLiteral("没有文件名") : probe.errorString();
        return false;
    }
    probe.close();
    if (!existed)
        probe.remove();
    return true;
}

bool writeWorkbook(const QString& path, const ExportSheet& sheet, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The library writes the file only when it closes; see first that it can.
    if (!checkWritable(path, error))
        return false;
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook)
        return fail(QStringLiteral("不能建立工作簿"));
    // The library returns null for a name it rejects; the sheet is then added under the library's
    // default name.
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.sheetName.toUtf8().constData());
    if (!worksheet)
        worksheet = workbook_add_worksheet(workbook, nullptr);

    lxw_format* titleFormat = workbook_add_format(workbook);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    lxw_format* boldFormat = workbook_add_format(workbook);
    format_set_bold(boldFormat);
    // One format per pair of decimals and boldness, shared by its cells and owned by the workbook.
    std::map<std::pair<int, bool>, lxw_format*> numberFormats;
    auto numberFormat = [&](int decimals, bool bold) {
        auto& f = numberFormats[{decimals, bold}];
        if (!f) {
            f = workbook_add_format(workbook);
            const QByteArray pattern = decimals > 0 ? QByteArray("#,##0.") + QByteArray(decimals, '0') : QByteArray("#,##0");
            format_set_num_format(f, pattern.constData());
            if (bold)
                format_set_bold(f);
        }
        return f;
    };

    lxw_row_t row = 0;
    worksheet_write_string(worksheet, row++, 0, sheet.title.toUtf8().constData(), titleFormat);
    for (const ExportRow& cells : sheet.rows) {
        for (int c = 0; c < int(cells.size()); ++c) {
            const ExportCell& cell = cells[c];
            if (cell.text.isEmpty())
                continue;
            // The parse result is used unchecked: number may be set only on text that parses once
            // its commas are gone, as cellOf ensures. The limit of 8 decimals affects the display,
            // not the stored value.
            if (cell.number)
                worksheet_write_number(worksheet, row, lxw_col_t(c), Decimal::parse(QString(cell.text).remove(u','))->toDouble(),
                                       numberFormat(std::min(cell.decimals, 8), cell.bold));
            else
                worksheet_write_string(worksheet, row, lxw_col_t(c), cell.text.toUtf8().constData(), cell.bold ? boldFormat : nullptr);
        }
        ++row;
    }
    // The library counts widths in characters, taken here as 2 mm each: 25 mm gives 12.5, while 8
    // mm would give 4 and is raised to 6.
    for (int c = 0; c < int(sheet.columnWidths.size()); ++c)
        worksheet_set_column(worksheet, lxw_col_t(c), lxw_col_t(c), std::max(6.0, sheet.columnWidths[c] / 2.0), nullptr);

    // Writes the file and frees the workbook, even on an error, so none of its pointers may be
    // used afterwards.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(result)));
    return true;
}

namespace {

QByteArray csvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        // Inner quotes are doubled before the outer ones go on, or those would be doubled as well.
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

} // namespace

bool writeCsv(const QString& path, const ExportSheet& sheet, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure leaves an
    // earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray out("\xEF\xBB\xBF");
    out += csvField(sheet.title) + "\r\n";
    for (const ExportRow& cells : sheet.rows) {
        QByteArrayList fields;
        for (const ExportCell& cell : cells)
            fields.append(csvField(cell.text));
        out += fields.join(',') + "\r\n";
    }
    file.write(out);
    // A failed write is remembered by the file and makes commit fail, so this one check covers
    // both.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ledra::print
