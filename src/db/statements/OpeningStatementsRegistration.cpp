// Statements of the opening windows: whether a goods has opening
// outsourcing material issues (bill type 171), which keep its opening stock
// under planned cost as it is.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerOpeningStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("Openings.OutsourcedIssues"),
                      .sql = QStringLiteral("SELECT 1 FROM cddraft WHERE billstyle = 171 AND scid = :scid"),
                      .description = QStringLiteral("whether a goods has opening outsourcing material issues"),
                      .readOnly = true});
}

} // namespace ledra::db
