/*
 * Shows the pay sums in three windows and asks for their conditions. The report window takes the
 * months, department and employee from the condition dialog, loads one class level into its grid
 * and moves down by double-click and up by the exit button; from it the flat list and the month
 * detail of one employee are opened with the same filters. Each window reads the salary items
 * before it builds its sums, and grid row n is row n of those sums, followed by the totals line.
 * Button handlers rely on this match, so the grids must not be sorted or reordered.
 */
#include "modules/payroll/PayReportWindows.h"

#include "common/error/UserError.h"
#include "common/misc/BasicTypes.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/PrintedTable.h"
#include "modules/payroll/SalaryDataEntry.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

constexpr int kMinimumRows = 28;
// Serves as the window title, as the key for the help lookup and as the name of the print
// template, so a change to the text touches all three.
const QString kReportCaption = QStringLiteral("职员工资报表");
const QString kReportHelp = QStringLiteral("工资管理/职员工资报表");

// The grid's rows: the leading columns, the money columns, at least 28 rows.
void fillGrid(QTableWidget& grid, const QStringList& leading, const PayReportItems& items, const QList<QStringList>& rows)
{
    // Headings and cells are matched by position only: the cells of a row must hold its leading
    // columns first and then moneyCells in full.
    const QStringList headings = leading + items.moneyHeadings();
    // Clearing removes the old cells and the headings as well, so the headings have to be set
    // again after it.
    grid.clear();
    grid.setColumnCount(int(headings.size()));
    grid.setHorizontalHeaderLabels(headings);
    // Keeps at least one blank line under the data: 10 lines give the minimum of 28, 40 lines give
    // 41. The blank lines have no row in the sums, which is why the handlers check the index
    // first.
    grid.setRowCount(std::max(kMinimumRows, int(rows.size()) + 1));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < headings.size(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
}

// The five leading cells must keep the order of kReportLeading, as nothing else ties them to their
// headings.
QStringList reportCells(const PayReportRow& r)
{
    return QStringList{r.number, r.department, r.code, r.name, r.account} + r.moneyCells();
}

const QStringList kReportLeading{QStringLiteral("序号"), QStringLiteral("部门"), QStringLiteral("用户编码"), QStringLiteral("姓名"),
                                 QStringLiteral("银行账号")};

// The report's (or the list's) rows and totals into the grid.
void showRows(QTableWidget& grid, const PayReportItems& items, const PayReportSums& sums)
{
    QList<QStringList> rows;
    for (const PayReportRow& r : sums.rows())
        rows.append(reportCells(r));
    // The totals come last so that the indexes of the rows before them stay those of the sums. A
    // click on this line gives an index equal to the row count, which the handlers turn away.
    rows.append(reportCells(sums.totals(true)));
    fillGrid(grid, kReportLeading, items, rows);
}

// The department view in place of the main grid.
void showDepartments(QTableWidget& grid, const QTableWidget& over, const PayReportItems& items, const PayReportSums& sums)
{
    QList<QStringList> rows;
    // Taken without the count, since this view has no code column to show it in.
    PayReportRow totals = sums.totals(false);
    for (const PayReportRow& d : sums.byDepartment())
        rows.append(QStringList{d.number, d.department} + d.moneyCells());
    rows.append(QStringList{QString(), totals.department} + totals.moneyCells());
    fillGrid(grid, {QStringLiteral("序号"), QStringLiteral("部门名称")}, items, rows);
    // The department grid is in no layout, so it takes its place and size from the main grid. Both
    // have the same parent panel, which makes the coordinates agree.
    grid.setGeometry(over.geometry());
    grid.show();
    // Both grids now cover the same area; raising this one makes sure that it is the one seen.
    grid.raise();
}

// Hands over the head fields and the grid's body before it starts the report under the template's
// name. The callers count data rows only, without the totals line and the blank filler. A
// UserError from any of the steps ends the printing with its message and leaves the window as it
// was.
void print(const QTableWidget& grid, int printedRows, const QList<std::pair<QString, QString>>& head, const QString& templateName)
{
    try {
        QList<forms::TPrintHeadItem> fields;
        for (const auto& [name, value] : head)
            fields.append({name, qint32(name.endsWith(u"时间") ? 10 : value.size()), value});
        forms::SetPrintHead(int(fields.size()), fields);
        forms::PrintBodyFromStringGrid(PrintedTable(grid, {}, printedRows));
        forms::PrintReport(templateName);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

// The date is written with the year first, so its first four characters are the year: "2024-03-15"
// gives "2024".
QString yearOfLogin(forms::FrameworkServices& services)
{
    return services.GetLoginDate().toString(QStringLiteral("yyyy-MM-dd")).left(4);
}

QString periodLabel(const QString& lead, const QString& year, const PayReportFilters& f)
{
    // The first arg call fills %1 and both places of %2 at once, the next two fill %3 and %4. Year
    // 2024 with months 1 and 3 reads "2024年1月 到 2024年3月" after the lead text.
    return QStringLiteral("%1%2年%3月 到 %2年%4月").arg(lead, year).arg(f.startMonth).arg(f.endMonth);
}

// The panel of the three windows: a row of labels, the main grid (with the
// department view's grid over it, hidden, when asked for), and the row of
// buttons answered for the window to fill.
QHBoxLayout* buildPanel(QWidget* panel, const QList<QLabel*>& labels, QTableWidget*& main, QTableWidget** departments)
{
    // The grids are handed back through the parameters, so a window must call this before it
    // connects or fills them. A null department pointer, as the month detail passes, leaves that
    // grid out.
    auto* layout = new QVBoxLayout(panel);
    auto* row = new QHBoxLayout;
    for (QLabel* l : labels)
        row->addWidget(l);
    layout->addLayout(row);
    main = readOnlyTable(panel, QStringLiteral("MainGrid"));
    if (departments) {
        *departments = readOnlyTable(panel, QStringLiteral("DepGrid"));
        (*departments)->hide();
    }
    layout->addWidget(main);
    auto* buttons = new QHBoxLayout;
    // The stretch goes in before any button, so the buttons the window adds later line up at the
    // right edge.
    buttons->addStretch();
    layout->addLayout(buttons);
    return buttons;
}

} // namespace

// ---- 条件选择 -------------------------------------------------------------

TfrmPayReportQuery::TfrmPayReportQuery(client::TdmClient& dm, const QString& year, int startMonth, int endMonth, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmPayReportQuery"));
    setWindowTitle(QStringLiteral("条件选择"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("请选择查询条件"), this);
    auto* grid = new QGridLayout(box);
    edtD = new QLineEdit(box);
    edtE = new QLineEdit(box);
    // The two fields can be filled only by the pick buttons, which keeps the shown name and the id
    // behind it together.
    for (QLineEdit* e : {edtD, edtE})
        e->setReadOnly(true);
    btnD = new QPushButton(QStringLiteral("…"), box);
    btnE = new QPushButton(QStringLiteral("…"), box);
    grid->addWidget(new QLabel(QStringLiteral("公司部门："), box), 0, 0);
    grid->addWidget(edtD, 0, 1, 1, 3);
    grid->addWidget(btnD, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("公司职员："), box), 1, 0);
    grid->addWidget(edtE, 1, 1, 1, 3);
    grid->addWidget(btnE, 1, 4);
    edtYear1 = new QLineEdit(year, box);
    edtYear2 = new QLineEdit(year, box);
    cbMonth1 = new QComboBox(box);
    cbMonth2 = new QComboBox(box);
    for (int m = 1; m <= 12; ++m) {
        cbMonth1->addItem(QString::number(m));
        cbMonth2->addItem(QString::number(m));
    }
    for (QLineEdit* y : {edtYear1, edtYear2})
        y->setReadOnly(true); // the year takes no part in the conditions
    // Month 0 means that none was chosen yet and gives the whole year, 1 to 12. The boxes count
    // from 0, so month 3 is index 2; SelectPayReportConditions adds the one again when it reads
    // them.
    cbMonth1->setCurrentIndex((startMonth == 0 ? 1 : startMonth) - 1);
    cbMonth2->setCurrentIndex((endMonth == 0 ? 12 : endMonth) - 1);
    auto* months = new QHBoxLayout;
    months->addWidget(new QLabel(QStringLiteral("选择时间从："), box));
    months->addWidget(edtYear1);
    months->addWidget(new QLabel(QStringLiteral("年"), box));
    months->addWidget(cbMonth1);
    months->addWidget(new QLabel(QStringLiteral("月"), box));
    months->addWidget(new QLabel(QStringLiteral("到："), box));
    months->addWidget(edtYear2);
    months->addWidget(new QLabel(QStringLiteral("年"), box));
    months->addWidget(cbMonth2);
    months->addWidget(new QLabel(QStringLiteral("月"), box));
    grid->addLayout(months, 2, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("提示：对每一可选择项，如果不选则为全部"), box), 3, 0, 1, 5);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addRowButton(buttons, this, QStringLiteral("确定(&O)"));
    btnCancel = addRowButton(buttons, this, QStringLiteral("取消(&C)"));
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmPayReportQuery::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnD, &QPushButton::clicked, this, &TfrmPayReportQuery::edtDButtonClick);
    connect(btnE, &QPushButton::clicked, this, &TfrmPayReportQuery::edtEButtonClick);
}

