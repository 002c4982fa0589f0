/*
 * Edits piece-work templates, which are heads with lines of employee, work order and quantity, and
 * turns a template into piece-work records. The maintenance window saves each change through
 * PieceWorkTemplates and then reloads its grids, whereas the query window changes the lines in
 * memory and hands them over when OK is pressed. Both share the line dialog, which prices a line
 * from the work-order catalogue, and both use a line's grid row as its index in the list. Rows
 * past the end of that list are blank padding, so the handlers test the row before using it.
 */
#include "modules/payroll/PieceWorkTemplateWindows.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/routines/NumberParsers.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "session/TdmClient.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// Grids get at least 18 rows and always one blank row past the data, because a double-click there
// can add an entry: 17 entries give 18 rows, 18 give 19.
constexpr int kMinimumRows = 18;
// Column positions, in the order in which lineCells writes the cells and the windows list their
// headings. lcStatus applies only to the maintenance window, since the query window's line grid
// has eight columns.
enum LineColumn { lcNo, lcCode, lcName, lcKind, lcOrder, lcCost, lcQty, lcTotal, lcStatus };

// Puts new items into a row; the table takes ownership and deletes the items they replace. Each
// setItem raises cellChanged, so a caller whose grid listens to that signal must guard against its
// own writes.
void setCells(QTableWidget& g, int row, const QStringList& cells, bool red)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (red)
            item->setForeground(Qt::red);
        g.setItem(row, c, item);
    }
}

QStringList lineCells(int number, const TemplateLine& l, bool withStatus)
{
    QStringList cells{QString::number(number), l.employeeCode,          l.employeeName,         l.kindName, l.orderName,
                      RoundTo4Str(l.cost),     RoundTo4Str(l.quantity), RoundTo4Str(l.amount())};
    if (withStatus)
        cells.append(statusText(l.inUse));
    return cells;
}

// Row r shows line r, numbered from 1, and lines not in use are red. withStatus has to agree with
// the grid's columns.
void fillLineGrid(QTableWidget& g, const QList<TemplateLine>& lines, bool withStatus)
{
    g.clearContents();
    g.setRowCount(std::max(kMinimumRows, int(lines.size()) + 1));
    for (int r = 0; r < lines.size(); ++r)
        setCells(g, r, lineCells(r + 1, lines.at(r), withStatus), !lines.at(r).inUse);
}

// The work-order catalogue a line dialog offers; false (with its message) when there is none.
bool catalogueReady(WorkOrderList& orders)
{
    // The catalogue is asked for again before each line dialog opens. A UserError's own text is
    // replaced by the fixed message.
    try {
        orders.load();
    } catch (const UserError&) {
        inform(QStringLiteral("数据提取错误,可能没有工序基本信息。"));
        return false;
    }
    if (orders.orders().isEmpty()) {
        inform(QStringLiteral("没有工序信息,请在工序基本信息中增加。"));
        return false;
    }
    return true;
}

} // namespace

// ---- 模板类型 ---------------------------------------------------------------

