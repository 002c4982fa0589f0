/*
 * Works out what is left between book bills and warehouse bills that share a group, and writes it
 * into both grids. recomputeAll finds the groups and hands them one by one to recomputeGroup,
 * which sums both sides before writing. The grids belong to the caller and are changed in place.
 */
#include "modules/inventory/StockReconciliation.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "common/text/Cp936.h"

#include <QtCore/QSet>

namespace ledra::inventory::reconcile {

// Spaces around the mark are ignored, but case counts: "f" and an empty mark both read as done.
QString doneText(const QString& over)
{
    return over.trimmed() == u"F" ? QStringLiteral("未完成") : QStringLiteral("完成");
}

QString shortName(const QString& fullName)
{
    // Counts bytes, not characters: five Chinese characters take 10 bytes and stay whole, six are
    // cut to five plus the dots.
    constexpr qsizetype kShown = 10;
    if (cp936::byteLength(fullName) <= kShown)
        return fullName;
    return cp936::leftBytes(fullName, kShown) + QStringLiteral("...");
}

namespace {

double groupSum(const CellGrid& grid, const SideColumns& columns, const QString& group)
{
    double sum = 0;
    // The loop reaches the total row too, which stays out of the sum as long as its group cell
    // does not match.
    for (int r = 1; r < grid.rowCount(); ++r)
        if (grid.cell(columns.group, r).trimmed() == group)
            sum += StrToFloat3(grid.cell(columns.qty, r));
    return sum;
}

void writeRemaining(CellGrid& grid, const SideColumns& columns, const QString& group, const QString& text)
{
    bool first = true;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (grid.cell(columns.group, r).trimmed() != group)
            continue;
        // Further rows are emptied, so no older difference stays on them.
        grid.setCell(columns.remaining, r, first || text == u"0" ? text : QString());
        first = false;
    }
}

} // namespace

void recomputeGroup(CellGrid& book, CellGrid& warehouse, const QString& group)
{
    const QString g = group.trimmed();
    if (g.isEmpty() || g == u"0") // 0: no group
        return;
    // Book bills of 10 and 5 against a warehouse bill of 12 leave 3 here and -3 on the warehouse
    // side.
    const double diff = groupSum(book, kBookColumns, g) - groupSum(warehouse, kWarehouseColumns, g);
    writeRemaining(book, kBookColumns, g, RoundTo4Str(diff));
    // Negating a zero double gives negative zero, so a plain 0 is passed to keep the text at "0".
    writeRemaining(warehouse, kWarehouseColumns, g, RoundTo4Str(diff == 0 ? 0 : -diff));
}

void recomputeAll(CellGrid& book, CellGrid& warehouse)
{
    // The book grid holds no bills when it has only its heading and total rows.
    const bool noBookBills = book.rowCount() <= 2;
    const CellGrid& source = noBookBills ? warehouse : book;
    const int column = noBookBills ? kWarehouseColumns.group : kBookColumns.group;
    QSet<QString> done;
    for (int r = 1; r < source.rowCount(); ++r) {
        const QString g = source.cell(column, r).trimmed();
        // One call settles a whole group, so its later rows are skipped.
        if (g.isEmpty() || g == u"0" || done.contains(g))
            continue;
        done.insert(g);
        recomputeGroup(book, warehouse, g);
    }
}

} // namespace ledra::inventory::reconcile
