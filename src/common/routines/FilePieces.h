#pragma once

#include <QtCore/QString>

// Cutting a file into pieces of at most 1,310,720 bytes and joining them
// again. The pieces of folder/name.ext lie beside it as name.0NN for every
// piece but the last and name.1NN for the last, NN the piece number with two
// digits below 10 (name.001 ... name.011, name.112 for twelve pieces).
//
// The name and the extension come from callers that may pass user input:
// each is reduced to a plain file name (what follows the last "/" or "\"),
// and one that is then empty, "." or ".." is refused.
namespace ledra {

inline constexpr qint64 kFilePieceSize = 1310720; // 320 blocks of 4096 bytes

// The file name of piece number (from 1) of a base name; last marks the last piece.
QString filePieceName(const QString& name, int number, bool last);

// Cuts folder/name.extension into pieces; earlier pieces of the same name are
// removed first so that a join never picks up a stale one. Returns the number
// of pieces written (0 for an empty file); 0 when the file cannot be read, the
// names are refused or a piece cannot be written (no pieces are left then).
int SplitFile(const QString& folder, const QString& name, const QString& extension);

// Joins the pieces of name into folder/name.extension: 0 on success, -1 when a
// piece is missing, unreadable or of the wrong size, or the target cannot be
// written. The target is replaced only when the whole join succeeded.
int JoinFiles(const QString& folder, const QString& name, const QString& extension);

} // namespace ledra
