// The partner statement a customer's or supplier's account is reconciled
// with ("Suc_ysyf_wldz"): each bill of the partner on its receivable or
// payable over a date range with its quantity, amount and invoiced amount,
// and the reconciliation group the user gave it ("Suc_savewldzzuid").
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/receivables/PartnerMoves.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;
constexpr int Q = Decimal::kQuantityScale;
constexpr int kReceivablesQuery = 3253; // 应收账款查询
constexpr int kPayablesQuery = 3254;    // 应付账款查询
constexpr qint64 kLargestGroup = 999999999;

using fields::dec;
using fields::num;
using fields::str;

// A row's table tag names the side of the partner ledger it is of.
QString tagOf(char side)
{
    return side == 'R' ? QStringLiteral("wl_R") : QStringLiteral("wl_P");
}
char sideOfTag(const QString& tag)
{
    if (tag == u"wl_R")
        return 'R';
    if (tag == u"wl_P")
        return 'P';
    return 0;
}

// What the goods rows of a bill hold: the quantity, one unit and price when
// the bill has a single row, the invoiced amount.
struct BillGoods {
    Decimal qty{0, Q}, price{0, Q}, invoiced{0, M};
    int rows = 0;
    int unit = 0;
};

// "Suc_ysyf_wldz" (@cMode "C" a customer's receivable, "S" a supplier's
// payable; @szdcid the partner; @lMode the order: 1 by date, 2 by group
// then date, 3 by bill number; @szBeginDate, @szEndDate): one row per bill
// of the range on the side (partnerMoves, the openings left out), each
// with Period; ATotal the increase of a receivable or the decrease of a
// payable, DTotal the other; Total the move of the statement's balance (the
// receivable, or the payable for a supplier); the group number; the
// goods' quantity (QtyReal the same; positive for what raised the
// balance), the bill type's name (ZYdetail) and the invoiced amount.
void statement(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const bool customer = call.text(u"@cMode").trimmed().toUpper() != u"S";
    const char side = customer ? 'R' : 'P';
    PartnerMoveFilter filter;
    filter.partner = requiredText(call, u"@szdcid");
    filter.sides = QString(QChar::fromLatin1(side));
    filter.from = requiredDate(call, u"@szBeginDate").toString(QStringLiteral("yyyy-MM-dd"));
    filter.to = requiredDate(call, u"@szEndDate").toString(QStringLiteral("yyyy-MM-dd"));
    QList<PartnerMove> moves = partnerMoves(call.connection(), filter);

    QHash<qint64, int> groups;
    BoundQuery g(call.connection(), QStringLiteral("SELECT dcode, ZU FROM Wldz_zu WHERE Side = :s"));
    g.bind(QStringLiteral("s"), QString(QChar::fromLatin1(side))).exec();
    while (g.next())
        groups.insert(g.integer(0), int(g.integer(1)));

    QHash<qint64, BillGoods> goods;
    BoundQuery rows(call.connection(), QStringLiteral("SELECT unit, qty, price, KP_total FROM dly WHERE dcode = :d AND scid <> ''"));
    for (const PartnerMove& m : moves) {
        BillGoods& b = goods[m.dcode];
        rows.bind(QStringLiteral("d"), m.dcode).exec();
        while (rows.next()) {
            ++b.rows;
            b.unit = int(rows.integer(0));
            // Stock sees a sale as goods going out (a negative quantity); the
            // statement counts what the bill raised its balance by: a sale's
            // or a purchase's quantity positive, a return's negative.
            const Decimal moved(rows.integer(1), Q);
            b.qty = (customer ? b.qty - moved : b.qty + moved).rescaled(Q);
            b.price = Decimal(rows.integer(2), Q);
            b.invoiced = (b.invoiced + Decimal(rows.integer(3), M)).rescaled(M);
        }
    }
    const int order = int(call.integer(u"@lMode", 1));
    if (order == 2)
        std::stable_sort(moves.begin(), moves.end(),
                         [&](const PartnerMove& a, const PartnerMove& b) { return groups.value(a.dcode) < groups.value(b.dcode); });
    else if (order == 3)
        std::stable_sort(moves.begin(), moves.end(), [](const PartnerMove& a, const PartnerMove& b) { return a.number < b.number; });

    // The detail column is headed "单据类型": the bill type's name.
    QHash<int, QString> typeNames;
    BoundQuery types(call.connection(), QStringLiteral("SELECT billstyle, Name FROM Xb_billstyle"));
    types.exec();
    while (types.next())
        typeNames.insert(int(types.integer(0)), types.value(1).toString().trimmed());

    DataPacket out({str("Date", 10), str("Number", 60), str("ZY", 250), num("dCode"), str("Unit", 20), dec("Qty", Q), dec("Price", Q),
                    dec("ATotal", M), dec("DTotal", M), num("Wldz_zu"), dec("Total", M), num("billstyle"), str("Red_Z", 1),
                    str("ZYdetail", 250), str("tableTag", 10), num("Period"), num("dj_jlid"), str("kp_total", 30), dec("QtyReal", Q)});
    for (const PartnerMove& m : moves) {
        const BillGoods& b = goods.value(m.dcode);
        // The balance of a customer's statement is its receivable (debits
        // raise it), a supplier's its payable (credits raise it).
        const Decimal total = customer ? m.net() : (-m.net()).rescaled(M);
        out.appendRow({m.date, m.number, m.summary, m.dcode, b.rows == 1 ? QString::number(b.unit) : QString(), QVariant::fromValue(b.qty),
                       QVariant::fromValue(b.rows == 1 ? b.price : Decimal(0, Q)), QVariant::fromValue(m.debit),
                       QVariant::fromValue(m.credit), groups.value(m.dcode), QVariant::fromValue(total), m.billstyle, m.redZ,
                       typeNames.value(m.billstyle), tagOf(side), m.period, m.dcode, b.invoiced.normalized().toString(),
                       QVariant::fromValue(b.qty)});
    }
    const int count = int(out.rowCount());
    call.setResult(std::move(out));
    call.setReturnValue(count);
}

