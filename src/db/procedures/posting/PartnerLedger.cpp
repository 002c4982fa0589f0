#include "db/procedures/posting/PartnerLedger.h"

#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/procedures/posting/AccountBills.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/VoucherQueue.h"

#include "common/data/DataPacket.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace ledra::db {
namespace {

using namespace stored;

constexpr int kSettlementBeyondOpen = -6042;
constexpr int kCreditOnDebitItem = -6044;
constexpr int kDebitOnCreditItem = -6045;

// The bill types whose posting moves a partner side (their own, or a goods
// side at price).
bool partnerBillType(int billstyle)
{
    switch (billstyle) {
    case 4:
    case 6:
    case 11:
    case 12:
    case 13:
    case 34:
    case 45:
    case 66:
    case 98:
    case 99:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 50:
    case 51:
    case 52:
    case 160:
    case 165:
        return true;
    default:
        return isAccountBillType(billstyle);
    }
}

bool positive(const Decimal& d)
{
    return !d.isZero() && !d.isNegative();
}

// A row that carries money (an account and no goods); the oddment row
// (usedtype 6) lowers the bill's amount instead.
bool moneyRow(const BillRow& r)
{
    return r.scid.isEmpty() && !r.acid.isEmpty() && r.usedType != 6;
}
bool oddmentRow(const BillRow& r)
{
    return r.scid.isEmpty() && r.usedType == 6;
}

// What a bill does to its partner, gathered and then written with one
// statement per table: its ledger rows (wl_mx) and the moves of the
// partner's sides (ction), added in one update.
class PartnerWrites {
public:
    PartnerWrites(Connection& c, qint64 dcode, const BillHead& h, qint64 postSeq)
        : m_c(c)
        , m_dcode(dcode)
        , m_h(h)
        , m_postSeq(postSeq)
    {
    }

    void ledgerRow(char side, char kind, const Decimal& amount) { m_rows.append({side, kind, amount}); }
    void moveSide(char side, const Decimal& amount)
    {
        if (const int k = sideIndex(side); k >= 0)
            m_sides[k] += amount;
    }

    void write()
    {
        static const ledger::MultiRowInsert
            insert(QStringLiteral("wl_mx"),
                   QStringLiteral("PostSeq, dcode, billstyle, Date, Period, dcid, zcid, proctid, Side, Kind, Amount, Red_Z")
                       .split(QStringLiteral(", ")),
                   QString());
        const QString red = m_h.redZ == u"T" ? QStringLiteral("T") : QStringLiteral("F");
        insertRows(m_c, insert, m_rows.size(), [&](RowBinder& b, qsizetype i) {
            const Row& r = m_rows[i];
            b << m_postSeq << m_dcode << m_h.billstyle << m_h.date << m_h.period << m_h.dcid << m_h.zcid << m_h.proctid
              << QString(QChar::fromLatin1(r.side)) << QString(QChar::fromLatin1(r.kind)) << u4(r.amount) << red;
        });
        m_rows.clear();
        moveSides(m_c, m_h.dcid, m_sides);
        m_sides.fill(zero());
    }

