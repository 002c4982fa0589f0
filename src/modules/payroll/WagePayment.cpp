/*
 * Prepares and books the wage payment of a month. chooseMonth() comes first: it reads what is owed
 * and whether the month is open, and canPay() judges from those two results. The amount, date,
 * account and handler are public fields to be set before pay(), which sends them to the server in
 * one call and, on success, chooses the same month again.
 */
#include "modules/payroll/WagePayment.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {

WagePayment::WagePayment(forms::FrameworkServices& services)
    : m_services(services)
    , m_accrued(services.dataModule().GetProjectSubjectId(QStringLiteral("AccruedWages_ID")))
{
    voucherDate = services.GetLoginDate();
}

void WagePayment::chooseMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    PayMonth dates;
    // payMonthOf() runs first because it also fills dates. With period 5 current, month 4 is
    // closed, while 5 or 6 is open if payMonthOf() agrees.
    m_monthOpen = payMonthOf(m_services, month, dates) && month >= m_services.GetAccPeriod();
    // Stays "0" when the month has no dates, the query fails or it returns no row, so canPay() is
    // then false.
    m_owed = QStringLiteral("0");
    client::ClientDataSet owed(QStringLiteral("cdsOwed"));
    if (!dates.first.isEmpty()
        && m_services.ServerOpenProc(QStringLiteral("Z_HQ_djtotal;1"),
                                     {QStringLiteral("@szdataid"), QStringLiteral("@szSDate"), QStringLiteral("@szEDate")},
                                     {m_accrued, dates.first, dates.last}, owed)
            >= 0
        && !owed.eof())
        m_owed = RoundTo4Str(owed.fieldByName(u"je").asFloat());
    amount = m_owed;
}

bool WagePayment::canPay() const
{
    // Looks at the amount owed, not the amount typed; 0.01 still counts as nothing, 0.02 is
    // enough.
    return m_monthOpen && StrToMoney(m_owed) > 0.01;
}

void WagePayment::leaveAmount()
{
    amount = RoundTo4Str(StrToMoney(amount));
}

qint64 WagePayment::pay()
{
    controls::TParams outputs;
    // Names and values pair by position. @nVoucher and @ErrorMessage are read back from outputs.
    // The total is sent with two decimals, though amount may show four.
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_GZ_PayVoucher"),
                                                  {QStringLiteral("@nPeriod"), QStringLiteral("@szDate"), QStringLiteral("@szHandler"),
                                                   QStringLiteral("@szAccount"), QStringLiteral("@dTotal"), QStringLiteral("@nVoucher"),
                                                   QStringLiteral("@ErrorMessage")},
                                                  {m_month, voucherDate.toString(Qt::ISODate), handlerId, accountId,
                                                   Decimal::fromDouble(StrToMoney(amount), 2).toString(), 0, QString()},
                                                  &outputs);
    if (code < 0) {
        // A refusal of the books has been told by the data module already.
        const controls::TParam* why = outputs.FindParam(u"@ErrorMessage");
        if (why && !why->AsString().isEmpty())
            inform(why->AsString());
        // The month is not read again here, so the typed amount stays.
        return -1;
    }
    const controls::TParam* voucherParam = outputs.FindParam(u"@nVoucher");
    const qint64 voucher = voucherParam ? voucherParam->AsInteger() : 0;
    chooseMonth(m_year, m_month);
    return voucher;
}

} // namespace ledra::payroll