// "Suc_savewldzzuid" (@ldj_jlid the row's id, @lZU_id the group number
// 1 .. 999999999, @cTableTag the row's tag): stores the bill's group on the
// side the tag names; 0 done, -1 no such bill on that side, -2 a group
// number out of range, -3 a tag of no statement.
void saveGroup(ProcedureCall& call)
{
    const char side = sideOfTag(call.text(u"@cTableTag").trimmed());
    if (side == 0) {
        call.setReturnValue(-3);
        return;
    }
    const qint64 group = call.integer(u"@lZU_id");
    if (group < 1 || group > kLargestGroup) {
        call.setReturnValue(-2);
        return;
    }
    const qint64 dcode = call.integer(u"@ldj_jlid");
    const QString sideText(QChar::fromLatin1(side));
    BoundQuery bill(call.connection(), QStringLiteral("SELECT 1 FROM wl_mx WHERE dcode = :d AND Side = :s AND Kind <> 'O'"));
    if (!bill.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("s"), sideText).exec().next()) {
        call.setReturnValue(-1);
        return;
    }
    BoundQuery(call.connection(),
               QStringLiteral(
                   "INSERT INTO Wldz_zu (Side, dcode, ZU) VALUES (:s, :d, :z) ON CONFLICT (Side, dcode) DO UPDATE SET ZU = excluded.ZU"))
        .bind(QStringLiteral("s"), sideText)
        .bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("z"), group)
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerPartnerReconciliation(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_ysyf_wldz"),
                      .params = {text("@cMode", 1), text("@szdcid", 25), integer("@lMode"), text("@szBeginDate", 10),
                                 text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = statement,
                      .description = QStringLiteral("a customer's (C) or supplier's (S) statement: each bill of the range on its "
                                                    "receivable or payable with quantity, amounts, invoiced amount and group number"),
                      .readOnly = true});
    // Two names of the one procedure (the window calls the second).
    for (const char* name : {"Suc_savewldzzuid", "Suc_ysyf_savewldzzuid"})
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = {integer("@ldj_jlid"), integer("@lZU_id"), text("@cTableTag", 10)},
                          .body = saveGroup,
                          .description = QStringLiteral("stores the reconciliation group of a bill of a partner statement"),
                          .readOnly = false,
                          .commitRule = CommitRule::returnAtLeast(0),
                          .rightOfCall = [](const ProcedureCall& call) {
                              return CallRight{.changes = true,
                                               .functionRight = call.text(u"@cTableTag").trimmed() == u"wl_P" ? kPayablesQuery
                                                                                                              : kReceivablesQuery};
                          }});
}

} // namespace ledra::db
