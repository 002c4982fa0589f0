// Statements of the inventory query windows: the bill types the bill
// finder offers and whether a return bill was made by picking the rows of
// another bill.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerInventoryStatements(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };
    read("BillFinder.BillTypes",
         "SELECT billstyle, Name FROM Xb_billstyle WHERE Deled = 0 AND child = 0 "
         "AND billstyle NOT IN (150, 151, 35, 23, 24, 29, 52, 46, 47, 48, 49) ORDER BY dataid",
         "the bill types the bill finder's type box offers (no orders, no warehouse bills)");
    read("BillFinder.PickedReturn",
         "SELECT 1 FROM sd_buy WHERE dcode = :dcode AND billstyle = 6 AND Sourcedj_jlid > 0 AND Red_Z <> 'T' "
         "UNION ALL SELECT 1 FROM sd_sale WHERE dcode = :dcode2 AND billstyle = 45 AND Sourcedj_jlid > 0 AND Red_Z <> 'T'",
         "whether a purchase or sales return was made by picking the rows of another bill");
}

} // namespace ledra::db
