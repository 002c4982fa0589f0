#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryParent.h"
#include "forms/base/ToolButtons.h"
#include "modules/periods/Openings.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace ledra::controls {
class TGeneralGrid;
class TGSpeedBtn;
class TLabelBtnEdit;
} // namespace ledra::controls

namespace ledra::periods {

// The windows of the opening of an account set, each thin over its class
// of Openings.h. The lists show their rows in a plain table: one row per
// record, the columns as the caption list says.

// A table filled from rows: (caption, field) per column.
struct ColumnList {
    QList<std::pair<QString, QString>> columns;
};
void fillTable(QTableWidget& table, const DataPacket& rows, const ColumnList& columns);

// "启用账套" (mode 1) and "启用仓库库存管理" (mode 2).
class TfrmIniO : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniO(client::TdmClient& dm, int mode, QWidget* parent = nullptr);
    AccountSetOpening& logic() { return m_logic; }
    QLabel* memo1 = nullptr;
    QPushButton* btnIni = nullptr;
    QPushButton* btnIniBack = nullptr;
    QPushButton* btnExit = nullptr;

private:
    AccountSetOpening m_logic;
};

// "系统重建".
class TfrmSystemReBuild : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    explicit TfrmSystemReBuild(client::TdmClient& dm, QWidget* parent = nullptr);
    SystemRebuild& logic() { return m_logic; }
    RebuildChoices choices() const;
    QCheckBox* Begin_Box = nullptr;
    QCheckBox* Draft_Box = nullptr;
    QCheckBox* Basic_Box = nullptr;
    QComboBox* OrderBill_Box = nullptr;
    QComboBox* FactGoods_Box = nullptr;
    QComboBox* CnAtype_Box = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    SystemRebuild m_logic;
};

// The opening stock list ("帐面库存") over the goods tree and a store: an
// MDI list window with its commands on the tool bar.
class TfrmIniGoodsStocks : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    // `average`: the weighted-average twin (all stores, one amount per goods).
    TfrmIniGoodsStocks(client::TdmClient& dm, bool average, QWidget* parent = nullptr);
    OpeningStockList& logic() { return m_logic; }
    void reload();
    // The logic's row of the grid's current row (-1 for none).
    int currentRow() const;
    controls::TLabelBtnEdit* LblKtype = nullptr; // the store picker ("00000" all)
    // The list grid (its totals row, cost columns masked without right 1519).
    controls::TGeneralGrid* GrdMain = nullptr;
    controls::TGSpeedBtn* btnModify = nullptr;
    controls::TGSpeedBtn* btnReturn = nullptr;
    controls::TGSpeedBtn* btnDJFS = nullptr;
    controls::TGSpeedBtn* btnCe = nullptr;
    controls::TGSpeedBtn* btnSPFB = nullptr; // "商品分布" (not in the weighted-average twin)
    // The print menu ("打   印", "打印预览", "模板编辑") under the window's caption.
    controls::TGSpeedBtn* btnPrint = nullptr;
    controls::TGSpeedBtn* btnHelp = nullptr;
    controls::TGSpeedBtn* btnExit = nullptr;

private:
    // A store picked (or typed and found): the list of that store.
    void storeChanged();
    // The grid's field lists of the list or of its weighted-average twin.
    void setStockColumns(client::TdmClient& dm);
    forms::ToolPanel m_tools{ToolBar};
    OpeningStockList m_logic;
    bool m_average;
};

// The input dialog of a goods in a store.
class TfrmIniGoodsStocksInput1 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniGoodsStocksInput1(client::TdmClient& dm, const QString& goods, const QString& store, double qty, double price, double amount,
                             QWidget* parent = nullptr);
    StockOpeningInput& logic() { return m_logic; }
    QLineEdit* edtQty = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtTotal = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void show3();
    StockOpeningInput m_logic;
};

// The planned-cost difference of a goods.
class TfrmIniGoodsStocksInputJHCB : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniGoodsStocksInputJHCB(client::TdmClient& dm, const QString& goods, QWidget* parent = nullptr);
    PlannedCostDifference& logic() { return m_logic; }
    bool loaded() const { return m_loaded; }
    QLineEdit* edtPrice = nullptr;
    QLabel* lblQty = nullptr;
    QLabel* lblAmount = nullptr;
    QLabel* lblDifference = nullptr;
    QLabel* lblCost = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void refresh();
    PlannedCostDifference m_logic;
    bool m_loaded = false;
};

// The weighted-average list's dialog: the goods in every store, one amount.
class TfrmIniGoodsStocksInputAvg : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniGoodsStocksInputAvg(client::TdmClient& dm, const QString& goods, double qty, double amount, QWidget* parent = nullptr);
    AverageStockInput& logic() { return m_logic; }
    bool loaded() const { return m_loaded; }
    QTableWidget* MainGrid = nullptr;
    QLineEdit* edtTotal = nullptr;
    QLabel* lblQty = nullptr;
    QLabel* lblPrice = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void takeGrid();
    AverageStockInput m_logic;
    bool m_loaded = false;
};

// The batch lines (with their dates) or the serials of a goods in a store,
// the serials with the range entry.
class TfrmIniGoodsStocksLines : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniGoodsStocksLines(client::TdmClient& dm, const QString& goods, const QString& store, double qty, bool serials, int serialFlag,
                            QWidget* parent = nullptr);
    OpeningLines& logic() { return m_logic; }
    void reload();
    QTableWidget* grdMain = nullptr;
    // The range entry of the serials (a batch line has its own dialog).
    QLineEdit* lbeHead = nullptr;
    QSpinBox* seStep = nullptr;
    QLineEdit* lbeBegin = nullptr;
    QLineEdit* lbeEnd = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr; // batches only (also the double click)
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void reject() override;

