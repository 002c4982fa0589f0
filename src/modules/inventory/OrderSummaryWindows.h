#pragma once

#include "forms/base/TfrmQueryWindow.h"

namespace ledra::inventory {

// The order summary by goods (0), partner (1) or employee (2) of the
// purchase ('I') or sales ('S') orders: one level of the tree at a time,
// down into a class and back up, with its flat list and the detail ledger
// of a row.
class TfrmVchOrderStat : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmVchOrderStat(client::TdmClient& dm, QChar side, int mode, const forms::TConditions& conditions, QWidget* parent = nullptr);

    int Load();
    bool AskConditions();
    // "上一级": false when the window closes (at the top).
    bool btnReturnClick();
    // "列表": every record (all) or those of the current class.
    forms::TfrmQueryWindow* btnListClick(bool all);
    // "明细账": the order rows behind the current row.
    forms::TfrmQueryWindow* btnBDetailClick();
    // "按商品汇总" (by partner or employee): the goods summary of the current
    // row's partner or employee over the window's dates; nullptr without a row.
    TfrmVchOrderStat* btnPHuiZongClick();
    int Depth() const { return m_depth; }
    // Down into the current row when it is a class (the double click).
    void DrillDown();
    // The id of the mode's dimension in the slots.
    QString DimensionId() const;

    controls::TGSpeedBtn* tbtReturn = nullptr;
    controls::TGSpeedBtn* tlbPHuiZong = nullptr; // hidden in the summary by goods

protected:
    void RowDoubleClicked() override { DrillDown(); }
    void AfterQuery() override;

private:
    void setDimension(const QString& id);

    client::TdmClient& m_dm;
    QChar m_side;
    int m_mode = 0;
    int m_depth = 0;
};

// The order detail table by goods, partner or employee with a subtotal per group.
class TfrmVchOrderStatBillDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmVchOrderStatBillDetail(client::TdmClient& dm, QChar side, int method, QWidget* parent = nullptr);

    bool AskConditions();
    void btnBillDetailClick();

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override { btnBillDetailClick(); }

private:
    client::TdmClient& m_dm;
    QChar m_side;
    int m_method = 0;
};

// OpenVchOrderStatByGoods: the summary by goods of a goods class, partner
// and employee between two dates, loaded at once without the condition box.
TfrmVchOrderStat* OpenVchOrderStatByGoods(client::TdmClient& dm, QChar side, const QString& goods, const QString& partner,
                                          const QString& employee, const QString& begin, const QString& end);
// OpenOrderStat(side): the grouping asked, the conditions, then the summary.
void OpenOrderStat(client::TdmClient& dm, QChar side);
// OpenVchOrderStatBillDetail(side): the grouping asked, the conditions, then the table.
void OpenVchOrderStatBillDetail(client::TdmClient& dm, QChar side);

} // namespace ledra::inventory
