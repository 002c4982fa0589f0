// The quick goods finder ("Suc_BB_spcx"): the goods' latest purchases
// (read by the goods through its stock moves, newest first) and its book
// stock in the real warehouses, from the maintained stock.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
constexpr int kPurchase = 34;
constexpr int kLatest = 20;

// "@szscid" a goods; "@dQty" answers its book stock. The rows: the bill
// type (jglx), the row's price after discount (agiPrice), date, the bill's
// number (dcode), summary, handler (ENAME), the row's amount and the bill's
// reversal mark, of its latest purchases.
void goodsSearch(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = call.text(u"@szscid").trimmed();
    qint64 stock = 0;
    if (!goods.isEmpty() && goods != u"00000")
        forEachBookStock(c, goods, QStringLiteral(""), [&](const QString& id, qint64 qty, qint64) {
            if (id == goods)
                stock += qty;
        });
    BoundQuery q(
        c,
        QStringLiteral(
            "SELECT COALESCE(s.Name, ''), d.agiprice, m.Date, h.Number, h.ZY, COALESCE(e.wh_mc, ''), d.total, h.RED_ndx FROM kc_mx m "
            "JOIN dly d ON d.dj_jlid = m.dj_jlid JOIN sd_lead h ON h.dcode = m.dcode LEFT JOIN Xb_billstyle s ON s.billstyle = h.billstyle "
            "LEFT JOIN etion e ON e.dataid = h.zcid WHERE m.scid = :g AND m.billstyle = :style ORDER BY m.PostSeq DESC, m.dj_jlid DESC "
            "LIMIT %1")
            .arg(kLatest));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("style"), kPurchase).exec();
    DataPacket out({str("jglx", 30), dec("agiPrice", Q), str("date", 10), str("dcode", 60), str("ZY", 250), str("ENAME", 66),
                    dec("total", M), str("red_ndx", 1)});
    while (q.next())
        out.appendRow({q.value(0), QVariant::fromValue(Decimal(q.value(1).toLongLong(), Q)), q.value(2), q.value(3), q.value(4), q.value(5),
                       QVariant::fromValue(Decimal(q.value(6).toLongLong(), M)), q.value(7)});
    call.setValue(u"@dQty", QVariant::fromValue(Decimal(stock, Q)));
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerGoodsSearch(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_spcx"),
                      .params = {text("@szscid", 50), param::decimal("@dQty", Q)},
                      .body = goodsSearch,
                      .description = QStringLiteral("a goods' latest purchases and its book stock"),
                      .readOnly = true,
                      // What the goods was bought at is its cost.
                      .cost = {.columns = {QStringLiteral("agiPrice"), QStringLiteral("total")}}});
}

} // namespace ledra::db
