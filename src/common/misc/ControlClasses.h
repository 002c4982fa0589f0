#pragma once

#include <QtCore/QStringList>

// The class names by which the base form and the print head recognise
// controls, and the map between condition kinds and picker kinds.
namespace ledra {

// 23 entries from "TLabelLabel" (0) to "TPageControl" (21) and an empty entry (22).
const QStringList& ControlClassNames();
// Index of a class name in ControlClassNames, letters compared without case; -1 when none.
qsizetype controlClassIndex(QStringView className);

// The picker kind (0 to 24) that shows the records of a condition kind
// (a TBasicType ordinal); 1 for every kind without a picker of its own.
int BasicTypeToPickerKind(int basicType);
// The condition kind of a picker kind, read from the low 7 bits; 2 for any
// value that is no picker kind.
int PickerKindToBasicType(int pickerKind);

} // namespace ledra
