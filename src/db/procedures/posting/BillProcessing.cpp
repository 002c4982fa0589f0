#include "db/procedures/posting/BillProcessing.h"

#include "common/data/FieldType.h"
#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/bills/BillAuditFlow.h"
#include "db/procedures/operators/DataRights.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/AccountBills.h"
#include "db/procedures/posting/BillReplay.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ConsignmentAndFees.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/LayerPosting.h"
#include "db/procedures/posting/SerialAndPhysicalStock.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QDate>
#include <QtCore/QSet>

#include <algorithm>
#include <map>

namespace ledra::db {
namespace {

constexpr int kDraftState = 1;
constexpr int kPostedState = 2;
constexpr int kTemporaryState = 3;
constexpr int kAuditWrongState = 6;
constexpr int kRightMissing = -8044;
constexpr int kHeaderRefused = -8114;
constexpr int kPostedOnce = -6061; // the bill was posted already
constexpr int kRedTwice = -8177;
constexpr int kNotReversible = -8183;
constexpr int kRedRight = 92;

const QSet<int> kSignedTypes{2, 3, 4, 24, 35, 36, 50, 51, 52, 57, 66, 77, 98, 99, 164};
const QSet<int> kNeverReversed{57, 150, 151, 161};
constexpr int kPurchase = 34;
constexpr int kEstimateReceipt = 161;
// Consignment and price-adjustment bills are never deleted once posted.
const QSet<int> kNeverDeleted{23, 24, 25, 26, 27, 28, 29, 30, 31, 50, 51, 52, 57};
constexpr int kNotDeletable = -8112;
constexpr int kClosedPeriodChange = -8174;
constexpr int kSettledByOthers = -8150;
constexpr int kInVoucher = -8159;
// A change would leave more settled on the bill than its new amount.
constexpr int kSettledBeyondNewAmount = -8179;

constexpr int kBeyondSource = -6028;

QList<qint64> sourceRowsOf(const QList<BillRow>& rows)
{
    QList<qint64> out;
    for (const BillRow& r : rows)
        if (r.sourceRow > 0 && !out.contains(r.sourceRow))
            out.append(r.sourceRow);
    std::sort(out.begin(), out.end()); // the one lock order of source rows
    return out;
}

// Receipts, payments and the receivable and payable adjustments: money or
// account rows only, no stock.
bool moneyBill(int billstyle)
{
    return isMoneyBillType(billstyle);
}
const QString kGoodsRowOnMoneyBill = QStringLiteral("单据数据包不正确：收款单和付款单不能有商品行。");

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

Decimal signedBy(const Decimal& v, bool negative)
{
    const Decimal a = v.abs();
    return negative ? -a : a;
}

// The stored form of a packet row of a goods bill: signed by the family,
// with the family marks. The bill window sends the quantities of these
// types unsigned (it refuses a negative one on entry): a negative quantity
// is refused, not turned into its opposite. `number` counts the packet's rows from 1.
BillRow storedRow(const BillRow& in, const GoodsFamily* f, int billstyle, const QString& date, int period, int number)
{
    BillRow r = in;
    r.billstyle = billstyle;
    r.date = date;
    r.period = period;
    // A stock value adjustment moves value only: the window sends the
    // quantity its adjustment was reckoned over ((new - old price) x the
    // stock quantity), the row is stored and moved without one.
    if (f && f->moves == GoodsFamily::Moves::Value && !r.scid.isEmpty())
        r.qty = Decimal(0, Decimal::kQuantityScale);
    if (!f || kSignedTypes.contains(billstyle) || r.scid.isEmpty())
        return r;
    if (r.qty.isNegative())
        throw BillPacketError(QStringLiteral("单据数据包不正确：第 %1 行 (商品 %2) 的数量 %3 小于 0；单据类型 %4 的数量不能为负数。")
                                  .arg(number)
                                  .arg(r.scid, r.qty.normalized().toString())
                                  .arg(billstyle));
    bool out = false;
    switch (f->moves) {
    case GoodsFamily::Moves::Out:
    case GoodsFamily::Moves::Transfer:
        out = true;
        break;
    case GoodsFamily::Moves::Assembly:
        out = r.usedType == 1;
        break;
    default:
        break;
    }
    for (Decimal* v : {&r.qty, &r.total, &r.agiTotal, &r.cbTotal, &r.hsTotal, &r.cjTotal, &r.kpTotal})
        *v = signedBy(*v, out);
    return r;
}

class Processor {
public:
    Processor(Connection& c, const CallerInfo& caller)
        : m_c(c)
        , m_caller(caller)
        , m_store(c)
    {
    }

    // The system's own bills (the carry-forward's stock value adjustment)
    // need no bill type right, and go while the carry-forward is under way.
    void forSystemBills() { m_system = true; }

    BillOutcome run(int mode, bool isOrder, const BillPacket& p)
    {
        switch (ProcessMode(mode)) {
        case ProcessMode::Save:
            return isOrder ? storeOrder(p) : save(p);
        case ProcessMode::Draft:
            return isOrder ? order(p, 7) : draft(p);
        case ProcessMode::SaveAs:
            return copyToDraft(p.info.dcode);
        case ProcessMode::Red:
            return red(p.info.dcode, p.info.date, p.info.operatorId);
        case ProcessMode::Update:
            if (isOrder)
                return order(p, kPostedState);
            // A posted bill gets every row of the packet, in place.
            if (!m_store.postedHead(p.info.dcode))
                return refusal(kHeaderRefused);
            return change(p, RowsOfChange::ReplaceAll);
        case ProcessMode::Delete:
            return remove(p.info.dcode, p.info.operatorId);
        default:
            return refusal(kNothingDone);
        }
    }

private:
    static BillOutcome refusal(int code, QString scid = {}, QString ccid = {}, QString dcid = {})
    {
        BillOutcome o;
        o.result = code;
        o.scid = std::move(scid);
        o.ccid = std::move(ccid);
        o.dcid = std::move(dcid);
        return o;
    }

    // The operator named by the packet must be the session's.
    bool operatorIsCaller(const QString& claimed) const { return claimed.isEmpty() || claimed == m_caller.operatorId; }

    bool holds(int function) { return holds(function, isManagerOperator(m_c, m_caller.operatorId)); }
    // manager: the caller's manager mark as read in this transaction.
    bool holds(int function, bool manager) { return manager || holdsFunction(m_c, m_caller.operatorId, function, manager); }

    // The bill type's own function right, where the function table names it.
    bool mayUseBillType(int billstyle)
    {
        if (m_system)
            return true;
        const int function = m_store.billTypeFunction(billstyle);
        if (function <= 0 && isCustomBillType(billstyle))
            return holdsBillTypeRight(m_c, m_caller.operatorId, billstyle); // the operator's rights on custom types
        return function <= 0 || holds(function);
    }
    // The same from the type and operator as the posting's settings read found them.
    bool mayUseBillType(const BillLookups& found, int billstyle)
    {
        if (m_system)
            return true;
        const int function = m_store.billTypeFunction(found);
        if (function <= 0 && isCustomBillType(billstyle))
            return found.manager || holdsBillTypeRight(m_c, m_caller.operatorId, billstyle);
        return function <= 0 || holds(function, found.manager);
    }

    // The base records a bill names (warehouses, goods, the partner, the
    // handler) must be the operator's by his data rights.
    void requireDataRights(const BillHead& h, const QList<BillRow>& rows)
    {
        if (m_system)
            return;
        const QSet<QString> restricted = restrictedKinds(m_c, m_caller); // one read for an operator without data rights
        if (restricted.isEmpty())
            return;
        QList<std::pair<const char16_t*, QString>> named{{u"K", h.ccid}, {u"K", h.ccid2}, {u"B", h.dcid}, {u"E", h.zcid}};
        for (const BillRow& r : rows)
            named << std::pair{u"K", r.ccid} << std::pair{u"K", r.ccid2} << std::pair{u"P", r.scid};
        QSet<QString> checked;
        for (const auto& [letter, raw] : named) {
            const QString kind = QString::fromUtf16(letter);
            const QString key = kind + u'/' + raw.trimmed();
            const bool mayBeRestricted = kind == u"B" ? restricted.contains(QStringLiteral("C")) || restricted.contains(QStringLiteral("S"))
                                                      : restricted.contains(kind);
            if (!mayBeRestricted || raw.trimmed().isEmpty() || checked.contains(key))
                continue;
            checked.insert(key);
            if (const QString refusal = dataRightRefusal(m_c, m_caller, QString::fromUtf16(letter), raw); !refusal.isEmpty())
                throw DbError(refusal);
        }
    }

