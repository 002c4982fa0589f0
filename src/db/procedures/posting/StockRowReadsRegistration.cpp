// Readers of single stock rows: the stock rows of one goods in a store, as
// the stock count adds a goods.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using param::text;

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

// "Suc_BB_onesp" (@szdataid the goods, @szccID the store): the goods' stock
// rows in the store that hold stock (a layer each under cost layers, a row
// per batch under the moving average), oldest first, with the goods'
// names, units and tracking; a goods without stock there answers one line
// of nothing (Orderid 0), so that it can still be counted. -1 an unknown
// goods.
void stockRowsOfOneGoods(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString goods = requiredText(call, u"@szdataid");
    const QString store = call.text(u"@szccID").trimmed();
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM gtion WHERE dataid = :g"));
    if (!known.bind(QStringLiteral("g"), goods).exec().next()) {
        call.setReturnValue(-1);
        return;
    }
    const QList<FieldInfo> fields{str("dataid", 50),   num("Orderid"), str("wh_mc", 66),    str("ACode", 50),    str("Area", 30),
                                  dec("Unit_pec1", Q), dec("Qty", Q),  str("KC_SP_BH", 60), str("KC_SC_RQ", 10), str("unit_mc2", 8),
                                  str("unit_mc1", 8),  str("GG", 20),  str("type", 20),     dec("Total", M),     num("cbsf"),
                                  num("hz_pz"),        num("xlh_pz")};
    const QString goodsColumns = QStringLiteral(
        "g.wh_mc, g.ACode, g.Area, g.Unit_pec1, %1, g.unit_mc2, g.unit_mc1, g.GG, g.Type, %2, g.cbsf, "
        "g.hz_pz, g.xlh_pz FROM gtion g ");
    BoundQuery rows(c,
                    QStringLiteral("SELECT g.dataid, k.ID, ")
                        + goodsColumns.arg(QStringLiteral("k.qty, k.KC_SP_BH, k.KC_SC_RQ"), QStringLiteral("k.total"))
                        + QStringLiteral("JOIN sckgoods k ON k.scid = g.dataid WHERE g.dataid = :g AND k.ccid = :c AND k.dcid = '' "
                                         "AND k.qty <> 0 ORDER BY k.ID"));
    rows.bind(QStringLiteral("g"), goods).bind(QStringLiteral("c"), store).exec();
    DataPacket out = rows.fetchPacket(fields);
    if (out.rowCount() == 0) {
        BoundQuery none(c,
                        QStringLiteral("SELECT g.dataid, 0, ") + goodsColumns.arg(QStringLiteral("0, '', ''"), QStringLiteral("0"))
                            + QStringLiteral("WHERE g.dataid = :g"));
        none.bind(QStringLiteral("g"), goods).exec();
        out = none.fetchPacket(fields);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockRowReads(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_onesp"),
                      .params = {text("@szdataid", 50), text("@szccID", 25)},
                      .body = stockRowsOfOneGoods,
                      .description = QStringLiteral("the stock rows of one goods in a store with its names, units and tracking"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("Total")}}});
}

} // namespace ledra::db
