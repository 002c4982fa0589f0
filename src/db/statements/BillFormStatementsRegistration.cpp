// Statements of the bill window: the grid kinds of a bill type, the type of
// a stored bill, and a stored bill's header and serial lines (its rows come
// from "Suc_Load_dj;1"). Each is named after the client routine that uses it.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBillFormStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("LoadBillStyle.Kinds",
         "SELECT ZY_gridtype, QT_gridtype, ZY_KMtype, QT_KMtype, zyno FROM Xb_billstyle WHERE billstyle = :billstyle",
         "the base kinds of the two bill grids, the account kinds and the summary template of a bill type");
    read("LoadDetailTypes", "SELECT DetailNo, DetailName FROM Suc_dj_TitleDetailType WHERE billstyle = :billstyle ORDER BY DetailNo",
         "the receipt types of a receipt or payment bill type");
    read("GetBillStyleOfBill", "SELECT billstyle FROM sd_lead WHERE dcode = :dcode", "the type of a stored bill");
    read("GetBillStyleOfBill.Order", "SELECT billstyle FROM sd_leadorder WHERE dcode = :dcode", "the type of a stored order");
    // The header's money (DJJE) is kept at scale 4; the window reads a real.
    read("LoadBill.Head",
         "SELECT dcode, Date, Number, billstyle, ZY, BZ, dcid, zcid, ccid, ccid2, proctid, IF_DJSH, Period, Draft, ZDR, Checke, accte, "
         "Red_Z, RED_ndx, Attach, BL_LX, DJSJ_RQ, zdy1, zdy2, zdy3, zdy4, zdy5, SourceNumber AS stionnumber, Sourcedcode, Sourcebillstyle, "
         "CAST(DJJE AS DOUBLE PRECISION) / 10000.0 AS DJJE, TS_type, XJ_JS, zcid2, GXZT FROM sd_lead WHERE dcode = :dcode",
         "the header of a stored bill");
    read("LoadBill.OrderHead",
         "SELECT dcode, Date, Number, billstyle, ZY, BZ, dcid, zcid, ccid, ccid2, proctid, IF_DJSH, Period, Draft, ZDR, Checke, accte, "
         "Red_Z, Attach, BL_LX, DJSJ_RQ, DJSJ_RQ AS todate, zdy1, zdy2, zdy3, zdy4, zdy5, XJ_JS, ORDEROVER, USEROVER "
         "FROM sd_leadorder WHERE dcode = :dcode",
         "the header of a stored order");
    // Quantities are kept at scale 8.
    read("LoadBill.DraftSerials",
         "SELECT ID, dcode, billstyle, scid, dcid, ccid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, usedtype, "
         "CAST(QTY AS DOUBLE PRECISION) / 100000000.0 AS Qty FROM F_xlh WHERE dcode = :dcode ORDER BY ID",
         "the serial numbers and batches of a draft");
    read("LoadBill.PostedSerials",
         "SELECT ID, dcode, billstyle, scid, dcid, ccid, xlh_no, KC_SP_BH, KC_SC_RQ, tag, usedtype, "
         "CAST(QTY AS DOUBLE PRECISION) / 100000000.0 AS Qty FROM D_djxlh WHERE dcode = :dcode ORDER BY ID",
         "the serial numbers and batches of a posted bill");
    // Money is kept at scale 4.
    read("LoadBill.DeliverySettledLines",
         "SELECT sdcode, scid, dj_jlid, CAST(HS_total AS DOUBLE PRECISION) / 10000.0 AS HS_total FROM J_Fhjs_dj "
         "WHERE jsdcode = :dcode ORDER BY ID",
         "the settled delivery lines of a stored delivery settlement (posted or draft)");
    read("LoadBill.WarehouseSerials", "SELECT ID, dcode, scid, ccid, xulie, SP_PH, tag FROM cddraftxulie WHERE dcode = :dcode ORDER BY ID",
         "the serial numbers of a warehouse bill");
}

} // namespace ledra::db
