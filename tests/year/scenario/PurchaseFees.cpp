// The fees of a purchase (160) and of outsourced processing (165): a
// supplier's fee allocated over the goods rows of one of the clerk's
// purchases or outsourced-processing receipts (163), by amount or by
// quantity, the way the fee bill window allocates it.
#include "PartnerGoods.h"
#include "YearScenario.h"

namespace ledra::year {

using test::BillLine;

namespace {
constexpr int kFeeTax = 6; // per cent

// The fee over the targets by their basis (amount or quantity): each share
// in whole cents, the last taking the rest.
std::vector<std::int64_t> feeShares(std::int64_t fee, const std::vector<std::int64_t>& basis)
{
    std::int64_t total = 0;
    for (std::int64_t b : basis)
        total += b;
    std::vector<std::int64_t> shares;
    std::int64_t left = fee;
    for (std::size_t i = 0; i < basis.size(); ++i) {
        shares.push_back(i + 1 == basis.size() ? left : mulDivRounded(fee / 100, basis[i], total) * 100);
        left -= shares.back();
    }
    return shares;
}

// The target rows a fee bill's rows name, and its fee.
std::pair<QSet<qint64>, std::int64_t> namedRows(const QList<BillLine>& lines)
{
    std::pair<QSet<qint64>, std::int64_t> out{{}, 0};
    for (const BillLine& l : lines) {
        out.first.insert(l.sourceRow);
        out.second += std::llround(l.total * 10000.0);
    }
    return out;
}

} // namespace

// Goods back from outsourced processing (163) from a supplier: 1 to 3 rows
// into the stores at the given cost (the row's cost price), booked on the
// stock against the cost differences.
void Clerk::outsourcedReceipt(const QString& date)
{
    const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    // A tracking clerk's receipts in turn: of any goods, of a batch goods, of a serial goods.
    if (const int turn = keepsTrackedGoods() ? m_outsourcedTurn++ % 3 : 0; turn > 0)
        return trackedReceipt(163, date, partner, turn == 2);
    receiptAtGivenCost(163, date, partner);
}

// A receipt of 1 to 3 rows into the stores, each at its given cost (the
// row's cost price): outsourced processing (163) or production (162).
void Clerk::receiptAtGivenCost(int billstyle, const QString& date, const QString& partner)
{
    ReplayBill bill{0, {}, partner};
    QList<BillLine> lines;
    forSomeGoods(3, [&](int gi) {
        const std::int64_t qty = std::uniform_int_distribution<int>(3, 20)(m_random);
        const std::int64_t unitCost = m_basePrice[size_t(gi)] * std::uniform_int_distribution<int>(80, 100)(m_random) / 10000 * 100;
        BillLine l{goods(gi), double(qty), double(unitCost) / 10000.0, double(qty * unitCost) / 10000.0,
                   store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random))};
        l.cbPrice = l.price;
        lines.append(l);
        bill.moves.push_back({ReplayMove::Kind::In, l.goods, l.store, {}, qty, qty * unitCost});
    });
    if (lines.isEmpty())
        return;
    bill.key = postBill(billstyle, date, partner, lines);
    if (bill.key > 0)
        record(bill, billstyle, date, lines);
}

