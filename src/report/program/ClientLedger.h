#pragma once

// The books of the account set the report program is logged in to, read
// through the client's data module: the report value procedures and
// look-ups of the server for the accounting functions.

#include "report/engine/ledger/ReportLedger.h"

namespace ledra::client {
class TdmClient;
}

namespace ledra::report {

class ClientLedger : public TReportLedger {
public:
    explicit ClientLedger(client::TdmClient& dm)
        : m_dm(dm)
    {
    }
    int ExecProc(const QString& procedure, const LedgerValues& params, QHash<QString, QVariant>& outputs) override;
    QList<QVariantList> OpenProc(const QString& procedure, const LedgerValues& params) override;
    QList<QVariantList> OpenStatement(const QString& statement, const LedgerValues& values) override;
    int GetAccPeriod() override;

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::report
