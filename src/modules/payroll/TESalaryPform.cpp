/*
 * Lists the piece-work records of one pay month and edits them one at a time. ShowPieceWork asks
 * for the month; the window then works out its date range, settles whether it may be changed, and
 * loads the rows. Adding and changing open TAddSalaryPform, which collects the entry in m_record
 * and saves it in done() before it closes; the window reloads afterwards. Grid row r matches
 * m_rows[r], and blank rows follow the records. In the dialog the chosen kind limits the orders,
 * and the chosen order sets the unit price.
 */
#include "modules/payroll/TESalaryPform.h"

#include "modules/payroll/PieceWorkTemplateWindows.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "forms/base/core/FrameworkServices.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

constexpr int kMinimumRows = 28;

} // namespace

TAddSalaryPform::TAddSalaryPform(client::TdmClient& dm, forms::FrameworkServices& services, QChar mode, const PayMonth& month,
                                 const PieceWorkRow& row, const QList<WorkOrder>& orders, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_services(services)
    , m_mode(mode)
    , m_month(month)
    , m_id(row.id)
    , m_orders(orders)
{
    setObjectName(QStringLiteral("AddSalaryPform"));
    setWindowTitle(mode == u'A' ? QStringLiteral("增加计件工资") : QStringLiteral("修改计件工资信息"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cobname = new QLineEdit(row.employee, this);
    cobname->setReadOnly(true);
    // The name field is read-only, so the name comes from the picker, which also delivers the id
    // that is saved.
    connect(cobname->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition), &QAction::triggered,
            this, &TAddSalaryPform::pickEmployee);
    form->addRow(QStringLiteral("员工姓名"), cobname);
    dtdate = new QDateEdit(this);
    dtdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    form->addRow(QStringLiteral("生产日期"), dtdate);
    cobworkk = new QComboBox(this);
    cobworko = new QComboBox(this);
    for (QComboBox* list : {cobworkk, cobworko}) {
        list->setEditable(true); // a code may be typed and looked up with Enter
        // Typed text must not become a list entry, because it would carry no work order id.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->installEventFilter(this);
    }
    form->addRow(QStringLiteral("工种名称"), cobworkk);
    form->addRow(QStringLiteral("工序名称"), cobworko);
    edtcost = new QLineEdit(this);
    edtcost->setReadOnly(true);
    // Tab passes over the price, which comes from the work order and cannot be typed.
    edtcost->setFocusPolicy(Qt::ClickFocus);
    edtqty = new QLineEdit(row.quantity, this);
    edttotal = new QLineEdit(row.amount, this);
    form->addRow(QStringLiteral("单件工价"), edtcost);
    form->addRow(QStringLiteral("计件数量"), edtqty);
    form->addRow(QStringLiteral("合计金额"), edttotal);
    layout->addLayout(form);
    addOkCancel(*this, layout);

    // Only the employee is taken over directly; work order and price reach m_record through
    // orderChosen() below.
    m_record.employeeId = row.employeeId;
    // Each kind with orders once, in the order of its first order.
    for (const WorkOrder& o : m_orders)
        if (cobworkk->findText(o.kindName) < 0)
            cobworkk->addItem(o.kindName);
    // A new record skips this match and starts on the first kind and its first order, as filling
    // an empty combo box selects its first entry.
    const auto orderIt = std::find_if(m_orders.begin(), m_orders.end(), [&](const WorkOrder& o) { return o.id == row.workOrder; });
    // For an editable combo box this sets only the text, not the index, which is why kindChosen()
    // goes by currentText().
    if (mode != u'A' && orderIt != m_orders.end())
        cobworkk->setCurrentText(orderIt->kindName);
    // Must come before the order is selected: findData() can only find ids that kindChosen() has
    // put into the list.
    kindChosen();
    if (mode != u'A' && orderIt != m_orders.end())
        cobworko->setCurrentIndex(cobworko->findData(orderIt->id));
    // The signals are not connected yet, so the price of the order just selected is fetched by
    // hand.
    orderChosen();
    connect(cobworkk, &QComboBox::currentIndexChanged, this, &TAddSalaryPform::kindChosen);
    connect(cobworko, &QComboBox::currentIndexChanged, this, &TAddSalaryPform::orderChosen);
    // Cuts off a time part and turns slashes into hyphens for the ISO parser: "2024/03/01
    // 00:00:00" becomes "2024-03-01".
    const QDate first = QDate::fromString(month.first.left(10).replace(u'/', u'-'), Qt::ISODate);
    const QDate today = QDate::currentDate();
    // A changed record keeps its own date. A new one gets the login date if the pay month begins
    // in today's calendar month, else the month's first day: for a month starting 2024-03-01,
    // opening it in April gives 2024-03-01.
    dtdate->setDate(mode != u'A' ? QDate::fromString(row.date.left(10), Qt::ISODate)
                        : (first.year() == today.year() && first.month() == today.month()) ? services.GetLoginDate()
                                                                                           : first);
    // Both texts go into the record and both come back, so whatever leaveQuantity() adjusts shows
    // at once. setText() does not raise editingFinished, so this handler and the next cannot set
    // each other off.
    connect(edtqty, &QLineEdit::editingFinished, this, [this] {
        m_record.quantity = edtqty->text();
        m_record.amount = edttotal->text();
        m_record.leaveQuantity();
        edtqty->setText(m_record.quantity);
        edttotal->setText(m_record.amount);
    });
    connect(edttotal, &QLineEdit::editingFinished, this, [this] {
        m_record.quantity = edtqty->text();
        m_record.amount = edttotal->text();
        m_record.leaveAmount();
        edtqty->setText(m_record.quantity);
        edttotal->setText(m_record.amount);
    });
}

void TAddSalaryPform::kindChosen()
{
    // Clearing and refilling would raise currentIndexChanged along the way; with the signals
    // blocked, orderChosen() runs once, by hand, on the finished list.
    const QSignalBlocker block(cobworko);
    cobworko->clear();
    // Orders are matched by the kind's name, and each entry carries its order id as data for
    // orderChosen(). A text that matches no kind leaves the list empty.
    for (const WorkOrder& o : m_orders)
        if (o.kindName == cobworkk->currentText())
            cobworko->addItem(o.name, o.id);
    orderChosen();
}

void TAddSalaryPform::orderChosen()
{
    // Without a current entry the data converts to 0. When no order matches, the record gets work
    // order 0 and an empty price, and done() refuses to save that.
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [&](const WorkOrder& o) { return o.id == cobworko->currentData().toLongLong(); });
    m_record.workOrder = it == m_orders.end() ? 0 : it->id;
    m_record.price = it == m_orders.end() ? QString() : it->cost;
    edtcost->setText(m_record.price);
}

bool TAddSalaryPform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == cobworkk || watched == cobworko)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true also keeps Enter from reaching the dialog, where it would press the
            // default button while a code is still being typed.
            watched == cobworkk ? kindCodeEntered() : orderCodeEntered();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The kind's name of the work orders' kind with the typed code (none:
// empty), its orders listed, and the order list next when a kind shows.
void TAddSalaryPform::kindCodeEntered()
{
    const QString code = cobworkk->currentText().trimmed();
    // Several orders may share the kind code; the first is enough, as only its kind name is used.
    const auto it = std::find_if(m_orders.begin(), m_orders.end(), [&](const WorkOrder& o) { return o.kindCode == code; });
    const int index = it == m_orders.end() ? -1 : cobworkk->findText(it->kindName);
    // Selecting the entry also replaces the typed code with the kind's name.
    cobworkk->setCurrentIndex(index);
    if (index < 0)
        cobworkk->setEditText(QString());
    // Called by hand because setCurrentIndex() raises no signal when the kind was already the
    // current one.
    kindChosen();
    if (index >= 0)
        cobworko->setFocus();
}

// The order with the typed code among the kind's orders, its unit price,
// and the quantity next when an order shows.
void TAddSalaryPform::orderCodeEntered()
{
    const QString code = cobworko->currentText().trimmed();
    // The search stays within the kind shown, so an equal code under another kind is not taken.
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [&](const WorkOrder& o) { return o.code == code && o.kindName == cobworkk->currentText(); });
    const int index = it == m_orders.end() ? -1 : cobworko->findData(it->id);
    cobworko->setCurrentIndex(index);
    if (index < 0)
        cobworko->setEditText(QString());
    // As with the kind, choosing the order that is already current raises no signal, so the price
    // is set here.
    orderChosen();
    if (index >= 0)
        edtqty->setFocus();
}

