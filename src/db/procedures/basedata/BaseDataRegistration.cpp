// Base data: the records of every base kind, their lists and pickers and
// the small tools around them.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/basedata/BaseDataAreas.h"

namespace ledra::db {

void registerBaseData(Catalogues& c)
{
    addBaseRecordProcedures(c);
    addBaseListProcedures(c);
    addBaseSelectionProcedures(c);
    addBaseToolProcedures(c);
}

} // namespace ledra::db
