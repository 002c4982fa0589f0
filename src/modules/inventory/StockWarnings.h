#pragma once

#include "forms/base/core/QueryDescription.h"
#include "modules/bills/BillRecords.h"

#include <QtCore/QList>

// The stock warning query's own rules ("库存报警"): its description, the
// draft kinds, and the draft a shortfall becomes. Qt Core only.

namespace ledra::inventory {

// Mode 0: over the upper or under the lower limit; 1: under the lower.
forms::QueryDescription stockWarnDescription(int mode);

// The draft kind chosen: 0 a purchase bill (34), 1 a purchase order (150).
int warnDraftBillType(int kind);

// One warned goods as the grid holds it.
struct WarnRow {
    QString goods;
    double draftQty = 0; // 数量3, the lower limit less the stock unless overwritten
};

// The draft's header and rows: the goods with an id and a draft quantity
// above 0, in order, in the warehouse (empty for "00000"), dated the
// log-in date, tax 17. No row: nothing to draft (the refusal is the
// caller's).
struct WarnDraft {
    QString date;
    int billType = 0;
    int period = 0;
    QString store;
    QString operatorId;
    int sameCostMode = 0;
};
void fillWarnDraft(const WarnDraft& d, const QList<WarnRow>& rows, bills::TBillTitleData& title, bills::TBillDetailDatas& details);
// Whether some row has a draft quantity above 0 (3 decimals).
bool anyDraftQuantity(const QList<WarnRow>& rows);

// The limits set-up ("库存报警设置"): one level of the goods tree with each
// goods' limits in a warehouse.
forms::QueryDescription stockLimitsDescription(const QString& warehouse);
// Why the limits of a goods cannot be set here (empty: they can): a class
// or all of the warehouses, a class of goods.
QString limitsTargetRefusal(bool warehouseIsClassOrAll, bool goodsIsClass);
// Why a pair of limits is refused (empty: accepted): either limit 0 goes
// with any other; else the upper must lie above the lower.
QString limitsRefusal(double upper, double lower);

} // namespace ledra::inventory
