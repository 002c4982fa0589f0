/*
 * Shows the bills under audit in an upper grid and the audit steps of the chosen bill in a lower
 * one, with commands to audit, mark as wrong, delete and filter. The data and filter values live
 * in m_list; the window hands it requests and redraws a grid when its onBillsRead or
 * onAuditRowsRead callback runs. Selecting a bill fills the labels and asks m_list for that bill's
 * audit rows. Kind decides the title and commands: M is the list of bills the user submitted, W
 * the list submitted to him. The conditions and the kind must be set before the bills are loaded.
 */
#include "modules/bills/TfrmVchAuditProcess.h"

#include "common/bills/BillAuditRules.h"
#include "common/misc/BasicTypes.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/ToolButtons.h"
#include "forms/base/core/QueryDescription.h"
#include "forms/help/Help.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "session/ClientTables.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QScopedValueRollback>

namespace ledra::bills {
namespace {

using controls::TGeneralGrid;

const QString kFormName = QStringLiteral("frmVchAuditProcess");

// A copy of the rows in which the coded columns show their texts.
DataPacket withTexts(const DataPacket& rows, const QList<std::pair<QString, QString (*)(int)>>& texts)
{
    QList<FieldInfo> fields = rows.fields();
    QList<std::pair<int, QString (*)(int)>> columns;
    for (const auto& [name, text] : texts)
        if (const int c = rows.fieldIndex(name); c >= 0) {
            // The field type is changed before the output packet is built from these fields, since
            // the cells will hold text. A field missing from the rows is skipped, and a null code
            // is translated as 0.
            fields[c] = FieldInfo{fields[c].name, FieldType::String, 20};
            columns.append({c, text});
        }
    DataPacket out(fields);
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        QVariantList cells = rows.row(r);
        for (const auto& [c, text] : columns)
            cells[c] = text(cells[c].toInt());
        out.appendRow(cells);
    }
    return out;
}

// The field list is applied after the rows are in. View row 0 is not a data row, so the first bill
// or step is row 1 and a count of 1 means there are none.
void load(TGeneralGrid& grid, const DataPacket& rows)
{
    grid.Model().LoadFromDataSet(rows);
    grid.Model().ApplyFieldList();
    if (grid.Model().RowCount() > 1)
        grid.Model().SetCurrentRow(1);
}

// The data row (0-based) of a view row of a grid; -1 for none.
int dataRow(const TGeneralGrid& grid, int viewRow)
{
    // The model counts data rows from 1 and gives 0 or less for none: link 3 becomes 2, link 0
    // becomes -1.
    const int link = grid.Model().DataRowOf(viewRow);
    return link > 0 ? link - 1 : -1;
}

// An unknown field or a row out of range, including the -1 from dataRow, gives a null value
// instead of a bad access.
QVariant cell(const DataPacket& p, int row, QStringView field)
{
    const int c = p.fieldIndex(field);
    return c < 0 || row < 0 || row >= p.rowCount() ? QVariant() : p.value(row, c);
}

// The condition set of the list: kind, partner, employee, state, dates.
forms::TCondition auditConditionSet()
{
    using C = forms::TCondControl;
    auto item = [](TBasicType kind, C control, int caption = 0, QStringList choices = {}) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = control;
        i.CustomCaptionNo = caption;
        i.ItemList = std::move(choices);
        i.DataType = forms::TCondDataType::dtString;
        if (control == C::ButtonEdit)
            i.SelectOptions = TBaseSelectOption::bopAllSelect;
        return i;
    };
    forms::TCondition set;
    set.TitleNo = 1008;
    set.ImageIndex = 1;
    // The order of the two choices is fixed: the dialog returns the position, and
    // askAuditConditions reads "0" as W and "1" as M.
    set.Items = {item(btCMode, C::RadioGroup, 0, {QStringLiteral("提交给我的审核单据"), QStringLiteral("我提交的待审核单据")}),
                 item(btBtype, C::ButtonEdit),
                 item(btEType1, C::ButtonEdit),
                 item(btLMode, C::ComboBox, 1011,
                      {QStringLiteral("所有单据"), QStringLiteral("等待审核的单据"), QStringLiteral("开始审核的单据"),
                       QStringLiteral("审核标错的单据"), QStringLiteral("完成审核的单据")}),
                 item(btDateBegin, C::Date),
                 item(btDateEnd, C::Date)};
    return set;
}

