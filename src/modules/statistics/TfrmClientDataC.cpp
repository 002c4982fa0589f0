/*
 * Builds the data center for customers or for suppliers, the side being fixed by one bool at
 * construction: a summary grid on top and two ranked-list panels below. LoadSummary fills the
 * grid; ApplyRows hands the range in edtRows to both panels, which then run their own queries;
 * Refresh does both. Grid and panels call the same server procedure, the grid with mode "0" and a
 * panel with its current list mode, which also selects its columns. A double click on the grid
 * leads to the detail center of that row's partner.
 */
#include "modules/statistics/TfrmClientDataC.h"

#include "common/format/NumberRead.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmQueryWindow.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "forms/help/Help.h"
#include "modules/statistics/TfrmClientDataCdetail.h"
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

// The order must match the tables in Columns, where mode 1 takes the first entry. The first two
// captions have no number; in the others %1 becomes the range, so 20 gives 前20名. Suppliers have no
// margin lists, hence four captions instead of six.
QStringList modeCaptions(bool customers, int n)
{
    if (!customers)
        return {s(u"按供应商统计待结算采购收货单"), s(u"按供应商统计采购付款额"), s(u"采购金额在前%1名的供应商").arg(n),
                s(u"采购金额在后%1名的供应商").arg(n)};
    return {s(u" 按客户统计待结算销售单"),        s(u" 按客户统计销售回款额"),          s(u" 销售金额在前%1名的客户").arg(n),
            s(u" 销售金额在后%1名的客户").arg(n), s(u" 销售毛利在前%1名的客户").arg(n), s(u" 销售毛利在后%1名的客户").arg(n)};
}

} // namespace

// ---- the panel ------------------------------------------------------------------------

TfrmClientDataCView::TfrmClientDataCView(client::TdmClient& dm, bool customers, QWidget* parent)
    : TfrmDataView(dm, customers ? QStringLiteral("frmClientDataCView") : QStringLiteral("frmServertDataCView"), parent)
    , m_customers(customers)
{
    ToolButton1->setText(customers ? s(u"▼按客户统计待结算销售单") : s(u"▼按供应商统计待结算采购收货单"));
    SetModes(modeCaptions(customers, m_numberNo));
}

QString TfrmClientDataCView::Procedure() const
{
    return m_customers ? QStringLiteral("suc_datazx_kh") : QStringLiteral("suc_datazx_gys");
}

// The captions contain the range, so they are rebuilt before the list is loaded. The query runs
// even if the value is unchanged, and Refresh relies on that to reload the panels.
void TfrmClientDataCView::SetNumberNo(int value)
{
    m_numberNo = value == 0 ? 20 : value;
    SetModes(modeCaptions(m_customers, m_numberNo));
    RunQuery();
}

// The dates come from the panel's own Conditions; choosing dates in the center reloads the upper
// grid alone. @Rows is sent in every mode, also for the two lists without a number in their
// caption.
QList<std::pair<QString, QVariant>> TfrmClientDataCView::Inputs() const
{
    return {{QStringLiteral("@szBeginDate"), Conditions.text(btDateBegin)},
            {QStringLiteral("@szEndDate"), Conditions.text(btDateEnd)},
            {QStringLiteral("@Rows"), m_numberNo},
            {QStringLiteral("@cMode"), listMode}};
}

forms::QueryColumns TfrmClientDataCView::Columns() const
{
    // list mode: the amount's field and its column
    static const std::pair<const char16_t*, const char16_t*> amounts[] = {{u"金额;待结算金额", u"金额;待结算销售单金额合计"},
                                                                          {u"金额;收款金额", u"金额;收款金额"},
                                                                          {u"金额;Total", u"金额;销售金额"},
                                                                          {u"金额;Total", u"金额;销售金额"},
                                                                          {u"金额;销售毛利", u"金额;销售毛利"},
                                                                          {u"金额;销售毛利", u"金额;销售毛利"}};
    // The suppliers' counterpart has four entries, one for each of their captions.
    static const std::pair<const char16_t*, const char16_t*> purchases[] = {{u"金额;待结算金额", u"金额;待结算进货单金额合计"},
                                                                            {u"金额;付款金额", u"金额;付款金额"},
                                                                            {u"金额;Total", u"金额;进货金额"},
                                                                            {u"金额;Total", u"金额;进货金额"}};
    // Turns the mode, counted from 1, into an index: "3" takes entry 2. The clamp keeps the index
    // inside the table, so text that is not a number converts to 0 and takes the first entry, and
    // a customer mode of 9 takes the sixth.
    const auto& [field, column] = m_customers ? amounts[std::clamp(listMode.toInt(), 1, 6) - 1]
                                              : purchases[std::clamp(listMode.toInt(), 1, 4) - 1];
    forms::QueryColumns c;
    // Whatever field the mode reads, it lands in the grid column 金额, so only the heading has to
    // change with it.
    c.bindings = {s(field), s(u"字符串;wh_mc"), s(u"ID号;dataid")};
    c.shown = {s(u"行号;FIX"), m_customers ? s(u"字符串;客户名称") : s(u"字符串;供应商名称"), s(column)};
    return c;
}

