// The consignment readers: the partners' positions in the virtual stores
// (goods consigned out to customers, consigned in from suppliers, shipped
// before settlement) by partner ("Suc_BB_Wstdwcx", "Suc_BB_Wstdwcxlb"), by
// goods ("Suc_BB_wstkccx"), summed over a period by goods or partner
// ("Suc_BB_Wst_sphz", "Suc_BB_Wst_dwhzb"), their moves bill by bill
// ("Suc_BB_Wst_spmx", "Suc_BB_Wst_mx") and the shipped or consigned goods
// not yet settled ("Suc_BB_wjsspmx"). A position is its opening (the
// opening stock of the virtual store) plus its moves (PositionMoves).
#include "common/numeric/Decimal.h"
#include "db/procedures/common/LiveBills.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/PositionMoves.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/posting/TreeTotals.h"

#include <QtCore/QSet>

#include <algorithm>
#include <array>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

constexpr int kUnknownKind = -1;

// The virtual store a side letter names: consigned out (to customers) or
// consigned in (from suppliers), each given as the letters that name it;
// empty for a letter that names neither.
QString storeOfSide(const QString& letter, QStringView consignedOut, QStringView consignedIn)
{
    const QString l = letter.trimmed().toUpper();
    if (l.size() != 1)
        return {};
    if (consignedOut.contains(l))
        return kConsignedOutStore;
    if (consignedIn.contains(l))
        return kConsignedInStore;
    return {};
}

// The store of the side letter in @cMode; an unknown letter answers -1
// (the empty store tells the caller to stop).
QString storeOfCalledSide(ProcedureCall& call, QStringView consignedOut, QStringView consignedIn)
{
    const QString store = storeOfSide(call.text(u"@cMode"), consignedOut, consignedIn);
    if (store.isEmpty())
        call.setReturnValue(kUnknownKind);
    return store;
}

// The figures of a position over a period: before it (the opening and the
// moves before the first day), the consigned part of its moves (deliveries,
// their returns, price adjustments), what settlements took (positive), and
// what is left at its end. Each a quantity, a cost and an amount at price.
enum Figure { OpenQty, OpenCost, OpenAmount, SentQty, SentCost, SentAmount, SettledQty, SettledCost, SettledAmount, kFigures };

struct KeyedFigures {
    QString scid, dcid;
    QList<Decimal> values;
};

QList<Decimal> zeroFigures()
{
    QList<Decimal> v;
    for (int i = 0; i < kFigures; ++i)
        v.append(Decimal(0, i % 3 == 0 ? Q : M));
    return v;
}

// Per goods and partner of the store (under the id prefixes given), the
// figures from `begin` ('' the whole history: everything is the period's)
// to `end` ('' today).
QList<KeyedFigures> positionFigures(Connection& c, const QString& store, const QString& goods, const QString& partner, const QString& begin,
                                    const QString& end)
{
    QMap<std::pair<QString, QString>, QList<Decimal>> by;
    auto at = [&](const QString& scid, const QString& dcid) -> QList<Decimal>& {
        auto it = by.find({scid, dcid});
        if (it == by.end())
            it = by.insert({scid, dcid}, zeroFigures());
        return *it;
    };
    for (const PositionOpening& o : positionOpenings(c, store, goods, partner)) {
        QList<Decimal>& v = at(o.scid, o.dcid);
        v[OpenQty] += o.qty;
        v[OpenCost] += o.cost;
        v[OpenAmount] += o.amount;
    }
    for (const PositionMove& m : positionMoves(c, store, goods, partner, QString(), end)) {
        QList<Decimal>& v = at(m.scid, m.dcid);
        const int base = m.date < begin ? OpenQty : m.settles() ? SettledQty : SentQty;
        const bool negate = base == SettledQty; // a settlement's move takes from the position
        v[base] += negate ? -m.qty : m.qty;
        v[base + 1] += negate ? -m.cost : m.cost;
        v[base + 2] += negate ? -m.amount : m.amount;
    }
    QList<KeyedFigures> out;
    for (auto it = by.cbegin(); it != by.cend(); ++it)
        out.append({it.key().first, it.key().second, *it});
    return out;
}

// What is left at the end: before + consigned - settled, of quantity (0),
// cost (1) or amount (2).
Decimal leftOf(const QList<Decimal>& v, int part)
{
    return v[OpenQty + part] + v[SentQty + part] - v[SettledQty + part];
}

