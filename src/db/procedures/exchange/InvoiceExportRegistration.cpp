// The procedures and statements of the export of sales bills for the
// outside tax-invoice program ("航天金穗数据导出"): the list of posted bills
// ("Suc_Querysd_lead_0001"), a sales bill's goods rows as the invoice takes
// them ("Suc_Load_djForJS") and the reads of its header.
#include "db/catalogue/Catalogues.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/basedata/BaseKinds.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kInvoiceExportRight = 3465; // 航天金穗数据导出
constexpr int kPosted = 2;

// "Suc_Querysd_lead_0001" (@szBeginDate, @szEndDate, @Draft 3): the posted
// bills of the range, every type (the window exports only sales bills).
void postedBills(ProcedureCall& call)
{
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "Date:s10=h.Date,Number:s60=h.Number,CDJtype:s30=COALESCE(b.Name; ''),Total:m=h.DJJE,ZY:s250=h.ZY,eType:s60=COALESCE(e.wh_mc; ''),"
        "ZDR_name1:s60=COALESCE(z.wh_mc; ''),dcode:i=h.dcode,billstyle:i=h.billstyle,Red_ndx:s1=h.RED_ndx"));
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT %1 FROM sd_lead h LEFT JOIN Xb_billstyle b ON b.billstyle = h.billstyle "
                              "LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN etion z ON z.dataid = h.ZDR "
                              "WHERE h.Draft = :d AND h.Date >= :b AND h.Date <= :e ORDER BY h.Date, h.Number, h.dcode")
                   .arg(cols.select));
    q.bind(QStringLiteral("d"), kPosted)
        .bind(QStringLiteral("b"), requiredDate(call, u"@szBeginDate").toString(Qt::ISODate))
        .bind(QStringLiteral("e"), requiredDate(call, u"@szEndDate").toString(Qt::ISODate))
        .exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

// "Suc_Load_djForJS" (@zdy1 "dly", @dcode): the goods rows of a posted
// sales bill with the quantities and amounts the buyer is invoiced (the
// books keep a sale's rows negative: they leave the store).
void invoiceRows(ProcedureCall& call)
{
    if (call.text(u"@zdy1").trimmed().compare(u"dly", Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Suc_Load_djForJS 只读已过账的单据（dly）。"));
    static const ColumnSet cols = parseColumns(QStringLiteral(
        "scid:s50=r.scid,Pwh_mc:s66=g.wh_mc,unit_mc1:s8=g.unit_mc1,unit_mc2:s8=g.unit_mc2,UNIT:i=r.unit,GG:s20=g.GG,QTY:p=-r.qty,"
        "TOTAL:m=-r.total,TAX:p=r.tax,HS_TOTAL:m=-r.HS_total,Agi:p=r.agi,AgiPRICE:p=r.agiprice"));
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT %1 FROM sd_sale r JOIN gtion g ON g.dataid = r.scid WHERE r.dcode = :d ORDER BY r.dj_jlid")
                   .arg(cols.select));
    q.bind(QStringLiteral("d"), call.integer(u"@dcode")).exec();
    call.setResult(q.fetchPacket(cols.fields));
    call.setReturnValue(0);
}

} // namespace

void registerInvoiceExport(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Querysd_lead_0001"),
                      .params = {text("@szBeginDate", 10), text("@szEndDate", 10), integer("@Draft")},
                      .body = postedBills,
                      .description = QStringLiteral("the posted bills of a date range for the tax-invoice export"),
                      .readOnly = true,
                      .functionRight = kInvoiceExportRight});
    c.procedures.add({.name = QStringLiteral("Suc_Load_djForJS"),
                      .params = {text("@zdy1", 10), integer("@dcode")},
                      .body = invoiceRows,
                      .description = QStringLiteral("a posted sales bill's goods rows as the tax invoice takes them"),
                      .readOnly = true,
                      .functionRight = kInvoiceExportRight});
    const auto read = [&](const char* name, const char* sql, const char* description) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromLatin1(sql),
                          .description = QString::fromLatin1(description),
                          .functionRight = kInvoiceExportRight});
    };
    read("InvoiceExport.Bill", "SELECT Number, Date, dcid, accte, zcid, billstyle FROM sd_lead WHERE dcode = :dcode AND Draft = 2",
         "the head of a posted bill for the tax-invoice export");
    read("InvoiceExport.Partner", "SELECT wh_mc, NSH, Area, DH_DZ, YH_ZH, Notes FROM ction WHERE dataid = :id",
         "a partner's name, tax number, address, telephone, bank account and note");
    read("InvoiceExport.Employee", "SELECT wh_mc FROM etion WHERE dataid = :id", "an employee's name");
    read("InvoiceExport.GoodsNames",
         "SELECT g.wh_mc FROM sd_sale r JOIN gtion g ON g.dataid = r.scid WHERE r.dcode = :dcode ORDER BY r.dj_jlid",
         "the goods of a posted sales bill's rows");
    read("InvoiceExport.SystemText", "SELECT SubValue FROM Xb_xtdata_cw WHERE SubNo = 16", "the system text the tax invoice carries");
}

} // namespace ledra::db
