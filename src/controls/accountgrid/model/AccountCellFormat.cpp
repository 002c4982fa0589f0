/*
 * Chooses the alignment and text of a grid cell from its data column number. The numeric test
 * comes first, so other columns pass through untouched. For the rest, two helper predicates pick
 * one of four formatters, by decimals and by whether a zero is shown.
 */
#include "controls/accountgrid/model/AccountCellFormat.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"

namespace ledra::controls {

bool isNumericDataColumn(int dataCol)
{
    return (dataCol >= 6 && dataCol <= 12) || (dataCol >= 15 && dataCol <= 22) || (dataCol >= 26 && dataCol <= 31) || dataCol == 48
        || dataCol >= 50;
}

AccountCellAlign dataColumnAlign(int dataCol)
{
    if (isNumericDataColumn(dataCol))
        return AccountCellAlign::Right;
    if (dataCol == 23 || dataCol == 24 || dataCol == 43)
        return AccountCellAlign::Center;
    return AccountCellAlign::Left;
}

namespace {

bool fourDecimals(int c)
{
    switch (c) {
    case 6:
    case 7:
    case 10:
    case 15:
    case 16:
    case 19:
    case 20:
    case 26:
    case 29:
    case 48:
        return true;
    default:
        return false;
    }
}

bool zeroShown(int c)
{
    return (c >= 15 && c <= 22) || c == 48;
}

} // namespace

QString formatAccountCell(const QString& text, int dataCol)
{
    if (!isNumericDataColumn(dataCol))
        return text;
    const double value = StrToFloat4(text);
    // The suffix 2 works in opposite ways here: the quantity formatter with it shows a zero, the
    // money formatter with it leaves a zero blank. Column 19 goes to FormatQtyGrouped2, column 8
    // to FormatMoneyGrouped2.
    if (fourDecimals(dataCol))
        return zeroShown(dataCol) ? FormatQtyGrouped2(value) : FormatQtyGrouped(value);
    // Amounts are rounded on their decimal value (2.675 shows 2.68, as the
    // books add it up), not on the double just below it.
    const double amount = RoundTo2(value);
    return zeroShown(dataCol) ? FormatMoneyGrouped(amount) : FormatMoneyGrouped2(amount);
}

} // namespace ledra::controls
