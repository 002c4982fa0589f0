#pragma once

#include "forms/base/TfrmDialogParent.h"
#include "forms/base/TfrmQueryWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ledra::controls {
class TSupGrids;
}

namespace ledra::inventory {

// The list of stock reconciliations: one chosen, added or deleted. Modal.
class TfrmQryStocksGoodsQtyCompareCond : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQryStocksGoodsQtyCompareCond(client::TdmClient& dm, QWidget* parent = nullptr);

    // "新增": the name and date asked, then added; AddNamed adds them as given.
    void btnAddClick();
    int AddNamed(const QString& name, const QString& date);
    // "删除": the current row's reconciliation (no question).
    int btnDelClick();
    // "选中" and the double click: a row with an id closes the list chosen.
    bool btnSelectClick();

    qint64 ChosenId() const { return m_id; }
    qint64 ChosenHighestBill() const { return m_highestBill; }

protected:
    void RowDoubleClicked() override { btnSelectClick(); }

private:
    int runMode(const QString& mode);

    client::TdmClient& m_dm;
    qint64 m_id = 0;
    qint64 m_highestBill = 0;
};

// The summary of one reconciliation ("仓库库存对账"): per goods the book and
// the warehouse quantity, their difference and whether it is done.
class TfrmQryStocksGoodsQtyCompare : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryStocksGoodsQtyCompare(client::TdmClient& dm, qint64 reconciliation, qint64 highestBill, QWidget* parent = nullptr);

    // "选择对账": another reconciliation from the list, then the query.
    void btnQueryCondClick();
    // "明细账" and the double click: the detail of the current goods in the
    // chosen warehouse; a goods marked done there shows "完成".
    void btnDetailClick();
    // Stands in for the modal detail in tests: (warehouse, goods, name,
    // reconciliation, highest bill, book text, warehouse text) -> done.
    std::function<bool(const QString&, const QString&, const QString&, qint64, qint64, const QString&, const QString&)> openDetail;

    qint64 HighestBill() const { return m_highestBill; }
    controls::TLabelBtnEdit* edtKtype = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override { btnDetailClick(); }

private:
    client::TdmClient& m_dm;
    qint64 m_highestBill = 0;
};

// The book and the warehouse bills of one goods in one warehouse grouped
// by their group numbers. Modal; accepted when the goods was marked done.
class TfrmuQryStocksGoodsQtyCompareMx : public forms::TfrmDialogParent {
    Q_OBJECT
public:
    TfrmuQryStocksGoodsQtyCompareMx(client::TdmClient& dm, const QString& warehouse, const QString& goods, const QString& fullName,
                                    qint64 reconciliation, qint64 highestBill, const QString& bookQty, const QString& warehouseQty,
                                    QWidget* parent = nullptr);

    // Both grids from the server with every group recomputed.
    void Load();
    // "自动分组": the server pairs the warehouse bills with the book bills
    // they carry out; the grids are loaded again when it paired any.
    int btnAutoGroupClick();
    // A group cell typed on the book (true) or warehouse side: saved and
    // its group recomputed; a refusal restores the cell.
    bool SetGroup(bool book, int row, const QString& text);
    // "隐藏组" with the number typed.
    void HideGroup(const QString& group);
    // "显示余量为0单据".
    void ShowBalanced(bool shown);
    // "完成": the goods marked done; true (the dialog accepted) when saved.
    bool btnSetOverClick();

    controls::TSupGrids* GrdMainG = nullptr;
    controls::TSupGrids* GrdMainF = nullptr;
    QLabel *lblFullName = nullptr, *lblGqty = nullptr, *lblFqty = nullptr, *lblGqtyS = nullptr, *lblFqtyS = nullptr;
    QPushButton *btnAutoGroup = nullptr, *btnSetOver = nullptr, *btnHideGroup = nullptr, *btnPrint = nullptr, *btnExit = nullptr;
    QCheckBox* chkDisplayHide = nullptr;

private:
    void fill(controls::TSupGrids& grid, bool book);
    void showOpenings();
    int save(const QString& mode, qint64 id, int value);

    client::TdmClient& m_dm;
    QString m_warehouse, m_goods;
    qint64 m_reconciliation = 0, m_highestBill = 0;
    QString m_hiddenGroup;
    QStringList m_groupsBefore[2]; // the group cells as last filled or saved, book then warehouse
    bool m_filling = false;
};

// SelectReconciliation: the list, modal; true with the chosen id and highest bill id.
bool SelectReconciliation(client::TdmClient& dm, qint64& id, qint64& highestBill);
// ShowReconcileDetail: the detail, modal; true when the goods was marked done.
bool ShowReconcileDetail(client::TdmClient& dm, const QString& warehouse, const QString& goods, const QString& fullName,
                         qint64 reconciliation, qint64 highestBill, const QString& bookQty, const QString& warehouseQty);
// ShowStockReconcile: refused while warehouse stock is not kept; else the
// list, and on a choice the summary.
void ShowStockReconcile(client::TdmClient& dm);

} // namespace ledra::inventory
