/*
 * Judges the names of salary items without keeping any state; each check trims its argument first.
 * Built-in names are compared exactly, column names in either case. A name that passes
 * salaryItemNameFault can still be a column of the month, which only isMonthColumnName tells.
 */
#include "common/payroll/SalaryItems.h"

namespace ledra::payroll {

bool isMonthColumnName(QStringView name)
{
    static const QString columns[] = {QStringLiteral("DepartName"), QStringLiteral("Department"), QStringLiteral("acode"),
                                      QStringLiteral("dataid"),     QStringLiteral("wh_mc"),      QStringLiteral("Account"),
                                      QStringLiteral("rec"),        QStringLiteral("应发合计"),   QStringLiteral("应扣合计"),
                                      QStringLiteral("含税合计"),   QStringLiteral("实发合计")};
    const QStringView n = name.trimmed();
    for (const QString& column : columns) {
        if (n.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isBuiltInSalaryItem(QStringView name)
{
    const QStringView n = name.trimmed();
    return n == kBasicPayItem || n == kPieceWorkItem || n == kIncomeTaxItem;
}

SalaryItemNameFault salaryItemNameFault(QStringView name)
{
    // The order decides which fault is reported when a name has several: "1,a" gives Comma, not
    // LeadingDigit.
    const QStringView n = name.trimmed();
    if (n == kBasicPayItem)
        return SalaryItemNameFault::BasicPay;
    if (n == kIncomeTaxItem)
        return SalaryItemNameFault::IncomeTax;
    if (n == kPieceWorkItem)
        return SalaryItemNameFault::PieceWork;
    if (n.contains(u','))
        return SalaryItemNameFault::Comma;
    if (n.contains(u';'))
        return SalaryItemNameFault::Semicolon;
    if (n.contains(u'\''))
        return SalaryItemNameFault::Quote;
    if (n.contains(u'.'))
        return SalaryItemNameFault::FullStop;
    // front() needs a non-empty view, hence the guard. Only ASCII digits count; a full-width digit
    // passes.
    if (!n.isEmpty() && n.front() >= u'0' && n.front() <= u'9')
        return SalaryItemNameFault::LeadingDigit;
    // A name of blanks only is empty after trimming and matches none of the tests above, so it is
    // sorted out here.
    return n.isEmpty() ? SalaryItemNameFault::Empty : SalaryItemNameFault::None;
}

} // namespace ledra::payroll
