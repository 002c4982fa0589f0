// The accounting period's close and reopen, the voucher journal, the
// profit-and-loss check the
// close window asks first, the statement of the trade vouchers the close
// waits for, the accounts' names of the audit list, and the clearing of
// retired base records after a year close.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/YearClose.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/periods/AccountingClose.h"
#include "db/procedures/periods/VoucherJournal.h"
#include "db/procedures/posting/BillProcessing.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

// Function rights used by the entries registered below. The close shares its right with the two
// questions asked before it, while the reopen has one of its own.
constexpr int kAccountingClose = 3452;  // 期末结账
constexpr int kAccountingReopen = 3453; // 反结账
constexpr int kYearClose = 3454;        // 年结存
constexpr int kJournal = 3290;          // 序时簿

// Used only to choose the right. Any mode other than C counts as a reopen here; closeOrReopen is
// what refuses a mode that is neither C nor U.
bool closing(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() == u"C";
}

void closeOrReopen(ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Tested before the lock, so a wrong mode fails without making anyone wait.
    if (mode != u"C" && mode != u"U")
        throw DbError(QStringLiteral("参数 @cMode 的值 '%1' 不是 C 或 U。").arg(mode));
    // Vouchers and bills wait while the period moves.
    takePostingLock(call.connection(), true);
    // Both functions load the book state themselves, so the lock has to be held before they are
    // called. Otherwise the period they checked could move before they write.
    call.setReturnValue(mode == u"C" ? closeAccountingPeriod(call.connection()) : reopenAccountingPeriod(call.connection()));
}

// Puts the close's -125 question on its own for the current period. It does not look at option 73,
// so it can answer -125 where that option would let the close go through.
void profitAndLossCarried(ProcedureCall& call)
{
    const ledger::BookState books = ledger::BookState::load(call.connection());
    const ledger::UncarriedAccount left = ledger::uncarriedProfitAndLoss(call.connection(), books.year, books.period);
    if (left.isEmpty()) {
        // The parameter goes in and out, so it is emptied here; the caller's own text could
        // otherwise come back looking like a message.
        call.setValue(u"@ErrorMessage", QString());
        call.setReturnValue(0);
        return;
    }
    call.setValue(u"@ErrorMessage", QStringLiteral("损益类科目[%1]的余额不为0，请先结转损益。").arg(left.label));
    call.setReturnValue(-125);
}

void journal(ProcedureCall& call)
{
    JournalRange range;
    // Keeps the first ten characters, which drops a time of day, and turns slashes into dashes
    // because the journal query compares dates as text. An empty text stays empty and leaves that
    // end of the range open.
    range.from = call.text(u"@prm_STime").trimmed().left(10).replace(u'/', u'-');
    range.to = call.text(u"@prm_ETime").trimmed().left(10).replace(u'/', u'-');
    // 0, also the default, stands for all voucher types.
    range.type = int(call.integer(u"@Prm_TS_Type", 0));
    range.firstNumber = call.integer(u"@Prm_SNumber", 0);
    // Together with the default of 0 above, this takes in the voucher numbers up to 999999999 when
    // the caller gives no range.
    range.lastNumber = call.integer(u"@Prm_ENumber", 999999999);
    range.summaryFlags = call.text(u"@prm_SummFlat");
    DataPacket rows = voucherJournalRows(call.connection(), range);
    // The count has to be read before the packet is moved away in the next step. With -1 the
    // caller still receives a result, with its fields but no rows.
    call.setReturnValue(rows.rowCount() == 0 ? -1 : 0);
    call.setResult(std::move(rows));
}

} // namespace

void registerPeriods(Catalogues& c)
{
    // One procedure covers two rights, so the right is worked out from each call's mode instead of
    // being fixed. The commit rule accepts only 0: a refusal such as -145 is returned without a
    // commit.
    c.procedures.add({.name = QStringLiteral("Pz_JC_out;1"),
                      .params = {text("@cMode", 1)},
                      .body = closeOrReopen,
                      .description = QStringLiteral("closes ('C') or reopens ('U') the current accounting period"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnIs(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          return CallRight{.changes = true, .functionRight = closing(call) ? kAccountingClose : kAccountingReopen};
                      }});
    // Read-only and under the close's right, since it serves as a question before closing.
    c.procedures.add({.name = QStringLiteral("Pz_NeedJZSY"),
                      .params = {text("@ErrorMessage", 255, InOut)},
                      .body = profitAndLossCarried,
                      .description = QStringLiteral("whether every income and expense account of the current period is carried to zero"),
                      .readOnly = true,
                      .functionRight = kAccountingClose});
    // The journal body reads these parameters by name, so a name changed here must change there
    // too.
    c.procedures.add(
        {.name = QStringLiteral("Pz_XSB"),
         .params = {text("@prm_STime", 10), text("@prm_ETime", 10), integer("@Prm_TS_Type"), integer("@Prm_SNumber"),
                    integer("@Prm_ENumber"), text("@prm_SummFlat", 30)},
         .body = journal,
         .description = QStringLiteral("the voucher journal: the saved vouchers' lines of a date range in date order (-1 none)"),
         .readOnly = true,
         .functionRight = kJournal});
    // The same text the close runs for its -146, so the list shows exactly the lines that hold it.
    // The statement keeps :period open for the caller to fill in.
    c.statements.add({.name = QStringLiteral("CO_MissingTradeVouchers"),
                      .sql = missingTradeVouchersSql(),
                      .description = QStringLiteral("the trade bills' prepared voucher lines of a period that no voucher took"),
                      .readOnly = true,
                      .functionRight = kAccountingClose});
    // Sorting by lel first lists the higher levels before the lower ones, so a reader going down
    // the rows meets a parent before its children. This entry names no function right.
    c.statements.add({.name = QStringLiteral("VA_AccountNames"),
                      .sql = QStringLiteral("SELECT lel, Rec, F_jlid, wh_mc FROM ation_pz WHERE lel > 1 ORDER BY lel, Rec"),
                      .description = QStringLiteral("the accounts below the first level with their parents, for the audit list's names"),
                      .readOnly = true});
    // After a year close the records of the base lists marked deleted may
    // go, one statement a list, in this order.
    for (const char* table : {"department", "etion", "DQ_LX", "ction", "stion", "Q_PP", "gtion"})
        c.statements.add({.name = QStringLiteral("YC_DeleteRetired_") + QLatin1StringView(table),
                          .sql = QStringLiteral("DELETE FROM %1 WHERE deled = 1").arg(QLatin1StringView(table)),
                          .description = QStringLiteral("clears the records of a base list marked deleted (after the year close)"),
                          .readOnly = false,
                          .functionRight = kYearClose});
}

} // namespace ledra::db
