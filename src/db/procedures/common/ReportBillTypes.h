#pragma once

#include <QtCore/QString>

namespace ledra::db {

// The report bill-type sets (J_billstyle_day): which bill types a report
// counts. A report is known to the client by its number, to the table by
// its set id.
namespace reportset {
inline const QString kDailySupply = QStringLiteral("00001");
inline const QString kPurchaseAdvice = QStringLiteral("00002");
inline const QString kEmployeeReceivables = QStringLiteral("00003");
inline const QString kReceivables = QStringLiteral("00004");
inline const QString kPayables = QStringLiteral("00005");
} // namespace reportset

// The set id of report number `report` (0, 1, 3, 4, 5); empty for any other.
QString reportSetId(int report);

// A condition for a statement's WHERE that keeps the rows whose bill type
// (the statement's column `column`) the set bound as ":reportSet" counts:
// every type the set does not leave out (visible 0). An empty set id leaves
// out nothing.
QString countedBillTypes(const QString& column);

} // namespace ledra::db
