/*
 * Runs the voucher area's auxiliary dialog for one account and translates between AllotItems and
 * the dialog's map of named values.
 */
#include "modules/payroll/AllotItems.h"

#include "common/format/NumberFormat.h"
#include "forms/base/core/FrameworkServices.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QVariantMap>

namespace ledra::payroll {

bool chooseAllotItems(forms::FrameworkServices& services, const QString& accountId, const AllotItems& shown, AllotItems& chosen)
{
    client::DataModuleServices calls(services.dataModule());
    // Succeeds without a dialog, and any items the line had before are cleared.
    if (!forms::AccountHasAssist(calls, accountId)) {
        chosen = AllotItems{};
        return true;
    }
    // The same key names are read back below, so both places must change together. The quantities
    // of `shown` are not passed on.
    const QVariantMap record = {{QStringLiteral("PartnerId"), shown.partnerId},    {QStringLiteral("PartnerName"), shown.partnerName},
                                {QStringLiteral("EmployeeId"), shown.employeeId},  {QStringLiteral("EmployeeName"), shown.employeeName},
                                {QStringLiteral("DeptId"), shown.departmentId},    {QStringLiteral("DeptName"), shown.departmentName},
                                {QStringLiteral("ProjectId"), shown.projectId},    {QStringLiteral("ProjectName"), shown.projectName},
                                {QStringLiteral("Direction"), QStringLiteral("d")}};
    const QVariant edited = client::runAreaRoutine(QStringLiteral("EditLineAuxiliary"), {accountId, true, false, record, 0, 0},
                                                   QStringLiteral("输入辅助核算项目"));
    if (edited.isNull())
        return false;
    const QVariantMap m = edited.toMap();
    // A missing key reads as an empty text.
    const auto text = [&](const char* name) { return m.value(QString::fromLatin1(name)).toString().trimmed(); };
    // Filled apart from `chosen`, so a caller may pass the same object as `shown` and `chosen`.
    AllotItems items;
    items.partnerId = text("PartnerId");
    items.partnerName = text("PartnerName");
    items.employeeId = text("EmployeeId");
    items.employeeName = text("EmployeeName");
    items.departmentId = text("DeptId");
    items.departmentName = text("DeptName");
    items.projectId = text("ProjectId");
    items.projectName = text("ProjectName");
    // Direction "c" puts the quantity in crQty, anything else in drQty; the other keeps its
    // default. 2.5 with "c" gives crQty "2.5" and drQty "0".
    const QString qty = RoundTo4Str(m.value(QStringLiteral("Qty")).toDouble());
    (text("Direction") == u"c" ? items.crQty : items.drQty) = qty;
    chosen = items;
    return true;
}

} // namespace ledra::payroll