// A fee of 1 to 5 % of a recent purchase (160) or outsourced-processing
// receipt (165) of the year (without batch or serial goods) from its supplier, allocated
// over its rows whose store still holds the goods: each share in whole
// cents by the row's amount or quantity, the last row taking the rest,
// with its tax. Each share raises the stock of its row's store and the pool
// by its amount (a value move); the payable rises by the fees and their
// tax. A processing fee is booked on the processing account, not on the
// stock. The source bill is left as it is afterwards (a change or delete
// would take the rows the fee names).
void Clerk::purchaseFee(const QString& date, bool outsourced)
{
    const int sourceType = outsourced ? 163 : 34, feeType = outsourced ? 165 : 160;
    // In turn a recent purchase of the year of any goods, one of batch goods
    // (each share on its row's batch) and one of serial goods.
    const int kind = outsourced ? 0 : m_feeTargetTurn++ % 3;
    auto ofKind = [&](const PostedBill& p) { // with a row of the kind whose stock is still there
        return kind == 0 || std::any_of(p.lines.begin(), p.lines.end(), [&](const BillLine& l) {
                   const int i = l.goods.right(5).toInt() - 1;
                   return !l.goods.isEmpty() && (kind == 1 ? isBatchGoods(i) : isSerialGoods(i))
                       && feeTargetHolds(p.dcode, l.goods, l.store, l.batch);
               });
    };
    std::vector<std::size_t> candidates;
    const std::size_t recent = kind == 0 ? 60 : m_posted.size(); // the tracked goods' purchases are fewer: any of the year
    for (std::size_t i = m_posted.size() > recent ? m_posted.size() - recent : 0; i < m_posted.size(); ++i) {
        const PostedBill& p = m_posted[i];
        if (p.billstyle == sourceType && p.date.left(4) == date.left(4) && ofKind(p))
            candidates.push_back(i);
    }
    if (candidates.empty())
        return;
    const PostedBill& purchase = m_posted[candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(m_random)]];
    const bool byQuantity = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
    std::int64_t amount = 0, basisTotal = 0;
    std::optional<std::vector<FeeTarget>> read = feeTargets(purchase, outsourced, byQuantity, amount);
    if (!read)
        return;
    // Two of three fees over two rows or more leave their last row out (the
    // window's pick lets the clerk leave a row out); a change may take it back.
    if (read->size() >= 2 && m_feeLeaveOutTurn++ % 3 != 2)
        read->pop_back();
    const std::vector<FeeTarget>& targets = *read;
    for (const FeeTarget& t : targets)
        basisTotal += t.basis;
    const std::int64_t fee = amount / 100 * std::uniform_int_distribution<int>(1, 5)(m_random) / 100 * 100; // whole cents
    if (targets.empty() || basisTotal <= 0 || fee <= 0)
        return;
    QVariantList shares;
    QList<BillLine> lines;
    ReplayBill bill{0, {}, purchase.partner};
    std::vector<std::int64_t> basis;
    for (const FeeTarget& t : targets)
        basis.push_back(t.basis);
    const std::vector<std::int64_t> allotted = feeShares(fee, basis);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const FeeTarget& t = targets[i];
        const std::int64_t share = allotted[i];
        const BillLine l = feeLine(t, share);
        const std::int64_t tax = std::llround(l.taxAmount * 10000.0);
        shares.append(test::rowPacket(feeType, date, purchase.partner, l));
        lines.append(l);
        bill.moves.push_back(feeShare(purchase.dcode, t.goods, t.store, share, t.batch));
        bill.payable += share + tax;
    }
    test::SecondLine item{QString(), 0};
    item.total = double(fee) / 10000.0;
    item.feeItem = 1;
    bill.key = postRows(feeType, date, purchase.partner, shares, targets.front().store, {}, {item});
    if (bill.key <= 0)
        return;
    if (outsourced) {
        bill.offBooks = true;
        bill.booked[partnergoods::kOutsourcing] = fee;
    }
    m_settled.insert(purchase.dcode);
    m_feeSource[bill.key] = purchase.dcode;
    record(bill, feeType, date, lines);
    // A fee on serial goods is a bill of serial goods (its rows move no serials).
    if (std::any_of(targets.begin(), targets.end(), [](const FeeTarget& t) { return isSerialGoods(t.goods.right(5).toInt() - 1); }))
        ++m_counts.serialByType[feeType];
}

// A fee row of a share on its target row, with its tax.
BillLine Clerk::feeLine(const FeeTarget& t, std::int64_t share)
{
    BillLine l{t.goods, 0, 0, double(share) / 10000.0, t.store};
    l.sourceRow = t.row;
    l.batch = t.batch; // a batch goods' share goes onto its row's batch
    l.usedType = 7;
    l.taxRate = kFeeTax;
    l.taxAmount = double(percentOf(share / 100, kFeeTax) * 100) / 10000.0;
    return l;
}

