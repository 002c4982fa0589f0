/*
 * Maps dispatch ids to handlers in one table, built on first use; wrong registrations throw while
 * it is built, so a call needs only a lookup.
 */
#include "server/session/MethodTable.h"

#include "db/procedures/operators/Rights.h"

namespace ledra::server {

MethodAccess MethodAccess::administrator()
{
    return changes(db::kManagerOnlyRight);
}

MethodAccess MethodAccess::upgrade()
{
    return {Kind::Changes, db::kManagerOnlyRight, true};
}

void MethodTable::add(const char* methodName, MethodAccess access, MethodHandler handler)
{
    const iface::Method* m = iface::findMethod(QString::fromLatin1(methodName));
    if (!m)
        throw std::logic_error(std::string("handler for a method the interface lacks: ") + methodName);
    if (m_entries.contains(m->dispId))
        throw std::logic_error(std::string("method handled twice: ") + methodName);
    // PerCall passes with right 0, because its handler finds the right for each call.
    if (access.kind == MethodAccess::Kind::Changes && access.functionRight == 0)
        throw std::logic_error(std::string("changing method without a right: ") + methodName);
    m_entries.insert(m->dispId, MethodEntry{access, std::move(handler)});
}

const MethodEntry* MethodTable::find(int dispId) const
{
    auto it = m_entries.constFind(dispId);
    // Points into the hash, so it holds only until the next add().
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

const MethodTable& methodTable()
{
    // Threads arriving together wait for one initialisation; if that throws, the next call
    // registers everything anew.
    static const MethodTable table = [] {
        MethodTable t;
        registerAllMethods(t);
        return t;
    }();
    return table;
}

} // namespace ledra::server
