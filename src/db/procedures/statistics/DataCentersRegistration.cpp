// The data centers' server side: the related-reports menus
// ("suc_datazx_xz", @cMode A2 customers, A3 suppliers, A4 goods, A5 the
// goods' business: rows CAPTION, Fuc_no, ONCLICK, a function caption the
// dispatcher opens; an empty caption a separator) and the business of one
// customer ("suc_datazx_khmx", @szdcid, @cMode 1 to 6, the range): 1 its
// receivable changes bill by bill (the partner ledger as the detail ledger
// reads it), 2 the money collected per bill, 3 its open sales orders, 4 its
// bills not yet settled, 5 the goods it has on order, 6 the goods it
// bought, most first; and the customers' figures ("suc_datazx_kh", the
// range, @cMode 0 per customer what its bills leave to settle, what it paid
// in advance (a receivable below 0 at the end) and what of its bills is
// past their receipt date; 1 what is left to settle, 2 the money
// collected, 3 / 4 the @Rows customers with the most / least sales, 5 / 6
// with the most / least gross margin).
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderFigures.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/receivables/PartnerBalances.h"
#include "db/procedures/receivables/PartnerMoves.h"
#include "db/procedures/receivables/SettlementBills.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"

#include <algorithm>
#include <array>
#include <map>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;
using stored::Q;

// Answers five procedures with lists about customers and suppliers, drawn from posted rows, the
// partner ledger, open orders and bills to settle. partnerBusiness lists what concerns one partner
// and partnerFigures gives one row per partner; a customers flag lets each serve both sides by
// swapping collections for payments, receivables for payables and sales for purchases. @cMode
// picks the source and the columns together, so each branch sets its own fields. Rows that belong
// together are summed in maps before they are sorted and written, and an unknown mode throws,
// except in the menu.
constexpr int kSalesOrder = 151, kPurchaseOrder = 150, kEstimatedStockIn = 161;

struct MenuRow {
    const char16_t* caption; // empty: a separator
    const char16_t* function;
};

