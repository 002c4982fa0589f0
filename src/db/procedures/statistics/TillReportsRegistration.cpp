// The cashier's daily report ("Suc_BB_zycashday"): per cashier (the maker
// of the retail bills 12 and returns 13) the money taken on retail bills
// (after the round-off), the money paid back on returns (negative) and a
// last field 0 that the window fills with the sum, for the stores of a
// warehouse group ("@zdy1", "0" all). The round-off statistics ("Suc_BB_saleZero"): the posted sales
// bills (11) whose amount was rounded off, with what was received.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OrderRows.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeTotals.h"
#include "db/procedures/statistics/PostedSales.h"
#include "db/procedures/statistics/RecordNames.h"

#include <QtCore/QSet>

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;
using stored::M;

// The stores of a warehouse group ("0" or empty: none, every store counts).
std::optional<QSet<QString>> groupStores(Connection& c, const QString& group)
{
    bool ok = false;
    // Text that is not a number leaves ok false and is treated like 0.
    const qint64 id = group.trimmed().toLongLong(&ok);
    if (!ok || id == 0)
        return std::nullopt;
    // A group without rows gives an empty set, not nullopt. The caller must keep the two apart:
    // nullopt lets every store pass, an empty set lets none pass.
    BoundQuery q(c, QStringLiteral("SELECT dataid FROM Xb_ckzumx WHERE zu_ID = :g"));
    q.bind(QStringLiteral("g"), id).exec();
    QSet<QString> stores;
    while (q.next())
        stores.insert(q.value(0).toString());
    return stores;
}

// The first two index the value list of a bill and of a totals row. kFigures is their count and
// sizes those lists, so it must stay last.
enum Figure { kTakings, kRefunds, kFigures };

// Each bill that passes the filters becomes one value list added under its maker; the totals then
// give the rows.
void cashierDay(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    Connection& c = call.connection();
    const std::optional<QSet<QString>> stores = groupStores(c, call.text(u"@zdy1"));
    const QString employees = treeCondition(call.text(u"@szzcid"));
    TreeTotals totals(kFigures);
    forEachTillBill(c, {12, 13}, dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), [&](const TillBill& b) {
        // Without a group the store test is skipped. The employee condition is applied to the
        // maker of the bill, not to its handler.
        if ((stores && !stores->contains(b.store)) || !isUnder(b.maker, employees))
            return;
        // Both figures start at zero and a bill fills just one of them. With a round-off of 0.30,
        // a sale of 100.30 adds 100.00 to the takings, and a return of -100.30 adds -100.00 to the
        // refunds.
        QList<Decimal> v(kFigures, stored::zero());
        // A return's goods are negative as sold; what it pays back is less its round-off.
        v[b.billstyle == 13 ? kRefunds : kTakings] = b.billstyle == 13 ? b.goods + b.roundedOff : b.goods - b.roundedOff;
        totals.add(b.maker, v);
    });
    // Cells are matched to these fields by position, so the order here and in appendRow below must
    // change together.
    DataPacket out({str("dataid", 50), str("ACode", 50), str("wh_mc", 66), dec(QStringLiteral("零售收款"), M),
                    dec(QStringLiteral("退货付款"), M), dec(QStringLiteral("合计"), M)});
    const TreeColumns cashiers{QStringLiteral("etion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}};
    for (const TreeTotals::Row& r : totals.leaves(c, cashiers, QString(), false))
        out.appendRow({r.id, r.record.value(0), r.record.value(1), QVariant::fromValue(r.values[kTakings].rescaled(M)),
                       QVariant::fromValue(r.values[kRefunds].rescaled(M)), QVariant::fromValue(Decimal(0, M))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Lists single bills without totalling them: a bill that passes every filter gives one row, in the
// order forEachTillBill delivers them.
void roundedOffSales(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    // Two parameters name employees: @szzcid filters by the maker and @szzcid2 by the handler. The
    // output keeps them apart too, with the maker in ETypename and the handler in EType2name.
    const QString customer = treeCondition(call.text(u"@szdcid")), maker = treeCondition(call.text(u"@szzcid")),
                  handler = treeCondition(call.text(u"@szzcid2")), department = treeCondition(call.text(u"@szDdataid")),
                  store = treeCondition(call.text(u"@szccid"));
    Connection& c = call.connection();
    // One lookup object serves all bills of the listing.
    RecordNames names(c);
    DataPacket out({num("dCODE"), str("Date", 10), str("number", 60), str("ZY", 250), dec("ATotal", M), dec("Dtotal", M), str("RED_ndx", 1),
                    str("EType2name", 66), str("DTypename", 66), str("ETypename", 66), str("ctionname", 66)});
    forEachTillBill(c, {11}, dateCondition(call, u"@szBeginDate"), dateCondition(call, u"@szEndDate"), [&](const TillBill& b) {
        // Only a round-off of exactly zero drops a bill, so a negative one is listed as well. The
        // five conditions must all hold.
        if (b.roundedOff.isZero() || !isUnder(b.partner, customer) || !isUnder(b.maker, maker) || !isUnder(b.employee, handler)
            || !isUnder(b.department, department) || !isUnder(b.store, store))
            return;
        // ATotal is what was received and Dtotal what was dropped: goods of 205.37 with a
        // round-off of 0.37 give 205.00 and 0.37. RED_ndx is the constant F in every row.
        out.appendRow({b.dcode, b.date, b.number, b.summary, QVariant::fromValue((b.goods - b.roundedOff).rescaled(M)),
                       QVariant::fromValue(b.roundedOff.rescaled(M)), QStringLiteral("F"), names.name("etion", b.employee),
                       names.name("department", b.department), names.name("etion", b.maker), names.name("ction", b.partner)});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerTillReports(Catalogues& c)
{
    // The body reads its parameters by these names, so renaming one means changing both places.
    c.procedures.add({.name = QStringLiteral("Suc_BB_zycashday"),
                      .params = {text("@zdy1", 25), text("@cMode", 1), text("@szzcid", 50), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = cashierDay,
                      .description = QStringLiteral("per cashier the money taken and paid back on posted retail bills and returns in a "
                                                    "date range, for the stores of a warehouse group"),
                      .readOnly = true});
    // The two employee parameters differ only by the final 2, and swapping them would exchange the
    // maker and handler filters without an error.
    c.procedures.add({.name = QStringLiteral("Suc_BB_saleZero"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), text("@szdcid", 50), text("@szzcid", 50),
                                 text("@szzcid2", 50), text("@szDdataid", 50), text("@szccid", 50), text("@Oper_ID", 25)},
                      .body = roundedOffSales,
                      .description = QStringLiteral("the posted sales bills of a date range whose amount was rounded off, with the "
                                                    "amount received and the amount dropped"),
                      .readOnly = true});
}

} // namespace ledra::db
