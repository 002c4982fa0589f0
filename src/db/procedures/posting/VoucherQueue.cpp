#include "db/procedures/posting/VoucherQueue.h"

#include "common/data/DataPacket.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/posting/AccountBills.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace ledra::db {
namespace {

using namespace stored;

bool moneyRow(const BillRow& r)
{
    return r.scid.isEmpty() && !r.acid.isEmpty() && r.usedType != 6;
}
bool oddmentRow(const BillRow& r)
{
    return r.scid.isEmpty() && r.usedType == 6;
}

// The lines of one bill, netted per account and auxiliary items in the
// order the accounts first appear.
class Netting {
public:
    Netting(const QString& dcid, const QString& zcid, const QString& proctid)
        : m_dcid(dcid)
        , m_zcid(zcid)
        , m_proctid(proctid)
    {
    }
    void debit(const QString& acid, const Decimal& v) { add(acid, v); }
    void credit(const QString& acid, const Decimal& v) { add(acid, -v); }

    // A red reversal books its original's lines (the netting holds them)
    // on the same sides with negative amounts.
    QList<QueueLine> lines(bool negateOnOriginalSides) const
    {
        QList<QueueLine> out;
        for (const QString& acid : m_order) {
            const Decimal net = m_net.value(acid);
            if (net.isZero())
                continue;
            QueueLine l{acid, m_dcid, m_zcid, m_proctid, zero(), zero()};
            if (negateOnOriginalSides) {
                if (net > zero())
                    l.dr = -net;
                else
                    l.cr = net;
            } else if (net > zero()) {
                l.dr = net;
            } else {
                l.cr = -net;
            }
            out.append(l);
        }
        return out;
    }

private:
    void add(const QString& acid, const Decimal& v)
    {
        if (v.isZero())
            return;
        auto it = m_net.find(acid);
        if (it == m_net.end()) {
            m_order.append(acid);
            m_net.insert(acid, v.rescaled(M));
        } else {
            *it += v;
        }
    }
    QString m_dcid, m_zcid, m_proctid;
    QList<QString> m_order;
    QHash<QString, Decimal> m_net;
};

// Amounts of a goods row in the bill's own sense (always positive for an
// ordinary row of its type).
struct RowAmounts {
    Decimal cj, agi, hs, cost;
};
RowAmounts amountsOf(const BillRow& r)
{
    RowAmounts a;
    a.agi = (r.agiTotal.isZero() ? r.total : r.agiTotal).abs().rescaled(M);
    // The tax is what the tax-included amount adds to the amount, so an
    // entry balances whatever the row's tax column holds.
    a.cj = r.cjTotal.isZero() ? a.agi + r.hsTotal.abs().rescaled(M) : r.cjTotal.abs().rescaled(M);
    a.hs = a.cj - a.agi;
    a.cost = r.cbTotal.abs().rescaled(M);
    return a;
}

enum class Kind { None, Sale, Purchase, Estimate, Issue, Receipt, Transform, Receive, Pay, Consignment, Account };

// How a type posts, and the factor of its direction: a return posts its
// type's lines the other way round.
std::pair<Kind, int> kindOf(int billstyle)
{
    switch (billstyle) {
    case 11:
    case 12:
        return {Kind::Sale, 1};
    case 45:
    case 13:
        return {Kind::Sale, -1};
    case 34:
        return {Kind::Purchase, 1};
    case 6:
        return {Kind::Purchase, -1};
    case 161:
        return {Kind::Estimate, 1};
    case 9:
    case 139:
    case 141:
    case 166:
    case 168:
        return {Kind::Issue, 1};
    case 14:
    case 126:
    case 140:
    case 162:
    case 163:
    case 167:
    case 169:
        return {Kind::Issue, -1};
    case 16:
    case 21:
    case 57:
        return {Kind::Transform, 1};
    case 4:
    case 98: // an adjustment's rows against the receivable, as a receipt's money rows
        return {Kind::Receive, 1};
    case 66:
    case 99: // against the payable, as a payment's
        return {Kind::Pay, 1};
    case 23:
    case 24:
    case 25:
    case 26:
    case 28:
    case 160:
    case 165:
        return {Kind::Consignment, 1};
    case 29:
    case 30:
        return {Kind::Consignment, -1};
    default:
        // The bills of account rows post every row on its own account.
        if (isAccountBillType(billstyle))
            return {Kind::Account, 1};
        return {Kind::None, 0};
    }
}

// Goods sent out for processing (168), brought back unused (169) and the
// processed goods received (163): their cost stays on the costing class's
// outsourcing account while the goods are away, as the fees of 165 do,
// rather than passing through the cost of sales and the cost difference.
bool outsourcedProcessing(int billstyle)
{
    return billstyle == 163 || billstyle == 168 || billstyle == 169;
}

// Shipments, consignment and fees: the goods row's lines, and a money row
// paid or received on a settlement (not the footer row of 24 / 26 on the
// receivable, `settlementFooterRow`, which moves no balance). Returns 29 / 30 post their
// shipment's lines the other way round (f < 0).
void consignmentLines(Netting& n, int billstyle, int f, bool costHere, const BillRow& r, const GoodsAccounts& g, const KeyAccount& key)
{
    auto bySign = [f](const Decimal& v) { return f < 0 ? -v : v; };
    if (r.scid.isEmpty()) {
        if (!moneyRow(r) || settlementFooterRow(billstyle, r, key(keyacct::kReceivable)))
            return;
        const Decimal m = r.total.rescaled(M);
        if (billstyle == 24 || billstyle == 26) {
            n.debit(r.acid, m);
            n.credit(key(keyacct::kReceivable), m);
        } else if (billstyle == 28) {
            n.debit(key(keyacct::kPayable), m); // paid, as on a purchase
            n.credit(r.acid, m);
        }
        return;
    }
    const RowAmounts a = amountsOf(r);
    switch (billstyle) {
    case 23:
    case 29:
    case 25:
    case 30:
        // Out of the store at cost into the goods shipped or consigned out.
        if (costHere) {
            n.debit(key(billstyle == 23 || billstyle == 29 ? keyacct::kShippedGoods : keyacct::kConsignedOut), bySign(a.cost));
            n.credit(g.stock, bySign(a.cost));
        }
        break;
    case 24:
    case 26:
        n.debit(key(keyacct::kReceivable), a.cj);
        n.credit(g.income, a.agi);
        n.credit(key(keyacct::kOutputTax), a.hs);
        if (costHere) {
            n.debit(g.cost, a.cost);
            n.credit(key(billstyle == 24 ? keyacct::kShippedGoods : keyacct::kConsignedOut), a.cost);
        }
        break;
    case 28:
        n.debit(key(keyacct::kConsignedIn), a.agi);
        n.debit(key(keyacct::kInputTax), a.hs);
        n.credit(key(keyacct::kPayable), a.cj);
        break;
    case 160:
    case 165:
        n.debit(billstyle == 165 ? g.outsourcing : g.stock, a.agi);
        n.debit(key(keyacct::kInputTax), a.hs);
        n.credit(key(keyacct::kPayable), a.cj);
        break;
    default:
        break;
    }
}

} // namespace

