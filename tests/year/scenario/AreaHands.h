#pragma once

// What the clerks of the books beside the goods (the cashier, payroll and
// fixed assets) work with: the scenario's session, its account set for the
// base data and its reads, and where faults and counts go.
#include "ServerSession.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace ledra::year {

struct KillPlan;
struct YearCounts;

struct AreaHands {
    std::unique_ptr<ServerConnection>& c; // replaced when a kill run restarts the server
    test::AccountSetDb& db;
    QStringList& faults;
    YearCounts& counts;
    KillPlan* kills = nullptr; // the kill run's plan, none outside it
};

// A money cell or output (a decimal, or a number) in money units.
inline std::int64_t moneyUnitsOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().unitsAt(Decimal::kMoneyScale);
    return Decimal::fromDouble(v.toDouble(), Decimal::kMoneyScale).unitsAt(Decimal::kMoneyScale);
}

// A voucher's lines summed per account: (debit, credit) in money units.
using VoucherSides = std::map<QString, std::pair<std::int64_t, std::int64_t>>;
VoucherSides voucherSides(test::AccountSetDb& db, qint64 dcode);
// A voucher an area made, as its replay makes it from the area's inputs:
// its lines per account and the accounting period it is of.
struct AreaVoucher {
    VoucherSides sides;
    int period = 0;
};

// The system's own texts (item, account and base-record names) as written here.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace ledra::year
