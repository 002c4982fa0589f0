// Statements of the custom bill list (自定义单据设置) and of its rights window:
// the departments and the operators (without the manager) of the tree.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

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
    c.statements.add(
        {.name = QStringLiteral("CustomBillRights.Operators"),
         .sql = QStringLiteral("SELECT e.dataid, e.aCode, e.wh_mc, e.Department FROM etion e JOIN B_ZYqx l ON l.zcid = e.dataid"
                               " WHERE l.ISMANAGER <> 1 AND e.dataid <> '00000' AND e.deled <> 1 ORDER BY e.dataid"),
         .description = QStringLiteral("the operators of the rights tree (without the manager)"),
         .readOnly = true});
}

} // namespace ledra::db