bool carriedForwardCost(int billstyle)
{
    // Retail sales and their returns (12, 13) cost like sales: their cost
    // would otherwise reach no voucher under the moving average.
    switch (billstyle) {
    case 9:
    case 11:
    case 12:
    case 13:
    case 16:
    case 25:
    case 26:
    case 30:
    case 45:
    case 57:
    case 141:
        return true;
    default:
        return false;
    }
}

bool queuesCostUnderAverage(int billstyle)
{
    if (carriedForwardCost(billstyle))
        return false;
    switch (kindOf(billstyle).first) {
    case Kind::Issue:
        return true;
    case Kind::Consignment:
        return billstyle == 23 || billstyle == 24 || billstyle == 29;
    default:
        return false;
    }
}

QList<QueueLine> queueLines(const QueueBill& bill, int costMode, const AccountsOfGoods& accounts, const KeyAccount& key)
{
    const auto [kind, f] = kindOf(bill.billstyle);
    Netting n(bill.dcid, bill.zcid, bill.proctid);
    auto bySign = [f](const Decimal& v) { return f < 0 ? -v : v; };
    const bool movingAverage = costMode == 0;
    const bool costHere = !movingAverage || !carriedForwardCost(bill.billstyle);
    // A red reversal stores its original's rows negated: its lines are the
    // original's, booked with negative amounts on the same sides.
    QList<BillRow> rows = bill.rows;
    if (bill.red)
        for (BillRow& r : rows)
            for (Decimal* v : {&r.qty, &r.total, &r.agiTotal, &r.cbTotal, &r.hsTotal, &r.cjTotal, &r.jfTotal, &r.dfTotal})
                *v = -*v;
    for (const BillRow& r : rows) {
        if (kind == Kind::Account) {
            n.debit(r.acid, r.jfTotal - r.dfTotal);
            continue;
        }
        if (kind == Kind::Consignment) {
            consignmentLines(n, bill.billstyle, f, costHere, r, r.scid.isEmpty() ? GoodsAccounts{} : accounts(r.scid), key);
            continue;
        }
        if (!r.scid.isEmpty()) {
            const GoodsAccounts g = accounts(r.scid);
            const RowAmounts a = amountsOf(r);
            switch (kind) {
            case Kind::Sale:
                n.debit(key(keyacct::kReceivable), bySign(a.cj));
                n.credit(g.income, bySign(a.agi));
                n.credit(key(keyacct::kOutputTax), bySign(a.hs));
                if (costHere) {
                    n.debit(g.cost, bySign(a.cost));
                    n.credit(g.stock, bySign(a.cost));
                }
                break;
            case Kind::Purchase: {
                // A return leaves stock at its cost; what it differs from
                // the amount refunded is a cost difference.
                const Decimal stock = f > 0 ? a.agi : a.cost;
                n.debit(g.stock, bySign(stock));
                n.debit(g.difference, bySign((a.agi - stock)));
                n.debit(key(keyacct::kInputTax), bySign(a.hs));
                n.credit(key(keyacct::kPayable), bySign(a.cj));
                break;
            }
            case Kind::Estimate:
                // Goods in before their invoice: stock at the estimated
                // price against the estimated payable, taken back by the
                // estimate's reversal when it turns into a purchase.
                n.debit(g.stock, a.agi);
                n.credit(key(keyacct::kEstimatedPayable), a.agi);
                break;
            case Kind::Issue:
                if (costHere) {
                    const QString counter = !bill.purposeAccount.isEmpty()                 ? bill.purposeAccount
                        : outsourcedProcessing(bill.billstyle) && !g.outsourcing.isEmpty() ? g.outsourcing
                        : f > 0                                                            ? g.cost
                                                                                           : g.difference;
                    n.debit(counter, bySign(a.cost));
                    n.credit(g.stock, bySign(a.cost));
                }
                break;
            case Kind::Transform:
                // Stock of each class in and out at cost; what does not
                // balance goes to the cost account of the first row. A
                // transfer at price brings its row's total in for the cost
                // that left (both stored with the out side's sign): its
                // difference, none when it names no price.
                if (!movingAverage) {
                    const Decimal signedCost = (bill.billstyle == 57       ? r.total
                                                    : bill.billstyle == 21 ? (r.total.isZero() ? r.total : r.cbTotal - r.total)
                                                                           : r.cbTotal)
                                                   .rescaled(M);
                    n.debit(g.stock, signedCost);
                    const GoodsAccounts first = accounts(rows.first().scid.isEmpty() ? r.scid : rows.first().scid);
                    n.credit(first.cost, signedCost);
                }
                break;
            default:
                break;
            }
            continue;
        }
        const Decimal m = r.total.rescaled(M);
        if (moneyRow(r)) {
            switch (kind) {
            case Kind::Sale:
            case Kind::Receive:
                n.debit(r.acid, bySign(m));
                n.credit(key(keyacct::kReceivable), bySign(m));
                break;
            case Kind::Purchase:
            case Kind::Pay:
                n.debit(key(keyacct::kPayable), bySign(m));
                n.credit(r.acid, bySign(m));
                break;
            default:
                break;
            }
        } else if (oddmentRow(r) && kind == Kind::Sale) {
            // The oddment taken off a sale lowers the receivable.
            n.debit(r.acid, bySign(m.abs()));
            n.credit(key(keyacct::kReceivable), bySign(m.abs()));
        }
    }
    return n.lines(bill.red);
}

