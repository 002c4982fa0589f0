#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;
class QLabel;

namespace ledra::inventory {

// The book and warehouse stock difference ("仓库库存差异表"): per goods the
// book quantity, the warehouse quantity and their difference, as a tree
// of the goods or flat.
class TfrmQrystocksQtyDiff : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmQrystocksQtyDiff(client::TdmClient& dm, QWidget* parent = nullptr);

    bool IsTree() const { return Conditions.text(btCMode) == u"G"; }
    // "列表" in the tree (choice 1 all, 2 the current class, 0 cancel, -1
    // ask), the group command back to the tree in the flat view.
    void btnListClick(int choice = -1);
    // "退出": one level up inside the tree, else closes; true when it closed.
    bool btnExitClick();
    // Hides the rows whose difference is 0 while ticked.
    void ShowZeroRows(bool shown);

    controls::TLabelBtnEdit* LblKtype = nullptr;
    controls::TGSpeedBtn* tbList = nullptr;
    QCheckBox* chkDispalyZero = nullptr;

protected:
    void AfterQuery() override;

private:
    client::TdmClient& m_dm;
    QString m_treeClass = forms::kAllRecordsId; // the class to return to from the flat list
};

// The shelf-life query: mode "0" "商品保质期查询", "1" "仓库库存保质期报警".
class TfrmQryPTypeUsePeriod : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryPTypeUsePeriod(client::TdmClient& dm, const QString& mode, QWidget* parent = nullptr);

    // "查询条件": the condition dialog, the date line and the query; false when cancelled.
    bool AskConditions();
    // The date line, then the query.
    int QueryWithDateLine();

    QLabel* lblDate = nullptr;

private:
    client::TdmClient& m_dm;
};

// "没有启用仓库库存,不能使用该模块!" when warehouse stock is not kept.
bool RefusedWithoutWarehouseStock(client::TdmClient& dm);
void ShowStockQtyDiff(client::TdmClient& dm);
void ShowShelfLifeQuery(client::TdmClient& dm, const QString& mode);

} // namespace ledra::inventory
