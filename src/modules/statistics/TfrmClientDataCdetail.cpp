/*
 * Shows one customer or supplier in detail: a card of the partner's record above two list panels,
 * with free functions for the parts that centers share, such as the toolbar, the partner edit and
 * the business menu. m_customer holds the current partner. ShowCustomer stores a new id, reloads
 * the card and gives the id to both panels before they query. Each panel chooses its columns by
 * its list mode and opens the bill or order behind a double-clicked row. One bool, fixed at
 * construction, selects captions, record fields and server procedures for the customer or supplier
 * side.
 */
#include "modules/statistics/TfrmClientDataCdetail.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/QueryDescription.h"
#include "forms/help/Help.h"
#include "modules/basedata/KindSwitch.h"
#include "modules/statistics/GoodsPick.h"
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

// Passed both to the partner picker and to the record dialog, so the two must stay on the same
// kind.
constexpr int kCustomerKind = 3, kSupplierKind = 4;
// The list mode whose rows are orders, which OpenRowBill opens differently from bills.
constexpr int kSalesOrderMode = 3;

using Card = CardLines;
// The card's lines: caption and the field of the partner's record.
constexpr Card kCustomerCard = {{{u"客户名称", u"wh_mc"},
                                 {u"客户简名", u"Name"},
                                 {u"客户编码", u"ACode"},
                                 {u"助 记 码", u"mc_py"},
                                 {u"地    址", u"DH_DZ"},
                                 {u"电    话", u"Area"},
                                 {u"联 系 人", u"Person"},
                                 {u"税    号", u"NSH"},
                                 {u"开户银行", u"YH_ZH"},
                                 {u"信用额度", u"SK_LMT"}}};
// The last line the post code (YZBM), as its caption says.
constexpr Card kSupplierCard = {{{u"供应商全名", u"wh_mc"},
                                 {u"供应商简名", u"Name"},
                                 {u"供应商编码", u"ACode"},
                                 {u"助 记 码", u"mc_py"},
                                 {u"地     址", u"DH_DZ"},
                                 {u"电    话", u"Area"},
                                 {u"联系人", u"Person"},
                                 {u"税    号", u"NSH"},
                                 {u"开户银行", u"YH_ZH"},
                                 {u"邮    编", u"YZBM"}}};

} // namespace

// The caption shown and the function opened differ for one entry: 客户明细数据中心 opens 客户明细中心. The right
// check in TfrmClientDataC uses that shorter name too.
void fillDataCenterMenu(QMenu& menu)
{
    // item caption, the caption the dispatcher opens
    const std::pair<const char16_t*, const char16_t*> centers[] = {{u"客户数据中心", u"客户数据中心"},
                                                                   {u"客户明细数据中心", u"客户明细中心"},
                                                                   {u"供应商数据中心", u"供应商数据中心"},
                                                                   {u"供应商明细数据中心", u"供应商明细数据中心"},
                                                                   {u"商品数据中心", u"商品数据中心"},
                                                                   {u"商品明细数据中心", u"商品明细数据中心"}};
    for (const auto& [item, function] : centers) {
        // Captured by value below, because the action is triggered long after this loop has ended.
        const QString f = s(function);
        menu.addAction(s(item), &menu, [f] { forms::drill::openFunction(f); });
    }
}

// Adds the switch, refresh, help and close buttons in that order. The menu stays the caller's: a
// tool button does not take ownership of its menu, so it must live as long as the bar. `refresh`
// is copied into its connection and may be a temporary.
void addCenterTools(QWidget& window, QWidget& bar, QHBoxLayout& head, QMenu& switchMenu, const CenterTools& tools,
                    const std::function<void()>& refresh)
{
    fillDataCenterMenu(switchMenu);
    QToolButton* centers = centerButton(&bar, tools.switchName, tools.switchCaption);
    centers->setMenu(&switchMenu);
    centers->setPopupMode(QToolButton::InstantPopup);
    QToolButton* refreshing = centerButton(&bar, "tbtRefesh", s(u"   刷新"));
    QObject::connect(refreshing, &QToolButton::clicked, &window, refresh);
    QToolButton* help = centerButton(&bar, "btnHelp", tools.helpCaption);
    // The topic is copied out because callers pass `tools` as a temporary, which is gone by the
    // time of the click.
    QObject::connect(help, &QToolButton::clicked, &window, [topic = tools.helpTopic] { forms::ShowHelp(topic); });
    QToolButton* closing = centerButton(&bar, tools.closeName, tools.closeCaption);
    QObject::connect(closing, &QToolButton::clicked, &window, [&window] { window.close(); });
    for (QToolButton* b : {centers, refreshing, help, closing})
        head.addWidget(b);
}