// ---- the center -----------------------------------------------------------------------

TfrmClientDataC::TfrmClientDataC(client::TdmClient& dm, bool customers, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_customers(customers)
{
    setObjectName(customers ? QStringLiteral("frmClientDataC") : QStringLiteral("frmServeDataC"));
    const QString title = customers ? s(u"客户数据中心") : s(u"供应商数据中心");
    SetTitle(title);
    resize(790, 550);
    // Must come before LoadSummary at the end of the constructor, which reads the date range from
    // Conditions.
    setCurrentYear(dm, Conditions);
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* headBar = new QWidget(pnlEntry);
    headBar->setFixedHeight(41);
    auto* head = new QHBoxLayout(headBar);
    head->addWidget(new QLabel(title, headBar));
    head->addWidget(new QLabel(s(u"更改排名范围"), headBar));
    // The same 20 that both panels receive further down, so the edit shows the range in force.
    edtRows = new QLineEdit(QStringLiteral("20"), headBar);
    edtRows->setObjectName(QStringLiteral("edtRows"));
    // The validator still lets the edit stand empty while typing, so ApplyRows and Refresh have to
    // handle an empty text.
    edtRows->setValidator(new QIntValidator(1, 100000000, edtRows));
    head->addWidget(edtRows);
    QToolButton* apply = centerButton(headBar, "edtRowsBtn", QStringLiteral("..."));
    connect(apply, &QToolButton::clicked, this, [this] { ApplyRows(); });
    head->addWidget(apply);
    head->addStretch();
    addCenterTools(*this, *headBar, *head, *new QMenu(this),
                   {"tbtCenter", s(u"▼数据中心"), s(u"   帮助"), "ToolButton4", s(u"   关闭"),
                    customers ? s(u"业务查询/客户数据中心") : s(u"业务查询/供应商数据中心")},
                   [this] { Refresh(); });
    layout->addWidget(headBar);

    auto* split = new QSplitter(Qt::Vertical, pnlEntry);
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(customers ? s(u"客户应收与结算信息") : s(u"供应商应付与结算信息"), top));
    lblbeginDate = new QLabel(top);
    lblEndDate = new QLabel(top);
    bar->addWidget(lblbeginDate);
    bar->addWidget(lblEndDate);
    bar->addStretch();
    QToolButton* dates = centerButton(top, "tbtSelectDate", s(u"选择时间"));
    connect(dates, &QToolButton::clicked, this, [this] {
        // Accepting new dates reloads the summary but not the panels.
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            LoadSummary();
    });
    auto* bills = new QMenu(this);
    fillBusinessMenu(*bills, customers, dm.GetSameCostModeCW() == 0);
    QToolButton* business = centerButton(top, "tbtBill", s(u"▼相关业务"));
    business->setMenu(bills);
    business->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(dates);
    bar->addWidget(business);
    // The suppliers' upper grid keeps the current year.
    for (QWidget* w : std::initializer_list<QWidget*>{dates, lblbeginDate, lblEndDate})
        w->setVisible(customers);
    topLayout->addLayout(bar);
    MainGrid = new TGeneralGrid(top);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->Model().SetNeedTotalRow(true);
    connect(MainGrid, &TGeneralGrid::OnDblClick, this, [this] { OpenCustomer(); });
    topLayout->addWidget(MainGrid);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    pmuLoad = new QMenu(this);
    // Filled once and shared: both panels' look buttons get this same menu below.
    loadRelatedMenu(dm, customers ? QStringLiteral("A2") : QStringLiteral("A3"), *pmuLoad);
    leftPanel = new TfrmClientDataCView(dm, customers, bottom);
    rightPanel = new TfrmClientDataCView(dm, customers, bottom);
    for (TfrmClientDataCView* p : {leftPanel, rightPanel}) {
        p->tbtLook->setMenu(pmuLoad);
        // Also starts the panel's first list query, after its constructor has finished.
        p->SetNumberNo(20);
    }
    layout->addWidget(split);
    keepCenterSplit(*this, *headBar, *split, *bottom);
    // Comes last because it writes to the grid and to both date labels, which must exist by then.
    LoadSummary();
}