// The dialog on the conditions; slot 20 comes back as 'W' or 'M'.
bool askAuditConditions(client::TdmClient& dm, forms::TConditions& conditions, QChar kind)
{
    conditions.set(btCMode, kind == u'M' ? QStringLiteral("1") : QStringLiteral("0"));
    // Empty partner and employee are filled with "00000" before the dialog opens, the same value
    // takeConditions falls back to.
    if (conditions.isNull(btBtype) || conditions.text(btBtype).isEmpty())
        conditions.set(btBtype, QStringLiteral("00000"));
    if (conditions.isNull(btEType1) || conditions.text(btEType1).isEmpty())
        conditions.set(btEType1, QStringLiteral("00000"));
    const forms::TCondition set = auditConditionSet();
    if (!forms::ShowCondBox(dm, conditions, set, forms::TUnitType::utJxc))
        return false;
    forms::emptyPicksToAll(set, conditions);
    conditions.set(btCMode, conditions.text(btCMode) == u"1" ? QStringLiteral("M") : QStringLiteral("W"));
    return true;
}

// Copies the filter into the list without loading anything. Expects the kind slot already turned
// into a letter; whatever is not M counts as W.
void takeConditions(BillAuditList& list, const forms::TConditions& c)
{
    list.Kind = c.text(btCMode) == u"M" ? u'M' : u'W';
    list.Partner = c.text(btBtype).isEmpty() ? QStringLiteral("00000") : c.text(btBtype);
    list.Employee = c.text(btEType1).isEmpty() ? QStringLiteral("00000") : c.text(btEType1);
    list.StateFilter = c.integer(btLMode);
    list.BeginDate = c.text(btDateBegin);
    list.EndDate = c.text(btDateEnd);
}

} // namespace