TfrmAddNdx::TfrmAddNdx(const TemplateHead& head, QWidget* parent)
    : QDialog(parent)
    , m_head(head)
{
    setObjectName(QStringLiteral("frmAddNdx"));
    setWindowTitle(QStringLiteral("模板类型"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtUserCode = new QLineEdit(head.code.trimmed(), this);
    edtName = new QLineEdit(head.name.trimmed(), this);
    for (QLineEdit* e : {edtUserCode, edtName})
        e->setMaxLength(50);
    cbDisabled = new QCheckBox(QStringLiteral("禁用"), this);
    cbDisabled->setChecked(!head.inUse);
    form->addRow(QStringLiteral("编码"), edtUserCode);
    form->addRow(QStringLiteral("名称"), edtName);
    form->addRow(QString(), cbDisabled);
    layout->addLayout(form);
    addOkCancel(*this, layout);
    connect(edtUserCode, &QLineEdit::returnPressed, edtName, qOverload<>(&QWidget::setFocus));
}

// QDialog routes accept() and reject() through done(), so returning early keeps the dialog open.
// Cancelling skips the name test, and a blank code is accepted.
void TfrmAddNdx::done(int result)
{
    if (result == Accepted && edtName->text().trimmed().isEmpty()) {
        inform(QStringLiteral("请录入类型名称。"));
        return;
    }
    QDialog::done(result);
}

TemplateHead TfrmAddNdx::head() const
{
    // Starting from the head passed in keeps what the dialog doesn't show, such as the id that
    // tells a later save which head to change.
    TemplateHead h = m_head;
    h.code = edtUserCode->text().trimmed();
    h.name = edtName->text().trimmed();
    h.inUse = !cbDisabled->isChecked();
    return h;
}

// ---- 增加模板明细 -----------------------------------------------------------

TfrmAddDetail::TfrmAddDetail(client::TdmClient& dm, const QString& headName, const TemplateLine& line, const QList<WorkOrder>& orders,
                             bool entering, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_orders(orders)
    , m_line(line)
{
    setObjectName(QStringLiteral("frmAddDetail"));
    setWindowTitle(QStringLiteral("增加模板明细"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("模板:") + headName, this));
    auto* form = new QFormLayout;
    edtEmployee = new QLineEdit(line.employeeName, this);
    edtEmployee->setReadOnly(true);
    auto* pick = new QPushButton(QStringLiteral("…"), this);
    auto* employeeRow = new QHBoxLayout;
    employeeRow->addWidget(edtEmployee);
    employeeRow->addWidget(pick);
    form->addRow(QStringLiteral("员工姓名"), employeeRow);
    cobKind = new QComboBox(this);
    cobOrder = new QComboBox(this);
    form->addRow(QStringLiteral("工种名称"), cobKind);
    form->addRow(QStringLiteral("工序名称"), cobOrder);
    edtCost = new QLineEdit(this);
    edtCost->setReadOnly(true);
    edtQty = new QLineEdit(RoundTo4Str(line.quantity), this);
    edtTotal = new QLineEdit(this);
    edtTotal->setReadOnly(true);
    form->addRow(QStringLiteral("单件工价"), edtCost);
    form->addRow(QStringLiteral("计件数量"), edtQty);
    form->addRow(QStringLiteral("合计金额"), edtTotal);
    cbDisabled = new QCheckBox(QStringLiteral("禁用"), this);
    cbDisabled->setChecked(!line.inUse);
    // Hiding the tick doesn't drop it: done() still reads it, so the line keeps the inUse it came
    // with.
    cbDisabled->setVisible(!entering);
    form->addRow(QString(), cbDisabled);
    layout->addLayout(form);
    addOkCancel(*this, layout);
    // The kinds are taken from the orders: findData lets each kindId in once, at its first
    // appearance, so a kind without orders isn't offered.
    for (const WorkOrder& o : m_orders)
        if (cobKind->findData(o.kindId) < 0)
            cobKind->addItem(o.kindName, o.kindId);
    if (const int k = cobKind->findData(line.kindId); k >= 0)
        cobKind->setCurrentIndex(k);
    // The order box holds only orders of the chosen kind, so the kind must be selected and this
    // run before the line's order can be looked up. A kind or order missing from the catalogue
    // leaves the first entry selected.
    kindChosen();
    if (const int o = cobOrder->findData(line.orderId); o >= 0)
        cobOrder->setCurrentIndex(o);
    // Takes the price from the catalogue, so an existing line's own cost isn't shown and OK stores
    // the catalogue's price instead.
    orderChosen();
    // Connected after the boxes are set, so filling them doesn't start these handlers early.
    connect(pick, &QPushButton::clicked, this, &TfrmAddDetail::pickEmployee);
    connect(cobKind, &QComboBox::currentIndexChanged, this, &TfrmAddDetail::kindChosen);
    connect(cobOrder, &QComboBox::currentIndexChanged, this, &TfrmAddDetail::orderChosen);
    // editingFinished doesn't come at each keystroke, so the total can lag behind the typing;
    // done() works it out again.
    connect(edtQty, &QLineEdit::editingFinished, this, [this] {
        if (StrToFloat4(edtCost->text()) == 0)
            inform(QStringLiteral("单件工价为0，总价为0。"));
        showAmount();
    });
}

void TfrmAddDetail::kindChosen()
{
    // Clearing and refilling moves the current index and would run orderChosen on a half-filled
    // box. With signals blocked it runs once, by the call at the end.
    const QSignalBlocker block(cobOrder);
    cobOrder->clear();
    for (const WorkOrder& o : m_orders)
        if (o.kindId == cobKind->currentData().toLongLong())
            cobOrder->addItem(o.name, o.id);
    orderChosen();
}

void TfrmAddDetail::orderChosen()
{
    const auto it = std::find_if(m_orders.cbegin(), m_orders.cend(),
                                 [&](const WorkOrder& o) { return o.id == cobOrder->currentData().toLongLong(); });
    // When no order matches, as with an empty order box, the price is blanked rather than left at
    // the previous order's.
    edtCost->setText(it == m_orders.cend() ? QString() : QString::number(StrToFloat4(it->cost), 'f', 4));
    showAmount();
}

// Works from the text of both boxes, so the price counts at two decimals although its box shows
// four: 1.2340 counts as 1.23, and 10 pieces show 12.30.
void TfrmAddDetail::showAmount()
{
    // The quantity at two decimals times the price at two, as the amount box shows it.
    edtTotal->setText(QString::number(StrToMoney(edtQty->text()) * StrToMoney(edtCost->text()), 'f', 2));
}

void TfrmAddDetail::pickEmployee()
{
    PickedRecord employee;
    if (!pickRecord(m_dm, u'E', employee, this))
        return;
    // The employee goes into m_line at once, not at OK, because the box shows only the name and
    // couldn't give back the id and code.
    m_line.employeeId = employee.id;
    m_line.employeeCode = employee.code;
    m_line.employeeName = employee.name;
    edtEmployee->setText(employee.name);
}

void TfrmAddDetail::done(int result)
{
    if (result == Accepted) {
        // The quantity may have changed since the total was last shown, and the zero test below
        // reads the total's text.
        showAmount();
        // Testing the total refuses a zero price and a zero quantity alike, and also a product
        // that rounds to nothing: 0.01 pieces at 0.30 show 0.00.
        if (m_line.employeeId.isEmpty() || cobOrder->currentIndex() < 0 || edtQty->text().trimmed().isEmpty()
            || StrToMoney(edtTotal->text()) == 0) {
            inform(QStringLiteral("请选择员工、工序或填写数量。"));
            edtEmployee->setFocus();
            return;
        }
        // These fields are taken over only once the checks have passed, so line() holds the full
        // result only after Accepted. The price is stored as its box shows it, at four decimals.
        m_line.kindId = cobKind->currentData().toLongLong();
        m_line.kindName = cobKind->currentText().trimmed();
        m_line.orderId = cobOrder->currentData().toLongLong();
        m_line.orderName = cobOrder->currentText().trimmed();
        m_line.cost = StrToFloat4(edtCost->text());
        m_line.quantity = StrToFloat4(edtQty->text());
        m_line.inUse = !cbDisabled->isChecked();
    }
    QDialog::done(result);
}

// ---- 计件工资模板维护 -------------------------------------------------------

TfrmWorkOrderTemplate::TfrmWorkOrderTemplate(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_templates(services(), u'A')
    , m_orders(services())
{
    setObjectName(QStringLiteral("frmWorkOrderTemplate"));
    setWindowTitle(QStringLiteral("计件工资模板维护"));
    SetTitle(QStringLiteral("计 件 工 资 模 板 维 护"));
    // Qt deletes the window after it closes, so a pointer to it, such as the one
    // ShowWorkOrderTemplate returns, must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(pnlEntry);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("模板类型"), pnlEntry));
    HeadGrid = readOnlyTable(pnlEntry, QStringLiteral("HeadGrid"),
                             {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("在用标志")});
    left->addWidget(HeadGrid);
    auto* headButtons = new QHBoxLayout;
    btnAddHead = addRowButton(headButtons, pnlEntry, QStringLiteral("增加"));
    btnModifyHead = addRowButton(headButtons, pnlEntry, QStringLiteral("修改"));
    btnDeleteHead = addRowButton(headButtons, pnlEntry, QStringLiteral("删除"));
    left->addLayout(headButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("模板内容"), pnlEntry));
    LineGrid = readOnlyTable(pnlEntry, QStringLiteral("LineGrid"),
                             {QStringLiteral("序号"), QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("工种"),
                              QStringLiteral("工序"), QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("金额"),
                              QStringLiteral("在用标志")});
    right->addWidget(LineGrid);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addStretch();
    btnAdd = addRowButton(lineButtons, pnlEntry, QStringLiteral("增加(&A)"));
    btnModify = addRowButton(lineButtons, pnlEntry, QStringLiteral("修改(&M)"));
    btnDelete = addRowButton(lineButtons, pnlEntry, QStringLiteral("删除(&D)"));
    btnPrint = addRowButton(lineButtons, pnlEntry, QStringLiteral("打印(&P)"));
    btnHelp = addRowButton(lineButtons, pnlEntry, QStringLiteral("帮助(&H)"));
    btnExit = addRowButton(lineButtons, pnlEntry, QStringLiteral("退出(&X)"));
    right->addLayout(lineButtons);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    connect(btnAddHead, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::addHead);
    connect(btnModifyHead, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::modifyHead);
    connect(btnDeleteHead, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::deleteHead);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::addLine);
    connect(btnModify, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::modifyLine);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::deleteLine);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmWorkOrderTemplate::printLines);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("计件工资模板"))); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Raised whenever the current cell moves, by mouse, keyboard or code, which is why loadHeads
    // blocks the grid's signals while it refills.
    connect(HeadGrid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { loadLines(); });
    connect(HeadGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { row < m_templates.heads().size() ? modifyHead() : addHead(); });
    connect(LineGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { row < m_templates.lines().size() ? modifyLine() : addLine(); });
    // Comes last because it fills both grids, the lines through loadLines.
    loadHeads();
}

