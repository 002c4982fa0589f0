// The partner statement a customer's or supplier's account is reconciled
// with ("Suc_ysyf_wldz"): each bill of the partner on its receivable or
// payable over a date range by its goods rows with their quantity, amount
// and invoiced amount, and the reconciliation group the user gave a row or
// its bill ("Suc_savewldzzuid").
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

// A row's table tag names the side of the partner ledger it is of and
// whether it is a bill (its id the bill's) or a goods row of one (its id the
// row's dj_jlid): the group of a bill row is kept by bill, a goods row's by
// row.
QString tagOf(char side, bool goodsRow)
{
    return QLatin1StringView(goodsRow ? "dly_" : "wl_") + QChar::fromLatin1(side);
}
struct Tag {
    char side = 0;
    bool goodsRow = false;
};
Tag parseTag(const QString& tag)
{
    for (const bool goodsRow : {false, true})
        for (const char side : {'R', 'P'})
            if (tag == tagOf(side, goodsRow))
                return {side, goodsRow};
    return {};
}

// A goods row of a bill as the statement lists it.
struct GoodsRow {
    qint64 id = 0;
    QString unit;
    Decimal qty{0, Q}, price{0, Q}, weight{0, M}, invoiced{0, M};
};

// qtySign: the quantities in the partner's sense (a stock row's sign is the
// store's: a sale goes out, raising a customer's receivable).
QList<GoodsRow> goodsRowsOf(BoundQuery& rows, qint64 dcode, int qtySign)
{
    rows.bind(QStringLiteral("d"), dcode).exec();
    QList<GoodsRow> out;
    while (rows.next()) {
        GoodsRow g;
        g.id = rows.integer(0);
        g.unit = rows.value(1).toString();
        g.qty = Decimal(qtySign * rows.integer(2), Q);
        g.price = Decimal(rows.integer(3), Q);
        const qint64 withTax = rows.integer(4);
        g.weight = Decimal(withTax < 0 ? -withTax : withTax, M);
        g.invoiced = Decimal(rows.integer(5), M);
        out.append(g);
    }
    return out;
}

// The parts of amount the rows take in proportion to their weights, the
// last row the rest (equal parts when no row weighs anything), so that the
// parts add up to the amount exactly.
QList<Decimal> shares(const Decimal& amount, const QList<GoodsRow>& rows)
{
    Decimal all(0, M);
    for (const GoodsRow& g : rows)
        all = (all + g.weight).rescaled(M);
    QList<Decimal> out;
    Decimal given(0, M);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Decimal part(0, M);
        if (i + 1 == rows.size())
            part = (amount - given).rescaled(M);
        else if (all.isZero())
            part = Decimal::mulDiv(amount, Decimal(1, 0), Decimal(rows.size(), 0), M);
        else
            part = Decimal::mulDiv(amount, rows[i].weight, all, M);
        given = (given + part).rescaled(M);
        out.append(part);
    }
    return out;
}

