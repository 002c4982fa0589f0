/*
 * Runs the expense queries as child windows whose query parameters sit in the Conditions slots. A
 * user action changes the view, parent, level or filter and then queries with the slots as they
 * stand, so they must be set before the query runs. The employees' window keeps its state in
 * members and copies it to the slots first. Accounts and employees form trees whose codes grow by
 * five characters a level. The entry functions at the end show a window, ask for its conditions
 * where it has any, close it on refusal, and otherwise query and end the setup.
 */
#include "modules/receivables/ExpenseWindows.h"

#include "common/routines/TreeCodes.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace ledra::receivables {

using namespace ledra::controls;

namespace {

QString s(const char16_t* t)
{
    return QString::fromUtf16(t);
}

constexpr int kExpenseAccountMessage = 2266, kNoAccountMessage = 2147, kNotExpenseMessage = 2166;

// The function caption, title and switch captions of a view of either twin.
struct ViewTexts {
    QString caption, title;
};

// Views other than "1" and "2" fall through to the account texts, so those serve as the default.
ViewTexts viewTexts(client::TdmClient& dm, const QString& view, bool monthly)
{
    if (monthly) {
        if (view == u"1")
            return {s(u"部门年度费用"), s(u"部门年度费用")};
        if (view == u"2")
            return {s(u"职员年度费用"), s(u"职员年度费用")};
        return {s(u"年度费用"), dm.GetLibString(1380)};
    }
    if (view == u"1")
        return {s(u"部门费用查询"), s(u"部门费用查询")};
    if (view == u"2")
        return {s(u"职员费用查询"), dm.GetLibString(1024)};
    return {s(u"费用统计"), dm.GetLibString(1250)};
}

// Each entry is a pair split by a semicolon: in the bindings a grid field and the result column
// that fills it, in the shown list a grid field and its heading. The bound name and code columns
// are the same for every view; only their headings change.
forms::QueryColumns feeColumns(client::TdmClient& dm, const QString& view, bool monthly)
{
    forms::QueryColumns c;
    c.bindings = {s(u"ID号;dataid"), s(u"科目全名;名称"), s(u"科目编号;编码")};
    const int name = view == u"1" ? 1445 : view == u"2" ? 1438 : 1443, code = view == u"1" ? 1444 : view == u"2" ? 1439 : 1442;
    c.shown = {s(u"行号;FIX"), s(u"科目全名;") + dm.GetLibString(name), s(u"科目编号;") + dm.GetLibString(code)};
    if (monthly) {
        c.bindings << s(u"金额;合计");
        static const char16_t* months[] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月", u"八月", u"九月", u"十月"};
        // The headings run on from 1252, so month 1 takes library text 1253 and month 10 takes
        // 1262; months eleven and twelve continue with 1263 and 1264.
        for (int m = 1; m <= 10; ++m) {
            c.bindings << s(u"金额%1;").arg(m) + s(months[m - 1]);
            c.shown << s(u"金额%1;").arg(m) + dm.GetLibString(1252 + m);
        }
        // Months eleven and twelve travel in two differently named grid fields, so these names say
        // nothing about the content; the headings do.
        c.bindings << s(u"应收金额;十一月") << s(u"应付金额;十二月");
        c.shown << s(u"应收金额;") + dm.GetLibString(1263) << s(u"应付金额;") + dm.GetLibString(1264)
                << s(u"金额;") + dm.GetLibString(1266);
    } else {
        c.bindings << s(u"数量1;合计");
        c.shown << s(u"数量1;") + dm.GetLibString(1266);
    }
    c.bindings << s(u"儿子数;child");
    return c;
}

// Slots left empty here are filled later by the condition dialog, AskConditions or a drill into
// the tree. Level 0 is the top of the tree, the level at which ExitOrUp closes the window.
forms::QueryDescription feeDescription(client::TdmClient& dm, const QString& view, bool monthly)
{
    forms::QueryDescription d;
    d.formName = monthly ? QStringLiteral("frmYearFeeQuery") : QStringLiteral("frmFeeTotal");
    const ViewTexts t = viewTexts(dm, view, monthly);
    d.functionCaption = t.caption;
    d.title = t.title;
    d.procedure = QStringLiteral("Suc_BB_fytotal");
    d.presets = {{btCMode, view},
                 {btDateBegin, QString()},
                 {btDateEnd, QString()},
                 {btCustom01, QString()},
                 {btCustom02, QString()},
                 {btCustom03, QString()},
                 {btCustom04, QString()},
                 {btDtype, QString()},
                 {btEtype, QString()},
                 {btAtype, QString()},
                 {btLevel, 0},
                 {btOperator, dm.login().LoginOperatorId}};
    d.columns = feeColumns(dm, view, monthly);
    return d;
}

// The condition set of a view: the dates, then department and employee
// ("0"), account and employee ("1"), account and department ("2").
const forms::TCondition& feeConditions(const QString& view)
{
    const forms::ConditionSets& sets = forms::conditionSets();
    if (view == u"1")
        return sets.CondDatesAccountEmployee;
    if (view == u"2")
        return sets.CondDatesAccountDept;
    return sets.CondDatesDeptEmployee;
}

} // namespace