// ---- the database side -----------------------------------------------------

GoodsAccounts QueueAccounts::goods(const QString& scid)
{
    if (!m_goods.contains(scid))
        readGoods({scid});
    return m_goods.value(scid);
}

void QueueAccounts::loadGoods(const QList<BillRow>& rows)
{
    QStringList wanted;
    for (const BillRow& r : rows)
        if (!r.scid.isEmpty() && !m_goods.contains(r.scid))
            wanted.append(r.scid);
    if (!wanted.isEmpty())
        readGoods(distinctSorted(wanted));
}

void QueueAccounts::readGoods(const QStringList& scids)
{
    for (const QString& scid : scids)
        m_goods.insert(scid, GoodsAccounts{}); // none unless read below
    static const KeyListQuery read(QStringLiteral("SELECT g.dataid, p.Pacid, p.Iacid, p.Oacid, p.Cacid, p.Wacid FROM gtion g "
                                                  "JOIN xb_sp_pro p ON p.dataid = g.GoodsProp WHERE g.dataid IN (%1)"),
                                   1);
    read.run(
        m_c, {scids}, [](BoundQuery&) {},
        [&](const SqlQuery& q) {
            m_goods.insert(q.text(0), {q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
        });
}

QString QueueAccounts::key(int number)
{
    // Each key account at the first time it is asked for: a bill posts to
    // two or three of them.
    if (auto it = m_keys.constFind(number); it != m_keys.constEnd())
        return *it;
    BoundQuery q(m_c, QStringLiteral("SELECT acid FROM Pz_KMDB WHERE dbxm_no = :n"));
    q.bind(QStringLiteral("n"), number).exec();
    return *m_keys.insert(number, q.next() ? q.text(0) : QString());
}

namespace {

bool linked(Connection& c)
{
    return leadingInteger(readSysValue(c, QStringLiteral("JXCAndCW"), SysValueSide::Finance)) == 0;
}

int costModeOf(Connection& c)
{
    return leadingInteger(readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Trade));
}

struct BillOfQueue {
    QueueBill bill;
    BillHead head;
};

// The queue's view of a posted bill from its header and stored rows.
BillOfQueue billOfQueue(Connection& c, const BillHead& head, QList<BillRow> rows)
{
    BillOfQueue b;
    b.head = head;
    b.bill.billstyle = head.billstyle;
    b.bill.red = head.redZ == u"T";
    b.bill.dcid = head.dcid;
    b.bill.zcid = head.zcid;
    b.bill.proctid = head.proctid;
    b.bill.purposeAccount = purposeAccount(c, head.billstyle, head.ifDjsh);
    b.bill.rows = std::move(rows);
    return b;
}

std::optional<BillOfQueue> loadBill(Connection& c, PostingStore& store, qint64 dcode)
{
    const std::optional<StoredHead> h = store.postedHead(dcode);
    if (!h)
        return std::nullopt;
    QList<BillRow> rows;
    for (const PostedRow& r : store.postedRows(dcode))
        rows.append(r.row);
    return billOfQueue(c, h->head, std::move(rows));
}

std::optional<BillOfQueue> loadBill(Connection& c, qint64 dcode)
{
    PostingStore store(c);
    return loadBill(c, store, dcode);
}

QList<QueueLine> storedLines(Connection& c, qint64 qdcode)
{
    QList<QueueLine> out;
    BoundQuery q(c, QStringLiteral("SELECT acid, dcid, zcid, proctid, JF_Ttotal, DF_Ttotal FROM pz_qsd WHERE qdcode = :q ORDER BY LineNo"));
    q.bind(QStringLiteral("q"), qdcode).exec();
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), money(q.value(4)),
                    money(q.value(5))});
    return out;
}

