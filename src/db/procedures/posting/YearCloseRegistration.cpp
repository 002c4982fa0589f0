// The year close "X_NJC": the closing balances of the ledger and of trade
// become the next year's openings and the year's detail goes, in one
// transaction under the exclusive posting lock.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/ledger/YearClose.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/YearEnd.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using param::integer;

constexpr int kYearClose = 3454; // 年结存

// The refusals are positive (the window shows each with its own text):
// 11 the books are not opened, 165 month 12 not closed (in accounting, or
// on the trade side: its period 12 not carried forward), 162 an unposted
// voucher or an untaken prepared entry, 163 an income or expense account
// with a balance. Production (164) keeps no books here. The cashier's
// tables (its openings CAR_QC and journals) and the fixed-asset cards
// (D_Gdmx and their runs) exist, but the year close leaves them as they
// are: it carries neither, and neither 175 nor 176 is answered.
int closeTheYear(Connection& c)
{
    if (readSysValue(c, QStringLiteral("iniover"), SysValueSide::Finance).trimmed() != u"1")
        return 11;
    if (readSysValue(c, QStringLiteral("CheckOut12"), SysValueSide::Finance).trimmed() != u"1")
        return 165;
    if (const int ledgerCode = ledger::yearCloseCheck(c); ledgerCode != 0)
        return ledgerCode;
    if (const int tradeCode = tradeYearEndCheck(c); tradeCode != 0)
        return tradeCode;
    takeClosingAsOpenings(c);
    ledger::carryIntoNextYear(c);
    startTradeYear(c);
    return 0;
}

void yearClose(ProcedureCall& call)
{
    takePostingLock(call.connection(), true);
    call.setReturnValue(closeTheYear(call.connection()));
}

} // namespace

void registerYearClose(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("X_NJC"),
         .params = {integer("@lMode")},
         .body = yearClose,
         .description = QStringLiteral("the year close: the closing balances become the next year's openings, the year's detail goes"),
         .readOnly = false,
         .functionRight = kYearClose,
         .commitRule = CommitRule::returnIn({0, 1})});
}

} // namespace ledra::db
