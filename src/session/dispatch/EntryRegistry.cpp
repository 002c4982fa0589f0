/*
 * Looks routines up under their lower-cased name, so a caller's spelling may differ in case.
 */
#include "session/dispatch/EntryRegistry.h"

namespace ledra::client {

const EntryRoutine* EntryRegistry::find(QStringView routine) const
{
    auto it = m_routines.constFind(routine.toString().toLower());
    return it == m_routines.constEnd() ? nullptr : &it.value();
}

} // namespace ledra::client
