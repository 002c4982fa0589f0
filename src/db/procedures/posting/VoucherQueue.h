#pragma once

#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "db/catalogue/ProcedureCatalogue.h"
#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/GoodsAccounts.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace ledra::db {

class Connection;
struct PostedBills;
struct PostingSettings;

// One line of a prepared voucher: an account with its debit or credit.
struct QueueLine {
    QString acid, dcid, zcid, proctid;
    Decimal dr{0, Decimal::kMoneyScale};
    Decimal cr{0, Decimal::kMoneyScale};
    bool operator==(const QueueLine&) const = default;
};

// A posted bill as the queue sees it: its type, its partner, employee and
// department, and its stored (signed) rows.
struct QueueBill {
    int billstyle = 0;
    bool red = false;
    QString dcid, zcid, proctid;
    QString purposeAccount; // the account of the bill's business purpose (Xb_OType), if any
    QList<BillRow> rows;
};

using AccountsOfGoods = std::function<GoodsAccounts(const QString& scid)>;
using KeyAccount = std::function<QString(int keyNumber)>; // Pz_KMDB by number

// Key accounts of Pz_KMDB the bills post to.
namespace keyacct {
inline constexpr int kShippedGoods = 1, kOutputTax = 3, kConsignedOut = 4, kConsignedIn = 5, kInputTax = 7, kReceivable = 9, kPayable = 10,
                     kEstimatedPayable = 29;

}

// The account postings of a bill, free of any database: one line per
// account (and partner, employee, department) netted over the bill, debit
// or credit by the sign of the net; an entry whose lines all net to nothing
// is empty. Under the moving average (costMode 0) the cost of issues that
// the period's carry-forward books (see carriedForwardCost) is left out. A
// red reversal keeps the sides of its original with negative amounts.
QList<QueueLine> queueLines(const QueueBill& bill, int costMode, const AccountsOfGoods& accounts, const KeyAccount& key);

// The account of a bill's business purpose (its IF_DJSH, Xb_OType of the
// bill type), empty when it names none: the counter account (OType) of its
// cost and differences.
QString purposeAccount(Connection& c, int billstyle, const QString& purpose);

// Bill types whose cost the month-end carry-forward books under the moving
// average, not their own entry.
bool carriedForwardCost(int billstyle);

// Whether a bill type's own entry holds cost under the moving average (an
// issue or shipment whose cost the carry-forward does not book): a re-cost
// of such a bill queues it again.
bool queuesCostUnderAverage(int billstyle);

// A voucher or queue entry id from the ledger's id counter, taken in the
// caller's transaction: it meets no voucher, draft or other entry (the
// sessions' id blocks lie below it), and a call that rolls back hands it
// back.
qint64 nextVoucherId(Connection& c);

// The posted bill's entry in the prepared-voucher queue, (re)written in the
// caller's transaction when trade and accounting are linked ("JXCAndCW" 0):
// its lines, VchState 1; none (VchState 0) when they net to nothing. An
// entry already taken into a voucher is left as it is.
void queueBill(Connection& c, qint64 dcode);
// The same for a bill this call has just posted, from the header and the
// stored rows the call holds (with their costs) instead of reading them back.
void queueBill(Connection& c, qint64 dcode, const BillHead& head, const QList<BillRow>& storedRows, int costMode);
// A bill being posted, in two steps around its header, so that the header is
// written once with its VchState: the lines of its entry from the header and
// the rows as they will be stored, then the entry under the new bill's code.
struct NewBillQueue {
    bool linked = false;
    QList<QueueLine> lines;
    int vchState() const { return linked && !lines.isEmpty() ? 1 : 0; }
};
// The settings are the posting's (its cost method, whether the bills are
// linked to the books); the goods' accounts come from the posting's own read
// of the bill's goods.
NewBillQueue queueOfNewBill(Connection& c, const BillHead& head, const QList<BillRow>& storedRows, const PostingSettings& s,
                            const AccountsOfGoods& goodsAccounts);
void writeNewBillQueue(Connection& c, qint64 dcode, const BillHead& head, const NewBillQueue& queue);
// The untaken entry of a bill that goes (deleted, or changed and queued again).
void dropQueueEntry(Connection& c, qint64 dcode);

// Whether the bill's entry went into a voucher (the bill is then fixed
// until the voucher goes).
bool takenIntoVoucher(Connection& c, qint64 dcode);

// The lines of a bill's entry as stored, or computed from the bill when it
// has none (the postings dialog of a bill).
QList<QueueLine> billPostings(Connection& c, qint64 dcode);

// Database look-ups of the accounts, kept for one call.
class QueueAccounts {
public:
    explicit QueueAccounts(Connection& c)
        : m_c(c)
    {
    }
    GoodsAccounts goods(const QString& scid);
    // The accounts of the goods of a bill, read in one statement.
    void loadGoods(const QList<BillRow>& rows);
    QString key(int number);
    AccountsOfGoods goodsFunction()
    {
        return [this](const QString& s) { return goods(s); };
    }
    KeyAccount keyFunction()
    {
        return [this](int n) { return key(n); };
    }

private:
    void readGoods(const QStringList& scids); // ones not kept yet, sorted
    Connection& m_c;
    QHash<QString, GoodsAccounts> m_goods;
    QHash<int, QString> m_keys;
};

// The queue's part of the balance check: every posted bill's entry against
// the lines computed from its rows (invariant: balanced, VchState mirrors
// the entry). Differences appended as (table, key, stored, computed); with
// repair untaken entries are written again.
void checkQueue(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences);

// "Pz_Qc_MergVoucher001": the bill's entry into a voucher dated date, a new
// one (intoVoucher 0) or the voucher intoVoucher (its lines and the entry's
// netted together). 0 with the voucher in outVoucher; -6052 no such bill,
// -8138 already taken, -8098 lines that net to nothing, -1 the voucher
// refused (message says why).
struct TakeResult {
    int code = 0;
    qint64 voucher = 0;
    QString message;
};
TakeResult takeIntoVoucher(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& date, qint64 intoVoucher);

// A saved system voucher (bills MS_zt 1, the carry-forward SrcKind 'K')
// through the ledger's writer: the lines netted per account, the type of
// the voucher group's transfer vouchers. The writer's answer (code 0 and
// no voucher when every account nets to nothing).
namespace ledger {
struct WriteResult;
}
// The system vouchers' type: the transfer type of the voucher group when it
// has one, else the group's first.
int systemVoucherType(Connection& c);
ledger::WriteResult writeSystemVoucher(Connection& c, const CallerInfo& caller, qint64 id, const QString& date, const QString& summary,
                                       int msZt, qint64 origin, const QString& srcKind, const QList<QueueLine>& lines, int linesType);

} // namespace ledra::db
