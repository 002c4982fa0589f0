// Statements of the voucher window: the voucher types of the type group,
// the custom-item catalogue, the flags of a line's account and the currency with the period's rate of a
// foreign-currency account. Each value is bound, never pasted.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerVoucherEntryStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("VT_VoucherTypes", "SELECT cwpzid, cwpz_qm, cwpz_jm, zu_No FROM B_cwpz_lx WHERE zu_No = :group ORDER BY cwpzid",
         "the voucher types of a type group");
    read("VT_AccountFlags",
         "SELECT a.dataid, a.aCode, a.wh_mc, a.Direction, a.JC_Qty, a.JC_BM, a.JC_KH, a.JC_DW, a.JC_ZY, a.JC_jtion, a.JC_Mtion, "
         "a.CheckMcID, a.CUSSECT, a.JC_WB, a.JC_WBid, a.QtyUnit, COALESCE(w.Name, '') AS WaiBiName, a.JC_XJ, a.child "
         "FROM ation_pz a LEFT JOIN Pz_Wb w ON w.Wbid = a.JC_WBid WHERE a.dataid = :id",
         "the auxiliary flags, currency, unit, cash-flow flag and child count of an account");
    read("VT_CustomItems", "SELECT ItemId, ItemName, NotNeed, DataType, MaxLength FROM Pz_zdyationxm ORDER BY ItemId",
         "the custom-item catalogue in item order");
    // The largest allowed difference is money (scale 4), the rate scale 8.
    read("VT_LineCurrency",
         "SELECT w.Wbid, w.Name, w.Flat, CAST(w.MaxError AS DOUBLE PRECISION) / 10000.0 AS MaxError, "
         "COALESCE((SELECT CAST(r.Rate AS DOUBLE PRECISION) / 100000000.0 FROM Pz_Wbrate r WHERE r.Wbid = w.Wbid "
         "AND r.Period = :period AND r.Year = :year), 0) AS Rate "
         "FROM ation_pz a JOIN Pz_Wb w ON w.Wbid = a.JC_WBid WHERE a.dataid = :id AND a.JC_WB = 1",
         "the currency of a foreign-currency account with its rate of the period");
}

} // namespace ledra::db
