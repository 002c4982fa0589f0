/*
 * Runs the book stock window: one level of the goods tree, valued at a chosen price mode, with
 * commands that open other windows from the current row. The constructor builds the warehouse edit
 * and the commands and sets price mode 1; ShowGoodsStocks then shows the window, queries and ends
 * the set-up, after which a new price mode queries at once. AfterQuery and each move of the
 * selection refresh the commands that depend on the row. The warehouse and the price mode are kept
 * in Conditions slots, which the drill-downs read back.
 */
#include "modules/inventory/TfrmGoodsStocks.h"

#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "controls/edits/Buttons.h"
#include "controls/edits/BtnEdit.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/FormRules.h"
#include "session/messages/Messages.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/inventory/StockBalance.h"
#include "modules/inventory/StockDrills.h"
#include "modules/inventory/TfrmGoodsStocks_xl.h"
#include "modules/inventory/TfrmQryGoodsStocksList.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;
using forms::kAllRecordsId;

namespace {

// 字符串: the goods' batch and serial flag ("0" none, "1" batches, "2" serials).
constexpr int kManagementFlagKind = 171;

// A blank id and the all-records id both mean that no particular record is chosen; surrounding
// spaces do not count.
bool isAll(const QString& id)
{
    return id.trimmed().isEmpty() || id.trimmed() == kAllRecordsId;
}

} // namespace

