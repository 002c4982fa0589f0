/*
 * Shows a trial balance in a window: a query fills the main grid, and a one-row grid above it
 * carries captions spanning groups of its columns. The rows come from m_balance, which also maps
 * the current row to an account id for the detail ledger, the monthly comparison and the
 * reconciliation. These three reuse the unposted flag, and where they need them the periods, kept
 * by the last successful runQuery, so they match what is on screen. Column widths are read when
 * the window is built and written when it closes.
 */
#include "modules/books/TBalanceTableForm.h"

#include "common/format/NumberFormat.h"
#include "common/numeric/Decimal.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/books/TSBalanceForm.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/services/SharedLookups.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
// Reading and writing must use the same record, or the widths saved on closing are not found on
// the next opening.
constexpr int kWidthsRecord = 622; // the trial balance's record of the column widths

// The amount of a cell with thousands separators; empty for 0.
QString grouped(qint64 units)
{
    // Amounts arrive as whole units at Decimal::kMoneyScale and become floating point only for the
    // text. An amount of 1234.5 shows as 1,234.50.
    return units == 0 ? QString() : formatFloat(u"#,##0.00", Decimal(units, Decimal::kMoneyScale).toDouble());
}
} // namespace

// The object deletes itself on close, so a pointer to it must not be used after that. The resize
// and scroll handlers are connected before the stored widths are read, so the captions follow the
// restored widths too.
TBalanceTableForm::TBalanceTableForm(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_balance(dm)
{
    setObjectName(QStringLiteral("BalanceTableForm"));
    SetTitle(QStringLiteral("试算平衡表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* title = new QLabel(QStringLiteral("试算平衡表"), pnlEntry);
    title->setAlignment(Qt::AlignCenter);
    PeriodLabel = new QLabel(QStringLiteral("会计期间："), pnlEntry);
    LevelLabel = new QLabel(QStringLiteral("科目级别："), pnlEntry);
    HeadGrid = new QTableWidget(1, 4, pnlEntry);
    HeadGrid->horizontalHeader()->hide();
    HeadGrid->verticalHeader()->hide();
    // HeadGrid never scrolls by itself; its cells are resized to match MainGrid's scroll position
    // instead, so both scroll bars stay off.
    HeadGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HeadGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HeadGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HeadGrid->setFocusPolicy(Qt::NoFocus);
    HeadGrid->setFixedHeight(HeadGrid->rowHeight(0) + 2);
    for (int c = 0; c < 4; ++c) {
        const char* captions[] = {"会计科目", "期初金额", "本期发生额", "期末余额"};
        auto* item = new QTableWidgetItem(QString::fromUtf8(captions[c]));
        item->setTextAlignment(Qt::AlignCenter);
        HeadGrid->setItem(0, c, item);
    }
    MainGrid = new QTableWidget(1, 9, pnlEntry);
    // 借方 and 贷方 repeat for the opening, the range and the closing amounts; only the captions in
    // HeadGrid tell the three pairs apart.
    MainGrid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("编号"), QStringLiteral("科目名称"), QStringLiteral("借方"),
                                         QStringLiteral("贷方"), QStringLiteral("借方"), QStringLiteral("贷方"), QStringLiteral("借方"),
                                         QStringLiteral("贷方")});
    MainGrid->verticalHeader()->hide();
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(title);
    layout->addWidget(PeriodLabel);
    layout->addWidget(LevelLabel);
    layout->addWidget(HeadGrid);
    layout->addWidget(MainGrid, 1);
    MainGrid->verticalHeader()->setDefaultSectionSize(20);
    connect(MainGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { followColumnWidths(); });
    connect(MainGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { followColumnWidths(); });
    storeWidths(u"R");
    ToolBar->addAction(QStringLiteral("每月比较(&M)"), this, [this] { monthlyComparison(); });
    ToolBar->addAction(QStringLiteral("查询条件(&S)"), this, [this] {
        TrialBalanceChoice c;
        // Cancelling the dialog stops at the first operand, so the rows on screen stay; close() is
        // reached only when the dialog was accepted and the run failed.
        if (AskTrialBalanceCondition(m_dm, c, this) && !runQuery(c.level, c.withUnposted, c.show, c.startPeriod, c.endPeriod))
            close(); // a failed later run closes the window
    });
    ToolBar->addAction(QStringLiteral("往来对账(&W)"), this, [this] { reconcile(); });
    ToolBar->addAction(QStringLiteral("明细账本(&D)"), this, [this] { openDetailLedger(); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("帮助(&H)"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("试算平衡表"))); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("打印(&P)"), this, [this] { print(); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] { openDetailLedger(); });
}

// Columns 1 to 8 in the local store; a workstation without the store
// keeps the default widths without a message on every opening.
void TBalanceTableForm::storeWidths(QStringView mode)
{
    // Column 0 is left out because resizeEvent derives its width from the window. Mode "R" is used
    // on opening and "W" on closing.
    forms::StoreGridColWidthsWhereKept({[] { return 8; }, [this](int c) { return MainGrid->columnWidth(c); },
                                        [this](int c, int w) { MainGrid->setColumnWidth(c, w); }},
                                       kWidthsRecord, mode);
}

// The heading cells span the columns below them; scrolled sideways, the
// account cell narrows to what is still in view of it.
void TBalanceTableForm::followColumnWidths()
{
    // Runs on every column resize and every sideways scroll of MainGrid. It changes HeadGrid only,
    // so it cannot trigger itself again.
    const auto w = [this](int c) { return MainGrid->columnWidth(c); };
    // columnAt gives -1 when no column lies there; the lower bound of 1 treats that, and column 0,
    // as the unscrolled case.
    const int first = std::max(1, MainGrid->columnAt(0)); // the first column in view
    // One pixel is added for each border between the joined columns: widths of 32, 80 and 200 give
    // a caption of 314.
    int account = w(0) + w(1) + w(2) + 2;
    if (first == 2)
        account = w(0) + w(2) + 1;
    else if (first >= 3)
        account = w(0);
    HeadGrid->setColumnWidth(0, account);
    // With column 4 leftmost, the opening debit column has scrolled away, so the caption covers
    // the credit column alone.
    HeadGrid->setColumnWidth(1, first == 4 ? w(4) : w(3) + w(4) + 1);
    HeadGrid->setColumnWidth(2, w(5) + w(6) + 1);
    HeadGrid->setColumnWidth(3, w(7) + w(8) + 1);
}

void TBalanceTableForm::resizeEvent(QResizeEvent* event)
{
    TfrmMDIParent::resizeEvent(event);
    // The line number column keeps 32/698 of the grid's width in whole pixels: a grid 1047 wide
    // gives 48. The explicit call after it is still needed, because an unchanged width sends no
    // resize signal.
    MainGrid->setColumnWidth(0, MainGrid->width() * 32 / 698);
    followColumnWidths();
}

void TBalanceTableForm::closeEvent(QCloseEvent* event)
{
    // Written before the base class handles the event, while the grid still holds the user's
    // widths. Escape, the 退出 action and a failed later query all go through close() and so arrive
    // here.
    storeWidths(u"W");
    TfrmMDIParent::closeEvent(event);
}

void TBalanceTableForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmMDIParent::keyPressEvent(event);
}