struct Entry {
    qint64 qdcode = 0;
    bool taken = false;
};

std::optional<Entry> entryOf(Connection& c, qint64 dcode)
{
    BoundQuery q(c, QStringLiteral("SELECT qdcode, Taken FROM pz_qsd_lead WHERE Origindcode = :d AND MS_zt = 1 AND deled = 0"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next())
        return std::nullopt;
    return Entry{q.value(0).toLongLong(), q.value(1).toInt() == 1};
}

QString entrySummary(const BillHead& h)
{
    return h.zy.isEmpty() ? h.number : h.zy;
}

void writeEntry(Connection& c, qint64 dcode, const BillHead& h, const QList<QueueLine>& lines)
{
    const qint64 qdcode = nextVoucherId(c);
    const int year = h.date.left(4).toInt();
    BoundQuery(c,
               QStringLiteral(
                   "INSERT INTO pz_qsd_lead (qdcode, Year, MS_zt, SrcKind, Origindcode, billstyle, Date, Period, ZY, ZDR, Taken, "
                   "Fdcode, deled) VALUES (:q, :y, 1, 'B', :d, :b, :date, :p, :zy, :zdr, 0, 0, 0)"))
        .bind(QStringLiteral("q"), qdcode)
        .bind(QStringLiteral("y"), year)
        .bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("b"), h.billstyle)
        .bind(QStringLiteral("date"), h.date)
        .bind(QStringLiteral("p"), h.period)
        .bind(QStringLiteral("zy"), entrySummary(h))
        .bind(QStringLiteral("zdr"), h.zdr)
        .exec();
    static const ledger::MultiRowInsert
        line(QStringLiteral("pz_qsd"),
             QStringLiteral("qdcode, LineNo, acid, dcid, zcid, proctid, JF_Ttotal, DF_Ttotal, USEDTYPE, TYPE").split(QStringLiteral(", ")),
             QString());
    insertRows(c, line, lines.size(), [&](RowBinder& b, qsizetype i) {
        const QueueLine& l = lines[i];
        b << qdcode << int(i + 1) << l.acid << l.dcid << l.zcid << l.proctid << qint64(l.dr.unitsAt(M)) << qint64(l.cr.unitsAt(M)) << 0
          << 0;
    });
}