    // ---- posting -------------------------------------------------------

    BillOutcome save(const BillPacket& p)
    {
        if (!p.hasHead)
            throw BillPacketError(QStringLiteral("单据数据包不正确：缺少表头。"));
        if (p.rows.isEmpty())
            return refusal(kNoRows);
        BillHead h = p.head;
        if (h.billstyle == 0)
            h.billstyle = p.info.billstyle;
        if (!operatorIsCaller(p.info.operatorId))
            return refusal(kRightMissing);
        if (postedBefore(p.info.dcode, h.temp2))
            return refusal(kPostedOnce);
        if (isOpeningIssueType(h.billstyle))
            return draft(p); // an opening issue is kept, not posted: no stock moves
        const GoodsFamily* family = goodsFamily(h.billstyle);
        if (!family && !moneyBill(h.billstyle))
            throw BillPacketError(QStringLiteral("单据类型 %1 不是可以过账的单据。").arg(h.billstyle));
        if (h.date.isEmpty())
            h.date = today();
        // The settings, the period and the bill's look-ups in one read, all
        // of this transaction; the checks below go in their order.
        int period = 0;
        BillLookups found;
        const PostingSettings s = m_store.settingsOn(h.date, period, {h.billstyle, m_caller.operatorId, h.dcid, h.ccid}, found);
        if (!mayUseBillType(found, h.billstyle))
            return refusal(kRightMissing);
        requireDataRights(h, p.rows);
        if (!m_system && !m_turningEstimate)
            if (const int held = auditGateOfPosting(m_c, p.info.dcode, h.billstyle, h.dTotal, found.auditOrder); held != 0)
                return refusal(held);
        if (const int gate = m_store.gate(s, h.date, period); gate != 0)
            return refusal(gate);
        if (family) {
            if ((h.billstyle == 57 || h.billstyle == 161) && s.costMode != 0)
                return refusal(-8181);
            if (family->physical && !m_store.physicalStockStarted())
                return refusal(physicalcode::kNotStarted);
            if (family->virtualStore && h.dcid.isEmpty())
                return refusal(-6013); // a position is always a partner's
        }
        m_lines = p.serials;
        h.period = period;
        if (h.accte.isEmpty() || h.accte != m_caller.operatorId)
            h.accte = m_caller.operatorId;
        if (h.zdr.isEmpty())
            h.zdr = m_caller.operatorId;
        if (!h.dcid.isEmpty() && !m_store.partnerUsable(h.dcid))
            return refusal(-6013, {}, {}, h.dcid);

        // Rows: signed, checked, in packet order.
        QStringList goods;
        for (const BillRow& in : p.rows)
            goods.append(in.scid);
        m_store.loadGoods(goods);
        QList<BillRow> rows;
        for (const BillRow& in : p.rows) {
            BillRow r = storedRow(in, family, h.billstyle, h.date, period, int(rows.size()) + 1);
            if (!family && !r.scid.isEmpty())
                throw BillPacketError(kGoodsRowOnMoneyBill);
            if (!r.scid.isEmpty()) {
                if (const int code = m_store.goodsCheck(r.scid); code != 0)
                    return refusal(code, r.scid);
                if (r.ccid.isEmpty())
                    r.ccid = h.ccid;
                if (!m_store.storeUsable(r.ccid))
                    return refusal(-6015, r.scid, r.ccid);
                if (family->moves == GoodsFamily::Moves::Transfer) {
                    if (r.ccid2.isEmpty())
                        r.ccid2 = h.ccid2;
                    if (!m_store.storeUsable(r.ccid2))
                        return refusal(-6015, r.scid, r.ccid2);
                }
                if (family->moves == GoodsFamily::Moves::Fee && s.costMode == 0)
                    pointFeeRowAtTarget(m_c, r);
                r.cbsf = s.costMode;
            }
            if (r.dcid.isEmpty())
                r.dcid = h.dcid;
            rows.append(r);
        }
        if (const int code = directAccountBill(h, rows); code != 0)
            return refusal(code, {}, {}, h.dcid);

        // The header is written once, posted, when the rows' costs are known.
        h.draft = kPostedState;
        qint64 dcode = 0;
        const int code = family ? post(dcode, h, *family, rows, s) : postMoney(dcode, h, rows, s);
        if (code < 0)
            return m_lastRefusal;
        if (p.info.dcode > 0 && p.info.dcode != dcode)
            m_store.markDraftPosted(p.info.dcode, dcode);
        m_store.keepReadsForNextCall(); // the rows just written are the posting's own
        return refusal(int(dcode));
    }

    // One bill is posted once: a draft that was posted already, or the key
    // of a posting that was made (its answer lost with the connection).
    bool postedBefore(qint64 draft, const QString& saveKey)
    {
        if (draft > 0 && m_store.postedFrom(draft) != 0)
            return true;
        if (saveKey.isEmpty())
            return false;
        BoundQuery q(m_c, QStringLiteral("SELECT dcode FROM sd_lead_savekey WHERE SaveKey = :k"));
        return q.bind(QStringLiteral("k"), saveKey).exec().next();
    }

    // The voucher queue's goods accounts from the posting's read of the goods.
    AccountsOfGoods storeAccounts()
    {
        return [this](const QString& scid) { return m_store.goodsAccounts(scid); };
    }

    // The posted header of a new bill (dcode 0 until then): with its posting
    // order and voucher queue state, and the key of the posting.
    qint64 writeNewHead(const BillHead& h, qint64 postSeq, const NewBillQueue& queue)
    {
        const qint64 dcode = m_store.insertPostedHead(h, postSeq, queue.vchState());
        if (!h.temp2.isEmpty())
            BoundQuery(m_c, QStringLiteral("INSERT INTO sd_lead_savekey (SaveKey, dcode) VALUES (:k, :d)"))
                .bind(QStringLiteral("k"), h.temp2)
                .bind(QStringLiteral("d"), dcode)
                .exec();
        crashPoint("post:after-head");
        return dcode;
    }

