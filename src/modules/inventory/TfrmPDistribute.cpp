/*
 * Two query windows read the stored procedure Suc_HQ_SpFB: one spreads a goods over the
 * warehouses, the other lists who holds it for a given kind of holding. Both hand the query window
 * base a QueryDescription whose presets steer the procedure. The Show functions create a window,
 * show it, run Query and finish with EndSetup.
 */
#include "modules/inventory/TfrmPDistribute.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

namespace {

constexpr int kAmountKind = 385;

forms::QueryDescription distributeDescription(client::TdmClient& dm, const QString& goods, const QString& mode)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmPDistribute");
    d.functionCaption = QStringLiteral("商品分布");
    d.title = dm.GetLibString(1196);
    d.procedure = QStringLiteral("Suc_HQ_SpFB");
    // The kind is fixed to K here, and the caller's mode travels in the btPeriod slot.
    d.presets = {{btPtype, goods}, {btCMode, QStringLiteral("K")}, {btPeriod, mode}};
    d.columns.bindings = {QStringLiteral("仓库编号;ACode"), QStringLiteral("仓库全名;wh_mc"), QStringLiteral("数量;Qty"),
                          QStringLiteral("成本金额;Total")};
    // An entry names a bound field and, after the semicolon, its heading. The amount is bound
    // above in either case; only its display depends on the cost mode.
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("仓库编号"), QStringLiteral("仓库全名"),
                       QStringLiteral("数量;") + dm.GetLibString(1780)};
    // The cost amount per warehouse only where the cost is kept per goods.
    if (dm.GetSameCostModeCW() != 0)
        d.columns.shown << QStringLiteral("成本金额;") + dm.GetLibString(1676);
    return d;
}

forms::QueryDescription holdersDescription(client::TdmClient& dm, const QString& kind, const QString& goods)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmQryGoodsInStocks");
    d.functionCaption = goodsHoldersTitle(kind);
    d.title = goodsHoldersTitle(kind);
    d.procedure = QStringLiteral("Suc_HQ_SpFB");
    // Same slots as in distributeDescription, but btPeriod carries the operator's id and btCMode
    // the caller's kind.
    d.presets = {{btCMode, kind}, {btPtype, goods}, {btPeriod, dm.login().LoginOperatorId}};
    d.columns.bindings = {QStringLiteral("单位全名;wh_mc"), QStringLiteral("数量;Qty"), QStringLiteral("金额;Total")};
    d.columns.shown = {QStringLiteral("行号;FIX"), QStringLiteral("单位全名"), QStringLiteral("数量;"), QStringLiteral("金额")};
    d.columns.costKinds = {kAmountKind}; // what the goods held cost
    return d;
}

} // namespace

// A kind other than 5, 4 or 1, K and an empty text included, gets the plain stock title.
QString goodsHoldersTitle(const QString& kind)
{
    if (kind == u"5")
        return QStringLiteral("受托库存分布");
    if (kind == u"4")
        return QStringLiteral("发货库存分布");
    if (kind == u"1")
        return QStringLiteral("委托库存分布");
    return QStringLiteral("库存商品分布");
}

TfrmPDistribute::TfrmPDistribute(client::TdmClient& dm, const QString& goods, const QString& mode, QWidget* parent)
    : TfrmQueryWindow(dm, distributeDescription(dm, goods, mode), parent)
{
    // Works on btPtype, the slot preset with the goods the window was opened for.
    lbePType = AddSlotEdit(btPtype, QStringLiteral("商品"), TBaseSelectOption::bopSelectClass);
    lbePType->setObjectName(QStringLiteral("lbePType"));
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(windowTitle()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

TfrmQryGoodsInStocks::TfrmQryGoodsInStocks(client::TdmClient& dm, const QString& kind, const QString& goods, QWidget* parent)
    : TfrmQueryWindow(dm, holdersDescription(dm, kind, goods), parent)
{
    AddCommand(QStringLiteral("btnPrint"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    AddCommand(QStringLiteral("btnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    AddCommand(QStringLiteral("btnHelp"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
}

void ShowGoodsDistribution(client::TdmClient& dm, const QString& goods, const QString& mode)
{
    auto* window = new TfrmPDistribute(dm, goods, mode);
    // Qt applies a changed modality only when a window is shown, so this comes before show(). That
    // call returns at once, and the query runs with the window already open.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->Query();
    window->InitControls();
    window->EndSetup();
}

void ShowGoodsHolders(client::TdmClient& dm, const QString& kind, const QString& goods)
{
    auto* window = new TfrmQryGoodsInStocks(dm, kind, goods);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
}

} // namespace ledra::inventory