// "Suc_ysyf_wldz" (@cMode "C" a customer's receivable, "S" a supplier's
// payable; @szdcid the partner; @lMode the order: 1 by date, 2 by group
// then date, 3 by bill number; @szBeginDate, @szEndDate): the bills of the
// range on the side (partnerMoves, the openings left out), each by its
// goods rows (base unit, quantity in the partner's sense, price, the goods'
// the row's invoiced amount; the detail column, headed "单据类型", names the bill type), so that a partner's invoice can be matched line
// by line; a bill without goods rows (a receipt, a payment, an adjustment)
// by one row. Each row has Period; ATotal the increase of a receivable or
// the decrease of a payable, DTotal the other; Total the move of the
// statement's balance (the receivable, or the payable for a supplier). A
// bill's amounts are shared among its goods rows in proportion to their
// amounts (with tax where the row has it), the last row taking the rest, so that its rows move
// the balance by exactly the bill's move. The group number is the row's
// own, else its bill's.
void statement(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const bool customer = call.text(u"@cMode").trimmed().toUpper() != u"S";
    const char side = customer ? 'R' : 'P';
    const QString sideText(QChar::fromLatin1(side));
    PartnerMoveFilter filter;
    filter.partner = requiredText(call, u"@szdcid");
    filter.sides = sideText;
    filter.from = requiredDate(call, u"@szBeginDate").toString(QStringLiteral("yyyy-MM-dd"));
    filter.to = requiredDate(call, u"@szEndDate").toString(QStringLiteral("yyyy-MM-dd"));
    const QList<PartnerMove> moves = partnerMoves(call.connection(), filter);

    QHash<qint64, int> billGroups, rowGroups;
    BoundQuery g(call.connection(), QStringLiteral("SELECT dcode, ZU FROM Wldz_zu WHERE Side = :s"));
    g.bind(QStringLiteral("s"), sideText).exec();
    while (g.next())
        billGroups.insert(g.integer(0), int(g.integer(1)));
    BoundQuery rg(call.connection(), QStringLiteral("SELECT dj_jlid, ZU FROM Wldz_zu_mx WHERE Side = :s"));
    rg.bind(QStringLiteral("s"), sideText).exec();
    while (rg.next())
        rowGroups.insert(rg.integer(0), int(rg.integer(1)));

    struct Row {
        const PartnerMove* move;
        GoodsRow goods;
        bool goodsRow;
        Decimal debit, credit;
        int group;
    };
    QList<Row> rows;
    BoundQuery goods(call.connection(),
                     QStringLiteral("SELECT d.dj_jlid, COALESCE(g.unit_mc1, ''), d.qty, d.price,"
                                    " CASE WHEN d.HS_total <> 0 THEN d.HS_total ELSE d.total END,"
                                    " d.KP_total FROM dly d LEFT JOIN gtion g ON g.dataid = d.scid"
                                    " WHERE d.dcode = :d AND d.scid <> '' ORDER BY d.dj_jlid"));
    for (const PartnerMove& m : moves) {
        const QList<GoodsRow> lines = goodsRowsOf(goods, m.dcode, customer ? -1 : 1);
        const int billGroup = billGroups.value(m.dcode);
        if (lines.isEmpty()) {
            rows.append({&m, GoodsRow{}, false, m.debit, m.credit, billGroup});
            continue;
        }
        const QList<Decimal> debits = shares(m.debit, lines), credits = shares(m.credit, lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            rows.append({&m, lines[i], true, debits[i], credits[i], int(rowGroups.value(lines[i].id, billGroup))});
    }
    const int order = int(call.integer(u"@lMode", 1));
    if (order == 2)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.group < b.group; });
    else if (order == 3)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.move->number < b.move->number; });

    // The detail column is headed "单据类型": the bill type's name.
    QHash<int, QString> typeNames;
    BoundQuery types(call.connection(), QStringLiteral("SELECT billstyle, Name FROM Xb_billstyle"));
    types.exec();
    while (types.next())
        typeNames.insert(int(types.integer(0)), types.value(1).toString().trimmed());

    DataPacket out({str("Date", 10), str("Number", 60), str("ZY", 250), num("dCode"), str("Unit", 20), dec("Qty", Q), dec("Price", Q),
                    dec("ATotal", M), dec("DTotal", M), num("Wldz_zu"), dec("Total", M), num("billstyle"), str("Red_Z", 1),
                    str("ZYdetail", 250), str("tableTag", 10), num("Period"), num("dj_jlid"), str("kp_total", 30), dec("QtyReal", Q)});
    for (const Row& r : rows) {
        const PartnerMove& m = *r.move;
        const Decimal net = (r.debit - r.credit).rescaled(M);
        // The balance of a customer's statement is its receivable (debits
        // raise it), a supplier's its payable (credits raise it).
        const Decimal total = customer ? net : (-net).rescaled(M);
        out.appendRow({m.date, m.number, m.summary, m.dcode, r.goods.unit, QVariant::fromValue(r.goods.qty),
                       QVariant::fromValue(r.goods.price), QVariant::fromValue(r.debit), QVariant::fromValue(r.credit), r.group,
                       QVariant::fromValue(total), m.billstyle, m.redZ, typeNames.value(m.billstyle), tagOf(side, r.goodsRow), m.period,
                       r.goodsRow ? r.goods.id : m.dcode, r.goods.invoiced.normalized().toString(), QVariant::fromValue(r.goods.qty)});
    }
    const int count = int(out.rowCount());
    call.setResult(std::move(out));
    call.setReturnValue(count);
}

