#pragma once

#include "forms/base/TfrmQueryWindow.h"

class QCheckBox;

namespace ledra::statistics {

// The purchase statistics: one level of the goods tree with the purchases
// of a range (quantity, average price, amount, tax, price and amount with
// tax); into a class by double click, 退出 one level up or closing; the
// list of the goods of a class, a goods' latest purchase prices and its
// detail ledger.
class TfrmPurchaseStat : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    explicit TfrmPurchaseStat(client::TdmClient& dm, QWidget* parent = nullptr);

    // 退出: one level up, or the window closed at the top.
    void CloseOrClimb();
    // 列表: choice 1 every goods, 2 the current class (refused on a goods).
    class TfrmPurchaseStatList* ShowList(int choice);
    // 价格分析: the latest purchase prices of the current goods (refused on a class).
    class TfrmPurchaseStatPrice* ShowPrices();
    // 明细账 of the current row.
    void OpenLedger();

    std::function<int()> AskListChoice;
    // "统计暂估入库单 ": ticked, the statistics, the list and the ledger count
    // the goods received at an estimated price (161) too; a change queries
    // again. The window keeps it hidden, so it stays unticked for the user.
    QCheckBox* CheckBox = nullptr;

private:
    QString estimateFlag() const;
    client::TdmClient& m_dm;
};

// Every goods under a class with its purchases.
class TfrmPurchaseStatList : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPurchaseStatList(client::TdmClient& dm, const QString& classId, bool withEstimates, const QString& begin, const QString& end,
                         QWidget* parent = nullptr);
};

// The latest purchase prices of one goods by supplier; 调阅单据 its bill.
class TfrmPurchaseStatPrice : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmPurchaseStatPrice(client::TdmClient& dm, const QString& goods, const QString& begin, const QString& end, QWidget* parent = nullptr);
};

forms::QueryColumns purchaseStatColumns();
void ShowPurchaseStat(client::TdmClient& dm);

} // namespace ledra::statistics