bool TBalanceTableForm::runQuery(int level, bool withUnposted, bool show, int startPeriod, int endPeriod)
{
    // A failed run returns before the kept flag and periods, the labels or the grid cells are
    // changed.
    if (!m_balance.run(level, withUnposted, show, startPeriod, endPeriod))
        return false;
    // Kept only after success, because the actions on a row must use the conditions its amounts
    // were computed with.
    m_withUnposted = withUnposted;
    m_start = startPeriod;
    m_end = endPeriod;
    PeriodLabel->setText(startPeriod == endPeriod ? QStringLiteral("会计期间：%1月").arg(startPeriod)
                                                  : QStringLiteral("会计期间：从%1月到%2月").arg(startPeriod).arg(endPeriod));
    // The level passed in is one higher than the level shown: 3 appears as 2.
    LevelLabel->setText(QStringLiteral("科目级别：%1").arg(level - 1));
    const QList<TrialRow>& rows = m_balance.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TrialRow& t = rows[r];
        const QStringList cells{t.number,
                                t.code,
                                t.name,
                                grouped(t.openDr),
                                grouped(t.openCr),
                                grouped(t.rangeDr),
                                grouped(t.rangeCr),
                                grouped(t.closeDr),
                                grouped(t.closeCr)};
        for (int c = 0; c < cells.size(); ++c) {
            // setItem hands the item to the grid, which deletes the one it replaces, so repeated
            // queries need no clearing first.
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The number in the note is 0xF0ECFF with blue in the high byte, which gives red FF,
            // green EC and blue F0 here.
            if (t.disagrees)
                item->setBackground(QColor(0xFF, 0xEC, 0xF0)); // 15789311: the reported closing differs
            MainGrid->setItem(r, c, item);
        }
    }
    return true;
}

