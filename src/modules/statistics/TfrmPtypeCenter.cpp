/*
 * Shows the goods data center: a stock summary above and two independent list panels below. The
 * summary and the panels call the same procedure and differ in the list mode and row count they
 * send. In a panel, the menu choice sets listMode, which decides both the mode parameter and the
 * columns of the next query. The window pushes the ranking range into the panels through
 * ApplyRows, and Refresh reloads the summary before them. A double click in the summary opens the
 * detail center of that goods if the operator has the permission.
 */
#include "modules/statistics/TfrmPtypeCenter.h"

#include "common/format/NumberRead.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmQueryWindow.h"
#include "forms/help/Help.h"
#include "modules/statistics/TfrmClientDataCdetail.h"
#include "modules/statistics/TfrmPtypeCenterDetail.h"
#include "session/TdmClient.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::statistics {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr int kQuantityTotalsOption = 110, kEstimatedMode = 10;

// The eleven lists' captions (the rankings' with their range); the
// estimated-price list only when the same-cost mode is 0. The tags stay the
// list modes: without the estimated list the last item keeps tag 11.
QList<std::pair<int, QString>> modeItems(bool estimated, int n)
{
    // The tag, not the position, is what a choice sends as the list mode. The %1 in items 3 to 8
    // takes the range, so n = 20 gives " 销售金额前20名的商品".
    QList<std::pair<int, QString>> items = {{1, s(u" 商品销售订货")},
                                            {2, s(u" 商品采购订货")},
                                            {3, s(u" 销售金额前%1名的商品").arg(n)},
                                            {4, s(u" 销售金额后%1名的商品").arg(n)},
                                            {5, s(u" 销售利润前%1名的商品").arg(n)},
                                            {6, s(u" 销售利润后%1名的商品").arg(n)},
                                            {7, s(u" 采购金额前%1名的商品").arg(n)},
                                            {8, s(u" 采购金额后%1名的商品").arg(n)},
                                            {9, s(u" 商品收发情况")}};
    if (estimated)
        items.append({kEstimatedMode, s(u" 在估商品情况")});
    items.append({11, s(u" 其他出入库情况")});
    return items;
}

} // namespace

void setGoodsTotals(client::TdmClient& dm, TGeneralGrid& grid)
{
    // The panels and the summary grid both call this, so the option switches their totals alike.
    grid.SetTotalMode(dm.SysOption(kQuantityTotalsOption) ? 0 : 1);
}

// ---- the panel ------------------------------------------------------------------------

TfrmPtypeCenterView::TfrmPtypeCenterView(client::TdmClient& dm, QWidget* parent)
    : TfrmDataView(dm, QStringLiteral("frmPtypeCenterView"), parent)
{
    m_modeMark = false;
    // The button needs this first caption because SetNumberNo renames it for the ranking modes
    // alone.
    ToolButton1->setText(s(u"商品销售订货"));
    tbtLook->setText(s(u"相关报表"));
    setGoodsTotals(dm, *MainGrid);
    SetNumberNo(20);
}

void TfrmPtypeCenterView::SetNumberNo(int value)
{
    // Zero means the default of 20. The menu is rebuilt because the range is part of the captions,
    // and each new item keeps its own tag and caption for the click. No query runs here; the
    // caller starts it once the range is set.
    m_numberNo = value == 0 ? 20 : value;
    pmuSelect->clear();
    const int current = listMode.toInt();
    for (const auto& [tag, caption] : modeItems(m_dm.GetSameCostModeCW() == 0, m_numberNo)) {
        QAction* item = pmuSelect->addAction(caption);
        connect(item, &QAction::triggered, this, [this, tag, caption] {
            listMode = QString::number(tag);
            ToolButton1->setText(caption);
            RunQuery();
        });
        // A ranking in use must show the new range at once: mode 3 with 50 rows turns the button
        // to " 销售金额前50名的商品". Modes outside 3 to 8 have no range in their caption and keep the
        // text.
        if (tag == current && current >= 3 && current <= 8)
            ToolButton1->setText(caption);
    }
}

QString TfrmPtypeCenterView::Procedure() const
{
    return QStringLiteral("suc_datazx_goods");
}

QList<std::pair<QString, QVariant>> TfrmPtypeCenterView::Inputs() const
{
    // The names are the procedure's parameters. @Rows is sent for each list mode, also for those
    // whose caption carries no range.
    return {{QStringLiteral("@szBeginDate"), Conditions.text(btDateBegin)},
            {QStringLiteral("@szEndDate"), Conditions.text(btDateEnd)},
            {QStringLiteral("@Rows"), m_numberNo},
            {QStringLiteral("@cMode"), listMode}};
}

