/*
 * Sets up the sales discount query window by filling in a description that the base query window
 * runs: procedure, presets and columns. The condition box edits the window's Conditions, and only
 * an accepted box leads to Query. The OpenQuery override then completes two slots before handing
 * over to the base class.
 */
#include "modules/statistics/TfrmGoodAgioTotal.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "modules/statistics/StatisticsConditions.h"
#include "modules/statistics/OpenWindow.h"
#include "session/TdmClient.h"

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

forms::TCondition discountConditions(client::TdmClient& dm)
{
    forms::TCondition set;
    set.Title = dm.GetLibString(1008);
    set.Items = {pickItem(btCType, classOrAll()), pickItem(btPtype, classOrAll())};
    addDateRange(set);
    return set;
}

} // namespace

forms::QueryColumns discountColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"商品编号;ACode"), s(u"商品全名;wh_mc"),    s(u"规格;GG"),          s(u"型号;Type"),         s(u"产地;Area"),
                  s(u"单位;Unit1"),     s(u"数量;Qty"),          s(u"金额;Total"),       s(u"折后金额;agiTotal"), s(u"金额3;agi"),
                  s(u"税额;HS_ToTal"),  s(u"价税合计;CJ_Total"), s(u"成本金额;cbtotal"), s(u"利润额;profit"),     s(u"ID号;dataid")};
    // The text before the semicolon is the column's key and must match a bound or computed key;
    // the text after it, where there is one, is the heading. ID号 is bound without being shown.
    c.shown = {s(u"行号;FIX"),
               s(u"商品编号"),
               s(u"商品全名"),
               s(u"规格"),
               s(u"型号"),
               s(u"产地"),
               s(u"单位"),
               s(u"数量"),
               s(u"金额"),
               s(u"折后金额"),
               s(u"金额3;") + dm.GetLibString(1528) + dm.GetLibString(1525),
               s(u"税额"),
               s(u"价税合计"),
               s(u"成本金额;销售成本"),
               s(u"利润额;销售毛利"),
               s(u"销售比重"),
               s(u"利润比重;毛利贡献比重")};
    // These two shares have no field in the bindings: each is worked out from the column named
    // after the semicolon.
    c.computed = {s(u"销售比重;折后金额"), s(u"利润比重;利润额")};
    c.costKinds = {393, 157}; // 利润额 and its share
    c.totals = true;
    return c;
}

// The description is built while the base class is being constructed, before m_dm is set, so the
// lambda must use the dm parameter.
TfrmGoodAgioTotal::TfrmGoodAgioTotal(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(
        dm,
        [&dm] {
            forms::QueryDescription d;
            d.formName = QStringLiteral("frmGoodAgioTotal");
            d.functionCaption = s(u"销售折扣统计");
            d.title = s(u"销售折扣统计");
            d.procedure = QStringLiteral("Suc_spagitototal");
            d.presets = {{btPtype, QStringLiteral("00000")}, {btCType, QStringLiteral("00000")}, {btOperator, dm.login().LoginOperatorId}};
            d.columns = discountColumns(dm);
            return d;
        }(),
        parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { ChooseConditions(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

bool TfrmGoodAgioTotal::ChooseConditions()
{
    if (!forms::ShowCondBox(m_dm, Conditions, discountConditions(m_dm), UnitType))
        return false;
    Query();
    return true;
}

int TfrmGoodAgioTotal::OpenQuery(controls::TParams* outputs)
{
    // The customer travels as the partner.
    Conditions.set(btBtype, Conditions.value(btCType));
    // Set again on each run, so the operator slot holds the logged-in operator whatever the
    // conditions held before.
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
    return TfrmQueryWindow::OpenQuery(outputs);
}

TfrmGoodAgioTotal* ShowDiscountStat(client::TdmClient& dm)
{
    return showAfterConditions(new TfrmGoodAgioTotal(dm), &TfrmGoodAgioTotal::ChooseConditions);
}

} // namespace ledra::statistics
