/*
 * Shows the chart of accounts one class page at a time and runs the actions on its rows: add,
 * change, copy, delete, find and print. The data lives in ChartOfAccounts; a reload or a change of
 * tab alters it, and fill then copies its rows into the grid. Grid row 0 is the head, so data row
 * i stands in grid row i + 1, and currentRow, selectedRow and selectRow do that conversion.
 * initChart has to run before the first ReloadAccounts. Open windows are kept in a list, so a
 * change made elsewhere can refresh them all through RelocateChartWindows.
 */
#include "modules/accounts/TfrmBaseAtypecw.h"

#include "session/AreaContext.h"
#include "common/error/UserError.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/print/FormPrint.h"

#include "session/messages/Messages.h"
#include "modules/accounts/AccountEditor.h"
#include "modules/accounts/AccountFindCopy.h"
#include "modules/accounts/TfrmSetAtype.h"
#include "forms/help/Help.h"
#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::accounts {

using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// Borrowed pointers: the constructor adds the window and the destructor takes it out, so the list
// holds no deleted window. It must only be used from the GUI thread.
QList<TfrmBaseAtypecw*>& openWindows()
{
    static QList<TfrmBaseAtypecw*> windows;
    return windows;
}

void notice(const QString& text)
{
    forms::ShowMsg(text, QStringLiteral("提示"), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

} // namespace

TfrmBaseAtypecw::TfrmBaseAtypecw(client::TdmClient& dm, QWidget* parent)
    : TfrmAccountParent(dm, parent)
    , m_chart(dm)
{
    setObjectName(QStringLiteral("frmBaseAtypecw"));
    // The window deletes itself when closed, so a pointer to it is good only while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    // The rights and the help topic are read under it when the window shows.
    FunctionCaption = QStringLiteral("会计科目设置");
    SetTitle(QStringLiteral("会计科目设置"));
    setWindowTitle(QStringLiteral("会计科目设置"));
    // The book grid in its chart layout, the legend of the row states, no
    // display mode, item or account edit.
    faRowDefaultColor = controls::clWhite;
    SetHeadMode(controls::TAccountGridMode::agmBaseAtypecw);
    ShowLegend(LegendMask() | 0x2E);
    SetPeriodText(QString());
    SetLegendCaption(kParentState, QStringLiteral("父类科目"));
    SetLegendCaption(kAuxiliaryState, QStringLiteral("辅助核算"));
    SetLegendCaption(kDetailState, QStringLiteral("明细科目"));
    SetLegendCaption(kSealedState, QStringLiteral("封存科目"));
    SetModeBoxVisible(false);
    SetItemEditVisible(false);
    SetAccountEditVisible(false);
    AGrid->Model().SetOutMoneyStr(QStringLiteral("外币"));
    AGrid->SetAccountYear(QStringLiteral("2005年"));
    pnlTitle->setFixedHeight(64);
    lblCount = Label_Right;
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // The legend fills the title's left panel; the level lengths stand above the pages.
    auto* layout = qobject_cast<QVBoxLayout*>(pnlEntry->layout());
    lblLevels = new QLabel(pnlEntry);
    lblLevels->setObjectName(QStringLiteral("lblLevels"));
    layout->insertWidget(0, lblLevels);
    tabClasses = new QTabBar(pnlEntry);
    tabClasses->setObjectName(QStringLiteral("tabClasses"));
    layout->insertWidget(1, tabClasses);
    layout->setStretchFactor(AGrid, 1);
    lblPath = new QLabel(pnlEntry);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    layout->addWidget(lblPath);

    if (ToolBar) {
        // Each button gets its shortcut and handler in one step. An empty key sequence, as for the
        // action that adds a level below, means no shortcut.
        const auto act = [&](const QString& caption, const QKeySequence& key, auto fn) {
            QAction* a = ToolBar->addAction(caption);
            a->setShortcut(key);
            connect(a, &QAction::triggered, this, fn);
            return a;
        };
        act(QStringLiteral("新增"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newAccount(u'A'); });
        act(QStringLiteral("删除"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { deleteAccount(); });
        act(QStringLiteral("修改"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] { newAccount(u'M'); });
        act(QStringLiteral("新增下一级"), QKeySequence(), [this] { newAccount(u'N'); });
        act(QStringLiteral("查找"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { findAccount(); });
        act(QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { newAccount(u'C'); });
        act(QStringLiteral("批复制"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { copyChildren(); });
        // The definitions button is not shown: the action answers its
        // shortcut alone, through the dispatcher (right, use log, or the
        // message that the function is not part of this build).
        actDefine = new QAction(QStringLiteral("定义"), this);
        actDefine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        actDefine->setShortcutContext(Qt::WindowShortcut);
        addAction(actDefine);
        connect(actDefine, &QAction::triggered, this, [] { client::openAreaFunction(QStringLiteral("科目自定义项")); });
        act(QStringLiteral("指定"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ShowAccountAttributes(services().dataModule(), this); });
        act(QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printChart(); });
        act(QStringLiteral("帮助"), QKeySequence(Qt::CTRL | Qt::Key_H),
            [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("会计科目"))); });
        act(QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { close(); });
    }
    connect(tabClasses, &QTabBar::currentChanged, this, [this](int tab) {
        // Removing the last tab reports index -1, which must not reach the page list.
        if (tab < 0 || tab >= m_pageOfTab.size())
            return;
        // The code to locate belongs to the page being left, so it is dropped before the page
        // changes.
        LocateCode.clear();
        // Hidden pages have no tab, so the tab index has to be translated. With pages 0 to 3 and
        // page 1 hidden, m_pageOfTab is 0, 2, 3 and tab 1 selects page 2.
        m_chart.setPage(m_pageOfTab.at(tab));
        fill();
    });
    // A double click goes through newAccount like the tool bar actions, with mode V.
    connect(AGrid->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { newAccount(u'V'); });
    connect(AGrid->BodyGrid(), &controls::TAccountGridd::OnClick, this, [this] {
        if (const ChartRow* r = selectedRow())
            lblPath->setText(ChartOfAccounts::pathText(*r));
    });
    openWindows().append(this);
    resize(860, 560);
}

TfrmBaseAtypecw::~TfrmBaseAtypecw()
{
    openWindows().removeAll(this);
}

bool TfrmBaseAtypecw::initChart()
{
    if (!m_chart.loadClasses()) {
        notice(QStringLiteral("没有您要查找的数据！"));
        return false;
    }
    {
        // Removing and adding tabs changes the current tab and would fire the handler above while
        // m_pageOfTab is still being filled. With the signals blocked nothing is shown yet, so the
        // caller has to follow with ReloadAccounts.
        const QSignalBlocker block(tabClasses);
        while (tabClasses->count() > 0)
            tabClasses->removeTab(0);
        m_pageOfTab.clear();
        for (int i = 0; i < m_chart.pages().size(); ++i) {
            const ChartPage& p = m_chart.pages().at(i);
            if (!p.visible)
                continue;
            tabClasses->addTab(p.caption);
            // Appended in step with addTab, so that entry n is the page of tab n.
            m_pageOfTab.append(i);
        }
    }
    lblLevels->setText(m_chart.levelText());
    return true;
}

void TfrmBaseAtypecw::ReloadAccounts()
{
    // Override cursors are stacked for the whole application, so each one set must be restored
    // exactly once. The catch does so before passing the error on; otherwise the wait cursor would
    // stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_chart.reload();
        fill();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Asked only after the cursor is restored, because the message box waits for the user.
    if (m_chart.loadedEmpty())
        notice(QStringLiteral("没有您要查找的数据！"));
}

void TfrmBaseAtypecw::fill()
{
    // Read before the rows are cleared, as currentRow depends on the row count.
    const int kept = currentRow();
    ClearRows();
    const QList<ChartRow>& rows = m_chart.rows();
    SetDataRowCount(int(rows.size()));
    // One row more than the data, for the head.
    AGrid->SetRowCount(int(rows.size()) + 1);
    const bool currency = m_chart.showsCurrency();
    for (int i = 0; i < rows.size(); ++i) {
        const ChartRow& r = rows.at(i);
        const int row = i + 1; // row 0 is the head
        SetCell(43, row, QString::number(r.level));
        SetCell(25, row, r.code);
        SetCell(3, row, r.name);
        SetCell(14, row, r.direction);
        // The currency column is blanked for the whole page when the chart does not show
        // currencies.
        SetCell(41, row, currency ? r.currency : QString());
        SetCell(42, row, r.project);
        SetCell(40, row, r.unit);
        SetCell(39, row, r.auxiliary);
        SetCell(4, row, r.path);
        SetCell(33, row, QString::number(r.state));
        SetCell(32, row, r.dataid);
    }
    ColorRows();
    lblCount->setText(m_chart.countText());
    // Keeps the position, not the account: if row 7 was selected and 5 rows remain, row 0 is
    // taken, as it is when nothing was selected. Callers that want a certain account call
    // LocateSavedCode afterwards.
    if (rowCount() > 0)
        selectRow(kept >= 0 && kept < rowCount() ? kept : 0);
    lblPath->setText(selectedRow() ? ChartOfAccounts::pathText(*selectedRow()) : QStringLiteral("    科目路径："));
}

int TfrmBaseAtypecw::rowCount() const
{
    return GetDataRowCount();
}

// Zero-based data row. Grid row 1 gives 0; the head, or a row past the data, gives -1.
int TfrmBaseAtypecw::currentRow() const
{
    const int row = AGrid->Row() - 1;
    return row >= 0 && row < rowCount() ? row : -1;
}

// Points into the chart's own list, so the result must not be used after a reload or a page
// change. Null when no data row is current.
const ChartRow* TfrmBaseAtypecw::selectedRow() const
{
    const int r = currentRow();
    return r >= 0 && r < m_chart.rows().size() ? &m_chart.rows().at(r) : nullptr;
}

// A row out of range is ignored and the selection stays as it is.
void TfrmBaseAtypecw::selectRow(int row)
{
    if (row >= 0 && row < rowCount())
        AGrid->SetRow(row + 1);
}

// Looks only at the rows now loaded, so LocateCode has to be set and the chart reloaded first.
void TfrmBaseAtypecw::LocateSavedCode()
{
    selectRow(m_chart.rowOfCode(LocateCode));
}

void TfrmBaseAtypecw::newAccount(QChar mode)
{
    const ChartRow* row = selectedRow();
    if (!row || row->code.isEmpty())
        return;
    // Record numbers start at 1: with the third account selected, currentRow is 2 and recNo is 3.
    // It fits the record set below because that is filled in the same order as the grid.
    const int recNo = currentRow() + 1;
    AccountEditor editor(services().dataModule(), mode);
    // The record set of the page in view: its rows are the grid's.
    DataPacket rows({{QStringLiteral("dataid"), FieldType::String, 50, 0, 0},
                     {QStringLiteral("pid"), FieldType::String, 50, 0, 0},
                     {QStringLiteral("ACode"), FieldType::String, 25, 0, 0}});
    for (const ChartRow& r : m_chart.rows())
        rows.appendRow({r.dataid, r.pid, r.code});
    editor.setRecordSet(rows, recNo);
    // Only a new or copied account brings the reminder about the report formulas, and only if the
    // chart says the selected row calls for it. It informs but does not stop the action.
    if ((mode == u'A' || mode == u'C') && ChartOfAccounts::warnsOfReports(*row))
        notice(QStringLiteral("请同时在资产负债表，利润表等财务报表公式中添加该科目，否则可能造成报表数据不准确！"));
    // An account below the selected one makes that one a parent, so this mode needs a confirmation
    // first.
    if (mode == u'N' && !editor.confirmSubAccounts(row->dataid, row->bareName))
        return;
    QString saved;
    if (EditAccount(services().dataModule(), editor, saved, this)) {
        // The order matters: the reload brings the saved account into the rows, and only then can
        // its code be found. The row pointer from the start must not be used any more here.
        LocateCode = saved;
        ReloadAccounts();
        LocateSavedCode();
    }
}

void TfrmBaseAtypecw::deleteAccount()
{
    const ChartRow* row = selectedRow();
    if (!row || row->dataid.isEmpty())
        return;
    if (forms::ShowMsg(ChartOfAccounts::deleteQuestion(*row), QStringLiteral("提示"), TMsgKind::mkInformation,
                       TMsgButton::mbtOK | TMsgButton::mbtCancel)
        != forms::mrOk)
        return;
    // A copy, because the row lies in the list of the very chart that is about to delete it.
    const ChartRow copy = *row;
    bool deleted = false;
    // The chart returns the text to show for success and failure alike; the flag alone decides
    // whether to reload.
    notice(m_chart.deleteAccount(copy, deleted));
    if (deleted)
        ReloadAccounts();
}

void TfrmBaseAtypecw::findAccount()
{
    QStringList names;
    // Collected in grid order, so that a position in the names is also a row.
    for (const ChartRow& r : m_chart.rows())
        names.append(r.bareName);
    int found = 0;
    AskAccountByName(found, names, this);
    // The answer counts from 1 and 0 means nothing was found: 3 selects data row 2.
    if (found > 0)
        selectRow(found - 1);
}

void TfrmBaseAtypecw::copyChildren()
{
    if (CopyAccountChildren(services().dataModule(), this))
        ReloadAccounts();
}

void RelocateChartWindows(const QString& code)
{
    for (TfrmBaseAtypecw* w : openWindows()) {
        // LocateCode is set before the reload and looked up after it. A window whose page does not
        // hold the code keeps the row that fill selected.
        w->LocateCode = code;
        w->ReloadAccounts();
        w->LocateSavedCode();
    }
}

TfrmBaseAtypecw* ShowChartOfAccounts(client::TdmClient& dm)
{
    auto* window = new TfrmBaseAtypecw(dm);
    forms::ShowMdiChild(window);
    // Without class pages the window stays open but empty, after the message from initChart. The
    // returned window owns itself and is deleted on closing.
    if (window->initChart())
        window->ReloadAccounts();
    return window;
}

void TfrmBaseAtypecw::printChart()
{
    try {
        // The body and the heading are handed over first, then the report is run with them.
        forms::PrintBodyFromSupGrid(RowsCellGrid(m_chart.printRows()), false);
        forms::SetPrintHead(1, {{QStringLiteral("表名"), 40, QStringLiteral("会计科目")}});
        forms::PrintReport(QStringLiteral("会计科目设置"));
    } catch (const UserError& e) {
        forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    }
}

} // namespace ledra::accounts
