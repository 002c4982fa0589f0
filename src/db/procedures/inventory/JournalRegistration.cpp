// "Suc_BB_LSZ", the journal of a customer, supplier, employee, warehouse or
// department: the posted bills of a date range that name the record (or
// any record of its kind), ordered by that record, with the names the
// journal shows and whether the bill's partner is a customer (if_kh 1) or
// a supplier (0). Read through the bill headers of the range only.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::text;

constexpr int kPosted = 2;

// The bill types whose partner is a supplier: the buying family, the
// payments and the payable adjustments; every other partner is a customer.
constexpr const char* kSupplierTypes = "6, 28, 34, 161, 66, 99";

struct JournalMode {
    char16_t letter;
    const char16_t* parameter; // the record's id
    const char* column;        // the header column it narrows
};
constexpr JournalMode kModes[] = {{u'C', u"@szdcID", "dcid"},
                                  {u'S', u"@szdcID", "dcid"},
                                  {u'E', u"@szzcID", "zcid"},
                                  {u'K', u"@szccID", "ccid"},
                                  {u'D', u"@szDdataid", "proctid"}};

void journal(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@Oper_ID");
    const QString letter = call.text(u"@cMode").trimmed().toUpper();
    const JournalMode* mode = nullptr;
    for (const JournalMode& m : kModes)
        if (letter.size() == 1 && letter.front() == QChar(m.letter))
            mode = &m;
    if (!mode)
        throw DbError(QStringLiteral("过程 %1 不认识参数 @cMode 的值 '%2'。").arg(call.definition().name, letter));
    const QString column = QString::fromLatin1(mode->column);
    const QString record = treePrefix(call.text(mode->parameter));
    const bool partners = mode->letter == u'C' || mode->letter == u'S';
    QString sql =
        QStringLiteral(
            "SELECT h.Date, h.dcode, h.Red_Z, h.RED_ndx, h.billstyle, h.Number, COALESCE(s.Name, ''), h.ZY, h.DJJE, COALESCE(b.wh_mc, ''), "
            "COALESCE(e.wh_mc, ''), COALESCE(z.wh_mc, h.ZDR), COALESCE(d.wh_mc, ''), COALESCE(k.wh_mc, ''), h.dcid, h.zcid, h.ccid, "
            "h.proctid, CASE WHEN h.billstyle IN (%1) THEN 0 ELSE 1 END "
            "FROM sd_lead h LEFT JOIN Xb_billstyle s ON s.billstyle = h.billstyle LEFT JOIN ction b ON b.dataid = h.dcid "
            "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN etion z ON z.dataid = h.ZDR "
            "LEFT JOIN department d ON d.dataid = h.proctid LEFT JOIN stion k ON k.dataid = h.ccid "
            "WHERE h.Draft = :state AND h.Date >= :f AND h.Date <= :e AND h.%2 <> '' AND substr(h.%2, 1, length(:r)) = :r2")
            .arg(QLatin1StringView(kSupplierTypes), column);
    if (partners)
        sql += mode->letter == u'S' ? QStringLiteral(" AND h.billstyle IN (%1)").arg(QLatin1StringView(kSupplierTypes))
                                    : QStringLiteral(" AND h.billstyle NOT IN (%1)").arg(QLatin1StringView(kSupplierTypes));
    sql += QStringLiteral(" ORDER BY h.%1, h.Date, h.dcode").arg(column);
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("state"), kPosted)
        .bind(QStringLiteral("f"), requiredText(call, u"@szBeginDate"))
        .bind(QStringLiteral("e"), requiredText(call, u"@szEndDate"))
        .bind(QStringLiteral("r"), record)
        .bind(QStringLiteral("r2"), record)
        .exec();
    DataPacket out({str("DATE", 10), num("dCODE"), str("RED_Z", 1), str("RED_ndx", 1), num("billstyle"), str("NUMBER", 60),
                    str("VCHNAME", 30), str("ZY", 250), dec("TOTAL", 4), str("BNAME", 66), str("ENAME", 66), str("PNAME", 66),
                    str("DNAME", 66), str("KNAME", 66), str("dcid", 25), str("zcid", 25), str("ccid", 25), str("ddataid", 25),
                    num("if_kh")});
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < 19; ++i)
            r.append(i == 8 ? QVariant::fromValue(Decimal(q.value(i).toLongLong(), 4)) : q.value(i));
        out.appendRow(r);
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerJournal(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_BB_LSZ"),
                      .params = {text("@cMode", 1), text("@szdcID", 25), text("@szDdataid", 25), text("@szzcID", 25), text("@szccID", 25),
                                 text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = journal,
                      .description = QStringLiteral("the posted bills of a range naming a customer, supplier, employee, warehouse or "
                                                    "department, by that record"),
                      .readOnly = true,
                      // The bills' amounts tell what purchases cost.
                      .cost = {.columns = {QStringLiteral("TOTAL")}}});
}

} // namespace ledra::db