// Two buttons reach three views this way: from "0" the "0" button leads to "2", and from "2" it
// leads back to "0".
QString viewAfterSwitch(const QString& view, const QString& buttonView)
{
    return view == buttonView ? QStringLiteral("2") : buttonView;
}

bool isExpenseAccount(client::TdmClient& dm, const QString& accountId)
{
    const QString id = accountId.trimmed();
    if (id.isEmpty())
        return true;
    for (int key : {17, 18, 19}) {
        // A key account without an id must be skipped: every string starts with an empty one, so
        // any account would pass. Otherwise the prefix test takes in the whole subtree: with a key
        // account 00004, both 00004 and 0000400001 match.
        const QString expense = dm.AccountIdByNo(key).trimmed();
        if (!expense.isEmpty() && id.startsWith(expense))
            return true;
    }
    return false;
}

// ---- by account, department or employee ------------------------------

TfrmFeeTotal::TfrmFeeTotal(client::TdmClient& dm, const QString& view, bool monthly, QWidget* parent)
    : TfrmQueryWindow(dm, feeDescription(dm, view, monthly), parent)
    , m_dm(dm)
    , m_monthly(monthly)
{
    AskDialog = [this](const forms::TCondition& set) { return forms::ShowCondBox(m_dm, Conditions, set, UnitType); };
    GrdMain->Model().SetDisplayZeroData(true);
    // An empty view keeps the current one, so this button only asks for the conditions again and
    // reruns the query.
    AddCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询条件"), gbtQueryCond, [this] { SwitchView(QString()); });
    BtnDetail = AddCommand(QStringLiteral("BtnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    // The two buttons start without text because their captions depend on the view;
    // SetSwitchCaptions fills them at the end of the constructor and after each switch.
    BtnEmployee = AddCommand(QStringLiteral("BtnEmployee"), QString(), gbtCustom01, [this] { SwitchView(QStringLiteral("0")); });
    BtnDepartment = AddCommand(QStringLiteral("BtnDepartment"), QString(), gbtCustom02, [this] { SwitchView(QStringLiteral("1")); });
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BtnExit"), QStringLiteral("退出"), gbtExit, [this] { ExitOrUp(); });
    LabDepartment = new QLabel(ToolBar);
    LabDepartment->setObjectName(QStringLiteral("LabDepartment"));
    ToolBar->addWidget(LabDepartment);
    LabEmployee = new QLabel(ToolBar);
    LabEmployee->setObjectName(QStringLiteral("LabEmployee"));
    ToolBar->addWidget(LabEmployee);
    SetSwitchCaptions();
}

// Brings the caption, titles and grid columns in line with the view slot, so it has to run after
// that slot is final and before the query fills the grid.
void TfrmFeeTotal::SetColumns()
{
    const ViewTexts t = viewTexts(m_dm, view(), m_monthly);
    FunctionCaption = t.caption;
    SetTitle(t.title);
    setWindowTitle(t.title);
    TfrmQueryWindow::SetColumns(feeColumns(m_dm, view(), m_monthly));
}

void TfrmFeeTotal::SetSwitchCaptions()
{
    // Each button names the view it leads to.
    const QString toEmployee = viewAfterSwitch(view(), QStringLiteral("0")), toDepartment = viewAfterSwitch(view(), QStringLiteral("1"));
    const auto caption = [&](const QString& target) {
        // The plain window's captions follow the view number, so "2" gives 1216. The monthly
        // window's numbers do not run in view order and are picked one by one.
        const int n = m_monthly ? (target == u"0" ? 1605 : target == u"1" ? 1607 : 1606) : 1214 + target.toInt();
        return m_dm.GetLibString(n);
    };
    BtnEmployee->setText(caption(toEmployee));
    BtnDepartment->setText(caption(toDepartment));
}

// The two custom slots change meaning with the view: department and employee in "0", employee and
// account in "1", department and account in "2". The captions must follow the same scheme as the
// copying in AskConditions. A blank filter gets library text 1042 after its caption.
void TfrmFeeTotal::ShowFilterLabels()
{
    const bool employees = view() == u"1";
    const auto label = [&](QLabel* l, const QString& caption, int slot) {
        QString text = caption + QStringLiteral("：") + Conditions.text(slot);
        if (Conditions.text(slot).trimmed().isEmpty())
            text += m_dm.GetLibString(1042);
        l->setText(text);
    };
    label(LabDepartment, employees ? s(u"职员") : s(u"部门"), btCustom01);
    label(LabEmployee, view() == u"0" ? s(u"职员") : s(u"会计科目"), btCustom02);
}

// Asks for the view's conditions and copies the chosen filters from their typed slots into
// btCustom01 and btCustom02, which the labels and OpenDetail read. It does not query; callers do
// that after a true result.
bool TfrmFeeTotal::AskConditions()
{
    BtnDetail->setEnabled(false);
    const QString v = view();
    if (!AskDialog(feeConditions(v)))
        return false;
    bool accepted = true;
    if (v == u"0") {
        Conditions.set(btCustom01, Conditions.text(btDtype));
        Conditions.set(btCustom02, Conditions.text(btEtype));
    } else {
        // The filters are copied even when the account is refused.
        Conditions.set(btCustom01, Conditions.text(v == u"1" ? btEtype : btDtype));
        Conditions.set(btCustom02, Conditions.text(btAtype));
        if (!isExpenseAccount(m_dm, Conditions.text(btAtype))) {
            Inform(m_dm.GetServerMessage(kExpenseAccountMessage));
            accepted = false;
        }
    }
    if (!accepted)
        return false;
    // OpenDetail combines the current row with the filter in btCustom02, so the button stays off
    // while either filter is blank. View "1" lists departments and has no detail.
    BtnDetail->setEnabled(v != u"1" && !Conditions.text(btCustom01).trimmed().isEmpty()
                          && !Conditions.text(btCustom02).trimmed().isEmpty());
    // New conditions start again at the top of the tree; a parent left from an earlier drill would
    // still narrow the result.
    Conditions.set(btCustom03, QString());
    Conditions.set(btCustom04, QString());
    ShowFilterLabels();
    return true;
}

// A negative code from the query counts as failure and refreshes the controls. The code goes back
// to the caller either way.
int TfrmFeeTotal::RunQuery()
{
    const int code = Query();
    if (code < 0)
        RefreshControls();
    ShowFilterLabels();
    return code;
}

// The new view is stored before the dialog opens because the condition set is chosen by it, and
// the old one is put back on refusal. Columns, level and captions change only after acceptance,
// and all of them before the query.
bool TfrmFeeTotal::SwitchView(const QString& buttonView)
{
    const QString before = view();
    if (!buttonView.isEmpty())
        Conditions.set(btCMode, viewAfterSwitch(before, buttonView));
    if (!AskConditions()) {
        Conditions.set(btCMode, before);
        return false;
    }
    SetColumns();
    Conditions.set(btLevel, 0);
    SetSwitchCaptions();
    RunQuery();
    GeneralGridModel& grid = GrdMain->Model();
    // The total row is the grid's last, so its caption can be written only once the query has
    // filled the grid.
    if (!m_monthly && grid.DataRowCount() > 0 && grid.NeedTotalRow())
        grid.SetCell(55, grid.RowCount() - 1, m_dm.GetLibString(1266));
    ShowFilterLabels();
    return true;
}

void TfrmFeeTotal::RowDoubleClicked()
{
    const QString id = CurrentId();
    if (id.isEmpty() || CurrentSons() <= 0)
        return;
    // The row becomes the new parent, with its own parent beside it in btCustom04. The level rises
    // together with them, so that ExitOrUp can undo one drill at a time; rows without children
    // stop above.
    Conditions.set(btCustom03, id);
    Conditions.set(btCustom04, ParentCode5(id));
    Conditions.set(btLevel, Conditions.integer(btLevel) + 1);
    RunQuery();
}

void TfrmFeeTotal::ExitOrUp()
{
    // The level, not the parent code, decides between closing the window and moving up.
    if (Conditions.integer(btLevel) <= 0) {
        close();
        return;
    }
    const QString up = ParentCode5(Conditions.text(btCustom03));
    Conditions.set(btCustom03, up);
    Conditions.set(btCustom04, ParentCode5(up));
    Conditions.set(btLevel, Conditions.integer(btLevel) - 1);
    RunQuery();
}

void TfrmFeeTotal::OpenDetail()
{
    const QString id = CurrentId();
    const QString v = view();
    if (id.isEmpty() || v == u"1" || !BtnDetail->isEnabled())
        return;
    // Entry 0 takes the account and entry 3 the employee. In view "0" the row is the account and
    // the filter the employee; in view "2" it is the other way round.
    std::array<QString, 13> texts;
    texts[0] = v == u"0" ? id : Conditions.text(btCustom02);
    texts[3] = v == u"0" ? Conditions.text(btCustom02) : id;
    texts[5] = texts[6] = QStringLiteral("00000");
    texts[7] = Conditions.text(btPeriod);
    forms::drill::openLedger(v == u"0" ? u'A' : u'E', 0, 0, texts);
}

// ---- the employees' expenses on one account --------------------------

namespace {

// The presets match the window's initial members: tree mode, root 00000 and no account.
// SetQuerySlots later rewrites the same four slots.
forms::QueryDescription employeeFeeDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmEmployeeFeeQuery");
    d.functionCaption = s(u"职员费用统计");
    d.title = dm.GetLibString(1024);
    d.procedure = QStringLiteral("Suc_BB_zyfycx1");
    d.presets = {{btCMode, s(u"T")}, {btParID, s(u"00000")}, {btAtype, QString()}, {btOperator, dm.login().LoginOperatorId}};
    forms::QueryColumns& c = d.columns;
    c.bindings = {s(u"职员编号;ACODE"), s(u"职员全名;wh_mc"), s(u"部门全名;DEPARTMENT"),
                  s(u"金额;FYTOTAL"),   s(u"ID号;dataid"),    s(u"儿子数;child")};
    c.shown = {s(u"行号;FIX"), s(u"职员编号"), s(u"职员全名"), s(u"部门全名;") + dm.GetLibString(2515), s(u"金额;合计")};
    return d;
}

} // namespace

TfrmEmployeeFeeQuery::TfrmEmployeeFeeQuery(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, employeeFeeDescription(dm), parent)
    , m_dm(dm)
{
    AskListRange = [this] { return basedata::SelectOneOf(m_dm, m_dm.GetLibString(1632), {1627, 1628}, 1, this); };
    GrdMain->Model().SetDisplayZeroData(true);
    AddCommand(QStringLiteral("btnDetail"), QStringLiteral("明细账"), gbtSubsidiaryLedger, [this] { OpenDetail(); });
    btnTAndF = AddCommand(QStringLiteral("btnTAndF"), QStringLiteral("列表"), gbtList, [this] { ToggleList(); });
    // A cancelled or empty pick changes nothing. A picked account still has to pass the expense
    // test in ChooseAccount.
    AddCommand(QStringLiteral("btnAtype"), m_dm.GetLibString(1023), gbtCustom01, [this] {
        basedata::PickRequest request;
        request.kind = iface::sbtAType;
        request.subjectType = 4;
        basedata::TBaseArray picked;
        if (basedata::SelectBase(m_dm, request, picked, this) && !picked.isEmpty())
            ChooseAccount(picked.first().TypeID);
    });
    AddCommand(QStringLiteral("btnDate"), QStringLiteral("日期选择"), gbtDate, [this] {
        if (forms::ShowCondBox(m_dm, Conditions, forms::conditionSets().CondDates, UnitType))
            RunQuery();
    });
    AddPrintAndHelp();
    btnClose = AddCommand(QStringLiteral("btnClose"), QStringLiteral("关闭"), gbtClose, [this] { CloseOrUp(); });
}

// The members are the master copy of mode, parent and account. This must run after any change to
// them and before RunQuery, or the query would use the old values. The dates are left alone and so
// survive moving through the tree.
void TfrmEmployeeFeeQuery::SetQuerySlots()
{
    Conditions.set(btCMode, m_treeMode ? s(u"T") : s(u"F"));
    Conditions.set(btParID, m_parentId);
    Conditions.set(btAtype, m_accountId);
    Conditions.set(btOperator, m_dm.login().LoginOperatorId);
}

int TfrmEmployeeFeeQuery::RunQuery()
{
    return Query();
}

void TfrmEmployeeFeeQuery::SetButtonTypes()
{
    // This is the same length test as in CloseOrUp, so the caption has to be refreshed after each
    // move.
    btnClose->setText(m_parentLength == 5 ? QStringLiteral("关闭") : QStringLiteral("退出"));
    // The list button shows the view its next click leads to.
    btnTAndF->setText(m_treeMode ? QStringLiteral("分组") : QStringLiteral("列表"));
}

bool TfrmEmployeeFeeQuery::ChooseAccount(const QString& accountId)
{
    const QString id = accountId.trimmed();
    // isExpenseAccount lets an empty id through as "no filter", but here an account is required,
    // so empty is refused separately.
    if (id.isEmpty() || !isExpenseAccount(m_dm, id)) {
        Inform(m_dm.GetServerMessage(kNotExpenseMessage));
        return false;
    }
    m_accountId = id;
    SetQuerySlots();
    RunQuery();
    return true;
}

void TfrmEmployeeFeeQuery::RowDoubleClicked()
{
    const QString id = CurrentId();
    if (id.isEmpty() || CurrentSons() == 0)
        return;
    m_previousParentId = m_parentId;
    m_parentId = id;
    // The length counts depth: it starts at 5 and grows by 5 a step, so two steps down make it 15.
    // CloseOrUp relies on it to know when the root is reached.
    m_parentLength += 5;
    SetButtonTypes();
    SetQuerySlots();
    RunQuery();
}

void TfrmEmployeeFeeQuery::CloseOrUp()
{
    if (m_parentLength == 5) {
        close();
        return;
    }
    m_parentLength -= 5;
    const QString trimmed = m_parentId.trimmed();
    // Cutting five characters gives the parent, so 0000100002 becomes 00001. The lower bound of 0
    // matters because left() returns the whole string for a negative length.
    m_parentId = trimmed.left(std::max(0, int(trimmed.size()) - 5));
    SetButtonTypes();
    SetQuerySlots();
    RunQuery();
}

// Leaving the tree asks for the range of the list; coming back restores the saved parent and
// length. The list starts from the root for choice 1 and from the current row for choice 2, which
// needs a row with children.
void TfrmEmployeeFeeQuery::ToggleList()
{
    if (m_treeMode) {
        const int choice = AskListRange();
        if (choice == 1) {
            // Parent and length are saved as a pair before the parent is replaced, since the way
            // back to the tree sets both.
            m_previousParentId = m_parentId;
            m_savedLength = m_parentLength;
            m_parentId = QStringLiteral("00000");
        } else if (choice == 2) {
            const QString id = CurrentId();
            if (id.isEmpty() || CurrentSons() == 0)
                return;
            m_previousParentId = m_parentId;
            m_parentId = id;
            m_savedLength = m_parentLength;
            m_parentLength += 5;
        } else {
            return;
        }
        // Only a completed choice gets here; the other paths have returned with mode, parent and
        // slots unchanged.
        m_treeMode = false;
    } else {
        m_treeMode = true;
        m_parentId = m_previousParentId;
        m_parentLength = m_savedLength;
    }
    SetButtonTypes();
    SetQuerySlots();
    RunQuery();
}

// The account is checked first, then the row, and a row with children is refused with a message,
// because the ledger is opened for a single employee.
void TfrmEmployeeFeeQuery::OpenDetail()
{
    if (m_accountId.isEmpty()) {
        Inform(m_dm.GetServerMessage(kNoAccountMessage));
        return;
    }
    const QString id = CurrentId();
    if (id.isEmpty())
        return;
    if (CurrentSons() > 0) {
        Inform(s(u"不能查看一类职员的明细账！"));
        return;
    }
    std::array<QString, 13> texts;
    texts[0] = m_accountId;
    texts[3] = id;
    forms::drill::openLedger(u'E', 0, 0, texts);
}

// ---- the expense accounts' months ------------------------------------

namespace {

forms::QueryDescription yearFeeTotalDescription(client::TdmClient& dm)
{
    forms::QueryDescription d;
    d.formName = QStringLiteral("frmYearFeeTotal");
    d.functionCaption = s(u"年度费用统计");
    d.title = dm.GetLibString(1245);
    d.procedure = QStringLiteral("Suc_BB_yearfytj");
    forms::QueryColumns& c = d.columns;
    c.bindings = {s(u"科目编号;Acode"), s(u"科目全名;wh_mc")};
    c.shown = {s(u"行号;FIX"), dm.GetLibString(1442), dm.GetLibString(1443)};
    for (int m = 1; m <= 10; ++m) {
        // The second number is padded to two digits, so month 3 binds 金额3 to Total03.
        c.bindings << s(u"金额%1;Total%2").arg(m).arg(m, 2, 10, QChar(u'0'));
        c.shown << s(u"金额%1;").arg(m) + dm.GetLibString(1252 + m);
    }
    // As in the other monthly query, months eleven and twelve use separately named grid fields,
    // here 成本金额 and 销售金额.
    c.bindings << s(u"成本金额;Total11") << s(u"销售金额;Total12") << s(u"金额;Total") << s(u"儿子数;child") << s(u"ID号;dataid");
    c.shown << s(u"成本金额;") + dm.GetLibString(1263) << s(u"销售金额;") + dm.GetLibString(1264) << s(u"金额;") + dm.GetLibString(1276);
    return d;
}

} // namespace

TfrmYearFeeTotal::TfrmYearFeeTotal(client::TdmClient& dm, QWidget* parent)
    : TfrmQueryWindow(dm, yearFeeTotalDescription(dm), parent)
{
    setWindowTitle(dm.GetLibString(1245));
    GrdMain->Model().SetGridDataType(TGridDataType::gdtTree);
    AddPrintAndHelp();
    AddCommand(QStringLiteral("BtnExit"), QStringLiteral("退出"), gbtExit, [this] { close(); });
}

// ---- the monthly twin's title panel ------------------------------------

void TfrmYearFeeQuery::FitTitleControls(int screenWidth)
{
    constexpr int kNarrowScreen = 1024, kGap = 5;
    if (screenWidth >= kNarrowScreen)
        return;
    const int buttonsLeft = CWBackPanel1->x();
    // Only direct children are moved, since nested widgets travel with their parent. The button
    // panel itself is the fixed edge and is skipped.
    for (QWidget* control : pnlTitle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control == CWBackPanel1)
            continue;
        // With the button panel at 600, a control from 500 to 640 overlaps by 40 and moves to 455,
        // so it ends at 595. One that ends exactly at the panel's edge stays.
        if (const int overlap = control->x() + control->width() - buttonsLeft; overlap > 0)
            control->move(control->x() - overlap - kGap, control->y());
    }
}

