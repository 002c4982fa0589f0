/*
 * Shows piece-work pay as tables: a cross table of employees and work orders, and monthly
 * statistics by work kind that lead to the orders of one kind. The cross table and the kinds'
 * statistics ask for the period first and give no window on Cancel; the detail window takes its
 * kind from the selected row. The cross table is redrawn from memory when only the filter changes,
 * while the statistics are fetched by stored procedures and laid out by fillStatistics. Hidden
 * grid columns carry the keys read back on a choice, so column positions matter.
 */
#include "modules/payroll/PieceWorkQueryWindows.h"

#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// Writes cells from column 0 on and stops at the shorter of the list and the grid, so surplus
// cells are dropped. The grid owns the new items and deletes those they replace; the row must
// already exist, so callers set the row count first.
void setRow(QTableWidget& grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size() && c < grid.columnCount(); ++c)
        grid.setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

// A cell without an item, or a row of -1 when nothing is selected, gives an empty string, so
// callers can read first and check the row afterwards.
QString cellText(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

// "确定(&O)" and "取消(&C)" at the end of a dialog's layout; Cancel rejects,
// OK is the dialog's to connect.
void addOkCancelButtons(QDialog& dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = addRowButton(buttons, &dialog, QStringLiteral("确定(&O)"));
    cancel = addRowButton(buttons, &dialog, QStringLiteral("取消(&C)"));
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

// A statistics grid from a procedure's rows: the row number, then each of
// `fields` as text (numbers in their shortest form); a totals row with
// "合计" in column 1 and the sums of the `summed` fields. One empty row when
// there is none.
void fillStatistics(QTableWidget& grid, const client::ClientDataSet& rows, const QStringList& fields, const QStringList& summed)
{
    // Drops the old cells but keeps the headings, so the single row left for an empty result is
    // blank.
    grid.clearContents();
    QList<double> sums(fields.size(), 0);
    QList<QStringList> lines;
    // Walking the rows moves the data set's cursor, which a const reference does not allow. The
    // caller's cursor stands at the end afterwards.
    client::ClientDataSet& data = const_cast<client::ClientDataSet&>(rows);
    for (data.first(); !data.eof(); data.next()) {
        // The row number takes column 0, so field f lands in column f + 1. Callers rely on this
        // when they read a cell back by its column.
        QStringList cells{QString::number(lines.size() + 1)};
        for (int f = 0; f < fields.size(); ++f) {
            const auto field = data.fieldByName(fields.at(f));
            // "cost" is formatted as a number like the summed fields but is kept out of the sums,
            // since adding up unit prices has no meaning.
            if (summed.contains(fields.at(f)) || fields.at(f) == u"cost") {
                const double value = field.asFloat();
                if (summed.contains(fields.at(f)))
                    sums[f] += value;
                cells.append(RoundTo4Str(value));
            } else {
                cells.append(field.asString());
            }
        }
        lines.append(cells);
    }
    // Three data rows give 4 grid rows, the last for the totals; no data gives 1 empty row and no
    // totals.
    grid.setRowCount(std::max(1, int(lines.size())) + (lines.isEmpty() ? 0 : 1));
    for (int r = 0; r < lines.size(); ++r)
        setRow(grid, r, lines.at(r));
    if (lines.isEmpty())
        return;
    // The caption takes the place of field 0, so the sums start at field 1 and field 0 cannot show
    // one. For name, GxNum, total, id the row reads: empty, caption, sum of GxNum, sum of total,
    // empty.
    QStringList totals{QString(), QStringLiteral("合计")};
    for (int f = 1; f < fields.size(); ++f)
        totals.append(summed.contains(fields.at(f)) ? RoundTo4Str(sums.at(f)) : QString());
    setRow(grid, int(lines.size()), totals);
}

} // namespace

// ---- 部门选择 -------------------------------------------------------------

TDepSelect::TDepSelect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DepSelect"));
    setWindowTitle(QStringLiteral("部门选择"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    MainGrid = readOnlyTable(this, QStringLiteral("MainGrid"),
                             {QStringLiteral("序号"), QStringLiteral("部门编号"), QStringLiteral("部门名称"), QString()});
    MainGrid->setColumnWidth(0, 30);
    MainGrid->setColumnWidth(1, 100);
    MainGrid->setColumnWidth(2, 150);
    // The hidden column holds the value handed back as the answer: a department's id, or the word
    // for "其 它" or "全 部".
    MainGrid->setColumnHidden(3, true);
    layout->addWidget(MainGrid);
    addOkCancelButtons(*this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TDepSelect::btnOkClick);
    // A double click acts as OK on the row it has just made current.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btnOkClick(); });
}

void TDepSelect::btnOkClick()
{
    // The answer starts as "ERROR" and is replaced only when a filled row is current. The dialog
    // is accepted either way, so callers judge by the answer, and Cancel leaves "ERROR" in place.
    const int row = MainGrid->currentRow();
    if (row >= 0 && !cellText(*MainGrid, row, 0).isEmpty())
        answer = cellText(*MainGrid, row, 3);
    accept();
}

QString SelectDepartment(forms::FrameworkServices& services, QWidget* parent)
{
    client::ClientDataSet departments(QStringLiteral("cdsDepartments"));
    QList<QStringList> rows;
    try {
        // The returned bool is not used: without departments the dialog still offers the two fixed
        // choices below. Only a UserError ends the selection here.
        services.dataModule().OpenSQLData(QStringLiteral("PieceWorkQuery.Departments"), departments);
    } catch (const UserError&) {
        return QStringLiteral("ERROR");
    }
    for (departments.first(); !departments.eof(); departments.next())
        rows.append({QString::number(rows.size() + 1), departments.fieldByName(u"ACode").asString(),
                     departments.fieldByName(u"wh_mc").asString(), departments.fieldByName(u"dataid").asString()});
    // The two fixed choices follow the departments and continue their numbers: after 5 departments
    // they are 6 and 7. Their hidden values are the filter words that PieceWorkCrossTable::build
    // understands.
    rows.append({QString::number(rows.size() + 1), QString(), QStringLiteral("其 它"), PieceWorkCrossTable::kOther});
    rows.append({QString::number(rows.size() + 1), QString(), QStringLiteral("全 部"), PieceWorkCrossTable::kAll});
    TDepSelect dialog(parent);
    dialog.MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        setRow(*dialog.MainGrid, r, rows.at(r));
    // Selects the first row, so pressing OK at once answers with it.
    dialog.MainGrid->setCurrentCell(0, 0);
    dialog.exec();
    // The result of exec() is not needed, because the answer already tells a choice from a Cancel.
    return dialog.answer;
}

// ---- 可见列选择 -----------------------------------------------------------

TWorkOId_DisplaySelect::TWorkOId_DisplaySelect(forms::FrameworkServices& services, QWidget* parent)
    : QDialog(parent)
    , m_orders(services)
{
    setObjectName(QStringLiteral("WorkOId_DisplaySelect"));
    setWindowTitle(QStringLiteral("可见列选择"));
    auto* layout = new QVBoxLayout(this);
    MainGrid = readOnlyTable(this, QStringLiteral("MainGrid"),
                             {QStringLiteral("序号"), QStringLiteral("工种名称"), QStringLiteral("工序名称"), QStringLiteral("是否显示")});
    MainGrid->setColumnWidth(1, 100);
    MainGrid->setColumnWidth(2, 150);
    // Replaces the whole-row selection set by readOnlyTable, as here a single cell is clicked to
    // switch its mark.
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    layout->addWidget(MainGrid);
    addOkCancelButtons(*this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TWorkOId_DisplaySelect::btnOkClick);
    // Only a click in the last column switches a row. The grid row is used as the index into the
    // orders, which holds because fill() writes them in list order and the grid is not sorted
    // here. The switch stays in memory until OK.
    connect(MainGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != 3 || row < 0 || row >= m_orders.rows().size())
            return;
        VisibleWorkOrders::Row& r = m_orders.rows()[row];
        r.shown = !r.shown;
        MainGrid->item(row, 3)->setText(r.shown ? QStringLiteral("√") : QString());
    });
    // Loads after the grid is built, as fill() needs it. The result is kept for
    // SelectVisibleWorkOrders, which asks loaded() before showing the dialog.
    m_loaded = m_orders.load();
    fill();
}

