/*
 * Sorts bill type numbers into issues, receipts and the rest by two fixed sets, and gives each
 * kind its display text; a number in neither set, such as 1, counts as Other and reads "其它".
 */
#include "common/bills/StockChangeTypes.h"

#include <QtCore/QSet>

namespace ledra {

StockChange stockChangeOf(int billstyle)
{
    static const QSet<int> issues{6, 9, 11, 23, 24, 25, 26, 31, 47, 72, 87};
    static const QSet<int> receipts{14, 27, 28, 29, 30, 34, 45, 46, 71, 88};
    if (issues.contains(billstyle))
        return StockChange::Issue;
    if (receipts.contains(billstyle))
        return StockChange::Receipt;
    return StockChange::Other;
}

QString stockChangeText(StockChange change)
{
    switch (change) {
    case StockChange::Issue:
        return QStringLiteral("出库");
    case StockChange::Receipt:
        return QStringLiteral("入库");
    case StockChange::Other:
        break;
    }
    return QStringLiteral("其它");
}

} // namespace ledra
