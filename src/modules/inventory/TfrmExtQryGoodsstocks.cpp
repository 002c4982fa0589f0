/*
 * Shows the off-book stock per goods, as returned by one stored procedure for a chosen scope. The
 * class only supplies the query description and three commands; running the query and filling the
 * grid are left to the base window. The search command asks for the scope again and repeats the
 * query.
 */
#include "modules/inventory/TfrmExtQryGoodsstocks.h"

#include "controls/edits/Buttons.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

forms::QueryDescription offBookDescription()
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmExtQryGoodsstocks");
    d.functionCaption = QStringLiteral("账外库存查询");
    d.title = QStringLiteral("账外库存查询");
    d.procedure = QStringLiteral("Suc_BB_KC_CX_zwkc");
    d.presets = {{btBtype, QString()}, {btVchType, 1}};
    // The goods code comes in ACode.
    d.columns.bindings = {QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;bwh_mc"), QStringLiteral("规格;GG"),
                          QStringLiteral("型号;type"),      QStringLiteral("产地;area"),       QStringLiteral("数量;数量")};
    // Each name here has to appear on the left of a binding above, apart from the row number,
    // which has no field.
    d.columns.shown = {QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("规格"),
                       QStringLiteral("型号"), QStringLiteral("产地"),     QStringLiteral("数量")};
    return d;
}

} // namespace

TfrmExtQryGoodsstocks::TfrmExtQryGoodsstocks(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, offBookDescription(), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnCond"), QStringLiteral("查找"), gbtSearch, [this] { AskConditions(); });
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QStringLiteral("账外库存查询")); });
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
}

// Returns false on cancel, in which case no query runs and the slots are not processed further.
bool TfrmExtQryGoodsstocks::AskConditions()
{
    // Goods, employee, department and warehouse, each a class or all.
    const forms::TCondition& set = forms::conditionSets().CondStockScope;
    // The same shared set is used for the box and for the step after it, so the picks handled
    // there are the ones the user was asked for.
    if (!forms::ShowCondBox(m_dm, Conditions, set, UnitType))
        return false;
    forms::emptyPicksToAll(set, Conditions);
    Query();
    return true;
}

void ShowOffBookStock(client::TdmClient& dm)
{
    auto* window = new TfrmExtQryGoodsstocks(dm);
    forms::ShowMdiChild(window);
    // The window is shown before the conditions are asked, and the answer is ignored: after a
    // cancel nothing here closes the window, and EndSetup is called in both cases. The user can
    // then start the search from the toolbar.
    window->AskConditions();
    window->EndSetup();
}

} // namespace ledra::inventory
