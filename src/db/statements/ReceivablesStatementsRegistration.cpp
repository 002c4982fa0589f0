// Statements of the receivables windows: the customers and the areas the
// aging dialog offers.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerReceivablesStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("Aging.Customers", "SELECT dataid, wh_mc, AreacID, Acode FROM ction WHERE if_KH = 1 AND child = 0 AND deled = 0 ORDER BY dataid",
         "the customers the aging dialog lists (partners that are customers, no classes)");
    read("Aging.Areas", "SELECT dataid, wh_mc FROM DQ_LX WHERE child = 0 AND deled = 0 ORDER BY dataid",
         "the areas the aging dialog filters the customers by (no classes)");
}

} // namespace ledra::db
