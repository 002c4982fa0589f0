/*
 * Shows what partners owe through each employee in three windows: a walk through the employee
 * tree, a flat list under a class, and one employee's partners. Each window gets a query
 * description with its stored procedure, preset slots and columns. The tree window keeps its class
 * in m_parentId and m_depth; SetSlots must copy the class into Conditions before RunQuery for a
 * move to take effect. The lists get their slots as presets, so their Show functions query at
 * once. A shared weak pointer holds the tree window last opened, so that the employee ledger can
 * read the opening of its current row.
 */
#include "modules/receivables/TfrmEmployeeARARQuery.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

constexpr int kDecrease = 420;   // 金额3: a row with only it is still a zero row
constexpr int kReceivable = 389; // 应收金额, the opening of the row

// The employee query the employee ledger reads: the last one opened, until it closes.
QPointer<TfrmEmployeeARARQuery>& ledgerSource()
{
    // QPointer turns null when the window is destroyed, so a window deleted without a close event
    // leaves no dangling pointer here.
    static QPointer<TfrmEmployeeARARQuery> window;
    return window;
}

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

// The class slot starts empty, just as m_parentId does. SetSlots writes these same three slots
// again when the class changes, so a slot added here for the tree may have to be added there too.
forms::QueryDescription employeeQueryDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmEmployeeARARQuery");
    d.functionCaption = s(u"职员应收应付");
    d.title = s(u"职员应收查询");
    d.procedure = QStringLiteral("Suc_ysyf_zyzu");
    d.presets = {{btCMode, s(u"F")}, {btEtype, QString()}, {btOperator, dm.login().LoginOperatorId}};
    d.columns = employeeReceivableColumns(dm, false);
    return d;
}

// The period is copied in as text when the list is opened; dates chosen later in the tree window
// do not reach a list already on screen.
forms::QueryDescription employeeListDescription(client::TdmClient& dm, const QString& classId, const QString& begin, const QString& end)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmEmployeeQueryList");
    d.functionCaption = s(u"职员应收应付");
    d.title = s(u"职员应收查询列表");
    d.procedure = QStringLiteral("Suc_ysyf_zylb1");
    d.presets = {{btEtype, classId}, {btDateBegin, begin}, {btDateEnd, end}, {btOperator, dm.login().LoginOperatorId}};
    d.columns = employeeReceivableColumns(dm, true);
    return d;
}

// The employee id preset here is also what TfrmEmployeeARAPList::OpenDetail reads back from
// btEtype. No dates are preset.
forms::QueryDescription employeePartnersDescription(client::TdmClient& dm, const QString& employeeId)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmEmployeeARAPList");
    d.functionCaption = s(u"职员应收应付");
    d.title = dm.GetLibString(1194);
    d.helpTopic = s(u"业务查询/职员业绩分析/职员应收应付");
    d.procedure = QStringLiteral("Suc_ysyf_zylb");
    d.presets = {{btEtype, employeeId}, {btOperator, dm.login().LoginOperatorId}};
    d.columns = employeePartnerColumns(dm);
    return d;
}

} // namespace

// Two columns are computed from the bound ones. With a closing (金额4) of 900, 500 raised (金额2) and
// 300 lowered (金额3), the opening is 900 + 300 - 500 = 700; with a limit (字符串1) of 800 the excess
// is 900 - 800 = 100. An employee below his limit gets a negative excess.
forms::QueryColumns employeeReceivableColumns(client::TdmClient& dm, bool list)
{
    forms::QueryColumns c;
    c.bindings = {s(u"职员编号;ACode"), s(u"职员全名;wh_mc"), s(u"金额2;ARD"),
                  s(u"金额3;ARL"),      s(u"金额4;AR"),       list ? s(u"字符串1;sk_lmt") : s(u"字符串1;SK_lmt"),
                  s(u"儿子数;child"),   s(u"ID号;dataid"),    s(u"金额5;XS"),
                  s(u"金额6;HK")};
    c.shown = {s(u"行号;FIX"),
               s(u"职员编号"),
               s(u"职员全名"),
               s(u"应收金额;") + dm.GetLibString(1223),
               s(u"金额2;") + dm.GetLibString(1224),
               s(u"金额3;") + dm.GetLibString(1225),
               s(u"金额4;") + dm.GetLibString(1226),
               s(u"字符串1;信用额度"),
               s(u"应收超额"),
               s(u"金额5;") + dm.GetLibString(1532),
               s(u"金额6;回款金额")};
    // The opening is the grid's: the closing less what the period raised, plus what it lowered.
    c.computed = {s(u"应收超额;金额4-字符串1"), s(u"应收金额;金额4+金额3-金额2")};
    c.totals = !list;
    return c;
}

