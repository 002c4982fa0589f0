/*
 * Looks in the opening tables for what stands in the way of opening the books and reports it in
 * three forms: openingFlags runs its whole list of checks and collects the results in one text,
 * serialMismatch stops at the first goods and store that differ, and openingRefusal gives the code
 * of the first check that fails. The flags and the refusal share the two zero-cost queries; the
 * refusal makes them depend on a setting and adds the serial comparison behind an option.
 */
#include "db/procedures/posting/OpeningChecks.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/TradeOpenings.h"
#include "db/procedures/system/SysValues.h"

#include <map>

namespace ledra::db {
namespace {

constexpr qint64 kUnit = 100000000; // one unit in stored quantity units

bool any(Connection& c, const QString& sql)
{
    BoundQuery q(c, sql);
    return q.exec().next();
}

// An option without a row counts as off, the same as a stored 0.
bool optionOn(Connection& c, int conid)
{
    BoundQuery q(c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = :c"));
    q.bind(QStringLiteral("c"), conid).exec();
    return q.next() && q.value(0).toInt() != 0;
}

// Opening rows with stock but no cost: the real stores, or the partners'
// positions valued at their cost (shipped, consigned out).
const QString kZeroCostStock = QStringLiteral("SELECT 1 FROM qsckgoods WHERE Qty <> 0 AND Total = 0 AND ccid NOT LIKE '99999000%'");
const QString kZeroCostPositions = QStringLiteral(
    "SELECT 1 FROM qsckgoods WHERE Qty <> 0 AND Total = 0 AND ccid IN ('9999900001', '9999900002')");

} // namespace

QString openingFlags(Connection& c)
{
    QString flags(8, u'0');
    auto mark = [&](int k, bool failed) {
        if (failed)
            flags[k - 1] = u'1';
    };
    mark(1, any(c, kZeroCostStock));
    mark(2, any(c, kZeroCostPositions));
    // The business openings against the finance openings, by check kind.
    std::map<int, bool> differs;
    // A kind that the check does not answer is created as false by operator[] below, so its flag
    // stays "0". Kinds and flags are numbered differently: kind 5 sets flag 3, and kinds 6, 7 and
    // 8 share flag 6.
    const DataPacket check = openingCheck(c);
    for (qsizetype r = 0; r < check.rowCount(); ++r)
        differs[check.value(r, 0).toInt()] = check.value(r, 1).value<Decimal>() != check.value(r, 2).value<Decimal>();
    mark(3, differs[5]);
    mark(4, differs[1]);
    mark(5, differs[2]);
    mark(6, differs[6] || differs[7] || differs[8]);
    mark(7, differs[3]);
    mark(8, differs[4]);
    return flags;
}

SerialMismatch serialMismatch(Connection& c, bool warehouseStock)
{
    // Per goods and store: the units of stock and the serials, over both
    // sides so that serials without stock count too.
    const QString stock = warehouseStock
        ? QStringLiteral("SELECT o.scid, o.ccid, SUM(o.Qty) FROM Qsw_kc o JOIN gtion g ON g.dataid = o.scid "
                         "WHERE g.hz_pz = 2 GROUP BY o.scid, o.ccid")
        : QStringLiteral("SELECT o.scid, o.ccid, SUM(o.Qty) FROM qsckgoods o JOIN gtion g ON g.dataid = o.scid "
                         "WHERE g.hz_pz = 2 AND o.dcid = '' AND o.ccid NOT LIKE '99999000%' GROUP BY o.scid, o.ccid");
    const QString serials = warehouseStock
        ? QStringLiteral("SELECT o.scid, o.ccid, COUNT(*) FROM Qsw_kc_xlh x JOIN Qsw_kc o ON o.swkcid = x.swkcid "
                         "GROUP BY o.scid, o.ccid")
        : QStringLiteral("SELECT scid, ccid, COUNT(*) FROM qxb_xlhno GROUP BY scid, ccid");
    // A key found by one query alone keeps 0 on the other side. 3 units of stock are 300000000 and
    // 2 serials 200000000, which gives kFewerSerials.
    std::map<std::pair<QString, QString>, std::pair<qint64, qint64>> keys; // units, serials (in units)
    BoundQuery s(c, stock);
    s.exec();
    while (s.next())
        keys[{s.value(0).toString(), s.value(1).toString()}].first += s.value(2).toLongLong();
    BoundQuery x(c, serials);
    x.exec();
    while (x.next())
        keys[{x.value(0).toString(), x.value(1).toString()}].second += x.value(2).toLongLong() * kUnit;
    // The map is ordered by goods, then store, so the first difference met is the one to report.
    for (const auto& [key, counts] : keys)
        if (counts.first != counts.second)
            return {counts.second < counts.first ? openingcheck::kFewerSerials : openingcheck::kMoreSerials, key.first, key.second};
    return {};
}

int openingRefusal(Connection& c)
{
    // The order of the tests decides which code is returned when several fail.
    if (leadingInteger(readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Finance)) != 0) {
        if (any(c, kZeroCostStock))
            return openingcheck::kZeroCostStock;
        if (any(c, kZeroCostPositions))
            return openingcheck::kZeroCostConsignment;
    }
    if (optionOn(c, 64) && serialMismatch(c, false).code != 0)
        return openingcheck::kSerialsDiffer;
    return 0;
}

} // namespace ledra::db
