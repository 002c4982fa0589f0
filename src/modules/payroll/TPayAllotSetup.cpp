/*
 * Lets the user choose how pay cost is allocated and, in the list modes, assign an account with
 * its auxiliary items to each row. The PayAllotSetup member holds the mode, the rows and the
 * changed state; the grid is only a picture of it, redrawn by fill() after each change made here.
 * Clicks and keys in the grid first pass a check for the manual mode, in which the list may not be
 * edited. Closing compares the chosen mode with the stored one to decide whether to ask about
 * saving.
 */
#include "modules/payroll/TPayAllotSetup.h"

#include "common/error/UserError.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// The order is shared by the header labels and by the cells built in fill(), so the three must
// change together. fill() hides the run from colPartner to colProject, and printing takes the
// columns up to colAccount, so both groups must stay contiguous.
enum Column { colNo, colName, colDepartment, colAccount, colPartner, colEmployee, colDept, colProject, colCount };
// Lower bound for the grid's height; rows beyond the records are blank padding.
constexpr int kMinimumRows = 15;
// Serves as the printed title and as the name of the report to print.
const QString kPrintName = QStringLiteral("职员费用分配设置");

} // namespace

TPayAllotSetup::TPayAllotSetup(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_setup(services())
{
    setObjectName(QStringLiteral("PayAllotSetup"));
    setWindowTitle(QStringLiteral("工资分配设置"));
    SetTitle(QStringLiteral("工资分配设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* modes = new QHBoxLayout;
    rb1 = new QRadioButton(QStringLiteral("手工分配"), pnlEntry);
    rb2 = new QRadioButton(QStringLiteral("按员工分配"), pnlEntry);
    rb3 = new QRadioButton(QStringLiteral("按部门分配"), pnlEntry);
    rb3->hide(); // the allocation by department is not offered
    for (QRadioButton* rb : {rb1, rb2, rb3})
        modes->addWidget(rb);
    modes->addStretch();
    layout->addLayout(modes);
    MainGrid = new QTableWidget(0, colCount, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("部门"),
                                         QStringLiteral("工资费用分配科目"), QStringLiteral("核算往来单位"), QStringLiteral("核算职员"),
                                         QStringLiteral("核算部门"), QStringLiteral("核算项目")});
    MainGrid->verticalHeader()->hide();
    // Cells cannot be typed into; an account changes through pickAccount(), which updates the
    // setup before the grid.
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees key presses before the table does, which lets it swallow them or turn Enter
    // into the account picker.
    MainGrid->installEventFilter(this);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    btSave = new QPushButton(QStringLiteral("保存"), pnlEntry);
    btPrint = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    for (QPushButton* b : {btSave, btPrint, btHelp, btExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btSave, &QPushButton::clicked, this, &TPayAllotSetup::btSaveClick);
    connect(btPrint, &QPushButton::clicked, this, &TPayAllotSetup::btPrintClick);
    connect(btHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("工资管理/工资发放/工资分配设置")); });
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
    // clicked is sent for the user's choice and not for setChecked(), so showing the stored mode
    // below does not run chooseMode().
    connect(rb1, &QRadioButton::clicked, this, [this] { chooseMode(QStringLiteral("0")); });
    connect(rb2, &QRadioButton::clicked, this, [this] { chooseMode(QStringLiteral("1")); });
    // A single click gives the manual-mode notice once per window. In another mode manualNotice()
    // returns false, so the flag stays open and the notice can still come after a later switch to
    // manual.
    connect(MainGrid, &QTableWidget::cellClicked, this, [this](int, int) {
        if (!m_noticeShown)
            m_noticeShown = manualNotice();
    });
    // Unlike the single click, a double click repeats the notice each time in manual mode.
    // Otherwise only the account column reacts.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (!manualNotice() && column == colAccount)
            pickAccount(row);
    });
    // The mode must be loaded before the buttons are set from it and the grid is filled.
    m_setup.load();
    rb1->setChecked(m_setup.mode() == u"0");
    rb2->setChecked(m_setup.mode() == u"1");
    rb3->setChecked(m_setup.mode() == u"2"); // a stored "2" is honoured, though not offered
    fill();
}

// Tells the user that the list is locked when the mode is "0". True means the notice was shown and
// the caller should drop the action.
bool TPayAllotSetup::manualNotice()
{
    if (m_setup.mode() != u"0")
        return false;
    inform(QStringLiteral("选择手工操作,列表中数据将不能操作。"));
    return true;
}

void TPayAllotSetup::chooseMode(const QString& mode)
{
    m_setup.chooseMode(mode);
    fill();
}

