// The opening serials of a goods' warehouse stock in one warehouse:
// "Suc_BB_KC_swkccx" (CHECKPC: the opening row of the goods and warehouse;
// its other modes are the warehouse stock window's, WarehouseStock.h)
// and "Suc_BB_KC_swxlh" (XUS the row's serials; XUD deleted, XUI one added
// with the right of "仓库库存期初", the row found or made when none is named).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/inventory/WarehouseStock.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::num;
using fields::str;
using param::integer;
using param::text;

constexpr int kWarehouseOpenings = 3050; // 仓库库存期初
// Equals the declared width of "@zdy5" and of the "xulie" result field, so the three have to
// change together.
constexpr qsizetype kMaxSerial = 60;

// The opening row (no batch) of the goods in the warehouse; 0 when none.
qint64 openingRow(Connection& c, const QString& goods, const QString& store)
{
    // MIN yields one row even when nothing matches, holding NULL, which toLongLong turns into 0.
    // Callers therefore test for a row above 0. With several rows lacking a batch, the lowest id
    // is taken, so repeated calls settle on the same row.
    BoundQuery q(c, QStringLiteral("SELECT MIN(swkcid) FROM Qsw_kc WHERE scid = :g AND ccid = :w AND SP_PH = ''"));
    q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

void checkRow(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    // Every mode but CHECKPC is handed on whole: warehouseStockCall sets its own result and return
    // value, and refuses a mode it does not know.
    if (call.text(u"@cMode").trimmed().toUpper() != u"CHECKPC")
        return warehouseStockCall(call);
    const qint64 row = openingRow(call.connection(), call.text(u"@szscid").trimmed(), call.text(u"@szccid").trimmed());
    DataPacket out({num("factgid")});
    // Without an opening row the packet keeps its "factgid" column but has no rows, so the caller
    // sees an empty list and not an id of 0.
    if (row > 0)
        out.appendRow({row});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// The goods must be a goods record and the warehouse a real leaf store.
void checkGoodsAndStore(Connection& c, const QString& goods, const QString& store)
{
    // The default of `stoppedToo` applies, so a stopped goods is refused too.
    if (!isGoodsInRealStore(c, goods, store))
        throw DbError(QStringLiteral("请选择一个商品和一个仓库。"));
}

void serials(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    // Empty or non-numeric text becomes 0. XUI takes that as no row named and looks one up.
    qint64 row = call.text(u"@zdy1").trimmed().toLongLong();
    if (mode == u"XUS") {
        BoundQuery q(c, QStringLiteral("SELECT XULIE, swkcid FROM Qsw_kc_xlh WHERE swkcid = :r ORDER BY ID"));
        q.bind(QStringLiteral("r"), row).exec();
        DataPacket out({str("xulie", 60), num("swkcid")});
        while (q.next())
            out.appendRow({q.value(0), q.value(1)});
        call.setResult(std::move(out));
    } else if (mode == u"XUD") {
        // Removes all serials under the row at once; the Qsw_kc row and its quantity stay.
        BoundQuery(c, QStringLiteral("DELETE FROM Qsw_kc_xlh WHERE swkcid = :r")).bind(QStringLiteral("r"), row).exec();
    } else if (mode == u"XUI") {
        const QString goods = call.text(u"@szscID").trimmed(), store = call.text(u"@szccID").trimmed();
        const QString serial = call.text(u"@zdy5").trimmed();
        // Tested after trimming and before anything is written: 60 characters pass, 61 are
        // refused, and so is a text of blanks.
        if (serial.isEmpty() || serial.size() > kMaxSerial)
            throw DbError(QStringLiteral("序列号不能为空，也不能超过60位。"));
        checkGoodsAndStore(c, goods, store);
        if (row <= 0)
            row = openingRow(c, goods, store);
        // The new row starts at quantity 0, since adding a serial does not count stock. The insert
        // names no batch, so the lookup after it finds the row only if the column SP_PH defaults
        // to the empty text.
        if (row <= 0) {
            BoundQuery(c, QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:g, :w, 0)"))
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("w"), store)
                .exec();
            row = openingRow(c, goods, store);
        }
        // The join widens the duplicate test from the one row to every row of the goods in this
        // warehouse, batch rows included. The same serial under another goods or in another
        // warehouse does not count.
        BoundQuery same(c,
                        QStringLiteral("SELECT COUNT(*) FROM Qsw_kc_xlh x JOIN Qsw_kc k ON k.swkcid = x.swkcid WHERE k.scid = :g "
                                       "AND k.ccid = :w AND x.XULIE = :s"));
        same.bind(QStringLiteral("g"), goods).bind(QStringLiteral("w"), store).bind(QStringLiteral("s"), serial).exec();
        if (same.next() && same.value(0).toInt() > 0)
            throw DbError(QStringLiteral("序号重复，请检查后重新输入。"));
        BoundQuery(c, QStringLiteral("INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) VALUES (:r, :g, :s)"))
            .bind(QStringLiteral("r"), row)
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("s"), serial)
            .exec();
    } else {
        // An empty "@cMode" ends here too; the message shows the mode trimmed and in upper case.
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, mode));
    }
    call.setReturnValue(0);
}

} // namespace

void registerWarehouseSerials(Catalogues& c)
{
    // Refusals of warehouseStockCall such as -2448 (stock in use) or -2159 (negative opening) lie
    // below 0, so they fail the commit rule, while 0 meets it.
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_swkccx"),
                      .params = {text("@cMode", 10), text("@szscid", 50), text("@szccid", 25), integer("@lMode"), text("@Oper_ID", 25),
                                 param::decimal("@dQty", 8, param::In), text("@Date", 10), text("@szSP_PH", 60)},
                      .body = checkRow,
                      .description = QStringLiteral("the warehouse stock: the opening row of a goods in a warehouse (CHECKPC), a goods "
                                                    "tree level (Q), one opening quantity (M), the book openings copied (A)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Normalised just as in checkRow, so that " m" needs the same right as
                          // "M".
                          const QString mode = call.text(u"@cMode").trimmed().toUpper();
                          return mode == u"M" || mode == u"A" ? CallRight{.changes = true, .functionRight = kWarehouseOpenings}
                                                              : CallRight{};
                      }});
    c.procedures.add({.name = QStringLiteral("Suc_BB_KC_swxlh"),
                      .params = {text("@cMode", 10), integer("@lMode"), text("@szscID", 50), text("@szccID", 25), text("@zdy1", 25),
                                 param::decimal("@dQty", 8, param::In), text("@zdy5", 60), text("@Oper_ID", 25)},
                      .body = serials,
                      .description = QStringLiteral("the opening serials of a warehouse stock row: listed (XUS), deleted (XUD), one "
                                                    "added (XUI)"),
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall& call) {
                          // Only the listing is free of the right; an unknown mode asks for it as
                          // well, before the body refuses it.
                          const QString mode = call.text(u"@cMode").trimmed().toUpper();
                          return mode == u"XUS" ? CallRight{} : CallRight{.changes = true, .functionRight = kWarehouseOpenings};
                      }});
}

} // namespace ledra::db
