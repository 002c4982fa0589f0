/*
 * Shows one goods record as a card above two list panels that are queried separately. The center
 * keeps the goods id in m_goods and copies it into each panel's szBtypeID, which the panel sends
 * to its stored procedure as @szdataid, so the id has to be set before RunQuery. A newly picked
 * goods comes in through ShowGoods, while Refresh reads everything again for the same id. In a
 * panel, listMode decides three things together: the list the procedure is asked for, the columns
 * that show it and whether a double click opens an order or a bill.
 */
#include "modules/statistics/TfrmPtypeCenterDetail.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/QueryDescription.h"
#include "forms/help/Help.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/statistics/GoodsPick.h"
#include "modules/statistics/TfrmClientDataCdetail.h"
#include "modules/statistics/TfrmPtypeCenter.h"
#include "session/TdmClient.h"

#include <QtWidgets/QGridLayout>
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

// Names goods to both the picker and the record dialog, so the two work on the same kind of
// record.
constexpr int kGoodsKind = 1;

// The card's lines: caption and the field of the goods record (the first
// unit's name is stored as unit_mc1).
constexpr CardLines kGoodsCard = {{{u"商品名称", u"wh_mc"},
                                   {u"简  名", u"Name"},
                                   {u"商品编码", u"ACode"},
                                   {u"助记码", u"mc_py"},
                                   {u"规    格", u"GG"},
                                   {u"型  号", u"Type"},
                                   {u"基本单位", u"unit_mc1"},
                                   {u"产地", u"Area"},
                                   {u"条    码", u"BarCode"},
                                   {u"安全天数", u"AQ_DAY"}}};

} // namespace

// ---- the panel ------------------------------------------------------------------------

TfrmPtypeDetailCView::TfrmPtypeDetailCView(client::TdmClient& dm, QWidget* parent)
    : TfrmDataView(dm, QStringLiteral("frmPtypeDetailCView"), parent)
{
    m_modeMark = false;
    ToolButton1->setText(s(u"商品销售订货"));
    tbtLook->setText(s(u"相关报表"));
    auto& m = MainGrid->Model();
    m.SetDisplayRedWordUse(true);
    m.SetDisplayRedWord(true);
    m.BlankZeroKinds() = {s(u"数量")}; // a zero quantity shows as an empty cell
    setGoodsTotals(dm, *MainGrid);
    loadRelatedMenu(dm, QStringLiteral("A4"), *pmuLoad);
    QStringList modes = {s(u" 商品销售订货"), s(u" 商品采购订货"),       s(u" 销售数量"),
                         s(u" 采购数量"),     s(u" 分仓库收发商品情况"), s(u" 商品变动情况")};
    // The estimated-receipts list depends on the cost mode. It is added last, so leaving it out
    // does not shift the six captions before it, whose order matches modes 1 to 6 in Columns.
    if (dm.GetSameCostModeCW() == 0)
        modes << s(u" 估价入库情况");
    SetModes(modes);
    connect(MainGrid, &TGeneralGrid::OnDblClick, this, [this] { OpenRowBill(); });
}

QString TfrmPtypeDetailCView::Procedure() const
{
    return QStringLiteral("suc_datazx_mx");
}

// The mode is sent as text, the form OpenRowBill compares too; only Columns turns it into a
// number.
QList<std::pair<QString, QVariant>> TfrmPtypeDetailCView::Inputs() const
{
    return {{QStringLiteral("@cMode"), listMode},
            {QStringLiteral("@szBeginDate"), Conditions.text(btDateBegin)},
            {QStringLiteral("@szEndDate"), Conditions.text(btDateEnd)},
            {QStringLiteral("@szdataid"), szBtypeID}};
}

// A binding ties a grid column to a result field; a shown entry names a column and, after the
// semicolon, the caption it takes in this list. The inner number and bill type are bound but not
// shown: they serve opening the row's document.
forms::QueryColumns TfrmPtypeDetailCView::Columns() const
{
    forms::QueryColumns c;
    const int mode = listMode.toInt();
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4: {
        // The first four modes are two pairs: 1 and 2 are orders, 3 and 4 bills, and the odd ones
        // are sales. Mode 3 gives orders false and sales true, so the name comes from bwh_mc under
        // the customer caption and the date is headed 开单日期.
        const bool orders = mode <= 2, sales = mode % 2 == 1;
        c.bindings = {orders ? s(u"客户全名;wh_mc") : s(u"客户全名;bwh_mc"),
                      s(u"日期;Date"),
                      s(u"字符串2;Number"),
                      s(u"数量;Qty"),
                      s(u"单内编;dCode"),
                      s(u"单据类型;billstyle")};
        c.shown = {s(u"行号;FIX"), sales ? s(u"客户全名;客户名称") : s(u"客户全名;供应商名称"),
                   orders ? s(u"日期;订单日期") : s(u"日期;开单日期"), s(u"字符串2;单据号"), s(u"数量")};
        break;
    }
    case 5:
    case 6:
        c.bindings = {s(u"仓库全名;wh_mc"), s(u"字符串;Number"), s(u"数量;Qty"),
                      s(u"日期;date"),      s(u"单内编;dCode"),  s(u"单据类型;billstyle")};
        // In list 6 the warehouse-name column shows the bill type's name.
        c.shown = {s(u"行号;FIX"), mode == 5 ? s(u"仓库全名;仓库名称") : s(u"仓库全名;单据类型"), s(u"日期;开单日期"), s(u"字符串;单据号"),
                   s(u"数量")};
        break;
    // Takes mode 7, and also a mode text that is no number, since toInt then gives 0. This is the
    // only column set with an amount.
    default:
        c.bindings = {s(u"字符串;Number"), s(u"数量;Qty"), s(u"日期;date"), s(u"金额;Total"), s(u"单内编;dCode"), s(u"单据类型;billstyle")};
        c.shown = {s(u"行号;FIX"), s(u"日期;开单日期"), s(u"字符串;单据号"), s(u"数量"), s(u"金额")};
        break;
    }
    // Appended after the switch so that every list has them; they are bound only, never shown as
    // columns.
    c.bindings += {s(u"红冲;Red_z"), s(u"红冲旧行;red_ndx")};
    return c;
}

