/*
 * Clears, searches and reformats any CellGrid through its virtual calls, with cells read and
 * written as text. Most loops start at row 1 to spare the heading, but the searches and
 * ClearGridRowsMatching start at row 0.
 */
#include "common/misc/CellGridRoutines.h"

#include "common/format/NumberRead.h"
#include "common/format/TextRoutines.h"
#include "common/routines/TrimText.h"
#include "common/misc/AccountTexts.h"

namespace ledra {

bool ClearGridRows(CellGrid& grid)
{
    for (int row = 1; row < grid.rowCount(); ++row)
        grid.clearRow(row);
    return false;
}

void ClearGridRowsMatching(CellGrid& grid, int column, QStringView text)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        // The cell is not trimmed, so "x " does not match "x". The loop counts on clearRow leaving
        // the row in place; if rows moved up, the next one would be skipped.
        if (grid.cell(column, row) == text)
            grid.clearRow(row);
    }
}

void ClearGridCells(CellGrid& grid)
{
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column)
            grid.setCell(column, row, QString());
    }
}

int FindGridRow(const CellGrid& grid, int column, QStringView text)
{
    const QStringView wanted = trimText(text);
    for (int row = 0; row < grid.rowCount(); ++row) {
        // The trimmed view points into the temporary QString from cell, which lives only to the
        // end of this condition, so the view must not be stored.
        if (trimText(grid.cell(column, row)) == wanted)
            return row;
    }
    return -1;
}

int FindGridRowBy2(const CellGrid& grid, int column1, int column2, QStringView text1, QStringView text2)
{
    const QStringView wanted1 = trimText(text1);
    for (int row = 0; row < grid.rowCount(); ++row) {
        // The cell side is trimmed but text2 is not, so a text2 with outer blanks finds no row.
        if (trimText(grid.cell(column1, row)) == wanted1 && trimText(grid.cell(column2, row)) == text2)
            return row;
    }
    return -1;
}

void FormatGridAmounts(CellGrid& grid, const QList<int>& columns)
{
    for (const int column : columns) {
        for (int row = 1; row < grid.rowCount(); ++row) {
            const QString text = grid.cell(column, row);
            if (IsBlankStr(text) || text == u"…")
                continue;
            // groups of an amount formatted before are read past, so that
            // "1,234.50" stays 1234.50 instead of reading as 1
            grid.setCell(column, row, FormatAmountText(StrToFloat4(QString(text).remove(u','))));
        }
    }
}

void ClearZeroCells(CellGrid& grid, int firstColumn, int lastColumn)
{
    // Both bounds are included; a firstColumn above lastColumn changes nothing.
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = 1; row < grid.rowCount(); ++row) {
            if (StrToFloat4(grid.cell(column, row)) == 0)
                grid.setCell(column, row, QString());
        }
    }
}

} // namespace ledra
