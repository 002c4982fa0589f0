#include "db/procedures/posting/BalanceCheck.h"

#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/Rebuild.h"
#include "db/procedures/posting/KeptValuesCheck.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/StockRebuild.h"
#include "db/procedures/posting/VoucherQueue.h"

namespace ledra::db {
namespace {

QString measuresText(const ledger::Measures& m)
{
    return QStringLiteral("%1/%2/%3/%4").arg(m.drAmt).arg(m.crAmt).arg(m.drQty).arg(m.crQty);
}

} // namespace

DataPacket checkAllKeptValues(Connection& c, bool repair)
{
    DataPacket differences = balanceDifferences();
    // The posting order first: the replay follows it.
    checkPostingOrder(c, repair, differences);
    // The openings' snapshot before the replay that starts from it.
    checkOpeningSnapshot(c, repair, differences);
    // The posted bills are read once for the stock, partner and queue parts.
    PostedBills posted = readPostedBills(c);
    checkStock(c, repair, posted, differences);
    crashPoint("rebuild:after-stock");
    checkPartners(c, repair, posted, differences);
    crashPoint("rebuild:after-partners");
    checkQueue(c, repair, posted, differences);
    checkKeptValues(c, repair, posted, differences);
    const int year = ledger::Calendar::load(c).year();
    const QList<ledger::BalanceDifference> balances = ledger::checkBalances(c, year);
    for (const ledger::BalanceDifference& d : balances)
        differences.appendRow({d.table, d.key, measuresText(d.stored), measuresText(d.computed)});
    if (repair && !balances.isEmpty())
        ledger::repairBalances(c, year);
    return differences;
}

} // namespace ledra::db
