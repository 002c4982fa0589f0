/*
 * Builds the shared catalogues inside a function-local static, so a registration that throws is
 * tried again on the next call.
 */
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

const Catalogues& catalogues()
{
    static const Catalogues instance = [] {
        Catalogues c;
        registerAllAreas(c);
        return c;
    }();
    return instance;
}

} // namespace ledra::db
