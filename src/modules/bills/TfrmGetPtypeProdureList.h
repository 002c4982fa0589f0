#pragma once

#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/GoodsPickers.h"
#include "modules/bills/BillProductionTemplate.h"

class QLineEdit;

// The production template picker "生产模板选择列表" of 调用模板: the templates
// "Suc_HQ_scmb_lb" lists for the number, name, product and remark asked
// first, one chosen by 选中, a double click or Enter, with the number of
// units to assemble or split (组装/拆分数量).
namespace ledra::bills {

class TfrmGetPtypeProdureList : public basedata::TfrmRowPicker {
    Q_OBJECT
public:
    explicit TfrmGetPtypeProdureList(client::TdmClient& dm, QWidget* parent = nullptr);

    // Lists the templates of the conditions; the procedure's negative code (after its message).
    int reload();
    const ProductionTemplateChoice& choice() const { return m_choice; }

    forms::TConditions Conditions;
    QLineEdit* edtNewQty = nullptr;
    controls::TGBitbtn *btnQueryCond = nullptr, *btnRefresh = nullptr;

private:
    bool take(int row);
    ProductionTemplateChoice m_choice;
};

// The condition set of the picker (number, name, product, remark).
forms::TCondition productionTemplateConditionSet();

// True with the chosen template; false when the conditions or the picker were cancelled.
bool SelectProdureTemplate(client::TdmClient& dm, ProductionTemplateChoice& choice, QWidget* parent = nullptr);

} // namespace ledra::bills
