#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

// The consignment receivables and payables by partner ("委托应收查询" side
// 'C': goods consigned out to customers; "受托应付查询" side 'S': goods
// consigned in from suppliers): per partner now, the amount at price and
// (customers) the cost, as a tree of partner classes or a flat list; a
// partner opens its consignment settlement ledger.
namespace ledra::receivables {

class TfrmCommissionQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmCommissionQuery(client::TdmClient& dm, QChar side, QWidget* parent = nullptr);

    bool customers() const { return m_side == u'C'; }
    bool listMode() const { return m_listMode; }
    // 列表 / 分组: the flat list of the members under the open class, or the tree again.
    void SwitchList();
    // 关闭 / 退出: one level up, closing at the top.
    void CloseOrLeave();
    // 明细账 of the current partner.
    void OpenDetail();

    QCheckBox* GCheckBox1 = nullptr;
    controls::TGSpeedBtn* btnList = nullptr;
    controls::TGSpeedBtn* btnClose = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    void updateButtons();

    client::TdmClient& m_dm;
    QChar m_side;
    bool m_listMode = false;
};

forms::QueryColumns consignmentPartnerColumns(client::TdmClient& dm, bool customers);

// ShowConsignmentARAPQuery(side): the tree of the top level, without a dialog.
TfrmCommissionQuery* ShowConsignmentARAPQuery(client::TdmClient& dm, QChar side);

} // namespace ledra::receivables