// An unknown mode gives the return value -1 and no result, where the other procedures of the data
// centers throw.
void relatedMenu(ProcedureCall& call)
{
    static const std::map<QString, QList<MenuRow>> menus = {
        {QStringLiteral("A2"),
         {{u"客户销售汇总表", u"客户销售汇总表"}, {u"客户回款统计", u"客户回款统计"}, {u"", u""}, {u"客户流水账", u"客户流水账"}}},
        {QStringLiteral("A3"), {{u"供应商进货汇总表", u"供应商进货汇总表"}, {u"", u""}, {u"供应商流水账", u"供应商流水账"}}},
        {QStringLiteral("A4"),
         {{u"商品销售汇总表", u"商品销售汇总表"}, {u"商品进货汇总表", u"商品进货汇总表"}, {u"库存分布表", u"库存分布表"}}},
        {QStringLiteral("A5"), {{u"销售单", u"销售单"}, {u"进货单", u"进货单"}}},
    };
    const auto it = menus.find(call.text(u"@cMode").trimmed().toUpper());
    if (it == menus.end()) {
        call.setReturnValue(-1);
        return;
    }
    DataPacket out({str("CAPTION", 60), num("Fuc_no"), str("ONCLICK", 60)});
    int number = 0;
    // Separators are numbered like the other rows: in menu A2 the empty caption is number 3 and
    // the entry after it number 4.
    for (const MenuRow& r : it->second)
        out.appendRow({QString::fromUtf16(r.caption), ++number, QString::fromUtf16(r.function)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The header facts a list row shows of its bill.
struct Header {
    // A bill without a row in sd_lead keeps these defaults: no number, and "F" in both marks.
    QString number, red = QStringLiteral("F"), reversed = QStringLiteral("F");
};
// Runs one query per call, and its callers call it once per listed bill, so the cost of a list
// grows with its length.
Header headerOf(Connection& c, qint64 dcode)
{
    SqlQuery q(c, QStringLiteral("SELECT Number, Red_Z, RED_ndx FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    Header h;
    if (q.next())
        h = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return h;
}

// Brings a sum to the scale M that the amount fields declare; quantity does the same with Q.
QVariant money(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(M));
}
QVariant quantity(const Decimal& d)
{
    return QVariant::fromValue(d.rescaled(Q));
}

// The goods of a partner's rows of a range (as sold or as bought), the
// largest amount first, under the given field names.
DataPacket goodsOfPartner(Connection& c, RecordNames& names, const SalesRange& range, const QString& partner, const FieldInfo& amountField,
                          const FieldInfo& nameField, const FieldInfo& qtyField, const QList<FieldInfo>& tail)
{
    // The cells written below must follow this order: amount, name, quantity, then the tail.
    DataPacket out(QList<FieldInfo>{amountField, nameField, qtyField} + tail);
    std::map<QString, std::pair<Decimal, Decimal>> byGoods; // quantity, amount
    // Without this test an empty partner would match the posted rows that carry no partner. As it
    // is, the caller gets the fields without rows.
    if (!partner.isEmpty())
        forEachPostedSaleRow(c, range, [&](const SalesRow& r) {
            if (r.partner != partner)
                return;
            // try_emplace sets zeros at the right scales for a goods seen for the first time and
            // leaves existing sums alone.
            auto& [qty, amount] = byGoods.try_emplace(r.goods, Decimal(0, Q), Decimal(0, M)).first->second;
            qty += r.qty;
            amount += r.amount;
        });
    // A map cannot be sorted by its values, hence the copy. It starts in the order of the goods
    // ids, which the stable sort keeps for equal amounts.
    std::vector<std::pair<QString, std::pair<Decimal, Decimal>>> rows(byGoods.begin(), byGoods.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    for (const auto& [goods, figures] : rows) {
        QVariantList cells{money(figures.second), names.goods(goods).name, quantity(figures.first)};
        // The first tail field takes the goods id and the others are filled with "F". With the
        // tail scid, red and reversed a row gets six cells; with an empty tail it ends after
        // three.
        if (!tail.isEmpty())
            cells << goods;
        while (cells.size() < 3 + tail.size())
            cells << QStringLiteral("F");
        out.appendRow(cells);
    }
    return out;
}

// One partner's business: `customers` a customer's ("suc_datazx_khmx"), else a supplier's ("suc_datazx_gysmx").
void partnerBusiness(ProcedureCall& call, bool customers)
{
    // Holds a supplier's id when customers is false. An empty id gives the fields of the chosen
    // mode and no rows.
    const QString customer = call.text(u"@szdcid").trimmed();
    const QString mode = call.text(u"@cMode").trimmed();
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    Connection& c = call.connection();
    RecordNames names(c);
    const FieldInfo red = str("Red_z", 1), reversed = str("red_ndx", 1);
    DataPacket out;
    if (mode == u"1") {
        out = DataPacket({str(QStringLiteral("开单日期"), 10), str(QStringLiteral("单据类型"), 30), str(QStringLiteral("单号"), 60),
                          dec(QStringLiteral("变动金额"), M), num("dCode"), num("billstyle"), red, reversed});
        // A net of -100 on the P side is listed as 100; the R side is listed with its sign
        // unchanged.
        if (!customer.isEmpty())
            // A payable's change in its own sense: a purchase raises it.
            for (const PartnerMove& m :
                 partnerMoves(c, {customer, QString(), customers ? QStringLiteral("R") : QStringLiteral("P"), begin, end}))
                out.appendRow({m.date, names.billType(m.billstyle), m.number, money(customers ? m.net() : -m.net()), m.dcode, m.billstyle,
                               m.redZ, m.redNdx});
    } else if (mode == u"2") {
        out = DataPacket({dec(QStringLiteral("收款金额"), M), str(QStringLiteral("开单日期"), 10), str(QStringLiteral("单号"), 60),
                          str(QStringLiteral("收款类型"), 30), num("dCode"), num("billstyle"), red, reversed});
        struct Paid {
            QString date;
            int billstyle = 0;
            Decimal amount{0, M};
        };
        // Keyed by bill, because one bill can be reported in several parts: parts of 30 and 20
        // with the same dcode become one row of 50.
        std::map<qint64, Paid> byBill;
        // Collections and payments are handed over as the same type, so one callback serves both
        // sides.
        if (!customer.isEmpty())
            (customers ? forEachCollection : forEachPayment)(c, begin, end, [&](const Collection& k) {
                if (k.partner != customer)
                    return;
                Paid& p = byBill[k.dcode];
                p.date = k.date;
                p.billstyle = k.billstyle;
                p.amount += k.amount;
            });
        std::vector<std::pair<qint64, Paid>> rows(byBill.begin(), byBill.end());
        // Dates are compared as text. Bills of the same day stay in the order of their dcode,
        // which the map supplied.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.date < b.second.date; });
        for (const auto& [dcode, p] : rows) {
            const Header h = headerOf(c, dcode);
            out.appendRow({money(p.amount), p.date, h.number, names.billType(p.billstyle), dcode, p.billstyle, h.red, h.reversed});
        }
    } else if (mode == u"5" && !customers) {
        // This branch and the next must stay ahead of the shared ones below: for a supplier, 5 and
        // 6 mean goods bought and goods received at an estimate, while for a customer 5 is goods
        // on order and 6 goods bought.
        out = goodsOfPartner(c, names, {begin, end, QString(), false, true}, customer, dec(QStringLiteral("销售金额"), M),
                             str(QStringLiteral("商品名称"), 66), dec(QStringLiteral("销售数量"), Q), {});
    } else if (mode == u"6" && !customers) {
        // Asks for one bill type through types, where mode 5 above sets the purchase flag instead.
        SalesRange estimated{begin, end};
        estimated.types = {kEstimatedStockIn};
        out = goodsOfPartner(c, names, estimated, customer, dec("Total", M), str("wh_mc", 66), dec("Qty", Q), {});
    } else if (mode == u"3" || mode == u"5") {
        // Modes 3 and 5 read the same open order rows. Mode 3 sums them per order, mode 5 per
        // goods over all orders of the partner.
        const bool byGoods = mode == u"5";
        const int orderStyle = customers ? kSalesOrder : kPurchaseOrder;
        out = byGoods ? DataPacket({str(QStringLiteral("商品名称"), 66), dec(QStringLiteral("在订数量"), Q),
                                    dec(QStringLiteral("在订金额"), M), num("dCode"), red, reversed})
                      : DataPacket({dec(QStringLiteral("未到货金额"), M), str(QStringLiteral("开单日期"), 10),
                                    str(QStringLiteral("单号"), 60), num("dCode"), num("billstyle"), red, reversed});
        if (!customer.isEmpty()) {
            OrderRowConditions conditions;
            conditions.style = orderStyle;
            conditions.begin = begin;
            conditions.end = end;
            conditions.partner = customer;
            BoundQuery q(c, orderRowsWithNames(QStringLiteral("h.Date, h.dcode, d.dj_jlid")));
            conditions.bind(q);
            q.exec();
            // One output row in the making. Its texts and dcode come from the first order row of
            // its key; later rows add only to the quantity and the amount.
            struct Open {
                QString date, number, name;
                qint64 dcode = 0;
                Decimal qty{0, Q}, amount{0, M};
            };
            QList<Open> rows;
            // Maps a key to its position in rows, which keeps the order in which the keys first
            // turn up. A position stays valid when append moves the elements; a stored reference
            // would not.
            QHash<QString, qsizetype> at;
            while (q.next()) {
                const OrderRowFigures f = OrderRowFigures::of(q.value(ocQty), q.value(ocToQty), q.value(ocTotal), q.value(ocTaxedTotal));
                // Rows with nothing open are left out, and negative ones too, so they cannot
                // offset other rows: open quantities of 5 and -2 under one key give 5, not 3.
                if (f.open.isZero() || f.open.isNegative())
                    continue;
                const QString key = byGoods ? q.value(ocGoods).toString() : q.value(ocDcode).toString();
                if (!at.contains(key)) {
                    at.insert(key, rows.size());
                    rows.append({q.value(ocDate).toString(), q.value(ocNumber).toString(), q.value(ocGoodsName).toString(),
                                 q.value(ocDcode).toLongLong()});
                }
                // Taken only after the append above, which may have moved the list.
                Open& o = rows[at.value(key)];
                o.qty += f.open;
                o.amount += f.openAmount;
            }
            for (const Open& o : rows) {
                // A goods row can combine several orders, so it names no bill: dCode is 0 and both
                // marks are "F".
                if (byGoods)
                    out.appendRow({o.name, quantity(o.qty), money(o.amount), 0, QStringLiteral("F"), QStringLiteral("F")});
                else
                    out.appendRow({money(o.amount), o.date, o.number, o.dcode, orderStyle, QStringLiteral("F"), QStringLiteral("F")});
            }
        }
    } else if (mode == u"4") {
        out = DataPacket({dec(QStringLiteral("待结算金额"), M), str(QStringLiteral("开单日期"), 10), str(QStringLiteral("单号"), 60),
                          num("dCode"), num("billstyle"), red, reversed});
        // partnerFigures passes an empty partner to read the bills of all partners, so this test
        // keeps an empty id from listing them all. A negative open amount is listed; only 0 is
        // left out.
        if (!customer.isEmpty())
            for (const BillToSettle& b : billsToSettle(c, customers, customer, begin, end))
                if (!b.open().isZero()) {
                    // Only the two marks are taken from the header, as the bill to settle brings
                    // its own number.
                    const Header h = headerOf(c, b.dcode);
                    out.appendRow({money(b.open()), b.date, b.number, b.dcode, b.billstyle, h.red, h.reversed});
                }
    } else if (mode == u"6") {
        // Only customers get here, since the suppliers' mode 6 was handled above. The tail adds
        // the goods id and the two marks, which the suppliers' lists go without.
        out = goodsOfPartner(c, names, {begin, end}, customer, dec(QStringLiteral("销售金额"), M), str(QStringLiteral("商品名称"), 66),
                             dec(QStringLiteral("销售数量"), Q), {str("scid", 50), red, reversed});
    } else {
        // The name comes from the call's definition because two procedures share this body.
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The partners' figures: `customers` the customers' ("suc_datazx_kh"),
// else the suppliers' ("suc_datazx_gys": 0 what each paid in advance (a
// payable below 0) and what its bills leave to settle, 1 the latter, 2 the
// money paid, 3 / 4 the most / least purchases).
void partnerFigures(ProcedureCall& call, bool customers)
{
    const QString mode = call.text(u"@cMode").trimmed();
    const QString begin = dateCondition(call, u"@szBeginDate"), end = dateCondition(call, u"@szEndDate");
    // Only the rankings use this limit. It defaults to 20, and 0 or a negative number is raised to
    // 1.
    const qint64 rows = std::max<qint64>(1, call.integer(u"@Rows", 20));
    Connection& c = call.connection();
    // The figures per customer id.
    std::map<QString, std::array<Decimal, 3>> figures;
    // The index i is the position of the amount among the output columns, so each branch must fill
    // its slots in the order in which it lists its fields in f. A first call with index 2 and 40
    // leaves 0, 0, 40.
    auto add = [&figures](const QString& customer, int i, const Decimal& v) {
        auto [it, fresh] = figures.try_emplace(customer, std::array<Decimal, 3>{Decimal(0, M), Decimal(0, M), Decimal(0, M)});
        it->second[std::size_t(i)] += v;
    };
    QList<FieldInfo> f;
    // The suppliers' modes are all settled first, ending in a throw for an unknown one, so the
    // branches after that throw serve customers only.
    if (!customers && (mode == u"0" || mode == u"1")) {
        const bool prepaid = mode == u"0";
        if (prepaid) {
            // Only a negative closing balance is an advance, and it is shown as a positive amount:
            // -80 becomes 80, while a closing balance of 80 adds nothing.
            const QHash<QString, SideBalance> balances = sideBalances(c, 'P', begin, end);
            for (auto it = balances.begin(); it != balances.end(); ++it)
                if (it->closing.isNegative())
                    add(it.key(), 0, -it->closing);
        }
        // With the advance in slot 0 the open amount moves to slot 1; in mode 1 it is the only
        // figure and takes slot 0.
        for (const BillToSettle& b : billsToSettle(c, false, QString(), begin, end))
            add(b.partner, prepaid ? 1 : 0, b.open());
        f = prepaid ? QList<FieldInfo>{dec(QStringLiteral("预付金额"), M), dec(QStringLiteral("待结算金额"), M)}
                    : QList<FieldInfo>{dec(QStringLiteral("待结算金额"), M)};
    } else if (!customers && mode == u"2") {
        forEachPayment(c, begin, end, [&](const Collection& k) { add(k.partner, 0, k.amount); });
        f = {dec(QStringLiteral("付款金额"), M)};
    } else if (!customers && (mode == u"3" || mode == u"4")) {
        forEachPostedSale(c, {begin, end, QString(), false, true}, [&](const SalesRow& b) { add(b.partner, 0, b.amount); });
        f = {dec("Total", M)};
    } else if (!customers) {
        throw DbError(QStringLiteral("过程 suc_datazx_gys 不认识参数 @cMode 的值 '%1'。").arg(mode));
    } else if (mode == u"0" || mode == u"1") {
        for (const BillToSettle& b : billsToSettle(c, true, QString(), begin, end)) {
            add(b.partner, 0, b.open());
            // Counts as overdue what is due strictly before the end of the range; a bill due on
            // the end date itself is not included. With no end given, every bill that has a due
            // date and an open amount counts.
            if (!b.dueDate.isEmpty() && (end.isEmpty() || b.dueDate < end) && !b.open().isZero())
                add(b.partner, 2, b.open());
        }
        if (mode == u"0") {
            // The advance comes from the ledger balance and not from the bills, so a customer
            // without any bill to settle can still get a row here.
            const QHash<QString, SideBalance> balances = sideBalances(c, 'R', begin, end);
            for (auto it = balances.begin(); it != balances.end(); ++it)
                if (it->closing.isNegative())
                    add(it.key(), 1, -it->closing);
            f = {dec(QStringLiteral("待结算金额"), M), dec(QStringLiteral("预收金额"), M), dec(QStringLiteral("超期应收款"), M)};
        } else {
            f = {dec(QStringLiteral("待结算金额"), M)};
        }
    } else if (mode == u"2") {
        forEachCollection(c, begin, end, [&](const Collection& k) { add(k.partner, 0, k.amount); });
        f = {dec(QStringLiteral("收款金额"), M)};
    } else if (mode == u"3" || mode == u"4" || mode == u"5" || mode == u"6") {
        const bool margin = mode == u"5" || mode == u"6";
        // The margin is the amount less the cost, so a sale of 100 that cost 70 adds 30. It can be
        // negative, and modes 5 and 6 rank it with its sign.
        forEachPostedSale(c, {begin, end}, [&](const SalesRow& b) { add(b.partner, 0, margin ? b.amount - b.cost : b.amount); });
        f = {margin ? dec(QStringLiteral("销售毛利"), M) : dec("Total", M)};
    } else {
        throw DbError(QStringLiteral("过程 suc_datazx_kh 不认识参数 @cMode 的值 '%1'。").arg(mode));
    }
    // The name and the id follow the amounts in every mode; the width computed below relies on
    // there being exactly two such fields.
    f += {str("wh_mc", 66), str("dataid", 50)};
    // The customers with a figure, by name; the rankings by their figure.
    struct Row {
        QString name, id;
        std::array<Decimal, 3> v;
    };
    QList<Row> list;
    RecordNames names(c);
    for (const auto& [id, v] : figures) {
        // Drops figures without a partner and partners whose amounts are all 0. The ranking of the
        // least therefore starts with partners that have a figure, not with those that had no
        // business in the range.
        if (id.isEmpty() || std::all_of(v.begin(), v.end(), [](const Decimal& d) { return d.isZero(); }))
            continue;
        // Customers and suppliers are both named from ction.
        list.append({names.name("ction", id), id, v});
    }
    // The branches above have already refused unknown modes, so the number is one of 0 to 6 here.
    const bool ranked = mode.toInt() >= 3;
    if (ranked) {
        const bool most = mode == u"3" || mode == u"5";
        // Modes 3 and 5 sort downwards, 4 and 6 upwards. Equal figures stay in the order of the
        // partner ids, as the map delivered them.
        std::stable_sort(list.begin(), list.end(), [most](const Row& a, const Row& b) { return most ? a.v[0] > b.v[0] : a.v[0] < b.v[0]; });
        // The cut must follow the sort; before it, the limit would keep the first ids instead of
        // the top figures.
        if (list.size() > rows)
            list.resize(rows);
    } else {
        // Unranked lists go by partner id and are not cut to @Rows.
        std::stable_sort(list.begin(), list.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    }
    DataPacket out(f);
    // Limits the amounts to the declared columns: a customer's mode 0 has five fields and writes
    // three amounts, while mode 1 has three fields and writes only the first slot.
    const int width = int(f.size()) - 2;
    for (const Row& r : list) {
        QVariantList cells;
        for (int i = 0; i < width; ++i)
            cells.append(money(r.v[std::size_t(i)]));
        cells << r.name << r.id;
        out.appendRow(cells);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerDataCenters(Catalogues& c)
{
    // Only the margin column is declared as cost. Modes 5 and 6 alone return it, so a renamed
    // column there has to be renamed here as well.
    c.procedures.add({.name = QStringLiteral("suc_datazx_kh"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), param::integer("@Rows"), text("@cMode", 1)},
                      .body = [](ProcedureCall& call) { partnerFigures(call, true); },
                      .description = QStringLiteral("the customers' open, advance and overdue amounts, collections and their rankings "
                                                    "by sales and gross margin in a date range"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("销售毛利")}}});
    c.procedures.add({.name = QStringLiteral("suc_datazx_xz"),
                      .params = {text("@cMode", 2)},
                      .body = relatedMenu,
                      .description = QStringLiteral("the related-reports menu of a data center"),
                      .readOnly = true});
    // Takes the same parameters as suc_datazx_gysmx, since one body reads them for both.
    c.procedures.add({.name = QStringLiteral("suc_datazx_khmx"),
                      .params = {text("@szdcid", 50), text("@cMode", 1), text("@szBeginDate", 10), text("@szEndDate", 10)},
                      .body = [](ProcedureCall& call) { partnerBusiness(call, true); },
                      .description = QStringLiteral("one customer's receivable changes, collections, open orders, unsettled bills, "
                                                    "goods on order and goods bought in a date range"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("suc_datazx_gys"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), param::integer("@Rows"), text("@cMode", 1)},
                      .body = [](ProcedureCall& call) { partnerFigures(call, false); },
                      .description = QStringLiteral("the suppliers' prepaid and open amounts, payments and their rankings by purchases "
                                                    "in a date range"),
                      .readOnly = true});
    // @szdcid carries the supplier's id here, under the same parameter name that the customers'
    // procedure uses.
    c.procedures.add({.name = QStringLiteral("suc_datazx_gysmx"),
                      .params = {text("@szdcid", 50), text("@cMode", 1), text("@szBeginDate", 10), text("@szEndDate", 10)},
                      .body = [](ProcedureCall& call) { partnerBusiness(call, false); },
                      .description = QStringLiteral("one supplier's payable changes, payments, open orders, unsettled bills, goods "
                                                    "bought and goods received at an estimated price in a date range"),
                      .readOnly = true});
}

} // namespace ledra::db
