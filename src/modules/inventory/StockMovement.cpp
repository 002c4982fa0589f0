/*
 * Adds posted stock moves up a goods tree, works out the closing and opening figures backwards
 * from the stock held now, and lays the rows out for a grid. Build loads the tree first, adds
 * three results to it through one helper, and derives the totals last, because they need the
 * finished kinds and closing figures. The place of a kind in movementKinds() is also its index in
 * a row's quantity and amount arrays. stockMovementColumns and stockMovementRows meet through the
 * field names made by fieldOf.
 */
#include "modules/inventory/StockMovement.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "common/numeric/Decimal.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::inventory {
namespace {

// Goes through the rounded text and back, so that the binary error of repeated additions does not
// build up: 0.1 + 0.2 is kept as 0.3.
double rounded4(double value)
{
    return StrToFloat4(RoundTo4Str(value));
}

// 数量1 gives the field k数量1. The bindings and the data packet both take their names from here, so a
// name written by hand on one side could leave its column without data.
QString fieldOf(const char16_t* kind)
{
    return QStringLiteral("k%1").arg(QString::fromUtf16(kind));
}

// The kinds of the opening, receipts, issues and closing pairs.
const char16_t* const kOpening[] = {u"数量", u"金额"};
const char16_t* const kReceipts[] = {u"数量1", u"金额1"};
const char16_t* const kIssues[] = {u"数量6", u"金额6"};
const char16_t* const kClosing[] = {u"数量7", u"金额7"};

} // namespace

// The size 23 is repeated in the quantity and amount arrays of StockMovementRow, so a new kind
// means changing them together. Types 16, 17 and 21 stand here twice, once per side, which puts
// what came in and what went out into different slots.
const std::array<MovementKind, 23>& movementKinds()
{
    static const std::array<MovementKind, 23> kinds{{
        {34, 0, true, u"进货数量", u"进货金额"},
        {6, 0, true, u"进货退货数量", u"进货退货金额"},
        {16, 1, true, u"生产数量", u"生产金额"},
        {14, 0, true, u"报溢数量", u"报溢金额"},
        {140, 0, true, u"入库数量", u"入库金额"},
        {17, 1, true, u"同价调拨数量", u"同价调拨金额"},
        {21, 1, true, u"变价调拨数量", u"变价调拨金额"},
        {27, 0, true, u"受托数量", u"受托金额"},
        {161, 0, true, u"获赠数量", u"获赠金额"},
        {29, 0, true, u"发货退货数量", u"发货退货金额"},
        {31, 0, true, u"受托退货数量", u"受托退货金额"},
        {57, 0, true, u"调价数量", u"调价金额"},
        {11, 0, false, u"销售数量", u"销售金额"},
        {45, 0, false, u"销售退货数量", u"销售退货金额"},
        {16, -1, false, u"数量2", u"金额2"},
        {141, 0, false, u"出库数量", u"出库金额"},
        {9, 0, false, u"报损数量", u"报损金额"},
        {17, -1, false, u"数量3", u"金额3"},
        {21, -1, false, u"数量4", u"金额4"},
        {23, 0, false, u"发货数量", u"发货金额"},
        {25, 0, false, u"委托数量", u"委托金额"},
        {30, 0, false, u"委托退货数量", u"委托退货金额"},
        {139, 0, false, u"赠送数量", u"赠送金额"},
    }};
    return kinds;
}

namespace {

// The posting bill types without a kind of their own and the kind of the
// same business they count under (its bill type and, where that type has
// two, the side; 0 takes the move's own direction): retail under sales,
// gifts received under other receipts, production receipts and issues
// under the production columns (an issue returned counts negative among
// the production issues), the value moves of price adjustments and fees
// under the price adjustments, and the settlements of the consignment
// positions under the moves of those positions.
struct AlikeType {
    int billType, countsAs, side;
};
constexpr AlikeType kAlikeTypes[] = {
    {12, 11, 0}, {13, 45, 0}, {126, 140, 0}, {162, 16, 1}, {163, 16, 1}, {166, 16, -1}, {167, 16, -1}, {168, 16, -1}, {169, 16, -1},
    {50, 57, 0}, {51, 57, 0}, {52, 57, 0},   {160, 57, 0}, {165, 57, 0}, {24, 23, 0},   {26, 25, 0},   {28, 31, 0},
};

// Returns the index of the first kind with this bill type whose side is 0 or agrees with
// `received`, else -1. Type 16 gives index 2 when received and 14 when issued; type 34 gives 0
// either way.
int kindOf(int billType, bool received)
{
    const auto& kinds = movementKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const MovementKind& k = kinds[i];
        if (k.billType == billType && (k.side == 0 || (k.side > 0) == received))
            return int(i);
    }
    return -1;
}

} // namespace

