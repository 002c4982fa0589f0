/*
 * Gathers statistics on warehouse receipts or issues, either bill by bill or summed up by goods.
 * AskConditions drives it: the dialog fills the conditions, empty picks are widened to all,
 * SetMode fits the columns and the open command to the chosen view, and then the query runs. The
 * view is held in two conditions, a number and a letter, which SetMode writes together.
 */
#include "modules/inventory/TfrmQryDlyStock.h"

#include "controls/edits/Buttons.h"
#include "forms/base/TfrmDialogParent.h"
#include "forms/conditions/TfrmCondBox.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

const QString kAll = QStringLiteral("00000");

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString titleOf(int billstyle)
{
    // 46 stands for receipts; ShowWarehouseBillStat lets just 46 and 47 in, so the other branch is
    // issues.
    return billstyle == 46 ? s(u"仓库入库单统计") : s(u"仓库出库单统计");
}

forms::QueryDescription warehouseBillStatDescription(client::TdmClient& dm, int billstyle)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryDlyStock");
    d.functionCaption = titleOf(billstyle);
    d.title = titleOf(billstyle);
    d.procedure = QStringLiteral("Suc_BB_swkccx");
    // Starts with the current period, all picks and the bill view; "V" and 0 belong together and
    // match the bill columns set below.
    d.presets = {{btDateBegin, dm.GetCurPeriodBegin()},
                 {btDateEnd, dm.GetCurPeriodEnd()},
                 {btPtype, kAll},
                 {btEtype, kAll},
                 {btDtype, kAll},
                 {btBtype, kAll},
                 {btCMode, QStringLiteral("V")},
                 {btLMode, 0},
                 {btVchType, billstyle},
                 {btOperator, dm.login().LoginOperatorId}};
    d.columns = warehouseBillStatColumns(false);
    return d;
}

} // namespace

// Goods rows carry no bill id (单内编), unlike bill rows, which is why the open command is hidden in
// that view. The bill view also binds the partner's name without showing it.
forms::QueryColumns warehouseBillStatColumns(bool byGoods)
{
    forms::QueryColumns c;
    if (byGoods) {
        c.bindings = {s(u"商品编号;ACode"), s(u"商品全名;pwh_mc"), s(u"单位全名;bwh_mc"), s(u"型号;Type"),
                      s(u"规格;GG"),        s(u"产地;Area"),       s(u"数量;QTY"),        s(u"Id号;scid")};
        c.shown = {s(u"行号;FIX"), s(u"商品编号"), s(u"商品全名"), s(u"单位全名"), s(u"型号"), s(u"规格"), s(u"产地"), s(u"数量")};
    } else {
        c.bindings = {s(u"日期;date"),       s(u"单据编号;number"), s(u"单位全名;bwh_mc"),    s(u"经手人;ewh_mc"), s(u"数量;Qty"),
                      s(u"仓库全名;kwh_mc"), s(u"摘要;ZY"),         s(u"字符串;stionNumber"), s(u"单内编;dCode"),  s(u"红冲;red_Z")};
        c.shown = {s(u"行号;FIX"), s(u"日期"), s(u"单据编号"), s(u"经手人"), s(u"数量"), s(u"仓库全名"), s(u"摘要")};
    }
    return c;
}

forms::TCondition warehouseBillStatConditions()
{
    auto pick = [](int slot) {
        forms::TConditionItem item;
        item.BasicType = TBasicType(slot);
        item.ControlType = forms::TCondControl::ButtonEdit;
        item.DataType = forms::TCondDataType::dtString;
        item.SelectOptions = TBaseSelectOption::bopInsert | TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
        return item;
    };
    forms::TConditionItem begin, end, mode;
    begin.BasicType = btDateBegin;
    begin.ControlType = forms::TCondControl::Date;
    end.BasicType = btDateEnd;
    end.ControlType = forms::TCondControl::Date;
    mode.BasicType = btLMode;
    mode.ControlType = forms::TCondControl::ComboBox;
    // The order carries meaning: SetMode takes 1, the second entry, as the goods view.
    mode.ItemList = {s(u"单据方式"), s(u"商品方式")};
    forms::TCondition c;
    c.TitleNo = 1008;
    c.Items = {pick(btEtype), pick(btPtype), pick(btDtype), begin, end, mode};
    return c;
}

TfrmQryDlyStock::TfrmQryDlyStock(client::TdmClient& dm, int billstyle, QWidget* parent)
    : TfrmQueryWindow(dm, warehouseBillStatDescription(dm, billstyle), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskConditions(); });
    ToolButton1 = AddCommand(QStringLiteral("GBitbtn1"), QStringLiteral("调阅单据"), gbtCustom01, [this] { OpenBill(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

bool TfrmQryDlyStock::AskConditions()
{
    const forms::TCondition set = warehouseBillStatConditions();
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    // Runs on the same set the dialog used and before the query, so a pick left blank doesn't go
    // in as an empty id.
    forms::emptyPicksToAll(set, Conditions);
    // Has to come before Query, because it sets the mode letter and the columns for the result.
    SetMode(Conditions.text(btLMode).toInt());
    Query();
    return true;
}

// Any number but 1 becomes the bill view, so 1 stores 1 and "P", while 0, or 5, stores 0 and "V".
void TfrmQryDlyStock::SetMode(int mode)
{
    const bool byGoods = mode == 1;
    Conditions.set(btLMode, byGoods ? 1 : 0);
    Conditions.set(btCMode, byGoods ? QStringLiteral("P") : QStringLiteral("V"));
    SetColumns(warehouseBillStatColumns(byGoods));
    ToolButton1->setVisible(!byGoods);
}

void TfrmQryDlyStock::OpenBill()
{
    // Tests the condition and not the button, so a call from elsewhere in the goods view does
    // nothing either.
    if (Conditions.text(btCMode) != u"V")
        return;
    if (const int bill = CurrentBillId(); bill != 0)
        forms::drill::openBill(bill, 0);
}

void ShowWarehouseBillStat(client::TdmClient& dm, int billstyle)
{
    // Any other bill type opens no window.
    if (billstyle != 46 && billstyle != 47)
        return;
    auto* window = new TfrmQryDlyStock(dm, billstyle);
    forms::ShowMdiChild(window);
    // Cancelled, the window stays open without rows for a later 查询条件.
    window->AskConditions();
    // Ends the setup whether the dialog was confirmed or cancelled.
    window->EndSetup();
}

} // namespace ledra::inventory
