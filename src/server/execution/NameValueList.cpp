/*
 * Looks up a name in a client's list by a linear scan, answering nullopt when nothing matches.
 */
#include "server/execution/NameValueList.h"

namespace ledra::server {

std::optional<QVariant> GetParamValue(const QVariant& list, QStringView name)
{
    if (list.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    for (const QVariant& item : list.toList()) {
        if (item.metaType().id() != QMetaType::QVariantList)
            continue;
        const QVariantList pair = item.toList();
        if (pair.size() < 2)
            continue;
        // A matching pair with a null value is still returned, so callers can tell it from a
        // missing name.
        if (pair[0].toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair[1];
    }
    return std::nullopt;
}

} // namespace ledra::server