TfrmGoodsStocks::TfrmGoodsStocks(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, stockBalanceDescription(dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    LblKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "),
                           TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect | TBaseSelectOption::bopAllStrock);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    AddCommand(QStringLiteral("ToolButton5"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { btnDetailClick(); });
    tbtPrice = AddCommand(QStringLiteral("tbtPrice"), QStringLiteral("价格方式"), gbtPriceMode, [this] {
        // A result outside 1 to kPriceModes, such as 0 or -1, leaves the present mode and its
        // columns as they are.
        const int chosen = basedata::SelectOneOf(m_dm, m_dm.GetLibString(1367), priceModeChoices(), PriceMode(), this);
        if (chosen >= 1 && chosen <= kPriceModes)
            SetPriceMode(chosen);
    });
    tbJobNumber = AddCommand(QStringLiteral("tbJobNumber"), QStringLiteral("自定义1"), gbtCustom01, [this] { btnJobNumberClick(); });
    AddCommand(QStringLiteral("ToolButton2"), QStringLiteral("商品分布"), gbtGoodsDist, [this] {
        if (!CurrentId().isEmpty())
            client::runAreaRoutine(QStringLiteral("ShowGoodsDistribution"), {CurrentId(), QString(kAllRecordsId), QStringLiteral("1")},
                                   QStringLiteral("商品分布"));
    });
    AddCommand(QStringLiteral("ToolButton1"), QStringLiteral("库存列表"), gbtStockList, [this] { btnStockListClick(); });
    tbBolock = AddCommand(QStringLiteral("tbBolock"), QStringLiteral("批次详情"), gbtBlockOrder, [this] { btnBlockClick(); });
    tbtReturn = AddCommand(QStringLiteral("tbtReturn"), QStringLiteral("上一级"), gbtCustom20, [this] { WalkUp(); });
    AddCommand(QStringLiteral("ToolButton3"), QStringLiteral("虚拟库存"), gbtNone, [this] { ShowVirtualStock(m_dm); });
    AddPrintAndHelp();
    // The command's caption and visibility depend on the goods in the current row, so they are
    // worked out again when the selection moves, not just after a query.
    connect(GrdMain, &TGeneralGrid::OnSelectCell, this, [this](int, int) { updateJobNumber(); });
    // While SettingUp() holds, this fills the slot, the print suffix and the columns but runs no
    // query; the first one is left to ShowGoodsStocks.
    SetPriceMode(1);
}

void TfrmGoodsStocks::showEvent(QShowEvent* e)
{
    TfrmQueryWindow::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; the cost mode matters just when the program itself shows the window.
    if (e->spontaneous())
        return;
    if (m_dm.GetSameCostModeCW() == 0) {
        LblKtype->hide();
        tbBolock->hide();
        tbtPrice->hide();
    }
}

void TfrmGoodsStocks::SetPriceMode(int mode)
{
    // PriceMode() reads this slot, so it is set before the query and before a drill-down can pass
    // the mode on.
    Conditions.set(btPriceMode, mode);
    const QString caption = priceModeCaption(mode, [this](int n) { return m_dm.GetLibString(n); });
    LayoutSuffix = caption; // the print sub-title
    SetColumns(stockBalanceColumns(mode, caption, m_dm.GetLibString(1407)));
    if (!SettingUp())
        Query();
}

void TfrmGoodsStocks::AfterQuery()
{
    updateJobNumber();
    tbtReturn->setEnabled(!Tree().atTop());
}

void TfrmGoodsStocks::updateJobNumber()
{
    // The result is the number of a library text, and 0 means that the command does not apply to
    // this row and is hidden.
    const int caption = jobNumberCaption(m_dm.SysOption(64), Conditions.text(btKtype), CurrentCell(kManagementFlagKind), CurrentSons());
    tbJobNumber->setVisible(caption != 0);
    if (caption != 0)
        tbJobNumber->setText(m_dm.GetLibString(caption));
}

void TfrmGoodsStocks::RowDoubleClicked()
{
    // A class opens its next level, a leaf its ledger. When the detail rights give no answer for
    // the ledger, value_or(true) lets it open; only an explicit false stops the double click.
    if (CurrentSons() != 0)
        WalkDown();
    else if (forms::detailRightVisible(DetailRights, DetailRightFlags, gbtSubsidiaryLedger).value_or(true))
        btnDetailClick();
}

void TfrmGoodsStocks::btnDetailClick()
{
    openStockLedger(CurrentId(), Conditions.text(btKtype));
}

void TfrmGoodsStocks::btnStockListClick()
{
    if (CurrentId().isEmpty())
        return;
    // A negative choice leaves without a list, 1 lists the current class alone, and other values
    // list from the root of the goods tree.
    const int choice = basedata::SelectTotalKind(m_dm, CurrentCell(2), this);
    if (choice < 0)
        return;
    QString under = QString(kAllRecordsId);
    if (choice == 1) {
        // A partial list needs goods below the current row, so a leaf with 0 children is refused
        // here.
        if (CurrentSons() <= 0) {
            Inform(QStringLiteral("只能对一类商品进行部分列表!"));
            return;
        }
        under = CurrentId();
    }
    ShowGoodsStocksList(m_dm, under, Conditions.text(btKtype), PriceMode());
}

void TfrmGoodsStocks::btnJobNumberClick()
{
    if (CurrentId().isEmpty())
        return;
    // The refusals run from warehouse to goods to flag, and the first that applies is the one
    // shown. A warehouse or goods with children is a class and has no single set of batches or
    // serials.
    if (LblKtype->Binding().Sonnum > 0)
        return Inform(QStringLiteral("不能查看某仓库的批号和序列号详情"));
    if (CurrentSons() > 0)
        return Inform(QStringLiteral("不能查看某类商品的批号或序列号详情"));
    const QString flag = CurrentCell(kManagementFlagKind);
    if (flag == u"0")
        return Inform(QStringLiteral("你选中的商品没有设置批号或序列号管理。请在基本信息中设置。"));
    // Flag "1" passes the letter J for batches and "2" passes S for serials. A blank or other flag
    // ends the click without a message.
    if (flag == u"1" || flag == u"2")
        client::runAreaRoutine(QStringLiteral("ShowGoodStockPh"),
                               {QVariant(), CurrentId(), Conditions.text(btKtype), 0, QChar(u'R'), QChar(flag == u"1" ? u'J' : u'S'),
                                QChar(u'1')},
                               QStringLiteral("批号和序列号"));
}

// Stricter on the warehouse than btnJobNumberClick: one must be chosen, so a blank or all-records
// slot is refused before the class checks.
void TfrmGoodsStocks::btnBlockClick()
{
    if (isAll(Conditions.text(btKtype)))
        return Inform(QStringLiteral("请选择仓库"));
    if (LblKtype->Binding().Sonnum >= 1)
        return Inform(QStringLiteral("不能查看某类仓库的批次详情"));
    if (CurrentSons() > 0)
        return Inform(QStringLiteral("不能查看某类商品的批次详情"));
    showStockBatches(m_dm, Conditions, CurrentId(), this);
}

void ShowGoodsStocks(client::TdmClient& dm)
{
    auto* window = new TfrmGoodsStocks(dm);
    forms::ShowMdiChild(window);
    // This query is called directly because SetPriceMode holds back its own until the set-up has
    // ended.
    window->Query();
    window->EndSetup();
    // This setting is separate from the one showEvent tests; if either is 0 the batch command is
    // hidden.
    if (dm.GetUseSameCostMode() == 0)
        window->tbBolock->hide();
}

} // namespace ledra::inventory
