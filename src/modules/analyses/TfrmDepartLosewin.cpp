/*
 * Asks for a department, a month and whether unposted vouchers count, then shows the department's
 * profit and loss beside the company's in one grid. The dialog hands its choices over as a
 * DepartmentPLConditions value, which AskAndQuery passes on to query. query sets the two labels
 * and gets the rows from departmentProfitLossRows. showRows draws both the bare layout when the
 * window is built and the values after a query, and print takes its text from the labels and the
 * grid, so it follows the last query.
 */
#include "modules/analyses/TfrmDepartLosewin.h"

#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/books/AccountBooks.h"
#include "session/TdmClient.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {

// Also the key under which the help topic is looked up, so a changed title changes that lookup
// too.
const QString kTitle = QStringLiteral("部门损益表");
const QColor kTotalColour(229, 235, 247);

} // namespace

// ---- the conditions ----------------------------------------------------------------------

TfrmDepartSearch::TfrmDepartSearch(client::TdmClient& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmDepartSearch"));
    setWindowTitle(QStringLiteral("损益查询"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* department = new QHBoxLayout;
    edtDepartment = new QLineEdit(this);
    // The name can come only from the picker, which keeps it in step with the id; the event filter
    // below supplies the keys that still work.
    edtDepartment->setReadOnly(true);
    edtDepartment->installEventFilter(this);
    btnPick = new QPushButton(QStringLiteral("..."), this);
    // Keeps the button from becoming the dialog's default, so Enter elsewhere in the dialog does
    // not open the picker.
    btnPick->setAutoDefault(false);
    department->addWidget(edtDepartment, 1);
    department->addWidget(btnPick);
    form->addRow(QStringLiteral("部    门"), department);
    cbPeriod = new QComboBox(this);
    // One-digit months get a blank, "9 月" beside "10月", so that the entries line up. Month m
    // stands at index m - 1, which conditions() relies on.
    for (int m = 1; m <= 12; ++m)
        cbPeriod->addItem(m < 10 ? QStringLiteral("%1 月").arg(m) : QStringLiteral("%1月").arg(m));
    // No month is chosen at first; left so, the query is for the openings.
    cbPeriod->setCurrentIndex(-1);
    form->addRow(QStringLiteral("会计期间"), cbPeriod);
    cbRecord = new QCheckBox(QStringLiteral("包含未记账凭证"), this);
    form->addRow(cbRecord);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("说明：部门损益表要求将损益类一级科目设置成辅助核算部门"), this));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnPick, &QPushButton::clicked, this, &TfrmDepartSearch::pickDepartment);
    // An emptied edit must drop the id too, or the query would still run for a department no
    // longer shown.
    connect(edtDepartment, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty())
            m_departmentId.clear();
    });
}

bool TfrmDepartSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the department edit are handled here; the type check is also what makes
    // the cast to QKeyEvent valid.
    if (watched == edtDepartment && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad; both must be named.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickDepartment();
            return true; // the key is the pick's, not the dialog's default button
        }
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            edtDepartment->clear(); // the read-only edit is cleared whole
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDepartSearch::pickDepartment()
{
    // The edit's present text goes to the picker as the search text. A cancelled or empty pick
    // returns early and leaves the former department as it was; of several picked, the first
    // counts.
    basedata::TBaseArray picked;
    if (!basedata::SelectBaseByLetter(m_dm, u'D', u'0', edtDepartment->text().trimmed(), QStringLiteral("00000"), QString(),
                                      TBaseSelectOptions(TBaseSelectOption::bopInsert), picked, this)
        || picked.isEmpty())
        return;
    // The text is set before the id: the textChanged handler clears the id on a blank text, so
    // with the order reversed a blank name would lose the id just stored.
    edtDepartment->setText(picked.first().FullName);
    m_departmentId = picked.first().TypeID;
}

DepartmentPLConditions TfrmDepartSearch::conditions() const
{
    // The index plus one is the month: no choice is -1 and gives 0, the first entry gives 1 and
    // the last 12.
    return {m_departmentId, edtDepartment->text(), cbPeriod->currentIndex() + 1, cbRecord->isChecked()};
}