// "Suc_savewldzzuid" (@ldj_jlid the row's id, @lZU_id the group number
// 1 .. 999999999, @cTableTag the row's tag): stores the group of the bill
// ("wl_R", "wl_P": the id a bill's) or of the goods row ("dly_R", "dly_P":
// a row of a bill) on the side the tag names; 0 done, -1 no such bill or
// row on that side, -2 a group number out of range, -3 a tag of no
// statement.
void saveGroup(ProcedureCall& call)
{
    const Tag tag = parseTag(call.text(u"@cTableTag").trimmed());
    if (tag.side == 0) {
        call.setReturnValue(-3);
        return;
    }
    const qint64 group = call.integer(u"@lZU_id");
    if (group < 1 || group > kLargestGroup) {
        call.setReturnValue(-2);
        return;
    }
    const qint64 id = call.integer(u"@ldj_jlid");
    const QString sideText(QChar::fromLatin1(tag.side));
    BoundQuery bill(call.connection(),
                    tag.goodsRow ? QStringLiteral("SELECT 1 FROM dly d WHERE d.dj_jlid = :d AND d.scid <> '' AND EXISTS (SELECT 1 FROM "
                                                  "wl_mx w WHERE w.dcode = d.dcode AND w.Side = :s AND w.Kind <> 'O')")
                                 : QStringLiteral("SELECT 1 FROM wl_mx WHERE dcode = :d AND Side = :s AND Kind <> 'O'"));
    if (!bill.bind(QStringLiteral("d"), id).bind(QStringLiteral("s"), sideText).exec().next()) {
        call.setReturnValue(-1);
        return;
    }
    BoundQuery(call.connection(),
               tag.goodsRow ? QStringLiteral("INSERT INTO Wldz_zu_mx (Side, dj_jlid, ZU) VALUES (:s, :d, :z)"
                                             " ON CONFLICT (Side, dj_jlid) DO UPDATE SET ZU = excluded.ZU")
                            : QStringLiteral("INSERT INTO Wldz_zu (Side, dcode, ZU) VALUES (:s, :d, :z)"
                                             " ON CONFLICT (Side, dcode) DO UPDATE SET ZU = excluded.ZU"))
        .bind(QStringLiteral("s"), sideText)
        .bind(QStringLiteral("d"), id)
        .bind(QStringLiteral("z"), group)
        .exec();
    call.setReturnValue(0);
}

} // namespace

void registerPartnerReconciliation(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_ysyf_wldz"),
         .params = {text("@cMode", 1), text("@szdcid", 25), integer("@lMode"), text("@szBeginDate", 10), text("@szEndDate", 10),
                    text("@Oper_ID", 25)},
         .body = statement,
         .description = QStringLiteral("a customer's (C) or supplier's (S) statement: each bill of the range on its "
                                       "receivable or payable by its goods rows with quantity, amounts, invoiced amount and group number"),
         .readOnly = true});
    // Two names of the one procedure (the window calls the second).
    for (const char* name : {"Suc_savewldzzuid", "Suc_ysyf_savewldzzuid"})
        c.procedures.add({.name = QString::fromLatin1(name),
                          .params = {integer("@ldj_jlid"), integer("@lZU_id"), text("@cTableTag", 10)},
                          .body = saveGroup,
                          .description = QStringLiteral("stores the reconciliation group of a bill or goods row of a partner statement"),
                          .readOnly = false,
                          .commitRule = CommitRule::returnAtLeast(0),
                          .rightOfCall = [](const ProcedureCall& call) {
                              return CallRight{.changes = true,
                                               .functionRight = parseTag(call.text(u"@cTableTag").trimmed()).side == 'P'
                                                   ? kPayablesQuery
                                                   : kReceivablesQuery};
                          }});
}

} // namespace ledra::db
