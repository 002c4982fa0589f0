#include "server/session/MethodTable.h"

namespace ledra::server {

void MethodTable::add(const char* methodName, MethodHandler handler)
{
    const iface::Method* m = iface::findMethod(QString::fromLatin1(methodName));
    if (!m)
        throw std::logic_error(std::string("handler for a method the interface lacks: ") + methodName);
    if (m_handlers.contains(m->dispId))
        throw std::logic_error(std::string("method handled twice: ") + methodName);
    m_handlers.insert(m->dispId, std::move(handler));
}

const MethodHandler* MethodTable::find(int dispId) const
{
    auto it = m_handlers.constFind(dispId);
    return it == m_handlers.constEnd() ? nullptr : &it.value();
}

const MethodTable& methodTable()
{
    static const MethodTable table = [] {
        MethodTable t;
        registerAllMethods(t);
        return t;
    }();
    return table;
}

} // namespace ledra::server