void TAddSalaryPform::pickEmployee()
{
    PickedRecord employee;
    if (!pickRecord(m_dm, u'E', employee, this))
        return;
    // The id is what gets saved and what done() checks; the name is only shown, so the two must
    // change together. A cancelled picker leaves both as they were.
    m_record.employeeId = employee.id;
    cobname->setText(employee.name);
}

// Accepting and rejecting a QDialog both arrive here, so the checks run before it closes.
// Returning without QDialog::done() keeps it open with its entries; a cancel skips every check.
void TAddSalaryPform::done(int result)
{
    if (result != Accepted) {
        QDialog::done(result);
        return;
    }
    const QString date = dtdate->date().toString(Qt::ISODate);
    // The month's ends are brought into the same yyyy-MM-dd form as the date, while the message
    // below shows them as they were received.
    const QString first = m_month.first.left(10).replace(u'/', u'-'), last = m_month.last.left(10).replace(u'/', u'-');
    // Texts in this form sort like the dates, and both ends are allowed: with a last day of
    // 2024-03-31, that day passes and 2024-04-01 is refused.
    if (date < first || date > last) {
        inform(QStringLiteral("生产日期应该在本会计周期内,起始时间为从[%1]到[%2]。").arg(m_month.first, m_month.last));
        dtdate->setFocus();
        return;
    }
    if (m_record.employeeId.isEmpty()) {
        inform(QStringLiteral("请选择员工姓名。"));
        cobname->setFocus();
        return;
    }
    // Work order 0 means that orderChosen() found none. Quantity and amount are tested only for
    // being blank.
    if (m_record.workOrder == 0 || edtqty->text().trimmed().isEmpty() || edttotal->text().trimmed().isEmpty()) {
        inform(QStringLiteral("请输入计件工资信息！"));
        cobworko->setFocus();
        return;
    }
    // A kind or order typed into its list must name one of the work orders.
    const auto names = [&](const QString& typed, QString WorkOrder::*field) {
        // The pointer to member lets one check serve both the kind's name and the order's name.
        return std::any_of(m_orders.begin(), m_orders.end(), [&](const WorkOrder& o) { return o.*field == typed; });
    };
    if (!names(cobworkk->currentText().trimmed(), &WorkOrder::kindName)) {
        inform(QStringLiteral("工种录入不正确，请重新操作。"));
        cobworkk->setFocus();
        return;
    }
    if (!names(cobworko->currentText().trimmed(), &WorkOrder::name)) {
        inform(QStringLiteral("工序录入不正确，请重新操作。"));
        cobworko->setFocus();
        return;
    }
    m_record.date = date;
    m_record.quantity = edtqty->text();
    // A failed save leaves the dialog open, so the entry can be corrected and confirmed again.
    if (!m_record.save(m_services, m_mode, m_id))
        return;
    QDialog::done(result);
}