// `pick` is held by reference and must outlive the button, while `show` is copied. Typing in the
// edit loads nothing by itself, since no signal of the edit is connected here; the button is what
// changes the partner.
QLineEdit* addPickerEdit(QWidget& bar, QHBoxLayout& head, const QString& label, const std::function<bool(QString& id, QString& name)>& pick,
                         const std::function<void(const QString&)>& show)
{
    head.addWidget(new QLabel(label, &bar));
    auto* edit = new QLineEdit(&bar);
    edit->setObjectName(QStringLiteral("edtBtype"));
    head.addWidget(edit);
    QToolButton* button = centerButton(&bar, "edtBtypeBtn", QStringLiteral("..."));
    // `pick` is the window's member: a test may replace it after creation.
    QObject::connect(button, &QToolButton::clicked, edit, [edit, &pick, show] {
        QString id, name;
        // The first test covers an empty function. A cancelled pick leaves the edit and the shown
        // partner as they are.
        if (pick && pick(id, name)) {
            edit->setText(name);
            show(id);
        }
    });
    head.addWidget(button);
    return edit;
}

// Lays the lines out in two blocks of five rows, each with a caption column and a value column.
// The value labels go into `card` at the index of their line, where fillCard expects them.
QGridLayout* buildCard(QWidget& parent, const CardLines& lines, std::array<QLabel*, 10>& card)
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < int(lines.size()); ++i) {
        grid->addWidget(new QLabel(s(lines[i].first) + QStringLiteral(" : "), &parent), i % 5, (i / 5) * 2);
        card[i] = new QLabel(&parent);
        // The object names run from LabelLabel2 for the first line to LabelLabel11 for the tenth.
        card[i]->setObjectName(QStringLiteral("LabelLabel%1").arg(i + 2));
        grid->addWidget(card[i], i % 5, (i / 5) * 2 + 1);
    }
    return grid;
}

// Reads one partner's record and copies it into the edit and labels. False means the call failed
// or found no row; edit and labels then keep their text.
bool fillCard(client::TdmClient& dm, const QString& base, const QString& id, const CardLines& lines, QLineEdit& edit,
              const std::array<QLabel*, 10>& card)
{
    client::ClientDataSet record(QStringLiteral("cdsGetRecordSet"));
    if (dm.OpenProcData(QStringLiteral("B_HQ_Base;1"), {QStringLiteral("@cBase"), QStringLiteral("@szdataid")}, {base, id}, record) < 0
        || record.data().rowCount() == 0)
        return false;
    const DataPacket& p = record.data();
    edit.setText(p.value(0, p.fieldIndex(u"wh_mc")).toString());
    for (int i = 0; i < int(lines.size()); ++i) {
        // A field the record lacks clears its label, so the previous partner's value does not
        // remain there.
        const int f = p.fieldIndex(lines[i].second);
        card[i]->setText(f < 0 ? QString() : p.value(0, f).toString());
    }
    return true;
}

// Fills the menu with the bills of one side. `estimatedStockIn` matters for suppliers alone, where
// it adds 估价入库单; a null entry stands for a separator.
void fillBusinessMenu(QMenu& menu, bool customers, bool estimatedStockIn)
{
    const QList<const char16_t*> bills = customers
        ? QList<const char16_t*>{u"销售订单",   u"销售单",     u"收款单",     u"销售退货单", nullptr,
                                 u"委托发货单", u"委托结算单", u"委托退货单", u"委托调价单"}
        : estimatedStockIn ? QList<const char16_t*>{u"进货订单", u"进货单", u"付款单", u"估价入库单", u"进货退货单"}
                           : QList<const char16_t*>{u"进货订单", u"进货单", u"付款单", u"进货退货单"};
    for (const char16_t* b : bills) {
        if (!b) {
            menu.addSeparator();
            continue;
        }
        // The text serves as both the menu caption and the name of the function to open, so
        // changing one of these strings changes what is opened.
        const QString f = s(b);
        menu.addAction(f, &menu, [f] { forms::drill::openFunction(f); });
    }
}

