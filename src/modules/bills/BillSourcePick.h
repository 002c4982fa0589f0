#pragma once

#include "forms/base/core/Conditions.h"
#include "forms/conditions/core/ConditionSets.h"

#include <QtCore/QString>

#include <optional>

// 选单, the windowless half: which earlier bill type a bill may take rows
// from, the conditions the source-bill picker lists with and the list
// procedure of a source type. Qt Core only.
namespace ledra::bills {

struct SourceBillRule {
    int sourceType = 0;
    bool multiRow = false; // the picker offers the rows of the chosen bill
};

// The source of the bill types that take a bill of one type (the generic
// kind of 选单); `heldSource` answers for 17 and 21, which take the type
// they already hold. None for the types that choose among several sources
// or take fees, tasks or material lists, and for every other type.
std::optional<SourceBillRule> sourceBillRule(int billstyle, int heldSource);

// The source types a warehouse bill offers to choose from (46 receipts, 47
// issues, 48 transfers), in the order of the choice; `receiptsFromBills`
// is option 98 (warehouse bills follow the purchases and sales). Empty for
// other bill types.
QList<int> warehouseSourceChoices(int billstyle, bool receiptsFromBills);

// The header values the picker's conditions start from (empty: none).
struct SourcePickHeader {
    QString partner, employee;
    QString operatorId;
};

// The picker's conditions for a bill of `billstyle` taking from
// `sourceType`: `asked` holds what the condition box returned (goods, dates,
// and for a return the partner); the rest as 选单 sends it.
forms::TConditions sourcePickConditions(int billstyle, int sourceType, const SourcePickHeader& header, const forms::TConditions& asked);

// The conditions of 单据查找 (the bill finder of the window): `asked` is the
// window's condition array after the condition box (the dates); the stored
// bills of `billstyle` (posted ones, or the open orders of an order type)
// of the header's partner, employee and warehouse (empty: all), for the
// operator.
struct BillFinderHeader {
    QString partner, employee, warehouse;
    QString operatorId;
};
forms::TConditions billFinderConditions(int billstyle, const BillFinderHeader& header, const forms::TConditions& asked);

// The order types list through "Suc_HQ_DDlb1", every other type through "Suc_billcx".
bool isOrderSource(int sourceType);
QString sourceListProcedure(int sourceType);

// The condition box 选单 asks first: the partner, the goods and the dates.
forms::TCondition sourcePickConditionSet();
// The same for `billstyle`: a purchase return (6) asks the goods, the
// supplier and the dates, a sales return (45) the goods, the customer and
// the dates, with the partner locked when `partnerLocked` (the return
// already holds rows of a returned bill); other types the set above.
forms::TCondition sourcePickConditionSet(int billstyle, bool partnerLocked);
// The kind of a return's partner in its condition box: the supplier of 6,
// the customer of 45.
int returnPartnerKind(int billstyle);
// 查询条件 of the source-bill picker: partner, employee, goods, dates,
// store, the return flag, the source type, summary and comment.
forms::TCondition sourceBillListConditionSet();

} // namespace ledra::bills