// A type's own kind wins over the alike table. A quantity of zero is taken as issued, since only
// one above zero counts as received.
int movementKindOf(int billType, double quantity)
{
    if (const int k = kindOf(billType, quantity > 0); k >= 0)
        return k;
    // The second lookup goes to kindOf and not through this table again, so countsAs must name a
    // type of movementKinds(). Type 166 with quantity 2 is forced to side -1 and gets index 14,
    // where the sign turned in Build makes it -2.
    for (const AlikeType& a : kAlikeTypes)
        if (a.billType == billType)
            return kindOf(a.countsAs, a.side == 0 ? quantity > 0 : a.side > 0);
    return -1;
}

// Compares whole hundredths, so 10.004 and 10.001 count as equal (both 1000). Amounts are not
// looked at: a row whose value alone moved is still unchanged.
bool StockMovementRow::unchanged() const
{
    return std::round(closingQty * 100) == std::round(openingQty * 100);
}

int StockMovementTable::Build(client::TdmClient& dm, const QString& store, const QString& begin, const QString& end)
{
    // A table can be built again for another store or range; without clearing, the unhandled types
    // of the last run would stay in the list.
    m_tree.Clear();
    m_unhandled.clear();
    NumberedFigures figures(dm, store, begin, end);
    client::ClientDataSet tree(QStringLiteral("cdsTree"));
    if (figures.Open(QStringLiteral("Suc_BB_KC_Bdbase"), 1, tree))
        m_tree.Load(tree);

    // Each (REC, QTY, TOTAL) row of a result added along the chain.
    auto addEach = [&](client::ClientDataSet& rows, auto add) {
        // The type is read only where the result has the field; otherwise it is passed as 0. The
        // two closing steps ignore it.
        const bool typed = rows.hasField(u"billstyle");
        for (rows.first(); !rows.eof(); rows.next()) {
            const double q = rows.fieldByName(u"QTY").asFloat(), t = rows.fieldByName(u"TOTAL").asFloat();
            const int type = typed ? int(rows.fieldByName(u"billstyle").asInteger()) : 0;
            // The same figures are added to the goods and to its classes on the way, so class
            // totals need no pass of their own.
            m_tree.AlongChain(int(rows.fieldByName(u"REC").asInteger()), [&](StockMovementRow& r) { add(r, type, q, t); });
        }
    };
    client::ClientDataSet moves(QStringLiteral("cdsMoves"));
    if (figures.Open(QStringLiteral("Suc_BB_BDzz"), 1, moves)) {
        // This pass over the moves only notes the types without a kind, each once. It stays apart
        // from the adding below, which runs once per row of a chain and skips such moves.
        for (moves.first(); !moves.eof(); moves.next()) {
            const int type = int(moves.fieldByName(u"billstyle").asInteger());
            if (movementKindOf(type, moves.fieldByName(u"QTY").asFloat()) < 0 && !m_unhandled.contains(type))
                m_unhandled.append(type);
        }
        // The kind follows from the move's type and sign, not from the row, so a goods and its
        // classes add the move in the same slot.
        addEach(moves, [](StockMovementRow& r, int type, double q, double t) {
            const int k = movementKindOf(type, q);
            if (k < 0)
                return;
            // A quantity of -5 under an issue kind is added as 5, and a returned 2 under an issue
            // kind as -2. Receipts keep their sign.
            const double sign = movementKinds()[std::size_t(k)].receipt ? 1 : -1;
            r.quantity[std::size_t(k)] = rounded4(r.quantity[std::size_t(k)] + sign * q);
            r.amount[std::size_t(k)] = rounded4(r.amount[std::size_t(k)] + sign * t);
        });
    }
    client::ClientDataSet after(QStringLiteral("cdsAfter"));
    if (figures.Open(QStringLiteral("Suc_BB_BDzz"), 2, after))
        addEach(after, [](StockMovementRow& r, int, double q, double t) {
            // The closing starts at 0 and has the later moves taken off before the present stock
            // is added below. With 100 in stock now and 30 received after the range, it goes from
            // -30 to 70.
            r.closingQty = rounded4(r.closingQty - q);
            r.closingAmount = rounded4(r.closingAmount - t);
        });
    client::ClientDataSet now(QStringLiteral("cdsNow"));
    if (figures.Open(QStringLiteral("Suc_BB_BD_3z"), 2, now))
        addEach(now, [](StockMovementRow& r, int, double q, double t) {
            r.closingQty = rounded4(r.closingQty + q);
            r.closingAmount = rounded4(r.closingAmount + t);
        });

    // Runs only after the moves and both closing steps are in, because the opening is worked out
    // from them. Class rows are handled like goods rows, as they already hold their sums.
    for (StockMovementRow& r : m_tree.Rows()) {
        r.receiptQty = r.receiptAmount = r.issueQty = r.issueAmount = 0;
        for (std::size_t k = 0; k < movementKinds().size(); ++k) {
            // References pick the total to add to, so one loop serves both sides and a kind can
            // count in only one of them.
            double& qty = movementKinds()[k].receipt ? r.receiptQty : r.issueQty;
            double& amount = movementKinds()[k].receipt ? r.receiptAmount : r.issueAmount;
            qty = rounded4(qty + r.quantity[k]);
            amount = rounded4(amount + r.amount[k]);
        }
        // Closing 70 with receipts 50 and issues 20 gives an opening of 40.
        r.openingQty = rounded4(r.closingQty - r.receiptQty + r.issueQty);
        r.openingAmount = rounded4(r.closingAmount - r.receiptAmount + r.issueAmount);
    }
    // A result is added only when its Open succeeded, so after a negative code the rows may hold
    // partial figures.
    return figures.Failure();
}

