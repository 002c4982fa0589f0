#pragma once

#include "modules/vouchers/VoucherFiles.h"

#include <QtWidgets/QDialog>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace ledra::vouchers {

// "凭证导入导出向导": the pages of an import (the file, the account codes,
// the check grid and the run) or an export (the dates, the options and
// account codes, the list and the file) over VoucherFiles.
class TfrmInOutVoucher : public QDialog {
    Q_OBJECT
public:
    enum Page { Choice, ImportLoadFile, Advance, ExportSelectDate, ViewVoucher, Run };
    TfrmInOutVoucher(client::TdmClient& dm, int mode, QWidget* parent = nullptr);
    int page() const;
    void next();
    void back();
    // "开始(&R)": the import's run or the export's file.
    void start();
    // "数 据 检 查".
    bool checkData();
    // A double click on the check grid: the picker of the column's text
    // (a field of the pairs) and the record picked into the line, and into
    // the lines with the same text unless "单个修改" is ticked.
    void pickIntoCheckGrid(int row, int column);

    // The mapping grid's rows as the table keeps them.
    QList<CodeRow> mappingRows() const;
    void setMappingRows(const QList<CodeRow>& rows);

    QStackedWidget* Notebook = nullptr;
    QLineEdit* edtFileName = nullptr;
    QDateEdit *dtpBegin = nullptr, *dtpEnd = nullptr;
    QCheckBox *cbDepartment = nullptr, *cbEmployee = nullptr, *cbPartner = nullptr, *cbProject = nullptr, *cbSettlement = nullptr;
    QRadioButton *rbCode = nullptr, *rbName = nullptr, *rbMapping = nullptr, *rbNoMapping = nullptr;
    QTableWidget* MapGrid = nullptr;
    // The mapping grid's pop-up: a blank row, the current row out, all out
    // (asked), the table read again.
    QMenu* pmMapping = nullptr;
    QAction *acAddMapRow = nullptr, *acDeleteMapRow = nullptr, *acClearMapping = nullptr, *acReloadMapping = nullptr;
    bool mappingModified() const { return m_mappingModified; }
    QTableWidget* ListGrid = nullptr;
    QLabel* lblCount = nullptr;
    QListWidget* ErrorList = nullptr;
    QCheckBox* cbSingle = nullptr;                               // "单个修改"
    QRadioButton *rbShowList = nullptr, *rbShowErrors = nullptr; // "显示导入列表" / "显示导入出错信息"
    QPushButton *btnNext = nullptr, *btnPrev = nullptr, *btnStart = nullptr, *btnCheck = nullptr;
    QString exportedFile; // the last file written

private:
    void showPage(Page p);
    void loadMapping();
    void deleteMappingRow();
    void clearMapping();
    bool leaveMapping();
    void fillExportList();
    void fillImportGrid();
    void showImportLine(int row);
    void importCellTyped(QTableWidgetItem* item);
    ExportOptions options() const;
    client::TdmClient& m_dm;
    int m_mode = 1;
    QString m_kind = QStringLiteral("2");
    bool m_mappingModified = false;
    bool m_filling = false;
    VoucherImport m_import;
    ExportList m_export;
};

// The wizard (mode 1 import, 2 export); refused before the books are opened.
void ShowVoucherImportExport(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

} // namespace ledra::vouchers
