#include "db/procedures/basedata/BaseDataAreas.h"

#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void addBaseToolProcedures(Catalogues&) {}

} // namespace ledra::db