forms::QueryColumns stockMovementColumns(int variant, bool sameCostMode)
{
    // The variant affects only the columns shown. The amounts stay bound and listed as cost kinds
    // in variant 0 too.
    const bool amounts = variant != 0;
    forms::QueryColumns c;
    auto bind = [&](const char16_t* kind) { c.bindings.append(QString::fromUtf16(kind) + u';' + fieldOf(kind)); };
    for (const char16_t* k : {u"商品编号", u"商品全名", u"规格", u"型号", u"产地", u"单位", u"ID号", u"儿子数"})
        bind(k);
    for (const MovementKind& k : movementKinds()) {
        bind(k.quantityKind);
        bind(k.amountKind);
    }
    for (const auto* pair : {kOpening, kReceipts, kIssues, kClosing}) {
        bind(pair[0]);
        bind(pair[1]);
    }
    c.shown = {QStringLiteral("行号;FIX"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("规格"),
               QStringLiteral("型号"),     QStringLiteral("产地"),     QStringLiteral("单位")};
    // (quantity line, amount line; an empty one is not shown)
    auto show = [&](const QString& qty, const QString& amount) {
        // The shown order is the order of these calls. The number after # matches the place,
        // counted from 1, in the headings set further down, so the two must be changed together.
        if (!qty.isEmpty())
            c.shown.append(qty);
        if (amounts && !amount.isEmpty())
            c.shown.append(amount);
    };
    show(QStringLiteral("数量;期初数量#1"), QStringLiteral("金额;期初金额#1"));
    show(QStringLiteral("进货数量#2"), QStringLiteral("进货金额#2"));
    show(QStringLiteral("进货退货数量#2"), QStringLiteral("进货退货金额#2"));
    show(QStringLiteral("生产数量;生产入库数量#2"), QStringLiteral("生产金额;生产入库金额#2"));
    show(QStringLiteral("报溢数量#2"), QStringLiteral("报溢金额#2"));
    show(QStringLiteral("入库数量;其他入库数量#2"), QStringLiteral("入库金额;其他入库金额#2"));
    show(QStringLiteral("变价调拨数量;调拨入库数量#2"), QStringLiteral("变价调拨金额;调拨入库金额#2"));
    if (!sameCostMode) {
        show(QStringLiteral("获赠数量;估价入库数量#2"), QStringLiteral("获赠金额;估价入库金额#2"));
        // Price adjustments show an amount but no quantity, so in variant 0 this line adds
        // nothing.
        show(QString(), QStringLiteral("调价金额;调价金额#2"));
    }
    // The total takes in kinds that have no shown column, such as 受托数量, and those left out in
    // same-cost mode. The visible receipts therefore need not add up to it.
    show(QStringLiteral("数量1;入库合计数量#2"), QStringLiteral("金额1;入库合计金额#2"));
    show(QStringLiteral("销售数量#3"), QStringLiteral("销售金额#3"));
    show(QStringLiteral("销售退货数量#3"), QStringLiteral("销售退货金额#3"));
    show(QStringLiteral("数量2;生产出库数量#3"), QStringLiteral("金额2;生产出库金额#3"));
    show(QStringLiteral("出库数量;其他出库数量#3"), QStringLiteral("出库金额;其他出库金额#3"));
    show(QStringLiteral("报损数量#3"), QStringLiteral("报损金额#3"));
    show(QStringLiteral("数量4;调拨出库数量#3"), QStringLiteral("金额4;调拨出库金额#3"));
    show(QStringLiteral("委托数量#3"), QStringLiteral("委托金额#3"));
    show(QStringLiteral("委托退货数量#3"), QStringLiteral("委托退货金额#3"));
    show(QStringLiteral("数量6;出库合计数量#3"), QStringLiteral("金额6;出库合计金额#3"));
    show(QStringLiteral("数量7;期末数量#4"), QStringLiteral("金额7;期末金额#4"));
    c.headings = {QStringLiteral("期初"), QStringLiteral("本期入库"), QStringLiteral("本期出库"), QStringLiteral("期末")};
    // Every amount tells what the stock cost.
    for (const MovementKind& k : movementKinds())
        c.costKinds.append(grid::KindOfCaption(k.amountKind));
    for (const auto* pair : {kOpening, kReceipts, kIssues, kClosing})
        c.costKinds.append(grid::KindOfCaption(pair[1]));
    return c;
}

// Cells are filled by position, so the fields declared here and the cells appended below must keep
// one order: eight goods fields, then quantity and amount per kind, then the four pairs.
DataPacket stockMovementRows(const QList<StockMovementRow>& rows)
{
    QList<FieldInfo> fields;
    auto text = [&](const char16_t* kind, int size) { fields.append({fieldOf(kind), FieldType::String, size}); };
    auto number = [&](const char16_t* kind, int scale) { fields.append({fieldOf(kind), FieldType::Decimal, 0, 18, scale}); };
    text(u"商品编号", 50);
    text(u"商品全名", 66);
    text(u"规格", 20);
    text(u"型号", 20);
    text(u"产地", 30);
    text(u"单位", 8);
    text(u"ID号", 50);
    fields.append({fieldOf(u"儿子数"), FieldType::Integer});
    for (const MovementKind& k : movementKinds()) {
        number(k.quantityKind, Decimal::kQuantityScale);
        number(k.amountKind, Decimal::kMoneyScale);
    }
    for (const auto* pair : {kOpening, kReceipts, kIssues, kClosing}) {
        number(pair[0], Decimal::kQuantityScale);
        number(pair[1], Decimal::kMoneyScale);
    }
    DataPacket out(fields);
    // The table computes in doubles; the packet takes decimals, at the quantity scale or the money
    // scale to match the field declared for the cell.
    auto q = [](double v) { return QVariant::fromValue(Decimal::fromDouble(v, Decimal::kQuantityScale)); };
    auto m = [](double v) { return QVariant::fromValue(Decimal::fromDouble(v, Decimal::kMoneyScale)); };
    for (const StockMovementRow& r : rows) {
        QVariantList cells{r.code, r.name, r.spec, r.model, r.area, r.unit, r.id, r.children};
        for (std::size_t k = 0; k < movementKinds().size(); ++k)
            cells += {q(r.quantity[k]), m(r.amount[k])};
        // Same order as the pairs in the field loop above: opening, receipts, issues, closing.
        cells += {q(r.openingQty), m(r.openingAmount), q(r.receiptQty), m(r.receiptAmount),
                  q(r.issueQty),   m(r.issueAmount),   q(r.closingQty), m(r.closingAmount)};
        out.appendRow(cells);
    }
    return out;
}

QString unhandledMovementText(int billType)
{
    return QStringLiteral("这种单据没有处理,%1!").arg(billType);
}

} // namespace ledra::inventory
