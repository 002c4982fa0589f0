/*
 * Lets forms reach the data module through the abstract DataModuleCalls interface, without knowing
 * TdmClient. The object has no state beyond a reference to the module, which receives the calls.
 */
#pragma once

#include "session/services/DataModuleCalls.h"

namespace ledra::client {

// A forward declaration is enough for a reference and keeps TdmClient.h out of this header.
class TdmClient;

// The forms' shared routines served by the program's data module.
class DataModuleServices : public forms::DataModuleCalls {
public:
    explicit DataModuleServices(TdmClient& dm)
        : m_dm(dm)
    {
    }

    QString GetServerMessage(int number) override;
    QString ReadSysValue(const QString& name) override;
    QString ReadSysValueCW(const QString& name) override;
    void SetSysValueCW(const QString& name, const QString& value) override;
    bool GetPeriodDates(int period, QString& begin, QString& end) override;
    int ExecProc(const QString& procedure, const QStringList& names, const QVariantList& values) override;
    int OpenProcData(const QString& procedure, const QStringList& names, const QVariantList& values, DataPacket& rows) override;
    QVariant SQLFirstValue(const QString& statement, const Values& values) override;
    QDate LoginDate() const override;
    QString LoginOperatorId() const override;
    QString LoginOperatorName() const override;

private:
    // Not owned; the module must outlive this object.
    TdmClient& m_dm;
};

} // namespace ledra::client
