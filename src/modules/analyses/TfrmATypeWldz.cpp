/*
 * Shows one account's lines over a date range in a read-only grid with a running balance, and lets
 * the user group, reorder, open and print them. FillReconciliation creates the
 * AccountReconciliation for the range and reads it; fillGrid then redraws the whole grid from that
 * object, which also holds the current order. Grid row r stands for line r of m_data->rows(), so
 * the actions on a line check the row against that list first. Until FillReconciliation has run,
 * m_data is null and those actions do nothing.
 */
#include "modules/analyses/TfrmATypeWldz.h"

#include "common/numeric/Decimal.h"
#include "common/routines/NumberParsers.h"
#include "controls/edits/Buttons.h"
#include "forms/print/FormPrint.h"
#include "modules/basedata/ChoiceDialogs.h"
#include "modules/books/AccountBooks.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {
// Fills the four id slots of GetBasicNames that this window has no use for.
const QString kNoOther = QStringLiteral("00000");

// The values are the grid's column indexes, so their order must match the header labels set in the
// constructor. GroupBalance is 8, the ninth column, which exists in group order only.
enum Column { Number, Date, Voucher, Notes, Increase, Decrease, Balance, Group, GroupBalance };

// Takes an amount as whole units at the money scale; the conversion to double serves the display
// only.
QString grouped(qint64 units)
{
    return FormatNumberGrouped(Decimal(units, Decimal::kMoneyScale).toDouble());
}
} // namespace

TfrmATypeWldz::TfrmATypeWldz(client::TdmClient& dm, QString acid, int scope, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_acid(std::move(acid))
    , m_scope(scope)
{
    setObjectName(QStringLiteral("frmATypeWldz"));
    SetTitle(QStringLiteral("科目明细往来对账"));
    // The window frees itself on closing, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    lblAType = new QLabel(QStringLiteral("会计科目："), pnlEntry);
    lblLastTotal = new QLabel(QStringLiteral("此前余额："), pnlEntry);
    MainGrid = new QTableWidget(0, 8, pnlEntry);
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("编号"), QStringLiteral("摘要"),
                                         QStringLiteral("增加"), QStringLiteral("减少"), QStringLiteral("余额"), QStringLiteral("组号")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(lblAType);
    layout->addWidget(lblLastTotal);
    layout->addWidget(MainGrid, 1);
    ToolBar->addAction(QStringLiteral("组号设置"), this, [this] { editGroup(); });
    ToolBar->addAction(QStringLiteral("凭证重排"), this, [this] { chooseOrder(); });
    ToolBar->addAction(QStringLiteral("查看凭证"), this, [this] { openVoucher(); });
    ToolBar->addAction(QStringLiteral("打印"), this, [this] { print(); });
    QAction* exit = ToolBar->addAction(QStringLiteral("退出"), this, &QWidget::close);
    exit->setShortcut(Qt::Key_Escape);
    // The clicked cell is ignored: the double click has already made its row the current one,
    // which openVoucher reads.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] { openVoucher(); });
}

bool TfrmATypeWldz::FillReconciliation(const QString& startDate, const QString& endDate)
{
    // Kept for the head of the printout as well as the title.
    m_start = startDate;
    m_end = endDate;
    setWindowTitle(QStringLiteral("科目对账【日期:") + startDate + QStringLiteral("至") + endDate + QStringLiteral("】"));
    client::DataModuleServices services(m_dm);
    // Goes into the lookup as the account id; the label shows what it holds afterwards.
    QString name = m_acid, none1 = kNoOther, none2 = kNoOther, none3 = kNoOther, none4 = kNoOther;
    forms::GetBasicNames(services, name, none1, none2, none3, none4, u'N');
    lblAType->setText(QStringLiteral("会计科目：") + name);
    // A new object replaces the former one, so an order chosen for an earlier range is not carried
    // over.
    m_data = std::make_unique<AccountReconciliation>(m_dm, m_acid, m_scope, startDate, endDate);
    if (!m_data->read())
        return false;
    fillGrid();
    return true;
}

void TfrmATypeWldz::arrange(ReconciliationOrder order)
{
    // Null while no range has been read, for instance after the date question was cancelled.
    if (!m_data)
        return;
    m_data->arrange(order); // the lines already read
    fillGrid();
}

void TfrmATypeWldz::fillGrid()
{
    const bool byGroup = m_data->order() == ReconciliationOrder::Group;
    MainGrid->setColumnCount(byGroup ? 9 : 8);
    // Set again on each fill, because going back to 8 columns deletes the ninth column's header
    // item.
    if (byGroup)
        MainGrid->setHorizontalHeaderItem(GroupBalance, new QTableWidgetItem(QStringLiteral("组内余额")));
    lblLastTotal->setText(m_data->openingText());
    const QList<ReconciliationRow>& rows = m_data->rows();
    // Going through zero rows deletes the old items, so after 30 lines followed by 5 no text or
    // background of the former lines is left below.
    MainGrid->setRowCount(0);
    if (rows.isEmpty()) {
        QApplication::beep();
        forms::ShowMsg(kNoLinesInRange, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    // At least 20 rows are shown: 3 lines leave 17 rows without items. This is why a current row
    // can lie beyond the last line.
    MainGrid->setRowCount(std::max<int>(20, int(rows.size())));
    const QColor scroll = QApplication::palette().color(QPalette::Button);
    for (int r = 0; r < rows.size(); ++r) {
        const ReconciliationRow& row = rows[r];
        // Makes a fresh item for the current row; the grid takes ownership of it in setItem.
        const auto put = [&](int column, const QString& text, bool right = false, bool red = false) {
            auto* item = new QTableWidgetItem(text);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (red)
                item->setForeground(Qt::red);
            // Band 0 gets the button colour and a higher band white; a negative band leaves the
            // line without a background.
            if (byGroup && row.band >= 0)
                item->setBackground(row.band == 0 ? scroll : QColor(Qt::white));
            MainGrid->setItem(r, column, item);
        };
        put(Number, QString::number(r + 1));
        put(Date, row.line.date);
        put(Voucher, row.line.number);
        put(Notes, row.line.notes);
        put(Increase, grouped(row.shownIncrease), true, row.line.red);
        put(Decrease, grouped(row.shownDecrease), true, row.line.red);
        put(Balance, grouped(row.balance), true);
        // Group 0 means no group and stays blank, so the group dialog opens with an empty edit for
        // such a line.
        put(Group, row.line.group == 0 ? QString() : QString::number(row.line.group));
        // The sign is shown by colour alone: a negative balance appears as its absolute amount in
        // red.
        if (byGroup)
            put(GroupBalance, row.showsGroupBalance ? grouped(std::abs(row.groupBalance)) : QString(), true, row.groupBalance < 0);
    }
}

bool TfrmATypeWldz::storeGroup(int row, const QString& group)
{
    // Rejects the empty filler rows as well as a missing current row (-1).
    if (!m_data || row < 0 || row >= m_data->rows().size())
        return false;
    // The order is taken before setGroup and applied after it, so the user's order is kept and, in
    // group order, the line moves to its new group. The row index may then stand for another line.
    const ReconciliationOrder order = m_data->order();
    const bool stored = m_data->setGroup(row, group);
    m_data->arrange(order);
    fillGrid();
    return stored;
}

void TfrmATypeWldz::editGroup()
{
    const int row = MainGrid->currentRow();
    if (!m_data || row < 0 || row >= m_data->rows().size())
        return;
    basedata::TSetGroupIDDlg dialog(this);
    dialog.Edit1->setText(MainGrid->item(row, Group) ? MainGrid->item(row, Group)->text() : QString());
    // Only the number is asked for here, so the dialog's radio buttons are hidden and its height
    // is cut by 70; max keeps the height from going negative.
    dialog.RadioGroup1->hide();
    dialog.resize(dialog.width(), std::max(0, dialog.height() - 70));
    if (dialog.exec() == QDialog::Accepted)
        storeGroup(row, dialog.Edit1->text());
}

void TfrmATypeWldz::chooseOrder()
{
    const QStringList choices{QStringLiteral("&1. 按录账顺序排列"), QStringLiteral("&2. 按日期排列"), QStringLiteral("&3. 按分组号码排列")};
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("排列方式"), QString(), choices, 0, false, &ok);
    // The position in the list plus one is the enum value: "按日期排列" at index 1 gives 2. The texts
    // must therefore stay in the order of ReconciliationOrder's values.
    if (ok)
        arrange(ReconciliationOrder(choices.indexOf(chosen) + 1));
}

bool TfrmATypeWldz::openVoucher()
{
    const int row = MainGrid->currentRow();
    if (!m_data || row < 0 || row >= m_data->rows().size())
        return false;
    // The voucher entry is called by name and finds its voucher by the line's dcode. The result is
    // not looked at: true means only that the row had a line.
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, m_data->rows()[row].line.dcode, QChar(u'D'), QChar(u'I'), QChar(u'N')},
                           QStringLiteral("凭证录入"));
    return true;
}

