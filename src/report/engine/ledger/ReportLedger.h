#pragma once

// What the accounting functions of the formula language need of the books:
// the report value procedures and look-ups of the server the program is
// logged in to, and the current accounting period. The program implements
// it over its server connection; the engine stays free of the connection.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <utility>

namespace ledra::report {

using LedgerValues = QList<std::pair<QString, QVariant>>;

class TReportLedger {
public:
    virtual ~TReportLedger() = default;
    // Runs a procedure with its parameters in order (outputs sent as 0);
    // the output parameters into outputs, by name in lower case; the return
    // code.
    virtual int ExecProc(const QString& procedure, const LedgerValues& params, QHash<QString, QVariant>& outputs) = 0;
    // The rows of a procedure that answers a result set.
    virtual QList<QVariantList> OpenProc(const QString& procedure, const LedgerValues& params) = 0;
    // The rows of a look-up statement of the server's catalogue.
    virtual QList<QVariantList> OpenStatement(const QString& statement, const LedgerValues& values) = 0;
    virtual int GetAccPeriod() = 0;
};

} // namespace ledra::report