void setVchState(Connection& c, qint64 dcode, int state)
{
    BoundQuery(c, QStringLiteral("UPDATE sd_lead SET VchState = :v WHERE dcode = :d"))
        .bind(QStringLiteral("v"), state)
        .bind(QStringLiteral("d"), dcode)
        .exec();
}

void deleteEntry(Connection& c, qint64 qdcode)
{
    BoundQuery(c, QStringLiteral("DELETE FROM pz_qsd WHERE qdcode = :q")).bind(QStringLiteral("q"), qdcode).exec();
    BoundQuery(c, QStringLiteral("DELETE FROM pz_qsd_lead WHERE qdcode = :q")).bind(QStringLiteral("q"), qdcode).exec();
}

} // namespace

qint64 nextVoucherId(Connection& c)
{
    // On SQLite the caller's transaction holds the file from the update on:
    // the update and a read of the row cost less than RETURNING's temporary table.
    if (c.kind() == EngineKind::Sqlite && c.transactionLevel() > 0) {
        BoundQuery up(c, QStringLiteral("UPDATE Pz_Seq SET LastId = LastId + 1 WHERE SeqName = 'voucher'"));
        BoundQuery read(c, QStringLiteral("SELECT LastId FROM Pz_Seq WHERE SeqName = 'voucher'"));
        if (up.exec().rowsAffected() != 1 || !read.exec().next())
            throw DbError(QStringLiteral("凭证编号计数器不存在。"));
        return read.integer(0);
    }
    BoundQuery q(c, QStringLiteral("UPDATE Pz_Seq SET LastId = LastId + 1 WHERE SeqName = 'voucher' RETURNING LastId"));
    q.exec();
    if (!q.next())
        throw DbError(QStringLiteral("凭证编号计数器不存在。"));
    return q.value(0).toLongLong();
}

namespace {

void queueLoadedBill(Connection& c, qint64 dcode, const BillOfQueue& b, int costMode)
{
    const std::optional<Entry> old = entryOf(c, dcode);
    if (old && old->taken)
        return;
    if (old)
        deleteEntry(c, old->qdcode);
    QueueAccounts accounts(c);
    accounts.loadGoods(b.bill.rows);
    const QList<QueueLine> lines = queueLines(b.bill, costMode, accounts.goodsFunction(), accounts.keyFunction());
    if (lines.isEmpty()) {
        setVchState(c, dcode, 0);
        return;
    }
    writeEntry(c, dcode, b.head, lines);
    setVchState(c, dcode, 1);
}

} // namespace

void queueBill(Connection& c, qint64 dcode)
{
    if (!linked(c))
        return;
    if (const std::optional<BillOfQueue> b = loadBill(c, dcode))
        queueLoadedBill(c, dcode, *b, costModeOf(c));
}

