#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::statistics {

// The sales text export for another site: "Sale" + the system ID + ".TXT"
// in the program folder, code page 936, every line ended by CR LF: an empty
// line, the caption line "0,<captions>", then per row its index and its
// cells joined by "," as they stand (no quotes).

// The columns of the file: the result fields and their captions.
const QStringList& exportFields();
const QStringList& exportCaptions();
// Whether the system ID may name the file: its leading number is not 0,
// and it holds nothing that leaves the program folder (a path separator,
// "..", a character no file name may hold).
bool validSystemId(const QString& id);
QString exportFileName(const QString& folder, const QString& systemId);
// The file's bytes for the result rows.
QByteArray exportText(const DataPacket& rows);

} // namespace ledra::statistics
