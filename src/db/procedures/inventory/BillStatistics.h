#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace ledra::db {

// The bill statistics of one bill type ("@cMode" "A", the type in
// "@lMode"): the goods rows of its live posted bills of a date range under
// the warehouses, partner, employee and department asked, per goods. They
// answer under the names of the purchase statistics ("Suc_BB_alldj;1",
// "Suc_BB_alldj_lb;1"), whose registration sends the calls of mode "A" here.
bool isBillStatisticsCall(const ProcedureCall& call);
// One level of the goods tree under "@szscid"; every goods under it.
void billStatisticsLevel(ProcedureCall& call);
void billStatisticsList(ProcedureCall& call);
// The parameters the bill statistics windows send beyond "@szscid",
// "@szBeginDate", "@szEndDate", "@cMode", "@lMode" and "@Oper_ID".
QList<ProcParam> billStatisticsParams();
// The amounts masked without the cost right, and whether they are for a call
// of mode "A" (a sale's or sales return's cost the body masks itself).
QStringList billStatisticsCostColumns();
bool billStatisticsMasksAmounts(const ProcedureCall& call);

} // namespace ledra::db