// ---- the panel ------------------------------------------------------------------------

TfrmClientDataCViewDetail::TfrmClientDataCViewDetail(client::TdmClient& dm, bool customers, QWidget* parent)
    : TfrmDataView(dm, customers ? QStringLiteral("frmClientDataCViewDetail") : QStringLiteral("frmServerDataCViewDetail"), parent)
    , m_customers(customers)
{
    MainGrid->Model().SetDisplayRedWordUse(true);
    MainGrid->Model().SetDisplayRedWord(true);
    loadRelatedMenu(dm, customers ? QStringLiteral("A2") : QStringLiteral("A3"), *pmuLoad);
    // The position in the list gives the mode Columns switches on, starting at 1. 采购在估商品 stands
    // last and is left out when the cost mode is not 0, so the suppliers' modes 1 to 5 keep their
    // meaning either way.
    if (customers)
        SetModes({s(u" 应收款变动情况"), s(u" 销售回款明细"), s(u" 待执行销售订单"), s(u" 待结算销售单"), s(u" 销售在订商品"),
                  s(u" 销售商品情况")});
    else if (dm.GetSameCostModeCW() != 0) // no stock-in at an estimated price
        SetModes({s(u"应付款变动情况"), s(u"按供应商统计采购付款明细"), s(u"待执行采购订单"), s(u"待结算采购收货单"), s(u"采购商品情况")});
    else
        SetModes({s(u"应付款变动情况"), s(u"按供应商统计采购付款明细"), s(u"待执行采购订单"), s(u"待结算采购收货单"), s(u"采购商品情况"),
                  s(u"采购在估商品")});
    // The result of OpenRowBill is dropped: a double click on a row without a bill simply does
    // nothing.
    connect(MainGrid, &TGeneralGrid::OnDblClick, this, [this] { OpenRowBill(); });
}

QString TfrmClientDataCViewDetail::Procedure() const
{
    return m_customers ? QStringLiteral("suc_datazx_khmx") : QStringLiteral("suc_datazx_gysmx");
}

// szBtypeID has to be set before RunQuery, as the center does, because it is what limits the lists
// to one partner.
QList<std::pair<QString, QVariant>> TfrmClientDataCViewDetail::Inputs() const
{
    return {{QStringLiteral("@szdcid"), szBtypeID},
            {QStringLiteral("@cMode"), listMode},
            {QStringLiteral("@szBeginDate"), Conditions.text(btDateBegin)},
            {QStringLiteral("@szEndDate"), Conditions.text(btDateEnd)}};
}

