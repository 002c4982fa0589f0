// The opening stock of a batch goods in a store batch by batch
// ("Suc_initKC_SP_BH"): each batch an opening row of its own (qsckgoods
// with its batch and expiry date, quantity, unit cost and amount), beside
// the store's opening without a batch; opening the books makes each a
// stock row of its batch.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/EitherRight.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kStockOpenings = 3049;     // 库存商品
constexpr int kStockOpeningsList = 3060; // 期初建账_库存商品
constexpr int kOpened = -2162, kGoodsClass = -2231, kNoStore = -2232, kQuantityNotPositive = -2233, kNoBatch = -2234, kNoLine = -2235,
              kNoGoods = -2239, kBatchTwice = -2256;

// The batches of the goods' opening in the store, oldest first.
DataPacket openingBatches(Connection& c, const QString& goods, const QString& store)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT Qty, KC_SC_RQ, KC_SP_BH, Price, Total, ID FROM qsckgoods WHERE scid = :g AND ccid = :s "
                                "AND dcid = '' AND KC_SP_BH <> '' ORDER BY ID"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("s"), store).exec();
    return q.fetchPacket({dec("Qty", Q), str("KC_SC_RQ", 10), str("KC_SP_BH", 60), dec("Price", Q), dec("Total", M), num("Orderid")});
}

// Why the batch line cannot be stored (0: it can): the books are open, the
// goods is a class or unknown, the store not a real leaf store; for a new
// or changed line a quantity of 0 or less, no batch, or a batch and expiry
// date the goods' opening in the store has already (another line).
int refusal(Connection& c, const ProcedureCall& call, const QString& goods, const QString& store, const QString& mode, qint64 line)
{
    if (readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() == u"1")
        return kOpened;
    BoundQuery g(c, QStringLiteral("SELECT child FROM gtion WHERE dataid = :g"));
    if (!g.bind(QStringLiteral("g"), goods).exec().next())
        return kNoGoods;
    if (g.value(0).toLongLong() != 0)
        return kGoodsClass;
    BoundQuery s(c, QStringLiteral("SELECT child FROM stion WHERE dataid = :s"));
    if (store.startsWith(QStringLiteral("99999")) || !s.bind(QStringLiteral("s"), store).exec().next() || s.value(0).toLongLong() != 0)
        return kNoStore;
    if (mode == u"M" || mode == u"D") {
        BoundQuery own(c,
                       QStringLiteral(
                           "SELECT 1 FROM qsckgoods WHERE ID = :i AND scid = :g AND ccid = :s AND dcid = '' AND KC_SP_BH <> ''"));
        if (!own.bind(QStringLiteral("i"), line).bind(QStringLiteral("g"), goods).bind(QStringLiteral("s"), store).exec().next())
            return kNoLine;
    }
    if (mode == u"D")
        return 0;
    const std::optional<Decimal> qty = call.decimal(u"@Qty");
    if (!qty || *qty <= Decimal(0, Q))
        return kQuantityNotPositive;
    const QString batch = call.text(u"@KC_SP_BH").trimmed();
    if (batch.isEmpty())
        return kNoBatch;
    BoundQuery twice(c,
                     QStringLiteral("SELECT 1 FROM qsckgoods WHERE scid = :g AND ccid = :s AND dcid = '' AND KC_SP_BH = :b "
                                    "AND KC_SC_RQ = :e AND ID <> :i"));
    twice.bind(QStringLiteral("g"), goods)
        .bind(QStringLiteral("s"), store)
        .bind(QStringLiteral("b"), batch)
        .bind(QStringLiteral("e"), call.text(u"@Goods_RQ").trimmed())
        .bind(QStringLiteral("i"), mode == u"M" ? line : qint64(0));
    return twice.exec().next() ? kBatchTwice : 0;
}

// "@cMode" R lists the opening batches of goods "@szscID" in store
// "@szccID"; A adds one ("@KC_SP_BH", "@Goods_RQ", "@Qty", "@Price",
// "@Total"; a total of 0 is the quantity at the price), M changes line
// "@Orderid", D deletes it. Every call answers the list.
void batchOpening(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = call.text(u"@szscID").trimmed(), store = call.text(u"@szccID").trimmed();
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const qint64 line = call.integer(u"@Orderid");
    if (mode == u"A" || mode == u"M" || mode == u"D") {
        if (const int code = refusal(c, call, goods, store, mode, line); code != 0) {
            call.setResult(openingBatches(c, goods, store));
            call.setReturnValue(code);
            return;
        }
        if (mode == u"D") {
            BoundQuery(c, QStringLiteral("DELETE FROM qsckgoods WHERE ID = :i")).bind(QStringLiteral("i"), line).exec();
        } else {
            const Decimal qty = call.decimal(u"@Qty")->rescaled(Q);
            const Decimal price = call.decimal(u"@Price").value_or(Decimal(0, Q)).rescaled(Q);
            Decimal total = call.decimal(u"@Total").value_or(Decimal(0, M)).rescaled(M);
            if (total.isZero())
                total = qty.multiply(price, M);
            const Decimal unit = total.divide(qty, Q); // the price the amount gives
            BoundQuery w(c,
                         mode == u"A" ? QStringLiteral("INSERT INTO qsckgoods (scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, Qty, Price, Total) "
                                                       "VALUES (:g, :s, '', :b, :e, :q, :p, :t)")
                                      : QStringLiteral("UPDATE qsckgoods SET KC_SP_BH = :b, KC_SC_RQ = :e, Qty = :q, Price = :p, "
                                                       "Total = :t WHERE ID = :i AND scid = :g AND ccid = :s"));
            w.bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("s"), store)
                .bind(QStringLiteral("b"), call.text(u"@KC_SP_BH").trimmed().left(60))
                .bind(QStringLiteral("e"), call.text(u"@Goods_RQ").trimmed().left(10))
                .bind(QStringLiteral("q"), qty.units())
                .bind(QStringLiteral("p"), unit.units())
                .bind(QStringLiteral("t"), total.units());
            if (mode == u"M")
                w.bind(QStringLiteral("i"), line);
            w.exec();
        }
    }
    call.setResult(openingBatches(c, goods, store));
    call.setReturnValue(0);
}

} // namespace

void registerBatchOpening(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_initKC_SP_BH"),
                      .params = {text("@szccID", 25), text("@szscID", 50), text("@Goods_RQ", 10), text("@KC_SP_BH", 60),
                                 param::decimal("@Qty", Q, param::In), param::decimal("@Price", Q, param::In),
                                 param::decimal("@Total", M, param::In), param::integer("@Orderid"), text("@cMode", 1)},
                      .body = batchOpening,
                      .description = QStringLiteral("the opening batches of a goods in a store: listed (R), added (A), changed (M), "
                                                    "deleted (D)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall =
                          [](const ProcedureCall& call) {
                              const QString mode = call.text(u"@cMode").trimmed().toUpper();
                              if (mode != u"A" && mode != u"M" && mode != u"D")
                                  return CallRight{};
                              return eitherRight(call, kStockOpenings, kStockOpeningsList);
                          },
                      .cost = {.columns = {QStringLiteral("Price"), QStringLiteral("Total")}}});
}

} // namespace ledra::db
