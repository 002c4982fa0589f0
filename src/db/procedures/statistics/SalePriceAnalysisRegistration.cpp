// The sales price analysis ("Suc_BB_salepricefx"): for one goods per
// customer (@cMode P1 the customers, P2 the sales lines) or for one
// customer per goods (B1 the goods, B2 the lines) of a date range. The
// lines carry the stored quantity (a sale negative) and the price after
// discount, each customer's (goods') lines in ascending price; the window
// finds the extremes and the totals. The prices are masked without the
// sales price right.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"
#include "db/procedures/statistics/SalePriceMask.h"

#include <algorithm>

namespace ledra::db {
namespace {

using fields::dec;
using fields::str;
using param::text;
using stored::Q;

void salePriceAnalysis(ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    if (mode != u"P1" && mode != u"P2" && mode != u"B1" && mode != u"B2")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    const bool byCustomer = mode.startsWith(u'P'); // one goods, a row per customer
    const QString goods = treeCondition(call.text(u"@scid")), customer = treeCondition(call.text(u"@dcid"));
    Connection& c = call.connection();
    QList<SalesRow> lines;
    forEachPostedSaleRow(c, {dateCondition(call, u"@szStartDate"), dateCondition(call, u"@szStopDate"), byCustomer ? goods : QString()},
                         [&](const SalesRow& r) {
                             if (byCustomer || customer.isEmpty() || r.partner.startsWith(customer))
                                 lines.append(r);
                         });
    auto keyOf = [byCustomer](const SalesRow& r) -> const QString& { return byCustomer ? r.partner : r.goods; };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const SalesRow& a, const SalesRow& b) { return keyOf(a) != keyOf(b) ? keyOf(a) < keyOf(b) : a.price < b.price; });
    if (mode.endsWith(u'2')) {
        DataPacket out({str("dcid", 25), str("scid", 50), dec("Qty", Q), dec("agiPrice", Q), str("Date", 10)});
        for (const SalesRow& r : lines)
            out.appendRow(
                {r.partner, r.goods, QVariant::fromValue((-r.qty).rescaled(Q)), QVariant::fromValue(r.price.rescaled(Q)), r.date});
        maskSalePrices(call, out, {QStringLiteral("agiPrice")});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    RecordNames names(c);
    DataPacket out(byCustomer ? QList<FieldInfo>{str("dataid", 50), str("ACODE", 50), str("wh_mc", 66)}
                              : QList<FieldInfo>{str("dataid", 50), str("ACODE", 50), str("wh_mc", 66), str("GG", 20), str("TYPE", 20),
                                                 str("AREA", 30)});
    QString last;
    for (const SalesRow& r : lines) {
        const QString& id = keyOf(r);
        if (id == last)
            continue;
        last = id;
        if (byCustomer) {
            BoundQuery q(c, QStringLiteral("SELECT ACode FROM ction WHERE dataid = :d"));
            q.bind(QStringLiteral("d"), id).exec();
            out.appendRow({id, q.next() ? q.value(0).toString() : QString(), names.name("ction", id)});
        } else {
            const RecordNames::Goods& g = names.goods(id);
            out.appendRow({id, g.code, g.name, g.spec, g.model, g.origin});
        }
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerSalePriceAnalysis(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_salepricefx"),
         .params = {text("@dcid", 50), text("@scid", 50), text("@szStartDate", 10), text("@szStopDate", 10), text("@cMode", 2)},
         .body = salePriceAnalysis,
         .description = QStringLiteral("the customers of a goods or the goods of a customer with their posted sales lines "
                                       "of a date range in ascending price"),
         .readOnly = true});
}

} // namespace ledra::db
