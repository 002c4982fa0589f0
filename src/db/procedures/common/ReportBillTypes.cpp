/*
 * Turns a report's number into the id of its bill-type set, and builds the condition that, with
 * this id bound as :reportSet, drops the rows of the types the set hides.
 */
#include "db/procedures/common/ReportBillTypes.h"

namespace ledra::db {

QString reportSetId(int report)
{
    switch (report) {
    case 0:
        return reportset::kDailySupply;
    case 1:
        return reportset::kPurchaseAdvice;
    case 3:
        return reportset::kEmployeeReceivables;
    case 4:
        return reportset::kReceivables;
    case 5:
        return reportset::kPayables;
    default:
        return {};
    }
}

QString countedBillTypes(const QString& column)
{
    return QStringLiteral("%1 NOT IN (SELECT billstyle FROM J_billstyle_day WHERE dataid = :reportSet AND visible = 0)").arg(column);
}

} // namespace ledra::db
