#include "modules/payroll/PayAllot.h"

#include "common/format/NumberFormat.h"
#include "controls/dataset/QueryDataSet.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::payroll {

PayAllot::PayAllot(forms::FrameworkServices& services)
    : m_services(services)
{
    voucherDate = services.GetLoginDate();
}

QList<PayAllot::Row> PayAllot::rowsOf(int kind) const
{
    QList<Row> rows;
    client::ClientDataSet data(QStringLiteral("cdsAllot"));
    if (m_services.ServerOpenProc(QStringLiteral("Z_GZ_AllotRows"), {QStringLiteral("@nPeriod"), QStringLiteral("@nKind")}, {m_month, kind},
                                  data)
        < 0)
        return rows;
    for (data.first(); !data.eof(); data.next())
        rows.append({kind == 1 ? data.fieldByName(u"wh_mc").asString().trimmed() : QString(),
                     data.fieldByName(u"AcId").asString().trimmed(), data.fieldByName(u"AtionName").asString().trimmed(),
                     RoundTo4Str(data.fieldByName(u"total").asFloat())});
    return rows;
}

void PayAllot::chooseMonth(int year, int month)
{
    m_year = year;
    m_month = month;
    PayMonth dates;
    m_monthOpen = payMonthOf(m_services, month, dates) && month >= m_services.GetAccPeriod();
    m_allocated = !dates.first.isEmpty()
        && m_services.dataModule()
                .SQLFirstValue(QStringLiteral("SalaryData.Locked"), {{QStringLiteral("b"), dates.first}, {QStringLiteral("e"), dates.last}})
                .toInt()
            > 0;
    m_employees = rowsOf(1);
    m_accounts = rowsOf(2);
    m_credits = rowsOf(3);
}

QString PayAllot::monthCaption() const
{
    return QStringLiteral("工资年月:%1年%2月").arg(m_year).arg(m_month);
}

qint64 PayAllot::allot()
{
    if (m_allocated) {
        inform(QStringLiteral("本月工资已经分配，只能查看费用分配凭证。"));
        return -1;
    }
    controls::TParams outputs;
    const int code = m_services.ServerExecuteProc(QStringLiteral("Z_GZ_AllotVoucher"),
                                                  {QStringLiteral("@nPeriod"), QStringLiteral("@szDate"), QStringLiteral("@szHandler"),
                                                   QStringLiteral("@nVoucher"), QStringLiteral("@ErrorMessage")},
                                                  {m_month, voucherDate.toString(Qt::ISODate), handlerId, 0, QString()}, &outputs);
    if (code < 0) {
        // A refusal of the books has been told by the data module already.
        const controls::TParam* why = outputs.FindParam(u"@ErrorMessage");
        if (why && !why->AsString().isEmpty())
            inform(why->AsString());
        return -1;
    }
    m_allocated = true;
    const controls::TParam* voucher = outputs.FindParam(u"@nVoucher");
    return voucher ? voucher->AsInteger() : 0;
}

} // namespace ledra::payroll