// Redraws the grid from the setup. The auxiliary columns and printing are available only in a list
// mode, and the name and department headings change their meaning in mode "2".
void TPayAllotSetup::fill()
{
    const bool list = m_setup.listMode();
    const bool byDepartment = m_setup.mode() == u"2";
    btPrint->setEnabled(list);
    for (int c = colPartner; c <= colProject; ++c)
        MainGrid->setColumnHidden(c, !list);
    MainGrid->horizontalHeaderItem(colName)->setText(byDepartment ? QStringLiteral("部门") : QStringLiteral("姓名"));
    MainGrid->horizontalHeaderItem(colDepartment)->setText(byDepartment ? QStringLiteral("人员类型") : QStringLiteral("部门"));
    const QList<PayAllotSetup::Row>& rows = m_setup.rows();
    MainGrid->clearContents();
    // Leaves at least one blank row after the records: 3 records give 15 rows, 15 give 16 and 20
    // give 21. Padding rows get no items, so item() returns null there, and code reading cells has
    // to stop at the number of records.
    MainGrid->setRowCount(std::max(kMinimumRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r) {
        const PayAllotSetup::Row& row = rows.at(r);
        const QStringList cells = {QString::number(r + 1),   row.name,
                                   row.department,           row.accountName,
                                   row.items.partnerName,    row.items.employeeName,
                                   row.items.departmentName, row.items.projectName};
        for (int c = 0; c < colCount; ++c)
            MainGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// Asks for the account and then for its auxiliary items, and changes the row only after both are
// confirmed. The check at the top also turns away the blank padding rows, which have no record
// behind them.
void TPayAllotSetup::pickAccount(int row)
{
    if (row < 0 || row >= m_setup.rows().size() || !m_setup.listMode())
        return;
    PickedRecord account;
    if (!pickRecord(m_dm, u'A', account, this))
        return;
    // A cancelled auxiliary dialog leaves the row as it was.
    AllotItems items;
    // The dialog starts from empty items and not from the row's present ones, since those belong
    // to the account chosen before.
    if (!chooseAllotItems(services(), account.id, AllotItems{}, items))
        return;
    m_setup.setAccount(row, account.id, account.name, items);
    fill();
    // Puts the cursor back on the account just set, so the keyboard can carry on from there.
    MainGrid->setCurrentCell(row, colAccount);
}

void TPayAllotSetup::btSaveClick()
{
    m_setup.save();
}

// Prints the first four columns, number to account, from a temporary table. Headings are copied
// from the grid, so they follow the mode. The row count comes from the setup, which leaves out the
// padding rows and their null items.
void TPayAllotSetup::btPrintClick()
{
    try {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        forms::SetPrintHead(2,
                            {forms::PrintHeadEntry(QStringLiteral("标题"), kPrintName),
                             forms::PrintHeadEntry(QStringLiteral("制表日期"), today)});
        const int rows = int(m_setup.rows().size());
        QTableWidget body(rows, colAccount + 1);
        for (int c = 0; c <= colAccount; ++c)
            body.setHorizontalHeaderItem(c, new QTableWidgetItem(MainGrid->horizontalHeaderItem(c)->text()));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c <= colAccount; ++c)
                body.setItem(r, c, new QTableWidgetItem(MainGrid->item(r, c)->text()));
        forms::PrintBodyFromStringGrid(PrintedTable(body));
        forms::PrintReport(kPrintName);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

// In manual mode any key press in the grid brings the notice and is swallowed, the arrow keys
// included. In the other modes Enter on the account column opens the picker, and returning true
// keeps the table from handling that key as well.
bool TPayAllotSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (manualNotice())
            return true;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && MainGrid->currentColumn() == colAccount) {
            pickAccount(MainGrid->currentRow());
            return true;
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

void TPayAllotSetup::closeEvent(QCloseEvent* e)
{
    // Manual mode has no list to keep, so a setup that was stored as manual and is manual again
    // closes without a question. Going from "0" to "1" and back to "0" is such a case, even if
    // changed() is still true.
    const bool nothingToSave = !m_setup.changed() || (m_setup.mode() == u"0" && m_setup.storedMode() == u"0");
    // The save is passed along for the question to run. When closing is not allowed, ignoring the
    // event keeps the window open.
    if (!nothingToSave && !mayCloseAfterAsking(QStringLiteral("数据已改动，是否保存？"), [this] { m_setup.save(); })) {
        e->ignore();
        return;
    }
    TfrmMDIParent::closeEvent(e);
}

// The returned window deletes itself on closing, so the pointer is good only while it is open.
TPayAllotSetup* ShowPayAllotSetup(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    forms::WriteSysLog(calls, QStringLiteral("进入职员费用分配设置!"));
    auto* window = new TPayAllotSetup(dm);
    forms::WriteSysLog(calls, QStringLiteral("退出职员费用分配设置!"));
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
