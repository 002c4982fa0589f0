/*
 * Cuts the last level off a tree id to get its parent; the two public functions differ only in the
 * level length.
 */
#include "common/routines/TreeCodes.h"

#include "common/routines/TrimText.h"

namespace ledra {
namespace {

QString parentCode(const QString& treeId, qsizetype levelLength)
{
    const qsizetype n = trimText(treeId).size();
    if (n < levelLength)
        return {};
    if (n == levelLength)
        return kTreeRootId.toString();
    // With 5 characters a level, "0000100002" gives "00001".
    return treeId.left(n - levelLength);
}

} // namespace

QString ParentCode5(const QString& treeId)
{
    return parentCode(treeId, 5);
}

QString ParentCode10(const QString& treeId)
{
    return parentCode(treeId, 10);
}

} // namespace ledra
