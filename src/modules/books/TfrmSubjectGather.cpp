/*
 * Shows the debit and credit sums of the accounts for a period in a grid, with the voucher counts
 * and the range above it. askConditions() edits the conditions and query() runs m_summary with
 * them, then fills labels and grid from its rows. Grid row r stands for entry r of
 * m_summary.rows(); the reconciliation and the detail ledger find the account under the cursor
 * that way. print() takes its contents from the labels and the grid, so it gives what the last
 * successful query displayed.
 */
#include "modules/books/TfrmSubjectGather.h"

#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/books/TfrmSubjectGatherCond.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtGui/QColor>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

TfrmSubjectGather::TfrmSubjectGather(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_summary(dm)
{
    setObjectName(QStringLiteral("frmSubjectGather"));
    SetTitle(QStringLiteral("科目汇总表"));
    // The window deletes itself when closed, so a pointer from ShowAccountSummary() must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* title = new QLabel(QStringLiteral("科目汇总表"), pnlEntry);
    title->setAlignment(Qt::AlignCenter);
    CountLabel = new QLabel(QStringLiteral("共0张凭证，其中已记账0张，未记账0张"), pnlEntry);
    RangeLabel = new QLabel(QStringLiteral("凭证号："), pnlEntry);
    PeriodLabel = new QLabel(QStringLiteral("会计期间："), pnlEntry);
    DateLabel = new QLabel(QStringLiteral("日期："), pnlEntry);
    MainGrid = new QTableWidget(1, 5, pnlEntry);
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目名称"),
                                         QStringLiteral("借方金额"), QStringLiteral("贷方金额")});
    for (const auto& [column, width] : {std::pair(0, 30), std::pair(1, 80), std::pair(2, 200), std::pair(3, 90), std::pair(4, 90)})
        MainGrid->setColumnWidth(column, width);
    MainGrid->verticalHeader()->hide();
    MainGrid->verticalHeader()->setDefaultSectionSize(17);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* band = new QGridLayout;
    band->addWidget(CountLabel, 0, 0);
    band->addWidget(PeriodLabel, 0, 1, Qt::AlignRight);
    band->addWidget(RangeLabel, 1, 0);
    band->addWidget(DateLabel, 1, 1, Qt::AlignRight);
    layout->addWidget(title);
    layout->addLayout(band);
    layout->addWidget(MainGrid, 1);
    ToolBar->addAction(QStringLiteral("对账(&C)"), this, [this] { reconcile(); });
    ToolBar->addAction(QStringLiteral("查询条件(&Q)"), this, [this] { askConditions(); });
    ToolBar->addAction(QStringLiteral("明细账(&D)"), this, [this] { openDetailLedger(); });
    ToolBar->addAction(QStringLiteral("帮助(&H)"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("科目汇总表"))); });
    QAction* printing = ToolBar->addAction(QStringLiteral("打 印"));
    auto* printMenu = new QMenu(this);
    printMenu->addAction(QStringLiteral("打   印"), this, [this] { forms::PrintFormReport(*this, GetTitle()); });
    printMenu->addAction(QStringLiteral("打印预览"), this, [this] { forms::PreviewFormTemplate(*this, GetTitle()); });
    printMenu->addAction(QStringLiteral("模板编辑"), this, [this] { print(); });
    printing->setMenu(printMenu);
    ToolBar->addAction(QStringLiteral("退出(&E)"), this, &QWidget::close);
    // The cell's coordinates are not passed on: the double click has already made its row the
    // current one, and openDetailLedger() reads that.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] { openDetailLedger(); });
    // Starting values for the first condition dialog: the current period and posted vouchers only.
    // No query runs here.
    m_summary.conditions().Period = dm.ReadSysValue(QStringLiteral("Period")).toInt();
    m_summary.conditions().LimitKind = 1;
    m_summary.conditions().VoucherState = 0;
}

bool TfrmSubjectGather::askConditions()
{
    // The dialog works on a copy, so cancelling keeps the conditions of the figures on screen.
    // Once accepted, the new conditions stay even if the query then fails.
    GatherCond c = m_summary.conditions();
    if (!AskAccountSummaryCondition(m_dm, c, this))
        return false;
    m_summary.conditions() = c;
    return query();
}

