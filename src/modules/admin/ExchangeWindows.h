#pragma once

// The windows of the data exchange, thin over their windowless logic
// (StoreExchange, BillFiles, InvoiceExport). File dialogs, the date range
// and the pickers go through replaceable functions, so that tests drive
// the windows offscreen.
#include "forms/base/TfrmDialogParent.h"
#include "modules/admin/BillFiles.h"
#include "modules/admin/InvoiceExport.h"
#include "modules/admin/StoreExchange.h"

#include <QtCore/QHash>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ledra::admin {

// A file chosen in a dialog (empty when cancelled): the caption, the
// current name and whether the file is to be saved.
using ChooseFile = std::function<QString(const QString& current, bool save)>;
// A date range "yyyy-mm-dd" (nothing when cancelled).
using AskDates = std::function<std::optional<std::pair<QString, QString>>()>;
// A base record picked by the picker's letter: id, full name, code (an
// empty id when nothing was picked).
struct PickedRecord {
    QString id, fullName, code;
};
using PickRecord = std::function<PickedRecord(QChar letter)>;
// The same by the picker's select kind and options (SelectBase).
using PickRecordOfKind = std::function<PickedRecord(int kind, int options)>;

// A list window whose print menu prints its grid's rows.
class ExchangeListWindow : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    using TfrmDialogParent::TfrmDialogParent;
    void TemplateEdit(const QString& title, int unused = 0) override;
    void TemplatePreview(const QString& title) override;
    void TemplatePrint(const QString& title) override;

protected:
    virtual QTableWidget* printedGrid() const = 0;

private:
    void fillPrintBody() const;
};

// "接收总公司数据" (mode 'T') and "数据结存" (any other mode) of a store.
class TfrmMen : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmMen(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);
    QLineEdit* pathEdit() const { return m_path; }
    QRadioButton* draftChoice() const { return m_drafts; }
    QPushButton* button(const QString& name) const;
    ChooseFile chooseFile;
    AskDates askDates;
    void btnReceiveClick();
    void btnSettleClick();

private:
    StoreExchange m_logic;
    QChar m_mode;
    QLineEdit* m_path = nullptr;
    QRadioButton* m_drafts = nullptr;
};

// "为门店生成数据包".
class TfrmExportDataForMen : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmExportDataForMen(client::TdmClient& dm, QWidget* parent = nullptr);
    QLineEdit* pathEdit() const { return m_path; }
    ChooseFile chooseFile;
    void btnOkClick();

private:
    StoreExchange m_logic;
    QLineEdit* m_path = nullptr;
};

// "门店接口": the registered stores, their registration and the load of a store's package.
class TfrmInceptMenData : public ExchangeListWindow {
    Q_OBJECT
public:
    explicit TfrmInceptMenData(client::TdmClient& dm, QWidget* parent = nullptr);
    QTableWidget* grid() const { return m_grid; }
    StoreExchange& logic() { return m_logic; }
    ChooseFile chooseFile;
    // The warehouse, trading unit and name of a store to register (empty
    // warehouse id when cancelled).
    std::function<std::optional<std::tuple<QString, QString, QString>>()> askStore;
    void registerClick();
    void loadClick();
    void fillGrid();

protected:
    QTableWidget* printedGrid() const override { return m_grid; }

private:
    StoreExchange m_logic;
    QTableWidget* m_grid = nullptr;
};

// "导出业务单据查询": the conditions of the export list.
class TfrmExportBillDataQuery : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmExportBillDataQuery(client::TdmClient& dm, const QStringList& types, QWidget* parent = nullptr);
    BillExportConditions conditions() const;
    PickRecord pickRecord;
    // The picker edit of a record kind: 'B' trading unit, 'E' employee, 'D'
    // department, 'K' warehouse; its "..." button picks, the edit shows
    // the name and keeps the id.
    QLineEdit* recordEdit(QChar letter) const;
    QComboBox* typeBox() const { return m_type; }
    QCheckBox* draftsBox() const { return m_drafts; }
    QLineEdit *beginEdit = nullptr, *endEdit = nullptr, *summaryEdit = nullptr;

private:
    QComboBox* m_type = nullptr;
    QCheckBox* m_drafts = nullptr;
    QHash<QChar, QLineEdit*> m_records;
};

// "导出业务单据": the bills of the conditions, their marks and the export.
class TfrmExportBillData : public ExchangeListWindow {
    Q_OBJECT
public:
    explicit TfrmExportBillData(client::TdmClient& dm, QWidget* parent = nullptr);
    BillExport& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    // The condition dialog's answer (nothing when cancelled).
    std::function<std::optional<BillExportConditions>()> askConditions;
    ChooseFile chooseFile;
    // Asks the conditions and loads; false when cancelled.
    bool query();
    void toggle(int row);
    void markAll(bool marked);
    void exportClick();
    void fillGrid();

protected:
    QTableWidget* printedGrid() const override { return m_grid; }

private:
    BillExport m_logic;
    QTableWidget* m_grid = nullptr;
};

// "导入业务单据": the file's records, their check and the import.
class TfrmImportBillData : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmImportBillData(client::TdmClient& dm, QWidget* parent = nullptr);
    BillImport& logic() { return m_logic; }
    QTableWidget* recordGrid() const { return m_records; }
    QTableWidget* checkGrid() const { return m_check; }
    ChooseFile chooseFile;
    PickRecordOfKind pickRecord;
    void openClick();
    void importClick();
    // A double click on a check cell: the picker for a missing record.
    void repairCell(int row, int column);

private:
    void fillRecords();
    void fillCheck();
    BillImport m_logic;
    QTableWidget* m_records = nullptr;
    QTableWidget* m_check = nullptr;
};

// The export for the tax-invoice program.
class TfrmExportToJS : public ExchangeListWindow {
    Q_OBJECT
public:
    explicit TfrmExportToJS(client::TdmClient& dm, QWidget* parent = nullptr);
    InvoiceExport& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    AskDates askDates;
    bool query();
    void exportClick();

protected:
    QTableWidget* printedGrid() const override { return m_grid; }

private:
    void fillGrid();
    InvoiceExport m_logic;
    QTableWidget* m_grid = nullptr;
};

// The entry routines.
void ShowStoreData(client::TdmClient& dm, QChar mode, QWidget* parent);
bool ShowStorePackageExport(client::TdmClient& dm, QWidget* parent);
void ShowStoreInterface(client::TdmClient& dm, QWidget* parent);
void ShowExportBills(client::TdmClient& dm, QWidget* parent);
void ShowImportBills(client::TdmClient& dm, QWidget* parent);
void ShowInvoiceSystemExport(client::TdmClient& dm, QWidget* parent);

} // namespace ledra::admin
