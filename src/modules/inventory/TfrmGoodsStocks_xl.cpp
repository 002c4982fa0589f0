/*
 * Shows the virtual stock table: per goods, the book quantity, the quantities on order in and out,
 * and the resulting virtual quantity. virtualStockDescription names the procedure, the starting
 * slots and the columns, and the window adds a warehouse edit and its commands to that.
 * ShowVirtualStock creates the window, shows it, queries and then ends the set-up.
 */
#include "modules/inventory/TfrmGoodsStocks_xl.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "session/TdmClient.h"

namespace ledra::inventory {

using namespace ledra::controls;

forms::QueryDescription virtualStockDescription(const QString& operatorId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmGoodsStocks_xl");
    d.functionCaption = QStringLiteral("帐面库存");
    d.title = QStringLiteral("虚拟库存表");
    d.procedure = QStringLiteral("Suc_BB_KC_XL");
    // Goods and warehouse both start at the root id, so the first query lists the top goods level
    // over all warehouses. The goods slot is also the tree slot, the one that changes with the
    // level.
    d.presets = {{btPtype, QStringLiteral("00000")}, {btKtype, QStringLiteral("00000")}, {btOperator, operatorId}};
    d.treeSlot = btPtype;
    // Each entry ties a column caption to a result field. The id and the child count are bound but
    // left out of the shown columns: they serve the tree, not the reader.
    d.columns.bindings = {QStringLiteral("商品编号;ACode"), QStringLiteral("商品全名;wh_mc"),   QStringLiteral("规格;GG"),
                          QStringLiteral("型号;Type"),      QStringLiteral("产地;area"),        QStringLiteral("单位;Unit_mc1"),
                          QStringLiteral("数量;Qty"),       QStringLiteral("数量1;Inorderqty"), QStringLiteral("数量2;OutOrderQty"),
                          QStringLiteral("数量3;VQty"),     QStringLiteral("ID号;dataid"),      QStringLiteral("儿子数;child")};
    // Text after the semicolon replaces the heading: "数量1" takes its value from Inorderqty and
    // appears as "进货在订数量".
    d.columns.shown = {QStringLiteral("行号;FIX"),
                       QStringLiteral("商品编号"),
                       QStringLiteral("商品全名"),
                       QStringLiteral("规格"),
                       QStringLiteral("型号"),
                       QStringLiteral("产地"),
                       QStringLiteral("单位"),
                       QStringLiteral("数量;库存数量"),
                       QStringLiteral("数量1;进货在订数量"),
                       QStringLiteral("数量2;销售在订数量"),
                       QStringLiteral("数量3;虚拟库存")};
    return d;
}

TfrmGoodsStocks_xl::TfrmGoodsStocks_xl(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, virtualStockDescription(dm.login().LoginOperatorId), parent)
{
    LblKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "), TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    AddCommand(QStringLiteral("ToolButton7"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QStringLiteral("库存余额表")); });
    tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddCommand(QStringLiteral("ToolButton8"), QStringLiteral("关闭"), gbtExit, [this] { close(); });
}

void TfrmGoodsStocks_xl::AfterQuery()
{
    // The top level has no parent to walk up to.
    tbtReturn->setEnabled(!Tree().atTop());
}

void ShowVirtualStock(client::TdmClient& dm)
{
    auto* window = new TfrmGoodsStocks_xl(dm);
    forms::ShowMdiChild(window);
    window->Query();
    // This sets the wording in the edit; the query above has already run with the preset warehouse
    // id.
    window->LblKtype->SetText(QStringLiteral("全部仓库"));
    window->EndSetup();
}

} // namespace ledra::inventory
