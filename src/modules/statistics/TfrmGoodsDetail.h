#pragma once

#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/core/ConditionSets.h"

class QCheckBox;

namespace ledra::statistics {

// The purchase ('I') and sales ('S') detail tables: the goods lines of a
// range grouped by goods 'P', partner 'B', employee 'E', store 'K',
// department 'D' or brand 'H' (sales only), each group closed by its 小计
// row and all by 合计; 按商品汇总 one line per goods within each group.
class TfrmGoodsDetail : public forms::TfrmQueryWindow {
    Q_OBJECT
public:
    TfrmGoodsDetail(client::TdmClient& dm, QChar side, QChar grouping, QWidget* parent = nullptr);

    // 按商品汇总 (not offered for the goods grouping).
    void SetPerGoods(bool on);
    // The function type of the table's bill-type choice (6 purchases, 4 sales).
    int BillTypeFunction() const;
    QString TitleText() const;

    QCheckBox* CheBoxPtypeHuiZong = nullptr;
    controls::TGSpeedBtn* BtnLookVch = nullptr;

protected:
    int OpenQuery(controls::TParams* outputs = nullptr) override;
    void RowDoubleClicked() override;

private:
    client::TdmClient& m_dm;
    QChar m_side, m_grouping;
};

// The columns of a table, of its lines or of its per-goods lines.
forms::QueryColumns goodsDetailColumns(QChar side, QChar grouping, bool perGoods);
// The table's conditions: partner, goods, department, employee, store, the dates.
forms::TCondition goodsDetailConditions(client::TdmClient& dm, QChar side);
// A pattern as the procedure takes it: "%" for none or "00000", else the id and "%".
QString idPattern(const QString& id);

// The entry routine: the conditions first (Cancel opens nothing). "销售明细表"
// opens the grouping letters given in turn ("PBEKD").
void ShowGoodsDetail(client::TdmClient& dm, QChar side, const QString& groupings);

} // namespace ledra::statistics