// The pointer leads into the list held by m_templates, so it must not be used after the heads are
// reloaded. Null means that no row, or a padding row, is current.
const TemplateHead* TfrmWorkOrderTemplate::currentHead() const
{
    const int row = HeadGrid->currentRow();
    return row >= 0 && row < m_templates.heads().size() ? &m_templates.heads().at(row) : nullptr;
}

void TfrmWorkOrderTemplate::loadHeads(qint64 select)
{
    m_templates.loadHeads();
    const QList<TemplateHead>& heads = m_templates.heads();
    const QSignalBlocker block(HeadGrid);
    HeadGrid->clearContents();
    HeadGrid->setRowCount(std::max(kMinimumRows, int(heads.size()) + 1));
    // The first head is the fallback when select matches none, as after a deletion; -1 leaves no
    // row current when there are no heads.
    int chosen = heads.isEmpty() ? -1 : 0;
    for (int r = 0; r < heads.size(); ++r) {
        setCells(*HeadGrid, r, {heads.at(r).code, heads.at(r).name, statusText(heads.at(r).inUse)}, !heads.at(r).inUse);
        if (heads.at(r).id == select)
            chosen = r;
    }
    HeadGrid->setCurrentCell(chosen, 0);
    // The blocked signals keep setCurrentCell from loading the lines, so this call does it, once
    // per reload.
    loadLines();
}