TESalaryPform::TESalaryPform(client::TdmClient& dm, int year, int month, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_year(year)
{
    setObjectName(QStringLiteral("ESalaryPform"));
    setWindowTitle(QStringLiteral("计件工资"));
    SetTitle(QStringLiteral("计件工资"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    MainGrid = new QTableWidget(0, 8, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("员工姓名"), QStringLiteral("日期"),
                                         QStringLiteral("工种名称"), QStringLiteral("工序名称"), QStringLiteral("计件数量"),
                                         QStringLiteral("单件工价"), QStringLiteral("合计金额")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加"), pnlEntry);
    btnUpdate = new QPushButton(QStringLiteral("修改"), pnlEntry);
    btnDelete = new QPushButton(QStringLiteral("删除"), pnlEntry);
    btnTemplate = new QPushButton(QStringLiteral("按模板增加"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btnHelp = new QPushButton(QStringLiteral("帮  助"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    for (QPushButton* b : {btnAdd, btnUpdate, btnDelete, btnTemplate, btnPrint, btnHelp, btnExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TESalaryPform::btnAddClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TESalaryPform::btnUpdateClick);
    connect(btnDelete, &QPushButton::clicked, this, &TESalaryPform::btnDeleteClick);
    connect(btnTemplate, &QPushButton::clicked, this, &TESalaryPform::btnTemplateClick);
    connect(btnPrint, &QPushButton::clicked, this, &TESalaryPform::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(QStringLiteral("工资管理/工资录入/工资录入")); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    MainGrid->installEventFilter(this);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (m_changeable)
            btnUpdateClick();
    });

    // Must run before the query and load(), which both use the month's first and last date.
    payMonthOf(services(), month, m_month);
    const bool allocated = m_dm.SQLFirstValue(QStringLiteral("SalaryData.Locked"),
                                              {{QStringLiteral("b"), m_month.first}, {QStringLiteral("e"), m_month.last}})
                               .toInt()
        > 0;
    // Changes need a known date range, no locked data in it and a month not before the accounting
    // period: in period 5, month 4 can only be viewed, while 5 and 6 may be changed. The answer is
    // settled here, when the window opens.
    m_changeable = !m_month.first.isEmpty() && !allocated && month >= services().GetAccPeriod();
    // Printing, help and exit stay available for a month that takes no changes.
    for (QPushButton* b : {btnAdd, btnUpdate, btnDelete, btnTemplate})
        b->setEnabled(m_changeable);
    load();
}

void TESalaryPform::load()
{
    client::ClientDataSet data(QStringLiteral("cdsRecords"));
    const int code = services().ServerOpenProc(QStringLiteral("Z_HQ_jjgzdata"),
                                               {QStringLiteral("@cCurrent"), QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate")},
                                               {QStringLiteral("T"), m_month.first, m_month.last}, data);
    // On -1 the former rows and the grid stay as they are; the old records are cleared only after
    // this test.
    if (code == -1)
        return;
    m_rows.clear();
    // With -100 the list stays empty and the grid is blanked. The values are given by position, so
    // their order must follow the fields of PieceWorkRow.
    if (code != -100)
        for (data.first(); !data.eof(); data.next())
            m_rows.append({data.fieldByName(u"id").asInteger(), data.fieldByName(u"workoid").asInteger(),
                           data.fieldByName(u"zcid").asString().trimmed(), data.fieldByName(u"name").asString().trimmed(),
                           data.fieldByName(u"date").asString().trimmed(), data.fieldByName(u"workkname").asString().trimmed(),
                           data.fieldByName(u"workoname").asString().trimmed(), RoundTo4Str(data.fieldByName(u"qty").asFloat()),
                           RoundTo4Str(data.fieldByName(u"cost").asFloat()), RoundTo4Str(data.fieldByName(u"total").asFloat())});
    MainGrid->clearContents();
    // One blank row always follows the records, so Enter can add there: 10 records give 28 rows,
    // 28 give 29 and 40 give 41.
    MainGrid->setRowCount(std::max(kMinimumRows, int(m_rows.size()) + 1));
    for (int r = 0; r < m_rows.size(); ++r) {
        const PieceWorkRow& row = m_rows.at(r);
        // The cells must keep the order of the header labels set in the constructor.
        const QStringList cells = {QString::number(r + 1), row.employee, row.date,  row.kind, row.order,
                                   row.quantity,           row.price,    row.amount};
        for (int c = 0; c < cells.size(); ++c)
            MainGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

void TESalaryPform::openDialog(QChar mode, const PieceWorkRow& row)
{
    // The orders are read anew for each dialog, so orders added since the last one are offered.
    WorkOrderList orders(services());
    orders.load();
    if (orders.orders().isEmpty()) {
        inform(QStringLiteral("没有工序信息,请在工序基本信息中增加。"));
        return;
    }
    TAddSalaryPform dialog(m_dm, services(), mode, m_month, row, orders.orders(), this);
    dialog.exec();
    // Runs after a cancel too, as the dialog saves by itself and its result is not looked at. It
    // must stay last: `row` may refer to an element of m_rows, which load() discards.
    load();
}

// The empty row leaves employee, quantity and amount blank; the date and the first work order are
// preset by the dialog.
void TESalaryPform::btnAddClick()
{
    if (m_changeable)
        openDialog(u'A', {});
}

// The production date: today in the current calendar month, else the month's first day.
void TESalaryPform::btnTemplateClick()
{
    if (!m_changeable)
        return;
    const QDate today = QDate::currentDate();
    // The month is padded to two digits, so year 2024 and period 3 give "2024-03-01", the same
    // form as today's ISO text.
    const QString date = today.year() == m_year && today.month() == m_month.period
        ? today.toString(Qt::ISODate)
        : QStringLiteral("%1-%2-01").arg(m_year).arg(m_month.period, 2, 10, QChar(u'0'));
    if (EnterPieceWorkFromTemplate(m_dm, date, m_month.first, m_month.last, this))
        load();
}

void TESalaryPform::btnUpdateClick()
{
    const int row = MainGrid->currentRow();
    if (m_changeable && row >= 0 && row < m_rows.size())
        openDialog(u'U', m_rows.at(row));
}

void TESalaryPform::btnDeleteClick()
{
    const int row = MainGrid->currentRow();
    // Tested from left to right, so the question appears only for a real record in a month that
    // takes changes.
    if (!m_changeable || row < 0 || row >= m_rows.size() || !confirmed(QStringLiteral("删除当前数据？")))
        return;
    // Any result but -1 reloads the list; on -1 the rows stay as shown.
    if (services().ServerExecuteProc(QStringLiteral("Z_dele_jjgz"), {QStringLiteral("@lID")}, {m_rows.at(row).id}, nullptr) != -1)
        load();
}

void TESalaryPform::btnPrintClick()
{
    try {
        forms::SetPrintHead(1, {forms::PrintHeadEntry(QStringLiteral("标题"), windowTitle())});
        // The number of records goes along because the grid also holds blank rows after them.
        forms::PrintBodyFromStringGrid(PrintedTable(*MainGrid, {}, int(m_rows.size())));
        forms::PrintReport(QStringLiteral("计件工资"));
    } catch (const UserError& e) {
        inform(e.message());
    }
}

// The list's keys act as their buttons: Insert adds, Enter changes a
// record's row and adds on an empty one, Delete deletes (only while the
// month takes changes).
bool TESalaryPform::eventFilter(QObject* watched, QEvent* event)
{
    // In a month closed to changes the keys go on to the table's normal handling.
    if (watched == MainGrid && event->type() == QEvent::KeyPress && m_changeable) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool onRecord = MainGrid->currentRow() >= 0 && MainGrid->currentRow() < m_rows.size();
        // Insert adds on any row, Enter only on a blank one, so an Enter that gets past this test
        // is on a record.
        if (key == Qt::Key_Insert || ((key == Qt::Key_Return || key == Qt::Key_Enter) && !onRecord)) {
            btnAddClick();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnUpdateClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            btnDeleteClick();
            return true;
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// Returns nullptr when no month is chosen. The window deletes itself on close, so the pointer is
// good only while it is open.
TESalaryPform* ShowPieceWork(client::TdmClient& dm)
{
    // Needed only for the month question; the window works with its own services().
    forms::FrameworkServices services(dm);
    int year = 0, month = 0;
    if (!SelectPayMonth(services, year, month, nullptr))
        return nullptr;
    auto* window = new TESalaryPform(dm, year, month);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
