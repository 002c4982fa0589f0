// The settlement query of shipped goods ("Suc_BB_fhjscx"): per customer,
// or per class of customers, the shipped goods at price (the partner's F
// side) over a period and the cost of what is still with the customer.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QMap>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

enum Amount { Opening, BroughtForward, Shipped, Settled, Cost, kAmounts };

struct PartnerRow {
    QString id, code, name;
    int child = 0;
    Decimal amount[kAmounts];
};

// "@cMode" "B" one level of the partner tree under "@szdcid" (a class sums
// the partners under it), "L" every partner under it; "@szdcid" "00000" or
// empty the top; "@szBeginDate" / "@szEndDate" the period; "@lMode" and
// "@Oper_ID" as the window sends them. QICHUTOTAL the opening shipped at
// price, LastRemainIng that plus the moves before the period, CJ_TOTAL
// what the period shipped (shipments, their returns and price
// adjustments), JSTOTAL what its settlements took, BALANCETOTAL what is
// left at its end, CBTOTAL the cost of the goods still with the customer
// at its end (the opening at cost plus the moves of the shipped store).
void shippedGoodsSettlement(ProcedureCall& call)
{
    Connection& c = call.connection();
    QString parent = call.text(u"@szdcid").trimmed();
    if (parent.isEmpty())
        parent = QStringLiteral("00000");
    const bool list = call.text(u"@cMode").trimmed().toUpper() == u"L";
    const QString begin = requiredText(call, u"@szBeginDate");
    const QString end = requiredText(call, u"@szEndDate");
    callerOperator(call, u"@Oper_ID");
    const QString under = treePrefix(parent);

    QList<PartnerRow> rows;
    BoundQuery partners(c,
                        list
                            ? QStringLiteral("SELECT dataid, ACode, wh_mc, child FROM ction WHERE deled = 0 AND child = 0 "
                                             "AND substr(dataid, 1, length(:p)) = :p2 AND dataid <> :p3 ORDER BY dataid")
                            : QStringLiteral("SELECT dataid, ACode, wh_mc, child FROM ction WHERE deled = 0 AND Pid = :p ORDER BY dataid"));
    if (list)
        partners.bind(QStringLiteral("p"), under).bind(QStringLiteral("p2"), under).bind(QStringLiteral("p3"), parent);
    else
        partners.bind(QStringLiteral("p"), parent);
    partners.exec();
    while (partners.next()) {
        PartnerRow r;
        r.id = partners.value(0).toString();
        r.code = partners.value(1).toString();
        r.name = partners.value(2).toString();
        r.child = partners.value(3).toInt();
        for (Decimal& a : r.amount)
            a = Decimal(0, M);
        rows.append(r);
    }
    QMap<QString, int> byId;
    for (int i = 0; i < rows.size(); ++i)
        byId.insert(rows[i].id, i);
    // Adds an amount of a partner to the row it lies under.
    auto add = [&](const QString& dcid, Amount kind, qint64 units) {
        const int row = rowUnder(byId, dcid);
        if (row < 0)
            return;
        Decimal& a = rows[row].amount[kind];
        a = (a + Decimal(units, M)).rescaled(M);
    };

    BoundQuery openings(c,
                        QStringLiteral(
                            "SELECT dataid, FC_SPJ00, FC_SP00 FROM ction WHERE child = 0 AND substr(dataid, 1, length(:p)) = :p2"));
    openings.bind(QStringLiteral("p"), under).bind(QStringLiteral("p2"), under).exec();
    while (openings.next()) {
        add(openings.value(0).toString(), Opening, openings.value(1).toLongLong());
        add(openings.value(0).toString(), BroughtForward, openings.value(1).toLongLong());
        add(openings.value(0).toString(), Cost, openings.value(2).toLongLong());
    }
    BoundQuery moves(c,
                     QStringLiteral("SELECT dcid, SUM(CASE WHEN Date < :b THEN Amount ELSE 0 END), "
                                    "SUM(CASE WHEN Date >= :b2 AND Date <= :e AND billstyle <> 24 THEN Amount ELSE 0 END), "
                                    "SUM(CASE WHEN Date >= :b3 AND Date <= :e2 AND billstyle = 24 THEN -Amount ELSE 0 END) "
                                    "FROM wl_mx WHERE Side = 'F' AND substr(dcid, 1, length(:p)) = :p2 GROUP BY dcid"));
    moves.bind(QStringLiteral("b"), begin)
        .bind(QStringLiteral("b2"), begin)
        .bind(QStringLiteral("e"), end)
        .bind(QStringLiteral("b3"), begin)
        .bind(QStringLiteral("e2"), end)
        .bind(QStringLiteral("p"), under)
        .bind(QStringLiteral("p2"), under)
        .exec();
    while (moves.next()) {
        add(moves.value(0).toString(), BroughtForward, moves.value(1).toLongLong());
        add(moves.value(0).toString(), Shipped, moves.value(2).toLongLong());
        add(moves.value(0).toString(), Settled, moves.value(3).toLongLong());
    }
    BoundQuery cost(c,
                    QStringLiteral("SELECT dcid, SUM(cbTotal) FROM kc_mx WHERE ccid = '9999900001' AND Date <= :e "
                                   "AND substr(dcid, 1, length(:p)) = :p2 GROUP BY dcid"));
    cost.bind(QStringLiteral("e"), end).bind(QStringLiteral("p"), under).bind(QStringLiteral("p2"), under).exec();
    while (cost.next())
        add(cost.value(0).toString(), Cost, cost.value(1).toLongLong());

    DataPacket out({str("ACODE", 50), str("wh_mc", 66), dec("QICHUTOTAL", M), dec("LastRemainIng", M), dec("CJ_TOTAL", M),
                    dec("JSTOTAL", M), dec("BALANCETOTAL", M), dec("CBTOTAL", M), str("dcid", 25), num("child")});
    for (const PartnerRow& r : rows) {
        const Decimal balance = (r.amount[BroughtForward] + r.amount[Shipped] - r.amount[Settled]).rescaled(M);
        out.appendRow({r.code, r.name, QVariant::fromValue(r.amount[Opening]), QVariant::fromValue(r.amount[BroughtForward]),
                       QVariant::fromValue(r.amount[Shipped]), QVariant::fromValue(r.amount[Settled]), QVariant::fromValue(balance),
                       QVariant::fromValue(r.amount[Cost]), r.id, r.child});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerShippedGoodsReads(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_fhjscx"),
                      .params = {text("@cMode", 1), integer("@lMode"), text("@szdcid", 25), text("@Oper_ID", 25), text("@szBeginDate", 10),
                                 text("@szEndDate", 10)},
                      .body = shippedGoodsSettlement,
                      .description = QStringLiteral(
                          "the shipped goods of each customer or class at price over a period, settled and left, with their cost"),
                      .readOnly = true,
                      .cost = {.columns = {QStringLiteral("CBTOTAL")}}});
}

} // namespace ledra::db
