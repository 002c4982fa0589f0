// Statements of the inventory query windows: the bill types the bill
// finder offers and whether a return bill was made by picking the rows of
// another bill.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

namespace {
constexpr int kStockCountRight = 3090; // 库存盘点
} // namespace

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

    // The stock count entry's own changes (right of "库存盘点"): the count
    // released by its window, with the day of its last save, and its lines
    // deleted.
    auto count = [&](const char* name, const char* sql, const char* what) {
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QString::fromUtf8(sql),
                          .description = QString::fromUtf8(what),
                          .readOnly = false,
                          .functionRight = kStockCountRight});
    };
    count("StockCount.Release", "UPDATE Kc_pddlead SET GX_Tag = 0 WHERE id = :id", "a stock count released by its window");
    count("StockCount.Saved", "UPDATE Kc_pddlead SET GX_Tag = 0, MOD_RQ = CAST(CURRENT_DATE AS VARCHAR(10)) WHERE id = :id",
          "a stock count released by its window after a save, dated today");
    count("StockCount.ClearLines", "DELETE FROM KC_PDDmx WHERE ID = :id", "the lines of a stock count deleted");
}

} // namespace ledra::db