    // The partner's sides R, P, F, W and T moved by the amounts, in one update.
    static void moveSides(Connection& c, const QString& dcid, const std::array<Decimal, 5>& amounts)
    {
        if (std::all_of(amounts.begin(), amounts.end(), [](const Decimal& a) { return a.isZero(); }))
            return;
        BoundQuery(c,
                   QStringLiteral("UPDATE ction SET SKTOTAL = SKTOTAL + :r, FKTOTAL = FKTOTAL + :p, FC_SPJ = FC_SPJ + :f, "
                                  "WTTOTAL = WTTOTAL + :w, TTTOTAL = TTTOTAL + :t WHERE dataid = :d"))
            .bind(QStringLiteral("r"), u4(amounts[0]))
            .bind(QStringLiteral("p"), u4(amounts[1]))
            .bind(QStringLiteral("f"), u4(amounts[2]))
            .bind(QStringLiteral("w"), u4(amounts[3]))
            .bind(QStringLiteral("t"), u4(amounts[4]))
            .bind(QStringLiteral("d"), dcid)
            .exec();
    }
    static int sideIndex(char side)
    {
        switch (side) {
        case 'R':
            return 0;
        case 'P':
            return 1;
        case 'F':
            return 2;
        case 'W':
            return 3;
        case 'T':
            return 4;
        default:
            return -1;
        }
    }

private:
    struct Row {
        char side, kind;
        Decimal amount;
    };
    Connection& m_c;
    qint64 m_dcode;
    const BillHead& m_h;
    qint64 m_postSeq;
    QList<Row> m_rows;
    std::array<Decimal, 5> m_sides{zero(), zero(), zero(), zero(), zero()};
};

void moveSide(Connection& c, const QString& dcid, char side, const Decimal& amount)
{
    std::array<Decimal, 5> amounts{zero(), zero(), zero(), zero(), zero()};
    if (const int k = PartnerWrites::sideIndex(side); k >= 0)
        amounts[k] = amount;
    PartnerWrites::moveSides(c, dcid, amounts);
}

void insertSettlementRow(Connection& c, qint64 settled, qint64 settling, const QString& dcid, const Decimal& amount, int type, bool posted)
{
    BoundQuery(c, QStringLiteral("INSERT INTO Mflow_Gather (dcode, dcoded, dcid, total, nType, posted) VALUES (:d, :dd, :c, :t, :n, :p)"))
        .bind(QStringLiteral("d"), settled)
        .bind(QStringLiteral("dd"), settling)
        .bind(QStringLiteral("c"), dcid)
        .bind(QStringLiteral("t"), u4(amount))
        .bind(QStringLiteral("n"), type)
        .bind(QStringLiteral("p"), posted ? 1 : 0)
        .exec();
}

// The part paid on the bill: its ledger row, the partner's side and its own settlement row.
void bookPaid(Connection& c, PartnerWrites& writes, qint64 dcode, const BillHead& h, char side, const Decimal& paid)
{
    if (paid.isZero())
        return;
    const Decimal move = side == 'R' ? -paid : paid;
    writes.ledgerRow(side, 'G', move);
    writes.moveSide(side, move);
    insertSettlementRow(c, dcode, dcode, h.dcid, paid, settlementType(side), true);
}

} // namespace

PartnerEffect partnerEffect(Connection& c, int billstyle, const QList<BillRow>& rows)
{
    return partnerEffect(billstyle, rows, hasSettlementFooter(billstyle) ? QueueAccounts(c).key(keyacct::kReceivable) : QString());
}

PartnerEffect partnerEffect(int billstyle, const QList<BillRow>& rows, const QString& receivable)
{
    if (movesGoodsSides(billstyle))
        return consignmentEffect(billstyle, rows, receivable);
    PartnerEffect e;
    int goodsSign = 0; // the bill's amount: + or - the goods rows' tax-included amounts
    switch (billstyle) {
    case 11:
    case 12:
        e.side = 'R';
        goodsSign = 1;
        break;
    case 13:
    case 45:
        e.side = 'R';
        goodsSign = -1;
        break;
    case 34:
        e.side = 'P';
        goodsSign = 1;
        break;
    case 6:
        e.side = 'P';
        goodsSign = -1;
        break;
    case 4:
    case 98:
        e.side = 'R';
        break;
    case 66:
    case 99:
        e.side = 'P';
        break;
    default:
        return e;
    }
    Decimal goods = zero(), money = zero(), oddment = zero();
    for (const BillRow& r : rows) {
        if (!r.scid.isEmpty())
            goods += r.cjTotal.abs();
        else if (oddmentRow(r))
            oddment += r.total.abs();
        else if (moneyRow(r))
            money += r.total;
    }
    if (goodsSign == 0) {
        e.bill = -money; // a receipt lowers the receivable, a payment the payable
        return e;
    }
    e.bill = goodsSign > 0 ? goods - oddment : -goods + oddment;
    // What was received on a sale or paid on a purchase return is a credit
    // on the item; what was paid on a purchase or refunded on a sales
    // return lowers the item the other way.
    const bool credit = billstyle == 11 || billstyle == 12 || billstyle == 6;
    e.paid = credit ? money : -money;
    return e;
}

Decimal openAmount(Connection& c, qint64 dcode, char side)
{
    BoundQuery bill(c, QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE dcode = :d AND Side = :s AND Kind = 'B'"));
    const Decimal amount = money(
        bill.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("s"), QString(QChar::fromLatin1(side))).exec().scalar());
    BoundQuery settled(c, QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Mflow_Gather WHERE dcode = :d AND nType = :n"));
    const Decimal credit = money(settled.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("n"), settlementType(side)).exec().scalar());
    return side == 'R' ? amount - credit : amount + credit;
}

