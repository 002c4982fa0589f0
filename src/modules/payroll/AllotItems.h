#pragma once

#include <QtCore/QString>

// The auxiliary items of a pay-cost line: the set-up's account of an
// employee and a line of a manual allocation carry the partner, employee,
// department and project the voucher line is to name, with a quantity on
// its side. Qt Core only.
namespace ledra::forms {
class FrameworkServices;
}

namespace ledra::payroll {

struct AllotItems {
    QString partnerId, employeeId, departmentId, projectId;
    QString partnerName, employeeName, departmentName, projectName;
    // Four decimals in their shortest form, "0" for none.
    QString drQty = QStringLiteral("0"), crQty = QStringLiteral("0");
};

// The items of a line on the account: none (everything empty, both
// quantities "0") for an account that keeps no auxiliary items; else the
// voucher area's auxiliary dialog on `shown` (editable, without the
// settlement fields), which on OK gives the four items with their names and
// its quantity on its side, the other "0". False when the dialog is
// cancelled (`chosen` untouched).
bool chooseAllotItems(forms::FrameworkServices& services, const QString& accountId, const AllotItems& shown, AllotItems& chosen);

} // namespace ledra::payroll
