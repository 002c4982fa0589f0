#pragma once

// The bill text files without their windows: the export "导出业务单据"
// (TfrmExportBillData with its condition dialog TfrmExportBillDataQuery)
// lists bills, marks them and writes the marked ones into a file; the
// import "导入业务单据" (TfrmImportBillData) reads a file, checks every
// code and name against the account set, repairs what is missing by a
// picker and imports the bills as drafts, all of them or none.
#include "common/exchange/BillTextFile.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::client {
class TdmClient;
}

namespace ledra::admin {

struct BillExportConditions {
    QString beginDate, endDate; // "yyyy-mm-dd"
    QString typeName;           // empty: every type the file carries
    bool withDrafts = false;
    QString unit, employee, department, warehouse; // ids, empty for all
    QString summary, note;
};

struct ExportBill {
    QString typeName, number, employee, unit, warehouse, department, total, summary, stateName;
    qint64 dcode = 0;
    int billstyle = 0;
    QString unitCode, warehouseCode, employeeCode, departmentCode, date;
    int draft = 0;
    QString warehouse2, warehouse2Code;
    bool marked = false;
};

class BillExport {
public:
    explicit BillExport(client::TdmClient& dm);
    // The bill types of the condition dialog, in the order the server gives.
    QStringList typeNames();
    // "Suc_disp_exp"; false (with the message shown) when it failed.
    bool load(const BillExportConditions& conditions);
    QList<ExportBill> bills;
    // The records of the marked bills, numbered from 1; a bill without
    // goods rows is left out and uses no number.
    QList<QStringList> records(int* written = nullptr);
    // Whether a bill is marked; says so (message 2261) when none is.
    bool checkMarked();
    // "导出" after the file dialog: writes chosenName + ".txt"; the bills
    // written, or -1 (the message shown).
    int exportTo(const QString& chosenName);

private:
    client::TdmClient& m_dm;
};

// The seven checked items of a header record and the one of a detail
// record: check mode, full-name field, code field, check-grid column.
struct CheckedItem {
    char mode;
    int nameField, codeField, column;
};
const QList<CheckedItem>& headerItems();
const CheckedItem& detailItem();

class BillImport {
public:
    // The check grid: 0 row number, 1 account, 2 trading unit, 3
    // employee, 4 and 5 warehouses, 6 goods class, 7 department, 8 goods,
    // 9 the row's result.
    static constexpr int kCheckColumns = 10;
    explicit BillImport(client::TdmClient& dm);
    // Reads and checks the file's form; false (with the message shown).
    bool open(const QString& path);
    QList<billfile::Record> records;
    // The check pass: true when every code and name exists. Fills cells.
    bool check();
    struct Cell {
        QString text;
        bool missing = false;
    };
    QList<QList<Cell>> cells; // one row per record
    // A missing cell repaired with the picked record: every row whose cell
    // of that column reads the same takes the record's name and code.
    void repair(int row, int column, const QString& fullName, const QString& code);
    // The import pass in one server transaction: the bills imported, or -1
    // when one failed (nothing is left of the run; the message shown).
    int import();

private:
    client::TdmClient& m_dm;
};

} // namespace ledra::admin