bool TfrmPtypeDetailCView::OpenRowBill()
{
    // Inner number 0 means the row has no document, so nothing is opened and the caller gets
    // false.
    const int bill = MainGrid->Model().GetCurrentInnerNo();
    if (bill == 0)
        return false;
    // The same split as orders in Columns. An order is opened by its number alone, a bill also
    // needs the type bound in the row.
    if (listMode == u"1" || listMode == u"2")
        forms::drill::openOrder(bill);
    else
        forms::drill::openBill(bill, MainGrid->Model().GetCurrentBillType());
    return true;
}

// ---- the center -----------------------------------------------------------------------

TfrmPtypeCenterDetail::TfrmPtypeCenterDetail(client::TdmClient& dm, const QString& goods, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_goods(goods.trimmed())
{
    setObjectName(QStringLiteral("frmPtypeCenterDetail"));
    const QString title = s(u"商品明细数据中心");
    SetTitle(title);
    resize(790, 550);
    setCurrentYear(dm, Conditions);
    // Has to be set before addPickerEdit is handed it below.
    PickGoods = [this](QString& id, QString& name) { return pickOneRecord(m_dm, kGoodsKind, TBaseSelectOptions(), this, id, name); };
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* headBar = new QWidget(pnlEntry);
    headBar->setFixedHeight(41);
    auto* head = new QHBoxLayout(headBar);
    head->addWidget(new QLabel(title, headBar));
    edtBtype = addPickerEdit(*headBar, *head, s(u"商品名称"), PickGoods, [this](const QString& id) { ShowGoods(id); });
    head->addStretch();
    PmuDataCenter = new QMenu(this);
    addCenterTools(*this, *headBar, *head, *PmuDataCenter,
                   {"tbtDataCenter", s(u"数据中心"), s(u"  帮助"), "ToolButton1", s(u"  关闭"), s(u"业务查询/商品明细中心")},
                   [this] { Refresh(); });
    layout->addWidget(headBar);

    auto* split = new QSplitter(Qt::Vertical, pnlEntry);
    auto* topPanel = new QWidget(split);
    auto* top = new QVBoxLayout(topPanel);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(s(u"商品基础资料"), topPanel));
    bar->addStretch();
    QToolButton* edit = centerButton(topPanel, "tbtEdit", s(u"编辑商品资料"));
    // The id is read from m_goods at the click, so the goods shown now is edited, not the one the
    // window was opened with. Only the card is read again afterwards; the two lists stay as they
    // are.
    connect(edit, &QToolButton::clicked, this, [this] {
        basedata::OpenRecordDialog(kGoodsKind, u'M', m_goods);
        LoadCard();
    });
    pmuBill = new QMenu(this);
    QToolButton* business = centerButton(topPanel, "tbtBill", s(u"相关业务"));
    business->setMenu(pmuBill);
    business->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(edit);
    bar->addWidget(business);
    top->addLayout(bar);
    // The same table goes to fillCard in LoadCard, which keeps captions and values in step. Its
    // ten lines match the ten labels of card, so a new line needs a larger array in the header
    // too.
    auto* cardGrid = buildCard(*topPanel, kGoodsCard, card);
    top->addLayout(cardGrid);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    leftPanel = new TfrmPtypeDetailCView(dm, bottom);
    rightPanel = new TfrmPtypeDetailCView(dm, bottom);
    layout->addWidget(split);
    keepCenterSplit(*this, *headBar, *split, *bottom);
    // Comes after the picker edit and the labels are built, because LoadCard dereferences edtBtype
    // and fills card.
    LoadCard();
    for (TfrmPtypeDetailCView* p : {leftPanel, rightPanel}) {
        p->szBtypeID = m_goods;
        p->RunQuery();
    }
    // The business menu's items come from the account set (a refused read leaves it empty).
    loadRelatedMenu(dm, QStringLiteral("A5"), *pmuBill);
}

void TfrmPtypeCenterDetail::LoadCard()
{
    // Without a goods there is no card (and no fallback record).
    if (m_goods.isEmpty())
        return;
    fillCard(m_dm, QStringLiteral("P"), m_goods, kGoodsCard, *edtBtype, card);
}

// Ids are trimmed here as in the constructor, so the card and both panels work with the same form
// of the id.
void TfrmPtypeCenterDetail::ShowGoods(const QString& id)
{
    m_goods = id.trimmed();
    LoadCard();
    for (TfrmPtypeDetailCView* p : {leftPanel, rightPanel}) {
        p->szBtypeID = m_goods;
        p->RunQuery();
    }
}

// The panels still hold the id given by the constructor or ShowGoods, so running their queries
// again is enough.
void TfrmPtypeCenterDetail::Refresh()
{
    LoadCard();
    leftPanel->RunQuery();
    rightPanel->RunQuery();
}

// The constructor has already read the card and both lists, so the window only has to be shown.
TfrmPtypeCenterDetail* ShowGoodsDetailCenter(client::TdmClient& dm, const QString& goods)
{
    auto* window = new TfrmPtypeCenterDetail(dm, goods);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::statistics
