#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The voucher text files: a header line, then one line per voucher line of
// 40 fields separated by "," (no quoting), in code page 936 with CR LF.
// "V350" is the system's own format, "V800" the other vendor's; both are
// read, only V350 is written. After an import the header becomes the
// file's import history.
namespace ledra::voucherfile {

inline constexpr int kFieldCount = 40;
inline constexpr char kStandardTag[] = "V350";
inline constexpr char kOtherVendorTag[] = "V800";
// Mapping kinds of the account-code table: the other vendor's and ours.
inline constexpr char kOtherVendorKind[] = "1";
inline constexpr char kStandardKind[] = "2";

// The file as lines (code page 936, CR LF, the last line's end optional);
// an empty list for an empty file.
QStringList decodeLines(const QByteArray& bytes);
QByteArray encodeLines(const QStringList& lines);

// Whether a first line makes the file a voucher list: it names V800 or
// V350 anywhere.
bool isVoucherList(const QString& firstLine);

// Field n (1-based) of a line: the text between the (n-1)-th and the n-th
// ","; the line's last field trimmed of blanks, the others as they stand;
// empty beyond the end of the line.
QString field(const QString& line, int n);
// The 40 fields of a line.
QStringList fields(const QString& line);
// A line from its fields (a field after an empty start is taken without
// its separator, as the format has it).
QString joinFields(const QStringList& fields);

struct Header {
    bool neverImported = true;
    QString kind = QString::fromLatin1(kStandardKind); // "1" V800, "2" V350
    int importCount = 0;
    QString label; // "[此次为该文件第一次引入] " or the import history
};
Header readHeader(const QString& line);

// The export's header line.
QString exportHeader(const QString& accountSetName, const QString& company, const QString& year);
// The header that replaces the first line after an import.
QString importedHeader(const Header& read, const QString& database, const QString& year, const QString& operatorName,
                       const QString& moment);
// The file's text with its first line replaced by the import history.
QByteArray withImportHistory(const QByteArray& file, const QString& header);

// One row of the account-code table: the file's code and the system's.
struct CodeMapping {
    QString fileCode, systemCode;
};
// The account code of a line (field 6) translated: every mapping with a
// file code, in order, that meets the code as it stands by then.
QString translateAccount(const QString& code, const QList<CodeMapping>& mappings);

} // namespace ledra::voucherfile
