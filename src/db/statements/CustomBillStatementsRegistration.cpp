// Statements of the custom bill list (自定义单据设置) and of its rights window:
// the departments and the operators (without the manager) of the tree.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

// Registers three groups of statements: the list of custom bill types, the departments and
// operators of the rights tree, and the reads and changes of a type's voucher pattern. The reads
// declare no function right, while the changes share one. A custom type is one numbered above
// 1000, and the pattern changes repeat that bound in their SQL, so a call with a lower number
// changes no row.
void registerCustomBillStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("CustomBills.List"),
                      .sql = QStringLiteral("SELECT billstyle, ZDR_name1, Name, DJ_head, wh_mc, BZ, ZY, ZDR_name2 FROM Xb_billstyle"
                                            " WHERE billstyle > 1000 ORDER BY billstyle"),
                      .description = QStringLiteral("the custom bill types with their headers and main direction"),
                      .readOnly = true});
    c.statements.add(
        {.name = QStringLiteral("CustomBillRights.Departments"),
         .sql = QStringLiteral("SELECT dataid, Pid, Lel, child, ACode, wh_mc FROM department WHERE deled <> 1 ORDER BY Lel, dataid"),
         .description = QStringLiteral("the departments of the rights tree"),
         .readOnly = true});
    // The inner join leaves out an employee without a row in B_ZYqx, and the id '00000' is left
    // out whatever its ISMANAGER says.
    c.statements.add(
        {.name = QStringLiteral("CustomBillRights.Operators"),
         .sql = QStringLiteral("SELECT e.dataid, e.aCode, e.wh_mc, e.Department FROM etion e JOIN B_ZYqx l ON l.zcid = e.dataid"
                               " WHERE l.ISMANAGER <> 1 AND e.dataid <> '00000' AND e.deled <> 1 ORDER BY e.dataid"),
         .description = QStringLiteral("the operators of the rights tree (without the manager)"),
         .readOnly = true});

    // The voucher pattern of a custom type (单据配置): its rows with their
    // accounts' names, what uses it, the key and stock accounts it must keep
    // apart, and its store (the custom bill types' right).
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    // Unlike read, this helper sets a function right, so a new change to the pattern belongs here
    // to get the same right as the others.
    auto change = [&](const char* name, const char* sql, const char* what) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = false,
                          .functionRight = 3094});
    };
    // The left join keeps a row whose account is not found, with an empty AccountName.
    read("CustomBillPattern.Rows",
         "SELECT z.aCode, z.wh_mc, z.direct, z.acid, COALESCE(a.wh_mc, '') AS AccountName FROM xt_dj_zdy z"
         " LEFT JOIN ation_pz a ON a.dataid = z.acid WHERE z.billstyle = :billstyle ORDER BY z.ID",
         "the voucher pattern rows of a custom bill type with their accounts' names");
    // The Draft values are the same as in the guard of CustomBillPattern.SetMain; change both
    // together, or the count and the guard disagree on which types are in use.
    read("CustomBillPattern.Bills", "SELECT COUNT(*) FROM sd_lead WHERE billstyle = :billstyle AND Draft IN (1, 2, 4, 5, 6)",
         "how many drafts, bills in the flow and posted bills a custom bill type has");
    // The caller binds the type and the account twice, with equal values. UNION ALL counts every
    // row: 2 in cddraft and 3 in dly give 5, and 0 means unused.
    read("CustomBillPattern.AccountUsed",
         "SELECT COUNT(*) FROM (SELECT 1 AS n FROM cddraft WHERE billstyle = :billstyle AND acid = :acid"
         " UNION ALL SELECT 1 FROM dly WHERE billstyle = :billstyle2 AND acid = :acid2) u",
         "whether the drafts or posted rows of a custom bill type use an account");
    // The rows come in no fixed order, so tell the accounts apart by dbxm_no.
    read("CustomBillPattern.KeyAccounts", "SELECT dbxm_no, acid FROM Pz_KMDB WHERE dbxm_no IN (9, 10)",
         "the receivable and payable key accounts");
    read("CustomBillPattern.StockAccount", "SELECT COUNT(*) FROM xb_sp_pro WHERE Pacid = :acid",
         "whether an account is the stock account of a product");
    // Removes all rows of the type at once and, unlike SetMain, does not look at its bills.
    change("CustomBillPattern.Clear", "DELETE FROM xt_dj_zdy WHERE billstyle = :billstyle AND billstyle > 1000",
           "deletes the voucher pattern rows of a custom bill type");
    // A type in use keeps its main side: its bills' rows stand on it.
    change("CustomBillPattern.SetMain",
           "UPDATE Xb_billstyle SET ZDR_name2 = :direction, ZDR_name3 = :acid WHERE billstyle = :billstyle AND billstyle > 1000"
           " AND (NOT EXISTS (SELECT 1 FROM sd_lead WHERE billstyle = :billstyle2 AND Draft IN (1, 2, 4, 5, 6))"
           " OR (COALESCE(ZDR_name2, '') = :direction2 AND COALESCE(ZDR_name3, '') = :acid2))",
           "stores the main direction and account of a custom bill type (a type with bills keeps them)");
    // The SELECT only tests the type: :billstyle is stored and :billstyle2 is checked, so both
    // must be equal. 1001 adds a row if Xb_billstyle has it; 1000 or an unknown type adds none and
    // raises no error.
    change("CustomBillPattern.AddRow",
           "INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, direct, acid) SELECT :billstyle, :code, :name, :direction, :acid"
           " FROM Xb_billstyle WHERE billstyle = :billstyle2 AND billstyle > 1000",
           "adds a voucher pattern row to a custom bill type");
}

} // namespace ledra::db