void TfrmYearFeeQuery::TitleLaidOut()
{
    // Without a screen there is no width to judge by, and the controls stay where they are.
    if (const QScreen* shown = screen())
        FitTitleControls(shown->geometry().width());
}

// ---- entries -----------------------------------------------------------

void ShowFeeTotal(client::TdmClient& dm, const QString& view, bool monthly)
{
    // A blank view opens the account view "0".
    const QString v = view.trimmed().isEmpty() ? QStringLiteral("0") : view.trimmed();
    TfrmFeeTotal* window = monthly ? new TfrmYearFeeQuery(dm, v) : new TfrmFeeTotal(dm, v);
    forms::ShowMdiChild(window);
    // The conditions are asked for after the window is shown, so a refusal has to close it again;
    // no query has run by then.
    if (!window->AskConditions()) {
        window->close();
        return;
    }
    window->RunQuery();
    window->EndSetup();
}

void ShowEmployeeFeeQuery(client::TdmClient& dm)
{
    auto* window = new TfrmEmployeeFeeQuery(dm);
    forms::ShowMdiChild(window);
    if (!forms::ShowCondBox(dm, window->Conditions, forms::conditionSets().CondDates, window->UnitType)) {
        window->close();
        return;
    }
    // The dialog covers only the dates, so the other slots are written here. No account is chosen
    // yet, and the first query goes out with an empty one.
    window->SetQuerySlots();
    window->RunQuery();
    window->EndSetup();
}

void ShowYearFeeTotal(client::TdmClient& dm)
{
    auto* window = new TfrmYearFeeTotal(dm);
    forms::ShowMdiChild(window);
    // This window has no conditions to ask for and queries at once.
    window->Query();
    window->EndSetup();
}

} // namespace ledra::receivables
