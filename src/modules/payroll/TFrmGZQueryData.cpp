#include "modules/payroll/TFrmGZQueryData.h"

#include "forms/print/FormPrint.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PayrollWindows.h"
#include "modules/payroll/TFrmGZInputData.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

const QStringList kTotalCaptions = {QStringLiteral("应发合计"), QStringLiteral("应扣合计"), QStringLiteral("含税合计"),
                                    QStringLiteral("实发合计")};

// The grid's rows: the leading cells, the item values and the four totals.
void fillRows(QTableWidget& grid, const QStringList& leading, const QList<MonthItem>& items, const QList<QStringList>& rows)
{
    QStringList headings = leading;
    for (const MonthItem& item : items)
        headings.append(item.name);
    headings += kTotalCaptions;
    grid.clear();
    grid.setColumnCount(int(headings.size()));
    grid.setHorizontalHeaderLabels(headings);
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            auto* cell = new QTableWidgetItem(rows.at(r).at(c));
            if (c >= leading.size())
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid.setItem(r, c, cell);
        }
}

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
        addAction(hidden);
    }
    if (kind == PaySlipsKind)
        AcQueryDep->setEnabled(false);

    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(title, pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    layout->addWidget(Label_Main);
    layout->addWidget(Label_Month);
    MainGrid = readOnlyTable(pnlEntry, QStringLiteral("MainGrid"));
    MainGrid2 = readOnlyTable(pnlEntry, QStringLiteral("MainGrid2"));
    MainGrid2->hide();
    layout->addWidget(MainGrid);
    layout->addWidget(MainGrid2);
    connect(MainGrid2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { MainGrid2DblClick(row); });
}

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
    for (const SalaryRow& row : month.rows())
        rows.append(QStringList{QString::number(rows.size() + 1), row.departName, row.code, row.name, row.account} + figuresOf(row));
    if (!rows.isEmpty())
        rows.append(QStringList{QString(), month.totals().departName, QString(), QString(), QString()} + figuresOf(month.totals()));
    fillRows(*MainGrid,
             {QStringLiteral("行号"), QStringLiteral("部门"), QStringLiteral("职员编码"), QStringLiteral("职员姓名"),
              QStringLiteral("银行账号")},
             month.items(), rows);
    fillDepartments();
}

void TFrmGZQueryData::fillDepartments()
{
    QList<QStringList> rows;
    QList<SalaryRow> figures;
    for (const PaySheet::DepartmentRow& row : m_sheet.departments()) {
        rows.append(QStringList{QString::number(rows.size() + 1), row.code, row.figures.departName} + figuresOf(row.figures));
        figures.append(row.figures);
    }
    // The totals row follows the departments; without them there is none.
    if (!rows.isEmpty()) {
        const SalaryRow totals = totalsRowOf(figures, int(m_sheet.employees().items().size()));
        rows.append(QStringList{QString(), QString(), totals.departName} + figuresOf(totals));
    }
    fillRows(*MainGrid2, {QStringLiteral("行号"), QStringLiteral("部门编号"), QStringLiteral("部门名称")}, m_sheet.employees().items(),
             rows);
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
    const bool byDepartment = MainGrid2->isHidden();
    MainGrid->setVisible(!byDepartment);
    MainGrid2->setVisible(byDepartment);
    AcQueryDep->setText(byDepartment ? QStringLiteral("按人员查看(&D)") : QStringLiteral("按部门查看(&D)"));
}

void TFrmGZQueryData::MainGrid2DblClick(int row)
{
    if (m_sheet.drillDown(row))
        fillDepartments();
}

void TFrmGZQueryData::AcPrintpayExecute()
{
    if (m_kind != PaySheetKind)
        return;
    const bool byEmployee = MainGrid2->isHidden();
    const QString title = byEmployee ? Label_Main->text() : QStringLiteral("工资发放表(按部门)");
    printMonthGrid(byEmployee ? *MainGrid : *MainGrid2, title, Label_Month->text(), title);
}

void TFrmGZQueryData::AcPrintOnepayExecute()
{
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
    close();
}

TFrmGZQueryData* ShowGZQueryData(client::TdmClient& dm, int kind)
{
    client::DataModuleServices calls(dm);
    if (forms::IniOverUnset(calls)) {
        inform(QStringLiteral("系统还未开账，不能使用该模块！"));
        return nullptr;
    }
    const TFrmGZQueryData::Kind k = kind == TFrmGZQueryData::PaySlipsKind ? TFrmGZQueryData::PaySlipsKind : TFrmGZQueryData::PaySheetKind;
    auto* window = new TFrmGZQueryData(dm, k);
    int period = 0;
    if (!SelectPayPeriod(window->services(), period, nullptr)) {
        delete window;
        return nullptr;
    }
    window->SetTitle(window->windowTitle());
    forms::ShowMdiChild(window);
    forms::WriteSysLog(calls, k == TFrmGZQueryData::PaySheetKind ? QStringLiteral("进入工资发放表！") : QStringLiteral("进入打印工资条！"));
    window->choose(period);
    return window;
}

} // namespace ledra::payroll