// Reads the current head's lines, asking with id 0 when there is none, and makes the line whose
// rec equals select current. Callers pass the rec that saveLine returned, so an added or changed
// line ends up selected.
void TfrmWorkOrderTemplate::loadLines(qint64 select)
{
    const TemplateHead* head = currentHead();
    m_templates.loadLines(head ? head->id : 0);
    fillLineGrid(*LineGrid, m_templates.lines(), true);
    for (int r = 0; r < m_templates.lines().size(); ++r)
        if (m_templates.lines().at(r).rec == select)
            LineGrid->setCurrentCell(r, 0);
}

void TfrmWorkOrderTemplate::addHead()
{
    TfrmAddNdx dialog(TemplateHead{}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A negative result counts as failure and leaves the grid as it is; otherwise the returned id
    // selects the saved head after the reload.
    if (const qint64 id = m_templates.saveHead(u'A', dialog.head()); id >= 0)
        loadHeads(id);
}

void TfrmWorkOrderTemplate::modifyHead()
{
    const TemplateHead* head = currentHead();
    if (!head) {
        inform(QStringLiteral("请选择您要修改的数据。"));
        return;
    }
    TfrmAddNdx dialog(*head, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const qint64 id = m_templates.saveHead(u'M', dialog.head()); id >= 0)
        loadHeads(id);
}

void TfrmWorkOrderTemplate::deleteHead()
{
    const TemplateHead* head = currentHead();
    if (!head) {
        inform(QStringLiteral("请选择您要删除的数据。"));
        return;
    }
    if (!confirmed(QStringLiteral("您确定要删除类型[%1]吗?").arg(head->name)))
        return;
    if (m_templates.saveHead(u'D', *head) >= 0)
        loadHeads();
}

// Needs a current head, because its name is read without a null test; both callers check first.
// line is replaced only when the dialog is accepted.
bool TfrmWorkOrderTemplate::editLine(TemplateLine& line)
{
    if (!catalogueReady(m_orders))
        return false;
    // Passing false for entering keeps the 禁用 tick visible, so a template line can be disabled
    // here.
    TfrmAddDetail dialog(services().dataModule(), currentHead()->name, line, m_orders.orders(), false, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    line = dialog.line();
    return true;
}

void TfrmWorkOrderTemplate::addLine()
{
    const TemplateHead* head = currentHead();
    if (!head) {
        inform(QStringLiteral("请先选择一种类型，如果没有，请先添加类型。"));
        return;
    }
    const int row = LineGrid->currentRow();
    // The current line serves as the pattern for the new one. Its rec is cleared and the head set
    // below, so the copy doesn't go on carrying the old line's rec.
    TemplateLine line = row >= 0 && row < m_templates.lines().size() ? m_templates.lines().at(row) : TemplateLine{};
    line.rec = 0;
    line.head = head->id;
    // The dialog refuses a zero total, so a blank start line begins with one piece.
    if (line.quantity == 0)
        line.quantity = 1;
    if (!editLine(line))
        return;
    // A new line has no row of its own to leave out, hence -1. A twin is not saved; its row is
    // selected so that its quantity can be changed instead.
    if (const int twin = m_templates.twinOf(line, -1); twin >= 0) {
        inform(QStringLiteral("您录入了重复的数据，如果需要改变数量，请选择更改。"));
        LineGrid->setCurrentCell(twin, 0);
        return;
    }
    if (const qint64 rec = m_templates.saveLine(u'A', line); rec >= 0)
        loadLines(rec);
}

void TfrmWorkOrderTemplate::modifyLine()
{
    const int row = LineGrid->currentRow();
    if (!currentHead() || row < 0 || row >= m_templates.lines().size()) {
        inform(QStringLiteral("请选择您要修改的明细内容。"));
        return;
    }
    TemplateLine line = m_templates.lines().at(row);
    if (!editLine(line))
        return;
    // Passing the line's own row keeps it from counting as its own twin when, say, only the
    // quantity was changed.
    if (const int twin = m_templates.twinOf(line, row); twin >= 0) {
        inform(QStringLiteral("您录入了重复的数据。"));
        LineGrid->setCurrentCell(twin, 0);
        return;
    }
    if (const qint64 rec = m_templates.saveLine(u'M', line); rec >= 0)
        loadLines(rec);
}

void TfrmWorkOrderTemplate::deleteLine()
{
    const int row = LineGrid->currentRow();
    if (row < 0 || row >= m_templates.lines().size()) {
        inform(QStringLiteral("请选择您要删除的数据。"));
        return;
    }
    if (!confirmed(QStringLiteral("您确定要删除选中的数据吗?")))
        return;
    if (m_templates.saveLine(u'D', m_templates.lines().at(row)) >= 0)
        loadLines();
}

void TfrmWorkOrderTemplate::printLines()
{
    if (m_templates.lines().isEmpty()) {
        inform(QStringLiteral("没有可以打印的数据。"));
        return;
    }
    try {
        const QString kind = currentHead() ? currentHead()->name : QString();
        forms::SetPrintHead(2,
                            {{QStringLiteral("标题"), 8, QStringLiteral("工序摸板")}, {QStringLiteral("类型"), qint32(kind.size()), kind}});
        // The line count keeps the blank padding rows out of the printed table. Head and body are
        // handed over before PrintReport, which receives neither as an argument.
        forms::PrintBodyFromStringGrid(PrintedTable(*LineGrid, {}, int(m_templates.lines().size())));
        forms::PrintReport(QStringLiteral("计件工资摸板设置"));
    } catch (const UserError& e) {
        inform(e.message());
    }
}

void TfrmWorkOrderTemplate::closeEvent(QCloseEvent* e)
{
    writePayrollLog(services().dataModule(), QStringLiteral("退出计件工资模板维护!"));
    TfrmMDIParent::closeEvent(e);
}

TfrmWorkOrderTemplate* ShowWorkOrderTemplate(client::TdmClient& dm)
{
    auto* window = new TfrmWorkOrderTemplate(dm);
    writePayrollLog(dm, QStringLiteral("进入计件工资模板维护!"));
    forms::ShowMdiChild(window);
    return window;
}

// ---- 计件工资模板查询 -------------------------------------------------------

TfrmWorkOrderTemplateQuery::TfrmWorkOrderTemplateQuery(client::TdmClient& dm, const QString& productionDate, const QString& first,
                                                       const QString& last, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_services(dm)
    , m_templates(m_services, u'U')
    , m_orders(m_services)
    , m_first(first)
    , m_last(last)
{
    setObjectName(QStringLiteral("frmWorkOrderTemplateQuery"));
    setWindowTitle(QStringLiteral("计件工资模板查询"));
    resize(744, 513);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("计 件 工 资 模 板 "), this));
    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("生产日期"), this));
    dtDate = new QDateEdit(this);
    dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Expects the form yyyy-MM-dd; QDateEdit ignores an invalid date and keeps the one it has.
    dtDate->setDate(QDate::fromString(productionDate, Qt::ISODate));
    date->addWidget(dtDate);
    date->addStretch();
    layout->addLayout(date);
    auto* grids = new QHBoxLayout;
    HeadGrid = readOnlyTable(this, QStringLiteral("HeadGrid"), {QStringLiteral("编号"), QStringLiteral("名称")});
    LineGrid = readOnlyTable(this, QStringLiteral("LineGrid"),
                             {QStringLiteral("序号"), QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("工种"),
                              QStringLiteral("工序"), QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("金额")});
    // Allows editing in place. In filled rows setCells makes the items read-only, and fillLines
    // opens the quantity again.
    LineGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grids->addWidget(HeadGrid, 1);
    grids->addWidget(LineGrid, 3);
    layout->addLayout(grids);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdd = addRowButton(buttons, this, QStringLiteral("增加(&A)"));
    btnModify = addRowButton(buttons, this, QStringLiteral("修改(&M)"));
    btnDelete = addRowButton(buttons, this, QStringLiteral("删除(&D)"));
    btnOK = addRowButton(buttons, this, QStringLiteral("确定(&O)"));
    btnCancel = addRowButton(buttons, this, QStringLiteral("取消(&C)"));
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmWorkOrderTemplateQuery::addLine);
    connect(btnModify, &QPushButton::clicked, this, &TfrmWorkOrderTemplateQuery::modifyLine);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmWorkOrderTemplateQuery::deleteLine);
    connect(btnOK, &QPushButton::clicked, this, &TfrmWorkOrderTemplateQuery::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // setCurrentCell doesn't raise cellClicked, so showHead can't start itself. A click on the
    // head already shown reloads its lines too.
    connect(HeadGrid, &QTableWidget::cellClicked, this, [this](int row, int) { showHead(row); });
    // A double-click on a quantity starts the in-place editor, so it must not open the dialog as
    // well.
    connect(LineGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (row >= m_templates.lines().size())
            addLine();
        else if (column != lcQty)
            modifyLine();
    });
    connect(LineGrid, &QTableWidget::cellChanged, this, &TfrmWorkOrderTemplateQuery::quantityEdited);
    // On failure the grids stay empty; EnterPieceWorkFromTemplate tests hasHeads() before it shows
    // the window.
    if (!m_templates.loadHeads())
        return;
    const QList<TemplateHead>& heads = m_templates.heads();
    HeadGrid->setRowCount(std::max(kMinimumRows, int(heads.size()) + 1));
    for (int r = 0; r < heads.size(); ++r)
        setCells(*HeadGrid, r, {heads.at(r).code, heads.at(r).name}, false);
    showHead(0);
}