TfrmVchAuditProcess::TfrmVchAuditProcess(client::TdmClient& dm, QChar kind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_list(dm)
{
    setObjectName(kFormName);
    // The window deletes itself when closed, so a pointer from OpenAuditList must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_list.Kind = kind;
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* labels = new QGridLayout;
    auto label = [&](const char* name, const QString& caption, int row, int column) {
        auto* title = new QLabel(caption, pnlEntry);
        auto* value = new QLabel(pnlEntry);
        value->setObjectName(QString::fromLatin1(name));
        // Each pair takes two grid columns: column 0 uses 0 and 1, column 1 uses 2 and 3.
        labels->addWidget(title, row, column * 2);
        labels->addWidget(value, row, column * 2 + 1);
        return value;
    };
    lblBillNumber = label("lblBillNumber", QStringLiteral("单据编号"), 0, 0);
    lblVchType = label("lblVchType", QStringLiteral("单据类型"), 0, 1);
    lblAuditOrder = label("lblAuditOrder", QStringLiteral("审核顺序"), 1, 0);
    lblAuditStatus = label("lblAuditStatus", QStringLiteral("单据状态"), 1, 1);
    layout->addLayout(labels);
    auto* split = new QSplitter(Qt::Vertical, pnlEntry);
    Bill_GenGrid = new TGeneralGrid(split);
    Bill_GenGrid->setObjectName(QStringLiteral("Bill_GenGrid"));
    Audit_GenGrid = new TGeneralGrid(split);
    Audit_GenGrid->setObjectName(QStringLiteral("Audit_GenGrid"));
    layout->addWidget(split, 1);

    auto command = [&](const char* name, const QString& caption, auto handler) {
        QAction* a = ToolBar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    tlbAudit = command("tlbAudit", QStringLiteral("审核"), [this] { RunAuditAction(auditmode::kAudit); });
    tlbUnAudit = command("tlbUnAudit", QStringLiteral("反审核"), [this] { RunAuditAction(auditmode::kCancelAudit); });
    tlbRemark = command("tlbRemark", QStringLiteral("审核标错"), [this] { RunAuditAction(auditmode::kMarkWrong); });
    tlbUnRemark = command("tlbUnRemark", QStringLiteral("取消标错"), [this] { RunAuditAction(auditmode::kCancelMark); });
    // A click on the button deletes the selected bills; its menu, set below, instead clears by
    // kind: A for all, E for those marked wrong, F for the finished ones.
    tlbClear = command("tlbClear", QStringLiteral("删除单据"), [this] { DeleteSelected(); });
    auto* clearMenu = new QMenu(this);
    auto clearItem = [&](const char* name, const QString& caption, QChar kind) {
        QAction* a = clearMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, kind] { m_list.ClearItems(kind); });
        return a;
    };
    actClearAll = clearItem("actClearAll", QStringLiteral("删除所有的单据"), u'A');
    actClearWrong = clearItem("actClearWrong", QStringLiteral("删除已标错的单据"), u'E');
    actClearFinished = clearItem("actClearFinished", QStringLiteral("删除已完成的单据"), u'F');
    tlbClear->setMenu(clearMenu);
    tlbQCond = command("tlbQCond", QStringLiteral("查询条件"), [this] { AskConditions(); });
    // 打印 prints the bill list (the window's first grid) under the window's caption.
    auto* print = new QToolButton(ToolBar);
    print->setObjectName(QStringLiteral("tlbPrint"));
    print->setText(QStringLiteral("打印"));
    ToolBar->addWidget(print);
    forms::attachPrintMenu(print, *this);
    tlbHelp = command("tlbHelp", QStringLiteral("帮助"), [] { forms::ShowHelp(kAuditHelpTopic); });
    tlbClose = command("tlbClose", QStringLiteral("关闭"), [this] { close(); });

    connect(Bill_GenGrid, &TGeneralGrid::OnSelectCell, this, [this](int, int) { SelectBill(); });
    connect(Bill_GenGrid, &controls::TYtxGrid::OnDblClick, this, [this] {
        const int row = dataRow(*Bill_GenGrid, Bill_GenGrid->GetCurrentRow());
        if (row < 0)
            return;
        // ZDR is compared with the id of the logged-in operator, and the result decides whether
        // the bill opens with T or F. The id is trimmed first, so padding in the field does not
        // make a user's own bill look foreign.
        const bool own = cell(m_list.Bills, row, u"ZDR").toString().trimmed() == services().dataModule().login().LoginOperatorId;
        forms::drill::openBill(cell(m_list.Bills, row, u"dCode").toInt(), m_list.billTypeOf(row), own ? u'T' : u'F');
    });
    // Both callbacks are set before anything is loaded; the constructor itself reads no bills,
    // which is left to OpenAuditList.
    m_list.onBillsRead = [this] { showBills(); };
    m_list.onAuditRowsRead = [this] { showAuditRows(); };
    m_notices = forms::WindowNotices::subscribe(kFormName, [this](int event, int outcome) { m_list.OnBillNotice(event, outcome); });
    ApplyListKind();
    resize(760, 520);
}

