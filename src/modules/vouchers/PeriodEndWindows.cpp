/*
 * Puts two period-end models, the exchange gain and loss and the profit and loss carry-forward,
 * into MDI windows. The models hold the rows, the ticks and the checks; the windows pass on a
 * double click or a toolbar action and then redraw the grid from the model. Grid row r stands for
 * model row r, so a redraw has to follow any change to the list. The Show functions load the
 * model, fill the grid and then show the window. Making a voucher returns its id, or 0 when none
 * was made.
 */
#include "modules/vouchers/PeriodEndWindows.h"

#include "forms/print/FormPrint.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/vouchers/ListGrids.h"
#include "session/TdmClient.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

// The zero test is made at money scale, while the text comes from the normalized value, so the two
// need not have the same number of decimals.
QString amountCell(const Decimal& d)
{
    // Values below a hundredth of a cent show as an empty cell.
    return d.unitsAt(Decimal::kMoneyScale) == 0 ? QString() : d.normalized().toString();
}

// The built-in UTF-8 text stands in when the string library gives an empty text for the number, so
// a caption is not left blank.
QString libText(client::TdmClient& dm, int number, const char* fallback)
{
    const QString t = dm.GetLibString(number);
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

// The callers read chosen only after a true result; mode is passed straight to the account
// selection, 0 for a transfer account and 9 for a profit account.
bool pickAccount(client::TdmClient& dm, accounts::TAtypeBase& chosen, int mode, QWidget* parent)
{
    return accounts::SelectAccount(dm, QStringLiteral("0000000000"), QString(), chosen, mode, false, false, QString(), false, parent);
}

} // namespace

// ---- exchange gain and loss --------------------------------------------------------------

constexpr int kTickColumn = 1, kTransferColumn = 10;

TfrmHDSY01::TfrmHDSY01(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_exchange(dm)
{
    setObjectName(QStringLiteral("frmHDSY01"));
    SetTitle(QStringLiteral("汇兑损益配置"));
    // Qt deletes the window once it is closed, so it must be created with new, and a pointer to it
    // must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(libText(dm, 1002, "日期"), pnlEntry));
    // The voucher date starts at the login date, or at today's date when the login date is not
    // valid.
    dtpDate = new QDateEdit(dm.login().LoginDate.isValid() ? dm.login().LoginDate : QDate::currentDate(), pnlEntry);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    top->addWidget(dtpDate);
    top->addStretch(1);
    layout->addLayout(top);
    // The order of these headings is shared with the cells in fill() and with the column
    // constants. Counted from 0, the tick is column 1 and the transfer account column 10, so a
    // column inserted before them moves both.
    MainGrid = listGrid({QStringLiteral("行号"), QStringLiteral("选择"), QStringLiteral("科目代码"), QStringLiteral("科目名称"),
                         QStringLiteral("外币币种"), QStringLiteral("汇率"), QStringLiteral("外币余额"), QStringLiteral("折合余额"),
                         QStringLiteral("本币余额"), QStringLiteral("汇兑损益"), QStringLiteral("结转科目")},
                        pnlEntry);
    layout->addWidget(MainGrid, 1);
    ToolBar->addAction(QStringLiteral("生成凭证"), this, [this] { makeVoucher(); });
    ToolBar->addAction(libText(dm, 3398, "全选"), this, [this] {
        m_exchange.tickAll();
        fill();
    });
    ToolBar->addAction(libText(dm, 3399, "全消"), this, [this] {
        m_exchange.untickAll();
        fill();
    });
    // The list as it stands, printed under the function's name.
    acPrint = ToolBar->addAction(QStringLiteral("打印"), this, [this] {
        forms::PrintBodyFromTable(*MainGrid);
        TemplatePrint(QStringLiteral("汇兑损益"));
    });
    acHelp = ToolBar->addAction(QStringLiteral("帮助"), this, [this] {
        HelpTopic = m_dm.GetFunctionHelp(QStringLiteral("汇兑损益"));
        ShowFormHelp();
    });
    ToolBar->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, &TfrmHDSY01::cellDoubleClicked);
}

// Redraws the whole grid from the model, so a tick that the model refused goes back to its real
// state here.
void TfrmHDSY01::fill()
{
    const QList<ExchangeGainLoss::Row>& rows = m_exchange.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ExchangeGainLoss::Row& x = rows[r];
        // With a rate of 7.1, a foreign balance of 100 and a home balance of 700, the amounts run
        // 100, 710, 700 and 10. The rate does not go through amountCell, so a zero rate is still
        // written out.
        setRow(MainGrid, r,
               {QString::number(r + 1), tickMark(x.ticked), x.code, x.name, x.currency, x.rate.normalized().toString(),
                amountCell(x.foreign), amountCell(x.converted), amountCell(x.home), amountCell(x.difference), x.transferName});
    }
}