    // Moves, maintained stock, rows and last prices of a bill. A new bill
    // (dcode 0) gets its header here, written once when its costs are known
    // (a refusal before that writes nothing); a stored header (a change
    // under cost layers) becomes posted.
    // keptPostSeq: a change under cost layers posts the bill's new rows at
    // its own posting order.
    int post(qint64& dcode, const BillHead& h, const GoodsFamily& family, const QList<BillRow>& rows, const PostingSettings& s,
             qint64 keptPostSeq = 0)
    {
        const bool newBill = dcode == 0;
        auto drawPostSeq = [&] { return keptPostSeq > 0 ? keptPostSeq : m_c.nextSequenceValue(QStringLiteral("PostSeq")); };
        if (const int code = checkSourceRows(h.billstyle, rows, s); code != 0)
            return code;
        QList<CostRow> costRows;
        QList<int> goodsIndex; // packet row of each cost row
        if (const int code = costRowsOf(family, rows, costRows, goodsIndex); code != 0)
            return code;

        QStringList goods;
        for (const CostRow& r : costRows)
            goods.append(r.scid);
        StockBook book;
        StockBook before;
        CostedBill costed;
        qint64 postSeq = 0;
        if (family.physical) {
            m_store.lockAndLoad(goods, {}); // the goods' lock rows guard their physical stock too
            postSeq = drawPostSeq();
            costed.rowCost = QList<Decimal>(costRows.size(), Decimal(0, Decimal::kMoneyScale));
            costed.rowUnit = QList<Decimal>(costRows.size(), Decimal(0, Decimal::kQuantityScale));
        } else if (s.costMode != 0) {
            if (newBill)
                m_store.keepLayers(); // the session's next bill starts from these pools and layers
            LayerPosting layers(m_c, m_store, s.costMode);
            if (const int code = layers.prepare(family, rows, goodsIndex, m_lines, costRows); code != 0)
                return fail(code, rows[goodsIndex.value(0)].scid);
            costed = layers.cost(family, costRows);
            postSeq = drawPostSeq();
        } else {
            if (newBill)
                m_store.keepStock(); // the session's next bill starts from these rows
            book = m_store.lockAndLoad(goods, costRows);
            if (family.virtualStore)
                m_store.loadPositions(QString::fromLatin1(family.virtualStore), costRows, book);
            book.negativeStock = s.negativeStock;
            postSeq = drawPostSeq();
            before = book;
            costed = costBill(family, costRows, book);
        }
        if (costed.code != costcode::kOk)
            return fail(costed.code, costed.scid, costed.ccid);
        crashPoint("post:after-costing");

        // Rows out, with the costs the moves gave them.
        QList<BillRow> storedRows; // as written, for the voucher queue
        QList<StoredExtras> extras;
        storedRows.reserve(rows.size());
        for (int i = 0, g = 0; i < rows.size(); ++i) {
            BillRow r = rows[i];
            StoredExtras x;
            x.famB = family.famB;
            x.goodsRow = !r.scid.isEmpty();
            if (x.goodsRow) {
                r.cbTotal = costed.rowCost[g];
                r.cbPrice = costed.rowUnit[g];
                ++g;
            }
            storedRows.append(r);
            extras.append(x);
        }
        NewBillQueue queue;
        if (newBill) {
            queue = queueOfNewBill(m_c, h, storedRows, s, storeAccounts());
            dcode = writeNewHead(h, postSeq, queue);
        }
        const QList<qint64> rowIds = m_store.insertRows(RowTable::Posted, dcode, storedRows, extras);
        QList<StockMove> moves = costed.moves;
        // A move names its cost row; its LineNo counts the bill's rows.
        m_store.writeMoves(
            dcode, h, family, postSeq, moves, [&](int k) { return rowIds[goodsIndex[moves[k].row]]; },
            [&](int k) { return goodsIndex[moves[k].row]; });
        crashPoint("post:after-moves");
        m_store.saveBook(before, book);
        if (const StockRefusal r = postSecondRows(dcode, h, family, rows, rowIds, postSeq, s); r.code != 0)
            return fail(r.code, r.scid, r.ccid);
        if (h.redZ != u"T") {
            if (family.purchasePrice)
                m_store.setLastPrices(h.dcid, rows, true);
            if (family.salePrice)
                m_store.setLastPrices(h.dcid, rows, false);
        }
        bookPartnerEffect(m_c, dcode, h, postSeq, partnerEffect(m_c, h.billstyle, rows));
        if (!newBill)
            m_store.finishPost(dcode, postSeq, h.dTotal);
        if (h.period < s.jxcPeriod)
            addSnapshotDeltas(m_c, dcode, h.period, s.jxcPeriod);
        if (takesSourceRows(h.billstyle, s))
            m_store.refreshTakenQuantities(sourceRowsOf(rows));
        // Orders the rows executed (returns take from bills, not orders).
        if (h.billstyle != 6 && h.billstyle != 45) {
            QList<qint64> orderRows;
            for (const BillRow& r : rows)
                if (r.sourceRow < 0 && !orderRows.contains(-r.sourceRow))
                    orderRows.append(-r.sourceRow);
            m_store.refreshOrderRows(orderRows);
        }
        if (newBill)
            writeNewBillQueue(m_c, dcode, h, queue);
        else
            queueBill(m_c, dcode, h, storedRows, s.costMode);
        crashPoint("post:before-commit");
        return 0;
    }

    // Serials, physical stock, settlement lines and fee shares of a bill
    // whose rows are stored.
    StockRefusal postSecondRows(qint64 dcode, const BillHead& h, const GoodsFamily& family, const QList<BillRow>& rows,
                                const QList<qint64>& rowIds, qint64 postSeq, const PostingSettings& s)
    {
        if (family.physical)
            return postPhysical(m_c, dcode, h, family, rows, rowIds, postSeq, m_lines);
        QList<BillSerial> serialLines; // a delivery settlement's settled lines are no batch lines
        for (const BillSerial& l : m_lines)
            if (!isSettledDeliveryLine(h.billstyle, l))
                serialLines.append(l);
        if (const StockRefusal r = postSerials(m_c, dcode, family, rows, serialLines, s.serialsInBookStock); r.code != 0)
            return r;
        QString refusedGoods;
        if (const int code = writeConsignmentLines(m_c, dcode, h, family, rows, rowIds, m_lines, &refusedGoods); code != 0)
            return {code, refusedGoods, {}};
        return {};
    }

    // A posted bill's layers, serials and physical stock given back before
    // its rows go (delete, change), and its consignment lines with them; the
    // receipt's layers and serials must still hold what it brought in.
    StockRefusal takeBackLayerStock(qint64 dcode, const GoodsFamily& family, const BillHead& h)
    {
        StockRefusal r = undoLayerStock(dcode, family, 0, h, 0, m_store.postedMoves(dcode), layercode::kReceiptConsumed,
                                        serialcode::kIssuedBeforeDelete, nullptr);
        if (r.code == 0)
            deleteConsignmentLines(m_c, dcode);
        return r;
    }

    // The stock, serials and physical stock of a posted bill under cost
    // layers undone (delete) or mirrored by the reversal `reversal`.
    StockRefusal undoLayerStock(qint64 original, const GoodsFamily& family, qint64 reversal, const BillHead& h, qint64 postSeq,
                                const QList<PostedMove>& moves, int layerShort, int serialShort, QList<StockMove>* back)
    {
        if (family.physical)
            return undoPhysical(m_c, original, reversal, h, postSeq, reversal > 0 ? kReversalStockShort : -7);
        QList<StockMove> stored;
        for (const PostedMove& m : moves)
            stored.append(m.move);
        const CostedBill mirrored = LayerPosting(m_c, m_store, 3).mirror(stored, 0, layerShort);
        if (mirrored.code != costcode::kOk)
            return {mirrored.code, mirrored.scid, mirrored.ccid};
        if (back)
            *back = mirrored.moves;
        return undoSerials(m_c, original, family, reversal, serialShort);
    }

    // A new receipt or payment: its header, its money rows and what they do to the partner.
    // The rows of a bill of account rows get their debit and credit; such a
    // bill must balance, and one on the receivable or payable names its
    // partner (-6013). 0 for every other type.
    int directAccountBill(const BillHead& h, QList<BillRow>& rows)
    {
        if (!isAccountBillType(h.billstyle))
            return 0;
        if (isCustomBillType(h.billstyle))
            applyCustomBillPattern(m_c, h.billstyle, rows);
        if (!directAccountRows(h.billstyle, rows))
            throw BillPacketError(QStringLiteral("单据数据包不正确：单据类型 %1 的借方合计不等于贷方合计。").arg(h.billstyle));
        return h.dcid.isEmpty() && movesPartnerAccount(rows, partnerKeyAccounts(m_c)) ? -6013 : 0;
    }

    int postMoney(qint64& dcode, const BillHead& h, const QList<BillRow>& rows, const PostingSettings& s)
    {
        const qint64 postSeq = m_c.nextSequenceValue(QStringLiteral("PostSeq"));
        const NewBillQueue queue = queueOfNewBill(m_c, h, rows, s, storeAccounts());
        dcode = writeNewHead(h, postSeq, queue);
        m_store.insertRows(RowTable::Posted, dcode, rows, QList<StoredExtras>(rows.size()));
        bookPartnerEffect(m_c, dcode, h, postSeq, moneyBillEffect(m_c, h.billstyle, rows));
        writeNewBillQueue(m_c, dcode, h, queue);
        crashPoint("post:before-commit");
        return 0;
    }

    // A return (with option 98 a warehouse-in or -out bill too) takes no
    // more from a source row than is still open of it: 0, -6029 a source
    // row that is gone or reversed, -6028 too much.
    int checkSourceRows(int billstyle, const QList<BillRow>& rows, const PostingSettings& s)
    {
        if (!takesSourceRows(billstyle, s))
            return 0;
        for (const qint64 source : sourceRowsOf(rows)) {
            Decimal wanted(0, Decimal::kQuantityScale);
            QString scid;
            for (const BillRow& r : rows)
                if (r.sourceRow == source) {
                    wanted += r.qty.abs();
                    scid = r.scid;
                }
            const std::optional<Decimal> open = m_store.openSourceQuantity(source, scid);
            if (!open)
                return fail(-6029, scid);
            if (wanted > *open)
                return fail(kBeyondSource, scid);
        }
        return 0;
    }

    // The goods rows of a bill as costing sees them, with the bill row of
    // each; 0, or the refusal of a return whose source row is gone.
    int costRowsOf(const GoodsFamily& family, const QList<BillRow>& rows, QList<CostRow>& costRows, QList<int>& goodsIndex)
    {
        for (int i = 0; i < rows.size(); ++i) {
            const BillRow& r = rows[i];
            if (r.scid.isEmpty())
                continue;
            CostRow c;
            c.scid = r.scid;
            c.ccid = r.ccid;
            c.ccid2 = r.ccid2;
            c.batchRequired = m_store.batchTracked(r.scid);
            c.batch = c.batchRequired ? r.spPh : QString();
            c.qty = r.qty.abs();
            c.amount = r.total.abs();
            c.agiTotal = r.agiTotal.abs();
            c.rowCost = r.cbTotal.abs();
            c.rowUnit = r.cbPrice.abs();
            c.valueChange = r.total;
            c.usedType = r.usedType;
            c.partner = r.dcid;
            if (family.in == GoodsFamily::InCost::ReturnCost && r.sourceRow > 0) {
                const std::optional<Decimal> unit = m_store.postedRowUnitCost(r.sourceRow, r.scid);
                if (!unit)
                    return fail(-6029, r.scid);
                c.sourceUnit = unit;
            }
            costRows.append(c);
            goodsIndex.append(i);
        }
        return 0;
    }