// Chooses the fields and headings for the current list mode. In modes 1 to 4 the bill's number and
// type are bound without being shown; mode 5 binds the number alone.
forms::QueryColumns TfrmClientDataCViewDetail::Columns() const
{
    // The supplier's lists carry the customer side's field names; their captions rename them.
    const bool customers = m_customers;
    forms::QueryColumns c;
    switch (listMode.toInt()) {
    case 1:
        c.bindings = {s(u"字符串;开单日期"), s(u"字符串1;单据类型"), s(u"字符串2;单号"),
                      s(u"金额;变动金额"),   s(u"单内编;dCode"),     s(u"单据类型;billstyle")};
        c.shown = {s(u"行号;FIX"), s(u"字符串;开单日期"), s(u"字符串1;单据类型"), s(u"字符串2;单号"), s(u"金额;变动金额")};
        break;
    case 2:
        c.bindings = {s(u"金额;收款金额"),    s(u"字符串;开单日期"), s(u"字符串1;单号"),
                      s(u"字符串2;收款类型"), s(u"单内编;dCode"),    s(u"单据类型;billstyle")};
        // Both sides read the same two fields here; a supplier's list merely calls them payment
        // type and amount paid.
        c.shown = {s(u"行号;FIX"), s(u"字符串;开单日期"), s(u"字符串1;单号"), customers ? s(u"字符串2;收款类型") : s(u"字符串2;付款类型"),
                   customers ? s(u"金额;收款金额") : s(u"金额;付款金额")};
        break;
    case 3:
        c.bindings = {s(u"金额;未到货金额"), s(u"字符串;开单日期"), s(u"字符串1;单号"), s(u"单内编;dCode"), s(u"单据类型;billstyle")};
        c.shown = {s(u"行号;FIX"), s(u"字符串;开单日期"), s(u"字符串1;单号"), customers ? s(u"金额;未到货金额") : s(u"金额;单据金额")};
        break;
    case 4:
        c.bindings = {s(u"金额;待结算金额"), s(u"字符串;开单日期"), s(u"字符串1;单号"), s(u"单内编;dCode"), s(u"单据类型;billstyle")};
        c.shown = {s(u"行号;FIX"), s(u"字符串;开单日期"), s(u"字符串1;单号"), s(u"金额;待结算金额")};
        break;
    case 5:
        if (customers) {
            c.bindings = {s(u"字符串;商品名称"), s(u"数量;在订数量"), s(u"金额;在订金额"), s(u"单内编;dCode")};
            c.shown = {s(u"行号;FIX"), s(u"字符串;商品名称"), s(u"数量;在订数量"), s(u"金额;在订金额")};
        } else {
            // The suppliers' purchased goods arrive in fields named after sales and are headed as
            // purchases.
            c.bindings = {s(u"字符串;商品名称"), s(u"数量;销售数量"), s(u"金额;销售金额"), s(u"单内编;dCode")};
            c.shown = {s(u"行号;FIX"), s(u"字符串;商品名称"), s(u"数量;进货数量"), s(u"金额;进货金额")};
        }
        break;
    // Serves mode 6 and any mode that is not a number from 1 to 5. Neither side binds a bill
    // number here, as the rows are goods.
    default:
        if (customers) {
            c.bindings = {s(u"金额;销售金额"), s(u"字符串;商品名称"), s(u"数量;销售数量")};
            c.shown = {s(u"行号;FIX"), s(u"字符串;商品名称"), s(u"数量;销售数量"), s(u"金额;销售金额")};
        } else {
            c.bindings = {s(u"金额;Total"), s(u"数量;Qty"), s(u"字符串;wh_mc")};
            c.shown = {s(u"行号;FIX"), s(u"字符串;商品名称"), s(u"数量;进货数量"), s(u"金额;进货金额")};
        }
        break;
    }
    // Appended after the switch because each case assigns the bindings afresh and would overwrite
    // them.
    c.bindings += {s(u"红冲;Red_z"), s(u"红冲旧行;red_ndx")};
    if (const int mode = listMode.toInt(); mode == 1 || mode == 2 || mode == 4)
        c.blankZero = {s(u"金额")}; // a zero amount shows as an empty cell
    return c;
}

// Opens what stands behind the current row and tells whether there was anything to open.
bool TfrmClientDataCViewDetail::OpenRowBill()
{
    const int bill = MainGrid->Model().GetCurrentInnerNo();
    // Zero stands for a row without a bill.
    if (bill == 0)
        return false;
    // Order rows go to a routine of their own, which needs no bill type; rows of the other modes
    // pass the type along with the number.
    if (listMode.toInt() == kSalesOrderMode)
        forms::drill::openOrder(bill);
    else
        forms::drill::openBill(bill, MainGrid->Model().GetCurrentBillType());
    return true;
}

// ---- the center -----------------------------------------------------------------------

