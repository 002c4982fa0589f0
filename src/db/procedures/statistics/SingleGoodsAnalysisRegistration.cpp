// The single-goods analysis ("Suc_BB_DPFX"): for one goods the figures of
// the year's posted sales per period (Month1 to Month12, Month0 the year):
// the quantity sold, the sales amount and the gross margin (amount less the
// rows' stored cost), then as fractions the margin rate and the goods'
// share of all sales of the period. It is a cost view: every figure is
// masked without right 1519.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"

#include <array>

namespace ledra::db {
namespace {

using fields::str;
using param::text;

void singleGoods(ProcedureCall& call)
{
    const QString goods = requiredText(call, u"@szscid").trimmed();
    // Per period 1..12 (0 the year): quantity, amount, margin of the goods; amount of all goods.
    struct Month {
        Decimal qty{0, 8}, amount{0, 4}, margin{0, 4}, all{0, 4};
    };
    std::array<Month, 13> months;
    forEachPostedSaleRow(call.connection(), {}, [&](const SalesRow& r) {
        const int p = r.date.isEmpty() ? 0 : QStringView(r.date).mid(5, 2).toInt();
        for (int m : {0, p >= 1 && p <= 12 ? p : 0}) {
            months[m].all += r.amount;
            if (r.goods == goods) {
                months[m].qty += r.qty;
                months[m].amount += r.amount;
                months[m].margin += r.amount - r.cost;
            }
            if (p < 1 || p > 12)
                break; // counted in the year only
        }
    });
    QList<FieldInfo> f{str("Item", 30)};
    for (int m = 0; m <= 12; ++m)
        f.append({QStringLiteral("Month%1").arg(m), FieldType::String, 30});
    DataPacket out(f);
    auto row = [&](const QString& item, auto value) {
        QVariantList cells{item};
        for (const Month& m : months)
            cells.append(value(m));
        out.appendRow(cells);
    };
    auto ratio = [](const Decimal& part, const Decimal& whole) {
        return whole.isZero() ? QStringLiteral("0") : Decimal::mulDiv(part, Decimal(1, 0), whole, 6).toString();
    };
    row(QStringLiteral("销售数量"), [](const Month& m) { return m.qty.rescaled(4).toString(); });
    row(QStringLiteral("销售金额"), [](const Month& m) { return m.amount.rescaled(2).toString(); });
    row(QStringLiteral("销售毛利"), [](const Month& m) { return m.margin.rescaled(2).toString(); });
    row(QStringLiteral("毛利率"), [&](const Month& m) { return ratio(m.margin, m.amount); });
    row(QStringLiteral("销售占比"), [&](const Month& m) { return ratio(m.amount, m.all); });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSingleGoodsAnalysis(Catalogues& c)
{
    QStringList months;
    for (int m = 0; m <= 12; ++m)
        months.append(QStringLiteral("Month%1").arg(m));
    c.procedures.add({.name = QStringLiteral("Suc_BB_DPFX"),
                      .params = {text("@szscid", 50)},
                      .body = singleGoods,
                      .description = QStringLiteral("for one goods per month of the year its quantity sold, sales, gross margin, margin "
                                                    "rate and share of all sales"),
                      .readOnly = true,
                      .cost = {.columns = months}});
}

} // namespace ledra::db
