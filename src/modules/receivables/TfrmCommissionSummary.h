#pragma once

#include "forms/base/TfrmQueryWindow.h"

// The consignment summaries of a period, by goods ("商品受托汇总表",
// "商品委托代销汇总表", "委托代销成本汇总表") or by partner ("供应商受托汇总表",
// "客户委托代销汇总表"): per row of a class tree or of a flat list, what was
// consigned before the period, consigned and settled in it and left at its
// end. Side 'I' goods consigned in from suppliers, 'S' consigned out to
// customers; by goods the kind 'C' shows costs instead of amounts.
namespace ledra::receivables {

class TfrmCommissionSummary : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmCommissionSummary(client::TdmClient& dm, bool byGoods, QChar side, QChar kind, QWidget* parent = nullptr);

    bool byGoods() const { return m_byGoods; }
    bool listMode() const { return m_listMode; }
    // The conditions again; on OK the tree from the top. False when cancelled.
    bool AskConditions();
    int RunQuery();
    // 列表 / 分组: from the tree the list of all rows (choice 1) or of the current class (2); back to the tree.
    void SwitchList();
    void LevelUp();
    // 明细账: the detail list of the current goods or partner over the period.
    void OpenDetail();

    // The choice of the list's range (1 all, 2 the class; else nothing); SelectOneOf unless replaced.
    std::function<int()> AskListRange;

    controls::TGSpeedBtn* tblList = nullptr;
    controls::TGSpeedBtn* tblPrior = nullptr;

protected:
    void AfterQuery() override;
    void RowDoubleClicked() override;

private:
    int treeSlot() const;
    int partnerSlot() const;

    client::TdmClient& m_dm;
    bool m_byGoods;
    QChar m_side;
    QChar m_kind;
    bool m_listMode = false;
    QString m_savedParent;
};

forms::QueryColumns consignmentSummaryColumns(bool byGoods, QChar side, QChar kind);

// ShowConsignmentGoodsSummary(side, kind) and ShowConsignmentPartnerSummary(side): the windows after their dialog.
void ShowConsignmentGoodsSummary(client::TdmClient& dm, QChar side, QChar kind);
void ShowConsignmentPartnerSummary(client::TdmClient& dm, QChar side);

} // namespace ledra::receivables
