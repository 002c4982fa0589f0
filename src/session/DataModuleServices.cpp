/*
 * Passes the forms' calls on to the data module and adapts the results where the two interfaces
 * differ. OpenProcData and SQLFirstValue open a local ClientDataSet and hand out its packet or its
 * first value. Log-in values are read from the module at each call, so a new log-in shows at once.
 */
#include "session/DataModuleServices.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

namespace ledra::client {

QString DataModuleServices::GetServerMessage(int number)
{
    return m_dm.GetServerMessage(number);
}

QString DataModuleServices::ReadSysValue(const QString& name)
{
    return m_dm.ReadSysValue(name);
}

QString DataModuleServices::ReadSysValueCW(const QString& name)
{
    return m_dm.ReadSysValueCW(name);
}

void DataModuleServices::SetSysValueCW(const QString& name, const QString& value)
{
    m_dm.SetSysValueCW(name, value);
}

bool DataModuleServices::GetPeriodDates(int period, QString& begin, QString& end)
{
    return m_dm.GetPeriodDates(period, begin, end);
}

int DataModuleServices::ExecProc(const QString& procedure, const QStringList& names, const QVariantList& values)
{
    return m_dm.ExecProc(procedure, names, values);
}

int DataModuleServices::OpenProcData(const QString& procedure, const QStringList& names, const QVariantList& values, DataPacket& rows)
{
    ClientDataSet set;
    const int code = m_dm.OpenProcData(procedure, names, values, set);
    // The packet is replaced whatever the code says, so callers must check the returned code.
    rows = set.data();
    return code;
}

QVariant DataModuleServices::SQLFirstValue(const QString& statement, const Values& values)
{
    ClientDataSet rows;
    // No row, no column and a null all give an invalid QVariant, whereas TdmClient::SQLFirstValue
    // answers an empty string.
    if (!m_dm.OpenSQLData(statement, rows, values) || rows.fieldCount() == 0 || rows.field(0).isNull())
        return {};
    return rows.field(0).value();
}

QDate DataModuleServices::LoginDate() const
{
    return m_dm.login().LoginDate;
}

QString DataModuleServices::LoginOperatorId() const
{
    return m_dm.login().LoginOperatorId;
}

QString DataModuleServices::LoginOperatorName() const
{
    return m_dm.login().LoginOperatorName;
}

} // namespace ledra::client
