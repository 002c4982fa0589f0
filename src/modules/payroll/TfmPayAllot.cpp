/*
 * Shows how one pay month's wages are split over accounts and lets the user write the voucher for
 * that split. ShowPayAllot builds the window, has a month picked and calls chooseMonth, which
 * hands it to m_allot; fill then copies m_allot's lists into the grids. The grids are loaded
 * whether shown or not, so the two view buttons only swap visibility. The handler, the date and
 * the hand-entered lines go into m_allot as soon as the user sets them, and Action1Execute relies
 * on that object alone. The constructor reads the mode once to settle which grids and buttons
 * appear.
 */
#include "modules/payroll/TfmPayAllot.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "forms/help/Help.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/AllotItems.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// Lists are padded with blank rows up to this height, and a longer list still keeps one blank row
// at its end: 3 entries give 15 rows, 15 entries give 16.
constexpr int kMinimumRows = 15;
// The manual mode's entry grid: the account picked, the amount typed.
constexpr int kManualAccountColumn = 1, kManualAmountColumn = 2;

// The parent owns the grid. It starts without rows, since fillGrid or fillManualGrid sets the row
// count, and it refuses editing until the constructor lifts that for MainGrid2 in manual mode.
QTableWidget* listGrid(const QString& name, const QStringList& headings, QWidget* parent)
{
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// The headings of the auxiliary items' names.
const QStringList kItemHeadings = {QStringLiteral("核算往来单位"), QStringLiteral("核算职员"), QStringLiteral("核算部门"),
                                   QStringLiteral("核算项目")};

// The order must follow kItemHeadings, because names and headings are matched by position only. In
// MainGrid2 and maingrid6 they land in columns 3 to 6, after the amount.
QStringList itemNames(const AllotItems& items)
{
    return {items.partnerName, items.employeeName, items.departmentName, items.projectName};
}

// The cells after the row number of each list.
QStringList byEmployeeCells(const PayAllot::Row& row)
{
    // Cells are positional, so the order here has to match the headings passed to listGrid for
    // MainGrid1. The same holds for the other cell functions and their grids.
    return {row.name, row.accountName, row.amount};
}
QStringList creditCells(const PayAllot::Row& row)
{
    return {row.accountName, row.amount};
}
QStringList byAccountCells(const PayAllot::Row& row)
{
    return QStringList{row.accountName, row.amount} + itemNames(row.items);
}
QStringList byDepartmentCells(const PayAllot::Row& row)
{
    return {row.code, row.name, row.amount};
}
QStringList bySetupRowCells(const PayAllot::Row& row)
{
    return {row.name, row.type, row.accountName, row.amount};
}

// The rows numbered from 1 with the cells of the list.
void fillGrid(QTableWidget& grid, const QList<PayAllot::Row>& rows, QStringList (*cellsOf)(const PayAllot::Row&))
{
    // clearContents drops the old items but keeps the headings, so a shorter list leaves no stale
    // cells behind.
    grid.clearContents();
    grid.setRowCount(std::max(kMinimumRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r) {
        // The row number takes column 0, which makes the cells from cellsOf start at column 1.
        const QStringList cells = QStringList{QString::number(r + 1)} + cellsOf(rows.at(r));
        for (int c = 0; c < cells.size(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

} // namespace

// m_allot can be built from services() because the base class is constructed before the members.
// The grids stay empty until chooseMonth is called.
TfmPayAllot::TfmPayAllot(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_allot(services())
{
    setObjectName(QStringLiteral("fmPayAllot"));
    setWindowTitle(QStringLiteral("工资费用分配"));
    SetTitle(QStringLiteral("工资费用分配"));
    // Closing destroys the window, so the pointer returned by ShowPayAllot is valid only until
    // then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    lblYM = new QLabel(pnlEntry);
    head->addWidget(lblYM);
    head->addWidget(new QLabel(QStringLiteral("经办人："), pnlEntry));
    OpEdit = new QLineEdit(pnlEntry);
    OpEdit->setReadOnly(true);
    head->addWidget(OpEdit);
    head->addWidget(new QLabel(QStringLiteral("制单日期："), pnlEntry));
    DatePicker = new QDateEdit(m_allot.voucherDate, pnlEntry);
    DatePicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    head->addWidget(DatePicker);
    head->addStretch();
    layout->addLayout(head);
    MainGrid1 = listGrid(QStringLiteral("MainGrid1"),
                         {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("分配科目"), QStringLiteral("金额")}, pnlEntry);
    // Columns 1 and 2 double as kManualAccountColumn and kManualAmountColumn; moving a heading
    // here means changing those constants too.
    MainGrid2 = listGrid(QStringLiteral("MainGrid2"),
                         QStringList{QStringLiteral("序号"), QStringLiteral("分配科目"), QStringLiteral("金额")} + kItemHeadings, pnlEntry);
    MainGrid3 = listGrid(QStringLiteral("MainGrid3"),
                         {QStringLiteral("序号"), QStringLiteral("部门编码"), QStringLiteral("部门名称"), QStringLiteral("金额")},
                         pnlEntry);
    MainGrid5 = listGrid(QStringLiteral("MainGrid5"),
                         {QStringLiteral("序号"), QStringLiteral("部门名称"), QStringLiteral("人员类型"), QStringLiteral("分配科目"),
                          QStringLiteral("金额")},
                         pnlEntry);
    maingrid6 = listGrid(QStringLiteral("maingrid6"),
                         QStringList{QStringLiteral("序号"), QStringLiteral("分配科目"), QStringLiteral("金额")} + kItemHeadings, pnlEntry);
    for (QTableWidget* grid : {MainGrid1, MainGrid2, MainGrid3, MainGrid5, maingrid6})
        layout->addWidget(grid);
    // MainGrid1 stays as the starting view; the mode checks at the end of the constructor replace
    // it where needed.
    for (QTableWidget* grid : {MainGrid2, MainGrid3, MainGrid5, maingrid6})
        grid->hide();
    auto* credit = new QGroupBox(QStringLiteral("工资分配科目(贷方)"), pnlEntry);
    auto* creditLayout = new QVBoxLayout(credit);
    MainGrid4 = listGrid(QStringLiteral("MainGrid4"), {QStringLiteral("序号"), QStringLiteral("科目名称"), QStringLiteral("金额")}, credit);
    creditLayout->addWidget(MainGrid4);
    layout->addWidget(credit);
    auto* buttons = new QHBoxLayout;
    btnSelect = new QPushButton(QStringLiteral("选择期间"), pnlEntry);
    btnVch = new QPushButton(QStringLiteral("凭证"), pnlEntry);
    btnRePay = new QPushButton(QStringLiteral("重新分配"), pnlEntry);
    btTotal1 = new QPushButton(QStringLiteral("按科目查看(&F)"), pnlEntry);
    btTotal2 = new QPushButton(QStringLiteral("按部门查看(&D)"), pnlEntry);
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    for (QPushButton* b : {btnSelect, btnVch, btnRePay, btTotal1, btTotal2, btnHelp, btnExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    const QIcon pick = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    connect(OpEdit->addAction(pick, QLineEdit::TrailingPosition), &QAction::triggered, this, &TfmPayAllot::OpEditButtonClick);
    connect(OpEdit, &QLineEdit::returnPressed, this, &TfmPayAllot::OpEditButtonClick);
    // The date goes to m_allot at once, so Action1Execute need not read the picker.
    connect(DatePicker, &QDateEdit::dateChanged, this, [this](const QDate& d) { m_allot.voucherDate = d; });
    connect(btnSelect, &QPushButton::clicked, this, &TfmPayAllot::btnSelectClick);
    connect(btnVch, &QPushButton::clicked, this, &TfmPayAllot::Action1Execute);
    connect(btTotal1, &QPushButton::clicked, this, &TfmPayAllot::btTotal1Click);
    connect(btTotal2, &QPushButton::clicked, this, &TfmPayAllot::btTotal2Click);
    connect(btnRePay, &QPushButton::clicked, this, &TfmPayAllot::btnRePayClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("工资费用分配"))); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // By employee the lists by account and by department; by department and
    // personnel type the list by account; by hand the entry grid only.
    btTotal2->setVisible(m_allot.mode() == u"1");
    // In this mode btTotal1 swaps MainGrid5 with maingrid6 and leaves MainGrid1 and MainGrid2 out
    // of use.
    if (m_allot.mode() == u"2") {
        MainGrid1->hide();
        MainGrid5->show();
    }
    // The view button is hidden because its click would bring back MainGrid1 in place of the entry
    // grid.
    if (m_allot.manual()) {
        MainGrid1->hide();
        MainGrid2->show();
        btTotal1->hide();
        // These triggers cover the whole grid; fillManualGrid narrows editing to the amount by
        // clearing the editable flag on the other cells.
        MainGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        connect(MainGrid2, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
            if (column == kManualAccountColumn)
                AEditButtonClick(row);
        });
        // cellChanged also fires when code sets an item, which is why fillManualGrid blocks the
        // grid's signals.
        connect(MainGrid2, &QTableWidget::cellChanged, this, &TfmPayAllot::manualAmountEdited);
    }
}

// Enter on the account column opens the picker and ends here, so the base class does not act on
// the same key press. Other keys, and Enter elsewhere, pass on to it.
void TfmPayAllot::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_allot.manual() && MainGrid2->hasFocus() && MainGrid2->currentColumn() == kManualAccountColumn) {
        AEditButtonClick(MainGrid2->currentRow());
        return;
    }
    TfrmMDIParent::keyPressEvent(event);
}

// The negative row check matters for the keyboard path, where currentRow() is -1 if no cell is
// current. Cancelling the picker leaves the line as it was.
void TfmPayAllot::AEditButtonClick(int row)
{
    if (!m_allot.manual() || row < 0)
        return;
    PickedRecord account;
    if (!pickRecord(m_dm, u'A', account, this))
        return;
    m_allot.setManualAccount(row, account.id, account.name);
    fillManualGrid();
}

void TfmPayAllot::manualAmountEdited(int row, int column)
{
    if (column != kManualAmountColumn || !MainGrid2->item(row, column))
        return;
    // The user may type in a row below the last line, so the list grows to reach it: with 2 lines,
    // an amount in row index 4 makes 5 lines, and indexes 2 and 3 are blank.
    if (m_allot.manualLines.size() <= row)
        m_allot.manualLines.resize(row + 1);
    // The typed text is parsed and rounded before it is stored, and the refill then shows the
    // stored form in place of what was typed.
    m_allot.manualLines[row].amount = RoundTo4Str(StrToMoney(MainGrid2->item(row, column)->text()));
    fillManualGrid();
}

// The entered lines numbered from 1 with an empty line after them; only the amount is typed.
void TfmPayAllot::fillManualGrid()
{
    // Without the blocker, setting the amount cells would call manualAmountEdited, which calls
    // this method again without end. The block lifts when the method returns.
    const QSignalBlocker quiet(MainGrid2);
    MainGrid2->clearContents();
    MainGrid2->setRowCount(std::max(kMinimumRows, int(m_allot.manualLines.size()) + 1));
    for (int r = 0; r < MainGrid2->rowCount(); ++r) {
        // value(r) gives a default line past the end of the list, so the padding rows show just
        // their number and whatever a new ManualLine holds.
        const PayAllot::ManualLine line = m_allot.manualLines.value(r);
        const QStringList cells = QStringList{QString::number(r + 1), line.accountName, line.amount} + itemNames(line.items);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c != kManualAmountColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            MainGrid2->setItem(r, c, item);
        }
    }
}

// m_allot must take the month first, because fill only reads what it holds.
void TfmPayAllot::chooseMonth(int year, int month)
{
    m_allot.chooseMonth(year, month);
    fill();
}

// Refreshes hidden grids as well, and leaves visibility and button captions alone, so the view the
// user chose survives a change of month.
void TfmPayAllot::fill()
{
    lblYM->setText(m_allot.monthCaption());
    btnVch->setEnabled(m_allot.canWrite());
    fillGrid(*MainGrid1, m_allot.byEmployee(), byEmployeeCells);
    // In manual mode MainGrid2 shows the lines being entered, so the computed by-account list must
    // not overwrite it.
    if (m_allot.manual())
        fillManualGrid();
    else
        fillGrid(*MainGrid2, m_allot.byAccount(), byAccountCells);
    fillGrid(*MainGrid3, m_allot.byDepartment(), byDepartmentCells);
    fillGrid(*MainGrid5, m_allot.bySetupRow(), bySetupRowCells);
    fillGrid(*maingrid6, m_allot.byAccount(), byAccountCells);
    fillGrid(*MainGrid4, m_allot.creditSide(), creditCells);
}

void TfmPayAllot::btnSelectClick()
{
    int year = 0, month = 0;
    if (SelectPayMonth(services(), year, month, this))
        chooseMonth(year, month);
}

void TfmPayAllot::btTotal1Click()
{
    if (m_allot.mode() == u"2") {
        // isHidden() reports the grid's own state, so a hidden grid means this click is to show
        // it. The caption then names the view that the next click returns to.
        const bool byAccount = maingrid6->isHidden();
        MainGrid5->setVisible(!byAccount);
        maingrid6->setVisible(byAccount);
        btTotal1->setText(byAccount ? QStringLiteral("按部门查看(&D)") : QStringLiteral("按科目查看(&F)"));
        return;
    }
    const bool byAccount = MainGrid2->isHidden();
    MainGrid1->setVisible(!byAccount);
    MainGrid2->setVisible(byAccount);
    btTotal1->setText(byAccount ? QStringLiteral("按人员查看(&P)") : QStringLiteral("按科目查看(&F)"));
    // btTotal2Click swaps only MainGrid1 and MainGrid3, so using it now would leave MainGrid2 on
    // screen beside them. The button comes back with the employee view.
    btTotal2->setEnabled(!byAccount);
}

// Mirrors btTotal1Click for the department list and locks btTotal1 in the same way, so only one of
// the two alternative views can replace MainGrid1 at a time.
void TfmPayAllot::btTotal2Click()
{
    const bool byDepartment = MainGrid3->isHidden();
    MainGrid1->setVisible(!byDepartment);
    MainGrid3->setVisible(byDepartment);
    btTotal2->setText(byDepartment ? QStringLiteral("按人员查看(&P)") : QStringLiteral("按部门查看(&D)"));
    btTotal1->setEnabled(!byDepartment);
}

void TfmPayAllot::btnRePayClick()
{
    // Success enables the voucher button directly, without refilling the grids; the next fill()
    // sets it from canWrite() again.
    if (m_allot.reallocate())
        btnVch->setEnabled(true);
}

void TfmPayAllot::OpEditButtonClick()
{
    PickedRecord handler;
    if (!pickRecord(m_dm, u'E', handler, this))
        return;
    m_allot.handlerId = handler.id;
    m_allot.handlerName = handler.name;
    OpEdit->setText(m_allot.handlerName);
    // Focus moves on to the voucher button only when it can be used; otherwise it stays where it
    // is.
    if (btnVch->isVisible() && btnVch->isEnabled())
        btnVch->setFocus();
}

void TfmPayAllot::Action1Execute()
{
    // A negative result means there is no voucher to show, so the success message is skipped. Zero
    // counts as success.
    const qint64 voucher = m_allot.allot();
    if (voucher >= 0)
        showWrittenVoucher(voucher, QStringLiteral("工资已分配成功！"));
}

// Returns null when the books are not opened or no month is picked; otherwise the window is
// already filled when it is shown.
TfmPayAllot* ShowPayAllot(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return nullptr;
    }
    // The window is created before the month is known because SelectPayMonth needs its services().
    auto* window = new TfmPayAllot(dm);
    int year = 0, month = 0;
    if (!SelectPayMonth(window->services(), year, month, nullptr)) {
        // The window was never shown or closed, so WA_DeleteOnClose does not help and it has to be
        // deleted by hand.
        delete window;
        return nullptr;
    }
    window->chooseMonth(year, month);
    forms::WriteSysLog(calls, QStringLiteral("进入工资费用分配!"));
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