void bookPartnerEffect(Connection& c, qint64 dcode, const BillHead& h, qint64 postSeq, const PartnerEffect& e)
{
    if (h.dcid.isEmpty())
        return;
    PartnerWrites writes(c, dcode, h, postSeq);
    for (const auto& [side, amount] : e.goodsSides) {
        if (amount.isZero())
            continue;
        writes.ledgerRow(side, 'B', amount);
        writes.moveSide(side, amount);
    }
    if (e.side != 0) {
        if (!e.bill.isZero()) {
            writes.ledgerRow(e.side, 'B', e.bill);
            writes.moveSide(e.side, e.bill);
        }
        bookPaid(c, writes, dcode, h, e.side, e.paid);
    }
    writes.write();
}

bool paidOnBillBooked(Connection& c, qint64 dcode)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM Mflow_Gather WHERE dcode = :d AND dcoded = :d2"));
    return q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("d2"), dcode).exec().next();
}

bool settledByOthers(Connection& c, qint64 dcode)
{
    // Net of the rows a reversed settling bill released.
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM Mflow_Gather WHERE dcode = :d AND dcoded <> :d2 GROUP BY nType HAVING SUM(total) <> 0"));
    return q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("d2"), dcode).exec().next();
}

void releaseSettlements(Connection& c, qint64 original, qint64 red)
{
    BoundQuery(c,
               QStringLiteral(
                   "INSERT INTO Mflow_Gather (dcode, dcoded, dcid, total, nType, posted) "
                   "SELECT dcode, :red, dcid, -total, nType, posted FROM Mflow_Gather WHERE dcoded = :d AND dcode <> :d2 ORDER BY ID"))
        .bind(QStringLiteral("red"), red)
        .bind(QStringLiteral("d"), original)
        .bind(QStringLiteral("d2"), original)
        .exec();
}

