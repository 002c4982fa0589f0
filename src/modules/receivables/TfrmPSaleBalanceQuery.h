#pragma once

#include "forms/base/TfrmQueryWindow.h"

// The settlement of shipped goods by customer ("发货商品结算查询"): per
// customer, as a tree of classes or a flat list, the goods shipped before
// settlement at price over a period (opening, brought forward, shipped,
// settled, left) and, while the stock period is closed for costing, their
// cost; a customer opens its shipped-goods ledger.
namespace ledra::receivables {

class TfrmPSaleBalanceQuery : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPSaleBalanceQuery(client::TdmClient& dm, QWidget* parent = nullptr);

    bool listMode() const { return m_view == u'L'; }
    QString parentId() const { return m_parentId; }
    enum class PeriodAnswer { Cancelled, Refused, Accepted };
    // The period again: an end before the begin is refused with a message.
    PeriodAnswer AskPeriod();
    // The query of the view, the class and the period.
    int RunQuery();
    // 列表: from the tree, the list of all customers (choice 1) or of the
    // current class (choice 2); from the list, the tree again.
    void SwitchList();
    // 关闭 / 退出: leaves an open class, else closes.
    void CloseOrLeave();
    // 明细账 of the current customer.
    void OpenDetail();

    // The choice of the list's range (1 all, 2 the class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* tblList = nullptr;
    controls::TGSpeedBtn* tblClose = nullptr;

protected:
    void RowDoubleClicked() override;

private:
    void updateButtons();

    client::TdmClient& m_dm;
    QChar m_view = u'G';
    QString m_parentId = QStringLiteral("00000");
    QString m_savedParent = QStringLiteral("00000");
    int m_openLength = 0;
};

forms::QueryColumns shippedSettlementColumns(client::TdmClient& dm);

// ShowShippedGoodsSettlement(): the window after its date dialog.
void ShowShippedGoodsSettlement(client::TdmClient& dm);

} // namespace ledra::receivables
