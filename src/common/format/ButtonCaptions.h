#pragma once

#include <QtCore/QString>

// The default captions of the standard button kinds, and their tags, indexed
// by the button kind (0 = none to 137 = "上一级"). Kinds outside 0..137 have an
// empty caption and tag 0.
namespace ledra {

inline constexpr int kButtonKindCount = 138;

QString ButtonCaption(int kind);
// The tag of a button kind: the kind itself for 1 to 137, 0 for kind 0.
qint32 ButtonTableInt(int kind);
// The first kind whose tag equals the value; 0 when none does.
int ButtonKindOfTag(qint32 tag);

} // namespace ledra