bool TfrmSubjectGather::query()
{
    // On failure the labels and the grid keep their earlier contents.
    if (!m_summary.run())
        return false;
    const GatherCond& c = m_summary.conditions();
    PeriodLabel->setText(QStringLiteral("会计期间：") + (c.Period == 0 ? QStringLiteral("全年") : QString::number(c.Period)));
    // With RangeType 0 the bounds are voucher numbers, otherwise they are dates. The label not in
    // use goes back to its bare caption, so no old range stays visible beside the new one. Voucher
    // bounds 1 and 20 show as "凭证号：1 至 20"; two empty bounds show the caption alone.
    if (c.RangeType == 0) {
        RangeLabel->setText(
            QStringLiteral("凭证号：")
            + (c.RangeStart.isEmpty() && c.RangeEnd.isEmpty() ? QString() : c.RangeStart + QStringLiteral(" 至 ") + c.RangeEnd));
        DateLabel->setText(QStringLiteral("日期："));
    } else {
        RangeLabel->setText(QStringLiteral("凭证号："));
        DateLabel->setText(QStringLiteral("日期：") + c.RangeStart + QStringLiteral(" 至 ") + c.RangeEnd);
    }
    CountLabel->setText(m_summary.countsText());
    const QList<SummaryRow>& rows = m_summary.rows();
    // An empty result still leaves one blank line in the grid. It has no entry in rows, which is
    // why currentAccountRow() compares with the size of the list.
    MainGrid->setRowCount(std::max(1, int(rows.size())));
    MainGrid->clearContents();
    for (int r = 0; r < rows.size(); ++r) {
        const SummaryRow& s = rows[r];
        // A total line has no line number and puts its name in the code column, leaving the name
        // column blank.
        const QStringList cells{s.total ? QString() : QString::number(r + 1), s.total ? s.name : s.code, s.total ? QString() : s.name,
                                amountText(s.dr), amountText(s.cr)};
        // The parents of the levels asked for stand out by level.
        const std::optional<QColor> colour = s.total || s.children == 0 ? std::nullopt
            : s.level == 1                                              ? std::optional(QColor(0x98, 0xD8, 0xF3)) // 15980696
            : s.level == 2                                              ? std::optional(QColor(0xDB, 0xF2, 0xFD)) // 16642267
                                                                        : std::nullopt;
        // Inside this loop c is the column and hides the conditions of the same name.
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only accounts with children at level 1 or 2 are tinted; totals, accounts without
            // children and deeper parents keep the plain background.
            if (colour)
                item->setBackground(*colour);
            // The table takes ownership of the item.
            MainGrid->setItem(r, c, item);
        }
    }
    return true;
}

// Gives null when no row is current, and for the blank line, a total and a row without an account
// id. The pointer leads into the row list, so it is to be used before the next query replaces the
// rows.
const SummaryRow* TfrmSubjectGather::currentAccountRow() const
{
    const int r = MainGrid->currentRow();
    const QList<SummaryRow>& rows = m_summary.rows();
    return r >= 0 && r < rows.size() && !rows[r].total && !rows[r].dataid.isEmpty() ? &rows[r] : nullptr;
}

bool TfrmSubjectGather::reconcile()
{
    const SummaryRow* row = currentAccountRow();
    if (!row)
        return false;
    const GatherCond& c = m_summary.conditions();
    // The scope: 0 posted only, 2 unposted only, 1 all.
    const int scope = c.VoucherState == 0 ? 0 : c.VoucherState == 1 ? 2 : 1;
    // The scope numbers differ from VoucherState: state 1 becomes scope 2 and state 2 becomes
    // scope 1. Period 0, the whole year, is passed on as it is. The true returned afterwards only
    // says that the routine was called.
    client::runAreaRoutine(QStringLiteral("ShowAccountReconciliation"), {row->dataid, scope, c.Period}, QStringLiteral("往来对账"));
    return true;
}

TFrmDetailCount* TfrmSubjectGather::openDetailLedger()
{
    const SummaryRow* row = currentAccountRow();
    if (!row)
        return nullptr;
    const GatherCond& c = m_summary.conditions();
    BookQuery q;
    // The same id at both ends limits the ledger to this one account.
    q.Sacid = q.Eacid = row->dataid;
    q.aCode = row->code;
    // The ledger knows just two cases here, so unposted only and all vouchers both give 1.
    q.laccte = c.VoucherState != 0 ? 1 : 0;
    QString ignored;
    // The first call supplies the start date and the second the end date; ignored takes the bound
    // not wanted. Period 5 gives the start and end of period 5, while period 0 runs from the start
    // of period 1 to the end of period 12.
    m_dm.GetPeriodDates(c.Period == 0 ? 1 : c.Period, q.StartDate, ignored);
    m_dm.GetPeriodDates(c.Period == 0 ? 12 : c.Period, ignored, q.EndDate);
    return OpenDetailLedgerFor(m_dm, q);
}

bool TfrmSubjectGather::print(const QString& outputFile)
{
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    // The date and period entries take the label texts as displayed, with their captions included.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("科目汇总表"), QStringLiteral("科目汇总表")),
                                            forms::PrintHeadEntry(QStringLiteral("日期"), DateLabel->text()),
                                            forms::PrintHeadEntry(QStringLiteral("会计期间："), PeriodLabel->text()),
                                            forms::PrintHeadEntry(QStringLiteral("单位"), company)};
    return printTable(QStringLiteral("科目汇总表"), head, gridCopy(*MainGrid), u'G', outputFile);
}

TfrmSubjectGather* ShowAccountSummary(client::TdmClient& dm)
{
    auto* window = new TfrmSubjectGather(dm);
    // The window is shown before the conditions are asked, so the dialog opens over it.
    forms::ShowMdiChild(window);
    // A cancelled dialog leaves the empty window open.
    window->askConditions();
    return window;
}

} // namespace ledra::books
