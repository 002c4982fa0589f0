// Statements of the custom bill list (自定义单据设置).
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerCustomBillStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("CustomBills.List"),
                      .sql = QStringLiteral("SELECT billstyle, ZDR_name1, Name, DJ_head, wh_mc, BZ, ZY, ZDR_name2 FROM Xb_billstyle"
                                            " WHERE billstyle > 1000 ORDER BY billstyle"),
                      .description = QStringLiteral("the custom bill types with their headers and main direction"),
                      .readOnly = true});
}

} // namespace ledra::db
