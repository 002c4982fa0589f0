#pragma once

#include <QtCore/QString>

// Parent ids of tree ids: the root "00000" and a fixed number of characters
// per level below it.
namespace ledra {

inline constexpr QStringView kTreeRootId = u"00000";

// Parent of a base-record id (5 characters a level). With n the length of
// the id with blanks cut at both ends: below 5 gives empty, 5 gives the root,
// above 5 the first n - 5 characters of the id as given.
QString ParentCode5(const QString& treeId);
// The same for account codes, 10 characters a level.
QString ParentCode10(const QString& treeId);

} // namespace ledra
