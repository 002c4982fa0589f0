#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

// The consignment stock statistics ("委托库存统计" mode 1, "发货库存统计"
// mode 4, "受托库存统计" mode 5): the goods now with the partners (consigned
// out, shipped and not yet settled) or held for suppliers (consigned in),
// per goods, as a goods tree for one partner or class, or as the flat list
// of the goods under a class; a goods opens its ledger in the business
// store of the mode.
namespace ledra::receivables {

class TfrmQryCommission : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryCommission(client::TdmClient& dm, int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    QString partnerId() const { return m_partnerId; }
    // The partner or class the statistics cover ("00000" all): the query again.
    void SetPartner(const QString& id);
    // 查询条件: the partner through the condition dialog; false when cancelled.
    bool AskPartner();
    // 退出: one level up, closing at the top.
    void LeaveLevel();
    // 明细账 of the current row.
    void OpenDetail();
    // 列表: the flat list of all goods (choice 1) or of the current class (2).
    void OpenList();

    // The choice of the list's range (1 all, 2 the class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    QCheckBox* GCheckBox1 = nullptr;
    controls::TLabelBtnEdit* lbtnBtype = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_mode;
    QString m_partnerId = QStringLiteral("00000");
};

// The flat list of the goods under a class, opened from the statistics.
class TfrmQryCommissionList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmQryCommissionList(client::TdmClient& dm, int mode, const QString& goodsClass, const QString& partner, QWidget* parent = nullptr);

    bool AskPartner();
    void OpenDetail();

protected:
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    int m_mode;
};

forms::QueryColumns consignmentStockColumns(int mode, bool list, client::TdmClient& dm);

// ShowConsignmentStockStat(mode): the statistics of all partners, without a dialog.
TfrmQryCommission* ShowConsignmentStockStat(client::TdmClient& dm, int mode);
// ShowConsignmentStockList(mode, goods class, partner).
TfrmQryCommissionList* ShowConsignmentStockList(client::TdmClient& dm, int mode, const QString& goodsClass, const QString& partner);

} // namespace ledra::receivables