void TWorkOId_DisplaySelect::fill()
{
    const QList<VisibleWorkOrders::Row>& rows = m_orders.rows();
    MainGrid->setRowCount(int(rows.size()));
    // Fills all four cells of each row, an unmarked one with empty text, because the click handler
    // uses the mark's item without a null check.
    for (int r = 0; r < rows.size(); ++r)
        setRow(*MainGrid, r,
               {QString::number(r + 1), rows.at(r).kind, rows.at(r).order, rows.at(r).shown ? QStringLiteral("√") : QString()});
}

void TWorkOId_DisplaySelect::btnOkClick()
{
    // When hiding all orders is refused, the dialog stays open with the user's marks, so one can
    // be set again.
    if (m_orders.save(m_changed))
        accept();
}

bool SelectVisibleWorkOrders(forms::FrameworkServices& services, QWidget* parent)
{
    TWorkOId_DisplaySelect dialog(services, parent);
    if (!dialog.loaded())
        return false;
    // Both conditions are needed: OK without a change stores nothing, and Cancel drops the marks.
    // In either case the caller can spare itself a new read.
    return dialog.exec() == QDialog::Accepted && dialog.changed();
}

// ---- 计件工资查询 ---------------------------------------------------------

TWorkOIdQuery::TWorkOIdQuery(client::TdmClient& dm, int year, const PayMonth& month, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_table(services(), month)
{
    setObjectName(QStringLiteral("WorkOIdQuery"));
    setWindowTitle(QStringLiteral("计件工资查询"));
    SetTitle(QStringLiteral("计件工资查询"));
    // The window deletes itself when closed, so a pointer to it is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    lblDate = new QLabel(QStringLiteral("统计期间:%1年%2月").arg(year).arg(month.period), pnlEntry);
    layout->addWidget(lblDate);
    MainGrid = readOnlyTable(pnlEntry, QStringLiteral("MainGrid"), {});
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnFilter = addRowButton(buttons, pnlEntry, QStringLiteral("过滤"));
    btnColumns = addRowButton(buttons, pnlEntry, QStringLiteral("列配置"));
    btnColumns->hide(); // present but not shown: its command is reached through btnColumnsClick
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印"));
    btnHelp = addRowButton(buttons, pnlEntry, QStringLiteral("帮助"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退出"));
    layout->addLayout(buttons);
    connect(btnFilter, &QPushButton::clicked, this, &TWorkOIdQuery::btnFilterClick);
    connect(btnColumns, &QPushButton::clicked, this, &TWorkOIdQuery::btnColumnsClick);
    connect(btnPrint, &QPushButton::clicked, this, &TWorkOIdQuery::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("计件工资查询"))); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Reading must come before the first showFor(), which only rebuilds from what the table holds.
    m_table.read();
    showFor(PieceWorkCrossTable::kAll);
}

// Rebuilds the rows for the filter and redraws the whole grid, columns included, since the shown
// orders can differ after a new read. No query runs here.
void TWorkOIdQuery::showFor(const QString& filter)
{
    m_table.build(filter);
    const QList<PieceWorkCrossTable::Order>& orders = m_table.orders();
    QStringList headings{QStringLiteral("序号"), QStringLiteral("职员编号"), QStringLiteral("职员姓名"), QStringLiteral("所属部门")};
    for (const PieceWorkCrossTable::Order& o : orders)
        headings.append(o.heading);
    headings.append(QStringLiteral("计件工资合计"));
    // Removes the headings along with the cells, so none of an order hidden since then remains.
    MainGrid->clear();
    MainGrid->setColumnCount(int(headings.size()));
    MainGrid->setHorizontalHeaderLabels(headings);
    // The four fixed columns have their own widths; the order columns and the total use 65. With 3
    // shown orders the grid has 4 + 3 + 1 = 8 columns.
    const QList<int> widths{30, 65, 80, 100};
    for (int c = 0; c < headings.size(); ++c)
        MainGrid->setColumnWidth(c, c < widths.size() ? widths.at(c) : 65);
    const QList<PieceWorkCrossTable::Row>& rows = m_table.rows();
    // The extra row is for the totals, so a department without employees still shows that one row.
    MainGrid->setRowCount(int(rows.size()) + 1);
    // The cells must follow the order of the headings above: four fixed columns, one amount per
    // shown order, then the total. The totals row has the same shape, with its number, code and
    // department empty.
    const auto cells = [](const PieceWorkCrossTable::Row& r) {
        return QStringList{r.number, r.code, r.name, r.department} + r.amounts + QStringList{r.total};
    };
    for (int r = 0; r < rows.size(); ++r)
        setRow(*MainGrid, r, cells(rows.at(r)));
    setRow(*MainGrid, int(rows.size()), cells(m_table.totals()));
}

void TWorkOIdQuery::btnFilterClick()
{
    const QString answer = SelectDepartment(services(), this);
    // Cancel and a failed read of the departments both arrive as "ERROR" and leave the shown table
    // as it was.
    if (answer == u"ERROR")
        return;
    showFor(answer == PieceWorkCrossTable::kOther ? PieceWorkCrossTable::kOther : answer);
}

void TWorkOIdQuery::btnColumnsClick()
{
    if (!SelectVisibleWorkOrders(services(), this))
        return;
    // The set of columns has changed on the server, so the lists are read again; rebuilding alone
    // would keep the old columns. The department filter falls back to all employees.
    m_table.read();
    showFor(PieceWorkCrossTable::kAll);
}

void TWorkOIdQuery::btnPrintClick()
{
    // Cuts the caption off the label and keeps the period, such as "2024年5月". The caption must
    // stay the same text as in the constructor, because only its length is used here.
    const QString period = lblDate->text().mid(QStringLiteral("统计期间:").size());
    try {
        // The head goes to the print layer before the body and the report call. The first argument
        // matches the number of head fields, and each field gives its text's length along with the
        // text.
        forms::SetPrintHead(2,
                            {{QStringLiteral("标题"), qint32(windowTitle().size()), windowTitle()},
                             {QStringLiteral("统计期间"), qint32(period.size()), period}});
        forms::PrintBodyFromStringGrid(PrintedTable(*MainGrid));
        forms::PrintReport(QStringLiteral("计件工资查询"));
    } catch (const UserError& e) {
        inform(e.message());
    }
}

void TWorkOIdQuery::closeEvent(QCloseEvent* e)
{
    // Logged here rather than at the button, so closing the window by its frame is recorded too.
    writePayrollLog(services().dataModule(), QStringLiteral("退出计件工资查询!"));
    TfrmMDIParent::closeEvent(e);
}

// Asks for the month, turns it into a pay month, logs the entry and only then builds the window,
// whose constructor reads the data. Cancel returns null with nothing logged.
TWorkOIdQuery* ShowWorkOIdQuery(client::TdmClient& dm)
{
    forms::FrameworkServices services(dm);
    int year = 0, period = 0;
    if (!SelectPayMonth(services, year, period, nullptr))
        return nullptr;
    PayMonth month;
    payMonthOf(services, period, month);
    writePayrollLog(dm, QStringLiteral("进入计件工资查询!"));
    auto* window = new TWorkOIdQuery(dm, year, month);
    forms::ShowMdiChild(window);
    return window;
}

// ---- 工种工序统计表 / 工种明细表 -------------------------------------------

TFrmGZWorksCountNew::TFrmGZWorksCountNew(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
{
    setObjectName(QStringLiteral("FrmGZWorksCountNew"));
    setWindowTitle(QStringLiteral("工种工序统计表"));
    SetTitle(QStringLiteral("工种工序统计表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    lblMonth = new QLabel(pnlEntry);
    layout->addWidget(lblMonth);
    MainGrid = readOnlyTable(pnlEntry, QStringLiteral("MainGrid"),
                             {QStringLiteral("行号"), QStringLiteral("工种名称"), QStringLiteral("工序数"), QStringLiteral("应计工资"),
                              QString()});
    MainGrid->setColumnHidden(4, true); // the work kind's key
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnQuery = addRowButton(buttons, pnlEntry, QStringLiteral("查询条件(&Q)"), "Ctrl+Q");
    btnDetail = addRowButton(buttons, pnlEntry, QStringLiteral("工序明细(&D)"), "Ctrl+D");
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印(&P)"), "Ctrl+P");
    btnHelp = addRowButton(buttons, pnlEntry, QStringLiteral("帮助(&H)"), "Ctrl+H");
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退出(&E)"), "Ctrl+E");
    layout->addLayout(buttons);
    connect(btnQuery, &QPushButton::clicked, this, &TFrmGZWorksCountNew::btnQueryClick);
    connect(btnDetail, &QPushButton::clicked, this, &TFrmGZWorksCountNew::btnDetailClick);
    // A double click on a row opens its detail just as the button does.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btnDetailClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &TFrmGZWorksCountNew::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { forms::ShowHelp(services().GetFunctionHelp(QStringLiteral("工种工序统计表"))); });
    connect(btnExit, &QPushButton::clicked, this, [this] {
        writePayrollLog(services().dataModule(), QStringLiteral("退出工种工序统计！"));
        close();
    });
}

bool TFrmGZWorksCountNew::chooseMonth(int month)
{
    // With an OpenPeriod of "3", month 2 is refused and month 3 accepted. A setting that is no
    // number reads as 0 and so refuses no positive month. The check comes before any assignment,
    // so a refusal leaves month, label and grid alone.
    if (month < services().dataModule().ReadSysValueCW(QStringLiteral("OpenPeriod")).trimmed().toInt()) {
        inform(QStringLiteral("不能选择开账月份前的月份！"));
        return false;
    }
    m_month = month;
    lblMonth->setText(QStringLiteral("会计期间：%1月      ").arg(month));
    load();
    return true;
}

void TFrmGZWorksCountNew::load()
{
    client::ClientDataSet rows(QStringLiteral("cdsKinds"));
    // A result of -1 means the procedure gave no usable rows; the old figures are then removed, so
    // they do not stand under the new month's label.
    if (services().ServerOpenProc(QStringLiteral("Z_HQ_gxtj"), {QStringLiteral("@prm_Period")}, {m_month}, rows) == -1) {
        MainGrid->clearContents();
        MainGrid->setRowCount(1);
        return;
    }
    // The order of the fields fixes the columns: the kind's name in 1, its amount in 3 and its id
    // in the hidden 4, as btnDetailClick reads them.
    fillStatistics(*MainGrid, rows, {QStringLiteral("name"), QStringLiteral("GxNum"), QStringLiteral("total"), QStringLiteral("id")},
                   {QStringLiteral("GxNum"), QStringLiteral("total")});
}

void TFrmGZWorksCountNew::btnQueryClick()
{
    int period = m_month;
    // chooseMonth() has already told the user of a refusal, so its result is not used. Cancel
    // keeps the current month.
    if (SelectPayPeriod(services(), period, this))
        chooseMonth(period);
}

void TFrmGZWorksCountNew::btnDetailClick()
{
    const int row = MainGrid->currentRow();
    const QString kind = cellText(*MainGrid, row, 4), amount = cellText(*MainGrid, row, 3);
    // The totals row has an empty key and the blank row of an empty result has no cells, so
    // neither opens a detail. A kind whose amount is "0" is passed over as well.
    if (row < 0 || kind.isEmpty() || amount.isEmpty() || amount == u"0")
        return;
    ShowWorkOrderDetail(services().dataModule(), kind, cellText(*MainGrid, row, 1), m_month);
}

void TFrmGZWorksCountNew::btnPrintClick()
{
    // Unlike the other print commands here, this one needs no try block, because printMonthGrid
    // reports a print failure itself.
    printMonthGrid(*MainGrid, QStringLiteral("工种工序统计表"), lblMonth->text(), QStringLiteral("工种-工序统计表"));
}

TFrmGZWorkODetailNew::TFrmGZWorkODetailNew(client::TdmClient& dm, const QString& kind, const QString& kindName, int month, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_kind(kind)
    , m_month(month)
{
    setObjectName(QStringLiteral("FrmGZWorkODetailNew"));
    setWindowTitle(QStringLiteral("工种明细表"));
    SetTitle(QStringLiteral("工序明细表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* labels = new QHBoxLayout;
    lblMonth = new QLabel(QStringLiteral("会计期间：%1月    ").arg(month), pnlEntry);
    lblKind = new QLabel(QStringLiteral("    工种名称：") + kindName, pnlEntry);
    cbWithoutEmpty = new QCheckBox(QStringLiteral("工序数量为零的工序不显示"), pnlEntry);
    labels->addWidget(lblMonth);
    labels->addWidget(lblKind);
    labels->addStretch();
    labels->addWidget(cbWithoutEmpty);
    layout->addLayout(labels);
    MainGrid = readOnlyTable(pnlEntry, QStringLiteral("MainGrid"),
                             {QStringLiteral("行号"), QStringLiteral("工序编号"), QStringLiteral("工序名称"), QStringLiteral("工序数量"),
                              QStringLiteral("工序单价"), QStringLiteral("应计工资合计")});
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打  印(&P)"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退  出(&E)"));
    layout->addLayout(buttons);
    // Ticking the box runs the procedure again; rows are not filtered in the grid.
    connect(cbWithoutEmpty, &QCheckBox::toggled, this, &TFrmGZWorkODetailNew::load);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmGZWorkODetailNew::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        writePayrollLog(services().dataModule(), QStringLiteral("退出工种明细表！"));
        close();
    });
    // Loading comes last because it reads the check box and fills the grid created above.
    load();
}

void TFrmGZWorkODetailNew::load()
{
    client::ClientDataSet rows(QStringLiteral("cdsOrders"));
    // The kind's key is kept as text and sent as a number. The filter is 1 when the box is ticked,
    // else 0, so leaving out the empty orders is up to the procedure.
    if (services().ServerOpenProc(QStringLiteral("Z_HQ_gzmxtj"),
                                  {QStringLiteral("@prm_Period"), QStringLiteral("@prm_Gzid"), QStringLiteral("@prm_Filter")},
                                  {m_month, m_kind.toLongLong(), cbWithoutEmpty->isChecked() ? 1 : 0}, rows)
        == -1) {
        MainGrid->clearContents();
        MainGrid->setRowCount(1);
        return;
    }
    // Quantity and pay are summed, the unit price is not. The totals row therefore reads: empty,
    // caption, empty, quantity, empty, pay.
    fillStatistics(*MainGrid, rows,
                   {QStringLiteral("dataid"), QStringLiteral("name"), QStringLiteral("GxNum"), QStringLiteral("cost"),
                    QStringLiteral("total")},
                   {QStringLiteral("GxNum"), QStringLiteral("total")});
}

void TFrmGZWorkODetailNew::btnPrintClick()
{
    try {
        // Besides title and month the head names the work kind, since the grid itself does not
        // show it; the count is therefore 3.
        forms::SetPrintHead(3,
                            {{QStringLiteral("表名"), 20, QStringLiteral("工序明细表")},
                             {QStringLiteral("月份"), qint32(lblMonth->text().size()), lblMonth->text()},
                             {QStringLiteral("工种"), qint32(lblKind->text().size()), lblKind->text()}});
        forms::PrintBodyFromStringGrid(PrintedTable(*MainGrid));
        forms::PrintReport(QStringLiteral("工序明细表"));
    } catch (const UserError& e) {
        inform(e.message());
    }
}

TFrmGZWorksCountNew* ShowGZWorksCount(client::TdmClient& dm)
{
    forms::FrameworkServices services(dm);
    int period = 0;
    if (!SelectPayPeriod(services, period, nullptr))
        return nullptr;
    auto* window = new TFrmGZWorksCountNew(dm);
    // A refused month is not logged as an entry, yet the window still opens, empty, and another
    // month can be chosen through its query button.
    if (window->chooseMonth(period))
        writePayrollLog(dm, QStringLiteral("进入工种工序统计！"));
    forms::ShowMdiChild(window);
    return window;
}

// Takes the key from the statistics grid's hidden column and the name only for the label. Each
// call opens a new window, so details of several kinds can stand side by side.
TFrmGZWorkODetailNew* ShowWorkOrderDetail(client::TdmClient& dm, const QString& kind, const QString& kindName, int month)
{
    writePayrollLog(dm, QStringLiteral("进入工种明细表！"));
    auto* window = new TFrmGZWorkODetailNew(dm, kind, kindName, month);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