// m_head is an index into heads(), set only here and -1 until a head has been shown. A click on a
// padding row keeps the earlier head and its lines.
void TfrmWorkOrderTemplateQuery::showHead(int row)
{
    if (row < 0 || row >= m_templates.heads().size())
        return;
    m_head = row;
    HeadGrid->setCurrentCell(row, 0);
    m_templates.loadLines(m_templates.heads().at(row).id); // what was changed on the lines shown is dropped
    fillLines();
}

void TfrmWorkOrderTemplateQuery::fillLines()
{
    // The items and flags set here raise cellChanged. Without the flag, quantityEdited would run
    // as soon as a quantity is written, before the amount cell to its right exists.
    m_filling = true;
    fillLineGrid(*LineGrid, m_templates.lines(), false);
    for (int r = 0; r < m_templates.lines().size(); ++r)
        LineGrid->item(r, lcQty)->setFlags(LineGrid->item(r, lcQty)->flags() | Qt::ItemIsEditable);
    m_filling = false;
}

void TfrmWorkOrderTemplateQuery::quantityEdited(int row, int column)
{
    // Padding cells have no item and can be typed into, but they stand for no line, so such edits
    // are ignored.
    if (m_filling || column != lcQty || row >= m_templates.lines().size())
        return;
    // A reference into the list itself, so the new quantity is part of what btnOkClick enters.
    TemplateLine& line = m_templates.lines()[row];
    line.quantity = StrToMoney(LineGrid->item(row, lcQty)->text());
    // Typing 0 brings the message and then a quantity of 1, from which the amount is worked out.
    if (line.quantity == 0) {
        inform(QStringLiteral("数量不能为0"));
        line.quantity = 1;
    }
    // setText raises cellChanged again; the flag stops this method from calling itself.
    m_filling = true;
    LineGrid->item(row, lcQty)->setText(RoundTo4Str(line.quantity));
    LineGrid->item(row, lcTotal)->setText(RoundTo4Str(line.amount()));
    m_filling = false;
}

