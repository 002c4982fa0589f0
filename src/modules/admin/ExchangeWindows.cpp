/*
 * Builds the dialogs that move store packages, bill text files and invoice lists in and out of the
 * account set, and passes their input to logic objects that do the actual work. Each window asks
 * its questions through function members such as chooseFile, askDates or pickRecord, set in the
 * constructor, so the click handlers deal only with the answer or its absence. The list windows
 * copy the logic object's list into a grid row by row, which makes a grid row number an index into
 * that list. The entry routines at the end create a window on the stack and run it modally; some
 * ask for conditions first and show nothing when that is cancelled.
 */
#include "modules/admin/ExchangeWindows.h"
#include "modules/admin/AdminWidgets.h"

#include "common/format/FileRoutines.h"
#include "common/misc/CellGridRoutines.h"
#include "forms/base/ToolButtons.h"
#include "forms/base/Tqmxcwform.h"
#include "forms/print/FormPrint.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::admin {
namespace {

const QString kPackageFilter = QStringLiteral("数据包文件 (*.pak);;所有文件 (*.*)");
const QString kTextFilter = QStringLiteral("Text files (*.txt *.TXT)");

// Makes a function that runs a file dialog with the given filter and suffix and returns the chosen
// path. On cancel it returns a null string, which callers test for. Filter and suffix are captured
// by value, because the function is kept long after this call has returned.
ChooseFile fileDialog(QWidget* parent, const QString& filter, const QString& suffix)
{
    return [parent, filter, suffix](const QString& current, bool save) {
        QFileDialog dialog(parent, QString(), current, filter);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Added by the dialog to a typed name that has no extension: with "pak", "store1" becomes
        // "store1.pak". An empty suffix adds nothing.
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(current);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
    };
}

// The date range dialog (text no. 1229 as its title).
AskDates dateDialog(client::TdmClient& dm, QWidget* parent)
{
    // The returned function keeps a reference to dm and the parent pointer, so both must live as
    // long as it may be called. Cancel gives nullopt, otherwise both dates come back as
    // "yyyy-MM-dd" text.
    return [&dm, parent]() -> std::optional<std::pair<QString, QString>> {
        QDialog d(parent);
        d.setWindowTitle(dm.GetLibString(1229));
        auto* form = new QFormLayout(&d);
        // The first day of the current month: on the 17th this adds 1 - 17 = -16 days.
        auto* begin = new QDateEdit(QDate::currentDate().addDays(1 - QDate::currentDate().day()), &d);
        auto* end = new QDateEdit(QDate::currentDate(), &d);
        for (QDateEdit* e : {begin, end}) {
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        }
        form->addRow(QStringLiteral("开始日期"), begin);
        form->addRow(QStringLiteral("结束日期"), end);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        form->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{begin->date().toString(Qt::ISODate), end->date().toString(Qt::ISODate)};
    };
}

// Runs the record picker for a kind letter and takes the first record of its answer. With nothing
// picked the result is an empty PickedRecord, so callers have to test id before they use the rest.
PickedRecord pickByLetter(QChar letter, const QString& caption)
{
    const QVariantList picked =
        client::runAreaRoutine(QStringLiteral("SelectBaseByLetter"), {QString(letter), QStringLiteral("~")}, caption).toList();
    if (picked.isEmpty())
        return {};
    const QVariantMap m = picked.first().toMap();
    return {m.value(QStringLiteral("TypeID")).toString(), m.value(QStringLiteral("FullName")).toString(),
            m.value(QStringLiteral("UserCode")).toString()};
}

// The same for a numeric kind, with an options value that goes to the picker unchanged. Here too
// an empty id means that nothing was picked.
PickedRecord pickByKind(int kind, int options, const QString& caption)
{
    const QVariantList picked =
        client::runAreaRoutine(QStringLiteral("SelectBase"), {kind, QStringLiteral("~"), QString(), options}, caption).toList();
    if (picked.isEmpty())
        return {};
    const QVariantMap m = picked.first().toMap();
    return {m.value(QStringLiteral("TypeID")).toString(), m.value(QStringLiteral("FullName")).toString(),
            m.value(QStringLiteral("UserCode")).toString()};
}

QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& headings)
{
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

// The row must exist already, so callers set the row count first. The table owns the items and
// deletes the one a new item replaces, which lets a refill run over old rows without clearing
// them.
void setRow(QTableWidget* grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// Adds the path line with its "..." button and returns the edit. The browse function may use the
// member this result is assigned to, since it runs only on a click, after the assignment. The
// panel is the context of the connection, which therefore ends with it.
QLineEdit* pathRow(QWidget* panel, QVBoxLayout* layout, const QString& path, const std::function<void()>& browse)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(path, panel);
    edit->setObjectName(QStringLiteral("edtPath"));
    auto* more = new QPushButton(QStringLiteral("..."), panel);
    more->setObjectName(QStringLiteral("btnBrowse"));
    QObject::connect(more, &QPushButton::clicked, panel, browse);
    row->addWidget(edit);
    row->addWidget(more);
    layout->addLayout(row);
    return edit;
}

// The print menu of a list window: the grid's rows as the print body.
void addPrintButton(forms::TfrmDialogParent& window, QWidget* panel, QLayout* layout)
{
    auto* print = new QToolButton(panel);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setText(QStringLiteral("打印"));
    layout->addWidget(print);
    forms::attachPrintMenu(print, window);
}

} // namespace

