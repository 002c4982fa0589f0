// Statements of the warehouse stock's serial list: how many opening
// serials equal to a serial belong to another opening row of the same
// goods and warehouse (the list's save refuses it).
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerWarehouseSerialStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("WarehouseSerials.OtherRows"),
                      .sql = QStringLiteral("SELECT COUNT(*) FROM Qsw_kc_xlh x JOIN Qsw_kc k ON k.swkcid = x.swkcid WHERE k.scid = :goods "
                                            "AND k.ccid = :store AND x.XULIE = :serial AND x.swkcid <> :row"),
                      .description = QStringLiteral("the opening serials equal to a serial in other opening rows of a goods and warehouse"),
                      .readOnly = true});
}

} // namespace ledra::db
