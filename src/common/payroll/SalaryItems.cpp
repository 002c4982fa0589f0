#include "common/payroll/SalaryItems.h"

namespace ledra::payroll {

bool isBuiltInSalaryItem(QStringView name)
{
    const QStringView n = name.trimmed();
    return n == kBasicPayItem || n == kPieceWorkItem || n == kIncomeTaxItem;
}

SalaryItemNameFault salaryItemNameFault(QStringView name)
{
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
    if (!n.isEmpty() && n.front() >= u'0' && n.front() <= u'9')
        return SalaryItemNameFault::LeadingDigit;
    return n.isEmpty() ? SalaryItemNameFault::Empty : SalaryItemNameFault::None;
}

} // namespace ledra::payroll