QVariant value(const Decimal& d, int scale)
{
    return QVariant::fromValue(d.rescaled(scale));
}

const TreeColumns& goodsTree()
{
    return goodsTreeColumns();
}

const TreeColumns& partnerTree()
{
    static const TreeColumns partner{QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    return partner;
}

// The goods of a brand and the brands under it ('' every goods).
QSet<QString> goodsOfBrand(Connection& c, const QString& brand)
{
    QSet<QString> out;
    BoundQuery q(c, QStringLiteral("SELECT dataid FROM gtion WHERE substr(Branddataid, 1, length(:b)) = :b2"));
    q.bind(QStringLiteral("b"), brand).bind(QStringLiteral("b2"), brand).exec();
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

// ---- by partner: "Suc_BB_Wstdwcx" (tree), "Suc_BB_Wstdwcxlb" (list) --------

// @cMode 'C' goods consigned out to customers, 'S' consigned in from
// suppliers (the list also takes @IsClient 1 / 0 when @cMode is empty);
// @szdcid the class. Per partner now: QTY the quantity with the partner,
// TOTAL1 its amount at price, TOTAL2 its cost; a class sums its members;
// every partner, empty ones too (the window hides those it is asked to).
void consignmentByPartner(ProcedureCall& call, bool list)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    QString side = call.text(u"@cMode");
    if (list && side.trimmed().isEmpty() && !call.value(u"@IsClient").isNull())
        side = call.integer(u"@IsClient") == 1 ? QStringLiteral("C") : QStringLiteral("S");
    const QString store = storeOfSide(side, u"C", u"S");
    if (store.isEmpty()) {
        call.setReturnValue(kUnknownKind);
        return;
    }
    const QString parent = call.text(u"@szdcid");
    TreeTotals totals(3);
    for (const KeyedFigures& f : positionFigures(c, store, QString(), treePrefix(parent), QString(), QString()))
        totals.add(f.dcid, {leftOf(f.values, 0), leftOf(f.values, 2), leftOf(f.values, 1)});
    const QList<TreeTotals::Row> rows = list ? totals.leaves(c, partnerTree(), parent, true) : totals.level(c, partnerTree(), parent, true);
    DataPacket out(
        {str("ACODE", 50), str("wh_mc", 66), dec("TOTAL1", M), dec("TOTAL2", M), dec("QTY", Q), str("dataid", 25), num("child")});
    for (const TreeTotals::Row& r : rows)
        out.appendRow(
            {r.record.value(0), r.record.value(1), value(r.values[1], M), value(r.values[2], M), value(r.values[0], Q), r.id, r.child});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- by goods: "Suc_BB_wstkccx" ----------------------------------------------

// @lMode 1 one level of the goods tree under @szscid (a class sums its
// goods), 2 the goods under it (@szParID, when given, the class or goods
// the list narrows to); @zdy1 the mode; @szdcid the partner or class. Per
// goods now: 数量 the quantity with the partners, 成本金额 its cost, 结算金额
// its amount at price, 辅助数量 the quantity in the second unit, CBPrice2
// the unit cost, Qty1 / Qty2 what was consigned and settled all along;
// goods never consigned are left out.
void consignmentStock(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = consignmentStoreOfMode(call.integer(u"@zdy1"));
    const qint64 view = call.integer(u"@lMode", 1);
    if (store.isEmpty() || (view != 1 && view != 2)) {
        call.setReturnValue(kUnknownKind);
        return;
    }
    QString parent = call.text(u"@szscid");
    if (view == 2 && !call.text(u"@szParID").trimmed().isEmpty())
        parent = call.text(u"@szParID");
    TreeTotals totals(5);
    for (const KeyedFigures& f : positionFigures(c, store, treePrefix(parent), treePrefix(call.text(u"@szdcid")), QString(), QString()))
        totals.add(f.scid,
                   {leftOf(f.values, 0), leftOf(f.values, 1), leftOf(f.values, 2), f.values[OpenQty] + f.values[SentQty],
                    f.values[SettledQty]});
    const QList<TreeTotals::Row> rows = view == 2 ? totals.leaves(c, goodsTree(), parent, false)
                                                  : totals.level(c, goodsTree(), parent, false);
    DataPacket out({str("ACode", 50), str("wh_mc", 66), str("GG", 20), str("TYPE", 20), str("AREA", 30), str("UNIT_mc1", 8),
                    dec(QStringLiteral("数量"), Q), dec(QStringLiteral("成本金额"), M), dec(QStringLiteral("结算金额"), M), num("child"),
                    str("dataid", 50), dec(QStringLiteral("辅助数量"), Q), dec("CBPrice2", Q), dec("Qty1", Q), dec("Qty2", Q),
                    str("cbsf", 10)});
    for (const TreeTotals::Row& r : rows) {
        const Decimal qty = r.values[0].rescaled(Q);
        const Decimal relation(r.record.value(6).toLongLong(), Q);
        const Decimal second = relation > Decimal(0, Q) ? Decimal::mulDiv(qty, Decimal(1, 0), relation, Q) : qty;
        const Decimal unitCost = qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(r.values[1], Decimal(1, 0), qty, Q);
        out.appendRow({r.record.value(0), r.record.value(1), r.record.value(2), r.record.value(3), r.record.value(4), r.record.value(5),
                       QVariant::fromValue(qty), value(r.values[1], M), value(r.values[2], M), r.child, r.id, QVariant::fromValue(second),
                       QVariant::fromValue(unitCost), value(r.values[3], Q), value(r.values[4], Q), QString()});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- summaries: "Suc_BB_Wst_sphz" (goods), "Suc_BB_Wst_dwhzb" (partners) ----

// The summaries' view: "G" (or empty) one level of the tree under the
// class, "L" every record without children under it.
QList<TreeTotals::Row> summaryRows(const ProcedureCall& call, const TreeTotals& totals, const TreeColumns& tree, const QString& parent)
{
    const bool list = call.text(u"@lMode").trimmed().toUpper() == u"L";
    return list ? totals.leaves(call.connection(), tree, parent, false) : totals.level(call.connection(), tree, parent, false);
}

// @cMode 'I' goods consigned in, 'S' consigned out; @lMode the view;
// @szscid the goods class of the tree; @szdcid the partner or class;
// @szPinPai the brand; the period. Per goods: before the period (qc…),
// consigned in it (Send…), settled in it (JS…) and left at its end
// (BackSend…), each a quantity, a cost and an amount at price.
void consignmentGoodsSummary(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = storeOfCalledSide(call, u"S", u"I");
    if (store.isEmpty())
        return;
    const QString parent = call.text(u"@szscid");
    const QString brand = treePrefix(call.text(u"@szPinPai"));
    const QSet<QString> ofBrand = brand.isEmpty() ? QSet<QString>{} : goodsOfBrand(c, brand);
    TreeTotals totals(12);
    for (const KeyedFigures& f : positionFigures(c, store, treePrefix(parent), treePrefix(call.text(u"@szdcid")),
                                                 requiredText(call, u"@szBeginDate"), requiredText(call, u"@szEndDate"))) {
        if (!brand.isEmpty() && !ofBrand.contains(f.scid))
            continue;
        QList<Decimal> v = f.values;
        v << leftOf(f.values, 0) << leftOf(f.values, 1) << leftOf(f.values, 2);
        totals.add(f.scid, v);
    }
    DataPacket out({str("scid", 50), num("child"), str("ACODE", 50), str("wh_mc", 66), str("unit_mc1", 8), dec("qcSendQty", Q),
                    dec("SendQty", Q), dec("JSQty", Q), dec("BackQty", Q), dec("qcSendcbTotal", M), dec("qcSendHS_Total", M),
                    dec("SendcbTotal", M), dec("SendHS_Total", M), dec("JSCBTotal", M), dec("JSHS_Total", M), dec("BackSendCBTotal", M),
                    dec("BackSendHS_Total", M)});
    for (const TreeTotals::Row& r : summaryRows(call, totals, goodsTree(), parent)) {
        const QList<Decimal>& v = r.values;
        out.appendRow({r.id, r.child, r.record.value(0), r.record.value(1), r.record.value(5), value(v[0], Q), value(v[3], Q),
                       value(v[6], Q), value(v[9], Q), value(v[1], M), value(v[2], M), value(v[4], M), value(v[5], M), value(v[7], M),
                       value(v[8], M), value(v[10], M), value(v[11], M)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The same per partner (@szdcid the class of the tree, @szscid the goods
// or class): the amounts at price before, consigned, settled and left.
void consignmentPartnerSummary(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = storeOfCalledSide(call, u"S", u"I");
    if (store.isEmpty())
        return;
    const QString parent = call.text(u"@szdcid");
    TreeTotals totals(4);
    for (const KeyedFigures& f : positionFigures(c, store, treePrefix(call.text(u"@szscid")), treePrefix(parent),
                                                 requiredText(call, u"@szBeginDate"), requiredText(call, u"@szEndDate")))
        totals.add(f.dcid, {f.values[OpenAmount], f.values[SentAmount], f.values[SettledAmount], leftOf(f.values, 2)});
    DataPacket out({str("dcid", 25), num("child"), str("ACODE", 50), str("wh_mc", 66), dec("qcSendHS_Total", M), dec("SendHS_Total", M),
                    dec("JSHS_Total", M), dec("BackSendHS_Total", M)});
    for (const TreeTotals::Row& r : summaryRows(call, totals, partnerTree(), parent))
        out.appendRow({r.id, r.child, r.record.value(0), r.record.value(1), value(r.values[0], M), value(r.values[1], M),
                       value(r.values[2], M), value(r.values[3], M)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- detail lists: "Suc_BB_Wst_spmx" (by goods), "Suc_BB_Wst_mx" (by partner) --

// One row of a detail list: the consigned part (1), the settled part (2)
// and the change of what is left unsettled (3) of one move, each a
// quantity, a cost and an amount at price; a group's first row, when the
// position held something before the period, carries that balance in
// part 3 only (no bill: dCODE 0), so the running sums start from it.
struct DetailRow {
    QString group, groupName, date, redZ, number, name, unit;
    qint64 dcode = 0;
    int billstyle = 0;
    Decimal parts[3][3]; // [part][qty, cost, amount]
};

const QString kBroughtForward = QStringLiteral("上期结存");

QList<DetailRow> detailRows(Connection& c, const QString& store, const QString& goods, const QString& partner, const QString& begin,
                            const QString& end, bool byGoods)
{
    QMap<QString, std::array<Decimal, 3>> before; // by group
    QMap<QString, QString> names;
    auto groupOf = [byGoods](const QString& scid, const QString& dcid) { return byGoods ? scid : dcid; };
    for (const PositionOpening& o : positionOpenings(c, store, goods, partner)) {
        std::array<Decimal, 3>& b = before[groupOf(o.scid, o.dcid)];
        b[0] += o.qty;
        b[1] += o.cost;
        b[2] += o.amount;
    }
    QMap<QString, QList<DetailRow>> rows;
    for (const PositionMove& m : positionMoves(c, store, goods, partner, QString(), end)) {
        const QString group = groupOf(m.scid, m.dcid);
        names.insert(group, byGoods ? m.goodsName : m.partnerName);
        if (m.date < begin) {
            std::array<Decimal, 3>& b = before[group];
            b[0] += m.qty;
            b[1] += m.cost;
            b[2] += m.amount;
            continue;
        }
        DetailRow r{group, {}, m.date, m.redZ, m.number, m.billName, m.unit, m.dcode, m.billstyle, {}};
        const Decimal moved[3] = {m.qty, m.cost, m.amount};
        for (int k = 0; k < 3; ++k) {
            const int scale = k == 0 ? Q : M;
            r.parts[0][k] = (m.settles() ? Decimal(0, scale) : moved[k]).rescaled(scale);
            r.parts[1][k] = (m.settles() ? -moved[k] : Decimal(0, scale)).rescaled(scale);
            r.parts[2][k] = moved[k].rescaled(scale);
        }
        rows[group].append(r);
    }
    // Names of groups known only from their openings.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!names.contains(it.key())) {
            BoundQuery q(c,
                         byGoods ? QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :d")
                                 : QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :d"));
            q.bind(QStringLiteral("d"), it.key()).exec();
            names.insert(it.key(), q.next() ? q.value(0).toString() : QString());
        }
    QSet<QString> groups(names.keyBegin(), names.keyEnd());
    QStringList ordered(groups.begin(), groups.end());
    ordered.sort();
    QList<DetailRow> out;
    for (const QString& g : ordered) {
        const auto b = before.constFind(g);
        if (b != before.cend() && !((*b)[0].isZero() && (*b)[1].isZero() && (*b)[2].isZero())) {
            DetailRow r{g, {}, begin, QStringLiteral("F"), {}, kBroughtForward, {}, 0, 0, {}};
            for (int k = 0; k < 3; ++k) {
                const int scale = k == 0 ? Q : M;
                r.parts[0][k] = r.parts[1][k] = Decimal(0, scale);
                r.parts[2][k] = (*b)[k].rescaled(scale);
            }
            out.append(r);
        }
        out.append(rows.value(g));
    }
    for (DetailRow& r : out)
        r.groupName = names.value(r.group);
    return out;
}

// @cMode 'S' goods consigned in, 'T' / 'C' consigned out; @szdcID the
// partner or class, @szscID the goods (or class: grouped by goods); the
// period. Grouped by goods (scid, PNAME), each group in posting order.
void consignmentGoodsDetail(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString store = storeOfCalledSide(call, u"TC", u"S");
    if (store.isEmpty())
        return;
    DataPacket out({str("DATE", 10), str("Red_Z", 1), num("dCODE"), num("billstyle"), str("NUMBER", 60), str("Name", 30), str("Unit", 8),
                    dec("Qty1", Q), dec("CBTOTAL1", M), dec("CJ_TOTAL1", M), dec("Qty2", Q), dec("CBTOTAL2", M), dec("CJ_TOTAL2", M),
                    str("PNAME", 66), dec("Qty3", Q), dec("CBTOTAL3", M), dec("CJ_TOTAL3", M), str("scid", 50)});
    for (const DetailRow& r : detailRows(call.connection(), store, treePrefix(call.text(u"@szscID")), treePrefix(call.text(u"@szdcID")),
                                         requiredText(call, u"@szBeginDate"), requiredText(call, u"@szEndDate"), true)) {
        QVariantList cells{r.date, r.redZ, r.dcode, r.billstyle, r.number, r.name, r.unit};
        for (int part = 0; part < 3; ++part) {
            if (part == 2)
                cells.append(r.groupName);
            for (int k = 0; k < 3; ++k)
                cells.append(QVariant::fromValue(r.parts[part][k]));
        }
        cells.append(r.group);
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// @cMode 'I' goods consigned in, 'S' consigned out; @szdcID the partner
// (or class: grouped by partner), @szscID the goods or class; the period.
// Quantities and amounts at price.
void consignmentPartnerDetail(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_id");
    const QString store = storeOfCalledSide(call, u"S", u"I");
    if (store.isEmpty())
        return;
    DataPacket out({str("DATE", 10), str("Red_Z", 1), num("dCODE"), num("billstyle"), str("NUMBER", 60), str("Name", 30), dec("Qty1", Q),
                    dec("CJ_TOTAL1", M), dec("Qty2", Q), dec("CJ_TOTAL2", M), dec("Qty3", Q), dec("CJ_TOTAL3", M), str("dcid", 25),
                    str("BNAME", 66)});
    for (const DetailRow& r : detailRows(call.connection(), store, treePrefix(call.text(u"@szscID")), treePrefix(call.text(u"@szdcID")),
                                         requiredText(call, u"@szBeginDate"), requiredText(call, u"@szEndDate"), false)) {
        QVariantList cells{r.date, r.redZ, r.dcode, r.billstyle, r.number, r.name};
        for (int part = 0; part < 3; ++part)
            cells << QVariant::fromValue(r.parts[part][0]) << QVariant::fromValue(r.parts[part][2]);
        cells << r.group << r.groupName;
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// ---- "Suc_BB_wjsspmx": delivered and not yet settled ---------------------------

// @lMode 0 goods shipped (23), 1 goods consigned out (25); @szdcid,
// @szzcid, @szDdataid the bill's partner, employee and department (with
// those under them); the period of the delivery bills. Per goods: what
// the live delivery rows of the period still hold unsettled: their
// quantity less the lines of live settlements, less the partner's live
// returns (29 / 30 name no row: they take from the partner's open rows of
// the goods, oldest first); its cost (the row's cost in proportion,
// rounded once per row), its amount at price (the row's tax-included
// amount less what was settled and, in proportion, returned of it), and
// the unit figures.
void unsettledDeliveries(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const qint64 kind = call.integer(u"@lMode");
    if (kind != 0 && kind != 1) {
        call.setReturnValue(kUnknownKind);
        return;
    }
    const QString partner = treePrefix(call.text(u"@szdcid")), employee = treePrefix(call.text(u"@szzcid")),
                  department = treePrefix(call.text(u"@szDdataid"));
    const QString live = liveBill(u"h") + QStringLiteral(" AND substr(h.dcid, 1, length(:p)) = :p2");
    // What came back (read first: one statement runs at a time).
    QMap<std::pair<QString, QString>, Decimal> returned; // (partner, goods)
    BoundQuery r(c,
                 QStringLiteral("SELECT h.dcid, d.scid, SUM(ABS(d.qty)) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                "WHERE h.billstyle = :b AND d.scid <> '' AND %1 GROUP BY h.dcid, d.scid")
                     .arg(live));
    r.bind(QStringLiteral("b"), kind == 0 ? 29 : 30).bind(QStringLiteral("p"), partner).bind(QStringLiteral("p2"), partner).exec();
    while (r.next())
        returned.insert({r.value(0).toString(), r.value(1).toString()}, Decimal(r.value(2).toLongLong(), Q));
    // Every live delivery row of the partners, oldest first: the returns
    // take from the oldest whatever the period.
    BoundQuery q(
        c,
        QStringLiteral(
            "SELECT h.dcid, d.scid, ABS(d.qty), ABS(d.cbtotal), ABS(d.CJ_total), COALESCE(j.q, 0), COALESCE(j.t, 0), "
            "CASE WHEN h.Date >= :f AND h.Date <= :t AND substr(h.zcid, 1, length(:e)) = :e2 AND substr(h.proctid, 1, length(:dp)) = :dp2 "
            "THEN 1 ELSE 0 END "
            "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN (SELECT l.dj_jlid, SUM(l.Qty) AS q, SUM(l.HS_total) AS t FROM J_Fhjs_dj l "
            "JOIN sd_lead s ON s.dcode = l.jsdcode WHERE %2 GROUP BY l.dj_jlid) j ON j.dj_jlid = d.dj_jlid "
            "WHERE h.billstyle = :b AND d.scid <> '' AND %1 ORDER BY h.Date, h.dcode, d.dj_jlid")
            .arg(live, liveBill(u"s")));
    q.bind(QStringLiteral("b"), kind == 0 ? 23 : 25)
        .bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate"))
        .bind(QStringLiteral("t"), requiredText(call, u"@szEndDate"))
        .bind(QStringLiteral("e"), employee)
        .bind(QStringLiteral("e2"), employee)
        .bind(QStringLiteral("dp"), department)
        .bind(QStringLiteral("dp2"), department)
        .bind(QStringLiteral("p"), partner)
        .bind(QStringLiteral("p2"), partner)
        .exec();
    TreeTotals totals(3);
    while (q.next()) {
        const QString scid = q.value(1).toString();
        const Decimal qty(q.value(2).toLongLong(), Q);
        if (qty.isZero())
            continue;
        const Decimal afterSettling = qty - Decimal(q.value(5).toLongLong(), Q);
        Decimal& back = returned[{q.value(0).toString(), scid}];
        const Decimal taken = std::max(Decimal(0, Q), std::min(back, afterSettling));
        back -= taken;
        const Decimal open = afterSettling - taken;
        if (open <= Decimal(0, Q) || q.value(7).toInt() != 1)
            continue; // settled, or outside the period, employee or department asked
        const Decimal cost = Decimal::mulDiv(open, Decimal(q.value(3).toLongLong(), M), qty, M);
        const Decimal priceAmount(q.value(4).toLongLong(), M);
        const Decimal amount = priceAmount - Decimal(q.value(6).toLongLong(), M) - Decimal::mulDiv(taken, priceAmount, qty, M);
        totals.add(scid, {open, cost, amount});
    }
    DataPacket out({str("ACODE", 50), str("wh_mc", 66), str("TYPE", 20), str("GG", 20), str("AREA", 30), dec("QTY", Q), dec("CBTOTAL", M),
                    dec("CBPRICE", Q), dec("Hs_PRICE", Q), dec("CJ_TOTAL", M), str("scid", 50)});
    for (const TreeTotals::Row& r : totals.leaves(c, goodsTree(), QString(), false)) {
        const Decimal qty = r.values[0].rescaled(Q);
        auto unit = [&](const Decimal& amount) { return QVariant::fromValue(Decimal::mulDiv(amount, Decimal(1, 0), qty, Q)); };
        out.appendRow({r.record.value(0), r.record.value(1), r.record.value(3), r.record.value(2), r.record.value(4),
                       QVariant::fromValue(qty), value(r.values[1], M), unit(r.values[1]), unit(r.values[2]), value(r.values[2], M), r.id});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The consigned-in amounts are what the supplier is owed: cost to an
// operator without the cost-view right, as the stock's cost is.
bool consignedInSide(const ProcedureCall& call)
{
    return call.text(u"@cMode").trimmed().toUpper() == u"I";
}

} // namespace

void registerConsignmentReaders(Catalogues& c)
{
    const QList<ProcParam> byPartner{text("@cMode", 1), text("@szdcid", 25), text("@Oper_ID", 25), integer("@IsClient")};
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Wstdwcx"),
         .params = byPartner,
         .body = [](ProcedureCall& call) { consignmentByPartner(call, false); },
         .description = QStringLiteral("one level of the partner tree with each partner's goods consigned out or in, at price and cost"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("TOTAL2")}}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_Wstdwcxlb"),
                      .params = byPartner,
                      .body = [](ProcedureCall& call) { consignmentByPartner(call, true); },
                      .description = QStringLiteral("the partners under a class with their goods consigned out or in, at price and cost"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("TOTAL2")}}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_wstkccx"),
         .params = {integer("@lMode"), integer("@zdy1"), text("@szdcid", 25), text("@szscid", 50), text("@Oper_ID", 25), integer("@cMode"),
                    text("@szParID", 50)},
         .body = consignmentStock,
         .description = QStringLiteral("the goods consigned out, shipped or consigned in now, by goods, with cost and amount at price"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("成本金额"), QStringLiteral("CBPrice2")}}});
    const QList<ProcParam> summary{text("@cMode", 1),     text("@lMode", 1),        text("@szdcid", 25),    text("@szscid", 50),
                                   text("@szPinPai", 25), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)};
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Wst_sphz"),
         .params = summary,
         .body = consignmentGoodsSummary,
         .description = QStringLiteral("the goods consigned out or in over a period by goods: before, consigned, settled, left"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("qcSendcbTotal"), QStringLiteral("SendcbTotal"), QStringLiteral("JSCBTotal"),
                              QStringLiteral("BackSendCBTotal")}}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Wst_dwhzb"),
         .params = summary,
         .body = consignmentPartnerSummary,
         .description = QStringLiteral("the goods consigned out or in over a period by partner: before, consigned, settled, left"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("qcSendHS_Total"), QStringLiteral("SendHS_Total"), QStringLiteral("JSHS_Total"),
                              QStringLiteral("BackSendHS_Total")},
                  .applies = consignedInSide}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_Wst_spmx"),
                      .params = {text("@cMode", 1), text("@szdcID", 25), text("@szscID", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = consignmentGoodsDetail,
                      .description = QStringLiteral("the moves of goods consigned out or in over a period, bill by bill, grouped by goods"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBTOTAL1"), QStringLiteral("CBTOTAL2"), QStringLiteral("CBTOTAL3")}}});
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_Wst_mx"),
         .params = {text("@cMode", 1), text("@szdcID", 25), text("@szscID", 50), text("@szBeginDate", 10), text("@szEndDate", 10),
                    text("@Oper_id", 25)},
         .body = consignmentPartnerDetail,
         .description = QStringLiteral("the moves of goods consigned out or in over a period, bill by bill, grouped by partner"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("CJ_TOTAL1"), QStringLiteral("CJ_TOTAL2"), QStringLiteral("CJ_TOTAL3")},
                  .applies = consignedInSide}});
    c.procedures.add({.name = QStringLiteral("Suc_BB_wjsspmx"),
                      .params = {text("@szdcid", 25), text("@szzcid", 25), text("@szDdataid", 25), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), integer("@lMode"), integer("@zdy1"), text("@Oper_ID", 25)},
                      .body = unsettledDeliveries,
                      .description = QStringLiteral("the goods shipped or consigned out in a period and not yet settled, by goods"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBTOTAL"), QStringLiteral("CBPRICE")}}});
}

} // namespace ledra::db
