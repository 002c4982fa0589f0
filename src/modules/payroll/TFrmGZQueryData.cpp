/*
 * Shows a month's pay by employee and by department, and prints it as a pay sheet or as pay slips.
 * choose loads the month into m_sheet; fill then turns the employees into rows, fillDepartments
 * does so for the current department level, and both hand over to fillGrid, which adds the same
 * item and total columns to each grid. Drilling down and going up change the level inside m_sheet,
 * after which just the department grid is refilled. m_kind, set at construction, decides which
 * actions are on the tool bar, which handlers act and which layout names the grids take.
 */
#include "modules/payroll/TFrmGZQueryData.h"

#include "common/data/DataPacket.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/TextListGrid.h"
#include "forms/print/FormPrint.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

// The money kinds the item columns take in order (a month has at most 20
// items, so one is always spare).
const QStringList kItemKinds = {QStringLiteral("金额1"),    QStringLiteral("金额2"),    QStringLiteral("金额3"),
                                QStringLiteral("金额4"),    QStringLiteral("金额5"),    QStringLiteral("金额6"),
                                QStringLiteral("金额7"),    QStringLiteral("金额8"),    QStringLiteral("金额9"),
                                QStringLiteral("金额10"),   QStringLiteral("应收金额"), QStringLiteral("应付金额"),
                                QStringLiteral("成本金额"), QStringLiteral("应收超额"), QStringLiteral("应付超额"),
                                QStringLiteral("销售金额"), QStringLiteral("进货金额"), QStringLiteral("报损金额"),
                                QStringLiteral("报溢金额"), QStringLiteral("出库金额"), QStringLiteral("获赠金额")};
// The four totals: kind and caption, the caption also the field's name.
const QStringList kTotalKinds = {QStringLiteral("赠送金额"), QStringLiteral("发货金额"), QStringLiteral("委托金额"),
                                 QStringLiteral("受托金额")};
// fillGrid pairs these with kTotalKinds by index, and figuresOf delivers the figures in the same
// order: gross, deductions, tax included, pay. A change to one list needs the same change in the
// others.
const QStringList kTotalCaptions = {QStringLiteral("应发合计"), QStringLiteral("应扣合计"), QStringLiteral("含税合计"),
                                    QStringLiteral("实发合计")};

// kind stands in both the shown list and the field map and so ties a caption to its data field.
struct Column {
    QString kind, caption, field; // an empty caption: in the rows, not shown
};

// The grid's definitions and field map from its leading columns, the
// month's items and the four totals; then its rows (a cell per column).
void fillGrid(controls::TGeneralGrid& grid, const QList<Column>& leading, const QList<MonthItem>& items, const QList<QStringList>& rows)
{
    QList<Column> columns = leading;
    // Stops at the shorter list, which keeps both at calls in range. Cells meet columns by
    // position: with 7 leading columns and 3 items, the items are columns 7 to 9 and the totals 10
    // to 13.
    for (qsizetype i = 0; i < items.size() && i < kItemKinds.size(); ++i)
        columns.append({kItemKinds.at(i), items.at(i).name, items.at(i).name});
    for (qsizetype i = 0; i < kTotalKinds.size(); ++i)
        columns.append({kTotalKinds.at(i), kTotalCaptions.at(i), kTotalCaptions.at(i)});
    // The row number is in the shown list only; it has no field in the map or the packet, so the
    // rows carry no cell for it.
    QStringList shown = {QStringLiteral("行号;FIX")};
    QStringList map;
    QList<FieldInfo> fields;
    for (const Column& column : columns) {
        // A column 金额1 captioned 奖金 puts "金额1;奖金" into both lists, while the hidden 字符串6 puts just
        // "字符串6;rec" into the map.
        if (!column.caption.isEmpty())
            shown.append(column.kind + u';' + column.caption);
        map.append(column.kind + u';' + column.field);
        fields.append({column.field, FieldType::String, 255});
    }
    grid.FieldListAll() = shown;
    grid.Model().FieldListNameVs() = map;
    DataPacket packet(fields);
    for (const QStringList& row : rows) {
        QVariantList cells;
        // value gives an empty string where a row is too short, so each packet row has exactly one
        // cell per field.
        for (qsizetype c = 0; c < columns.size(); ++c)
            cells.append(row.value(c));
        packet.appendRow(cells);
    }
    // Each refill starts from an emptied model and drops the earlier sort, so a sort made by the
    // user does not outlast a change of month or department level.
    grid.Model().ClearData();
    grid.LoadFromDataSet(packet);
    grid.Model().ClearSort();
    grid.ApplyFieldList();
    // Data rows count from 1 in the grid; 0 is used when there is none.
    grid.SetCurrentRow(rows.isEmpty() ? 0 : 1);
}

controls::TGeneralGrid* listGrid(QWidget* parent, const QString& name)
{
    auto* grid = new controls::TGeneralGrid(parent);
    grid->setObjectName(name);
    grid->SetRowSelect(true);
    grid->SetHeadVisible(false);
    controls::GeneralGridModel& m = grid->Model();
    // The grid is asked for the total row; fillGrid puts none into the packet.
    m.SetNeedTotalRow(true);
    m.SetTotalCol(1);
    m.SetDisplayZeroData(true);
    m.SetShowZero(true);
    return grid;
}