void queueBill(Connection& c, qint64 dcode, const BillHead& head, const QList<BillRow>& storedRows, int costMode)
{
    if (head.billstyle == 125 || !linked(c))
        return; // as a bill read back: no type 125 is a posted bill
    queueLoadedBill(c, dcode, billOfQueue(c, head, storedRows), costMode);
}

NewBillQueue queueOfNewBill(Connection& c, const BillHead& head, const QList<BillRow>& storedRows, const PostingSettings& s,
                            const AccountsOfGoods& goodsAccounts)
{
    NewBillQueue q;
    q.linked = head.billstyle != 125 && s.linkedToBooks;
    if (!q.linked)
        return q;
    // A new bill's code was never used (the codes only grow): there is no old entry to replace.
    const BillOfQueue b = billOfQueue(c, head, storedRows);
    QueueAccounts accounts(c);
    q.lines = queueLines(b.bill, s.costMode, goodsAccounts, accounts.keyFunction());
    return q;
}

void writeNewBillQueue(Connection& c, qint64 dcode, const BillHead& head, const NewBillQueue& queue)
{
    if (queue.vchState() == 1)
        writeEntry(c, dcode, head, queue.lines);
}

void dropQueueEntry(Connection& c, qint64 dcode)
{
    if (const std::optional<Entry> e = entryOf(c, dcode); e && !e->taken)
        deleteEntry(c, e->qdcode);
}

bool takenIntoVoucher(Connection& c, qint64 dcode)
{
    const std::optional<Entry> e = entryOf(c, dcode);
    return e && e->taken;
}

QList<QueueLine> billPostings(Connection& c, qint64 dcode)
{
    if (const std::optional<Entry> e = entryOf(c, dcode))
        return storedLines(c, e->qdcode);
    const std::optional<BillOfQueue> b = loadBill(c, dcode);
    if (!b)
        return {};
    QueueAccounts accounts(c);
    return queueLines(b->bill, costModeOf(c), accounts.goodsFunction(), accounts.keyFunction());
}

