// The stock movement summary's figures by goods record number (the
// numbering of "Suc_BB_KC_Bdbase"): the book stock moves of a range per
// goods and bill type ("Suc_BB_BDzz" mode 1), the moves after the range per
// goods (mode 2) and the maintained book stock now ("Suc_BB_BD_3z"). The
// window adds each figure along the goods tree and takes the moves after
// the range back from the stock now for the closing stock.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/BookStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsNumbers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using param::integer;
using param::text;

// The stores a call reads: those under "@szccid", or every real store
// ("00000" or empty; the virtual stores of consignment hold no book stock).
QString storeOf(const ProcedureCall& call)
{
    return treePrefix(call.text(u"@szccid"));
}
QString storeFilter(const QString& store)
{
    return store.isEmpty() ? QStringLiteral("ccid NOT IN ('9999900001', '9999900002', '9999900003')")
                           : QStringLiteral("substr(ccid, 1, length(:w)) = :w2");
}
void bindStore(BoundQuery& q, const QString& store)
{
    if (!store.isEmpty())
        q.bind(QStringLiteral("w"), store).bind(QStringLiteral("w2"), store);
}

QVariant quantity(const QVariant& stored)
{
    return QVariant::fromValue(stored::qty(stored));
}
QVariant amount(const QVariant& stored)
{
    return QVariant::fromValue(stored::money(stored));
}

// "Suc_BB_BDzz": mode 1 a row per goods, bill type and direction of the
// moves dated in the range (REC, billstyle, QTY, TOTAL; received positive,
// issued negative, the cost amount); mode 2 a row per goods of the moves
// dated after the range's end (REC, QTY, TOTAL).
void movesByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = storeOf(call);
    const QString end = requiredText(call, u"@szEndDate");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    if (call.integer(u"@lMode") == 2) {
        BoundQuery q(c,
                     QStringLiteral("SELECT scid, SUM(Qty), SUM(cbTotal) FROM kc_mx WHERE Date > :e AND %1 GROUP BY scid ORDER BY scid")
                         .arg(storeFilter(store)));
        q.bind(QStringLiteral("e"), end);
        bindStore(q, store);
        q.exec();
        DataPacket out({num("REC"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
        while (q.next())
            if (const int rec = numbers.value(q.value(0).toString()); rec > 0)
                out.appendRow({rec, quantity(q.value(1)), amount(q.value(2))});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    BoundQuery q(c,
                 QStringLiteral("SELECT scid, billstyle, CASE WHEN Qty > 0 THEN 1 ELSE 0 END AS side, SUM(Qty), SUM(cbTotal) FROM kc_mx "
                                "WHERE Date >= :f AND Date <= :e AND %1 GROUP BY scid, billstyle, CASE WHEN Qty > 0 THEN 1 ELSE 0 END "
                                "ORDER BY scid, billstyle")
                     .arg(storeFilter(store)));
    q.bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate")).bind(QStringLiteral("e"), end);
    bindStore(q, store);
    q.exec();
    DataPacket out({num("REC"), num("billstyle"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
    while (q.next())
        if (const int rec = numbers.value(q.value(0).toString()); rec > 0)
            out.appendRow({rec, q.value(1).toInt(), quantity(q.value(3)), amount(q.value(4))});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// "Suc_BB_BD_3z": the maintained book stock now per goods (REC, QTY, TOTAL).
void bookStockByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    DataPacket out({num("REC"), dec("QTY", stored::Q), dec("TOTAL", stored::M)});
    forEachBookStock(c, QString(), storeOf(call), [&](const QString& goods, qint64 qty, qint64 total) {
        if (const int rec = numbers.value(goods); rec > 0)
            out.appendRow({rec, QVariant::fromValue(Decimal(qty, stored::Q)), QVariant::fromValue(Decimal(total, stored::M))});
    });
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerStockMovement(Catalogues& c)
{
    const QList<ProcParam> conditions{text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), integer("@lMode"),
                                      text("@Oper_ID", 25)};
    // The amounts are the stock's cost.
    const CostDeclaration cost{.columns = {QStringLiteral("TOTAL")}};
    c.procedures.add({.name = QStringLiteral("Suc_BB_BDzz"),
                      .params = conditions,
                      .body = movesByNumber,
                      .description = QStringLiteral("the book stock moves of a range per goods number and bill type (1) or after it (2)"),
                      .readOnly = true,
                      .cost = cost});
    c.procedures.add({.name = QStringLiteral("Suc_BB_BD_3z"),
                      .params = conditions,
                      .body = bookStockByNumber,
                      .description = QStringLiteral("the maintained book stock now per goods number"),
                      .readOnly = true,
                      .cost = cost});
}

} // namespace ledra::db