TFrmDetailCount* TBalanceTableForm::openDetailLedger()
{
    // An empty id means the row stands for no account, and nothing is opened.
    const QString acid = m_balance.accountAt(MainGrid->currentRow());
    if (acid.isEmpty())
        return nullptr;
    BookQuery q;
    // The same account at both ends limits the ledger to this one account.
    q.Sacid = acid;
    q.Eacid = acid;
    QString ignored;
    // Each call yields both dates of a period and only one is kept. For periods 3 to 5 the ledger
    // runs from the first date of period 3 to the last date of period 5.
    m_dm.GetPeriodDates(m_start, q.StartDate, ignored);
    m_dm.GetPeriodDates(m_end, ignored, q.EndDate);
    q.laccte = m_withUnposted ? 1 : 0;
    return OpenDetailLedgerFor(m_dm, q);
}

bool TBalanceTableForm::monthlyComparison()
{
    const QString acid = m_balance.accountAt(MainGrid->currentRow());
    if (acid.isEmpty())
        return false;
    // Only the account and the unposted flag are passed, not the queried periods. The return value
    // true says that the routine was called, not how it ended.
    client::runAreaRoutine(QStringLiteral("ShowDrawBarCW"), {acid, m_withUnposted ? 1 : 0}, QStringLiteral("每月比较"));
    return true;
}

bool TBalanceTableForm::reconcile()
{
    const QString acid = m_balance.accountAt(MainGrid->currentRow());
    if (acid.isEmpty())
        return false;
    // Unlike the monthly comparison, this also passes the first period of the range; the last one
    // is not passed.
    client::runAreaRoutine(QStringLiteral("ShowAccountReconciliation"), {acid, m_withUnposted ? 1 : 0, m_start},
                           QStringLiteral("往来对账"));
    return true;
}

bool TBalanceTableForm::print(const QString& outputFile)
{
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    // The period and level are taken from the labels, so the printed head repeats the wording on
    // screen and changes with it.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), GetTitle(), 20),
                                            forms::PrintHeadEntry(QStringLiteral("会计期间"), PeriodLabel->text(), 20),
                                            forms::PrintHeadEntry(QStringLiteral("科目级别"), LevelLabel->text(), 20),
                                            forms::PrintHeadEntry(QStringLiteral("单位"), company)};
    return printTable(QStringLiteral("试算平衡表"), head, gridCopy(*MainGrid), u'G', outputFile);
}

TBalanceTableForm* ShowTrialBalance(client::TdmClient& dm)
{
    // The window is shown first because it is the parent of the condition dialog. It belongs to
    // itself and is deleted on closing, so callers must not keep the returned pointer beyond that.
    auto* window = new TBalanceTableForm(dm);
    forms::ShowMdiChild(window);
    // A cancelled dialog leaves the window with its headings only.
    TrialBalanceChoice c;
    // The result of this first run is not used: a failure leaves the window open, whereas a
    // failure from 查询条件 closes it.
    if (AskTrialBalanceCondition(dm, c, window))
        window->runQuery(c.level, c.withUnposted, c.show, c.startPeriod, c.endPeriod);
    return window;
}

} // namespace ledra::books