void checkQueue(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences)
{
    if (!linked(c))
        return;
    auto differ = [&](const QString& key, const QString& stored, const QString& computed) {
        differences.appendRow({QStringLiteral("pz_qsd"), key, stored, computed});
    };
    auto text = [](const QList<QueueLine>& lines) {
        QStringList parts;
        for (const QueueLine& l : lines)
            parts.append(QStringLiteral("%1 %2/%3").arg(l.acid, l.dr.toString(), l.cr.toString()));
        return parts.join(u", ");
    };
    // The posted bills come read; the business purposes, the entries and
    // their lines are one read each, held sorted; only the postings are
    // computed bill by bill.
    QHash<std::pair<int, QString>, QString> purposes; // (billstyle, name) -> account
    BoundQuery pq(c, QStringLiteral("SELECT billstyle, wh_mc, acid FROM Xb_OType"));
    pq.exec();
    while (pq.next())
        purposes.insert({pq.value(0).toInt(), pq.value(1).toString()}, pq.value(2).toString());
    struct BillEntry {
        qint64 dcode;
        Entry entry;
    };
    std::vector<BillEntry> entries; // by bill; of a bill's entries the last read stands
    BoundQuery eq(c,
                  QStringLiteral(
                      "SELECT Origindcode, qdcode, Taken FROM pz_qsd_lead WHERE MS_zt = 1 AND deled = 0 ORDER BY Origindcode, qdcode"));
    eq.exec();
    while (eq.next()) {
        const qint64 dcode = eq.value(0).toLongLong();
        if (!entries.empty() && entries.back().dcode == dcode)
            entries.pop_back();
        entries.push_back({dcode, Entry{eq.value(1).toLongLong(), eq.value(2).toInt() == 1}});
    }
    std::vector<std::pair<qint64, QueueLine>> storedLines; // by entry and LineNo
    BoundQuery lq(c,
                  QStringLiteral(
                      "SELECT l.qdcode, l.acid, l.dcid, l.zcid, l.proctid, l.JF_Ttotal, l.DF_Ttotal FROM pz_qsd l "
                      "JOIN pz_qsd_lead h ON h.qdcode = l.qdcode WHERE h.MS_zt = 1 AND h.deled = 0 ORDER BY l.qdcode, l.LineNo"));
    lq.exec();
    while (lq.next())
        storedLines.emplace_back(lq.value(0).toLongLong(),
                                 QueueLine{lq.value(1).toString(), lq.value(2).toString(), lq.value(3).toString(), lq.value(4).toString(),
                                           money(lq.value(5)), money(lq.value(6))});
    auto linesOf = [&](qint64 qdcode) {
        auto it = std::lower_bound(storedLines.cbegin(), storedLines.cend(), qdcode, [](const auto& l, qint64 q) { return l.first < q; });
        QList<QueueLine> out;
        for (; it != storedLines.cend() && it->first == qdcode; ++it)
            out.append(it->second);
        return out;
    };
    QueueAccounts accounts(c);
    const int mode = costModeOf(c);
    for (const qsizetype index : posted.byDcode()) {
        const PostedBillHead& h = posted.heads[std::size_t(index)];
        if (h.billstyle == 125)
            continue;
        QueueBill bill;
        bill.billstyle = h.billstyle;
        bill.red = h.red;
        bill.dcid = h.dcid;
        bill.zcid = h.zcid;
        bill.proctid = h.proctid;
        if (!h.purpose.isEmpty())
            bill.purposeAccount = purposes.value({h.billstyle, h.purpose});
        bill.rows = posted.billRows(h);
        const qint64 dcode = h.dcode;
        const int vchState = h.vchState;
        const QList<QueueLine> computed = queueLines(bill, mode, accounts.goodsFunction(), accounts.keyFunction());
        const auto found = std::lower_bound(entries.cbegin(), entries.cend(), dcode,
                                            [](const BillEntry& e, qint64 d) { return e.dcode < d; });
        const Entry* e = found != entries.cend() && found->dcode == dcode ? &found->entry : nullptr;
        const QList<QueueLine> stored = e ? linesOf(e->qdcode) : QList<QueueLine>{};
        Decimal dr = zero(), cr = zero();
        for (const QueueLine& l : stored) {
            dr += l.dr;
            cr += l.cr;
        }
        const QString key = QStringLiteral("dcode %1").arg(dcode);
        if (dr != cr)
            differ(key, QStringLiteral("debit %1 credit %2").arg(dr.toString(), cr.toString()), QStringLiteral("balanced"));
        const int wantedState = e ? (e->taken ? 2 : 1) : 0;
        if (vchState != wantedState) {
            differ(QStringLiteral("sd_lead.VchState ") + key, QString::number(vchState), QString::number(wantedState));
            if (repair)
                setVchState(c, dcode, wantedState);
        }
        // A taken entry is the voucher's now; an untaken one must be the bill's.
        if ((!e || !e->taken) && stored != computed) {
            differ(key, text(stored), text(computed));
            if (repair)
                queueBill(c, dcode);
        }
    }
}

// ---- into vouchers -------------------------------------------------------------

// The system vouchers' type: the transfer type of the voucher group when it
// has one, else the group's first.
int systemVoucherType(Connection& c)
{
    const int group = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("vtGroupNo"), SysValueSide::Finance)));
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT cwpzid FROM B_cwpz_lx WHERE zu_No = :g ORDER BY CASE WHEN cwpz_jm LIKE '转%' THEN 0 ELSE 1 END, cwpzid"));
    q.bind(QStringLiteral("g"), group).exec();
    return q.next() ? q.value(0).toInt() : 1;
}

namespace {

QList<ledger::VoucherLine> voucherLinesOf(const QList<QueueLine>& lines, const QString& notes)
{
    // Net per account and items; a line nets to one side; in fen.
    std::map<std::tuple<QString, QString, QString, QString>, Decimal> net;
    QList<std::tuple<QString, QString, QString, QString>> order;
    for (const QueueLine& l : lines) {
        const auto k = std::make_tuple(l.acid, l.dcid, l.zcid, l.proctid);
        auto [it, fresh] = net.emplace(k, zero());
        if (fresh)
            order.append(k);
        it->second += l.dr - l.cr;
    }
    QList<ledger::VoucherLine> out;
    for (const auto& k : order) {
        const Decimal v = net.at(k);
        if (v.isZero())
            continue;
        ledger::VoucherLine vl;
        std::tie(vl.acid, vl.dcid, vl.zcid, vl.proctid) = k;
        (v > zero() ? vl.dr : vl.cr) = v.abs().unitsAt(M);
        vl.notes = notes;
        out.append(vl);
    }
    // The entries keep the bills' four places; their vouchers are in fen.
    ledger::roundToFen(out);
    return out;
}

} // namespace