private:
    void add();
    void modifyBatch();
    client::TdmClient& m_dm;
    QString m_goods, m_store;
    OpeningLines m_logic;
    bool m_serials;
    int m_serialFlag;
};

// "批号期初数据录入": one opening batch line (quantity, batch, date), stored
// at 确定; 确定 is hidden once the account set is opened.
class TfrmIniGoodsStocksInput2 : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniGoodsStocksInput2(client::TdmClient& dm, const OpeningBatchLine& line, QWidget* parent = nullptr);
    // 确定: the checks, then the line stored; true when it was (the dialog closes).
    bool btnOKClick();
    bool saved() const { return m_saved; }
    QLabel* lblKtype = nullptr;
    QLabel* lblPtype = nullptr;
    QLineEdit* lbeQty = nullptr;
    QLineEdit* lbePH = nullptr;
    QLineEdit* lbeSCRQ = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    client::TdmClient& m_dm;
    OpeningBatchLine m_line;
    bool m_saved = false;
};
// ShowIniGoodsStocksInput2: the dialog, modal; true when the line was stored.
bool ShowIniGoodsStocksInput2(client::TdmClient& dm, const OpeningBatchLine& line, QWidget* parent = nullptr);

// The partners' opening receivables ('C') or payables ('S'): an MDI list
// window with its commands on the tool bar.
class TfrmARAPIni : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    TfrmARAPIni(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);
    PartnerOpeningList& logic() { return m_logic; }
    void reload();
    int currentRow() const;
    controls::TGeneralGrid* Main_GenGrid = nullptr;
    controls::TGSpeedBtn* btnModify = nullptr;
    controls::TGSpeedBtn* btnReturn = nullptr;
    controls::TGSpeedBtn* btnPrint = nullptr;
    controls::TGSpeedBtn* btnHelp = nullptr;
    controls::TGSpeedBtn* btnExit = nullptr;

private:
    forms::ToolPanel m_tools{ToolBar};
    client::TdmClient& m_dm;
    PartnerOpeningList m_logic;
    QChar m_mode;
};

// The amounts of one partner.
class TfrmARAPIniInput : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmARAPIniInput(client::TdmClient& dm, QChar mode, const PartnerOpeningList::Amounts& amounts, QWidget* parent = nullptr);
    PartnerOpeningList::Amounts amounts() const;
    QLineEdit* lbeTotal1 = nullptr;
    QLineEdit* lbeTotal2 = nullptr;
    QLineEdit* lbeTotal3 = nullptr;
    QPushButton* btnOK = nullptr;
};

// The employees' openings list ("职员期初应收 " / "职员期初应付 "): an MDI list
// window with its commands on the tool bar; an employee opens its allocation.
class TfrmIniEARAPList : public forms::TfrmQueryParent {
    Q_OBJECT
public:
    TfrmIniEARAPList(client::TdmClient& dm, QChar mode, QWidget* parent = nullptr);
    EmployeeOpenings& logic() { return m_logic; }
    void reload();
    QString currentId() const;
    const DataPacket& rows() const { return m_rows; }
    controls::TGeneralGrid* GrdMain = nullptr;
    controls::TGSpeedBtn* btnAdd = nullptr;
    controls::TGSpeedBtn* btnModify = nullptr;
    controls::TGSpeedBtn* btnDelete = nullptr;
    controls::TGSpeedBtn* btnExam = nullptr;
    controls::TGSpeedBtn* btnPrint = nullptr;
    controls::TGSpeedBtn* btnHelp = nullptr;
    controls::TGSpeedBtn* btnExit = nullptr;
    // Handed to the allocation (the tests answer them).
    std::function<std::optional<QString>(const QString& prompt)> askAmount;
    std::function<QString(QChar letter)> pick;

private:
    void add();
    void remove();
    forms::ToolPanel m_tools{ToolBar};
    client::TdmClient& m_dm;
    EmployeeOpenings m_logic;
    DataPacket m_rows;
};

// One employee's allocation over partners (kind 1) and the comparison with
// the partners' openings (kind 2), modal over the employees' list.
class TfrmIniEARAP : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmIniEARAP(client::TdmClient& dm, QChar mode, int kind, const QString& employee = {}, QWidget* parent = nullptr);
    EmployeeOpenings& logic() { return m_logic; }
    void reload();
    QString currentId() const;
    const DataPacket& rows() const { return m_rows; }
    controls::TGeneralGrid* GrdMain = nullptr;
    QLabel* lblE = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QToolButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;
    // The amount asked for a partner (the tests answer it).
    std::function<std::optional<QString>(const QString& prompt)> askAmount;
    // The picker (the tests answer it): the id of the partner.
    std::function<QString(QChar letter)> pick;

private:
    void add();
    void modify();
    void remove();
    client::TdmClient& m_dm;
    EmployeeOpenings m_logic;
    int m_kind;
    QString m_employee;
    DataPacket m_rows;
};

// The entries.
void ShowOpenAccounts(client::TdmClient& dm, int mode);
void ShowSystemRebuild(client::TdmClient& dm);
void ShowOpeningStock(client::TdmClient& dm);
void ShowOpeningStockAvg(client::TdmClient& dm);
void ShowARAPOpening(client::TdmClient& dm, QChar mode);
void ShowEmployeeARAPOpening(client::TdmClient& dm, QChar mode);

} // namespace ledra::periods
