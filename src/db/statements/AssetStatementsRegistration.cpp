// Statements of the fixed-asset windows: the departments an asset card
// may name (leaves, by their record number).
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerAssetStatements(Catalogues& c)
{
    c.statements.add(
        {.name = QStringLiteral("AssetCard.Departments"),
         .sql = QStringLiteral("SELECT Rec, dataid, wh_mc FROM department WHERE deled = 0 AND child = 0 AND Rec <> 0 ORDER BY ACode, Rec"),
         .description = QStringLiteral("the departments an asset card may name, with their record numbers"),
         .readOnly = true});
}

} // namespace ledra::db