TakeResult takeIntoVoucher(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& date, qint64 intoVoucher)
{
    const std::optional<BillOfQueue> b = loadBill(c, dcode);
    if (!b)
        return {-6052, 0, {}};
    const std::optional<Entry> e = entryOf(c, dcode);
    if (!e || e->taken)
        return {-8138, 0, {}};
    QList<QueueLine> lines = storedLines(c, e->qdcode);
    ledger::VoucherWriter writer(c, caller);
    const QString summary = entrySummary(b->head);
    ledger::WriteResult written;
    if (intoVoucher > 0) {
        std::optional<ledger::VoucherDraft> voucher = writer.load(intoVoucher);
        if (!voucher)
            return {-1, 0, QStringLiteral("凭证不存在，可能已经被删除。")};
        QList<QueueLine> all;
        for (const ledger::VoucherLine& l : voucher->lines)
            all.append({l.acid, l.dcid, l.zcid, l.proctid, Decimal(l.dr, M), Decimal(l.cr, M)});
        all.append(lines);
        voucher->lines = voucherLinesOf(all, voucher->header.zy);
        if (voucher->lines.isEmpty())
            return {-8098, 0, {}};
        voucher->header.date = date;
        written = writer.replace(intoVoucher, *voucher);
    } else {
        if (voucherLinesOf(lines, summary).isEmpty())
            return {-8098, 0, {}};
        written = writeSystemVoucher(c, caller, nextVoucherId(c), date, summary, 1, dcode, QStringLiteral("B"), lines, 0);
    }
    if (!written.ok())
        return {-1, 0, written.message};
    const qint64 voucher = intoVoucher > 0 ? intoVoucher : written.dcode;
    BoundQuery(c, QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, billstyle, dcode, qdcode) VALUES (1, :o, :b, :d, :q)"))
        .bind(QStringLiteral("o"), dcode)
        .bind(QStringLiteral("b"), b->bill.billstyle)
        .bind(QStringLiteral("d"), voucher)
        .bind(QStringLiteral("q"), e->qdcode)
        .exec();
    BoundQuery(c, QStringLiteral("UPDATE pz_qsd_lead SET Taken = 1, Fdcode = :d WHERE qdcode = :q"))
        .bind(QStringLiteral("d"), voucher)
        .bind(QStringLiteral("q"), e->qdcode)
        .exec();
    setVchState(c, dcode, 2);
    return {0, voucher, {}};
}

ledger::WriteResult writeSystemVoucher(Connection& c, const CallerInfo& caller, qint64 id, const QString& date, const QString& summary,
                                       int msZt, qint64 origin, const QString& srcKind, const QList<QueueLine>& lines, int linesType)
{
    ledger::VoucherDraft draft;
    draft.id = id;
    draft.header.date = date;
    draft.header.msZt = msZt;
    draft.header.origin = origin;
    draft.header.zy = summary;
    draft.header.tsType = systemVoucherType(c);
    draft.header.zdr = caller.operatorId;
    draft.header.srcKind = srcKind;
    draft.lines = voucherLinesOf(lines, summary);
    if (draft.lines.isEmpty())
        return {0, 0, {}}; // every account nets to nothing: no voucher
    for (ledger::VoucherLine& l : draft.lines)
        l.type = linesType;
    ledger::WriteOptions options;
    options.systemVoucher = true;
    options.srcKind = srcKind;
    options.linesType = linesType;
    return ledger::VoucherWriter(c, caller).create(draft, options);
}

QString purposeAccount(Connection& c, int billstyle, const QString& purpose)
{
    if (purpose.trimmed().isEmpty())
        return {};
    BoundQuery q(c, QStringLiteral("SELECT acid FROM Xb_OType WHERE billstyle = :b AND wh_mc = :n"));
    q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("n"), purpose.trimmed()).exec();
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace ledra::db