// The source bill's goods rows as the fee window's pick reads them
// ("p_jxc_GetFeeAllotGoodsDetail" mode 1 a purchase, 2 an outsourced-processing
// receipt), those whose stock (or layer) still holds the goods with their
// basis by amount or quantity; `amount` the rows' whole amount. None when the read failed.
std::optional<std::vector<Clerk::FeeTarget>> Clerk::feeTargets(const PostedBill& source, bool outsourced, bool byQuantity,
                                                               std::int64_t& amount)
{
    DataPacket rows;
    ++m_counts.calls;
    try {
        rows = test::openProc(*m_c, QStringLiteral("p_jxc_GetFeeAllotGoodsDetail"),
                              test::pairs({{QStringLiteral("@nMode"), outsourced ? 2 : 1}, {QStringLiteral("@vchcode"), source.dcode}}));
    } catch (const std::exception& e) {
        fault(QStringLiteral("the rows of purchase %1 for a fee failed: %2").arg(source.dcode).arg(QString::fromUtf8(e.what())));
        return std::nullopt;
    }
    std::vector<FeeTarget> targets;
    amount = 0;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const QString g = rows.value(r, rows.fieldIndex(u"scid")).toString();
        const auto line = std::find_if(source.lines.begin(), source.lines.end(), [&](const BillLine& l) { return l.goods == g; });
        const std::int64_t rowAmount = rows.value(r, rows.fieldIndex(u"total")).value<Decimal>().unitsAt(Decimal::kMoneyScale);
        amount += rowAmount;
        if (line == source.lines.end() || !feeTargetHolds(source.dcode, g, line->store, line->batch))
            continue;
        const std::int64_t qty = rows.value(r, rows.fieldIndex(u"qty")).value<Decimal>().unitsAt(0);
        targets.push_back(
            {g, line->store, line->batch, rows.value(r, rows.fieldIndex(u"DlyOrder")).toLongLong(), byQuantity ? qty : rowAmount});
    }
    return targets;
}

std::size_t Clerk::latestFeeBill() const
{
    for (std::size_t i = m_posted.size(); i-- > 0;)
        if (m_posted[i].billstyle == 160 || m_posted[i].billstyle == 165)
            return i;
    return m_posted.size();
}

// The fee raised by a twentieth (whole cents) and allocated again over the
// same target rows (or all of them but the last), by the shares they had.
Clerk::FeeAgain Clerk::feeAgain(const PostedBill& p, bool fewerTargets) const
{
    FeeAgain again;
    std::vector<std::int64_t> basis;
    for (const BillLine& l : p.lines) {
        basis.push_back(std::llround(l.total * 10000.0));
        again.fee += basis.back();
    }
    again.fee = again.fee / 100 * 105 / 100 * 100;
    // Fewer targets: the last row's share goes, the others take the fee by their shares.
    again.fewerTargets = fewerTargets && basis.size() >= 2;
    if (again.fewerTargets)
        basis.pop_back();
    const std::vector<std::int64_t> shares = feeShares(again.fee, basis);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        BillLine l = p.lines[qsizetype(i)];
        const std::int64_t tax = percentOf(shares[i] / 100, kFeeTax) * 100;
        l.total = double(shares[i]) / 10000.0;
        l.taxAmount = double(tax) / 10000.0;
        again.rows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
        again.lines.append(l);
        again.moves.push_back({ReplayMove::Kind::In, l.goods, l.store, {}, 0, shares[i]});
        // Under cost layers each share goes on the layer its target row brought in, as before.
        if (const ReplayBill* before = m_replay.bill(p.dcode); before && i < before->moves.size()) {
            again.moves.back().sourceBill = before->moves[i].sourceBill;
            again.moves.back().sourceMove = before->moves[i].sourceMove;
            again.moves.back().batch = before->moves[i].batch;
        }
        again.payable += shares[i] + tax;
    }
    return again;
}

