/*
 * Describes the stock warning query and the limits setup query, turns warned goods into a purchase
 * draft, and words the refusals for limits that may not be set. The functions keep no state:
 * descriptions and messages are returned, and fillWarnDraft writes into the title and details the
 * caller passes. anyDraftQuantity and fillWarnDraft share one rounding, so they agree on which
 * quantities count as nothing.
 */
#include "modules/inventory/StockWarnings.h"

#include "common/misc/BasicTypes.h"
#include "modules/bills/BillRecords.h"

#include <cmath>

namespace ledra::inventory {

namespace {

constexpr int kPurchaseBill = 34;
constexpr int kPurchaseOrder = 150;
constexpr double kDraftTax = 17;

// Halves go away from zero. 0.0004 becomes 0 and so drafts nothing, while 0.0006 becomes 0.001 and
// counts.
double rounded3(double v)
{
    return std::round(v * 1000) / 1000;
}

} // namespace

forms::QueryDescription stockWarnDescription(int mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQrystocksWarn");
    d.functionCaption = QStringLiteral("库存报警");
    d.title = QStringLiteral("库存报警");
    d.procedure = QStringLiteral("Suc_BB_Spwar");
    d.helpTopic = QStringLiteral("业务查询/库存报警");
    d.presets = {{btLMode, mode},
                 {btCMode, QStringLiteral("4")},
                 {btPtype, QStringLiteral("00000")},
                 {btOperator, QStringLiteral("00000")}};
    d.columns.bindings = {QStringLiteral("商品编号;Acode"), QStringLiteral("商品全名;wh_mc"), QStringLiteral("数量;QTY"),
                          QStringLiteral("数量1;w_up"),     QStringLiteral("数量2;W_Down"),   QStringLiteral("数量3;Qty"),
                          QStringLiteral("ID号;dataid"),    QStringLiteral("规格;GG"),        QStringLiteral("型号;Type"),
                          QStringLiteral("产地;Area")};
    d.columns.shown = {QStringLiteral("行号;FIX"),       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),       QStringLiteral("规格"),
                       QStringLiteral("型号"),           QStringLiteral("产地"),
                       QStringLiteral("数量;库存数量"),  QStringLiteral("数量2;库存下限"),
                       QStringLiteral("数量1;库存上限"), QStringLiteral("数量3;生成草稿数量")};
    // The proposed quantity is the lower limit less the stock: a limit of 20 with 5 in stock
    // proposes 15. Stock above the limit gives a negative figure, which fillWarnDraft leaves out.
    d.columns.computed = {QStringLiteral("数量3;数量2-数量")};
    return d;
}

int warnDraftBillType(int kind)
{
    return kind == 1 ? kPurchaseOrder : kPurchaseBill;
}

bool anyDraftQuantity(const QList<WarnRow>& rows)
{
    for (const WarnRow& r : rows)
        if (rounded3(r.draftQty) > 0)
            return true;
    return false;
}

// Sets only the fields named here; others in the title keep what the caller had in them.
void fillWarnDraft(const WarnDraft& d, const QList<WarnRow>& rows, bills::TBillTitleData& title, bills::TBillDetailDatas& details)
{
    // "00000" stands for all warehouses and cannot be the store of a bill, so the draft gets an
    // empty store instead.
    const QString store = d.store.trimmed() == u"00000" ? QString() : d.store.trimmed();
    title.Date = d.date;
    title.billstyle = d.billType;
    title.ZY.clear();
    title.ccid = store;
    title.Period = d.period;
    title.accte.clear();
    title.ZDR = d.operatorId;
    title.Red_Z = QStringLiteral("F");
    // Lines from an earlier fill are dropped, so filling twice does not double the draft.
    details.Clear();
    for (const WarnRow& r : rows) {
        // Rows without a goods id or with nothing to buy after rounding get no line, so the
        // details may end up empty.
        if (r.goods.trimmed().isEmpty() || rounded3(r.draftQty) <= 0)
            continue;
        // The reference writes straight into the line just added to the details.
        bills::TBillDetailData& row = *details.Add();
        row.dcode = 0;
        row.billstyle = d.billType;
        row.Date = d.date;
        row.Period = d.period;
        row.ccid = store;
        row.scid = r.goods.trimmed();
        row.Unit = 1;
        row.Qty = rounded3(r.draftQty);
        row.agi = 1;
        row.Tax = kDraftTax;
        row.cbsf = d.sameCostMode;
        row.UsedType = 1;
    }
}

forms::QueryDescription stockLimitsDescription(const QString& warehouse)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodsWarnsSetup");
    d.functionCaption = QStringLiteral("库存报警设置");
    d.title = QStringLiteral("库存报警设置");
    d.helpTopic = QStringLiteral("业务查询/库存报警");
    d.procedure = QStringLiteral("Suc_Spkc_war");
    // The parent slot starts at the root class "00000", and the same slot is named as the tree
    // slot below.
    d.presets = {{btKtype, warehouse}, {btParID, QStringLiteral("00000")}};
    d.treeSlot = btParID;
    d.columns.bindings = {QStringLiteral("商品全名;wh_mc"), QStringLiteral("商品编号;aCode"), QStringLiteral("数量1;w_up"),
                          QStringLiteral("数量2;w_down"),   QStringLiteral("ID号;dataid"),    QStringLiteral("儿子数;child"),
                          QStringLiteral("规格;GG"),        QStringLiteral("型号;Type")};
    d.columns.shown =
        {QStringLiteral("行号;FIX"),       QStringLiteral("商品全名"), QStringLiteral("商品编号"), QStringLiteral("数量1;库存上限"),
         QStringLiteral("数量2;库存下限"), QStringLiteral("规格"),     QStringLiteral("型号")};
    // Limits of different goods do not add up to a useful figure, so no total is asked for.
    d.columns.totals = false;
    return d;
}

// An empty text means the limits may be set. The warehouse is tested first, so its message wins
// when both targets are refused.
QString limitsTargetRefusal(bool warehouseIsClassOrAll, bool goodsIsClass)
{
    if (warehouseIsClassOrAll)
        return QStringLiteral("不能对一类仓库或全部仓库设置上下限!");
    if (goodsIsClass)
        return QStringLiteral("不能对某类商品设置库存上下限。");
    return {};
}

// A zero on either side means that limit is not set and passes: 0 and 5 is accepted. With both
// set, 10 and 5 passes, but 10 and 10 is refused because the upper must be greater.
QString limitsRefusal(double upper, double lower)
{
    if (upper == 0 || lower == 0 || upper > lower)
        return {};
    return QStringLiteral("库存上限必须大于库存下限。");
}

} // namespace ledra::inventory
