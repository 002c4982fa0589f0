// The warehouse change table of physical stock: the goods tree numbered
// row by row ("Suc_BB_KC_Bdbase"), the physical moves of a store by those
// numbers ("Suc_BB_KC_swstion") and its physical stock now
// ("Suc_BB_KC_swsckgoods"). The window adds each quantity along the tree
// and takes the moves after the range back from the stock now.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsNumbers.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

#include <QtCore/QHash>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int Q = Decimal::kQuantityScale;

using fields::dec;
using fields::num;
using fields::str;

QString requiredStore(const ProcedureCall& call)
{
    const QString store = treePrefix(call.text(u"@szccid"));
    if (store.isEmpty())
        throw DbError(QStringLiteral("请选择仓库。"));
    return store;
}

// "Suc_BB_KC_Bdbase": the goods tree, a row per record with its number
// (REC) and its parent's (F_jlid, 0 at the top).
void numberedGoodsTree(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT ACode, wh_mc, unit_mc1, Area, GG, Type, dataid, child, Pid FROM gtion WHERE deled = 0 ORDER BY dataid"));
    q.exec();
    DataPacket out({num("REC"), str("ACODE", 50), str("wh_mc", 66), str("UNIT_mc1", 8), str("AREA", 30), str("GG", 20), str("TYPE", 20),
                    str("dataid", 50), num("F_jlid"), num("child"), str("PID", 50)});
    while (q.next()) {
        const QString id = q.value(6).toString();
        const QString parent = q.value(8).toString();
        out.appendRow({numbers.value(id), q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), id,
                       numbers.value(parent, 0), q.value(7), parent.isEmpty() ? QStringLiteral("00000") : parent});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// Rows of (REC, QTY) from a query answering goods id and quantity.
DataPacket numberedQuantities(BoundQuery& q, const QHash<QString, int>& numbers)
{
    DataPacket out({num("REC"), dec("QTY", Q)});
    while (q.next())
        if (const int rec = numbers.value(q.value(0).toString()); rec > 0)
            out.appendRow({rec, QVariant::fromValue(Decimal(q.value(1).toLongLong(), Q))});
    return out;
}

// "Suc_BB_KC_swstion" (@szccid the store and those under it, the range,
// @lMode 1 the physical moves in the range, 2 those after it): a row per
// goods with its signed quantity (+ received, - issued) by number.
void physicalMovesByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = requiredStore(call);
    const int mode = int(call.integer(u"@lMode"));
    const QString end = requiredText(call, u"@szEndDate");
    const QHash<QString, int> numbers = goodsRecordNumbers(c);
    if (mode == 2) {
        BoundQuery q(c,
                     QStringLiteral("SELECT scid, SUM(Qty) FROM sw_mx WHERE substr(ccid, 1, length(:c)) = :c2 AND Date > :e "
                                    "GROUP BY scid ORDER BY scid"));
        q.bind(QStringLiteral("c"), store).bind(QStringLiteral("c2"), store).bind(QStringLiteral("e"), end).exec();
        call.setResult(numberedQuantities(q, numbers));
    } else {
        // What the range brought in and what it took out, a row each.
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT scid, SUM(CASE WHEN Qty > 0 THEN Qty ELSE 0 END), SUM(CASE WHEN Qty < 0 THEN Qty ELSE 0 END) "
                         "FROM sw_mx WHERE substr(ccid, 1, length(:c)) = :c2 AND Date >= :f AND Date <= :e GROUP BY scid ORDER BY scid"));
        q.bind(QStringLiteral("c"), store)
            .bind(QStringLiteral("c2"), store)
            .bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate"))
            .bind(QStringLiteral("e"), end)
            .exec();
        DataPacket out({num("REC"), dec("QTY", Q)});
        while (q.next())
            if (const int rec = numbers.value(q.value(0).toString()); rec > 0)
                for (const int column : {1, 2})
                    out.appendRow({rec, QVariant::fromValue(Decimal(q.value(column).toLongLong(), Q))});
        call.setResult(std::move(out));
    }
    call.setReturnValue(0);
}

// "Suc_BB_KC_swsckgoods" (@szccid the store and those under it): the
// physical stock now, a row per goods by number.
void physicalStockByNumber(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString store = requiredStore(call);
    BoundQuery q(c, QStringLiteral("SELECT scid, SUM(Qty) FROM sw_kc WHERE substr(ccid, 1, length(:c)) = :c2 GROUP BY scid ORDER BY scid"));
    q.bind(QStringLiteral("c"), store).bind(QStringLiteral("c2"), store).exec();
    call.setResult(numberedQuantities(q, goodsRecordNumbers(c)));
    call.setReturnValue(0);
}

} // namespace

void registerPhysicalStockChange(Catalogues& c)
{
    const QList<ProcParam> conditions{text("@szccid", 25), text("@szBeginDate", 10), text("@szEndDate", 10), integer("@lMode"),
                                      text("@Oper_ID", 25)};
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_Bdbase"),
                      .params = conditions,
                      .body = numberedGoodsTree,
                      .description = QStringLiteral("the goods tree numbered row by row for the warehouse change table"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_swstion"),
                      .params = conditions,
                      .body = physicalMovesByNumber,
                      .description = QStringLiteral("the physical moves of a store in a range (1) or after it (2) by goods number"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_swsckgoods"),
                      .params = conditions,
                      .body = physicalStockByNumber,
                      .description = QStringLiteral("the physical stock of a store now by goods number"),
                      .readOnly = true});
}

} // namespace ledra::db