// Takes the first picked record only. When the selection is cancelled or empty, the earlier
// department stays, both id and text.
void TfrmPayReportQuery::edtDButtonClick()
{
    basedata::TBaseArray records;
    // A department with sub-departments may be picked as a whole.
    if (basedata::SelectBaseByLetter(m_dm, u'D', u'0', QString(), QString(), QString(), TBaseSelectOption::bopSelectClass, records, this)
        && !records.isEmpty()) {
        departmentId = records.first().TypeID.trimmed();
        edtD->setText(records.first().FullName.trimmed());
    }
}

// Works like the department's pick but passes no option for choosing a whole class.
void TfrmPayReportQuery::edtEButtonClick()
{
    basedata::TBaseArray records;
    if (basedata::SelectBaseByLetter(m_dm, u'E', u'0', QString(), QString(), QString(), {}, records, this) && !records.isEmpty()) {
        employeeId = records.first().TypeID.trimmed();
        edtE->setText(records.first().FullName.trimmed());
    }
}

void TfrmPayReportQuery::btnOKClick()
{
    // Only the months are compared, as both belong to the same year. Equal months are allowed and
    // give a range of one month; otherwise the dialog stays open with the focus on the first
    // month.
    if (cbMonth2->currentIndex() < cbMonth1->currentIndex()) {
        inform(QStringLiteral("开始时间大于结束时间，请修改。"));
        cbMonth1->setFocus();
        return;
    }
    accept();
}