// Sets the columns and date labels for the side shown, then replaces the grid's rows with the
// answer for the center's range.
void TfrmClientDataC::LoadSummary()
{
    auto& m = MainGrid->Model();
    if (m_customers) {
        // The two sides use the same grid columns for different amounts: 金额 holds the open amount
        // for customers but the prepaid amount for suppliers, whose open amount is in 金额1.
        m.FieldListNameVs() = {s(u"金额;待结算金额"), s(u"金额1;预收金额"), s(u"金额2;超期应收款"), s(u"字符串;wh_mc"), s(u"ID号;dataid")};
        MainGrid->FieldListAll() = {s(u"行号;FIX"), s(u"字符串;客户名称"), s(u"金额2;超期应收款"), s(u"金额;待结算金额"),
                                    s(u"金额1;预收金额")};
    } else {
        m.FieldListNameVs() = {s(u"金额;预付金额"), s(u"金额1;待结算金额"), s(u"字符串;wh_mc"), s(u"ID号;dataid")};
        MainGrid->FieldListAll() = {s(u"行号;FIX"), s(u"字符串;供应商名称"), s(u"金额;预付金额"), s(u"金额1;待结算金额")};
    }
    lblbeginDate->setText(s(u"开始时间 : ") + Conditions.text(btDateBegin));
    lblEndDate->setText(s(u"结束时间 : ") + Conditions.text(btDateEnd));
    m.ClearData();
    // Zero rows and mode "0" ask for the summary instead of a ranked list. A negative answer
    // replaces m_summary with an empty packet, so rows of an earlier range are not loaded into the
    // grid again.
    if (m_dm.OpenProcData(m_customers ? QStringLiteral("suc_datazx_kh") : QStringLiteral("suc_datazx_gys"),
                          {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Rows"), QStringLiteral("@cMode")},
                          {Conditions.text(btDateBegin), Conditions.text(btDateEnd), 0, QStringLiteral("0")}, m_summary)
        < 0)
        m_summary.open(DataPacket());
    MainGrid->LoadFromDataSet(m_summary.data());
    MainGrid->ApplyFieldList();
}

// Both panels get the same range and query again, even if the number has not changed.
void TfrmClientDataC::ApplyRows()
{
    // The suppliers' button fills an empty edit too, as refresh does.
    if (!m_customers && edtRows->text().trimmed().isEmpty())
        edtRows->setText(QStringLiteral("1"));
    const QString text = edtRows->text().trimmed();
    // For customers an empty edit stays empty but counts as 1. A 0 passed on from here becomes 20
    // in SetNumberNo.
    const int rows = text.isEmpty() ? 1 : StrToIntSafe(text);
    leftPanel->SetNumberNo(rows);
    rightPanel->SetNumberNo(rows);
}

void TfrmClientDataC::Refresh()
{
    LoadSummary();
    // Fills the edit before ApplyRows reads it, so on both sides the user sees the range that is
    // used.
    if (edtRows->text().trimmed().isEmpty())
        edtRows->setText(QStringLiteral("1"));
    ApplyRows();
}

TfrmClientDataCdetail* TfrmClientDataC::OpenCustomer()
{
    // A row without an id ends here, before the operator's right is looked up, so it brings no
    // message.
    const QString id = MainGrid->GetCurrentID().trimmed();
    if (id.isEmpty())
        return nullptr;
    // The right goes by the caption the dispatcher opens, which for customers is 客户明细中心 and not
    // the longer title of the window.
    if (!m_dm.IsFunctionOn(m_customers ? s(u"客户明细中心") : s(u"供应商明细数据中心"))) {
        forms::TfrmQueryWindow::Inform(m_customers ? s(u"你没有使用客户明细数据中心的权限!") : s(u"你没有使用供应商明细数据中心的权限!"));
        return nullptr;
    }
    return m_customers ? ShowCustomerDetailCenter(m_dm, id) : ShowSupplierDetailCenter(m_dm, id);
}

// The constructor has already loaded the summary and both lists when the window is shown, so no
// query follows here.
TfrmClientDataC* ShowCustomerCenter(client::TdmClient& dm)
{
    auto* window = new TfrmClientDataC(dm, true);
    forms::ShowMdiChild(window);
    return window;
}

// The same window class with the supplier side chosen; the flag cannot be changed after
// construction.
TfrmClientDataC* ShowSupplierCenter(client::TdmClient& dm)
{
    auto* window = new TfrmClientDataC(dm, false);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::statistics
