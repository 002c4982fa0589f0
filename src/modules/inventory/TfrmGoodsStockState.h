#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The stock distribution table ("当前库存分布情况表"): one level of the goods
// tree with a quantity and an amount column per warehouse of a group under
// the warehouse's heading, and the group's total. With a class given it is
// the part list ("当前库存分布情况表列表"): every goods under the class, flat.
class TfrmGoodsStockState : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    // An empty `listClass`: the table; else the part list of that class.
    TfrmGoodsStockState(client::TdmClient& dm, const QString& groupId, const QString& listClass = QString(), QWidget* parent = nullptr);

    bool IsPartList() const { return m_partList; }
    // "库存列表": choice 0 all goods, 1 those of the current class (-1: ask).
    void btnListClick(int choice = -1);
    // text 1003: another warehouse group (empty: ask).
    void btnSelectGroupClick(const QString& groupId = QString());
    // "明细账": the current goods' ledger in a warehouse (empty: ask).
    void btnDetailClick(const QString& warehouse = QString());

    controls::TGSpeedBtn* tbtReturn = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    bool m_partList;
};

// ShowStockDistribution(): the table after picking a warehouse group
// (cancel opens nothing).
void ShowStockDistribution(client::TdmClient& dm);
// The part list of a class ("00000": all goods) over a group.
TfrmGoodsStockState* ShowStockDistributionList(client::TdmClient& dm, const QString& classId, const QString& groupId);

} // namespace ledra::inventory
