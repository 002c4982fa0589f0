/*
 * Shows opening balance, period and year-to-date turnover and closing balance per account in one
 * grid, with its commands on the tool bar. A query runs from the conditions dialog into
 * FillBalanceTable, which stores the conditions, has m_balance compute the rows and writes them to
 * the grid in the same order. The display modes hide or show columns of cells already filled, so
 * changing the mode needs no new query. The commands on an account start from the current grid
 * row: its hidden id column names the account, and the stored conditions supply the period and the
 * unposted switch. These commands therefore depend on the grid, m_balance and m_conditions
 * belonging to the same query.
 */
#include "modules/analyses/TFrmAtypeBalance.h"

#include "common/format/NumberFormat.h"
#include "common/misc/AccountTexts.h"
#include "common/numeric/Decimal.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "modules/analyses/TFrmAtypeBalanceQuery.h"
#include "modules/books/AccountBooks.h"
#include "modules/books/TFrmDetailCount.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <algorithm>

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {

// The grid's columns; the quantities and unit prices show in "数量金额式"
// only, the foreign amounts in "外币金额式" only.
enum Column {
    // The order here must match the header labels set in the constructor. Id is a hidden column
    // holding the account's id for accountAt, and Count, being last, gives the number of columns.
    Code,
    Name,
    OpenSide,
    OpenQty,
    OpenPrice,
    OpenFx,
    Open,
    PeriodDrQty,
    PeriodDrFx,
    PeriodDr,
    PeriodCrQty,
    PeriodCrFx,
    PeriodCr,
    YearDrQty,
    YearDrFx,
    YearDr,
    YearCrQty,
    YearCrFx,
    YearCr,
    CloseSide,
    CloseQty,
    ClosePrice,
    CloseFx,
    Close,
    Id,
    Count
};
// showMode hides by these two lists. A column in neither list, such as Open or PeriodDr, stays in
// view in each mode, so a new quantity or foreign column has to be entered here as well.
constexpr int kQuantityColumns[] = {OpenQty, OpenPrice, PeriodDrQty, PeriodCrQty, YearDrQty, YearCrQty, CloseQty, ClosePrice};
constexpr int kForeignColumns[] = {OpenFx, PeriodDrFx, PeriodCrFx, YearDrFx, YearCrFx, CloseFx};
// These texts are the combo box items and also the keys showMode compares with, and print puts the
// chosen one into its template name.
const QString kAmountMode = QStringLiteral("金额式");
const QString kQuantityMode = QStringLiteral("数量金额式");
const QString kForeignMode = QStringLiteral("外币金额式");
constexpr int kForeignModeOption = 88;

const QColor kClassRowColour(0xDB, 0xE8, 0xEE); // 15657179: subtotal and total rows
const QColor kDisagreeColour(0xFF, 0xEC, 0xF0); // 15789311: the month-end balance differs

// Balances are signed integers: above zero is a debit, below zero a credit. The test is made on
// the units themselves, so even a balance of one unit gets a side and "平" means exactly zero.
QString side(qint64 signedUnits)
{
    return signedUnits > 0 ? QStringLiteral("借") : signedUnits < 0 ? QStringLiteral("贷") : QStringLiteral("平");
}

// An amount cell: the shortest text to four decimals, a negative one red
// without its sign, "0" empty.
QTableWidgetItem* amountItem(qint64 units, bool magnitude = false)
{
    // Units are integers scaled by kMoneyScale, and the conversion to double serves the display
    // only.
    const double value = Decimal(units, Decimal::kMoneyScale).toDouble();
    // With magnitude set the sign is dropped without colour, for balances whose side stands in a
    // column of its own. Otherwise -12.5 becomes a red "12.5", while a value from -0.0001 up to
    // zero is not turned red.
    const bool red = !magnitude && value < -0.0001;
    const QString text = units == 0 ? QString() : RoundTo4Str(magnitude || red ? std::abs(value) : value);
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (red)
        item->setForeground(Qt::red);
    return item;
}

// A foreign balance on the side of its amount: negative when its own side differs.
QTableWidgetItem* sidedForeignItem(qint64 fxUnits, qint64 amountUnits)
{
    // The side column is derived from the amount, so the foreign figure is given relative to it.
    // With an amount of -700, a foreign balance of -100 shows as 100 and one of 100 shows as -100.
    // A zero amount leaves the foreign sign as it is.
    const qint64 shown = amountUnits >= 0 ? fxUnits : -fxUnits;
    auto* item = new QTableWidgetItem(shown == 0 ? QString() : RoundTo4Str(Decimal(shown, Decimal::kMoneyScale).toDouble()));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Quantities have their own scale, kQuantityScale, and are shown without sign or colour: -3
// appears as "3".
QTableWidgetItem* quantityItem(qint64 units)
{
    auto* item = new QTableWidgetItem(units == 0 ? QString() : RoundTo4Str(std::abs(Decimal(units, Decimal::kQuantityScale).toDouble())));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A balance's unit price: its amount's magnitude over its quantity's,
// empty for a zero balance or quantity.
QTableWidgetItem* priceItem(qint64 amountUnits, qint64 quantityUnits)
{
    // Both parts are taken as magnitudes, so a credit balance also gets a positive price: -500
    // over a quantity of -20 gives 25. Only the zero amount is caught here; a zero quantity goes
    // on to RatioText.
    const QString text = amountUnits == 0 ? QString()
                                          : RatioText(std::abs(Decimal(amountUnits, Decimal::kMoneyScale).toDouble()),
                                                      std::abs(Decimal(quantityUnits, Decimal::kQuantityScale).toDouble()));
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Pads a period number to two digits for the month caption: 3 becomes "03", 12 stays "12".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Builds the grid, the caption line and the tool bar without querying. The rows come later through
// AskAndQuery or FillBalanceTable.
TFrmAtypeBalance::TFrmAtypeBalance(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_balance(dm)
{
    setObjectName(QStringLiteral("FrmAtypeBalance"));
    SetTitle(QStringLiteral("科目余额及发生额表"));
    // The window deletes itself when closed, so a pointer to it, such as the one
    // ShowAccountBalance returns, is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(QStringLiteral("科目余额及发生额表"), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Month = new QLabel(QStringLiteral("月份："), pnlEntry);
    Label_Month->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_DisMode = new QLabel(QStringLiteral("显示方式："), pnlEntry);
    DisMode_Box = new QComboBox(pnlEntry);
    auto* info = new QHBoxLayout;
    info->addWidget(Label_DisMode);
    info->addWidget(DisMode_Box);
    info->addStretch(1);
    info->addWidget(Label_Month);
    AGrid_Balance = new QTableWidget(0, Count, pnlEntry);
    // One label for each entry of Column, in that order. The last, empty one belongs to the hidden
    // Id column.
    AGrid_Balance->setHorizontalHeaderLabels({QStringLiteral("科目编码"),
                                              QStringLiteral("科目名称"),
                                              QStringLiteral("方向"),
                                              QStringLiteral("期初数量"),
                                              QStringLiteral("期初单价"),
                                              QStringLiteral("期初外币"),
                                              QStringLiteral("期初金额"),
                                              QStringLiteral("本借数量"),
                                              QStringLiteral("本借外币"),
                                              QStringLiteral("本期借方发生"),
                                              QStringLiteral("本贷数量"),
                                              QStringLiteral("本贷外币"),
                                              QStringLiteral("本期贷方发生"),
                                              QStringLiteral("累借数量"),
                                              QStringLiteral("累借外币"),
                                              QStringLiteral("累计借方发生"),
                                              QStringLiteral("累贷数量"),
                                              QStringLiteral("累贷外币"),
                                              QStringLiteral("累计贷方发生"),
                                              QStringLiteral("方向"),
                                              QStringLiteral("余额数量"),
                                              QStringLiteral("余额单价"),
                                              QStringLiteral("余额外币"),
                                              QStringLiteral("期末余额"),
                                              QString()});
    AGrid_Balance->verticalHeader()->hide();
    AGrid_Balance->verticalHeader()->setDefaultSectionSize(20);
    AGrid_Balance->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AGrid_Balance->setSelectionBehavior(QAbstractItemView::SelectRows);
    AGrid_Balance->setColumnHidden(Id, true);
    for (int c : {int(Code), int(Name)})
        AGrid_Balance->setColumnWidth(c, c == Code ? 120 : 160);
    layout->addWidget(Label_Main);
    layout->addLayout(info);
    layout->addWidget(AGrid_Balance, 1);

    ToolBar->addAction(QStringLiteral("查  询"), this, [this] { AskAndQuery(); });
    ToolBar->addAction(QStringLiteral("明  细"), this, [this] { openDetailLedger(); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("每月比较"), this, [this] { monthlyComparison(); });
    ToolBar->addAction(QStringLiteral("往来对账"), this, [this] { reconcile(); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("打  印"), this, [this] { print(); });
    ToolBar->addAction(QStringLiteral("帮  助"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("科目余额表"))); });
    ToolBar->addSeparator();
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    // The clicked cell's position is not passed on; openDetailLedger goes by the current row, as
    // it does for the tool bar button.
    connect(AGrid_Balance, &QTableWidget::cellDoubleClicked, this, [this] { openDetailLedger(); });
    connect(DisMode_Box, &QComboBox::currentTextChanged, this, [this] { showMode(); });
    // Comes after the grid and the box exist, since it fills the one and hides columns in the
    // other.
    fillModes();
}

void TFrmAtypeBalance::fillModes()
{
    // Clearing and refilling the box changes its current text several times. With the signals
    // blocked, showMode runs once, by the explicit call at the end, when the list is complete.
    const QSignalBlocker block(DisMode_Box);
    DisMode_Box->clear();
    DisMode_Box->addItems({kAmountMode, kQuantityMode});
    // The option is read again at each fill, so the list follows its value at the time of the
    // query.
    if (m_dm.SysOption(kForeignModeOption))
        DisMode_Box->addItem(kForeignMode);
    DisMode_Box->setCurrentIndex(0);
    showMode();
}

// Each list is visible in its own mode and hidden in the other two, so "金额式" hides both. Only
// visibility changes; the cells keep their contents.
void TFrmAtypeBalance::showMode()
{
    const QString mode = DisMode_Box->currentText();
    for (int c : kQuantityColumns)
        AGrid_Balance->setColumnHidden(c, mode != kQuantityMode);
    for (int c : kForeignColumns)
        AGrid_Balance->setColumnHidden(c, mode != kForeignMode);
}

bool TFrmAtypeBalance::AskAndQuery()
{
    BalanceConditions c;
    if (!EditBalanceConditions(m_dm, c, this))
        return false;
    return FillBalanceTable(c);
}

// Returns false when the computation fails, leaving the grid without rows. The new conditions and
// caption are already in place by then.
bool TFrmAtypeBalance::FillBalanceTable(const BalanceConditions& c)
{
    // Kept for the commands on a row, which take the period range and the unposted switch from
    // here after the dialog is gone.
    m_conditions = c;
    // Every query starts on the amounts; "外币金额式" with option 88 only.
    fillModes();
    // The conditions hold period numbers only, so the year comes from the login date. In the year
    // 2024, periods 1 to 3 give "月份：2024年01月～2024年03月", and a single period gives just the one
    // month.
    const QString year = m_dm.login().LoginDate.toString(QStringLiteral("yyyy"));
    const QString blanks(5, QLatin1Char(' '));
    Label_Month->setText(c.SPeriod == c.EPeriod
                             ? QStringLiteral("月份：%1年%2月").arg(year, two(c.SPeriod)) + blanks
                             : QStringLiteral("月份：%1年%2月～%1年%3月").arg(year, two(c.SPeriod), two(c.EPeriod)) + blanks);
    // The old rows go before the computation, so a failed query can't leave them standing under
    // the new caption.
    AGrid_Balance->setRowCount(0);
    if (!m_balance.run(c))
        return false;
    const QList<BalanceRow>& rows = m_balance.rows();
    // The row count has to be set first, because QTableWidget does not place an item in a row that
    // doesn't exist.
    AGrid_Balance->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const BalanceRow& b = rows[r];
        const bool account = b.kind == BalanceRow::Kind::Account;
        // Colours one cell and hands it to the grid, which then owns the item. Subtotal and total
        // rows get the class colour whatever their disagrees flag says; an account row is coloured
        // only when it disagrees.
        const auto put = [&](int column, QTableWidgetItem* item) {
            if (!account || b.disagrees)
                item->setBackground(account ? kDisagreeColour : kClassRowColour);
            AGrid_Balance->setItem(r, column, item);
        };
        put(Code, new QTableWidgetItem(b.code));
        put(Name, new QTableWidgetItem(b.name));
        put(OpenSide, new QTableWidgetItem(side(b.open)));
        // The side column beside a balance already tells its sign, so the balance is shown as a
        // magnitude. The turnover columns have no side of their own and keep the red marking for
        // negative amounts.
        put(Open, amountItem(b.open, true));
        put(PeriodDr, amountItem(b.periodDr));
        put(PeriodCr, amountItem(b.periodCr));
        put(YearDr, amountItem(b.yearDr));
        put(YearCr, amountItem(b.yearCr));
        put(CloseSide, new QTableWidgetItem(side(b.close)));
        put(Close, amountItem(b.close, true));
        // accountAt reads this text back; a row whose id is blank counts as a row without an
        // account.
        put(Id, new QTableWidgetItem(b.dataid));
        // The quantities and foreign amounts of an account; the sums rows
        // hold amounts only.
        const std::pair<int, QTableWidgetItem*> details[] = {{OpenQty, account ? quantityItem(b.openQty) : nullptr},
                                                             {OpenPrice, account ? priceItem(b.open, b.openQty) : nullptr},
                                                             {PeriodDrQty, account ? quantityItem(b.periodDrQty) : nullptr},
                                                             {PeriodCrQty, account ? quantityItem(b.periodCrQty) : nullptr},
                                                             {YearDrQty, account ? quantityItem(b.yearDrQty) : nullptr},
                                                             {YearCrQty, account ? quantityItem(b.yearCrQty) : nullptr},
                                                             {ClosePrice, account ? priceItem(b.close, b.closeQty) : nullptr},
                                                             {OpenFx, account ? sidedForeignItem(b.openFx, b.open) : nullptr},
                                                             {PeriodDrFx, account ? amountItem(b.periodDrFx) : nullptr},
                                                             {PeriodCrFx, account ? amountItem(b.periodCrFx) : nullptr},
                                                             {YearDrFx, account ? amountItem(b.yearDrFx) : nullptr},
                                                             {YearCrFx, account ? amountItem(b.yearCrFx) : nullptr},
                                                             {CloseQty, account ? quantityItem(b.closeQty) : nullptr},
                                                             {CloseFx, account ? sidedForeignItem(b.closeFx, b.close) : nullptr}};
        // A null entry still becomes an empty item, because the row colour is set cell by cell and
        // a missing item would leave a gap in it.
        for (const auto& [column, item] : details)
            put(column, item ? item : new QTableWidgetItem);
    }
    return true;
}

QString TFrmAtypeBalance::accountAt(int row) const
{
    // currentRow is -1 when nothing is current; that and a missing item both end in an empty id,
    // which the callers treat as no account.
    const QTableWidgetItem* item = row >= 0 ? AGrid_Balance->item(row, Id) : nullptr;
    return item ? item->text().trimmed() : QString();
}

// Returns null after the message when the row has no account, otherwise whatever
// OpenDetailLedgerFor gives back.
books::TFrmDetailCount* TFrmAtypeBalance::openDetailLedger()
{
    const int row = AGrid_Balance->currentRow();
    const QString acid = accountAt(row);
    if (acid.isEmpty()) {
        forms::ShowMsg(kNoAccountOnRow, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return nullptr;
    }
    // Grid row and result row share one index, because the fill writes them in order. Sorting or
    // inserting grid rows would make this pick another account's data.
    const BalanceRow& b = m_balance.rows()[row];
    books::BookQuery q;
    q.Sacid = acid;
    q.Eacid = m_conditions.EAcId;
    q.aCode = b.code;
    q.wh_mc = b.name.trimmed();
    q.Direction = b.direction;
    q.laccte = m_conditions.IncludeUnposted;
    q.HasQty = true;
    // GetPeriodDates fills both a first and a last date, and each call needs just one of them. For
    // periods 1 to 3 the range runs from the first date of period 1 to the last date of period 3.
    QString ignored;
    m_dm.GetPeriodDates(m_conditions.SPeriod, q.StartDate, ignored);
    m_dm.GetPeriodDates(m_conditions.EPeriod, ignored, q.EndDate);
    return books::OpenDetailLedgerFor(m_dm, q);
}

// Without an account this returns false silently, unlike openDetailLedger. True means only that
// the routine was called, as its outcome isn't looked at.
bool TFrmAtypeBalance::monthlyComparison()
{
    const QString acid = accountAt(AGrid_Balance->currentRow());
    if (acid.isEmpty())
        return false;
    // The routine is found by name and its arguments go by position: the account id, then the
    // unposted switch.
    client::runAreaRoutine(QStringLiteral("ShowDrawBarCW"), {acid, m_conditions.IncludeUnposted}, QStringLiteral("每月比较"));
    return true;
}

bool TFrmAtypeBalance::reconcile()
{
    const QString acid = accountAt(AGrid_Balance->currentRow());
    if (acid.isEmpty())
        return false;
    // Takes one argument more than the monthly comparison: the first period of the range. The last
    // period is not passed.
    client::runAreaRoutine(QStringLiteral("ShowAccountReconciliation"), {acid, m_conditions.IncludeUnposted, m_conditions.SPeriod},
                           QStringLiteral("往来对账"));
    return true;
}

// The display mode is part of the template name, for instance "科目余额账--数量金额式", so each mode has a
// template of its own. The copied grid holds just the columns in view.
bool TFrmAtypeBalance::print(const QString& outputFile)
{
    // The head is taken from the labels on the window, so changing a label's text changes the
    // printout too.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), Label_Main->text(), 40),
                                            forms::PrintHeadEntry(Label_DisMode->text(), DisMode_Box->currentText()),
                                            forms::PrintHeadEntry(QStringLiteral("月份"), Label_Month->text()),
                                            forms::PrintHeadEntry(QStringLiteral("单位"),
                                                                  m_dm.ReadSysValueCW(QStringLiteral("companyfullname")))};
    // Every column of the mode in view, the code and name of the account on
    // each band of columns.
    return books::printWideTable(QStringLiteral("科目余额账--") + DisMode_Box->currentText(), head, books::shownGridCopy(*AGrid_Balance), 2,
                                 u'G', outputFile);
}

TFrmAtypeBalance* ShowAccountBalance(client::TdmClient& dm)
{
    auto* window = new TFrmAtypeBalance(dm);
    // The window is shown before the conditions are asked for, so the dialog opens over it. The
    // pointer is returned whether or not the query was carried out.
    forms::ShowMdiChild(window);
    // A cancelled dialog leaves the window empty; 查询 asks again.
    window->AskAndQuery();
    return window;
}

} // namespace ledra::analyses
