// Statements of bill entry: the serial numbers the serial dialog compares a
// row's new serials with, the balances and limits the checks before saving
// read, the stock-account test of an account picked into a row and the
// items of a custom bill type. Each is named after the client routine that
// uses it; money is kept at scale 4.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBillEntryStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("SerialEntry.BookStock", "SELECT xlh_no, ccid FROM xb_xlhno WHERE scid = :scid ORDER BY xlh_no",
         "the serial numbers of a goods in book stock, every store");
    // Physical stock keeps no serial numbers in this build.
    read("SerialEntry.FactStock", "SELECT xlh_no, ccid FROM xb_xlhno WHERE 1 = 0 AND scid = :scid",
         "the serial numbers of a goods in physical stock (none kept)");
    read("SerialEntry.DraftSerials", "SELECT xlh_no, ccid FROM F_xlh WHERE dcode = :dcode AND scid = :scid AND xlh_no <> '' ORDER BY ID",
         "the serial numbers a stored draft holds of a goods");
    read("SerialEntry.WarehouseDraftSerials",
         "SELECT xulie AS xlh_no, ccid FROM cddraftxulie WHERE dcode = :dcode AND scid = :scid AND tag = 1 ORDER BY ID",
         "the serial numbers a stored warehouse draft holds of a goods");
    read("BillEntry.PartnerBalance",
         "SELECT CAST(SKTOTAL AS DOUBLE PRECISION) / 10000.0 AS sktotal, CAST(SKTOTAL + FC_SPJ AS DOUBLE PRECISION) / 10000.0 AS yslimit, "
         "CAST(SK_LMT AS DOUBLE PRECISION) / 10000.0 AS climit FROM ction WHERE dataid = :id",
         "a partner's current receivable, receivable with shipped goods and credit limit");
    read("BillEntry.EmployeeCredit",
         "SELECT CAST(XY_MAX_LMT AS DOUBLE PRECISION) / 10000.0 AS climit, CAST(YH_MAX_LMT AS DOUBLE PRECISION) / 10000.0 AS yslimit "
         "FROM etion WHERE dataid = :id",
         "an employee's credit limit and current receivable");
    read("BillEntry.CustomHeader",
         "SELECT b.ZDR_name2, b.ZDR_name3, COALESCE(a.wh_mc, '') AS AcName, b.ZY FROM Xb_billstyle b "
         "LEFT JOIN ation_pz a ON a.dataid = b.ZDR_name3 WHERE b.billstyle = :billstyle AND b.billstyle > 1000",
         "the header settings of a custom bill type: its direction letter, main account with its name and summary");
    read("SelectCustomBillItem",
         "SELECT i.billstyle, i.aCode AS PrjaCode, i.wh_mc AS Prjwh_mc, COALESCE(a.wh_mc, '') AS ationname, i.acid FROM xt_dj_zdy i "
         "LEFT JOIN ation_pz a ON a.dataid = i.acid WHERE i.billstyle = :billstyle AND i.direct <> :direct ORDER BY i.aCode",
         "the items a row of a custom bill type may pick, with the full name of each item's account");
    read("BillEntry.OperatingTypeText", "SELECT wh_mc AS MEMO FROM Xb_OType WHERE billstyle = :billstyle AND rec = :rec",
         "the text of a business type of a bill type by its record number");
    read("BillEntry.EmployeeDepartment", "SELECT Department FROM etion WHERE dataid = :id", "the department of an employee");
    read("BillEntry.StockAccount", "SELECT COUNT(*) FROM xb_sp_pro WHERE Pacid = :id",
         "whether an account is the stock account of a goods property");
    read("BillPrint.Partner", "SELECT NAME, DH_DZ, AREA, CZ, PERSON FROM ction WHERE dataid = :id",
         "the partner's short name, address, telephone, fax and contact a printed bill shows");
}

} // namespace ledra::db