    int fail(int code, const QString& scid = {}, const QString& ccid = {})
    {
        m_lastRefusal = refusal(code, scid, ccid);
        return code;
    }

    // ---- red reversal ----------------------------------------------------

public:
    // `estimateTurn`: the reversal of an estimate receipt that a purchase
    // replaces, the one way such a bill is reversed.
    BillOutcome red(qint64 original, const QString& date, const QString& claimedOperator, bool estimateTurn = false)
    {
        if (!operatorIsCaller(claimedOperator) || !holds(kRedRight))
            return refusal(kRightMissing);
        const std::optional<StoredHead> head = m_store.postedHead(original);
        if (!head) // a kept opening issue has no effect to reverse
            return refusal(isKeptOpeningIssue(m_c, original) ? kNotReversible : kBillGone);
        if (kNeverReversed.contains(head->head.billstyle) && !(estimateTurn && head->head.billstyle == kEstimateReceipt))
            return refusal(kNotReversible);
        if (head->head.redZ == u"T" || head->redNdx == u"T")
            return refusal(kRedTwice);
        const GoodsFamily* family = goodsFamily(head->head.billstyle);
        if (!family && !moneyBill(head->head.billstyle))
            throw DbError(QStringLiteral("单据类型 %1 的红冲还不能办理。").arg(head->head.billstyle));
        if (settledByOthers(m_c, original))
            return refusal(kSettledByOthers);
        const PostingSettings s = m_store.settings();
        BillHead h = head->head;
        h.date = date.isEmpty() ? today() : date;
        if (!QDate::fromString(h.date, QStringLiteral("yyyy-MM-dd")).isValid())
            throw BillPacketError(QStringLiteral("单据数据包不正确：红冲日期 '%1' 不是日期 (yyyy-mm-dd)。").arg(h.date));
        h.period = m_store.periodOf(h.date, s);
        if (const int gate = m_store.gate(s, h.date, h.period); gate != 0)
            return refusal(gate);
        h.redZ = QStringLiteral("T");
        h.zdr = m_caller.operatorId;
        h.accte = m_caller.operatorId;
        h.sourceDcode = original;
        h.sourceBillstyle = head->head.billstyle;
        h.draft = kTemporaryState;
        h.dTotal = -head->head.dTotal;
        const qint64 dcode = m_store.insertHead(h);
        if (!family)
            return redMoney(original, dcode, head->head, h);

        const QList<PostedRow> rows = m_store.postedRows(original);
        const QList<PostedMove> moves = m_store.postedMoves(original);
        QStringList goods;
        for (const PostedMove& m : moves)
            goods.append(m.move.scid);
        StockBook book;
        StockBook before;
        CostedBill mirrored;
        qint64 postSeq = 0;
        if (s.costMode != 0 || family->physical) {
            if (h.period < s.jxcPeriod)
                return refusal(-8171); // reversals are dated in the open trade period
            postSeq = m_c.nextSequenceValue(QStringLiteral("PostSeq"));
            const StockRefusal r = undoLayerStock(original, *family, dcode, h, postSeq, moves, layercode::kReversalLayerShort,
                                                  serialcode::kReversalNotInStock, &mirrored.moves);
            if (r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
        } else {
            book = m_store.lockAndLoadMoves(goods, moves);
            book.negativeStock = s.negativeStock;
            postSeq = m_c.nextSequenceValue(QStringLiteral("PostSeq"));
            before = book;
            QList<StockMove> originalMoves;
            for (const PostedMove& m : moves)
                originalMoves.append(m.move);
            mirrored = mirrorMoves(*family, originalMoves, int(rows.size()), book);
            if (mirrored.code != costcode::kOk)
                return refusal(mirrored.code, mirrored.scid, mirrored.ccid);
            // The serials go back with the goods, as under cost layers.
            if (const StockRefusal r = undoSerials(m_c, original, *family, dcode, serialcode::kReversalNotInStock); r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
        }

        QHash<qint64, qint64> newRowOf;
        QHash<qint64, int> indexOf;
        QList<BillRow> reversed;
        QList<StoredExtras> extras;
        for (int i = 0; i < rows.size(); ++i) {
            BillRow r = rows[i].row;
            for (Decimal* v : {&r.qty, &r.total, &r.agiTotal, &r.cbTotal, &r.hsTotal, &r.cjTotal, &r.jfTotal, &r.dfTotal, &r.kpTotal})
                *v = -*v;
            r.redZ = QStringLiteral("T");
            r.date = h.date;
            r.period = h.period;
            StoredExtras x;
            x.famB = family->famB;
            x.goodsRow = !r.scid.isEmpty();
            reversed.append(r);
            extras.append(x);
            indexOf.insert(rows[i].id, i);
        }
        const QList<qint64> reversedIds = m_store.insertRows(RowTable::Posted, dcode, reversed, extras);
        for (int i = 0; i < rows.size(); ++i)
            newRowOf.insert(rows[i].id, reversedIds[i]);
        if (family->physical)
            pointPhysicalMovesAt(m_c, dcode, newRowOf); // written before the reversal's rows existed
        QList<StockMove> back = mirrored.moves;
        for (int i = 0; i < back.size(); ++i)
            back[i].row = indexOf.value(moves[i].rowId);
        m_store.writeMoves(
            dcode, h, *family, postSeq, back, [&](int k) { return newRowOf.value(moves[k].rowId); }, [&](int k) { return back[k].row; },
            true);
        m_store.saveBook(before, book);
        m_store.markReversed(original);
        // The partner side and the part paid on the bill go back with it.
        QList<BillRow> originalRows;
        for (const PostedRow& r : rows)
            originalRows.append(r.row);
        PartnerEffect undone = partnerEffect(m_c, head->head.billstyle, originalRows);
        undone.bill = -undone.bill;
        undone.paid = -undone.paid;
        for (auto& [side, amount] : undone.goodsSides)
            amount = -amount;
        bookPartnerEffect(m_c, dcode, h, postSeq, undone);
        m_store.finishPost(dcode, postSeq, h.dTotal);
        queueBill(m_c, dcode);
        refreshPrices(*family, rows);
        m_store.refreshOrderRows(m_store.orderRowsOf(original));
        m_store.refreshTakenQuantities(sourceRowsOf(originalRows));
        return refusal(int(dcode));
    }

    // "Suc_HCJh": the posted estimate receipt becomes a purchase numbered
    // `number` dated `date`: a purchase of its rows is posted (goods in at
    // their amounts, the supplier's payable, the purchase prices), then the
    // estimate is reversed (its goods out at their own cost), so the stock
    // never runs short in between. The purchase's code, or a refusal.
    BillOutcome turnEstimate(qint64 estimate, const QString& date, const QString& number, const QString& claimedOperator)
    {
        if (!operatorIsCaller(claimedOperator) || !holds(kRedRight))
            return refusal(kRightMissing);
        const std::optional<StoredHead> head = m_store.postedHead(estimate);
        if (!head)
            return refusal(kBillGone);
        if (head->head.billstyle != kEstimateReceipt)
            return refusal(kNotReversible);
        if (head->head.redZ == u"T" || head->redNdx == u"T")
            return refusal(kRedTwice);
        BillPacket p;
        p.hasHead = true;
        p.head = head->head;
        p.head.dcode = 0;
        p.head.billstyle = kPurchase;
        p.head.date = date.isEmpty() ? today() : date;
        p.head.number = number;
        p.head.zdr = m_caller.operatorId;
        p.head.accte.clear();
        p.head.checke.clear();
        p.head.redZ = QStringLiteral("F");
        p.head.sourceDcode = estimate;
        p.head.sourceBillstyle = kEstimateReceipt;
        p.info.billstyle = kPurchase;
        for (const PostedRow& pr : m_store.postedRows(estimate)) {
            BillRow r = pr.row;
            r.billstyle = kPurchase;
            r.redZ = QStringLiteral("F");
            r.sourceRow = 0;
            p.rows.append(r);
        }
        // The purchase is the server's own turn of a posted bill, not a
        // posting the flow of its type could hold back.
        m_turningEstimate = true;
        BillOutcome purchase = save(p);
        m_turningEstimate = false;
        if (purchase.result <= 0)
            return purchase;
        if (const BillOutcome reversed = red(estimate, p.head.date, claimedOperator, true); reversed.result <= 0)
            return reversed;
        return purchase;
    }

    // The reversal of a receipt, payment or adjustment: its rows negated,
    // its partner side back and what it settled released (the reversal
    // settles the same bills by the negated amounts, so both keep their history).
    BillOutcome redMoney(qint64 original, qint64 dcode, const BillHead& originalHead, const BillHead& h)
    {
        const qint64 postSeq = m_c.nextSequenceValue(QStringLiteral("PostSeq"));
        QList<BillRow> originalRows;
        for (const PostedRow& pr : m_store.postedRows(original)) {
            originalRows.append(pr.row);
            BillRow r = pr.row;
            for (Decimal* v : {&r.qty, &r.total, &r.agiTotal, &r.cbTotal, &r.hsTotal, &r.cjTotal, &r.jfTotal, &r.dfTotal, &r.kpTotal})
                *v = -*v;
            r.redZ = QStringLiteral("T");
            r.date = h.date;
            r.period = h.period;
            m_store.insertRow(RowTable::Posted, dcode, r, StoredExtras{});
        }
        m_store.markReversed(original);
        PartnerEffect undone = moneyBillEffect(m_c, originalHead.billstyle, originalRows);
        undone.bill = -undone.bill;
        undone.paid = -undone.paid;
        for (auto& [side, amount] : undone.goodsSides)
            amount = -amount;
        bookPartnerEffect(m_c, dcode, h, postSeq, undone);
        releaseSettlements(m_c, original, dcode);
        m_store.finishPost(dcode, postSeq, h.dTotal);
        queueBill(m_c, dcode);
        return refusal(int(dcode));
    }

    // ---- delete --------------------------------------------------------------

    // A posted bill goes with every effect; the later bills of its goods
    // are costed again as if it had never been posted. 0 when done.
    BillOutcome remove(qint64 dcode, const QString& claimedOperator)
    {
        if (!operatorIsCaller(claimedOperator))
            return refusal(kRightMissing);
        const std::optional<StoredHead> head = m_store.postedHead(dcode);
        if (!head)
            return refusal(kBillGone);
        const int style = head->head.billstyle;
        if (kNeverDeleted.contains(style) && !m_system)
            return refusal(kNotDeletable);
        const GoodsFamily* family = goodsFamily(style);
        if (!family && !moneyBill(style))
            throw DbError(QStringLiteral("单据类型 %1 的删除还不能办理。").arg(style));
        if (!mayUseBillType(style))
            return refusal(kRightMissing);
        if (head->head.redZ == u"T" || head->redNdx == u"T")
            return refusal(kRedTwice);
        const PostingSettings s = m_store.settings();
        if (!s.booksOpened)
            return refusal(-8170);
        if (head->head.period < s.jxcPeriod)
            return refusal(kClosedPeriodChange);
        if (s.endStateIn && !m_system)
            return refusal(-8172);
        if (const int block = m_store.changeBlock(dcode); block != 0)
            return refusal(block);
        if (takenIntoVoucher(m_c, dcode))
            return refusal(kInVoucher);
        if (settledByOthers(m_c, dcode))
            return refusal(kSettledByOthers);
        removePartnerEffect(m_c, dcode);
        dropQueueEntry(m_c, dcode);
        if (!family) {
            m_store.deletePostedBill(dcode);
            return refusal(0);
        }
        const QList<PostedRow> rows = m_store.postedRows(dcode);
        QStringList goods;
        for (const PostedRow& r : rows)
            if (!r.row.scid.isEmpty())
                goods.append(r.row.scid);
        const QList<qint64> orderRows = m_store.orderRowsOf(dcode);
        if (s.costMode != 0 || family->physical) {
            // Under cost layers nothing later is re-costed: the receipt's
            // layers and serials must still hold what it brought in.
            if (const StockRefusal r = takeBackLayerStock(dcode, *family, head->head); r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
            m_store.deletePostedBill(dcode);
        } else {
            // Its serials back where they came from (a receipt's must still be in stock).
            if (const StockRefusal r = undoSerials(m_c, dcode, *family, 0, serialcode::kIssuedBeforeDelete); r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
            deleteConsignmentLines(m_c, dcode);
            m_store.deletePostedBill(dcode);
            crashPoint("delete:after-rows");
            const RecostOutcome recost = recostForward(m_c, goods, head->postSeq, s.negativeStock);
            if (recost.code != 0)
                return refusal(recost.code, recost.scid, recost.ccid);
        }
        refreshPrices(*family, rows);
        m_store.refreshOrderRows(orderRows);
        QList<BillRow> removed;
        for (const PostedRow& r : rows)
            removed.append(r.row);
        m_store.refreshTakenQuantities(sourceRowsOf(removed));
        return refusal(0);
    }

    // ---- change ----------------------------------------------------------------

    // ModifyBill pmUpdate: the posted bill gets the rows of the packet (a
    // row marked 'D' goes, 'M' replaces the stored row it names, 'N' is
    // added; a packet without 'M' or 'D' rows replaces every row) and its
    // header; it keeps its code and posting order, its old effects go and
    // the new ones come in, and every later bill of the goods is costed again.
    // How the packet's rows change the stored ones: by their marks
    // (ModifyBill), or all of them replaced (ProcessBill pmUpdate).
    enum class RowsOfChange { ByMarks, ReplaceAll };

    BillOutcome change(const BillPacket& p, RowsOfChange how = RowsOfChange::ByMarks)
    {
        if (!operatorIsCaller(p.info.operatorId))
            return refusal(kRightMissing);
        const qint64 dcode = p.info.dcode;
        const std::optional<StoredHead> head = m_store.postedHead(dcode);
        if (!head)
            return refusal(kBillGone);
        const int style = head->head.billstyle;
        if (kNeverDeleted.contains(style))
            return refusal(kNotDeletable);
        const GoodsFamily* family = goodsFamily(style);
        if (!family && !moneyBill(style))
            throw DbError(QStringLiteral("单据类型 %1 的改动还不能办理。").arg(style));
        if (!mayUseBillType(style))
            return refusal(kRightMissing);
        requireDataRights(head->head, p.rows);
        if (const std::optional<int> taken = takenLockValue(m_c, dcode); taken && *taken != head->gxzt)
            return refusal(kChangedElsewhere);
        const PostingSettings s = m_store.settings();
        // No re-cost: the layers must still hold the old rows. A receipt,
        // payment or adjustment (no family) moves no stock whatever the costing.
        const bool layered = family && (s.costMode != 0 || family->physical);
        if (const int block = changeRefusal(m_c, dcode, s); block != 0)
            return refusal(block);
        if (const int block = m_store.changeBlock(dcode); block != 0)
            return refusal(block);

        // The header: the packet's, with what stays the bill's own.
        BillHead h = p.hasHead ? p.head : head->head;
        h.billstyle = style;
        if (h.date.isEmpty())
            h.date = head->head.date;
        h.period = m_store.periodOf(h.date, s);
        if (const int gate = m_store.gate(s, h.date, h.period); gate != 0)
            return refusal(gate);
        h.draft = kPostedState;
        h.redZ = QStringLiteral("F");
        h.zdr = head->head.zdr;
        h.accte = m_caller.operatorId;
        h.sourceDcode = head->head.sourceDcode;
        h.sourceBillstyle = head->head.sourceBillstyle;
        if (!h.dcid.isEmpty() && !m_store.partnerUsable(h.dcid))
            return refusal(-6013, {}, {}, h.dcid);

        // The rows: stored rows kept as stored, packet rows signed and checked.
        const QList<PostedRow> old = m_store.postedRows(dcode);
        bool marked = false;
        for (const BillRow& r : p.rows)
            marked = how == RowsOfChange::ByMarks && (marked || r.symbol == u"M" || r.symbol == u"D");
        QList<BillRow> incoming;
        QHash<qint64, int> replaced; // stored row -> packet row ('M'), -1 ('D')
        for (int i = 0; i < p.rows.size(); ++i) {
            const BillRow& r = p.rows[i];
            if (marked && (r.symbol == u"M" || r.symbol == u"D")) {
                if (r.originalRow <= 0 || std::none_of(old.begin(), old.end(), [&](const PostedRow& o) { return o.id == r.originalRow; }))
                    return refusal(kHeaderRefused);
                replaced.insert(r.originalRow, r.symbol == u"D" ? -1 : i);
            }
        }
        QList<BillRow> rows;
        auto checked = [&](int number, BillRow& out) -> int {
            out = storedRow(p.rows[number - 1], family, style, h.date, h.period, number);
            if (out.scid.isEmpty())
                return 0;
            if (!family)
                throw BillPacketError(kGoodsRowOnMoneyBill);
            if (const int code = m_store.goodsCheck(out.scid); code != 0)
                return fail(code, out.scid);
            if (out.ccid.isEmpty())
                out.ccid = h.ccid;
            if (!m_store.storeUsable(out.ccid))
                return fail(-6015, out.scid, out.ccid);
            if (family->moves == GoodsFamily::Moves::Transfer) {
                if (out.ccid2.isEmpty())
                    out.ccid2 = h.ccid2;
                if (!m_store.storeUsable(out.ccid2))
                    return fail(-6015, out.scid, out.ccid2);
            }
            out.cbsf = s.costMode;
            if (out.dcid.isEmpty())
                out.dcid = h.dcid;
            if (family->moves == GoodsFamily::Moves::Fee && s.costMode == 0)
                pointFeeRowAtTarget(m_c, out);
            return 0;
        };
        if (marked) {
            for (const PostedRow& o : old) {
                const int with = replaced.value(o.id, -2);
                if (with == -1)
                    continue;
                BillRow r = o.row;
                if (with >= 0 && checked(with + 1, r) != 0)
                    return m_lastRefusal;
                r.date = h.date;
                r.period = h.period;
                rows.append(r);
            }
            for (int i = 0; i < p.rows.size(); ++i) {
                if (p.rows[i].symbol == u"M" || p.rows[i].symbol == u"D")
                    continue;
                BillRow r;
                if (checked(i + 1, r) != 0)
                    return m_lastRefusal;
                rows.append(r);
            }
        } else {
            for (int i = 0; i < p.rows.size(); ++i) {
                BillRow r;
                if (checked(i + 1, r) != 0)
                    return m_lastRefusal;
                rows.append(r);
            }
        }
        if (rows.isEmpty())
            return refusal(kNoRows);
        // What stays settled on the bill, the part paid on it (a bill others
        // settled is refused above), must fit in its new amount.
        if (family && !h.dcid.isEmpty())
            if (const PartnerEffect e = partnerEffect(m_c, style, rows); e.paid.abs() > e.bill.abs())
                return refusal(kSettledBeyondNewAmount);

        // The old effects out.
        QList<BillRow> oldRows;
        for (const PostedRow& o : old)
            oldRows.append(o.row);
        QStringList goods;
        for (const PostedRow& o : old)
            if (!o.row.scid.isEmpty())
                goods.append(o.row.scid);
        QList<qint64> orderRows = m_store.orderRowsOf(dcode);
        // Rows the packet leaves unmarked keep their batch lines and serials:
        // the packet carries the second rows of the rows it changes or adds.
        QList<BillSerial> keptLines;
        if (marked)
            for (const KeptSecondRow& k : keptSecondRows(m_c, dcode))
                if (k.row >= 0 && k.row < old.size() && !replaced.contains(old[k.row].id))
                    keptLines.append(k.line);
        // A fee bill keeps its fee items unless the packet brings new ones.
        const QList<BillSerial> feeItems = family && family->moves == GoodsFamily::Moves::Fee ? feeItemsOfChange(p.serials, dcode)
                                                                                              : QList<BillSerial>{};
        if (layered)
            for (const BillSerial& l : feeItems)
                if (!p.serials.contains(l))
                    keptLines.append(l);
        removePartnerEffect(m_c, dcode);
        if (layered) {
            if (const StockRefusal r = takeBackLayerStock(dcode, *family, head->head); r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
        } else if (family) {
            // The old rows' serials back where they came from; the new rows move them again below.
            if (const StockRefusal r = undoSerials(m_c, dcode, *family, 0, serialcode::kIssuedBeforeDelete); r.code != 0)
                return refusal(r.code, r.scid, r.ccid);
        }
        m_store.deletePostedRows(dcode);
        m_store.updateHead(dcode, h);
        m_store.bumpLockValue(dcode);
        m_store.refreshTakenQuantities(sourceRowsOf(oldRows));
        if (const int code = checkSourceRows(style, rows, s); code != 0)
            return m_lastRefusal;
        if (!family) {
            // A receipt, payment or adjustment: its rows and partner side
            // anew; what it settled went with its old effects and is stored
            // again by the settlement the client saves after the change.
            if (const int code = directAccountBill(h, rows); code != 0)
                return refusal(code, {}, {}, h.dcid);
            for (const BillRow& r : rows)
                m_store.insertRow(RowTable::Posted, dcode, r, StoredExtras{});
            bookPartnerEffect(m_c, dcode, h, head->postSeq, moneyBillEffect(m_c, style, rows));
            queueBill(m_c, dcode); // the prepared voucher of the new amounts
            return refusal(int(dcode));
        }
        if (layered) {
            // The new rows post as a new bill would, at the bill's own posting order.
            m_lines = keptLines + p.serials;
            qint64 stored = dcode;
            if (post(stored, h, *family, rows, s, head->postSeq) < 0)
                return m_lastRefusal;
            refreshPrices(*family, old);
            m_store.refreshOrderRows(orderRows);
            return refusal(int(dcode));
        }

        // The new rows and moves at the bill's posting order; their costs
        // are settled by the re-cost that follows, which replays this bill
        // and every later one of the goods.
        QList<CostRow> costRows;
        QList<int> goodsIndex;
        if (const int code = costRowsOf(*family, rows, costRows, goodsIndex); code != 0)
            return m_lastRefusal;
        for (const CostRow& r : costRows)
            goods.append(r.scid);
        StockBook shape = m_store.lockAndLoad(goods, costRows);
        shape.negativeStock = true; // only the moves' shape counts here
        shape.shapeOnly = true;
        const CostedBill costed = costBill(*family, costRows, shape);
        if (costed.code != costcode::kOk)
            return refusal(costed.code, costed.scid, costed.ccid);
        QList<qint64> rowIds(rows.size(), 0);
        for (int i = 0, g = 0; i < rows.size(); ++i) {
            BillRow r = rows[i];
            StoredExtras x;
            x.famB = family->famB;
            x.goodsRow = !r.scid.isEmpty();
            if (x.goodsRow) {
                r.cbTotal = costed.rowCost[g];
                r.cbPrice = costed.rowUnit[g];
                ++g;
            }
            rowIds[i] = m_store.insertRow(RowTable::Posted, dcode, r, x);
        }
        const QList<StockMove> moves = costed.moves;
        m_store.writeMoves(
            dcode, h, *family, head->postSeq, moves, [&](int k) { return rowIds[goodsIndex[moves[k].row]]; },
            [&](int k) { return goodsIndex[moves[k].row]; });
        if (const StockRefusal r = postSerials(m_c, dcode, *family, rows, keptLines + p.serials, s.serialsInBookStock); r.code != 0)
            return refusal(r.code, r.scid, r.ccid);
        if (family->moves == GoodsFamily::Moves::Fee) {
            // The shares anew, against the fee items.
            deleteConsignmentLines(m_c, dcode);
            if (const int code = writeConsignmentLines(m_c, dcode, h, *family, rows, rowIds, feeItems); code != 0)
                return refusal(code);
        }
        crashPoint("change:after-moves");
        const RecostOutcome recost = recostForward(m_c, goods, head->postSeq, s.negativeStock);
        if (recost.code != 0)
            return refusal(recost.code, recost.scid, recost.ccid);
        // The changed bill's own costs are the change's, not a later re-cost's.
        BoundQuery(m_c, QStringLiteral("UPDATE sd_lead SET Recosted = 0 WHERE dcode = :d")).bind(QStringLiteral("d"), dcode).exec();
        bookPartnerEffect(m_c, dcode, h, head->postSeq, partnerEffect(m_c, style, rows));
        QList<PostedRow> touched = old;
        for (const BillRow& r : rows)
            touched.append(PostedRow{0, r, family->famB});
        refreshPrices(*family, touched);
        for (const BillRow& r : rows)
            if (r.sourceRow < 0 && !orderRows.contains(-r.sourceRow))
                orderRows.append(-r.sourceRow);
        if (style != 6 && style != 45)
            m_store.refreshOrderRows(orderRows);
        m_store.refreshTakenQuantities(sourceRowsOf(oldRows + rows));
        queueBill(m_c, dcode);
        return refusal(int(dcode));
    }

private:
    // The fee items a changed fee bill allocates: the packet's, else the
    // ones it keeps.
    QList<BillSerial> feeItemsOfChange(const QList<BillSerial>& packet, qint64 dcode)
    {
        QList<BillSerial> items;
        for (const BillSerial& l : packet)
            if (isFeeItem(l))
                items.append(l);
        return items.isEmpty() ? storedFeeItems(m_c, dcode) : items;
    }

    // The last prices once the rows of a bill no longer count.
    void refreshPrices(const GoodsFamily& family, const QList<PostedRow>& rows)
    {
        if (!family.purchasePrice && !family.salePrice)
            return;
        // A goods and partner once: the refresh reads the stored rows alone.
        QSet<std::pair<QString, QString>> done;
        for (const PostedRow& r : rows)
            if (!r.row.scid.isEmpty() && !done.contains({r.row.scid, r.row.dcid})) {
                done.insert({r.row.scid, r.row.dcid});
                m_store.refreshLastPrices(r.row.scid, r.row.dcid, family.purchasePrice);
            }
    }

    // ---- drafts ------------------------------------------------------------

    BillOutcome draft(const BillPacket& p)
    {
        if (!p.hasHead)
            throw BillPacketError(QStringLiteral("单据数据包不正确：缺少表头。"));
        if (p.rows.isEmpty())
            return refusal(kNoRows);
        if (!operatorIsCaller(p.info.operatorId))
            return refusal(kRightMissing);
        BillHead h = p.head;
        if (h.billstyle == 0)
            h.billstyle = p.info.billstyle;
        if (!mayUseBillType(h.billstyle)) // a draft needs the right its posting needs
            return refusal(kRightMissing);
        requireDataRights(h, p.rows);
        if (h.zdr.isEmpty())
            h.zdr = m_caller.operatorId;
        h.draft = (h.billstyle == 170 || h.billstyle == 171) ? 8 : kDraftState;
        h.sourceDcode = 0;
        h.sourceBillstyle = 0;
        qint64 dcode = p.info.dcode;
        if (dcode != 0) {
            const std::optional<StoredHead> old = m_store.head(dcode);
            // An opening issue is stored again in its own state.
            const bool keptState = old && old->head.draft == h.draft;
            if (!old || old->head.billstyle != h.billstyle
                || (old->head.draft != kDraftState && old->head.draft != kAuditWrongState && !keptState))
                return refusal(kHeaderRefused);
            m_store.deleteDraftRows(dcode);
            m_store.updateHead(dcode, h);
        } else {
            dcode = m_store.insertHead(h);
        }
        for (const BillRow& in : p.rows) {
            BillRow r = in;
            r.billstyle = h.billstyle;
            if (r.cbsf != 3) {
                r.cbTotal = Decimal(0, Decimal::kMoneyScale);
                r.cbPrice = Decimal(0, Decimal::kQuantityScale);
            }
            // A fee row's target row is what its share belongs to, a
            // settlement row's delivery row what it settles first: kept.
            const bool feeRow = goodsFamily(h.billstyle) && goodsFamily(h.billstyle)->moves == GoodsFamily::Moves::Fee;
            const bool settlementRow = h.billstyle == 24 || h.billstyle == 26;
            r.sourceRow = feeRow ? (r.originalRow > 0 ? r.originalRow : r.sourceRow) : settlementRow ? r.sourceRow : 0;
            StoredExtras x;
            x.famB = goodsFamily(h.billstyle) ? goodsFamily(h.billstyle)->famB : 'O';
            x.goodsRow = !r.scid.isEmpty();
            m_store.insertRow(RowTable::Draft, dcode, r, x);
        }
        if (h.billstyle == 24) { // a delivery settlement's settled lines are neither batch lines nor fee items
            keepDraftSettledLines(m_c, dcode, h, p.serials);
        } else {
            for (const BillSerial& s : p.serials)
                if (!isFeeItem(s))
                    m_store.insertDraftSerial(dcode, s);
            keepDraftFeeItems(m_c, dcode, p.serials);
        }
        return refusal(int(dcode));
    }

public:
    // Posts the stored draft dcode with its rows, as pmSave of the same
    // bill would: the posted bill's code (the draft keeps pointing at it).
    BillOutcome postDraft(qint64 dcode)
    {
        const std::optional<StoredHead> stored = m_store.head(dcode);
        if (!stored || !isStoredDraft(stored->head.draft))
            return refusal(kBillGone);
        if (m_store.postedFrom(dcode) != 0)
            return refusal(kHeaderRefused); // posted once already
        BillPacket p;
        p.hasHead = true;
        p.head = stored->head;
        p.head.dcode = 0;
        p.head.accte.clear();
        for (const PostedRow& r : m_store.rowsOf(RowTable::Draft, dcode))
            p.rows.append(r.row);
        // Batch lines, serials, fee items and settled delivery lines go with the rows.
        p.serials = m_store.draftSerials(dcode) + storedFeeItems(m_c, dcode) + storedSettledLines(m_c, dcode);
        p.info.dcode = dcode;
        p.info.billstyle = stored->head.billstyle;
        return save(p);
    }

    // A new draft with the rows of a stored bill, cleared as a draft is:
    // of the bill's own type, or of targetStyle, made by `maker` (the
    // session's operator when empty). The new draft's code.
    BillOutcome copyToDraft(qint64 source, int targetStyle = 0, const QString& maker = {})
    {
        const std::optional<StoredHead> old = m_store.head(source);
        if (!old)
            return refusal(kBillGone);
        if (!mayUseBillType(old->head.billstyle) || (targetStyle > 0 && !mayUseBillType(targetStyle)))
            return refusal(kRightMissing);
        BillHead h = old->head;
        if (targetStyle > 0)
            h.billstyle = targetStyle;
        h.draft = kDraftState;
        h.zdr = maker.isEmpty() ? m_caller.operatorId : maker;
        h.accte.clear();
        h.checke.clear();
        h.redZ = QStringLiteral("F");
        h.sourceDcode = 0;
        h.sourceBillstyle = 0;
        const qint64 dcode = m_store.insertHead(h);
        const RowTable from = old->head.draft == kPostedState ? RowTable::Posted : RowTable::Draft;
        const GoodsFamily* family = goodsFamily(h.billstyle);
        for (const PostedRow& pr : m_store.rowsOf(from, source)) {
            BillRow r = pr.row;
            r.billstyle = h.billstyle;
            if (from == RowTable::Posted && !r.scid.isEmpty()) {
                // A draft holds what the user enters: quantities and amounts without the stock sign.
                for (Decimal* v : {&r.qty, &r.total, &r.agiTotal, &r.hsTotal, &r.cjTotal, &r.kpTotal})
                    *v = v->abs();
            }
            if (r.cbsf != 3) {
                r.cbTotal = Decimal(0, Decimal::kMoneyScale);
                r.cbPrice = Decimal(0, Decimal::kQuantityScale);
            }
            r.sourceRow = 0;
            r.redZ = QStringLiteral("F");
            StoredExtras x;
            x.famB = targetStyle > 0 ? (family ? family->famB : 'O') : pr.famB;
            x.goodsRow = !r.scid.isEmpty();
            m_store.insertRow(RowTable::Draft, dcode, r, x);
        }
        if (family && family->moves == GoodsFamily::Moves::Fee)
            keepDraftFeeItems(m_c, dcode, storedFeeItems(m_c, source)); // the fees the rows' shares make up
        if (h.billstyle == 24)
            keepDraftSettledLines(m_c, dcode, h, storedSettledLines(m_c, source)); // the delivery lines it settles
        return refusal(int(dcode));
    }

private:
    // ---- orders ------------------------------------------------------------

    // Storing an order (ProcessBill's save of an order): a new one, or one
    // made from its draft. The window's drafts of orders, and the orders
    // waiting in the audit flow, are drafts in sd_lead like those of every
    // bill, so the code given is a draft's, never a stored order's (that is
    // the change, ProcessBill's update). The flow holds the order back as it
    // holds a bill; the draft then points at the order it made, once.
    BillOutcome storeOrder(const BillPacket& p)
    {
        const qint64 draft = p.info.dcode;
        const int billstyle = p.head.billstyle != 0 ? p.head.billstyle : p.info.billstyle;
        if (draft != 0) {
            const std::optional<StoredHead> stored = m_store.head(draft);
            if (!stored || stored->head.billstyle != billstyle || !isStoredDraft(stored->head.draft))
                return refusal(kHeaderRefused);
            if (m_store.postedFrom(draft) != 0)
                return refusal(kPostedOnce);
        }
        if (p.hasHead && isOrderBillType(billstyle))
            if (const int held = auditGateOfPosting(m_c, draft, billstyle, p.head.dTotal); held != 0)
                return refusal(held);
        BillPacket fresh = p;
        fresh.info.dcode = 0;
        const BillOutcome made = order(fresh, kPostedState);
        if (draft != 0 && made.result > 0)
            m_store.markDraftPosted(draft, made.result);
        return made;
    }

    BillOutcome order(const BillPacket& p, int state)
    {
        if (!p.hasHead)
            throw BillPacketError(QStringLiteral("单据数据包不正确：缺少表头。"));
        if (p.rows.isEmpty())
            return refusal(kNoRows);
        if (!operatorIsCaller(p.info.operatorId))
            return refusal(kRightMissing);
        BillHead h = p.head;
        if (h.billstyle == 0)
            h.billstyle = p.info.billstyle;
        if (!isOrderBillType(h.billstyle))
            throw BillPacketError(QStringLiteral("单据类型 %1 不是订单。").arg(h.billstyle));
        if (!mayUseBillType(h.billstyle))
            return refusal(kRightMissing);
        requireDataRights(h, p.rows);
        if (!h.dcid.isEmpty() && !m_store.partnerUsable(h.dcid))
            return refusal(-6013, {}, {}, h.dcid);
        for (const BillRow& r : p.rows)
            if (const int code = r.scid.isEmpty() ? -6001 : m_store.goodsCheck(r.scid); code != 0)
                return refusal(code, r.scid);
        if (h.zdr.isEmpty())
            h.zdr = m_caller.operatorId;
        h.draft = state;
        qint64 dcode = p.info.dcode;
        if (dcode != 0) {
            const int code = m_store.replaceOrder(dcode, h);
            if (code < 0)
                return refusal(code);
        } else {
            dcode = m_store.insertOrderHead(h);
        }
        for (const BillRow& r : p.rows)
            m_store.insertOrderRow(dcode, h.billstyle, r);
        return refusal(int(dcode));
    }

    Connection& m_c;
    const CallerInfo& m_caller;
    PostingStore m_store;
    bool m_system = false;
    bool m_turningEstimate = false;
    BillOutcome m_lastRefusal;
    QList<BillSerial> m_lines; // the packet's second rows
};

} // namespace

QVariant BillOutcome::outParams() const
{
    auto element = [](const char* name, const QString& v) {
        return QVariant(QVariantList{QString::fromLatin1(name), v, int(FieldType::String), int(ParamDirection::InputOutput)});
    };
    return QVariantList{element("@szscido", scid), element("@szdcido", dcid), element("@szacido", acid), element("@szccido", ccid),
                        element("@ErrorMessage", message)};
}

BillOutcome processBill(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const QVariant& ownerData)
{
    return processBillPacket(c, caller, mode, isOrder, decodeBillPacket(ownerData));
}

BillOutcome processBillPacket(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const BillPacket& packet)
{
    return Processor(c, caller).run(mode, isOrder, packet);
}

void takePostingLock(Connection& c, bool exclusive)
{
    if (!c.hasAdvisoryLocks())
        return;
    if (exclusive)
        c.advisoryLockExclusive(kPostingLockKey);
    else
        c.advisoryLockShared(kPostingLockKey);
}

BillOutcome deletePostedBill(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& claimedOperator)
{
    takePostingLock(c, true);
    return Processor(c, caller).remove(dcode, claimedOperator);
}

BillOutcome turnEstimateToPurchase(Connection& c, const CallerInfo& caller, qint64 estimate, const QString& date, const QString& number,
                                   const QString& claimedOperator)
{
    takePostingLock(c, false);
    return Processor(c, caller).turnEstimate(estimate, date, number, claimedOperator);
}

BillOutcome postSystemBill(Connection& c, const CallerInfo& caller, const BillHead& head, const QList<BillRow>& rows)
{
    takePostingLock(c, false);
    Processor p(c, caller);
    p.forSystemBills();
    BillPacket packet;
    packet.hasHead = true;
    packet.head = head;
    packet.rows = rows;
    packet.info.billstyle = head.billstyle;
    packet.info.date = head.date;
    return p.run(int(ProcessMode::Save), false, packet);
}

BillOutcome removeSystemBill(Connection& c, const CallerInfo& caller, qint64 dcode)
{
    takePostingLock(c, true);
    Processor p(c, caller);
    p.forSystemBills();
    return p.remove(dcode, {});
}

BillOutcome postStoredDraft(Connection& c, const CallerInfo& caller, qint64 dcode)
{
    takePostingLock(c, false);
    return Processor(c, caller).postDraft(dcode);
}

BillOutcome copyBillToDraft(Connection& c, const CallerInfo& caller, qint64 dcode, int targetStyle, const QString& maker)
{
    return Processor(c, caller).copyToDraft(dcode, targetStyle, maker);
}

BillOutcome reversePostedBill(Connection& c, const CallerInfo& caller, qint64 dcode, const QString& date, const QString& claimedOperator)
{
    takePostingLock(c, false);
    return Processor(c, caller).red(dcode, date, claimedOperator);
}

namespace {

// One write transaction around a bill call: committed when `commits`
// accepts the result, else rolled back.
template <typename Body, typename Commits> BillOutcome inBillTransaction(Connection& c, Body body, Commits commits)
{
    c.beginTransaction(TransactionMode::Write);
    try {
        BillOutcome o = body();
        if (commits(o.result))
            c.commitTransaction();
        else
            c.rollbackTransaction();
        return o;
    } catch (...) {
        c.rollbackTransaction();
        throw;
    }
}

} // namespace

BillOutcome processBillTransaction(Connection& c, const CallerInfo& caller, int mode, bool isOrder, const QVariant& ownerData)
{
    if (mode < 0 || mode > int(ProcessMode::Red)) {
        BillOutcome none;
        none.result = kNothingDone;
        return none;
    }
    // A delete answers 0 when done; every other mode the bill's code.
    const bool deleting = mode == int(ProcessMode::Delete);
    // Deletes and changes of posted bills re-cost later bills.
    const bool recosting = deleting || (mode == int(ProcessMode::Update) && !isOrder);
    return inBillTransaction(
        c,
        [&] {
            takePostingLock(c, recosting);
            return processBill(c, caller, mode, isOrder, ownerData);
        },
        [&](int result) { return deleting ? result >= 0 : result > 0; });
}

namespace {

using TakenLockValues = QHash<qint64, int>;

} // namespace

std::optional<int> takenLockValue(Connection& c, qint64 dcode)
{
    const TakenLockValues& taken = c.sessionState<TakenLockValues>("posting.lockValues");
    const auto it = taken.constFind(dcode);
    return it == taken.constEnd() ? std::nullopt : std::optional<int>(*it);
}

void recordLockValue(Connection& c, qint64 dcode, int value)
{
    c.sessionState<TakenLockValues>("posting.lockValues").insert(dcode, value);
}

int changeRefusal(Connection& c, qint64 dcode, const PostingSettings& s)
{
    BoundQuery q(c, QStringLiteral("SELECT Period, VchState, Red_Z, RED_ndx, Draft FROM sd_lead WHERE dcode = :d AND billstyle <> 125"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next() || q.value(4).toInt() != kPostedState)
        return kBillGone;
    const int period = q.value(0).toInt();
    const int vchState = q.value(1).toInt();
    const bool red = q.value(2).toString() == u"T" || q.value(3).toString() == u"T";
    if (period < s.jxcPeriod)
        return kClosedPeriodChange;
    if (vchState == 2)
        return -8175;
    if (settledByOthers(c, dcode))
        return -8176;
    if (red)
        return kRedTwice;
    if (PostingStore(c).takenByLaterBill(dcode))
        return -8178;
    return 0;
}

BillOutcome modifyBillTransaction(Connection& c, const CallerInfo& caller, int mode, const QVariant& ownerData)
{
    if (mode == int(ProcessMode::Update)) {
        const BillPacket packet = decodeBillPacket(ownerData);
        return inBillTransaction(
            c,
            [&] {
                takePostingLock(c, true); // the change re-costs later bills
                return Processor(c, caller).change(packet);
            },
            [](int result) { return result >= 1; });
    }
    if (mode != int(ProcessMode::Delete)) {
        BillOutcome none;
        none.result = kNothingDone;
        return none;
    }
    const BillPacket packet = decodeBillPacket(ownerData);
    return inBillTransaction(
        c,
        [&] {
            BillOutcome o = deletePostedBill(c, caller, packet.info.dcode, packet.info.operatorId);
            if (o.result == 0)
                o.result = int(packet.info.dcode);
            return o;
        },
        [](int result) { return result >= 1; });
}

} // namespace ledra::db
