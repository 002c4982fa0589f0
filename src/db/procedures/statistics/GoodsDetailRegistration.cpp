// The purchase and sales detail tables ("Suc_BB_spmx1"): the goods lines of
// the posted purchases ("@zdy1" 6) or sales ("@zdy1" 4) of a range under
// the partner, goods, store, department and employee patterns, ordered by
// the grouping "@cMode" (P goods, B partner, E employee, K store, D
// department, H brand) so that the client adds a subtotal per group;
// "@lMode" 1 one line per goods within each group. A pattern is "%" (all)
// or an id followed by "%" (the id and everything under it); it is read
// as that prefix, never as SQL. Only the bill types the operator chose for
// the table (czypz, function type 6 or 4) are read.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/procedures/bills/BillTypeChoice.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/CostMask.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"
#include "db/procedures/statistics/SalePriceMask.h"

#include <algorithm>
#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;
using stored::M;
using stored::Q;

// The prefix a pattern stands for ("" all).
QString patternPrefix(const ProcedureCall& call, QStringView name)
{
    QString p = call.text(name).trimmed();
    if (p.endsWith(u'%'))
        p.chop(1);
    return p == u"00000" ? QString() : p;
}

struct Line {
    SalesRow row;
    QString group;
};

void goodsDetail(ProcedureCall& call)
{
    const QString op = callerOperator(call, u"@Oper_ID");
    const QString side = call.text(u"@zdy1").trimmed();
    if (side != u"6" && side != u"4")
        throw DbError(QStringLiteral("过程 %1 不认识参数 @zdy1 的值 '%2'。").arg(call.definition().name, side));
    const bool purchases = side == u"6";
    const QString grouping = call.text(u"@cMode").trimmed().toUpper();
    if (grouping.size() != 1 || !QStringLiteral("PBEKDH").contains(grouping))
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, grouping));
    const QChar g = grouping.at(0);
    const bool perGoods = call.integer(u"@lMode") == 1;
    const QString partner = patternPrefix(call, u"@dcID"), store = patternPrefix(call, u"@ccID"),
                  department = patternPrefix(call, u"@Ddataid"), employee = patternPrefix(call, u"@zcID");
    Connection& c = call.connection();
    RecordNames names(c);
    QList<Line> lines;
    SalesRange range{dateCondition(call, u"@szStartDate"), dateCondition(call, u"@szStopDate"), patternPrefix(call, u"@scID"), true,
                     purchases};
    // The bill types the operator chose for the table (单据配置); none chosen shows nothing.
    const QList<int> chosen = chosenBillTypes(c, op, purchases ? 6 : 4);
    forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
        if (!chosen.contains(r.billstyle))
            return;
        if (!isUnder(r.partner, partner) || !isUnder(r.store, store) || !isUnder(r.department, department)
            || !isUnder(r.employee, employee))
            return;
        const QString group = g == u'P' ? r.goods
            : g == u'B'                 ? r.partner
            : g == u'E'                 ? r.employee
            : g == u'K'                 ? r.store
            : g == u'D'                 ? r.department
                                        : names.goods(r.goods).brand;
        lines.append({r, group});
    });
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.group, a.row.date, a.row.dcode, a.row.rowId) < std::tie(b.group, b.row.date, b.row.dcode, b.row.rowId);
    });
    if (perGoods) { // one line per goods of a group, its amounts summed
        QList<Line> summed;
        std::map<std::pair<QString, QString>, qsizetype> at;
        for (const Line& l : lines) {
            const auto key = std::pair{l.group, l.row.goods};
            const auto it = at.find(key);
            if (it == at.end()) {
                at.emplace(key, summed.size());
                summed.append(l);
                continue;
            }
            SalesRow& s = summed[it->second].row;
            s.qty += l.row.qty;
            s.amount += l.row.amount;
            s.cost += l.row.cost;
            s.taxIncluded += l.row.taxIncluded;
        }
        for (Line& l : summed) { // the prices of the sums
            SalesRow& s = l.row;
            s.price = s.qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(s.amount, Decimal(1, 0), s.qty, Q);
            s.taxPrice = s.qty.isZero() ? Decimal(0, Q) : Decimal::mulDiv(s.taxIncluded, Decimal(1, 0), s.qty, Q);
        }
        lines = summed;
    }
    DataPacket out({str("Date", 10),    str("Number", 60), str("ZY", 250),      str("vwh_mc", 40),  str("pUnit", 8), dec("Qty", Q),
                    dec("price", Q),    dec("Total", M),   dec("HS_PRICE", Q),  dec("CJ_total", M), dec("MaoLi", M), dec("Rate", M),
                    str("scid", 50),    str("PACode", 50), str("Pwh_mc", 66),   str("GG", 20),      str("Type", 20), str("pArea", 30),
                    str("dcid", 25),    str("bwh_mc", 66), str("Brdataid", 25), str("Brwh_mc", 66), str("zcid", 25), str("ewh_mc", 66),
                    str("Ddataid", 25), str("dwh_mc", 66), str("ccid", 25),     str("kwh_mc", 66),  num("dCode"),    num("billstyle"),
                    str("RED_Z", 1)});
    const bool bills = !perGoods;
    for (const Line& l : lines) {
        const SalesRow& r = l.row;
        const RecordNames::Goods& goods = names.goods(r.goods);
        // A purchase has no margin; a sale's is its amount less its stored cost.
        const Decimal margin = purchases ? Decimal(0, M) : (r.amount - r.cost).rescaled(M);
        const Decimal rate = r.amount.isZero() ? Decimal(0, M) : Decimal::mulDiv(margin, Decimal(1, 0), r.amount, M);
        out.appendRow({bills ? r.date : QString(),
                       bills ? r.number : QString(),
                       bills ? r.summary : QString(),
                       bills ? names.billType(r.billstyle) : QString(),
                       goods.unit,
                       QVariant::fromValue(r.qty.rescaled(Q)),
                       QVariant::fromValue(r.price.rescaled(Q)),
                       QVariant::fromValue(r.amount.rescaled(M)),
                       QVariant::fromValue(r.taxPrice.rescaled(Q)),
                       QVariant::fromValue(r.taxIncluded.rescaled(M)),
                       QVariant::fromValue(margin),
                       QVariant::fromValue(rate),
                       r.goods,
                       goods.code,
                       goods.name,
                       goods.spec,
                       goods.model,
                       goods.origin,
                       r.partner,
                       names.name("ction", r.partner),
                       goods.brand,
                       names.name("Q_PP", goods.brand),
                       r.employee,
                       names.name("etion", r.employee),
                       r.department,
                       names.name("department", r.department),
                       r.store,
                       names.name("stion", r.store),
                       bills ? QVariant(r.dcode) : QVariant(),
                       bills ? QVariant(r.billstyle) : QVariant(),
                       r.red ? QStringLiteral("T") : QStringLiteral("F")});
    }
    // What a purchase cost is cost; a sale's margin comes of its cost; a sale's price is the sales price.
    const CallerInfo& caller = call.caller();
    if (!seesCost(c, caller))
        out = maskCostColumns(out,
                              purchases ? QStringList{QStringLiteral("price"), QStringLiteral("Total"), QStringLiteral("HS_PRICE"),
                                                      QStringLiteral("CJ_total")}
                                        : QStringList{QStringLiteral("MaoLi"), QStringLiteral("Rate")});
    if (!purchases)
        maskSalePrices(call, out, {QStringLiteral("price"), QStringLiteral("HS_PRICE")});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerGoodsDetail(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_BB_spmx1"),
         .params = {integer("@lMode"), text("@cMode", 1), text("@dcID", 51), text("@scID", 51), text("@ccID", 51), text("@Ddataid", 51),
                    text("@zcID", 51), text("@szStartDate", 10), text("@szStopDate", 10), text("@Oper_ID", 25), text("@zdy1", 10)},
         .body = goodsDetail,
         .description = QStringLiteral("the goods lines of posted purchases or sales in a date range under partner, goods, "
                                       "store, department and employee, ordered by a grouping (or one line per goods)"),
         .readOnly = true});
}

} // namespace ledra::db