// Hands the rows of the grid that printedGrid() names to the print body. The three template
// methods call it first, so each edit, preview or print works on the rows as they stand at that
// moment.
void ExchangeListWindow::fillPrintBody() const
{
    forms::PrintBodyFromTable(*printedGrid());
}

// The body is filled before the base class takes over; in the other order the template would work
// on the rows of an earlier fill.
void ExchangeListWindow::TemplateEdit(const QString& title, int unused)
{
    fillPrintBody();
    TfrmDialogParent::TemplateEdit(title, unused);
}

void ExchangeListWindow::TemplatePreview(const QString& title)
{
    fillPrintBody();
    TfrmDialogParent::TemplatePreview(title);
}

void ExchangeListWindow::TemplatePrint(const QString& title)
{
    fillPrintBody();
    TfrmDialogParent::TemplatePrint(title);
}

// ---- the store ----------------------------------------------------------------------

TfrmMen::TfrmMen(client::TdmClient& dm, QChar mode, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
    , m_mode(mode)
{
    // The mode letter decides everything that differs below: 'T' builds the receiving window, any
    // other letter the carry-over window with its choice between posted bills and drafts.
    const bool receiving = mode == u'T';
    setObjectName(QStringLiteral("frmMen"));
    const QString title = receiving ? QStringLiteral("接收总公司数据") : QStringLiteral("数据结存");
    setWindowTitle(title);
    SetTitle(title);
    chooseFile = fileDialog(this, kPackageFilter, QStringLiteral("pak"));
    askDates = dateDialog(dm, this);
    auto* layout = new QVBoxLayout(pnlEntry);
    if (receiving) {
        layout->addWidget(new QLabel(QStringLiteral("此功能将总公司传来的基本信息、库存数量和系统配置装入门店账套,"), pnlEntry));
        layout->addWidget(new QLabel(QStringLiteral("然后门店中的基本信息、库存数量和系统配置就同总公司保持一致。"), pnlEntry));
    }
    m_path = pathRow(pnlEntry, layout, StoreExchange::storePackage(receiving), [this, receiving] {
        // Receiving opens an existing package, the other direction names one to write, hence the
        // negated flag. A cancelled dialog leaves the path as it was.
        const QString chosen = chooseFile(m_path->text(), !receiving);
        if (!chosen.isEmpty())
            m_path->setText(chosen);
    });
    auto* buttons = new QHBoxLayout(pnlBottom);
    if (receiving) {
        connect(addButton(pnlBottom, buttons, dm.GetLibString(3387), QStringLiteral("btnReceive")), &QPushButton::clicked, this,
                &TfrmMen::btnReceiveClick);
    } else {
        // Both radio buttons have pnlEntry as parent, so Qt makes them exclude each other without
        // a button group. m_drafts is created in this branch only, which is why btnSettleClick
        // tests the pointer before it reads the choice.
        auto* posted = new QRadioButton(QStringLiteral("导出已过账单据"), pnlEntry);
        posted->setObjectName(QStringLiteral("rdoVoucher2"));
        posted->setChecked(true);
        m_drafts = new QRadioButton(QStringLiteral("导出草稿单据"), pnlEntry);
        m_drafts->setObjectName(QStringLiteral("rdoDraft2"));
        layout->addWidget(posted);
        layout->addWidget(m_drafts);
        connect(addButton(pnlBottom, buttons, dm.GetLibString(3388), QStringLiteral("btnSettle")), &QPushButton::clicked, this,
                &TfrmMen::btnSettleClick);
    }
    connect(addButton(pnlBottom, buttons, QStringLiteral("关闭"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Finds a button by its object name. The result is null when this mode has no such button, for
// example "btnSettle" in the receiving window.
QPushButton* TfrmMen::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// The window closes only when the package was taken in; after a failure it stays open with the
// path kept for another try.
void TfrmMen::btnReceiveClick()
{
    if (m_logic.receive(m_path->text()))
        accept();
}

// Checks the path before it asks for the dates, so nobody fills in a date range for a package
// without a name. A cancelled date dialog ends the run with the window still open, and only a
// successful carry-over closes it.
void TfrmMen::btnSettleClick()
{
    if (m_path->text().trimmed().isEmpty()) {
        forms::ShowMsg(QStringLiteral("请输入数据包存放位置和名称。"), {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    const auto dates = askDates();
    if (!dates)
        return;
    if (m_logic.carryOver(m_path->text(), m_drafts && m_drafts->isChecked(), dates->first, dates->second))
        accept();
}

// ---- the head office ------------------------------------------------------------------

TfrmExportDataForMen::TfrmExportDataForMen(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmExportDataForMen"));
    setWindowTitle(QStringLiteral("为门店生成数据包"));
    SetTitle(QStringLiteral("为门店生成数据包"));
    chooseFile = fileDialog(this, kPackageFilter, QStringLiteral("pak"));
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("此功能把本账套中的基本信息、库存数量和系统配置生成一个文件,供门店使用"), pnlEntry));
    layout->addWidget(new QLabel(QStringLiteral("请输入文件的存放位置和名称"), pnlEntry));
    // Always a save dialog here, since this window only writes a package. The path starts with the
    // default of headOfficePackage().
    m_path = pathRow(pnlEntry, layout, StoreExchange::headOfficePackage(), [this] {
        const QString chosen = chooseFile(m_path->text(), true);
        if (!chosen.isEmpty())
            m_path->setText(chosen);
    });
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定"), QStringLiteral("btnOk")), &QPushButton::clicked, this,
            &TfrmExportDataForMen::btnOkClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Closes on success only, so the path can be corrected after a failure.
void TfrmExportDataForMen::btnOkClick()
{
    if (m_logic.packForStores(m_path->text()))
        accept();
}

TfrmInceptMenData::TfrmInceptMenData(client::TdmClient& dm, QWidget* parent)
    : ExchangeListWindow(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmInceptMenData"));
    setWindowTitle(QStringLiteral("门店接口"));
    SetTitle(QStringLiteral("门店接口"));
    chooseFile = fileDialog(this, kPackageFilter, QStringLiteral("pak"));
    // Asks for a warehouse, then a trading unit, then a name, and gives up at the first step that
    // is cancelled. The tuple holds them in that order, and registerClick passes them on by
    // position, so both places have to change together.
    askStore = [this, &dm]() -> std::optional<std::tuple<QString, QString, QString>> {
        const PickedRecord warehouse = pickByLetter(u'K', QStringLiteral("登记门店"));
        if (warehouse.id.isEmpty())
            return std::nullopt;
        const PickedRecord unit = pickByLetter(u'B', QStringLiteral("登记门店"));
        if (unit.id.isEmpty())
            return std::nullopt;
        bool ok = false;
        // The ok flag tells a cancelled input from an empty name confirmed with OK; the latter is
        // passed on as it is.
        const QString name = QInputDialog::getText(this, QStringLiteral("登记门店"), dm.GetLibString(1076), QLineEdit::Normal, QString(),
                                                   &ok);
        if (!ok)
            return std::nullopt;
        return std::tuple{warehouse.id, unit.id, name};
    };
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = listGrid(pnlEntry, QStringLiteral("Main_GenGrid"),
                      {QStringLiteral("行号"), QStringLiteral("网点"), QStringLiteral("仓库全名"), QStringLiteral("挂钩单位全名")});
    layout->addWidget(m_grid);
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("登记门店"), QStringLiteral("btnRegister")), &QPushButton::clicked, this,
            &TfrmInceptMenData::registerClick);
    connect(addButton(pnlBottom, buttons, QStringLiteral("装入数据"), QStringLiteral("btnLoad")), &QPushButton::clicked, this,
            &TfrmInceptMenData::loadClick);
    addPrintButton(*this, pnlBottom, buttons);
    addHelpButton(pnlBottom, buttons, QStringLiteral("门店管理"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("关闭"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
    // The stores have to be loaded before the grid is filled, as fillGrid only copies what the
    // logic object holds.
    m_logic.loadStores();
    fillGrid();
}

// Keeps row r of the grid equal to stores.at(r), which loadClick relies on to find the store of
// the current row. The number shown is r + 1. The print body is renewed along with the grid.
void TfrmInceptMenData::fillGrid()
{
    m_grid->setRowCount(int(m_logic.stores.size()));
    for (int r = 0; r < m_logic.stores.size(); ++r) {
        const RegisteredStore& s = m_logic.stores.at(r);
        setRow(m_grid, r, {QString::number(r + 1), s.name, s.warehouseName, s.unitName});
    }
    forms::PrintBodyFromTable(*m_grid);
}

// The grid is refilled only after a successful registration; a cancelled or failed one leaves the
// rows alone.
void TfrmInceptMenData::registerClick()
{
    const auto store = askStore();
    if (!store)
        return;
    if (m_logic.registerStore(std::get<0>(*store), std::get<1>(*store), std::get<2>(*store)))
        fillGrid();
}

void TfrmInceptMenData::loadClick()
{
    // currentRow() is -1 while no row is current, so a click without a chosen store does nothing.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_logic.stores.size())
        return;
    const QString chosen = chooseFile(QStringLiteral("RemoteDo.pak"), false);
    if (m_logic.loadStorePackage(m_logic.stores.at(row), chosen))
        accept();
}

// ---- the bill files -------------------------------------------------------------------

TfrmExportBillDataQuery::TfrmExportBillDataQuery(client::TdmClient& dm, const QStringList& types, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmExportBillDataQuery"));
    setWindowTitle(QStringLiteral("导出业务单据查询"));
    SetTitle(QStringLiteral("导出业务单据查询"));
    auto* form = new QFormLayout(pnlEntry);
    const QDate today = QDate::currentDate();
    // The dates are free text here, not date edits; conditions() trims them and passes them on
    // without further checks.
    beginEdit = new QLineEdit(today.addDays(1 - today.day()).toString(Qt::ISODate), pnlEntry);
    endEdit = new QLineEdit(today.toString(Qt::ISODate), pnlEntry);
    form->addRow(QStringLiteral("开始日期"), beginEdit);
    form->addRow(QStringLiteral("结束日期"), endEdit);
    m_type = new QComboBox(pnlEntry);
    m_type->setObjectName(QStringLiteral("cboType"));
    m_type->addItems(types);
    form->addRow(dm.GetLibString(1128), m_type);
    pickRecord = [](QChar letter) { return pickByLetter(letter, QStringLiteral("导出业务单据查询")); };
    // Builds one read-only edit with a picker button for each of four kinds. The pair {'B', 1072},
    // for example, gives the edit "edtB" under the caption of library text 1072. Each edit is
    // stored in m_records under its letter, where conditions() and recordEdit() look it up.
    for (const auto& [letter, caption] : {std::pair{u'B', 1072}, std::pair{u'E', 1074}, std::pair{u'D', 1071}, std::pair{u'K', 1073}}) {
        auto* row = new QHBoxLayout;
        auto* edit = new QLineEdit(pnlEntry);
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("edt%1").arg(QChar(letter)));
        auto* pick = new QPushButton(QStringLiteral("..."), pnlEntry);
        // The handler gets its own copy of the letter, as it runs long after the loop has ended.
        const QChar kind(letter);
        connect(pick, &QPushButton::clicked, this, [this, edit, kind] {
            const PickedRecord picked = pickRecord(kind);
            // A cancelled picker keeps the earlier choice.
            if (picked.id.isEmpty())
                return;
            // The edit shows the name while the id travels in the dynamic property "recordId".
            // Since the edit is read-only, typing cannot bring the two apart.
            edit->setText(picked.fullName);
            edit->setProperty("recordId", picked.id);
        });
        row->addWidget(edit);
        row->addWidget(pick);
        form->addRow(dm.GetLibString(caption), row);
        m_records.insert(kind, edit);
    }
    summaryEdit = new QLineEdit(pnlEntry);
    form->addRow(dm.GetLibString(1713), summaryEdit);
    m_drafts = new QCheckBox(QStringLiteral("导出单据包含草稿"), pnlEntry);
    form->addRow(m_drafts);
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("确定"), QStringLiteral("btnOk")), &QPushButton::clicked, this, &QDialog::accept);
    connect(addButton(pnlBottom, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Gathers the conditions from the widgets; the first two members are set by position, the others
// by name. The member note has no widget here and stays empty.
BillExportConditions TfrmExportBillDataQuery::conditions() const
{
    BillExportConditions c{beginEdit->text().trimmed(), endEdit->text().trimmed()};
    // The first entry of the type list stands for all types and becomes an empty name. An empty
    // list has index -1 and gives the same result.
    c.typeName = m_type->currentIndex() <= 0 ? QString() : m_type->currentText();
    c.withDrafts = m_drafts->isChecked();
    c.summary = summaryEdit->text().trimmed();
    // An edit that was never picked has no "recordId" property, so this yields an empty string,
    // which means no restriction. The letter must be one of the four inserted by the constructor,
    // because the looked-up pointer is used without a test.
    const auto id = [this](QChar letter) { return m_records.value(letter)->property("recordId").toString(); };
    c.unit = id(u'B');
    c.employee = id(u'E');
    c.department = id(u'D');
    c.warehouse = id(u'K');
    return c;
}

// Gives null for a letter other than the four of the constructor.
QLineEdit* TfrmExportBillDataQuery::recordEdit(QChar letter) const
{
    return m_records.value(letter, nullptr);
}

TfrmExportBillData::TfrmExportBillData(client::TdmClient& dm, QWidget* parent)
    : ExchangeListWindow(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmExportBillData"));
    setWindowTitle(dm.GetLibString(2894));
    SetTitle(dm.GetLibString(2894));
    chooseFile = fileDialog(this, kTextFilter, QString());
    // A new condition dialog is built each time, with the type names asked for again, so it opens
    // with default values and not with the previous conditions.
    askConditions = [this, &dm]() -> std::optional<BillExportConditions> {
        TfrmExportBillDataQuery query(dm, m_logic.typeNames(), this);
        if (query.exec() != QDialog::Accepted)
            return std::nullopt;
        return query.conditions();
    };
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = listGrid(pnlEntry, QStringLiteral("grdMain"),
                      {QStringLiteral("行号"), QStringLiteral("是否导出"), dm.GetLibString(1478), QStringLiteral("单据编号"),
                       QStringLiteral("经手人"), QStringLiteral("单位全名"), QStringLiteral("仓库全名"), QStringLiteral("部门全名"),
                       QStringLiteral("金额"), QStringLiteral("摘要"), dm.GetLibString(2892)});
    layout->addWidget(m_grid);
    // The column plays no part: a double click anywhere in a row turns its mark over.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("查询条件"), QStringLiteral("btnQuery")), &QPushButton::clicked, this,
            [this] { query(); });
    connect(addButton(pnlBottom, buttons, QStringLiteral("全部"), QStringLiteral("btnAll")), &QPushButton::clicked, this,
            [this] { markAll(true); });
    connect(addButton(pnlBottom, buttons, dm.GetLibString(1794), QStringLiteral("btnCustom1")), &QPushButton::clicked, this,
            [this] { markAll(false); });
    connect(addButton(pnlBottom, buttons, QStringLiteral("导出"), QStringLiteral("btnExport")), &QPushButton::clicked, this,
            &TfrmExportBillData::exportClick);
    addPrintButton(*this, pnlBottom, buttons);
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件\\业务单据导入导出"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Returns false only when the conditions were cancelled; the current list then stays.
// ShowExportBills uses that answer to decide whether the window opens at all.
bool TfrmExportBillData::query()
{
    const auto conditions = askConditions();
    if (!conditions)
        return false;
    m_logic.load(*conditions);
    fillGrid();
    return true;
}

// The order of the cells must match the headings given in the constructor, with the department
// before the total. Row r stays equal to bills.at(r), which toggle() needs.
void TfrmExportBillData::fillGrid()
{
    m_grid->setRowCount(int(m_logic.bills.size()));
    for (int r = 0; r < m_logic.bills.size(); ++r) {
        const ExportBill& b = m_logic.bills.at(r);
        setRow(m_grid, r,
               {QString::number(r + 1), b.marked ? QStringLiteral("√") : QString(), b.typeName, b.number, b.employee, b.unit, b.warehouse,
                b.department, b.total, b.summary, b.stateName});
    }
}

// The mark lives in the bill and the "√" is only drawn from it, so the bill is changed first and
// the grid is filled again afterwards. Rows outside the list are ignored.
void TfrmExportBillData::toggle(int row)
{
    if (row < 0 || row >= m_logic.bills.size())
        return;
    m_logic.bills[row].marked = !m_logic.bills.at(row).marked;
    fillGrid();
}

// Sets or clears the mark of every listed bill; the buttons for all and for none both end here.
void TfrmExportBillData::markAll(bool marked)
{
    for (ExportBill& b : m_logic.bills)
        b.marked = marked;
    fillGrid();
}

void TfrmExportBillData::exportClick()
{
    // Tested before the file dialog, so no file name is asked for when there is nothing to write.
    if (!m_logic.checkMarked())
        return;
    // The suggested name has no extension and the dialog adds none, because exportTo appends
    // ".txt" itself: "exportdata" ends up as "exportdata.txt".
    const QString chosen = chooseFile(GetExeDir() + QStringLiteral("/exportdata"), true);
    if (chosen.isNull())
        return; // cancelled
    m_logic.exportTo(chosen);
}

TfrmImportBillData::TfrmImportBillData(client::TdmClient& dm, QWidget* parent)
    : TfrmDialogParent(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmImportBillData"));
    setWindowTitle(QStringLiteral("导入业务单据"));
    SetTitle(QStringLiteral("导入业务单据"));
    chooseFile = fileDialog(this, kTextFilter, QString());
    pickRecord = [](int kind, int options) { return pickByKind(kind, options, QStringLiteral("导入业务单据")); };
    auto* layout = new QVBoxLayout(pnlEntry);
    // Twenty columns: the row number and the fields 1 to 19, the same span that fillRecords cuts
    // out of a record.
    QStringList recordHeadings{dm.GetLibString(1553)};
    for (int c = 1; c < 20; ++c)
        recordHeadings << QStringLiteral("字段%1").arg(c);
    m_records = listGrid(pnlEntry, QStringLiteral("grdMain"), recordHeadings);
    // Ten headings for the ten check columns, in the order of BillImport's cells. Text 1073
    // appears twice because a record can name two warehouses.
    m_check = listGrid(pnlEntry, QStringLiteral("grdExam"),
                       {dm.GetLibString(1553), dm.GetLibString(1079), dm.GetLibString(1072), dm.GetLibString(1074), dm.GetLibString(1073),
                        dm.GetLibString(1073), QStringLiteral("商品父类"), dm.GetLibString(1071), dm.GetLibString(1070),
                        QStringLiteral("检查结果")});
    // The two grids take turns in the same place: the records after opening a file, the check
    // result after an import was tried.
    m_check->hide();
    layout->addWidget(m_records);
    layout->addWidget(m_check);
    connect(m_check, &QTableWidget::cellDoubleClicked, this, &TfrmImportBillData::repairCell);
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, dm.GetLibString(3169), QStringLiteral("btnOpenFile")), &QPushButton::clicked, this,
            &TfrmImportBillData::openClick);
    connect(addButton(pnlBottom, buttons, dm.GetLibString(3110), QStringLiteral("btnImport")), &QPushButton::clicked, this,
            &TfrmImportBillData::importClick);
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件\\业务单据导入导出"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// After a cancelled dialog the records already held are simply shown again. In either case the
// view returns to the record grid, since a check result on show may belong to the file before.
void TfrmImportBillData::openClick()
{
    const QString chosen = chooseFile(GetExeDir() + QStringLiteral("/test.txt"), false);
    if (!chosen.isEmpty())
        m_logic.open(chosen);
    fillRecords();
    m_check->hide();
    m_records->show();
}

void TfrmImportBillData::fillRecords()
{
    m_records->setRowCount(int(m_logic.records.size()));
    for (int r = 0; r < m_logic.records.size(); ++r) {
        // Field 0 is not shown; the row number takes its column. A record with five fields
        // therefore fills columns 0 to 4: the number and the fields 1 to 4.
        const QStringList& f = m_logic.records.at(r).fields;
        setRow(m_records, r, QStringList{QString::number(r + 1)} + f.mid(1, 19));
    }
}

// Draws the result of the last check, with missing codes or names in yellow. Each row of cells
// must hold kCheckColumns entries, as they are read by index without a test.
void TfrmImportBillData::fillCheck()
{
    m_check->setRowCount(int(m_logic.cells.size()));
    for (int r = 0; r < m_logic.cells.size(); ++r)
        for (int c = 0; c < BillImport::kCheckColumns; ++c) {
            const BillImport::Cell& cell = m_logic.cells.at(r).at(c);
            auto* item = new QTableWidgetItem(cell.text);
            item->setBackground(cell.missing ? QColor(Qt::yellow) : QColor(Qt::white));
            m_check->setItem(r, c, item);
        }
}

void TfrmImportBillData::importClick()
{
    if (m_logic.records.isEmpty())
        return;
    // The check runs on every attempt, so repaired cells are tested again before anything is
    // imported. The user repairs yellow cells and then presses the import button once more.
    const bool passed = m_logic.check();
    fillCheck();
    m_records->hide();
    m_check->show();
    if (!passed) {
        forms::ShowMsg(QStringLiteral("存在非法数据不能导入。\r请双击黄色的单元格修改非法数据。"), {}, forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return;
    }
    m_logic.import();
}

// Opens the picker that fits the column of a yellow cell and writes the picked record back. Only
// columns 1 to 8 can be repaired; 0 is the row number and 9 the result. The bounds are tested
// before the cell is read, and they also keep the column inside the nine entries of the picker
// table.
void TfrmImportBillData::repairCell(int row, int column)
{
    if (row < 0 || row >= m_logic.cells.size() || column < 1 || column > 8 || !m_logic.cells.at(row).at(column).missing)
        return;
    // The picker of each checked column (select kind, options): accounts,
    // trading units, employees, two warehouses, goods classes, departments, goods.
    static const std::pair<int, int> pickers[] = {{0, 0}, {0, 1}, {2, 0}, {11, 1}, {10, 1}, {10, 1}, {1, 9}, {13, 1}, {1, 1}};
    // The column is the index into the table, so entry 0 is only a filler for the row number. A
    // missing employee in column 3 opens the picker with kind 11 and options 1, a missing goods
    // record in column 8 with kind 1 and options 1.
    const PickedRecord picked = pickRecord(pickers[column].first, pickers[column].second);
    if (picked.id.isEmpty())
        return;
    m_logic.repair(row, column, picked.fullName, picked.code);
    // Both grids are filled again, because a repair changes the records as well as the cells and
    // can reach other rows with the same text.
    fillCheck();
    fillRecords();
}

// ---- the tax-invoice program ---------------------------------------------------------

TfrmExportToJS::TfrmExportToJS(client::TdmClient& dm, QWidget* parent)
    : ExchangeListWindow(dm, parent)
    , m_logic(dm)
{
    setObjectName(QStringLiteral("frmExportToJS"));
    setWindowTitle(dm.GetLibString(2889) + u' ');
    SetTitle(dm.GetLibString(2889) + u' ');
    askDates = dateDialog(dm, this);
    auto* layout = new QVBoxLayout(pnlEntry);
    m_grid = listGrid(pnlEntry, QStringLiteral("GrdMain"),
                      {QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("单据编号"), dm.GetLibString(1478),
                       QStringLiteral("金额"), QStringLiteral("摘要"), QStringLiteral("经手人"), QStringLiteral("制单人")});
    // Limits the selection to one unbroken block, because exportClick passes on just a first and a
    // last row.
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    layout->addWidget(m_grid);
    // Shared by the double click and the button. It takes the current row, not the selection, and
    // does nothing for a row whose dcode is 0, as that row has no bill to open.
    const auto openBill = [this] {
        const int row = m_grid->currentRow();
        if (row < 0 || row >= m_logic.rows.size() || m_logic.rows.at(row).dcode == 0)
            return;
        client::TFunParams params;
        params.BillId = int(m_logic.rows.at(row).dcode);
        params.BillType = m_logic.rows.at(row).billstyle;
        client::dispatchAreaCode(2001, params);
    };
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, openBill);
    auto* buttons = new QHBoxLayout(pnlBottom);
    connect(addButton(pnlBottom, buttons, QStringLiteral("查询条件"), QStringLiteral("btnQuery")), &QPushButton::clicked, this,
            [this] { query(); });
    connect(addButton(pnlBottom, buttons, QStringLiteral("调阅单据"), QStringLiteral("btnOpenBill")), &QPushButton::clicked, this,
            openBill);
    connect(addButton(pnlBottom, buttons, QStringLiteral("导出"), QStringLiteral("btnExport")), &QPushButton::clicked, this,
            &TfrmExportToJS::exportClick);
    addPrintButton(*this, pnlBottom, buttons);
    addHelpButton(pnlBottom, buttons, QStringLiteral("文件/航天金穗数据导出"));
    connect(addButton(pnlBottom, buttons, QStringLiteral("退出"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            &QDialog::reject);
}

// Returns false when the date dialog was cancelled and leaves the list as it is;
// ShowInvoiceSystemExport then does not open the window.
bool TfrmExportToJS::query()
{
    const auto dates = askDates();
    if (!dates)
        return false;
    m_logic.load(dates->first, dates->second);
    fillGrid();
    return true;
}

// Row r of the grid is rows.at(r). Both openBill and exportClick use grid row numbers directly as
// positions in that list.
void TfrmExportToJS::fillGrid()
{
    m_grid->setRowCount(int(m_logic.rows.size()));
    for (int r = 0; r < m_logic.rows.size(); ++r) {
        const InvoiceListRow& b = m_logic.rows.at(r);
        setRow(m_grid, r, {QString::number(r + 1), b.date, b.number, b.typeName, b.total, b.summary, b.employee, b.maker});
    }
}

void TfrmExportToJS::exportClick()
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty())
        return;
    // The row numbers count from 0 and both ends belong to the selection: with the rows numbered 3
    // to 5 selected, the call gets 2 and 4.
    m_logic.exportRows(ranges.first().topRow(), ranges.first().bottomRow());
}

// ---- entry routines -------------------------------------------------------------------

void ShowStoreData(client::TdmClient& dm, QChar mode, QWidget* parent)
{
    // Store data can be exchanged only once the system value "iniover" is "1"; otherwise a message
    // appears and no window is built.
    if (dm.ReadSysValue(QStringLiteral("iniover")) != u"1") {
        forms::ShowMsg(QStringLiteral("请开账后再使用！"), {}, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    TfrmMen window(dm, mode, parent);
    window.exec();
}

bool ShowStorePackageExport(client::TdmClient& dm, QWidget* parent)
{
    TfrmExportDataForMen window(dm, parent);
    window.exec();
    // True whether the package was written or the window was cancelled, so the result does not
    // tell a caller that a file exists.
    return true;
}

void ShowStoreInterface(client::TdmClient& dm, QWidget* parent)
{
    TfrmInceptMenData window(dm, parent);
    window.exec();
}

void ShowExportBills(client::TdmClient& dm, QWidget* parent)
{
    TfrmExportBillData window(dm, parent);
    // The conditions are asked while the window is still hidden. After a cancel it is destroyed
    // without ever having been shown; otherwise it opens with its list already filled.
    if (window.query())
        window.exec();
}

void ShowImportBills(client::TdmClient& dm, QWidget* parent)
{
    TfrmImportBillData window(dm, parent);
    window.exec();
}

void ShowInvoiceSystemExport(client::TdmClient& dm, QWidget* parent)
{
    TfrmExportToJS window(dm, parent);
    // The same order as for the bill export: dates first, then the filled window, and no window at
    // all after a cancel.
    if (window.query())
        window.exec();
}

} // namespace ledra::admin
