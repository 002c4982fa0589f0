/*
 * Lets the user pick a pay period and edit that month's pay items in a grid, one row per employee.
 * Values go from m_entry to the grid through fill and setRow, and come back through cellChanged,
 * which hands the typed text to m_entry and redraws the row and the totals from it. Both
 * directions raise itemChanged, so m_filling marks the code's own writes. updateActions derives
 * the enabled states from m_entry after a fill, and several handlers test those states before they
 * act.
 */
#include "modules/payroll/TFrmGZInputData.h"

#include "forms/base/ToolButtons.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// The fixed columns before the items and the totals after them.
enum FixedColumn { colNo, colDepartment, colCode, colName, colAccount, colFirstItem };
// setRow appends gross, deductions and pay in this order, and headings meet cells only by
// position, so both lists must change together.
const QStringList kTotalCaptions = {QStringLiteral("应发合计"), QStringLiteral("应扣合计"), QStringLiteral("实发合计")};

} // namespace

TFrmGZPayDate::TFrmGZPayDate(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGZPayDate"));
    setWindowTitle(QStringLiteral("选择会计期间"));
    auto* layout = new QVBoxLayout(this);
    ComBox_Period = new QComboBox(this);
    ComBox_Period->setObjectName(QStringLiteral("ComBox_Period"));
    // With this entry at index 0, the index of a month entry equals its number: "03" is index 3.
    // SelectPayPeriod passes on the index, not the text.
    ComBox_Period->addItem(QStringLiteral("本月"));
    for (int month = 1; month <= 12; ++month)
        ComBox_Period->addItem(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    layout->addWidget(ComBox_Period);
    addOkCancel(*this, layout);
}

// period is written only after OK, so on Cancel the caller keeps its old value.
bool SelectPayPeriod(forms::FrameworkServices& services, int& period, QWidget* parent)
{
    TFrmGZPayDate dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    period = payPeriodOfChoice(services, dialog.ComBox_Period->currentIndex());
    return true;
}

TdlgSelectDate::TdlgSelectDate(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelectDate"));
    setWindowTitle(QStringLiteral("选择日期"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("会计期间："), this));
    cbMonth = new QComboBox(this);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    // No entry precedes the months here, so index 0 is month 1; SelectPayMonth subtracts and adds
    // 1 accordingly.
    for (int month = 1; month <= 12; ++month)
        cbMonth->addItem(QString::number(month));
    layout->addWidget(cbMonth);
    addOkCancel(*this, layout);
}

bool SelectPayMonth(forms::FrameworkServices& services, int& year, int& month, QWidget* parent)
{
    client::TdmClient& dm = services.dataModule();
    month = dm.GetPeriodOfDate(services.GetLoginDate().toString(Qt::ISODate));
    TdlgSelectDate dialog(parent);
    // A period outside 1 to 12 is moved to the nearer end before it becomes an index: 0 selects
    // index 0, 13 selects index 11.
    dialog.cbMonth->setCurrentIndex(std::clamp(services.GetAccPeriod(), 1, 12) - 1);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    month = dialog.cbMonth->currentIndex() + 1;
    // Has to follow the assignment above, because the year is looked up for the chosen month and
    // not for that of the log-in date.
    year = dm.GetPeriodYear(month);
    return true;
}

TFrmGZInputData::TFrmGZInputData(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_entry(services())
{
    setObjectName(QStringLiteral("FrmGZInputData"));
    setWindowTitle(QStringLiteral("工资数据"));
    // Closing the window deletes it, so a pointer returned by ShowGZInputData must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The first parameter is a reference to the member, so each call fills the member as well as
    // the tool bar. The order of the calls is the order of the buttons.
    const auto action = [this](QAction*& a, const char* name, const char* caption, const char* shortcut, void (TFrmGZInputData::*slot)()) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, slot);
        ToolBar->addAction(a);
    };
    action(AcQuery, "AcQuery", "查询条件(&Q)", "Ctrl+Q", &TFrmGZInputData::AcQueryExecute);
    action(AcSave, "AcSave", "保存数据(&S)", "Ctrl+S", &TFrmGZInputData::AcSaveExecute);
    action(AcAddEmp, "AcAddEmp", "增加职员(&A)", "Ctrl+A", &TFrmGZInputData::AcAddEmpExecute);
    action(AcDelEmp, "AcDelEmp", "减少职员(&D)", "Ctrl+D", &TFrmGZInputData::AcDelEmpExecute);
    action(AcPrint, "AcPrint", "打印(&P)", "Ctrl+P", &TFrmGZInputData::AcPrintExecute);
    // The print action's place on the tool bar is the print button with its menu.
    ToolBar->removeAction(AcPrint);
    // An action on no widget does not answer its shortcut; adding it to the window keeps Ctrl+P
    // working after its removal from the tool bar.
    addAction(AcPrint);
    btnPrint = new QToolButton(ToolBar);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setText(AcPrint->text());
    forms::attachPrintMenu(btnPrint, *this);
    ToolBar->addWidget(btnPrint);
    action(AcExit, "AcExit", "退出(&E)", "Ctrl+E", &TFrmGZInputData::AcExitExecute);

    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(QStringLiteral("工资数据"), pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    layout->addWidget(Label_Main);
    layout->addWidget(Label_Month);
    MainGrid = new QTableWidget(0, 0, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->verticalHeader()->hide();
    layout->addWidget(MainGrid);
    connect(MainGrid, &QTableWidget::itemChanged, this, &TFrmGZInputData::cellChanged);
    // Sets the state before a month is chosen. A refused month never reaches fill, so nothing else
    // would set it then.
    updateActions();
}

bool TFrmGZInputData::choose(int period)
{
    if (!m_entry.choose(period))
        return false;
    Label_Month->setText(QStringLiteral("会计期间：%1月      ").arg(period));
    fill();
    return true;
}

// Returns -1 for the fixed columns and the totals. With three items, columns 5, 6 and 7 give 0, 1
// and 2, while column 4 and column 8, the first total, give -1.
int TFrmGZInputData::itemOfColumn(int column) const
{
    const int item = column - colFirstItem;
    return item >= 0 && item < m_entry.items().size() ? item : -1;
}

// Replaces all cells of a row with new items; the table owns them and deletes the old ones.
// Callers hold m_filling true meanwhile, or every setItem would run cellChanged.
void TFrmGZInputData::setRow(int row, const SalaryRow& values, bool totals)
{
    const QStringList cells = QStringList{totals ? QString() : QString::number(row + 1), values.departName, values.code, values.name,
                                          values.account}
        + values.values + QStringList{values.gross, values.deductions, values.pay};
    for (int c = 0; c < cells.size(); ++c) {
        auto* cell = new QTableWidgetItem(cells.at(c));
        const int item = itemOfColumn(c);
        // A negative item must be ruled out before editable is asked, as it is no valid item
        // index.
        if (totals || item < 0 || !m_entry.editable(item))
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        if (c >= colFirstItem)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MainGrid->setItem(row, c, cell);
    }
}

void TFrmGZInputData::fill()
{
    m_filling = true;
    QStringList headings = {QStringLiteral("行号"), QStringLiteral("部门"), QStringLiteral("职员编码"), QStringLiteral("职员姓名"),
                            QStringLiteral("银行账号")};
    for (const MonthItem& item : m_entry.items())
        headings.append(item.name);
    headings += kTotalCaptions;
    // clear also drops the header labels, so the headings have to be set after it.
    MainGrid->clear();
    MainGrid->setColumnCount(int(headings.size()));
    MainGrid->setHorizontalHeaderLabels(headings);
    const QList<SalaryRow>& rows = m_entry.rows();
    // The totals row follows the employee rows; without them there is none.
    MainGrid->setRowCount(rows.isEmpty() ? 0 : int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        setRow(r, rows.at(r), false);
    // Three employees take rows 0 to 2 and the totals row 3, an index cellChanged and
    // AcDelEmpExecute recognise as no employee.
    if (!rows.isEmpty())
        setRow(int(rows.size()), m_entry.totals(), true);
    m_filling = false;
    updateActions();
}

void TFrmGZInputData::updateActions()
{
    const bool open = m_entry.hasMonth() && !m_entry.locked();
    for (QAction* a : {AcSave, AcAddEmp, AcDelEmp})
        a->setEnabled(open);
    // Printing needs only a month, so a locked one can still be printed though it cannot be
    // edited.
    AcPrint->setEnabled(m_entry.hasMonth());
    btnPrint->setEnabled(m_entry.hasMonth());
    MainGrid->setEditTriggers(open ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void TFrmGZInputData::cellChanged(QTableWidgetItem* cell)
{
    if (m_filling)
        return;
    // Row and column are read before setRow is called, because setRow deletes the very item that
    // cell points to.
    const int row = cell->row(), item = itemOfColumn(cell->column());
    if (row >= m_entry.rows().size() || item < 0)
        return;
    m_entry.setValue(row, item, cell->text());
    m_filling = true;
    // The row is drawn from m_entry again, so the grid shows what the entry holds after setValue,
    // including changed sums, and not just the typed text.
    setRow(row, m_entry.rows().at(row), false);
    setRow(int(m_entry.rows().size()), m_entry.totals(), true);
    m_filling = false;
}

void TFrmGZInputData::AcQueryExecute()
{
    int period = 0;
    if (SelectPayPeriod(services(), period, this))
        choose(period);
}

void TFrmGZInputData::AcSaveExecute()
{
    // Leaving the current cell takes the text of a cell being edited.
    const int row = MainGrid->currentRow(), column = MainGrid->currentColumn();
    // The position is noted first since this call loses it. The committed text reaches m_entry
    // through cellChanged, which must happen before save.
    MainGrid->setCurrentItem(nullptr);
    MainGrid->setCurrentCell(row, column);
    m_entry.save();
}

void TFrmGZInputData::AcAddEmpExecute()
{
    // A disabled action does not trigger, but this method is public and can also be called
    // directly.
    if (!AcAddEmp->isEnabled())
        return;
    PickedRecord employee;
    if (!pickRecord(m_dm, u'E', employee, this))
        return;
    if (m_entry.addEmployee(employee.id))
        fill();
}

void TFrmGZInputData::AcDelEmpExecute()
{
    const int row = MainGrid->currentRow();
    if (!AcDelEmp->isEnabled() || row < 0 || row >= m_entry.rows().size())
        return;
    if (!m_entry.removeEmployee(row))
        return;
    fill();
    // The cursor stays at the same index, now the next employee. After deleting row 3 of four
    // employees it stands on the totals row, which has moved up to 3.
    MainGrid->setCurrentCell(row, colName);
}

void TFrmGZInputData::AcPrintExecute()
{
    if (!AcPrint->isEnabled())
        return;
    printMonthGrid(*MainGrid, Label_Main->text(), Label_Month->text(), Label_Main->text());
}

// The name passed in is ignored; the window's caption is used instead.
void TFrmGZInputData::TemplateEdit(const QString&, int)
{
    if (AcPrint->isEnabled())
        printMonthGrid(*MainGrid, Label_Main->text(), Label_Month->text(), windowTitle(), u'G');
}

void TFrmGZInputData::TemplatePreview(const QString&)
{
    if (AcPrint->isEnabled())
        printMonthGrid(*MainGrid, Label_Main->text(), Label_Month->text(), windowTitle(), u'V');
}

void TFrmGZInputData::TemplatePrint(const QString&)
{
    AcPrintExecute();
}

void TFrmGZInputData::AcExitExecute()
{
    // The question appears whenever saving is enabled, whether or not anything was edited. Either
    // answer goes on to close.
    if (AcSave->isEnabled()
        && confirmed(QStringLiteral("    退出时如果需要保存数据请按【确定】按钮，否则\r\r按【取消】按钮直接退出本模块！")))
        AcSaveExecute();
    close();
}

TFrmGZInputData* ShowGZInputData(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return nullptr;
    }
    // The window is created before the period dialog because the dialog needs its services; on
    // Cancel it is deleted without ever being shown.
    auto* window = new TFrmGZInputData(dm);
    int period = 0;
    if (!SelectPayPeriod(window->services(), period, nullptr)) {
        delete window;
        return nullptr;
    }
    window->SetTitle(QStringLiteral("工资数据"));
    forms::ShowMdiChild(window);
    forms::WriteSysLog(calls, QStringLiteral("进入工资数据！"));
    window->choose(period);
    return window;
}

} // namespace ledra::payroll
