/*
 * Lets the user enter one month's pay items in a grid, with a row per employee and a totals row at
 * the end. The month is loaded into m_pay, fill builds the columns from its income and deduction
 * items, and cellChanged sends each edit back and redraws the affected row and the totals. Code
 * that writes to the grid sets m_filling first, so its own changes are not taken for user input.
 * The column order is shared by fill, setRow and valueOfColumn, which must change together.
 * Saving, tax calculation and the question on closing all work on m_pay, while printing reads the
 * grid.
 */
#include "modules/payroll/TfrmInputPay.h"

#include "common/error/UserError.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "modules/payroll/TfrmPersonTaxSetup.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// The fixed columns before the items.
enum FixedColumn { colNo, colDepartment, colCode, colName, colAccount, colBasicPay, colPieceWork, colFirstItem };
// Non-editable cells are painted in this colour.
const QColor kFixedCellColour(0xEE, 0xEE, 0xEE);

} // namespace

TfrmInputPay::TfrmInputPay(client::TdmClient& dm, const PayMonth& month, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_pay(services())
{
    setObjectName(QStringLiteral("frmInputPay"));
    setWindowTitle(QStringLiteral("录入工资数据"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(528, 368);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label1 = new QLabel(QStringLiteral("录入工资数据"), pnlEntry);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    MainGrid = new QTableWidget(0, 0, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->verticalHeader()->hide();
    layout->addWidget(MainGrid);
    // Connected before the grid is first filled, so it is m_filling that keeps cellChanged quiet
    // while fill runs.
    connect(MainGrid, &QTableWidget::itemChanged, this, &TfrmInputPay::cellChanged);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印(&P)"));
    btnSave = addRowButton(buttons, pnlEntry, QStringLiteral("保存(&S)"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退回(&X)"));
    BitBtn8 = addRowButton(buttons, pnlEntry, QStringLiteral("帮助(&H)"));
    btnTaxRate = addRowButton(buttons, pnlEntry, QStringLiteral("税率(&R)"));
    btnCal = addRowButton(buttons, pnlEntry, QStringLiteral("计算所得税(&C)"));
    const QList<std::pair<QPushButton*, const char*>> named = {{btnPrint, "btnPrint"}, {btnSave, "btnSave"},       {btnExit, "btnExit"},
                                                               {BitBtn8, "BitBtn8"},   {btnTaxRate, "btnTaxRate"}, {btnCal, "btnCal"}};
    for (const auto& [button, name] : named)
        button->setObjectName(QString::fromLatin1(name));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    acPrint1 = PopupMenu1->addAction(QStringLiteral("打印工资发放表"), this, &TfrmInputPay::acPrint1Execute);
    acPrint1->setObjectName(QStringLiteral("acPrint1"));
    PopupMenu1->addSeparator();
    acPrint2 = PopupMenu1->addAction(QStringLiteral("打印工资条"), this, &TfrmInputPay::acPrint2Execute);
    acPrint2->setObjectName(QStringLiteral("acPrint2"));
    acSave = new QAction(QStringLiteral("保存(&S)"), this);
    acSave->setObjectName(QStringLiteral("acSave"));
    acSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addAction(acSave);
    connect(acSave, &QAction::triggered, this, &TfrmInputPay::acSaveExecute);
    // The button triggers the action instead of calling acSaveExecute, so button and shortcut
    // share one path and one enabled state.
    connect(btnSave, &QPushButton::clicked, acSave, &QAction::trigger);
    // The point (0, height) is the button's lower left corner, so the menu opens just beneath it.
    connect(btnPrint, &QPushButton::clicked, this, [this] { PopupMenu1->popup(btnPrint->mapToGlobal(QPoint(0, btnPrint->height()))); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn8, &QPushButton::clicked, this,
            [this] { forms::ShowHelp(services().dataModule().GetFunctionHelp(QStringLiteral("工资数据录入"))); });
    connect(btnTaxRate, &QPushButton::clicked, this, [this] { ShowTaxRates(services(), this); });
    connect(btnCal, &QPushButton::clicked, this, &TfrmInputPay::btnCalClick);

    // The month must be loaded first, because fill takes the number of columns and their headings
    // from its items.
    m_pay.load(month);
    fill();
}

// Maps a grid column to an index in InputPayRow::values, where the incomes come first and the
// deductions follow. With 2 incomes and 3 deductions, columns 7 and 8 give 0 and 1, column 9 is
// the gross total and gives -1, columns 10 to 12 give 2 to 4, and column 13 onwards gives -1
// again.
int TfrmInputPay::valueOfColumn(int column) const
{
    const int incomes = int(m_pay.incomeItems().size()), deductions = int(m_pay.deductionItems().size());
    if (column >= colFirstItem && column < colFirstItem + incomes)
        return column - colFirstItem;
    // 应发合计 stands between the incomes and the deductions.
    const int firstDeduction = colFirstItem + incomes + 1;
    if (column >= firstDeduction && column < firstDeduction + deductions)
        return incomes + column - firstDeduction;
    return -1;
}

// Replaces the items of one row, which fires itemChanged, so callers set m_filling beforehand. The
// totals row goes through here as well, with no row number and no editable cell.
void TfrmInputPay::setRow(int row, const InputPayRow& values, bool totals)
{
    const qsizetype incomes = m_pay.incomeItems().size();
    QStringList cells = {totals ? QString() : QString::number(row + 1),
                         values.departName,
                         values.code,
                         values.name,
                         values.account,
                         values.basicPay,
                         values.pieceWork};
    // The values are cut at the income count so the gross total can stand between the two groups,
    // as in the headings and in valueOfColumn.
    cells += values.values.mid(0, incomes);
    cells.append(values.gross);
    cells += values.values.mid(incomes);
    cells += QStringList{values.deductions, values.pay, values.taxIncluded};
    for (int c = 0; c < cells.size(); ++c) {
        auto* cell = new QTableWidgetItem(cells.at(c));
        // A cell is editable only if it holds an item value of an employee in an editable month.
        // The grey background follows the same test, so the colour shows where typing is possible.
        if (totals || valueOfColumn(c) < 0 || !m_pay.editable()) {
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            cell->setBackground(kFixedCellColour);
        }
        if (c >= colBasicPay)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MainGrid->setItem(row, c, cell);
    }
}

void TfrmInputPay::fill()
{
    m_filling = true;
    QStringList headings = {QStringLiteral("序号"),     QStringLiteral("部门"),     QStringLiteral("用户编码"), QStringLiteral("姓名"),
                            QStringLiteral("银行账号"), QStringLiteral("基本工资"), QStringLiteral("计件工资")};
    for (const MonthItem& item : m_pay.incomeItems())
        headings.append(item.name);
    headings.append(QStringLiteral("应发合计"));
    for (const MonthItem& item : m_pay.deductionItems())
        headings.append(item.name);
    headings += QStringList{QStringLiteral("应扣合计"), QStringLiteral("实发合计"), QStringLiteral("含税合计")};
    // clear() removes the headings too, so they are set again below; the items may differ from the
    // last fill.
    MainGrid->clear();
    MainGrid->setColumnCount(int(headings.size()));
    MainGrid->setHorizontalHeaderLabels(headings);
    const QList<InputPayRow>& rows = m_pay.rows();
    // The extra row is for the totals and has the index rows.size(), which cellChanged uses to
    // tell it from the employees.
    MainGrid->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        setRow(r, rows.at(r), false);
    setRow(int(rows.size()), m_pay.totals(), true);
    MainGrid->setEditTriggers(m_pay.editable() ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // The buttons follow locked() while the cells follow editable(); calculating tax also needs a
    // tax column in the month.
    btnCal->setEnabled(!m_pay.locked() && m_pay.hasTaxColumn());
    btnSave->setEnabled(!m_pay.locked());
    acSave->setEnabled(!m_pay.locked());
    m_filling = false;
}

void TfrmInputPay::cellChanged(QTableWidgetItem* cell)
{
    if (m_filling)
        return;
    const int row = cell->row(), value = valueOfColumn(cell->column());
    // Skips the totals row and the columns without an item value, as neither has a place in m_pay
    // to store the text.
    if (row >= m_pay.rows().size() || value < 0)
        return;
    m_pay.setValue(row, value, cell->text());
    m_filling = true;
    // setRow puts new items in the row and the table deletes the old ones, including cell. Its
    // row, column and text are therefore read before this point, and cell must not be used after
    // it.
    setRow(row, m_pay.rows().at(row), false);
    setRow(int(m_pay.rows().size()), m_pay.totals(), true);
    m_filling = false;
}

void TfrmInputPay::acSaveExecute()
{
    // Covers direct calls to this public method, which do not pass through the action's own
    // enabled check.
    if (!acSave->isEnabled())
        return;
    // Leaving the current cell takes the text of a cell being edited.
    const int row = MainGrid->currentRow(), column = MainGrid->currentColumn();
    MainGrid->setCurrentItem(nullptr);
    // Puts the cursor back where it was. By now the open editor's text has reached m_pay through
    // cellChanged, so the save that follows includes it.
    MainGrid->setCurrentCell(row, column);
    m_pay.save();
}

void TfrmInputPay::btnCalClick()
{
    // A successful calculation can change many rows, so the whole grid is rebuilt rather than one
    // row.
    if (btnCal->isEnabled() && m_pay.computeTax())
        fill();
}

// The head and body are set before the report is printed from the named template. A UserError from
// any of these steps is shown as a message here, since Qt does not support exceptions passing out
// of a slot.
void TfrmInputPay::print(const QString& templateName)
{
    const QString title = windowTitle(), dates = m_pay.month().first + QStringLiteral("至") + m_pay.month().last;
    try {
        forms::SetPrintHead(2,
                            {forms::PrintHeadEntry(QStringLiteral("标题"), title), forms::PrintHeadEntry(QStringLiteral("日期"), dates)});
        // The body: every column, the employees' rows without the totals row.
        forms::PrintBodyFromSupGrid(PrintedTable(*MainGrid), true);
        forms::PrintReport(templateName);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

void TfrmInputPay::acPrint1Execute()
{
    // Differs from acPrint2Execute only in the template; both print the same grid.
    print(QStringLiteral("工资发放表"));
}

void TfrmInputPay::acPrint2Execute()
{
    print(QStringLiteral("工资条"));
}

void TfrmInputPay::closeEvent(QCloseEvent* e)
{
    // The question appears only for an editable month with changes. If closing is refused,
    // ignoring the event keeps the window open; otherwise WA_DeleteOnClose destroys it along with
    // m_pay.
    if (m_pay.editable() && m_pay.changed() && !mayCloseAfterAsking(QStringLiteral("数据已经被更改，保存否？"), [this] { m_pay.save(); })) {
        e->ignore();
        return;
    }
    TfrmMDIParent::closeEvent(e);
}

TfrmInputPay* ShowInputPay(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return nullptr;
    }
    forms::FrameworkServices services(dm);
    int year = 0, period = 0;
    PayMonth month;
    // The month's data is looked up only after a month has been picked. Failure of either step
    // returns null before a window exists, so there is nothing to clean up.
    if (!SelectPayMonth(services, year, period, nullptr) || !payMonthOf(services, period, month))
        return nullptr;
    forms::WriteSysLog(calls, QStringLiteral("进入录入工资数据!"));
    // The constructor loads and fills the month, so the grid is complete before the window is
    // shown. The local services object ends with this function; the window uses its own.
    auto* window = new TfrmInputPay(dm, month);
    window->SetTitle(QStringLiteral("录入工资数据"));
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
