/*
 * Shows the stock of the goods under one class as a flat list, with a toolbar for a zero-quantity
 * filter, the stock ledger, help, printing and batch details. ShowGoodsStocksList drives it: the
 * constructor sets up columns and commands, the window is shown, then Query loads the rows and
 * EndSetup follows. The filter narrows rows already loaded, so AfterQuery puts it back to All. The
 * ledger and batch commands combine the current row with the warehouse held in Conditions.
 */
#include "modules/inventory/TfrmQryGoodsStocksList.h"

#include "controls/edits/BtnEdit.h"
#include "controls/edits/Buttons.h"
#include "modules/inventory/StockBalance.h"
#include "modules/inventory/StockDrills.h"
#include "session/TdmClient.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolBar>

namespace ledra::inventory {

using namespace ledra::controls;

TfrmQryGoodsStocksList::TfrmQryGoodsStocksList(client::TdmClient& dm, const QString& classId, const QString& store, int mode,
                                               QWidget* parent)
    : TfrmQueryWindow(dm, stockListDescription(classId, store, mode, dm.login().LoginOperatorId), parent)
    , m_dm(dm)
{
    const QString caption = priceModeCaption(mode, [&dm](int n) { return dm.GetLibString(n); });
    LayoutSuffix = caption; // the print sub-title
    SetColumns(stockListColumns(mode, caption, dm.GetLibString(1407), dm.GetLibString(1265)));
    SetTitle(dm.GetLibString(1058));
    LblKtype = AddSlotEdit(btKtype, QStringLiteral("仓     库 "),
                           TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect | TBaseSelectOption::bopAllStrock);
    LblKtype->setObjectName(QStringLiteral("LblKtype"));
    cboFilter = new QComboBox(ToolBar);
    cboFilter->setObjectName(QStringLiteral("cboFilter"));
    cboFilter->setToolTip(dm.GetLibString(1726));
    cboFilter->addItems({dm.GetLibString(1702), dm.GetLibString(1703), dm.GetLibString(1704)});
    // The index is cast straight to ZeroFilter, so the items must stay in the order of that enum.
    // It is set before the connect, so no filtering runs while there are no rows yet.
    cboFilter->setCurrentIndex(int(ZeroFilter::All));
    ToolBar->addWidget(cboFilter);
    connect(cboFilter, &QComboBox::currentIndexChanged, this, [this](int i) { ShowRowsWhere(zeroFilterTest(ZeroFilter(i))); });
    AddCommand(QStringLiteral("ToolButton1"), QStringLiteral("明细账"), gbtSubsidiaryLedger,
               [this] { openStockLedger(CurrentId(), Conditions.text(btKtype)); });
    AddCommand(QStringLiteral("ToolButton2"), QStringLiteral("帮助"), gbtHelp, [this] { ShowFormHelp(); });
    AddCommand(QStringLiteral("ToolButton3"), QStringLiteral("打印"), gbtPrint, [this] { TemplatePrint(QString()); });
    tbBolock = AddCommand(QStringLiteral("tbBolock"), QStringLiteral("批次详情"), gbtBlockOrder, [this] { BtnBolckClick(); });
}

void TfrmQryGoodsStocksList::showEvent(QShowEvent* e)
{
    TfrmQueryWindow::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and need
    // no second pass.
    if (!e->spontaneous() && m_dm.GetSameCostModeCW() == 0) {
        LblKtype->hide();
        tbBolock->hide();
    }
}

void TfrmQryGoodsStocksList::AfterQuery()
{
    // A new query lists every row again.
    QSignalBlocker block(cboFilter);
    // With signals blocked, the reset does not run ShowRowsWhere again on the fresh rows.
    cboFilter->setCurrentIndex(int(ZeroFilter::All));
}

void TfrmQryGoodsStocksList::BtnBolckClick()
{
    const QString store = Conditions.text(btKtype).trimmed();
    // Batches are shown for one warehouse, so both an empty slot and the all-records id are
    // refused.
    if (store.isEmpty() || store == forms::kAllRecordsId)
        return Inform(QStringLiteral("只能查看单个仓库的批次详情"));
    if (CurrentSons() > 0)
        return Inform(QStringLiteral("不能查看某类商品的批次详情"));
    showStockBatches(m_dm, Conditions, CurrentId(), this);
}

void ShowGoodsStocksList(client::TdmClient& dm, const QString& classId, const QString& store, int mode)
{
    auto* window = new TfrmQryGoodsStocksList(dm, classId, store, mode);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    // This only hides, as showEvent does, so either test is enough to remove the button.
    if (dm.GetUseSameCostMode() == 0)
        window->tbBolock->hide();
}

} // namespace ledra::inventory
