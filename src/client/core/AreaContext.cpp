/*
 * Keeps one process-wide, unowned pointer that the setter replaces and the getter returns
 * unchanged.
 */
#include "client/core/AreaContext.h"

namespace ledra::client {
namespace {

TdmClient*& current()
{
    static TdmClient* dm = nullptr;
    return dm;
}

} // namespace

TdmClient* areaDataModule()
{
    return current();
}

void setAreaDataModule(TdmClient* dm)
{
    current() = dm;
}

} // namespace ledra::client