// The column names before the semicolon are just keys: 数量1 and 数量2 carry opening amounts here, not
// quantities. 应收金额 is bound to a result field, while employeeReceivableColumns computes it as the
// opening.
forms::QueryColumns employeePartnerColumns(client::TdmClient& dm)
{
    forms::QueryColumns c;
    c.bindings = {s(u"单位编号;ACODE"), s(u"单位全名;wh_mc"), s(u"电话;DH_DZ"), s(u"应收金额;SKTOTAL"), s(u"应付金额;FKTOTAL"),
                  s(u"数量1;qichuin"),  s(u"数量2;qichuout"), s(u"金额;TOTAL"), s(u"ID号;dataid")};
    c.shown = {s(u"行号;FIX"),
               s(u"单位编号"),
               s(u"单位全名"),
               s(u"电话;") + dm.GetLibString(1007),
               s(u"数量1;期初应收账款"),
               s(u"数量2;期初应付账款"),
               s(u"应收金额;") + dm.GetLibString(2793),
               s(u"应付金额;") + dm.GetLibString(2794),
               s(u"金额;") + dm.GetLibString(2782)};
    return c;
}

TfrmEmployeeARARQuery::TfrmEmployeeARARQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, employeeQueryDescription(dm), parent)
    , m_dm(dm)
{
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    // The dialog works on the window's own Conditions, so the period chosen also serves ShowList
    // and OpenDetail.
    AskDates = [this] { return forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType); };
    AddCommand(QStringLiteral("tlbCond"), QStringLiteral("查询条件"), gbtQueryCond, [this] { AskAndRun(); });
    AddCommand(QStringLiteral("tlbList"), QStringLiteral("列表"), gbtList, [this] { ShowList(); });
    AddCommand(QStringLiteral("tlbDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    btnDetail = AddCommand(QStringLiteral("btnDetail"), dm.GetLibString(1188), gbtCustom01, [this] { OpenPartners(); });
    AddCommand(QStringLiteral("btnBillFilter"), dm.GetLibString(2881), gbtCustom02, [this] { btnBillFilterClick(); });
    editBillTypes = [] {
        client::runAreaRoutine(QStringLiteral("ShowReportBillTypes"), {QStringLiteral("E"), 3}, QStringLiteral("单据配置"));
    };
    AddPrintAndHelp();
    tlbClose = AddCommand(QStringLiteral("tlbClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrLeave(); });
    auto* chkFilterZero = new QCheckBox(dm.GetLibString(1189), ToolBar);
    chkFilterZero->setObjectName(QStringLiteral("chkFilterZero"));
    // Ticked before the signal is connected, so the handler does not run for it; the grid is set
    // to match by hand below. Change the two together.
    chkFilterZero->setChecked(true);
    ToolBar->addWidget(chkFilterZero);
    auto& grid = GrdMain->Model();
    grid.SetDisplayZeroData(false);
    // While the box is ticked, an amount in this column alone does not keep a row on screen; the
    // other columns count.
    grid.OnGetZeroFieldEvent = [](int kind, bool& include) { include = kind != kDecrease; };
    connect(chkFilterZero, &QCheckBox::toggled, this, [this](bool ticked) { GrdMain->Model().SetDisplayZeroData(!ticked); });
    // A newer window takes the place of one still open. When the newer one closes the place
    // becomes empty and does not go back to the older.
    ledgerSource() = this;
}

// The base class goes first because it may refuse the close, and a window that stays open must
// remain the ledger's source. The comparison keeps an older window from clearing the entry of a
// newer one.
void TfrmEmployeeARARQuery::closeEvent(QCloseEvent* e)
{
    TfrmQueryWindow::closeEvent(e);
    if (e->isAccepted() && ledgerSource() == this)
        ledgerSource() = nullptr;
}

std::optional<QString> employeeQueryRowReceivable()
{
    TfrmEmployeeARARQuery* window = ledgerSource();
    if (!window)
        return std::nullopt;
    // Read at the time of the call, so the result follows the row the user is on.
    return window->CurrentCell(kReceivable);
}

// The slots are written after the dialog, so class, mode and operator hold whatever the dialog did
// to the conditions.
bool TfrmEmployeeARARQuery::AskAndRun()
{
    if (!AskDates())
        return false;
    SetSlots();
    RunQuery();
    return true;
}

// The dates are left as the dialog set them, which keeps the same period while the user moves
// through the tree.
void TfrmEmployeeARARQuery::SetSlots()
{
    Conditions.set(btCMode, s(u"F"));
    Conditions.set(btEtype, m_parentId);
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
}

int TfrmEmployeeARARQuery::RunQuery()
{
    return Query();
}

// m_depth starts at 0 and moves in steps of five, so the values 1 to 4, which neither branch
// handles, do not occur.
void TfrmEmployeeARARQuery::UpdateCloseButton()
{
    if (m_depth == 0)
        tlbClose->setText(QStringLiteral("关闭"));
    else if (m_depth >= 5)
        tlbClose->setText(QStringLiteral("退出"));
}

// A row without sons is a single employee and has nothing to enter. Id and depth must change
// together, since CloseOrLeave relies on both to find the way back.
void TfrmEmployeeARARQuery::RowDoubleClicked()
{
    const QString id = CurrentId();
    if (id.isEmpty() || CurrentSons() <= 0)
        return;
    m_parentId = id;
    m_depth += 5;
    UpdateCloseButton();
    SetSlots();
    RunQuery();
}

// The depth decides whether the button closes the window or climbs, so the button text has to be
// renewed after each change of it.
void TfrmEmployeeARARQuery::CloseOrLeave()
{
    if (m_depth <= 0) {
        close();
        return;
    }
    // One level up: the parent of the class listed (its id less its last
    // five characters), the top "00000" from a first-level class.
    m_depth -= 5;
    UpdateCloseButton();
    m_parentId = m_depth == 0 || m_parentId.size() <= 10 ? QStringLiteral("00000") : m_parentId.left(m_parentId.size() - 5);
    SetSlots();
    RunQuery();
}

TfrmEmployeeQueryList* TfrmEmployeeARARQuery::ShowList()
{
    const int choice = AskListRange();
    QString classId;
    if (choice == 1) {
        classId = QStringLiteral("00000");
    } else if (choice == 2) {
        if (CurrentSons() <= 0) {
            Inform(s(u"只能对一类职员进行列表！"));
            return nullptr;
        }
        // The class is that of the current row, not m_parentId, whose sons are on screen.
        classId = CurrentId();
    } else {
        return nullptr;
    }
    return ShowEmployeeARList(m_dm, classId, Conditions.text(btDateBegin), Conditions.text(btDateEnd));
}

// The ledger takes its conditions by position: 0 the account, 2 the partner, 3 the employee, 8 and
// 9 the period. "00000" at 2 stands for all partners; TfrmEmployeeARAPList::OpenDetail puts a
// single partner there.
void TfrmEmployeeARARQuery::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    std::array<QString, 13> texts;
    texts[0] = m_dm.AccountIdByNo(9);
    texts[2] = QStringLiteral("00000");
    texts[3] = id;
    texts[8] = Conditions.text(btDateBegin);
    texts[9] = Conditions.text(btDateEnd);
    forms::drill::openLedger(u'J', 0, 0, texts);
}

// editBillTypes returns nothing, so the query runs again even if the user changed no bill type.
void TfrmEmployeeARARQuery::btnBillFilterClick()
{
    editBillTypes();
    RunQuery();
}

TfrmEmployeeARAPList* TfrmEmployeeARARQuery::OpenPartners()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return nullptr;
    // Partners are listed for a single employee; a class gets a message instead of a window.
    if (CurrentSons() > 0) {
        Inform(m_dm.GetServerMessage(2102));
        return nullptr;
    }
    return ShowEmployeeARAPList(m_dm, id, CurrentCell(GrdMain->Model().KindOfCaption(u"职员全名")));
}

TfrmEmployeeQueryList::TfrmEmployeeQueryList(client::TdmClient& dm, const QString& classId, const QString& begin, const QString& end,
                                             QWidget* parent)
    : TfrmQueryWindow(dm, employeeListDescription(dm, classId, begin, end), parent)
{
    AddPrintAndHelp();
    AddCommand(QStringLiteral("GBitbtn3"), QStringLiteral("退出"), gbtExit, [this] { close(); });
    // Zero rows are hidden for good here: this window has no box to bring them back, and no column
    // is exempted as in the tree window.
    GrdMain->Model().SetDisplayZeroData(false);
}

TfrmEmployeeARAPList::TfrmEmployeeARAPList(client::TdmClient& dm, const QString& employeeId, QWidget* parent)
    : TfrmQueryWindow(dm, employeePartnersDescription(dm, employeeId), parent)
    , m_dm(dm)
{
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { close(); });
    LabelLabel1 = new QLabel(s(u"职员：") + employeeId, ToolBar);
    LabelLabel1->setObjectName(QStringLiteral("LabelLabel1"));
    ToolBar->addWidget(LabelLabel1);
    GrdMain->Model().SetDisplayZeroData(false);
}

