/*
 * Shows the salary items in a grid and turns buttons, double clicks and keys into calls on a
 * SalaryItemList, which does the saving. Grid row r stands for element r of the list's items, and
 * the rows after the last item are blank. Because of that pairing a handler changes the list
 * first, then calls fill(), and only then sets the current cell. Adding and changing go through
 * EditSalaryItemDialog, whose result is passed to the list.
 */
#include "modules/payroll/TESalaryIform.h"

#include "modules/payroll/PayrollMessages.h"
#include "modules/payroll/TAddSalaryIform.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace ledra::payroll {
namespace {
// The order must match the header labels and the cells built in fill(); colCount sizes the grid
// and ends the cell loop.
enum Column { colNo, colName, colType, colState, colAccount, colAccountId, colCount };
}

TESalaryIform::TESalaryIform(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_list(services())
{
    setObjectName(QStringLiteral("ESalaryIform"));
    setWindowTitle(QStringLiteral("工资项目"));
    SetTitle(QStringLiteral("工资项目"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* middle = new QHBoxLayout;
    MainGrid = new QTableWidget(0, colCount, pnlEntry);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("类型"), QStringLiteral("状态"),
                                         QStringLiteral("分配科目"), QString()});
    MainGrid->setColumnHidden(colAccountId, true);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->verticalHeader()->hide();
    // The filter sees the grid's keys before the table handles them itself.
    MainGrid->installEventFilter(this);
    middle->addWidget(MainGrid);
    auto* moves = new QVBoxLayout;
    SpeedButton2 = new QToolButton(pnlEntry);
    SpeedButton2->setArrowType(Qt::UpArrow);
    SpeedButton1 = new QToolButton(pnlEntry);
    SpeedButton1->setArrowType(Qt::DownArrow);
    moves->addWidget(SpeedButton2);
    moves->addWidget(SpeedButton1);
    moves->addStretch();
    middle->addLayout(moves);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    btbAdd = new QPushButton(QStringLiteral("增加"), pnlEntry);
    btbUpdate = new QPushButton(QStringLiteral("修改"), pnlEntry);
    btbDelete = new QPushButton(QStringLiteral("删除"), pnlEntry);
    btbExit = new QPushButton(QStringLiteral("退出"), pnlEntry);
    for (QPushButton* b : {btbAdd, btbUpdate, btbDelete, btbExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(btbAdd, &QPushButton::clicked, this, &TESalaryIform::btbAddClick);
    connect(btbUpdate, &QPushButton::clicked, this, &TESalaryIform::btbUpdateClick);
    connect(btbDelete, &QPushButton::clicked, this, &TESalaryIform::btbDeleteClick);
    connect(btbExit, &QPushButton::clicked, this, &QWidget::close);
    connect(SpeedButton2, &QToolButton::clicked, this, &TESalaryIform::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TESalaryIform::SpeedButton1Click);
    // On a blank row this does nothing, because btbUpdateClick() checks onItem(); Enter on such a
    // row adds instead.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btbUpdateClick(); });
    m_list.load();
    fill();
}

void TESalaryIform::fill()
{
    const QList<SalaryItem>& items = m_list.items();
    MainGrid->clearContents();
    // At least one blank row follows the items, so Enter has a place to add: 5 items give 13 rows,
    // 13 items give 14.
    MainGrid->setRowCount(std::max<int>(13, int(items.size()) + 1));
    for (int i = 0; i < items.size(); ++i) {
        const SalaryItem& item = items.at(i);
        // The first column is the row's position counted from 1, not the item's stored order.
        const QStringList cells = {QString::number(i + 1),          item.name,        salaryTypeText(item.type),
                                   salaryStateText(item.enabled()), item.accountName, item.accountId};
        for (int c = 0; c < colCount; ++c)
            MainGrid->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // Checked on each refill, so the button follows the item count after adding and deleting.
    btbAdd->setEnabled(m_list.canAdd());
}

bool TESalaryIform::onItem() const
{
    // The current row is -1 without a current cell, and blank rows start at items().size(); both
    // count as no item.
    const int row = MainGrid->currentRow();
    return row >= 0 && row < m_list.items().size();
}

void TESalaryIform::btbAddClick()
{
    SalaryItem item;
    if (!EditSalaryItemDialog(m_dm, u'A', item, m_list.accruedAccountId(), m_list.accruedAccountName(), this))
        return;
    if (m_list.add(item))
        fill();
}

void TESalaryIform::btbUpdateClick()
{
    const int row = MainGrid->currentRow();
    if (!onItem())
        return;
    const QString refusal = m_list.updateRefusal(row);
    if (!refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    // Works on a copy, since a cancelled dialog clears the item's name and the list must not see
    // that.
    SalaryItem item = m_list.items().at(row);
    if (!EditSalaryItemDialog(m_dm, u'U', item, m_list.accruedAccountId(), m_list.accruedAccountName(), this))
        return;
    if (m_list.update(row, item)) {
        fill();
        // The list has been reloaded and the grid refilled, so the changed item is selected again
        // by its row.
        MainGrid->setCurrentCell(row, colName);
    }
}

void TESalaryIform::btbDeleteClick()
{
    const int row = MainGrid->currentRow();
    if (!onItem())
        return;
    m_list.remove(row);
    fill();
    // The cursor stays on the same row, or on the new last item: deleting row 4 of 5 items leaves
    // 4, and min(4, 3) gives 3. With no items left, max(0, -1) gives row 0.
    MainGrid->setCurrentCell(std::min(row, std::max(0, int(m_list.items().size()) - 1)), colName);
}

void TESalaryIform::SpeedButton2Click()
{
    const int moved = m_list.move(MainGrid->currentRow(), true);
    fill();
    // The cursor follows the moved item, so repeated clicks carry the same item further; -1 means
    // nothing moved.
    if (moved >= 0)
        MainGrid->setCurrentCell(moved, colName);
}

void TESalaryIform::SpeedButton1Click()
{
    const int moved = m_list.move(MainGrid->currentRow(), false);
    fill();
    if (moved >= 0)
        MainGrid->setCurrentCell(moved, colName);
}

bool TESalaryIform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter depends on the row: an item is changed, a blank row starts a new one.
            // Returning true keeps the table from handling the key as well.
            onItem() ? btbUpdateClick() : btbAddClick();
            return true;
        case Qt::Key_Insert:
            btbAddClick();
            return true;
        case Qt::Key_Delete:
            btbDeleteClick();
            return true;
        default:
            break;
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// The window deletes itself on close, so the returned pointer must not be used after that.
TESalaryIform* ShowSalaryItems(client::TdmClient& dm)
{
    auto* window = new TESalaryIform(dm);
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::payroll