void removePartnerEffect(Connection& c, qint64 dcode)
{
    BoundQuery moves(c, QStringLiteral("SELECT dcid, Side, SUM(Amount) FROM wl_mx WHERE dcode = :d GROUP BY dcid, Side"));
    moves.bind(QStringLiteral("d"), dcode).exec();
    QList<std::tuple<QString, char, Decimal>> undo;
    while (moves.next())
        undo.append({moves.value(0).toString(), char(moves.value(1).toString().toLatin1().at(0)), money(moves.value(2))});
    for (const auto& [dcid, side, amount] : undo)
        moveSide(c, dcid, side, -amount);
    BoundQuery(c, QStringLiteral("DELETE FROM wl_mx WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
    BoundQuery(c, QStringLiteral("DELETE FROM Mflow_Gather WHERE dcoded = :d")).bind(QStringLiteral("d"), dcode).exec();
}

namespace {

// Whether what the settling bill settles of other bills on the side of
// type, with amount more, stays within its own amount (the net of its
// settlements, credit items counted against the open bills): the money rows
// of a receipt or payment (its rows in dly once posted, else in cddraft). The
// settling bill's header is locked first, so that two sessions settling by
// one bill run one after the other.
bool withinSettlingAmount(Connection& c, qint64 settling, bool posted, int type, const Decimal& amount)
{
    BoundQuery(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE dcode = :d") + c.rowLockClause()).bind(QStringLiteral("d"), settling).exec();
    BoundQuery rows(c,
                    QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM %1 WHERE dcode = :d AND COALESCE(scid, '') = '' "
                                   "AND COALESCE(acid, '') <> '' AND usedtype <> 6")
                        .arg(posted ? QStringLiteral("dly") : QStringLiteral("cddraft")));
    const Decimal own = money(rows.bind(QStringLiteral("d"), settling).exec().scalar());
    BoundQuery given(c,
                     QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM Mflow_Gather WHERE dcoded = :d AND dcode <> :d2 AND nType = :n"));
    const Decimal before = money(
        given.bind(QStringLiteral("d"), settling).bind(QStringLiteral("d2"), settling).bind(QStringLiteral("n"), type).exec().scalar());
    // In the bill's own sense (a payment's settlements travel negated): a
    // credit item settled in full first (the window's allocation does so)
    // leaves room for more of the open bills, as long as the net settled
    // does not go beyond the bill's amount.
    const Decimal settled = type == 2 ? -(before + amount) : before + amount;
    return own.isNegative() ? settled >= own : settled <= own;
}

} // namespace

int saveSettlement(Connection& c, const QString& dcid, qint64 settled, qint64 settling, const Decimal& amount, int type, bool posted)
{
    BoundQuery settlingBill(c,
                            QStringLiteral("SELECT Draft, dcid, billstyle, Date, Period, zcid, proctid, Red_Z, PostSeq FROM sd_lead "
                                           "WHERE dcode = :d AND billstyle <> 125"));
    settlingBill.bind(QStringLiteral("d"), settling).exec();
    if (!settlingBill.next())
        return kBillGone;
    const bool settlingPosted = settlingBill.value(0).toInt() == 2;
    BillHead head;
    head.dcid = settlingBill.value(1).toString();
    head.billstyle = settlingBill.value(2).toInt();
    head.date = settlingBill.value(3).toString();
    head.period = settlingBill.value(4).toInt();
    head.zcid = settlingBill.value(5).toString();
    head.proctid = settlingBill.value(6).toString();
    head.redZ = settlingBill.value(7).toString();
    const qint64 postSeq = settlingBill.value(8).toLongLong();

    if (settled == -1) {
        BoundQuery(c, QStringLiteral("DELETE FROM Mflow_Gather WHERE dcoded = :d AND dcode <> :d2"))
            .bind(QStringLiteral("d"), settling)
            .bind(QStringLiteral("d2"), settling)
            .exec();
        return 0;
    }
    if (type != 1 && type != 2)
        return -1;
    const char side = type == 2 ? 'P' : 'R';
    if (settled == settling) {
        // The part paid on the bill: the posting booked it; a posted bill
        // whose posting did not book one gets it now, a draft at its posting.
        if (paidOnBillBooked(c, settling) || !settlingPosted || amount.isZero())
            return 0;
        PartnerWrites writes(c, settling, head, postSeq);
        bookPaid(c, writes, settling, head, side, amount);
        writes.write();
        return 0;
    }
    if (settled > 0) {
        // The settled bill is locked first, so that two settlements of it
        // run one after the other and the second sees what the first left.
        BoundQuery item(c, QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :d AND billstyle <> 125") + c.rowLockClause());
        item.bind(QStringLiteral("d"), settled).exec();
        if (!item.next() || item.value(0).toInt() != 2)
            return kBillGone;
        const Decimal open = openAmount(c, settled, side);
        // In the item's own sense: a payment travels negated.
        const Decimal s = side == 'P' ? -amount : amount;
        if (open.isZero() && !s.isZero())
            return kSettlementBeyondOpen;
        if ((positive(open) && s > open) || (open.isNegative() && s < open))
            return kSettlementBeyondOpen;
        if (positive(open) && s.isNegative())
            return kCreditOnDebitItem;
        if (open.isNegative() && positive(s))
            return kDebitOnCreditItem;
    }
    if (!withinSettlingAmount(c, settling, settlingPosted, type, amount))
        return kSettlementBeyondOpen;
    insertSettlementRow(c, settled, settling, dcid.isEmpty() ? head.dcid : dcid, amount, type, posted);
    crashPoint("settle:after-row");
    return 0;
}

void checkPartners(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences)
{
    auto differ = [&](const char* table, const QString& key, const Decimal& stored, const Decimal& computed) {
        differences.appendRow({QString::fromLatin1(table), key, stored.toString(), computed.toString()});
    };
    // What the ledger and the settlement rows hold, by bill, in key order:
    // each stored value is taken once by the bill that computes it, what
    // is left over no bill computes.
    struct Stored {
        qint64 dcode;
        char side, kind;
        Decimal amount;
        bool taken = false;
        auto key() const { return std::tuple(dcode, side, kind); }
    };
    std::vector<Stored> stored;
    BoundQuery ledger(c,
                      QStringLiteral(
                          "SELECT dcode, Side, Kind, SUM(Amount) FROM wl_mx WHERE Kind IN ('B', 'G') GROUP BY dcode, Side, Kind"));
    ledger.exec();
    auto letter = [](const QVariant& v) {
        const QString t = v.toString();
        return t.isEmpty() ? '\0' : char(t.front().toLatin1());
    };
    while (ledger.next())
        stored.push_back({ledger.value(0).toLongLong(), letter(ledger.value(1)), letter(ledger.value(2)), money(ledger.value(3))});
    std::sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) { return a.key() < b.key(); });
    auto take = [&](qint64 dcode, char side, char kind) {
        const auto it = std::lower_bound(stored.begin(), stored.end(), std::tuple(dcode, side, kind),
                                         [](const Stored& s, const auto& k) { return s.key() < k; });
        if (it == stored.end() || it->key() != std::tuple(dcode, side, kind) || it->taken)
            return zero();
        it->taken = true;
        return it->amount;
    };
    std::vector<std::pair<qint64, Decimal>> storedPaid; // by dcode
    BoundQuery own(c, QStringLiteral("SELECT dcode, SUM(total) FROM Mflow_Gather WHERE dcode = dcoded GROUP BY dcode ORDER BY dcode"));
    own.exec();
    while (own.next())
        storedPaid.emplace_back(own.value(0).toLongLong(), money(own.value(1)));
    auto paidOn = [&](qint64 dcode) {
        const auto it = std::lower_bound(storedPaid.begin(), storedPaid.end(), dcode, [](const auto& p, qint64 d) { return p.first < d; });
        return it != storedPaid.end() && it->first == dcode ? it->second : zero();
    };

    // Every posted bill of a type that moves a partner side, by dcode.
    const PartnerKeyAccounts keys = partnerKeyAccounts(c);
    for (const qsizetype index : posted.byDcode()) {
        const PostedBillHead& bill = posted.heads[std::size_t(index)];
        if (bill.rowCount == 0 || bill.dcid.isEmpty() || !partnerBillType(bill.billstyle))
            continue;
        // A reversal's goods rows back in the original's sign (the signed
        // price adjustments count their amount with its sign); its money
        // rows keep theirs, so a reversed receipt's effect is already negated.
        QList<BillRow> rows = posted.billRows(bill);
        if (bill.red)
            for (BillRow& r : rows)
                if (!r.scid.isEmpty())
                    r.total = -r.total;
        PartnerEffect e = isAccountBillType(bill.billstyle) ? accountBillEffect(rows, keys)
                                                            : partnerEffect(bill.billstyle, rows, keys.receivable);
        if (bill.red && !isMoneyBillType(bill.billstyle)) {
            e.bill = -e.bill; // a reversal's rows are the original's negated
            for (auto& [side, amount] : e.goodsSides)
                amount = -amount;
        }
        for (const auto& [goodsSide, amount] : e.goodsSides) {
            const Decimal s = take(bill.dcode, goodsSide, 'B');
            if (s != amount)
                differ("wl_mx", QStringLiteral("dcode %1 %2 B").arg(bill.dcode).arg(QChar::fromLatin1(goodsSide)), s, amount);
        }
        if (e.side == 0)
            continue;
        const Decimal g = e.side == 'R' ? -e.paid : e.paid;
        for (const auto& [kind, amount] : {std::pair('B', e.bill), std::pair('G', g)}) {
            const Decimal s = take(bill.dcode, e.side, kind);
            if (s != amount)
                differ("wl_mx",
                       QStringLiteral("dcode %1 %2 %3").arg(bill.dcode).arg(QChar::fromLatin1(e.side)).arg(QChar::fromLatin1(kind)), s,
                       amount);
        }
        const Decimal paid = paidOn(bill.dcode);
        if (paid != e.paid)
            differ("Mflow_Gather", QStringLiteral("dcode %1 paid on the bill").arg(bill.dcode), paid, e.paid);
    }
    for (const Stored& s : stored)
        if (!s.taken && !s.amount.isZero())
            differ("wl_mx", QStringLiteral("dcode %1 %2%3").arg(s.dcode).arg(QChar::fromLatin1(s.side)).arg(QChar::fromLatin1(s.kind)),
                   s.amount, zero());

    // Each partner's sides: the opening plus its moves.
    BoundQuery sides(
        c,
        QStringLiteral("SELECT p.dataid, p.SKTOTAL, p.FKTOTAL, p.SKTotal00 + COALESCE(r.a, 0), p.FkTotal00 + COALESCE(q.a, 0) FROM ction p "
                       "LEFT JOIN (SELECT dcid, SUM(Amount) AS a FROM wl_mx WHERE Side = 'R' GROUP BY dcid) r ON r.dcid = p.dataid "
                       "LEFT JOIN (SELECT dcid, SUM(Amount) AS a FROM wl_mx WHERE Side = 'P' GROUP BY dcid) q ON q.dcid = p.dataid"));
    sides.exec();
    QList<std::tuple<QString, Decimal, Decimal>> repairs;
    while (sides.next()) {
        const QString id = sides.value(0).toString();
        const Decimal r = money(sides.value(1)), p = money(sides.value(2)), rc = money(sides.value(3)), pc = money(sides.value(4));
        if (r != rc)
            differ("ction", id + QStringLiteral(" SKTOTAL"), r, rc);
        if (p != pc)
            differ("ction", id + QStringLiteral(" FKTOTAL"), p, pc);
        if (r != rc || p != pc)
            repairs.append({id, rc, pc});
    }
    if (repair)
        for (const auto& [id, r, p] : repairs)
            BoundQuery(c, QStringLiteral("UPDATE ction SET SKTOTAL = :r, FKTOTAL = :p WHERE dataid = :d"))
                .bind(QStringLiteral("r"), u4(r))
                .bind(QStringLiteral("p"), u4(p))
                .bind(QStringLiteral("d"), id)
                .exec();
    checkGoodsSides(c, repair, differences);
}

} // namespace ledra::db
