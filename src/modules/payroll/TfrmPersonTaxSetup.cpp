/*
 * Runs two payroll windows: an MDI window for the income tax threshold and the taxable mark of
 * salary items, and a modal dialog with the tax brackets and a trial calculator. TaxSetup and
 * TaxRates hold the data, and the widgets show what these return. A grid row number doubles as the
 * index into the model's row list, so both must keep the same order. Edits go to the model at
 * once; save() is called from the save button or the question on closing.
 */
#include "modules/payroll/TfrmPersonTaxSetup.h"

#include "common/error/UserError.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/PrintedTable.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {

enum SetupColumn { colNo, colItem, colFlag, colId, colCount };
constexpr int kMinimumRows = 18;
const QString kSetupCaption = QStringLiteral("个人所得税设置");

QTableWidgetItem* readOnlyCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    return cell;
}

} // namespace

// Builds the widgets first and loads last, because fill() writes into edtTotal and MainGrid.
TfrmPersonTaxSetup::TfrmPersonTaxSetup(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_setup(services())
{
    setObjectName(QStringLiteral("frmPersonTaxSetup"));
    setWindowTitle(kSetupCaption);
    SetTitle(kSetupCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* threshold = new QHBoxLayout;
    threshold->addWidget(new QLabel(QStringLiteral("起征金额"), pnlEntry));
    edtTotal = new QLineEdit(pnlEntry);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtTotal->setMaxLength(14);
    threshold->addWidget(edtTotal);
    threshold->addStretch();
    layout->addLayout(threshold);
    MainGrid = new QTableWidget(0, colCount, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("工资项目"), QStringLiteral("参加所得税计算"), QString()});
    MainGrid->setColumnHidden(colId, true);
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->installEventFilter(this);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("保存"), pnlEntry);
    btnPrint = new QPushButton(QStringLiteral("打印"), pnlEntry);
    btnTaxRate = new QPushButton(QStringLiteral("税率"), pnlEntry);
    btnHelp = new QPushButton(QStringLiteral("帮助"), pnlEntry);
    btnExit = new QPushButton(QStringLiteral("退回"), pnlEntry);
    for (QPushButton* b : {btnSave, btnPrint, btnTaxRate, btnHelp, btnExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TfrmPersonTaxSetup::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPersonTaxSetup::btnPrintClick);
    connect(btnTaxRate, &QPushButton::clicked, this, &TfrmPersonTaxSetup::btnTaxRateClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { forms::ShowHelp(services().GetFunctionHelp(kSetupCaption)); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Fires on Enter or when the box loses focus. The text is read back from the model, so the box
    // shows what the model kept; setText() does not fire editingFinished again.
    connect(edtTotal, &QLineEdit::editingFinished, this, [this] {
        m_setup.leaveThreshold(edtTotal->text());
        edtTotal->setText(m_setup.threshold());
    });
    // The click has already made the cell current, so the signal's own row and column are not
    // needed.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { toggleCurrent(); });
    m_setup.load();
    fill();
}

// Redraws threshold and grid from the model without loading anything. Rows after the last item get
// no cell objects, so item() is null there.
void TfrmPersonTaxSetup::fill()
{
    edtTotal->setText(m_setup.threshold());
    const QList<TaxSetup::Row>& rows = m_setup.rows();
    MainGrid->clearContents();
    // At least 18 rows, and at least two blank ones below the items: 5 items give 18 rows, 20 give
    // 22.
    MainGrid->setRowCount(std::max(kMinimumRows, int(rows.size()) + 2));
    for (int r = 0; r < rows.size(); ++r) {
        const TaxSetup::Row& row = rows.at(r);
        MainGrid->setItem(r, colNo, readOnlyCell(QString::number(r + 1)));
        MainGrid->setItem(r, colItem, readOnlyCell(row.name));
        MainGrid->setItem(r, colFlag, readOnlyCell(row.flag == u"1" ? QStringLiteral("√") : QString()));
        MainGrid->setItem(r, colId, readOnlyCell(QString::number(row.id)));
    }
}

// The bound is the model's size, not the grid's row count, because the blank rows have no flag
// cell to write to. With no current cell the column is -1 and the call ends at the first test.
void TfrmPersonTaxSetup::toggleCurrent()
{
    const int row = MainGrid->currentRow();
    if (MainGrid->currentColumn() != colFlag || row < 0 || row >= m_setup.rows().size())
        return;
    m_setup.toggle(row);
    MainGrid->item(row, colFlag)->setText(m_setup.rows().at(row).flag == u"1" ? QStringLiteral("√") : QString());
}

void TfrmPersonTaxSetup::btnSaveClick()
{
    m_setup.save();
}

// Passes the title, then the grid, then asks for the report under the window's caption. A
// UserError from one of these steps skips the rest and is shown as a message.
void TfrmPersonTaxSetup::btnPrintClick()
{
    try {
        forms::SetPrintHead(1, {{QStringLiteral("标题"), qint32(windowTitle().size()), windowTitle()}});
        const int flags = colFlag;
        // Changes the printed text alone: √ becomes 是 and other text in the flag column 否, while
        // the grid keeps its marks.
        forms::PrintBodyFromStringGrid(PrintedTable(*MainGrid, [flags](int, int column, const QString& text) {
            return column != flags ? text : text == u"√" ? QStringLiteral("是") : QStringLiteral("否");
        }));
        forms::PrintReport(kSetupCaption);
    } catch (const UserError& e) {
        inform(e.message());
    }
}

void TfrmPersonTaxSetup::btnTaxRateClick()
{
    ShowTaxRates(services(), this);
}

// Return, keypad Enter and Space act like a double click on the current cell. They are swallowed
// even outside the flag column, where toggleCurrent() does nothing.
bool TfrmPersonTaxSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            toggleCurrent();
            return true;
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// An unchanged setup closes without a question. When the helper returns false the event is
// ignored, which keeps the window and its edits; otherwise the base class takes over.
void TfrmPersonTaxSetup::closeEvent(QCloseEvent* e)
{
    if (m_setup.changed() && !mayCloseAfterAsking(QStringLiteral("数据已改动，要保存吗？"), [this] { m_setup.save(); })) {
        e->ignore();
        return;
    }
    TfrmMDIParent::closeEvent(e);
}

TfrmPersonTaxRate::TfrmPersonTaxRate(forms::FrameworkServices& services, QWidget* parent)
    : QDialog(parent)
    , m_rates(services)
{
    setObjectName(QStringLiteral("frmPersonTaxRate"));
    setWindowTitle(QStringLiteral("个人所得税税率"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("个人所得税计算器"), this));
    lblTotal = new QLabel(this);
    layout->addWidget(lblTotal);
    MainGrid = new QTableWidget(0, 6, this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("最小值(>)"), QStringLiteral("最大值(<=)"),
                                         QStringLiteral("税率"), QStringLiteral("速算扣除数"), QString()});
    MainGrid->setColumnHidden(5, true);
    for (int c = 1; c < 5; ++c)
        MainGrid->setColumnWidth(c, 120);
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MainGrid);
    auto* calculator = new QHBoxLayout;
    calculator->addWidget(new QLabel(QStringLiteral("金额:"), this));
    edtTax = new QLineEdit(this);
    edtTax->setObjectName(QStringLiteral("edtTax"));
    // At most 20 characters typed; the calculator's longer answer is set, not typed.
    connect(edtTax, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires for typing and pasting but not for setText(), so cutting 25 characters
        // to 20 here does not call the handler again.
        if (text.size() > 20)
            edtTax->setText(text.left(20));
    });
    calculator->addWidget(edtTax);
    btnCal = new QPushButton(QStringLiteral("计算(&C)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    calculator->addWidget(btnCal);
    calculator->addWidget(btnExit);
    layout->addLayout(calculator);
    connect(btnCal, &QPushButton::clicked, this, &TfrmPersonTaxRate::btnCalClick);
    connect(edtTax, &QLineEdit::returnPressed, this, &TfrmPersonTaxRate::btnCalClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);

    m_rates.load();
    lblTotal->setText(m_rates.thresholdLabel());
    const QList<TaxRates::Row>& rows = m_rates.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TaxRates::Row& row = rows.at(r);
        // The position in this list is the column number, so the order must match the header
        // labels.
        const QStringList cells = {QString::number(r + 1), row.min, row.max, row.rate, row.tax, QString::number(row.rawRate)};
        for (int c = 0; c < cells.size(); ++c)
            MainGrid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// The answer replaces the amount in the same box and is left selected, so the next typed figure
// overwrites it.
void TfrmPersonTaxRate::btnCalClick()
{
    edtTax->setText(m_rates.calculate(edtTax->text()));
    edtTax->selectAll();
    edtTax->setFocus();
}

// The window deletes itself when closed, so the returned pointer must not be used after that.
TfrmPersonTaxSetup* ShowTaxSetup(client::TdmClient& dm)
{
    auto* window = new TfrmPersonTaxSetup(dm);
    forms::ShowMdiChild(window);
    return window;
}

// exec() returns when the dialog is closed, so the dialog can live on the stack; its rates are
// loaded again at each call.
void ShowTaxRates(forms::FrameworkServices& services, QWidget* parent)
{
    TfrmPersonTaxRate window(services, parent);
    window.exec();
}

} // namespace ledra::payroll
