#pragma once

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/ledger/VoucherWriter.h"

#include <QtCore/QString>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// The limits of a batch over the vouchers of the current period: dates
// ("" no bound), numbers (0 open) and the type (0 every type).
struct BatchLimits {
    QString startDate, endDate;
    int startNo = 0, endNo = 0;
    int tsType = 0;
};

// What a batch did: appCode (negative: refused), the vouchers changed,
// the vouchers within the limits and a message.
struct BatchResult {
    int appCode = 0;
    int changed = 0;
    int considered = 0;
    QString message;
};

// Which order renumbering follows among the vouchers that get new numbers.
enum class RenumberOrder { DateNumberId, NumberId };

// The state changes of saved vouchers. Every change reads the header under
// its lock, checks the state in the order of its refusal codes, sets the
// new state and moves the lines' balances between the layers in the same
// transaction; a refusal changes nothing. Codes are the procedures' return
// values (0 success).
class VoucherLifecycle {
public:
    VoucherLifecycle(Connection& c, const CallerInfo& caller)
        : m_c(c)
        , m_caller(caller)
    {
    }

    int audit(qint64 dcode);
    int unaudit(qint64 dcode);
    int markError(qint64 dcode);
    int clearError(qint64 dcode);
    int sign(qint64 dcode);
    int unsign(qint64 dcode);
    int setVoid(qint64 dcode);
    int restore(qint64 dcode);
    // The red voucher of a posted voucher, dated `today`; 0 on success.
    WriteResult reverse(qint64 dcode, const QString& today);

    BatchResult post(const BatchLimits& limits);
    BatchResult unpost(const BatchLimits& limits);
    BatchResult unauditAll(const BatchLimits& limits);

    // An unfinished copy of any voucher; the result is the copy's id.
    WriteResult copyToDraft(qint64 dcode);
    // Removes an unfinished voucher, or a prepared voucher of the queue
    // that was never taken; negative with the reason in message otherwise.
    WriteResult removeUnfinished(qint64 dcode);

    // Renumbers the current period's vouchers (period 0: the current one):
    // per type the posted ones keep their numbers, the others follow the
    // last posted number. The vouchers renumbered, or -102.
    int renumber(int period, RenumberOrder order);

private:
    // The saved voucher's header under its lock; none for an unfinished
    // or unknown voucher.
    std::optional<VoucherState> lockedSaved(qint64 dcode);
    int auditCode(const VoucherState& v);
    int missingAuxCode(qint64 dcode);
    bool missingRequiredCustomItem(qint64 dcode);
    // Moves every line of the vouchers from layer `from` to `to` ('U', 'P'
    // or 'X' not counted), with the balances.
    void moveLines(const QList<qint64>& dcodes, int year, char from, char to);
    int setMark(qint64 dcode, const char* column, const QString& value);

    Connection& m_c;
    CallerInfo m_caller;
};

} // namespace ledra::db::ledger