forms::QueryColumns TfrmPtypeCenterView::Columns() const
{
    // Each branch binds the result fields of its mode and appends its columns to the two common
    // ones. dataid is bound in each branch but not shown. A new mode needs both a branch here and
    // an item in modeItems.
    forms::QueryColumns c;
    c.shown = {s(u"行号;FIX"), s(u"商品全名;商品名称")};
    switch (listMode.toInt()) {
    case 1:
    case 2:
        c.bindings = {s(u"商品全名;wh_mc"), s(u"数量;Qty"), s(u"ID号;dataid")};
        c.shown += {s(u"数量")};
        break;
    case 3:
    case 4:
        // The plain Total goes to 金额1 and is titled without tax, while CJ_Total goes to 金额 and is
        // titled with tax; the purchase rankings below use the same split.
        c.bindings = {s(u"商品全名;wh_mc"), s(u"数量;Qty"), s(u"金额1;Total"), s(u"金额;CJ_Total"), s(u"ID号;dataid")};
        c.shown += {s(u"数量"), s(u"金额1;无税金额"), s(u"金额;含税金额")};
        break;
    case 5:
    case 6:
        c.bindings = {s(u"金额1;销售毛利"), s(u"金额;total"), s(u"商品全名;wh_mc"), s(u"ID号;dataid")};
        c.shown += {s(u"金额"), s(u"金额1;销售毛利")};
        break;
    case 7:
    case 8:
        c.bindings = {s(u"数量;Qty"), s(u"金额1;Total"), s(u"金额;CJ_total"), s(u"商品全名;wh_mc"), s(u"ID号;dataid")};
        c.shown += {s(u"数量"), s(u"金额1;无税采购金额"), s(u"金额;含税采购金额")};
        break;
    case 9:
    case 11: {
        // Modes 9 and 11 read the same two fields, incoming IQty and outgoing OQty, and differ in
        // the titles alone.
        const bool other = listMode == u"11";
        c.bindings = {s(u"数量;IQty"), s(u"数量1;OQty"), s(u"商品全名;wh_mc"), s(u"ID号;dataid")};
        c.shown += {other ? s(u"数量;入库数量") : s(u"数量;收货数量"), other ? s(u"数量1;出库数量") : s(u"数量1;发货数量")};
        break;
    }
    default:
        // The estimated-price list, mode 10, arrives here, as would any mode without a case of its
        // own.
        c.bindings = {s(u"数量;Qty"), s(u"商品全名;wh_mc"), s(u"ID号;dataid")};
        c.shown += {s(u"数量;估价入库数量")};
        break;
    }
    return c;
}

// ---- the center -----------------------------------------------------------------------