// Must run after a change of Kind and before the bills load, because load applies the field lists
// set here.
void TfrmVchAuditProcess::ApplyListKind()
{
    SetTitle(m_list.Kind == u'M' ? QStringLiteral("我提交的待审核单据") : QStringLiteral("提交给我的审核单据"));
    const bool auditor = m_list.Kind != u'M';
    // Someone looking at his own submitted bills does not audit them, so the four audit commands
    // are hidden for kind M.
    for (QAction* a : {tlbAudit, tlbUnAudit, tlbRemark, tlbUnRemark})
        a->setVisible(auditor);
    // A field reaches its heading in two steps: AudtgOrder goes into column 状态1, and 状态1 is
    // captioned 审核顺序 in the next list. ZDR is loaded but has no entry there.
    Bill_GenGrid->Model()
        .FieldListNameVs() = {QStringLiteral("日期;Date"),          QStringLiteral("单据编号;Number"), QStringLiteral("摘要;ZY"),
                              QStringLiteral("金额;total"),         QStringLiteral("制单人;ZDR_name"), QStringLiteral("经手人;eName"),
                              QStringLiteral("单据类型;billstyle"), QStringLiteral("红冲;red_ndx"),    QStringLiteral("单内编;dCode"),
                              QStringLiteral("状态1;AudtgOrder"),   QStringLiteral("状态2;DRAFT"),     QStringLiteral("字符串;ZDR")};
    Bill_GenGrid->FieldListAll() = {QStringLiteral("行号;FIX"),      QStringLiteral("日期"),   QStringLiteral("单据编号"),
                                    QStringLiteral("单据类型"),      QStringLiteral("金额"),   QStringLiteral("摘要"),
                                    QStringLiteral("经手人"),        QStringLiteral("制单人"), QStringLiteral("状态1;审核顺序"),
                                    QStringLiteral("状态2;单据状态")};
    Audit_GenGrid->Model().FieldListNameVs() = {QStringLiteral("整数1;Auditlel"),     QStringLiteral("字符串1;AuditlelName"),
                                                QStringLiteral("审核人;AESORName"),   QStringLiteral("状态;AuditStatus"),
                                                QStringLiteral("金额;AuditlelTotal"), QStringLiteral("字符串2;RemarkMemo"),
                                                QStringLiteral("单据类型;billstyle"), QStringLiteral("单内编;dCode"),
                                                QStringLiteral("ID号;AESORID"),       QStringLiteral("字符串3;OptName")};
    Audit_GenGrid->FieldListAll() = {QStringLiteral("行号;FIX"),         QStringLiteral("整数1;审核级数"),
                                     QStringLiteral("字符串1;审核名称"), QStringLiteral("金额;审核金额"),
                                     QStringLiteral("审核人"),           QStringLiteral("状态;审核状态"),
                                     QStringLiteral("字符串3;执行人"),   QStringLiteral("字符串2;标错备注")};
}

// The bill list read again keeps the bill whose audit rows are shown current.
void TfrmVchAuditProcess::showBills()
{
    // While the flag is set SelectBill returns at once. Otherwise filling the grid and moving its
    // current row could start loading audit rows in the middle of a redraw. The rollback restores
    // the earlier value on leaving the method.
    const QScopedValueRollback showing(m_showing, true);
    load(*Bill_GenGrid,
         withTexts(m_list.Bills, {{QStringLiteral("AudtgOrder"), auditOrderText}, {QStringLiteral("DRAFT"), billStateText}}));
    // The bill is found by dCode because its row may have moved since the last read. If it is
    // gone, row 1 stays current as load left it.
    for (int v = 1; v < Bill_GenGrid->Model().RowCount(); ++v)
        if (const int r = dataRow(*Bill_GenGrid, v); r >= 0 && cell(m_list.Bills, r, u"dCode").toLongLong() == m_list.currentBill()) {
            Bill_GenGrid->Model().SetCurrentRow(v);
            break;
        }
}

void TfrmVchAuditProcess::showAuditRows()
{
    const QScopedValueRollback showing(m_showing, true);
    load(*Audit_GenGrid, withTexts(m_list.AuditRows, {{QStringLiteral("AuditStatus"), auditStatusText}}));
}