// The current row gives the partner, the preset slot the employee. Positions 8 and 9 stay empty
// because this window was given no period.
void TfrmEmployeeARAPList::OpenDetail()
{
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    std::array<QString, 13> texts;
    texts[0] = m_dm.AccountIdByNo(9);
    texts[2] = id;
    texts[3] = Conditions.text(btEtype);
    forms::drill::openLedger(u'E', 0, 0, texts);
}

// The window is shown before the dates are asked, and EndSetup runs whether or not the dialog was
// cancelled.
TfrmEmployeeARARQuery* ShowEmployeeARQuery(client::TdmClient& dm)
{
    auto* window = new TfrmEmployeeARARQuery(dm);
    forms::ShowMdiChild(window);
    window->AskAndRun(); // cancelled: the window stays open and empty
    window->EndSetup();
    return window;
}

// The constructor only fills the presets; the query is run here, once the window is on screen.
TfrmEmployeeQueryList* ShowEmployeeARList(client::TdmClient& dm, const QString& classId, const QString& begin, const QString& end)
{
    auto* window = new TfrmEmployeeQueryList(dm, classId, begin, end);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

TfrmEmployeeARAPList* ShowEmployeeARAPList(client::TdmClient& dm, const QString& employeeId, const QString&)
{
    auto* window = new TfrmEmployeeARAPList(dm, employeeId);
    forms::ShowMdiChild(window);
    window->Query();
    window->EndSetup();
    return window;
}

} // namespace ledra::receivables