// The fee raised by a twentieth (whole cents) and allocated by amount over
// the rows of another bill of its source's type (a purchase for 160, an
// outsourced-processing receipt for 165), the latest of the year posted
// before the fee whose rows hold stock and that the fee did not name. The
// fee bill keeps its partner: a fee's supplier need not be the goods'.
std::optional<Clerk::FeeAgain> Clerk::feeOnOtherRows(const PostedBill& p, qint64& moved)
{
    const bool outsourced = p.billstyle == 165;
    const auto self = std::find_if(m_posted.begin(), m_posted.end(), [&](const PostedBill& b) { return b.dcode == p.dcode; });
    const auto [named, before] = namedRows(p.lines);
    int tries = 3; // each a read of the window's pick
    for (auto it = self; it != m_posted.begin() && tries > 0;) {
        const PostedBill& source = *--it;
        if (source.billstyle != (outsourced ? 163 : 34) || source.date.left(4) != p.date.left(4) || source.date > p.date)
            continue;
        --tries;
        std::int64_t amount = 0, basisTotal = 0;
        const std::optional<std::vector<FeeTarget>> targets = feeTargets(source, outsourced, false, amount);
        if (!targets)
            return std::nullopt;
        for (const FeeTarget& t : *targets)
            basisTotal += t.basis;
        if (targets->empty() || basisTotal <= 0
            || std::any_of(targets->begin(), targets->end(), [&](const FeeTarget& t) { return named.contains(t.row); }))
            continue;
        moved = source.dcode;
        return feeOver(p, source.dcode, *targets, before / 100 * 105 / 100 * 100);
    }
    return std::nullopt;
}

// The fee allocated by amount over the target rows of its source, each
// share with its tax.
Clerk::FeeAgain Clerk::feeOver(const PostedBill& p, qint64 source, const std::vector<FeeTarget>& targets, std::int64_t fee) const
{
    FeeAgain again;
    again.fee = fee;
    std::vector<std::int64_t> basis;
    for (const FeeTarget& t : targets)
        basis.push_back(t.basis);
    const std::vector<std::int64_t> shares = feeShares(again.fee, basis);
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const FeeTarget& t = targets[i];
        const BillLine l = feeLine(t, shares[i]);
        again.rows.append(test::rowPacket(p.billstyle, p.date, p.partner, l));
        again.lines.append(l);
        again.moves.push_back(feeShare(source, t.goods, t.store, shares[i], t.batch));
        again.payable += shares[i] + std::llround(l.taxAmount * 10000.0);
    }
    return again;
}

// The fee raised by a twentieth (whole cents) and allocated by amount over
// every row of its own source that holds stock as the window's pick reads
// them again, taking back in the rows the fee left out when it was posted;
// none when it left none out that still holds stock.
std::optional<Clerk::FeeAgain> Clerk::feeTakingRowsBack(const PostedBill& p)
{
    const auto sourceOf = m_feeSource.find(p.dcode);
    if (sourceOf == m_feeSource.end())
        return std::nullopt;
    const auto source = std::find_if(m_posted.begin(), m_posted.end(), [&](const PostedBill& b) { return b.dcode == sourceOf->second; });
    if (source == m_posted.end())
        return std::nullopt;
    const auto [named, before] = namedRows(p.lines);
    std::int64_t amount = 0, basisTotal = 0;
    const std::optional<std::vector<FeeTarget>> targets = feeTargets(*source, p.billstyle == 165, false, amount);
    if (!targets)
        return std::nullopt;
    for (const FeeTarget& t : *targets)
        basisTotal += t.basis;
    if (basisTotal <= 0 || std::all_of(targets->begin(), targets->end(), [&](const FeeTarget& t) { return named.contains(t.row); }))
        return std::nullopt;
    return feeOver(p, source->dcode, *targets, before / 100 * 105 / 100 * 100);
}

} // namespace ledra::year