// Both row builders end with these cells, which is why employees and departments can share the
// item and total columns of fillGrid.
QStringList figuresOf(const SalaryRow& row)
{
    return row.values + QStringList{row.gross, row.deductions, row.taxIncluded, row.pay};
}

} // namespace

TFrmGZQueryData::TFrmGZQueryData(client::TdmClient& dm, Kind kind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_kind(kind)
    , m_sheet(services())
{
    const QString title = kind == PaySheetKind ? QStringLiteral("工资发放表") : QStringLiteral("打印工资条");
    setObjectName(QStringLiteral("FrmGZQueryData"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    const auto action = [this](QAction*& a, const char* name, const char* caption, const char* shortcut, void (TFrmGZQueryData::*slot)()) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(a, &QAction::triggered, this, slot);
        ToolBar->addAction(a);
    };
    action(AcQuery, "AcQuery", "查询条件(&Q)", "Ctrl+Q", &TFrmGZQueryData::AcQueryExecute);
    action(AcQueryDep, "AcQueryDep", "按部门查看(&D)", "", &TFrmGZQueryData::AcQueryDepExecute);
    action(AcPrintpay, "AcPrintpay", "打印工资发放表(&P)", "Ctrl+P", &TFrmGZQueryData::AcPrintpayExecute);
    action(AcPrintOnepay, "AcPrintOnepay", "打印工资条(&O)", "Ctrl+O", &TFrmGZQueryData::AcPrintOnepayExecute);
    action(AcExit, "AcExit", "退出(&E)", "Ctrl+E", &TFrmGZQueryData::AcExitExecute);
    // A hidden button keeps its action's shortcut: the action stays on the window.
    for (QAction* hidden : kind == PaySheetKind ? QList<QAction*>{AcPrintOnepay} : QList<QAction*>{AcQueryDep, AcPrintpay}) {
        ToolBar->removeAction(hidden);
        // Since the shortcut stays alive, a hidden action can still trigger, and its handler
        // therefore tests m_kind itself.
        addAction(hidden);
    }
    if (kind == PaySlipsKind)
        AcQueryDep->setEnabled(false);

    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(title, pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    layout->addWidget(Label_Main);
    layout->addWidget(Label_Month);
    MainGrid = listGrid(pnlEntry, QStringLiteral("MainGrid"));
    MainGrid2 = listGrid(pnlEntry, QStringLiteral("MainGrid2"));
    // Starts in the employee view. This hidden state is the only record of which view is on; the
    // switch and the printing both read it.
    MainGrid2->hide();
    // "配置": the filter, locate and column set-up of the employees' grid.
    btnConfig = forms::makeConfigButton(pnlEntry, MainGrid);
    layout->addWidget(btnConfig, 0, Qt::AlignLeft);
    layout->addWidget(MainGrid);
    layout->addWidget(MainGrid2);
    setLayoutNames();
    // The drill-down acts on the department of the row, whatever a sort shows.
    connect(MainGrid2, &controls::TGeneralGrid::OnDblClick, this,
            [this] { MainGrid2DblClick(MainGrid2->Model().DataRowOf(MainGrid2->GetCurrentRow()) - 1); });
}

// Each grid of each kind has its own name, so the pay sheet and the pay slips do not share a
// layout: the employees' grid uses 01 in one and 03 in the other.
void TFrmGZQueryData::setLayoutNames()
{
    const bool sheet = m_kind == PaySheetKind;
    MainGrid->Model().SetNoteFileName(sheet ? QStringLiteral("FrmGZQueryData01") : QStringLiteral("FrmGZQueryData03"));
    MainGrid2->Model().SetNoteFileName(sheet ? QStringLiteral("FrmGZQueryData02") : QStringLiteral("FrmGZQueryData04"));
}

void TFrmGZQueryData::InitForm()
{
    TfrmMDIParent::InitForm();
    // Set again after the base class has run, so that ApplyFieldList works with these names
    // whatever the base call did.
    setLayoutNames();
    MainGrid->ApplyFieldList();
    MainGrid2->ApplyFieldList();
}

// When the period is refused, the month label and both grids stay as they are.
bool TFrmGZQueryData::choose(int period)
{
    if (!m_sheet.choose(period))
        return false;
    Label_Month->setText(QStringLiteral("会计期间：%1月      ").arg(period));
    fill();
    return true;
}

void TFrmGZQueryData::fill()
{
    const SalaryDataEntry& month = m_sheet.employees();
    QList<QStringList> rows;
    // The seven leading cells must follow the order of the column list passed to fillGrid below.
    // Department, employee id and rec are carried without a caption, so they are in the data but
    // not on screen.
    for (const SalaryRow& row : month.rows())
        rows.append(QStringList{row.departName, row.department, row.code, row.employeeId, row.name, row.account, QString::number(row.rec)}
                    + figuresOf(row));
    fillGrid(*MainGrid,
             {{QStringLiteral("字符串"), QStringLiteral("部门"), QStringLiteral("DepartName")},
              {QStringLiteral("字符串1"), QString(), QStringLiteral("Department")},
              {QStringLiteral("字符串2"), QStringLiteral("职员编码"), QStringLiteral("acode")},
              {QStringLiteral("字符串3"), QString(), QStringLiteral("dataid")},
              {QStringLiteral("字符串4"), QStringLiteral("职员姓名"), QStringLiteral("wh_mc")},
              {QStringLiteral("字符串5"), QStringLiteral("银行账号"), QStringLiteral("Account")},
              {QStringLiteral("字符串6"), QString(), QStringLiteral("rec")}},
             month.items(), rows);
    // The department grid is refilled even while hidden, so switching views needs no loading and
    // cannot show the previous month.
    fillDepartments();
}

// Shows the level m_sheet currently stands on, so it has to run after every successful drillDown
// or up. The item columns come from the employees' month, which keeps them the same in both grids.
void TFrmGZQueryData::fillDepartments()
{
    QList<QStringList> rows;
    for (const PaySheet::DepartmentRow& row : m_sheet.departments())
        rows.append(QStringList{row.code, row.figures.departName, row.id, QString::number(row.children)} + figuresOf(row.figures));
    fillGrid(*MainGrid2,
             {{QStringLiteral("字符串1"), QStringLiteral("部门编号"), QStringLiteral("acode")},
              {QStringLiteral("字符串"), QStringLiteral("部门名称"), QStringLiteral("wh_mc")},
              {QStringLiteral("字符串2"), QString(), QStringLiteral("dataid")},
              {QStringLiteral("儿子数"), QString(), QStringLiteral("child")}},
             m_sheet.employees().items(), rows);
}

void TFrmGZQueryData::AcQueryExecute()
{
    int period = 0;
    if (SelectPayPeriod(services(), period, this))
        choose(period);
}

void TFrmGZQueryData::AcQueryDepExecute()
{
    if (m_kind != PaySheetKind)
        return;
    // isHidden reads the grid's own hide flag; isVisible would also be false whenever the window
    // itself is not on screen.
    const bool byDepartment = MainGrid2->isHidden();
    MainGrid->setVisible(!byDepartment);
    MainGrid2->setVisible(byDepartment);
    // The caption names the view the next click leads to, not the current one.
    AcQueryDep->setText(byDepartment ? QStringLiteral("按人员查看(&D)") : QStringLiteral("按部门查看(&D)"));
}

// row counts from 0: the double-click connection takes 1 off the grid's data row, so the first
// department arrives as 0. When drillDown returns false the list is left alone.
void TFrmGZQueryData::MainGrid2DblClick(int row)
{
    if (m_sheet.drillDown(row))
        fillDepartments();
}

void TFrmGZQueryData::AcPrintpayExecute()
{
    if (m_kind != PaySheetKind)
        return;
    // Prints the view that is on. The title also goes in as the last argument, so the two views
    // use different names there.
    const bool byEmployee = MainGrid2->isHidden();
    const QString title = byEmployee ? Label_Main->text() : QStringLiteral("工资发放表(按部门)");
    printMonthGrid(byEmployee ? *MainGrid : *MainGrid2, title, Label_Month->text(), title);
}

void TFrmGZQueryData::AcPrintOnepayExecute()
{
    // On the pay sheet Ctrl+O still arrives here although the button is gone, and nothing is
    // printed.
    if (m_kind != PaySlipsKind)
        return;
    printMonthGrid(*MainGrid, QStringLiteral("工资条"), Label_Month->text(), QStringLiteral("工资条"));
}

void TFrmGZQueryData::AcExitExecute()
{
    // The pay sheet goes up a department level first.
    if (m_kind == PaySheetKind && m_sheet.up()) {
        fillDepartments();
        return;
    }
    // Reached by the pay slips at once, and by the pay sheet when up returns false. From a lower
    // department level the action therefore has to be used repeatedly before the window closes.
    close();
}

TFrmGZQueryData* ShowGZQueryData(client::TdmClient& dm, int kind)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return nullptr;
    }
    // Any number other than PaySlipsKind opens the pay sheet, so an unknown kind never gets into
    // the window.
    const TFrmGZQueryData::Kind k = kind == TFrmGZQueryData::PaySlipsKind ? TFrmGZQueryData::PaySlipsKind : TFrmGZQueryData::PaySheetKind;
    auto* window = new TFrmGZQueryData(dm, k);
    int period = 0;
    if (!SelectPayPeriod(window->services(), period, nullptr)) {
        // The window had to exist for its services, which the dialog needs; it has not been shown
        // yet and is simply deleted on Cancel.
        delete window;
        return nullptr;
    }
    window->SetTitle(window->windowTitle());
    forms::ShowMdiChild(window);
    forms::WriteSysLog(calls, k == TFrmGZQueryData::PaySheetKind ? QStringLiteral("进入工资发放表！") : QStringLiteral("进入打印工资条！"));
    // Comes after showing and logging, and its result is not used: with a refused period the
    // window stays open without a month, and AcQuery can choose another.
    window->choose(period);
    return window;
}

} // namespace ledra::payroll
