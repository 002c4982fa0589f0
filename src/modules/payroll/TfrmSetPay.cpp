/*
 * Edits employees' basic pay in one grid: bank account and pay are typed into cells, while the
 * stop and type marks are toggled by key or double click. Changes go through BasePay, whose
 * pending values feed both the grid and the printed flags. Grid row numbers are indexes into the
 * employee list. Since the grid reports changes made by code as well as by the user, m_filling is
 * raised around code that writes cells.
 */
#include "modules/payroll/TfrmSetPay.h"

#include "common/error/UserError.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PrintedTable.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

constexpr int kMinimumRows = 19;
// Three names for three uses: the window title, the key for the help text and the name of the
// report.
const QString kCaption = QStringLiteral("基本工资");
const QString kFunction = QStringLiteral("基本工资录入");
const QString kTemplate = QStringLiteral("员工基本工资");

QTableWidgetItem* cellOf(const QString& text, bool editable)
{
    auto* cell = new QTableWidgetItem(text);
    if (!editable)
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

// A flag of "0" is the ticked state, so paid "0" shows √ for stopped pay; other values show an
// empty cell.
QString tick(const QString& flag)
{
    return flag == u"0" ? QStringLiteral("√") : QString();
}

} // namespace

TfrmSetPay::TfrmSetPay(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_pay(services())
{
    setObjectName(QStringLiteral("frmSetPay"));
    setWindowTitle(kCaption);
    SetTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("员工基本工资"), pnlEntry));
    MainGrid = new QTableWidget(0, colCount, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("职员编号"), QStringLiteral("职员姓名"),
                                         QStringLiteral("银行账号"), QStringLiteral("基本工资"), QStringLiteral("是否停发工资"),
                                         QStringLiteral("生产人员类别")});
    MainGrid->verticalHeader()->hide();
    // An editor opens only where cellOf() left the item editable: account and pay of employee
    // rows.
    MainGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    MainGrid->installEventFilter(this);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    BitBtn4 = new QPushButton(QStringLiteral("保存"), pnlEntry);
    BitBtn3 = new QPushButton(QStringLiteral("打印"), pnlEntry);
    BitBtn8 = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    BitBtn2 = new QPushButton(QStringLiteral("退回"), pnlEntry);
    buttons->addStretch();
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn8, BitBtn2})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmSetPay::Action3Execute);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmSetPay::Action5Execute);
    connect(BitBtn8, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(kFunction)); });
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this), &QShortcut::activated, this, &TfrmSetPay::Action3Execute);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this), &QShortcut::activated, this, &TfrmSetPay::Action5Execute);
    // Connected before the first fill(), so m_filling has to keep cellEdited() from taking the
    // loaded values as input.
    connect(MainGrid, &QTableWidget::itemChanged, this, &TfrmSetPay::cellEdited);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == colPaid || column == colType)
            toggleCurrent();
    });
    m_pay.load();
    fill();
}

// Gives every grid cell an item, the blank rows included, so later item() calls find one and blank
// rows stay read-only. 10 employees give 19 rows, 30 give 32. The texts are the pending values, so
// a refill keeps unsaved input.
void TfrmSetPay::fill()
{
    m_filling = true;
    const QList<BasePay::Employee>& employees = m_pay.employees();
    MainGrid->clearContents();
    MainGrid->setRowCount(std::max(kMinimumRows, int(employees.size()) + 2));
    for (int r = 0; r < MainGrid->rowCount(); ++r) {
        const bool employee = r < employees.size();
        for (int c = 0; c < colCount; ++c)
            MainGrid->setItem(r, c, cellOf(QString(), employee && (c == colAccount || c == colPay)));
        if (!employee)
            continue;
        const BasePay::Employee& e = employees.at(r);
        MainGrid->item(r, colNo)->setText(QString::number(r + 1));
        MainGrid->item(r, colCode)->setText(e.code);
        MainGrid->item(r, colName)->setText(e.name);
        MainGrid->item(r, colAccount)->setText(e.pending.account);
        MainGrid->item(r, colPay)->setText(e.pending.pay);
        showFlags(r);
    }
    m_filling = false;
}

// Needs a row that has an employee, and m_filling already raised, since setText() fires
// itemChanged.
void TfrmSetPay::showFlags(int row)
{
    const BasePay::Values& v = m_pay.employees().at(row).pending;
    MainGrid->item(row, colPaid)->setText(tick(v.paid));
    MainGrid->item(row, colType)->setText(tick(v.type));
}

// Passes a typed value to BasePay. enterPay() returns the text to show, which replaces what was
// typed; the account cell stays as typed.
void TfrmSetPay::cellEdited(QTableWidgetItem* item)
{
    if (m_filling)
        return;
    const int row = item->row();
    if (row >= m_pay.employees().size())
        return; // rows without an employee take no input
    // Without this the setText() below would fire itemChanged and enter the pay a second time.
    m_filling = true;
    if (item->column() == colPay)
        item->setText(m_pay.enterPay(row, item->text()));
    else if (item->column() == colAccount)
        m_pay.enterAccount(row, item->text());
    m_filling = false;
}

void TfrmSetPay::toggleCurrent()
{
    const int row = MainGrid->currentRow(), column = MainGrid->currentColumn();
    if (row < 0 || row >= m_pay.employees().size())
        return;
    if (column == colPaid)
        m_pay.togglePaid(row);
    else if (column == colType)
        m_pay.toggleType(row);
    else
        return;
    m_filling = true;
    showFlags(row);
    m_filling = false;
}

void TfrmSetPay::Action3Execute()
{
    m_pay.save();
}

void TfrmSetPay::Action5Execute()
{
    try {
        forms::SetPrintHead(1, {{QStringLiteral("标题"), qint32(windowTitle().size()), windowTitle()}});
        const QList<BasePay::Employee>& employees = m_pay.employees();
        // Flag columns print from the pending values, not from the √ in the cell, so unsaved
        // toggles are printed too. Blank rows have no employee to look up and keep their own text.
        forms::PrintBodyFromStringGrid(PrintedTable(*MainGrid, [&employees](int row, int column, const QString& text) {
            if (row >= employees.size() || (column != colPaid && column != colType))
                return text;
            const BasePay::Values& v = employees.at(row).pending;
            return BasePay::printedFlag(column == colPaid ? v.paid : v.type);
        }));
        forms::PrintReport(kTemplate);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

// Enter moves along the row from account to pay and from pay to the stop column, where Enter or
// Space toggles the mark instead. Space in the account and pay columns is left to the base class.
// With no current cell both indexes are -1 and no branch applies.
bool TfrmSetPay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = MainGrid->currentRow(), column = MainGrid->currentColumn();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (column == colPaid || column == colType) {
                toggleCurrent();
                return true;
            }
            if (key != Qt::Key_Space && (column == colAccount || column == colPay)) {
                MainGrid->setCurrentCell(row, column == colAccount ? colPay : colPaid);
                return true;
            }
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// The question comes only when something changed. False from the helper keeps the window open with
// its pending values.
void TfrmSetPay::closeEvent(QCloseEvent* e)
{
    if (m_pay.changed() && !mayCloseAfterAsking(QStringLiteral("数据已经被更改，是否保存？"), [this] { m_pay.save(); })) {
        e->ignore();
        return;
    }
    TfrmMDIParent::closeEvent(e);
}

// The caller gets no ownership: WA_DeleteOnClose frees the window once it is closed.
TfrmSetPay* ShowBasePay(client::TdmClient& dm)
{
    auto* window = new TfrmSetPay(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