TfrmClientDataCdetail::TfrmClientDataCdetail(client::TdmClient& dm, const QString& customer, bool customers, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_customer(customer)
    , m_customers(customers)
{
    setObjectName(customers ? QStringLiteral("frmClientDataCdetail") : QStringLiteral("frmServeDataCdetail"));
    const QString title = customers ? s(u"客户明细数据中心") : s(u"供应商明细数据中心");
    // Captured by value in the two lambdas below, which run after the constructor has returned.
    const int kind = customers ? kCustomerKind : kSupplierKind;
    const Card& lines = customers ? kCustomerCard : kSupplierCard;
    SetTitle(title);
    resize(790, 550);
    setCurrentYear(dm, Conditions);
    // A member and not a local, because addPickerEdit keeps a reference to it for as long as the
    // button exists.
    PickCustomer = [this, kind](QString& id, QString& name) { return pickOneRecord(m_dm, kind, TBaseSelectOptions(), this, id, name); };
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelTopTop = new QWidget(pnlEntry);
    PanelTopTop->setFixedHeight(41);
    auto* head = new QHBoxLayout(PanelTopTop);
    head->addWidget(new QLabel(title, PanelTopTop));
    // ShowCustomer uses the card labels and panels, which are created further down; that works
    // because the lambda runs at a click and not here.
    edtBtype = addPickerEdit(*PanelTopTop, *head, customers ? s(u"客户名称") : s(u"供应商名称"), PickCustomer,
                             [this](const QString& id) { ShowCustomer(id); });
    head->addStretch();
    PmuDataCenter = new QMenu(this);
    addCenterTools(*this, *PanelTopTop, *head, *PmuDataCenter,
                   {"tbtDataCenter", s(u"▼数据中心"), s(u"  帮助"), "ToolButton1", s(u"  关闭"),
                    customers ? s(u"业务查询/客户明细中心") : s(u"业务查询/供应商明细中心")},
                   [this] { Refresh(); });
    layout->addWidget(PanelTopTop);

    auto* split = new QSplitter(Qt::Vertical, pnlEntry);
    PanelTop = new QWidget(split);
    auto* top = new QVBoxLayout(PanelTop);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(customers ? s(u"客户联系信息") : s(u"供应商联系信息"), PanelTop));
    bar->addStretch();
    QToolButton* edit = centerButton(PanelTop, "tbtEdit", customers ? s(u"编辑客户资料") : s(u"编辑供应商资料"));
    connect(edit, &QToolButton::clicked, this, [this, kind] {
        // m_customer is read at the click, so the dialog gets the partner shown now and not the
        // one the window was opened with. The card is reloaded whatever the dialog's outcome,
        // since its result is not examined.
        basedata::OpenRecordDialog(kind, u'M', m_customer);
        LoadCard();
    });
    pmuBill = new QMenu(this);
    fillBusinessMenu(*pmuBill, customers, dm.GetSameCostModeCW() == 0);
    QToolButton* business = centerButton(PanelTop, "tbtBill", s(u"▼相关业务"));
    business->setMenu(pmuBill);
    business->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(edit);
    bar->addWidget(business);
    top->addLayout(bar);
    auto* cardGrid = buildCard(*PanelTop, lines, card);
    top->addLayout(cardGrid);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    PanelBottom = bottom;
    leftPanel = new TfrmClientDataCViewDetail(dm, customers, PanelBottom);
    rightPanel = new TfrmClientDataCViewDetail(dm, customers, PanelBottom);
    layout->addWidget(split);
    keepCenterSplit(*this, *PanelTopTop, *split, *bottom);
    // Needs edtBtype and the ten labels, so it follows the building of the card.
    LoadCard();
    for (TfrmClientDataCViewDetail* p : {leftPanel, rightPanel}) {
        // The id goes in before the query. The panels run even if no partner was given, whereas
        // LoadCard then returns early.
        p->szBtypeID = m_customer;
        p->RunQuery();
    }
}

// A blank id leaves the card untouched. The base is "C" for customers and "B" for suppliers, and
// must go with the matching list of card lines.
void TfrmClientDataCdetail::LoadCard()
{
    if (m_customer.trimmed().isEmpty())
        return;
    fillCard(m_dm, m_customers ? QStringLiteral("C") : QStringLiteral("B"), m_customer, m_customers ? kCustomerCard : kSupplierCard,
             *edtBtype, card);
}

// m_customer is stored first because LoadCard and the edit button read it. The panels hold their
// own copies of the id, so each must be given the new one before its query.
void TfrmClientDataCdetail::ShowCustomer(const QString& id)
{
    m_customer = id;
    LoadCard();
    for (TfrmClientDataCViewDetail* p : {leftPanel, rightPanel}) {
        p->szBtypeID = id;
        p->RunQuery();
    }
}

// The partner has not changed, so the panels query again with the id they already hold.
void TfrmClientDataCdetail::Refresh()
{
    LoadCard();
    leftPanel->RunQuery();
    rightPanel->RunQuery();
}

// The card and both lists are loaded by the constructor, before the window is shown.
TfrmClientDataCdetail* ShowCustomerDetailCenter(client::TdmClient& dm, const QString& customer)
{
    auto* window = new TfrmClientDataCdetail(dm, customer, true);
    forms::ShowMdiChild(window);
    return window;
}

// Passes the supplier's id through the parameter that the constructor calls `customer`; the false
// flag makes it the id of a supplier.
TfrmClientDataCdetail* ShowSupplierDetailCenter(client::TdmClient& dm, const QString& supplier)
{
    auto* window = new TfrmClientDataCdetail(dm, supplier, false);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::statistics