void TfrmVchAuditProcess::SelectBill()
{
    if (m_showing)
        return;
    const int row = dataRow(*Bill_GenGrid, Bill_GenGrid->GetCurrentRow());
    if (row < 0)
        return;
    // The codes come from m_list.Bills, not from the grid, whose order and state columns already
    // hold texts.
    const int type = m_list.billTypeOf(row);
    lblBillNumber->setText(cell(m_list.Bills, row, u"Number").toString());
    lblVchType->setText(services().dataModule().tables().billStyleName(type));
    lblAuditOrder->setText(auditOrderText(cell(m_list.Bills, row, u"AudtgOrder").toInt()));
    lblAuditStatus->setText(billStateText(cell(m_list.Bills, row, u"DRAFT").toInt()));
    const qint64 dcode = cell(m_list.Bills, row, u"dCode").toLongLong();
    m_list.LoadAuditRows(dcode);
}

void TfrmVchAuditProcess::RunAuditAction(QChar action)
{
    // The action applies to the current step in the lower grid, not to the bill row above; without
    // a step nothing happens.
    const int row = dataRow(*Audit_GenGrid, Audit_GenGrid->GetCurrentRow());
    if (row < 0)
        return;
    m_list.RunAuditAction(action, m_list.auditRow(row));
}

QList<int> TfrmVchAuditProcess::selectedBillRows() const
{
    QList<int> rows;
    if (QItemSelectionModel* s = Bill_GenGrid->InnerGrid()->selectionModel())
        for (const QModelIndex& i : s->selectedIndexes())
            if (const int r = dataRow(*Bill_GenGrid, i.row() + 1); r >= 0 && !rows.contains(r))
                rows.append(r);
    // With nothing selected the current row stands in, so the command also works on a single bill
    // that was merely clicked.
    if (rows.isEmpty())
        if (const int r = dataRow(*Bill_GenGrid, Bill_GenGrid->GetCurrentRow()); r >= 0)
            rows.append(r);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmVchAuditProcess::DeleteSelected()
{
    const QList<int> rows = selectedBillRows();
    if (rows.isEmpty())
        return;
    if (forms::ShowMsg(QStringLiteral("请确认是否删除选中的审核单据。"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // Type name, number and dCode are gathered for all rows before deleting, since row numbers
    // hold just for the list as it is now.
    QList<BillAuditList::BillToDelete> bills;
    for (const int r : rows)
        bills.append({services().dataModule().tables().billStyleName(m_list.billTypeOf(r)), cell(m_list.Bills, r, u"Number").toString(),
                      cell(m_list.Bills, r, u"dCode").toInt()});
    m_list.DeleteBills(bills);
}

void TfrmVchAuditProcess::AskConditions()
{
    // Works on a copy, so cancelling the dialog leaves Conditions and the shown list as they were.
    forms::TConditions asked = Conditions;
    if (!askAuditConditions(services().dataModule(), asked, m_list.Kind))
        return;
    const QChar kind = asked.text(btCMode) == u"M" ? u'M' : u'W';
    // Must come before takeConditions, which overwrites the old Kind needed for the comparison.
    m_list.KindChanged = kind != m_list.Kind;
    Conditions = asked;
    takeConditions(m_list, asked);
    ApplyListKind();
    if (m_list.LoadBills())
        m_list.LoadAuditRows(0);
}

TfrmVchAuditProcess* OpenAuditList(client::TdmClient& dm, const forms::TConditions& conditions)
{
    auto* window = new TfrmVchAuditProcess(dm, conditions.text(btCMode) == u"M" ? u'M' : u'W');
    window->Conditions = conditions;
    takeConditions(window->list(), conditions);
    window->ApplyListKind();
    forms::ShowMdiChild(window);
    window->list().LoadBills();
    // Called by hand because selections made while the grid was being filled are ignored. It takes
    // the row load made current, and does nothing when the list is empty.
    window->SelectBill();
    return window;
}

// Asks first and creates the window afterwards, so a cancelled dialog returns null and leaves no
// window behind.
TfrmVchAuditProcess* OpenAuditBillQuery(client::TdmClient& dm, QChar kind)
{
    forms::TConditions conditions;
    if (!askAuditConditions(dm, conditions, kind))
        return nullptr;
    return OpenAuditList(dm, conditions);
}

} // namespace ledra::bills