void TfrmHDSY01::cellDoubleClicked(int row, int column)
{
    // The grid row is used directly as an index into the model's rows, so it is checked against
    // their number first.
    if (row < 0 || row >= m_exchange.rows().size())
        return;
    if (column == kTickColumn) {
        // The model may refuse the tick, for instance without a transfer account; the fill() below
        // shows what it decided.
        m_exchange.setTicked(row, !m_exchange.rows()[row].ticked);
    } else if (column == kTransferColumn) {
        accounts::TAtypeBase chosen;
        if (pickAccount(m_dm, chosen, 0, this))
            m_exchange.setTransferAccount(row, chosen.dataid, chosen.wh_mc, chosen.aCode);
    }
    fill();
}

// The model asks, checks and makes the voucher; the grid is redrawn whether or not one was made,
// and the model's result is handed on unchanged.
qint64 TfrmHDSY01::makeVoucher()
{
    const qint64 made = m_exchange.makeVoucher(dtpDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    fill();
    return made;
}

TfrmHDSY01* ShowExchangeGainLoss(client::TdmClient& dm)
{
    auto* window = new TfrmHDSY01(dm);
    window->exchange().load();
    window->fill();
    forms::ShowMdiChild(window);
    return window;
}

// ---- profit and loss carry-forward ---------------------------------------------------------

constexpr int kProfitFirstColumn = 5;

TfrmJZSY01::TfrmJZSY01(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_carry(dm)
{
    setObjectName(QStringLiteral("frmJZSY01"));
    SetTitle(QStringLiteral("结转损益配置"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    GCheckBox1 = new QCheckBox(libText(dm, 3420, "包含未记账凭证"), pnlEntry);
    layout->addWidget(GCheckBox1);
    // fill() writes its cells in this order. Column 1 is the tick, 4 the auxiliary kinds of the
    // profit and loss account, and 5 to 7 belong to the profit account.
    MainGrid = listGrid({QStringLiteral("行号"), QStringLiteral("选择"), QStringLiteral("损益科目编号"), QStringLiteral("损益科目名称"),
                         QStringLiteral("辅助项目"), QStringLiteral("利润科目编号"), QStringLiteral("利润科目名称"),
                         QStringLiteral("辅助项目")},
                        pnlEntry);
    layout->addWidget(MainGrid, 1);
    // After saving, the rows are loaded again, so the grid shows what the model reads back and not
    // what was held before.
    ToolBar->addAction(QStringLiteral("保存单据"), this, [this] {
        m_carry.save();
        m_carry.load();
        fill();
    });
    QAction* carryAction = ToolBar->addAction(libText(dm, 3417, "结转损益"), this, [this] { carry(); });
    carryAction->setToolTip(QStringLiteral("结转损益并生成凭证"));
    // currentRow() is -1 when no cell is current, and chooseProfitAccount() then opens no picker.
    QAction* profit = ToolBar->addAction(QStringLiteral("利润科目"), this, [this] { chooseProfitAccount(MainGrid->currentRow()); });
    profit->setToolTip(QStringLiteral("设置默认的利润科目"));
    ToolBar->addAction(libText(dm, 3398, "全选"), this, [this] {
        m_carry.tickAll();
        fill();
    });
    ToolBar->addAction(libText(dm, 3399, "全消"), this, [this] {
        m_carry.untickAll();
        fill();
    });
    acHelp = ToolBar->addAction(QStringLiteral("帮助"), this, [this] {
        HelpTopic = m_dm.GetFunctionHelp(QStringLiteral("结转损益"));
        ShowFormHelp();
    });
    ToolBar->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, &TfrmJZSY01::cellDoubleClicked);
}

void TfrmJZSY01::fill()
{
    const QList<ProfitCarryForward::Row>& rows = m_carry.rows();
    MainGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ProfitCarryForward::Row& x = rows[r];
        setRow(MainGrid, r,
               {QString::number(r + 1), tickMark(x.ticked), x.pl.code, x.pl.name, ProfitCarryForward::auxText(x.pl), x.profit.code,
                x.profit.name, ProfitCarryForward::auxText(x.profit)});
    }
}

// A chosen account is stored by the model, which also loads its rows again, so references to rows
// taken before this call must not be kept.
void TfrmJZSY01::chooseProfitAccount(int row)
{
    accounts::TAtypeBase chosen;
    if (row >= 0 && pickAccount(m_dm, chosen, 9, this))
        m_carry.setProfitAccount(row, chosen.dataid);
    fill();
}

void TfrmJZSY01::cellDoubleClicked(int row, int column)
{
    if (row < 0 || row >= m_carry.rows().size())
        return;
    // A double click on column 1 flips the tick; columns 4 and up open the profit account picker,
    // and columns 0, 2 and 3 change nothing.
    if (column == kTickColumn)
        m_carry.setTicked(row, !m_carry.rows()[row].ticked);
    else if (column >= kProfitFirstColumn || column == 4)
        chooseProfitAccount(row);
    fill();
}

// The check box is read at the moment of the carry, so changing it earlier has no effect on the
// rows listed. A refused carry gives 0.
qint64 TfrmJZSY01::carry()
{
    const qint64 made = m_carry.carry(GCheckBox1->isChecked());
    fill();
    return made;
}

TfrmJZSY01* ShowPLCarryForward(client::TdmClient& dm)
{
    auto* window = new TfrmJZSY01(dm);
    window->carryForward().load();
    window->fill();
    forms::ShowMdiChild(window);
    return window;
}

} // namespace ledra::vouchers