bool TfrmATypeWldz::print(const QString& outputFile)
{
    // Cuts off the caption by its length, 5 characters for "会计科目：", so the labels must keep
    // starting with exactly these captions, including the text from openingText.
    const QString account = lblAType->text().mid(QStringLiteral("会计科目：").size());
    const QString before = lblLastTotal->text().mid(QStringLiteral("此前余额：").size());
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("标题"), QStringLiteral("科目对账")),
                                            forms::PrintHeadEntry(QStringLiteral("会计科目"), account),
                                            forms::PrintHeadEntry(QStringLiteral("此前余额"), before),
                                            forms::PrintHeadEntry(QStringLiteral("日期"), m_start + QStringLiteral("至") + m_end)};
    // The line's number, date, voucher and summary on each band of columns.
    return books::printWideTable(QStringLiteral("科目往来对帐"), head, books::shownGridCopy(*MainGrid), 4, u'G', outputFile);
}

TfrmATypeWldz* ShowAccountReconciliation(client::TdmClient& dm, const QString& acid, int scope)
{
    auto* window = new TfrmATypeWldz(dm, acid, scope);
    forms::ShowMdiChild(window);
    // Cancelled: the window stays open and empty.
    const QVariantList range =
        client::runAreaRoutine(QStringLiteral("SelectDateRange"), {QStringLiteral("科目对账")}, QStringLiteral("科目对账")).toList();
    // The start date comes first, then the end date.
    if (range.size() == 2)
        window->FillReconciliation(range[0].toString(), range[1].toString());
    return window;
}

} // namespace ledra::analyses
