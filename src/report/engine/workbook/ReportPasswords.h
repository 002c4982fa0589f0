#pragma once

// The two passwords a report file can carry in its property list: the file
// password ("_RPTPASSWORD") guards opening the file, the format password
// ("_FMTPASSWORD") guards the format page. They are stored as salted slow
// hashes (common/crypto/PasswordHash.h); a stored value without that form
// is an older plain password, compared as it is written, and replaced by
// the hash the next time that password is set.

#include <QtCore/QString>

namespace ledra::report {

class TlcCustomSheetBook;

enum class ReportPassword { File, Format };

QString PasswordProperty(ReportPassword kind);
bool HasPassword(const TlcCustomSheetBook& book, ReportPassword kind);
// Stores the hash of the password, or removes it for an empty text.
void SetPassword(TlcCustomSheetBook& book, ReportPassword kind, const QString& password);
// Whether the entered text is the stored password (hash or older plain
// form; letter case counts). True when the book has no such password.
bool PasswordMatches(const TlcCustomSheetBook& book, ReportPassword kind, const QString& entered);
bool PasswordMatches(const QString& stored, const QString& entered);

} // namespace ledra::report
