// "p_jxc_GetProductTrack", the batch tracking: the posted bill lines that
// moved a batch of book stock ("@lMode" 1, or 11 for the whole batch
// number only) in a date range, by batch and posting order, so a batch
// reads from its arrival to its last issue. Warehouse stock ("@lMode" 2 /
// 22) keeps no batches in this build: it answers no rows.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

// The result packet is made first and filled only for kinds 1 and 11, so any other kind still
// answers the same columns, with no rows and return value 0. The begin and end dates are asked for
// only inside that branch.
void batchTrack(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const qint64 kind = call.integer(u"@lMode");
    // Rows are appended by position, so this column order, the SELECT list and the appendRow call
    // below must change together.
    DataPacket out({str("Date", 10), str("Number", 60), str("ZY", 250), str("DetailZY", 250), str("Bwh_mc", 66), dec("Qty", stored::Q),
                    str("KC_SP_BH", 60), str("KC_SC_RQ", 10), str("Kwh_mc", 66), num("dCode"), str("red_ndx", 1)});
    if (kind == 1 || kind == 11) {
        // The goods matches as an id prefix: the query compares the first length(:g) characters of
        // the line's goods id. An empty prefix has length 0 and so matches every goods.
        const QString goods = treePrefix(call.text(u"@szscid"));
        const QString batch = call.text(u"@zdy1").trimmed();
        const bool whole = kind == 11;
        // The joins to dly, ction and stion are outer, so a move without a matching row there is
        // still listed, with empty text. The join to sd_lead is inner: a move without its bill
        // header drops out. Both end dates are included.
        BoundQuery q(c,
                     QStringLiteral(
                         "SELECT m.Date, h.Number, h.ZY, COALESCE(r.Notes, ''), COALESCE(b.wh_mc, ''), m.Qty, m.KC_SP_BH, "
                         "m.KC_SC_RQ, COALESCE(k.wh_mc, ''), h.dcode, h.RED_ndx FROM kc_mx m JOIN sd_lead h ON h.dcode = m.dcode "
                         "LEFT JOIN dly r ON r.dj_jlid = m.dj_jlid LEFT JOIN ction b ON b.dataid = h.dcid "
                         "LEFT JOIN stion k ON k.dataid = m.ccid WHERE m.KC_SP_BH <> '' AND m.Date >= :f AND m.Date <= :e "
                         "AND substr(m.scid, 1, length(:g)) = :g2 AND (:b = '' OR %1) ORDER BY m.KC_SP_BH, m.PostSeq, m.LineNo")
                         .arg(whole ? QStringLiteral("m.KC_SP_BH = :b2") : QStringLiteral("m.KC_SP_BH LIKE :b2")));
        // With batch "A12", kind 1 binds "%A12%" and also finds "XA123", while kind 11 binds "A12"
        // and finds that number alone. An empty batch makes the :b = '' test true, so every batch
        // is listed in either kind.
        q.bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate"))
            .bind(QStringLiteral("e"), requiredText(call, u"@szEndDate"))
            .bind(QStringLiteral("g"), goods)
            .bind(QStringLiteral("g2"), goods)
            .bind(QStringLiteral("b"), batch)
            .bind(QStringLiteral("b2"), whole ? batch : QStringLiteral("%") + batch + QStringLiteral("%"))
            .exec();
        while (q.next())
            out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), QVariant::fromValue(stored::qty(q.value(5))),
                           q.value(6), q.value(7), q.value(8), q.value(9), q.value(10)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerBatchTrack(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("p_jxc_GetProductTrack"),
                      .params = {text("@szscid", 50), text("@zdy1", 60), text("@szBeginDate", 10), text("@szEndDate", 10),
                                 text("@cMode", 5), integer("@lMode"), text("@szDate", 10), text("@Oper_ID", 25)},
                      .body = batchTrack,
                      .description = QStringLiteral("the posted bill lines that moved a batch of book stock in a range, by batch"),
                      .readOnly = true});
}

} // namespace ledra::db
