// Statements of copying another bill into the bill window: the partner's
// collection term and receivable that a sale takes over.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBillCopyStatements(Catalogues& c)
{
    c.statements.add(
        {.name = QStringLiteral("BillCopy.PartnerTerms"),
         .sql = QStringLiteral("SELECT RDate, CAST(SKTOTAL AS DOUBLE PRECISION) / 10000.0 AS sktotal FROM ction WHERE dataid = :id"),
         .description = QStringLiteral("a partner's collection term in days and its current receivable"),
         .readOnly = true});
}

} // namespace ledra::db