void TfrmWorkOrderTemplateQuery::addLine()
{
    if (m_head < 0) {
        inform(QStringLiteral("请先选择一种类型，如果没有，请先添加类型。"));
        return;
    }
    if (!catalogueReady(m_orders))
        return;
    const int row = LineGrid->currentRow();
    TemplateLine line = row >= 0 && row < m_templates.lines().size() ? m_templates.lines().at(row) : TemplateLine{};
    if (line.quantity == 0)
        line.quantity = 1;
    // Passing true for entering hides the 禁用 tick.
    TfrmAddDetail dialog(m_dm, m_templates.heads().at(m_head).name, line, m_orders.orders(), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TemplateLine added = dialog.line();
    if (const int twin = m_templates.twinOf(added, -1); twin >= 0) {
        inform(QStringLiteral("您录入了重复的数据，如果需要改变数量，请选择更改。"));
        LineGrid->setCurrentCell(twin, 0);
        return;
    }
    added.head = m_templates.heads().at(m_head).id;
    added.rec = 1;
    // The line is added in memory only: clicking a head drops it, and it is handed over only
    // through btnOkClick.
    m_templates.lines().append(added);
    fillLines();
}

void TfrmWorkOrderTemplateQuery::modifyLine()
{
    const int row = LineGrid->currentRow();
    if (row < 0 || row >= m_templates.lines().size()) {
        inform(QStringLiteral("请选择您要修改的明细内容"));
        return;
    }
    if (!catalogueReady(m_orders))
        return;
    // m_head is used without a test because this window gets its lines from showHead, which sets
    // it first, or from addLine, which tests it.
    TfrmAddDetail dialog(m_dm, m_templates.heads().at(m_head).name, m_templates.lines().at(row), m_orders.orders(), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TemplateLine changed = dialog.line();
    if (const int twin = m_templates.twinOf(changed, row); twin >= 0) {
        inform(QStringLiteral("修改后的数据和已有的数据重复"));
        LineGrid->setCurrentCell(twin, 0);
        return;
    }
    m_templates.lines()[row] = changed;
    fillLines();
}

void TfrmWorkOrderTemplateQuery::deleteLine()
{
    const int row = LineGrid->currentRow();
    if (row < 0 || row >= m_templates.lines().size()) {
        inform(QStringLiteral("请选择您要删除的数据。"));
        return;
    }
    // Takes the line out of this entry only; saveLine isn't called, so no deletion is requested
    // for the template. fillLines then renumbers the rest.
    m_templates.lines().removeAt(row);
    fillLines();
}

void TfrmWorkOrderTemplateQuery::btnOkClick()
{
    // Success closes the window. After a failure it stays open with the grid redrawn from the
    // list, so the user can change the lines and press OK again.
    if (m_templates.enter(dtDate->date().toString(Qt::ISODate), m_first, m_last))
        accept();
    else
        fillLines();
}

bool EnterPieceWorkFromTemplate(client::TdmClient& dm, const QString& date, const QString& first, const QString& last, QWidget* parent)
{
    TfrmWorkOrderTemplateQuery window(dm, date, first, last, parent);
    // With no heads the window is never shown, and the caller gets false, the same as after a
    // cancel.
    if (!window.hasHeads())
        return false;
    return window.exec() == QDialog::Accepted;
}

} // namespace ledra::payroll
