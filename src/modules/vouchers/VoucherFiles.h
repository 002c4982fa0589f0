#pragma once

#include "common/vouchers/VoucherTextFile.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace ledra::client {
class TdmClient;
}

namespace ledra::vouchers {

// The voucher import and export of the wizard ("凭证导入导出向导") without
// its pages: the account-code table, the export list and its file, the
// file read into check rows, the data check and the import run.

struct CodeRow {
    QString systemId, systemCode, systemName, otherCode; // otherCode: the file's (import) or the written one (export)
};
// The rows of a mapping kind ("Pz_HQ_DjExport" S), and the kind saved
// anew (D, then one I per row with a system account and the other code).
QList<CodeRow> loadCodeTable(client::TdmClient& dm, const QString& kind);
void saveCodeTable(client::TdmClient& dm, const QString& kind, const QList<CodeRow>& rows);

struct ExportOptions {
    bool department = true, employee = true, partner = true, project = true, settlement = true;
    bool byName = false; // "名    称" instead of "编    号"
    bool mapping = true; // "禁用科目对应" asks kind "3"
    QString kind = QStringLiteral("2");
};
struct ExportList {
    QList<QStringList> rows; // fields 1..40
    int voucherCount = 0;    // a voucher per change of (number, type word)
};
ExportList listExport(client::TdmClient& dm, const QString& begin, const QString& end, const ExportOptions& options);
// The file "标准接口（moment）.TXT" in the folder; its full name, empty when
// it could not be written.
QString writeExportFile(client::TdmClient& dm, const ExportList& list, const QString& folder);

// One entry line of a file being imported: its fields and the ids the data
// check found (cells 41..47: maker, employee, partner, department, account,
// project, settlement method).
struct ImportLine {
    QStringList fields; // 40, fields[0] is field 1
    std::array<QString, 7> ids;
    QString status;           // "通过检查", "出错" or empty
    QList<int> unknownFields; // the fields (1-based) the check did not find
    QString field(int n) const { return fields.value(n - 1); }
};

class VoucherImport {
public:
    explicit VoucherImport(client::TdmClient& dm);
    // The file checks of the file page, each refusal shown ("错误").
    bool open(const QString& fileName);
    const voucherfile::Header& header() const { return m_header; }
    // The entry lines, the account codes translated through the mapping rows.
    void read(const QList<CodeRow>& mappings);
    QList<ImportLine>& lines() { return m_lines; }
    // The data check of every line with a voucher number; true when every
    // one passed ("数据检查成功!可以运行导入。"), else the lines that failed
    // are marked and "检查出有未知信息，请将变色的数据修改后再运行导入。".
    bool check();
    // The failed lines as "line n: field, field" texts.
    QStringList failures() const;

    // Corrections in the check grid; the check runs again before the
    // import (a correction takes the last check back).
    // Whether a field of a line may be typed into: the date of a line whose
    // date failed the check, the amounts and quantities (fields 7..12) of a
    // line with a voucher number.
    bool mayType(int line, int field) const;
    // A typed field; false (nothing changed) where mayType refuses.
    bool type(int line, int field, const QString& text);
    // The base kind letter of the picker of a field's text ("A" the account
    // code of field 6; "E" the maker 13 and the employee 18; "D" 17; "S"
    // 19; "C" 20; "M" 21; "J" 22); null for a field without one.
    static QChar pickerOf(int field);
    // A record picked for a field of a line: its text (the account's code,
    // the others' full name) and id into the line, the field no longer
    // unknown there; unless `single`, into every other line whose field held
    // the same old text too (not for a blank one). The lines changed, in
    // order.
    QList<int> pick(int line, int field, const QString& text, const QString& id, bool single);
    bool checked() const { return m_checked; }
    struct Result {
        int imported = 0;
        QStringList errors; // "type_number 号凭证导入失败  : reason"
        bool stored = false;
    };
    // The vouchers of the checked lines in one transaction: all or none.
    // Refused before anything is stored unless the last check passed.
    // Afterwards the file's header carries the import.
    Result run();

private:
    QString accountFlags(const QString& acid);
    void writeHistory();
    client::TdmClient& m_dm;
    QString m_fileName;
    QByteArray m_bytes;
    voucherfile::Header m_header;
    QList<ImportLine> m_lines;
    bool m_checked = false;
    QHash<QString, QString> m_flags;
};

} // namespace ledra::vouchers