TfrmPtypeCenter::TfrmPtypeCenter(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmPtypeCenter"));
    const QString title = s(u"商品数据中心");
    SetTitle(title);
    resize(790, 550);
    // Must come before LoadSummary at the end of the constructor, which sends the dates held in
    // Conditions.
    setCurrentYear(dm, Conditions);
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* headBar = new QWidget(pnlEntry);
    headBar->setFixedHeight(41);
    auto* head = new QHBoxLayout(headBar);
    auto* titleLabel = new QLabel(title, headBar);
    titleLabel->setObjectName(QStringLiteral("Label1"));
    titleLabel->setStyleSheet(QStringLiteral("background-color: rgb(83,184,71);"));
    head->addWidget(titleLabel);
    head->addWidget(new QLabel(s(u"更改排名范围"), headBar));
    edtRows = new QLineEdit(QStringLiteral("20"), headBar);
    edtRows->setObjectName(QStringLiteral("edtRows"));
    edtRows->setValidator(new QIntValidator(1, 100000000, edtRows));
    head->addWidget(edtRows);
    QToolButton* apply = centerButton(headBar, "edtRowsBtn", QStringLiteral("..."));
    connect(apply, &QToolButton::clicked, this, [this] { ApplyRows(); });
    head->addWidget(apply);
    head->addStretch();
    PmuDataCenter = new QMenu(this);
    // The lambda gives the shared tool bar this window's own Refresh.
    addCenterTools(*this, *headBar, *head, *PmuDataCenter,
                   {"tbtCenter", s(u"数据中心"), s(u"   帮助"), "ToolButton4", s(u"   关闭"), s(u"业务查询/商品数据中心")},
                   [this] { Refresh(); });
    layout->addWidget(headBar);

    auto* split = new QSplitter(Qt::Vertical, pnlEntry);
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    auto* bar = new QHBoxLayout;
    // The upper grid keeps the dates set at creation: no date labels, no 选择时间.
    bar->addWidget(new QLabel(s(u"商品库存情况 "), top));
    bar->addStretch();
    pmuBill = new QMenu(this);
    QToolButton* business = centerButton(top, "tbtBill", s(u"相关业务"));
    business->setMenu(pmuBill);
    business->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(business);
    topLayout->addLayout(bar);
    MainGrid = new TGeneralGrid(top);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->Model().SetNeedTotalRow(true);
    setGoodsTotals(dm, *MainGrid);
    connect(MainGrid, &TGeneralGrid::OnDblClick, this, [this] { OpenGoods(); });
    topLayout->addWidget(MainGrid);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    pmuLoad = new QMenu(this);
    // One menu serves both panels. It belongs to the window, since a tool button does not take
    // ownership of the menu set on it.
    loadRelatedMenu(dm, QStringLiteral("A4"), *pmuLoad);
    leftPanel = new TfrmPtypeCenterView(dm, bottom);
    rightPanel = new TfrmPtypeCenterView(dm, bottom);
    for (TfrmPtypeCenterView* p : {leftPanel, rightPanel}) {
        p->tbtLook->setMenu(pmuLoad);
        // Each panel loads here with its starting mode, so the lists are filled before the window
        // is shown.
        p->RunQuery();
    }
    layout->addWidget(split);
    keepCenterSplit(*this, *headBar, *split, *bottom);
    // The business menu's items come from the account set (a refused read leaves it empty).
    loadRelatedMenu(dm, QStringLiteral("A5"), *pmuBill);
    LoadSummary();
}

void TfrmPtypeCenter::LoadSummary()
{
    auto& m = MainGrid->Model();
    // The field lists are set and the old rows cleared before the load, because LoadFromDataSet
    // places the fields by these bindings.
    m.FieldListNameVs() = {s(u"商品全名;wh_mc"), s(u"数量;Qty"), s(u"金额;Total"), s(u"ID号;dataid")};
    MainGrid->FieldListAll() = {s(u"行号;FIX"), s(u"商品全名;商品名称"), s(u"数量;库存数量"), s(u"金额")};
    m.ClearData();
    // Mode "0" with 0 rows asks for the stock summary, so the ranking range has no effect on the
    // upper grid. A negative code replaces the data with an empty packet, and the grid then shows
    // no rows instead of those of the previous load.
    if (m_dm.OpenProcData(QStringLiteral("suc_datazx_goods"),
                          {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Rows"), QStringLiteral("@cMode")},
                          {Conditions.text(btDateBegin), Conditions.text(btDateEnd), 0, QStringLiteral("0")}, m_summary)
        < 0)
        m_summary.open(DataPacket());
    MainGrid->LoadFromDataSet(m_summary.data());
    MainGrid->ApplyFieldList();
}

void TfrmPtypeCenter::ApplyRows()
{
    const QString text = edtRows->text().trimmed();
    // An empty field counts as 1, while a typed 0 reaches SetNumberNo and becomes 20. Both panels
    // get the range before either one queries.
    const int rows = text.isEmpty() ? 1 : StrToIntSafe(text);
    leftPanel->SetNumberNo(rows);
    rightPanel->SetNumberNo(rows);
    leftPanel->RunQuery();
    rightPanel->RunQuery();
}

void TfrmPtypeCenter::Refresh()
{
    LoadSummary();
    // Writes the 1 that ApplyRows would assume, so the field shows the range actually used.
    if (edtRows->text().trimmed().isEmpty())
        edtRows->setText(QStringLiteral("1"));
    ApplyRows();
}

TfrmPtypeCenterDetail* TfrmPtypeCenter::OpenGoods()
{
    // Without a current goods the double click does nothing; without the permission a notice
    // appears. Both cases return null, so a caller must check the result before using the window.
    const QString id = MainGrid->GetCurrentID().trimmed();
    if (id.isEmpty())
        return nullptr;
    if (!m_dm.IsFunctionOn(s(u"商品明细数据中心"))) {
        forms::TfrmQueryWindow::Inform(s(u"你没有使用商品明细数据中心的权限!"));
        return nullptr;
    }
    return ShowGoodsDetailCenter(m_dm, id);
}

TfrmPtypeCenter* ShowGoodsCenter(client::TdmClient& dm)
{
    auto* window = new TfrmPtypeCenter(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::statistics