// Changes the filters only when the dialog is accepted. The start and end dates are not set here:
// the caller works them out from the months before it loads anything.
bool SelectPayReportConditions(client::TdmClient& dm, PayReportFilters& filters, QWidget* parent)
{
    forms::FrameworkServices services(dm);
    TfrmPayReportQuery dialog(dm, yearOfLogin(services), filters.startMonth, filters.endMonth, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog is given the earlier months but not the earlier department or employee, so those
    // not picked again come back empty, which stands for all.
    filters.employeeId = dialog.employeeId;
    filters.employeeName = dialog.edtE->text().trimmed();
    filters.departmentId = dialog.departmentId;
    filters.departmentName = dialog.edtD->text().trimmed();
    filters.startMonth = dialog.cbMonth1->currentIndex() + 1;
    filters.endMonth = dialog.cbMonth2->currentIndex() + 1;
    return true;
}

// ---- 职员工资报表 ---------------------------------------------------------

TfrmPayReport::TfrmPayReport(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_items(PayReportItems::load(services()))
    , m_sums(services(), m_items)
{
    setObjectName(QStringLiteral("frmPayReport"));
    setWindowTitle(kReportCaption);
    SetTitle(QStringLiteral("职 员 工 资 报 表"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblD = new QLabel(pnlEntry);
    lblE = new QLabel(pnlEntry);
    lblPar = new QLabel(pnlEntry);
    lblDate = new QLabel(pnlEntry);
    // Sets MainGrid and DepGrid, so it has to come before the double-click connection and the
    // first fill below.
    QHBoxLayout* buttons = buildPanel(pnlEntry, {lblD, lblE, lblPar, lblDate}, MainGrid, &DepGrid);
    btnQuery = addRowButton(buttons, pnlEntry, QStringLiteral("查询条件"));
    btnDetail = addRowButton(buttons, pnlEntry, QStringLiteral("个人明细"));
    btnDep = addRowButton(buttons, pnlEntry, QStringLiteral("按部门统计"));
    btnList = addRowButton(buttons, pnlEntry, QStringLiteral("列表"));
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印"));
    btnHelp = addRowButton(buttons, pnlEntry, QStringLiteral("帮助"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退出"));
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnDetail, &QPushButton::clicked, this, &TfrmPayReport::btnDetailClick);
    connect(btnDep, &QPushButton::clicked, this, &TfrmPayReport::btnDepClick);
    connect(btnList, &QPushButton::clicked, this, &TfrmPayReport::btnListClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPayReport::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(kReportCaption)); });
    connect(btnExit, &QPushButton::clicked, this, &TfrmPayReport::btnExitClick);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { goDown(row); });
    // Shows the headings over blank lines until the first query has been answered.
    fillGrid(*MainGrid, kReportLeading, m_items, {});
}

void TfrmPayReport::setClassLabel()
{
    lblPar->setText(QStringLiteral("职员分类:") + m_className);
}

bool TfrmPayReport::btnQueryClick()
{
    m_classId = QStringLiteral("00000");
    m_className = QStringLiteral("全部");
    if (!SelectPayReportConditions(services().dataModule(), m_filters, this))
        return false;
    // The dialog returns an empty name when nobody was picked; it is replaced before the labels
    // are written, and the print head takes its text from those labels.
    if (m_filters.employeeName.isEmpty())
        m_filters.employeeName = QStringLiteral("全部");
    if (m_filters.departmentName.isEmpty())
        m_filters.departmentName = QStringLiteral("全部");
    lblD->setText(QStringLiteral("部门:") + m_filters.departmentName);
    lblE->setText(QStringLiteral("职员:") + m_filters.employeeName);
    lblDate->setText(periodLabel(QStringLiteral("统计时间:从"), yearOfLogin(services()), m_filters));
    // The range goes from the first date of the start month to the last date of the end month:
    // months 1 to 3 take the start of month 1 and the end of month 3. These dates must be set
    // before load(), which passes them to the sums.
    PayMonth first, last;
    payMonthOf(services(), m_filters.startMonth, first);
    payMonthOf(services(), m_filters.endMonth, last);
    m_filters.startDate = first.first;
    m_filters.endDate = last.last;
    // Ids grow by five characters per level, so dropping the last five gives the parent:
    // "000000000100002" lies in the class "0000000001". The employee id stays in the filters and
    // goes to the row statement along with the class.
    if (m_filters.employeeId.size() > 5) {
        // An employee chosen: its own row within its parent class.
        m_classId = m_filters.employeeId.left(m_filters.employeeId.size() - 5);
        client::ClientDataSet name(QStringLiteral("cdsName"));
        if (services().dataModule().OpenSQLData(QStringLiteral("PayReport.ClassName"), name, {{QStringLiteral("id"), m_classId}}))
            m_className = name.fieldByName(u"wh_mc").asString();
    }
    setClassLabel();
    return load();
}

// Fills the grid in either case and returns whether the sums are complete. When the rows
// themselves could not be read, the grid shows only headings and blank lines.
bool TfrmPayReport::load()
{
    const bool loaded = m_sums.loadLevel(m_filters, m_classId);
    if (loaded) {
        showRows(*MainGrid, m_items, m_sums);
    } else {
        QList<QStringList> rows;
        for (const PayReportRow& r : m_sums.rows())
            rows.append(reportCells(r)); // as far as it was read, without totals
        fillGrid(*MainGrid, kReportLeading, m_items, rows);
    }
    return loaded;
}

void TfrmPayReport::goDown(int row)
{
    // Turns away the totals line, the blank lines and single employees, which have no level below
    // them.
    if (row < 0 || row >= m_sums.rows().size() || m_sums.rows().at(row).child == 0)
        return;
    // Copied and not referenced, because load() clears the list this row sits in.
    const PayReportRow picked = m_sums.rows().at(row);
    m_classId = picked.employeeId;
    m_className = picked.name;
    if (load())
        setClassLabel();
}

void TfrmPayReport::btnDepClick()
{
    showDepartments(*DepGrid, *MainGrid, m_items, m_sums);
    // The view shows the rows as loaded now, so what would replace them or act on the covered grid
    // is switched off. Print and exit stay on, and exit switches the four buttons back.
    for (QPushButton* b : {btnQuery, btnDetail, btnDep, btnList})
        b->setEnabled(false);
}

void TfrmPayReport::btnListClick()
{
    // On a level without classes the list would show the same employees again, so only a message
    // appears.
    if (m_sums.firstClassRow() < 0) {
        inform(QStringLiteral("当前统计结果没有分级，不需要显示列表(列表数据与当前数据一致)。"));
        return;
    }
    ShowPayReportList(services().dataModule(), m_filters, m_classId, m_className, lblE->text(), lblDate->text());
}

// The detail needs one employee: no selection gives row -1, the totals and blank lines lie past
// the rows, and a class has children. These cases end in the same message.
void TfrmPayReport::btnDetailClick()
{
    const int row = MainGrid->currentRow();
    if (row < 0 || row >= m_sums.rows().size() || m_sums.rows().at(row).child != 0) {
        inform(QStringLiteral("请选择一个具体的职员。"));
        return;
    }
    ShowPayReportDetail(services().dataModule(), m_sums.rows().at(row).employeeId, m_sums.rows().at(row).name, m_filters);
}

void TfrmPayReport::btnPrintClick()
{
    // Whichever grid is in view decides the table, the row count and the template together; the
    // three must change as one.
    const bool departments = DepGrid->isVisible();
    const QTableWidget& grid = departments ? *DepGrid : *MainGrid;
    const int rows = departments ? int(m_sums.byDepartment().size()) : int(m_sums.rows().size());
    print(grid, rows,
          {{QStringLiteral("表名"), windowTitle()},
           {QStringLiteral("部门"), lblD->text()},
           {QStringLiteral("职员"), lblE->text()},
           {QStringLiteral("职员分类"), lblPar->text()},
           {QStringLiteral("开始时间"), m_filters.startDate},
           {QStringLiteral("结束时间"), m_filters.endDate}},
          departments ? QStringLiteral("职员工资报表—按部门统计") : kReportCaption);
}

// 退出 steps back: out of the department view, then up a class, and closes at the top.
void TfrmPayReport::btnExitClick()
{
    // With the department view open, one press only closes it and switches the buttons on again;
    // the class level stays the same.
    if (DepGrid->isVisible()) {
        DepGrid->hide();
        for (QPushButton* b : {btnQuery, btnDetail, btnDep, btnList})
            b->setEnabled(true);
        return;
    }
    // An id of five characters or fewer is the top level, so there is no class left to go up to.
    // From "000000000100002" the presses lead to "0000000001", then to "00000", and the next one
    // closes the window.
    if (m_classId.size() <= 5) {
        close();
        return;
    }
    m_classId = m_classId.size() > 5 ? m_classId.left(m_classId.size() - 5) : QStringLiteral("00000");
    m_className = QStringLiteral("全部");
    // The top level has no name to look up and keeps "全部"; a deeper class gets its name from the
    // server and also keeps "全部" if the lookup answers false.
    if (m_classId.size() >= 6) {
        client::ClientDataSet name(QStringLiteral("cdsName"));
        if (services().dataModule().OpenSQLData(QStringLiteral("PayReport.ClassName"), name, {{QStringLiteral("id"), m_classId}}))
            m_className = name.fieldByName(u"wh_mc").asString();
    }
    load();
    setClassLabel();
}

// Shows the window first and then the condition dialog over it. The log entry is written only when
// the conditions were accepted and the level loaded; otherwise the window stays open with what it
// has. It deletes itself on closing, so the returned pointer is good only until then.
TfrmPayReport* ShowPayReport(client::TdmClient& dm)
{
    auto* window = new TfrmPayReport(dm);
    forms::ShowMdiChild(window);
    if (window->btnQueryClick())
        writePayrollLog(dm, QStringLiteral("进入职员工资报表!"));
    return window;
}

// ---- 职员工资列表 ---------------------------------------------------------

TfrmPayReportList::TfrmPayReportList(client::TdmClient& dm, const PayReportFilters& filters, const QString& classId,
                                     const QString& className, const QString& employeeLabel, const QString& dateLabel, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_items(PayReportItems::load(services()))
    , m_sums(services(), m_items)
    , m_filters(filters)
{
    // Does all its loading here, once: there is no query button, and a new range needs a new list
    // opened from the report. The labels for the employee and the dates are taken over ready made
    // from the report window.
    setObjectName(QStringLiteral("frmPayReportList"));
    setWindowTitle(QStringLiteral("职员工资列表"));
    SetTitle(QStringLiteral("职 员 工 资 列 表"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblE = new QLabel(employeeLabel, pnlEntry);
    lblPar = new QLabel(QStringLiteral("分类:") + className, pnlEntry);
    lblDate = new QLabel(dateLabel, pnlEntry);
    QHBoxLayout* buttons = buildPanel(pnlEntry, {lblE, lblPar, lblDate}, MainGrid, &DepGrid);
    btnDetail = addRowButton(buttons, pnlEntry, QStringLiteral("个人明细(&T)"));
    btnDep = addRowButton(buttons, pnlEntry, QStringLiteral("按部门统计(&D)"));
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印(&P)"));
    btnHelp = addRowButton(buttons, pnlEntry, QStringLiteral("帮助(&H)"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退出(&X)"));
    connect(btnDetail, &QPushButton::clicked, this, &TfrmPayReportList::btnDetailClick);
    connect(btnDep, &QPushButton::clicked, this, &TfrmPayReportList::btnDepClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPayReportList::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(kReportHelp); });
    connect(btnExit, &QPushButton::clicked, this, &TfrmPayReportList::btnExitClick);
    // The top class "00000" is passed to the list statement as an empty class, unlike in the level
    // report, which passes it as it is.
    m_sums.loadList(m_filters, classId == u"00000" ? QString() : classId);
    showRows(*MainGrid, m_items, m_sums);
}

// Switches off only the detail button and itself, as this window has no query or list button to
// hold back.
void TfrmPayReportList::btnDepClick()
{
    showDepartments(*DepGrid, *MainGrid, m_items, m_sums);
    btnDetail->setEnabled(false);
    btnDep->setEnabled(false);
}

void TfrmPayReportList::btnDetailClick()
{
    const int row = MainGrid->currentRow();
    // Only the index is checked, not whether the row has children as in the report window, since
    // the list is loaded as employees. The totals line and the blank lines are still turned away.
    if (row < 0 || row >= m_sums.rows().size()) {
        inform(QStringLiteral("请选择一个具体的职员。"));
        return;
    }
    ShowPayReportDetail(services().dataModule(), m_sums.rows().at(row).employeeId, m_sums.rows().at(row).name, m_filters);
}

void TfrmPayReportList::btnPrintClick()
{
    print(*MainGrid, int(m_sums.rows().size()),
          {{QStringLiteral("表名"), windowTitle()},
           {QStringLiteral("职员"), lblE->text()},
           {QStringLiteral("分类"), lblPar->text()},
           {QStringLiteral("开始时间"), m_filters.startDate},
           {QStringLiteral("结束时间"), m_filters.endDate}},
          QStringLiteral("职员工资列表"));
}

// The first press closes the department view if it is open, and the next one the window; there are
// no class levels to step through here.
void TfrmPayReportList::btnExitClick()
{
    if (DepGrid->isVisible()) {
        DepGrid->hide();
        btnDetail->setEnabled(true);
        btnDep->setEnabled(true);
        return;
    }
    close();
}

// ---- 个人工资明细 ---------------------------------------------------------

TfrmPayReportDetail::TfrmPayReportDetail(client::TdmClient& dm, const QString& employeeId, const QString& employeeName,
                                         const PayReportFilters& filters, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_items(PayReportItems::load(services()))
    , m_sums(services(), m_items)
    , m_filters(filters)
{
    // Loads one employee's months while the window is built. Of the filters only the months and
    // the dates count here; the department takes no part, as loadDetail passes none.
    setObjectName(QStringLiteral("frmPayReportDetail"));
    setWindowTitle(QStringLiteral("个人工资明细"));
    SetTitle(QStringLiteral("个 人 工 资 明 细"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblE = new QLabel(QStringLiteral("职员:") + employeeName, pnlEntry);
    lblDate = new QLabel(periodLabel(QStringLiteral("统计时间从:"), yearOfLogin(services()), filters), pnlEntry);
    QHBoxLayout* buttons = buildPanel(pnlEntry, {lblE, lblDate}, MainGrid, nullptr);
    btnPrint = addRowButton(buttons, pnlEntry, QStringLiteral("打印(&P)"));
    btnHelp = addRowButton(buttons, pnlEntry, QStringLiteral("帮助(&H)"));
    btnExit = addRowButton(buttons, pnlEntry, QStringLiteral("退出(&X)"));
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPayReportDetail::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { forms::ShowHelp(kReportHelp); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Stays empty when a month's piece-work cannot be read, so the grid then shows headings and
    // blank lines instead of a range that breaks off in the middle.
    QList<QStringList> rows;
    if (m_sums.loadDetail(employeeId, filters.startMonth, filters.endMonth)) {
        for (const PayReportRow& r : m_sums.rows())
            rows.append(QStringList{r.number, r.name} + r.moneyCells());
        const PayReportRow totals = m_sums.totals(false);
        // The "合计:" label comes in the department field of the totals and is placed under the
        // month column, as this grid has no department column.
        rows.append(QStringList{QString(), totals.department} + totals.moneyCells());
    }
    fillGrid(*MainGrid, {QStringLiteral("序号"), QStringLiteral("月份")}, m_items, rows);
}

// The template's name is not the window's title here: it ends in "报表", while the title goes into
// the head field "表名".
void TfrmPayReportDetail::btnPrintClick()
{
    print(*MainGrid, int(m_sums.rows().size()),
          {{QStringLiteral("表名"), windowTitle()},
           {QStringLiteral("职员"), lblE->text()},
           {QStringLiteral("开始时间"), m_filters.startDate},
           {QStringLiteral("结束时间"), m_filters.endDate}},
          QStringLiteral("个人工资明细报表"));
}

// Opens a separate window beside the report, which stays usable. As with the other windows,
// closing it deletes it, so the pointer must not be kept beyond that.
TfrmPayReportList* ShowPayReportList(client::TdmClient& dm, const PayReportFilters& filters, const QString& classId,
                                     const QString& className, const QString& employeeLabel, const QString& dateLabel)
{
    auto* window = new TfrmPayReportList(dm, filters, classId, className, employeeLabel, dateLabel);
    forms::ShowMdiChild(window);
    return window;
}

// Called from the report as well as from the list. The id must be that of a single employee, which
// both callers see to before they call.
TfrmPayReportDetail* ShowPayReportDetail(client::TdmClient& dm, const QString& employeeId, const QString& employeeName,
                                         const PayReportFilters& filters)
{
    auto* window = new TfrmPayReportDetail(dm, employeeId, employeeName, filters);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