bool AskDepartmentCondition(client::TdmClient& dm, DepartmentPLConditions& conditions, QWidget* parent)
{
    // A new dialog each time, so earlier choices are not offered again. The caller's conditions
    // are written only after 确定 and stay untouched on cancel.
    TfrmDepartSearch dialog(dm, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    conditions = dialog.conditions();
    return true;
}

// ---- the statement -----------------------------------------------------------------------

TfrmDepartLosewin::TfrmDepartLosewin(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmDepartLosewin"));
    FunctionCaption = kTitle;
    SetTitle(kTitle);
    setWindowTitle(kTitle);
    // The window deletes itself when closed; callers must not keep the pointer beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* labels = new QHBoxLayout;
    LDName = new QLabel(QStringLiteral("部门 : "), pnlEntry);
    LPeriod = new QLabel(QStringLiteral("期间 : "), pnlEntry);
    labels->addWidget(LDName);
    labels->addStretch(1);
    labels->addWidget(LPeriod);
    layout->addLayout(labels);
    MainGrid = new QTableWidget(0, 6, pnlEntry);
    // The labels follow the cell order of showRows: caption, line number, then the amounts of the
    // row.
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("行次"), QStringLiteral("部门本月数"),
                                         QStringLiteral("公司本月数"), QStringLiteral("部门本年累计数"), QStringLiteral("公司本年累计数")});
    MainGrid->verticalHeader()->hide();
    MainGrid->verticalHeader()->setDefaultSectionSize(20);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width for each of the six columns; the loop below reads exactly six.
    const int widths[] = {147, 35, 108, 109, 117, 142};
    for (int c = 0; c < 6; ++c)
        MainGrid->setColumnWidth(c, widths[c]);
    layout->addWidget(MainGrid, 1);

    ToolBar->addAction(QStringLiteral("查找"), this, [this] { AskAndQuery(); });
    // The helper builds the print action and calls back with the letter chosen, which goes on to
    // print.
    books::addPrintChoiceAction(*ToolBar, m_lastPrint, [this](QChar choice) { print(choice); });
    ToolBar->addAction(QStringLiteral("帮助"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(kTitle)); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    // The rows from the first showing; the values after a query.
    showRows(departmentProfitLossLayout(dm));
}

void TfrmDepartLosewin::showRows(const QList<ProfitLossRow>& rows)
{
    // Rows may be drawn over earlier ones: setItem deletes the item it replaces, so repeated
    // queries do not pile up items.
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The line number is the row's position plus one, not a stored value. A row without
        // amounts yields these two cells alone.
        QStringList cells{rows[r].caption, QString::number(r + 1)};
        for (const QString& v : rows[r].cells)
            cells.append(v);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The line number and the amounts are set to the right; only the caption stays left.
            if (c >= 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (rows[r].total)
                item->setBackground(kTotalColour);
            MainGrid->setItem(r, c, item);
        }
    }
}

bool TfrmDepartLosewin::AskAndQuery()
{
    DepartmentPLConditions c;
    if (!AskDepartmentCondition(m_dm, c, this))
        return false;
    query(c);
    return true;
}

void TfrmDepartLosewin::query(const DepartmentPLConditions& c)
{
    LDName->setText(QStringLiteral("部门 : ") + c.departmentName);
    // Month 0 is shown as 期初, month 3 simply as "3".
    LPeriod->setText(QStringLiteral("期间 : ") + (c.month == 0 ? QStringLiteral("期初") : QString::number(c.month)));
    // The id alone selects the department; the name serves the label.
    showRows(departmentProfitLossRows(m_dm, c.departmentId, c.month, c.withUnposted));
}

bool TfrmDepartLosewin::print(QChar choice, const QString& outputFile)
{
    // mid(4) drops the caption up to and including the colon, so both label captions must keep
    // their length.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), kTitle, 40),
                                            forms::PrintHeadEntry(QStringLiteral("部门"), LDName->text().mid(4)),
                                            forms::PrintHeadEntry(QStringLiteral("期间"), LPeriod->text().mid(4)),
                                            forms::PrintHeadEntry(QStringLiteral("单位"),
                                                                  m_dm.ReadSysValueCW(QStringLiteral("companyfullname")))};
    // A null choice, as from a caller without the print menu, counts as 'G'.
    return books::printTable(kTitle, head, books::gridCopy(*MainGrid), choice.isNull() ? u'G' : choice, outputFile);
}

TfrmDepartLosewin* ShowDepartmentPL(client::TdmClient& dm)
{
    // Nothing is queried on opening: the grid shows the bare rows until 查找 is used.
    auto* window = new TfrmDepartLosewin(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::analyses
