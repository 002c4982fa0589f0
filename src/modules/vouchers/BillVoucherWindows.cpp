/*
 * Holds three windows that link bills and vouchers: one takes chosen bills into vouchers, one
 * lists the bills behind a voucher, and one shows the account postings of a bill. Each fills a
 * grid whose row r stands for element r of the list behind it, so a click finds its bill by row
 * index. In the first window the bill model holds the state and the grid mirrors it: marks typed
 * into the grid are read back before the model works on them, and the grid is redrawn afterwards.
 * The free functions create and show the windows.
 */
#include "modules/vouchers/BillVoucherWindows.h"

#include "common/misc/BasicTypes.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/conditions/core/ConditionSets.h"
#include "modules/vouchers/ListGrids.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::vouchers {

namespace {

// The last of the ten columns and the one the user may edit; fill() locks the columns before it.
constexpr int kMarkColumn = 9;

// The bill opened read-only by the bills' area.
void openBill(qint64 bill, const QString& caption)
{
    // An id of 0 or less means there is no bill to open, so the call does nothing.
    if (bill > 0)
        client::runAreaRoutine(QStringLiteral("OpenBill"), {bill, 0, 1}, caption);
}

forms::TCondition billConditionSet()
{
    using C = forms::TCondControl;
    auto item = [](TBasicType kind, C control, TBaseSelectOption options) {
        forms::TConditionItem i;
        i.BasicType = kind;
        i.ControlType = control;
        i.SelectOptions = options;
        i.DataType = forms::TCondDataType::dtString;
        return i;
    };
    // reload() reads the answers back by these same basic types, so an item added or removed here
    // needs its counterpart there.
    forms::TCondition set;
    set.TitleNo = 1057;
    set.ImageIndex = 1;
    set.Items = {item(btVchType, C::ButtonEdit, TBaseSelectOption::bopAllSelect),
                 item(btDateBegin, C::Date, TBaseSelectOption::bopAllSelect),
                 item(btDateEnd, C::Date, TBaseSelectOption::bopAllSelect),
                 item(btEtype, C::ButtonEdit, TBaseSelectOption::bopAllSelect),
                 item(btBtype, C::ButtonEdit, TBaseSelectOption::bopAllSelect),
                 item(btDtype, C::ButtonEdit, TBaseSelectOption::bopAllSelect)};
    return set;
}

QString dateText(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// ---- bills into vouchers -------------------------------------------------------------

TfrmDlyUnite::TfrmDlyUnite(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_bills(dm)
{
    setObjectName(QStringLiteral("frmDlyUnite"));
    // Captions come from the library text of that number, with the literal as fallback when the
    // text is empty.
    SetTitle(dm.GetLibString(3397).isEmpty() ? QStringLiteral("凭证引入") : dm.GetLibString(3397));
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(dm.GetLibString(1464).isEmpty() ? QStringLiteral("制单日期") : dm.GetLibString(1464), pnlEntry));
    dtpVoucherDate = new QDateEdit(QDate::fromString(dm.login().LoginDateText, QStringLiteral("yyyy-MM-dd")), pnlEntry);
    dtpVoucherDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    top->addWidget(dtpVoucherDate);
    cbHideRed = new QCheckBox(QStringLiteral("不显示红冲单据"), pnlEntry);
    // Checked while no signal is connected yet, so this starts no load. It stays hidden until
    // reload() meets a bill kind that uses it, but its state goes into each load even while
    // hidden.
    gcbBack = new QCheckBox(pnlEntry);
    gcbBack->setChecked(true);
    gcbBack->hide();
    top->addWidget(cbHideRed);
    top->addWidget(gcbBack);
    top->addStretch(1);
    layout->addLayout(top);
    grid = listGrid({QStringLiteral("行号"), QStringLiteral("单据日期"), QStringLiteral("单据编号"), QStringLiteral("摘要"),
                     QStringLiteral("往来单位"), QStringLiteral("经办人"), QStringLiteral("部门"), QStringLiteral("金额"),
                     QStringLiteral("状态"), QStringLiteral("选择标志")},
                    pnlEntry);
    // These triggers apply to the whole grid; what limits editing to the mark column is the item
    // flags set in fill().
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grid, 1);
    auto caption = [&](int number, const char* fallback) {
        const QString t = dm.GetLibString(number);
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    ToolBar->addAction(QStringLiteral("查询条件"), this, [this] { askConditions(); });
    // enableActions() addresses this list by index, 1 for cancel-all and 2 for merge, so new
    // actions must not shift those two.
    m_actions = {ToolBar->addAction(caption(3398, "全选"), this,
                                    [this] {
                                        m_bills.selectAll();
                                        fill();
                                    }),
                 ToolBar->addAction(caption(3399, "全消"), this,
                                    [this] {
                                        m_bills.cancelAll();
                                        fill();
                                    }),
                 ToolBar->addAction(caption(3400, "合并"), this,
                                    [this] {
                                        m_bills.mergeAll();
                                        fill();
                                    }),
                 ToolBar->addAction(caption(3401, "引入"), this, [this] { takeIntoVouchers(); }),
                 ToolBar->addAction(caption(3402, "原始单据"), this, [this] {
                     // currentRow() is -1 while no cell is current, hence the lower bound.
                     const int r = grid->currentRow();
                     if (r >= 0 && r < m_bills.rows().size())
                         openBill(m_bills.rows()[r].origin, QStringLiteral("凭证引入"));
                 })};
    ToolBar->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    enableActions(false);
    cbHideRed->setEnabled(false);
    connect(cbHideRed, &QCheckBox::toggled, this, [this] { reload(); });
    connect(gcbBack, &QCheckBox::toggled, this, [this] { reload(); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        // A double click in the mark column starts its editor instead, and a bill that already has
        // a mark keeps it.
        if (c != kMarkColumn && r >= 0 && r < m_bills.rows().size() && m_bills.rows()[r].mark.trimmed().isEmpty()) {
            // Typed marks go into the model before the next one is given out; without this, fill()
            // would overwrite them with the model's older values.
            readMarks();
            m_bills.markNext(r);
            fill();
        }
    });
}

void TfrmDlyUnite::enableActions(bool on)
{
    for (QAction* a : m_actions)
        a->setEnabled(on);
    // Bill kind 0 leaves select-all, taking in and the source bill available. The kind is read
    // from the model's conditions, so reload() calls this after the load.
    if (on && m_bills.conditions().billstyle == 0) {
        m_actions[1]->setEnabled(false); // cancel-all
        m_actions[2]->setEnabled(false); // merge
    }
}

bool TfrmDlyUnite::askConditions()
{
    // Cancelling the box returns false and leaves the list as it was. After a confirmed box the
    // result tells whether the load found any bills.
    const forms::TCondition set = billConditionSet();
    if (!forms::ShowCondBox(m_bills.dm(), Conditions, set, forms::TUnitType::utCW))
        return false;
    reload();
    return !m_bills.rows().isEmpty();
}

void TfrmDlyUnite::reload()
{
    // The conditions are rebuilt from the stored answers and both check boxes on each call, so
    // toggling a box reloads the list without asking again.
    BillsToVouchers::Conditions c;
    c.billstyle = int(Conditions.integer(btVchType));
    c.begin = Conditions.text(btDateBegin);
    c.end = Conditions.text(btDateEnd);
    c.employee = Conditions.text(btEtype);
    c.partner = Conditions.text(btBtype);
    c.department = Conditions.text(btDtype);
    c.hideRed = cbHideRed->isChecked();
    c.withReturns = gcbBack->isChecked();
    // The box is offered for kinds 34 and 11 alone, each with its own text: 3404 for 34, 3405 for
    // 11. For other kinds the text is set too, but not seen.
    gcbBack->setVisible(c.billstyle == 34 || c.billstyle == 11);
    gcbBack->setText(m_bills.dm().GetLibString(c.billstyle == 34 ? 3404 : 3405));
    const bool any = m_bills.load(c);
    fill();
    // This has to follow load() and use its result: an empty list switches the five actions off.
    enableActions(any);
    cbHideRed->setEnabled(any && c.billstyle != 0);
}

void TfrmDlyUnite::fill()
{
    // Redraws every row from the model, so a mark typed since the last readMarks() is lost here.
    const QList<BillsToVouchers::Row>& rows = m_bills.rows();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const BillsToVouchers::Row& b = rows[r];
        setRow(grid, r,
               {QString::number(r + 1), b.date, b.number, b.summary, b.partner, b.employee, b.department, b.total,
                b.taken ? QStringLiteral("1") : QString(), b.mark});
        // Runs after setRow because the items must exist before their flags can change. Columns 0
        // to 8 become read-only and the mark column stays editable.
        for (int c = 0; c < kMarkColumn; ++c)
            grid->item(r, c)->setFlags(grid->item(r, c)->flags() & ~Qt::ItemIsEditable);
    }
}

void TfrmDlyUnite::readMarks()
{
    // Bounded by both the grid and the model, since each row index is used in both; a cell without
    // an item leaves its stored mark alone.
    for (int r = 0; r < grid->rowCount() && r < m_bills.rows().size(); ++r)
        if (const QTableWidgetItem* item = grid->item(r, kMarkColumn))
            m_bills.setMark(r, item->text());
}

QList<qint64> TfrmDlyUnite::takeIntoVouchers()
{
    // The marks decide what is taken, so they are read from the grid first; the redraw afterwards
    // shows the state and marks the model holds then.
    readMarks();
    const QList<qint64> made = m_bills.take(dateText(dtpVoucherDate));
    fill();
    return made;
}

TfrmDlyUnite* ShowBillsToVouchers(client::TdmClient& dm)
{
    auto* window = new TfrmDlyUnite(dm);
    forms::ShowMdiChild(window);
    // Asked once the window is on screen. The answer is not checked: after a cancel the window
    // stays open and empty, and 查询条件 asks again.
    window->askConditions();
    return window;
}

// ---- source bills of a voucher ---------------------------------------------------------

TfrmVoucherLoadBillList::TfrmVoucherLoadBillList(client::TdmClient& dm, const QString& voucherText, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_voucherText(voucherText)
{
    setObjectName(QStringLiteral("frmVoucherLoadBillList"));
    SetTitle(QStringLiteral("凭证单据列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    layout->addWidget(new QLabel(QStringLiteral("凭证编号：") + voucherText, pnlEntry));
    grid = listGrid({QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("单据编号"), QStringLiteral("单据类型"),
                     QStringLiteral("金额"), QStringLiteral("摘要"), QStringLiteral("经办人"), QStringLiteral("制单人"),
                     QStringLiteral("往来单位")},
                    pnlEntry);
    layout->addWidget(grid, 1);
    ToolBar->addAction(QStringLiteral("查看"), this, &TfrmVoucherLoadBillList::openCurrent);
    ToolBar->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    // Double click and the 查看 button share one slot, which goes by the current row and not by the
    // clicked cell passed with the signal.
    connect(grid, &QTableWidget::cellDoubleClicked, this, &TfrmVoucherLoadBillList::openCurrent);
}

bool TfrmVoucherLoadBillList::load(int mode, qint64 voucher)
{
    // On failure the grid is not touched, and the caller decides what becomes of the window.
    if (!loadSourceBills(m_dm, mode, voucher, m_voucherText, m_bills))
        return false;
    grid->setRowCount(int(m_bills.size()));
    for (int r = 0; r < m_bills.size(); ++r) {
        const SourceBill& b = m_bills[r];
        // A total such as "0.00" is shown as an empty cell.
        const bool zero = b.total.toDouble() == 0;
        setRow(grid, r,
               {QString::number(r + 1), b.date, b.number, b.kindName, zero ? QString() : b.total, b.summary, b.employee, b.maker,
                b.partner});
    }
    return true;
}

void TfrmVoucherLoadBillList::openCurrent()
{
    const int r = grid->currentRow();
    // m_bills is the list the grid was filled from, in the same order, so the row is its index.
    if (r >= 0 && r < m_bills.size())
        openBill(m_bills[r].dcode, QStringLiteral("凭证单据列表"));
}

TfrmVoucherLoadBillList* OpenVoucherSourceBillList(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText)
{
    auto* window = new TfrmVoucherLoadBillList(dm, voucherText);
    // Loaded before it is shown, so a failed load never puts a window on screen. It is deleted by
    // hand here because delete-on-close works only for a window that gets closed.
    if (!window->load(mode, voucher)) {
        delete window;
        return nullptr;
    }
    forms::ShowMdiChild(window);
    return window;
}

void ShowVoucherSourceBills(client::TdmClient& dm, int mode, qint64 voucher, const QString& voucherText)
{
    // A positive result is a bill to open directly, 0 leads to the list of bills, and a negative
    // one shows nothing.
    const int bill = voucherSourceBill(dm, mode, voucher, voucherText);
    if (bill > 0)
        openBill(bill, QStringLiteral("联查原始单据"));
    else if (bill == 0)
        OpenVoucherSourceBillList(dm, mode, voucher, voucherText);
}

// ---- account postings of a bill --------------------------------------------------------

TfrmAccountDetail::TfrmAccountDetail(client::TdmClient& dm, qint64 bill, QWidget* parent)
    : TfrmDialogParent(dm, parent)
{
    setObjectName(QStringLiteral("frmAccountDetail"));
    SetTitle(dm.GetLibString(1317).isEmpty() ? QStringLiteral("科目详情") : dm.GetLibString(1317));
    Conditions.set(btVchCode, QString::number(bill));
    auto* layout = new QVBoxLayout(pnlEntry);
    grid = listGrid({QStringLiteral("行号"), QStringLiteral("科目编号"), QStringLiteral("科目名称"), QStringLiteral("金额")}, pnlEntry);
    layout->addWidget(grid, 1);
    // Read once while the dialog is built; it has no reload, so another bill needs a new dialog.
    const QList<BillPosting> postings = billPostings(dm, bill);
    grid->setRowCount(int(postings.size()));
    for (int r = 0; r < postings.size(); ++r)
        setRow(grid, r, {QString::number(r + 1), postings[r].code, postings[r].name, postings[r].total});
    auto* ok = new QPushButton(QStringLiteral("确定"), pnlBottom);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowBillPostings(client::TdmClient& dm, qint64 bill, QWidget* parent)
{
    // The dialog lives on the stack and exec() blocks until it is closed, so it must not be given
    // delete-on-close as the windows above are.
    TfrmAccountDetail dialog(dm, bill, parent);
    dialog.exec();
}

} // namespace ledra::vouchers
