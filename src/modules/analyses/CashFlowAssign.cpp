/*
 * Lets the user pick a range of accounting periods, lists the voucher lines of that range and
 * opens the cash-flow allocation of the voucher selected. ShowCashFlowAssign asks for the period
 * and hands it to LoadVouchers, which fills the upper grid and m_lines; selecting a row then fills
 * the lower grid through rowSelected and LoadAllocations. Entry r of m_lines describes row r of
 * the upper grid, and selection, locking, colouring and the cash amount all rely on that match.
 * After an allocation or a look at a voucher the list is loaded again and the row selected once
 * more.
 */
#include "modules/analyses/CashFlowAssign.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"
#include "forms/print/FormPrint.h"
#include "modules/books/AccountBooks.h"
#include "modules/vouchers/CashFlowAllot.h"
#include "session/AreaContext.h"
#include "session/ClientDataSet.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::analyses {

namespace {

const QString kTitle = QStringLiteral("现金流量数据准备");
// The legend label in the window writes the same colour as a style sheet text, so the two must be
// changed together.
const QColor kFinishedColour(128, 128, 192);
// The smallest row counts of the two grids; clearing returns them to these, and longer lists
// enlarge them.
constexpr int kVoucherRows = 21, kAllocationRows = 6;

void errorMsg(const QString& text, const QString& caption)
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// Lets the caller choose what stands for a zero: the voucher grid passes an empty text, the
// allocation grid a single space.
QString amountText(double v, const QString& zero)
{
    const QString t = RoundTo4Str(v);
    return t == u"0" ? zero : t;
}

// The grid takes ownership of the new item and deletes the one it replaces, so a background set
// earlier on that cell is lost and must be painted again.
void setCell(QTableWidget& grid, int row, int col, const QString& text)
{
    grid.setItem(row, col, new QTableWidgetItem(text));
}

// Removes the cells but keeps the column headers; setting the row count also takes back rows added
// by a longer list.
void clearGrid(QTableWidget& grid, int rows)
{
    grid.clearContents();
    grid.setRowCount(rows);
}

} // namespace

// ---- the period dialog ------------------------------------------------------------------

TMoneyStreamFilter::TMoneyStreamFilter(client::TdmClient& dm, const CashFlowPeriod& period, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_period(period)
{
    setObjectName(QStringLiteral("MoneyStreamFilter"));
    setWindowTitle(kTitle);
    auto* form = new QFormLayout(this);
    emonth = new QLineEdit(this);
    emonth->setReadOnly(true);
    cobMonth1 = new QComboBox(this);
    cobMonth2 = new QComboBox(this);
    // The index of an entry is its month less one; the default below and the two handlers depend
    // on this.
    for (int m = 1; m <= 12; ++m) {
        cobMonth1->addItem(QString::number(m));
        cobMonth2->addItem(QString::number(m));
    }
    auto* months = new QHBoxLayout;
    months->addWidget(cobMonth1);
    months->addWidget(new QLabel(QStringLiteral("至"), this));
    months->addWidget(cobMonth2);
    form->addRow(QStringLiteral("会计年度："), emonth);
    form->addRow(QStringLiteral("会计期间："), months);
    cbCash = new QCheckBox(QStringLiteral("包含现金流量已处理完成的凭证(&A)"), this);
    cbCash->setChecked(period.withFinished);
    form->addRow(cbCash);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    form->addRow(buttons);
    // A period handed in is shown again, otherwise both lists start on the current month. This
    // comes before the handlers are connected, so filling the lists does not set them off.
    if (!period.year.isEmpty() || !period.startMonth.isEmpty()) {
        emonth->setText(period.year);
        cobMonth1->setCurrentText(period.startMonth);
        cobMonth2->setCurrentText(period.endMonth);
    } else {
        const QDate today = QDate::currentDate();
        emonth->setText(QString::number(today.year()));
        cobMonth1->setCurrentIndex(today.month() - 1);
        cobMonth2->setCurrentIndex(today.month() - 1);
    }
    // The two months stay in order: the other list follows the one changed.
    connect(cobMonth1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // With 3 to 5 chosen, setting the first to 7 moves the second to 7 as well. The second
        // handler then runs, finds the two equal and changes nothing, so the pair cannot call each
        // other endlessly.
        if (i > cobMonth2->currentIndex())
            cobMonth2->setCurrentIndex(i);
    });
    connect(cobMonth2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < cobMonth1->currentIndex())
            cobMonth1->setCurrentIndex(i);
    });
    // A failed check also closes the dialog, after its message, and counts as a cancel; the caller
    // then keeps the period it had.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (confirm())
            accept();
        else
            reject();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the start date of the first month and the end date of the second; the other two dates are
// discarded. m_period is replaced only when both are found, so it stays as handed in on failure.
bool TMoneyStreamFilter::confirm()
{
    QString start, unusedEnd, unusedStart, end;
    const bool first = m_dm.GetPeriodDates(cobMonth1->currentText().toInt(), start, unusedEnd);
    const bool last = m_dm.GetPeriodDates(cobMonth2->currentText().toInt(), unusedStart, end);
    // Neither month having dates gets its own message; one missing month or an empty date falls to
    // the next test.
    if (!first && !last) {
        errorMsg(QStringLiteral("没有对应的会计期间日期值."), QStringLiteral("提示"));
        return false;
    }
    if (!first || !last || start.isEmpty() || end.isEmpty()) {
        errorMsg(QStringLiteral("没有对应的会计期间日期值或会计期间时间值错误."), QStringLiteral("提示"));
        return false;
    }
    m_period = {start, end, emonth->text(), cobMonth1->currentText(), cobMonth2->currentText(), cbCash->isChecked()};
    return true;
}

// period serves both ways: it presets the dialog and receives the choice. On a cancel it is left
// untouched and false is returned.
bool AskCashFlowPeriod(client::TdmClient& dm, CashFlowPeriod& period, QWidget* parent)
{
    TMoneyStreamFilter dialog(dm, period, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    period = dialog.period();
    return true;
}

// ---- the list -----------------------------------------------------------------------------

TMoneyStreamReady::TMoneyStreamReady(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("MoneyStreamReady"));
    FunctionCaption = kTitle;
    SetTitle(kTitle);
    setWindowTitle(kTitle);
    // The window deletes itself when closed, so it must be created with new, and pointers to it
    // end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(kTitle, pnlEntry));
    head->addStretch(1);
    Label3 = new QLabel(pnlEntry);
    Label5 = new QLabel(pnlEntry);
    Label7 = new QLabel(pnlEntry);
    head->addWidget(new QLabel(QStringLiteral("会计年度"), pnlEntry));
    head->addWidget(Label3);
    head->addWidget(new QLabel(QStringLiteral("年  会计期间"), pnlEntry));
    head->addWidget(Label5);
    head->addWidget(new QLabel(QStringLiteral("至"), pnlEntry));
    head->addWidget(Label7);
    layout->addLayout(head);
    auto* legend = new QHBoxLayout;
    auto* open = new QLabel(QStringLiteral("现金流量未处理完成的凭证"), pnlEntry);
    auto* done = new QLabel(QStringLiteral("现金流量已处理完成的凭证"), pnlEntry);
    done->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 192);"));
    legend->addWidget(open);
    legend->addWidget(done);
    legend->addStretch(1);
    layout->addLayout(legend);
    auto* splitter = new QSplitter(Qt::Vertical, pnlEntry);
    MainGrid1 = new QTableWidget(kVoucherRows, 7, splitter);
    MainGrid1->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("凭证日期"), QStringLiteral("凭证号"),
                                          QStringLiteral("会计科目"), QStringLiteral("摘要"), QStringLiteral("借方"),
                                          QStringLiteral("贷方")});
    MainGrid2 = new QTableWidget(kAllocationRows, 5, splitter);
    MainGrid2->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("现金流量代码"), QStringLiteral("现金流量名称"),
                                          QStringLiteral("流入"), QStringLiteral("流出")});
    for (QTableWidget* g : {MainGrid1, MainGrid2}) {
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The grids receive the keys while they have the focus, so Enter is caught through
        // eventFilter.
        g->installEventFilter(this);
    }
    const int widths1[] = {36, 80, 48, 160, 160, 80, 80};
    for (int c = 0; c < 7; ++c)
        MainGrid1->setColumnWidth(c, widths1[c]);
    const int widths2[] = {36, 80, 320, 80, 80};
    for (int c = 0; c < 5; ++c)
        MainGrid2->setColumnWidth(c, widths2[c]);
    layout->addWidget(splitter, 1);

    // Being checkable, the button has already changed its state when the click handler runs;
    // lockClicked reads that state as the one wanted.
    btnLock = new QPushButton(QStringLiteral("锁定/解锁"), this);
    btnLock->setCheckable(true);
    btbMoneyS = new QPushButton(QStringLiteral("现金流量"), this);
    btbRead = new QPushButton(QStringLiteral("调阅凭证"), this);
    btbFilter = new QPushButton(QStringLiteral("过滤"), this);
    btbPrint = new QPushButton(QStringLiteral("打印"), this);
    btbExit = new QPushButton(QStringLiteral("退出"), this);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnLock, btbMoneyS, btbRead, btbFilter, btbPrint, btbExit}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    connect(btnLock, &QPushButton::clicked, this, &TMoneyStreamReady::lockClicked);
    connect(btbMoneyS, &QPushButton::clicked, this, &TMoneyStreamReady::allotCashFlow);
    connect(btbRead, &QPushButton::clicked, this, &TMoneyStreamReady::readVoucher);
    connect(btbFilter, &QPushButton::clicked, this, [this] { filter(); });
    connect(btbPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(btbExit, &QPushButton::clicked, this, &QWidget::close);
    // This signal also comes when only the column changes; rowSelected compares the voucher and so
    // does not load again for it.
    connect(MainGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { rowSelected(row); });
    connect(MainGrid1, &QTableWidget::cellDoubleClicked, this, [this] { readVoucher(); });
}

// Shows the period, empties the allocations, then queries and rebuilds the list. An exception or
// the code -1 returns before m_lines and the upper grid are touched, so the former list stays;
// -100 leaves both grids empty.
void TMoneyStreamReady::LoadVouchers(const CashFlowPeriod& chosen)
{
    period = chosen;
    Label3->setText(period.year);
    Label5->setText(period.startMonth);
    Label7->setText(period.endMonth);
    // No voucher shown: the first row's allocations are read below.
    m_shownVoucher = -1;
    LoadAllocations(-100);
    client::ClientDataSet rows;
    int code = 0;
    try {
        code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_XJLL_pzkm"),
                                 {QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate"), QStringLiteral("@lXJ_JS")},
                                 {period.startDate, period.endDate, period.withFinished ? 1 : 0}, rows);
    } catch (const std::exception&) {
        errorMsg(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"), QStringLiteral("错误"));
        return;
    }
    if (code == -1)
        return;
    // Emptied ahead of the grids, so that a selection change set off by shrinking a grid finds no
    // line in rowSelected and loads nothing.
    m_lines.clear();
    clearGrid(*MainGrid1, kVoucherRows);
    clearGrid(*MainGrid2, kAllocationRows);
    if (code == -100)
        return;
    // voucherNo numbers the vouchers, n counts the lines, and previous holds the voucher of the
    // line before.
    int voucherNo = 0, previous = 0, n = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        Line line;
        line.voucher = int(rows.fieldByName(u"dxdcode").asInteger());
        line.cashAccount = rows.fieldByName(u"acheck").asString() == u"1";
        line.finished = rows.fieldByName(u"dxXJ_JS").asString();
        line.billStyle = rows.fieldByName(u"dxbillstyle").asString();
        line.lockOperator = rows.fieldByName(u"XJLL_eid").asString().trimmed();
        line.lock = int(rows.fieldByName(u"XJLL_lock").asInteger());
        line.account = rows.fieldByName(u"aacode").asString();
        line.debit = rows.fieldByName(u"dadtotal").asFloat();
        line.credit = rows.fieldByName(u"daltotal").asFloat();
        ++n;
        // Keeps a blank row below the last line: the 21st line raises the grid to 22 rows.
        if (MainGrid1->rowCount() < n + 1)
            MainGrid1->setRowCount(n + 1);
        const int r = n - 1;
        // Number, date and voucher number stand only on the first line of a voucher. Lines of
        // vouchers 7, 7, 9 show 1, blank, 2, which needs the lines of one voucher to arrive
        // together. The test for n == 1 covers the first line whatever its id, as previous starts
        // at 0.
        if (n == 1 || line.voucher != previous) {
            setCell(*MainGrid1, r, 0, QString::number(++voucherNo));
            setCell(*MainGrid1, r, 1, rows.fieldByName(u"date").asString());
            setCell(*MainGrid1, r, 2,
                    rows.fieldByName(u"dxpzz").asString() + u'-' + QString::number(rows.fieldByName(u"dxNotes").asInteger()));
        }
        previous = line.voucher;
        // The code and the name apart by the control character 0x17.
        setCell(*MainGrid1, r, 3, line.account + QChar(0x17) + rows.fieldByName(u"aname").asString());
        setCell(*MainGrid1, r, 4, rows.fieldByName(u"dxZY").asString());
        setCell(*MainGrid1, r, 5, amountText(line.debit, QString()));
        setCell(*MainGrid1, r, 6, amountText(line.credit, QString()));
        // Appended once for each grid row filled, which keeps the indexes of m_lines and the grid
        // equal.
        m_lines.append(line);
    }
    paintFinished();
    // Setting the current cell sends no signal if it is the current one already, so rowSelected is
    // called directly as well. If the signal did come, the second call finds the voucher already
    // shown and does not load it again.
    MainGrid1->setCurrentCell(0, 0);
    rowSelected(0);
}

// A background needs an item, so cells left blank on the later lines of a voucher get an empty one
// first. Rows beyond m_lines are not touched.
void TMoneyStreamReady::paintFinished()
{
    for (int r = 0; r < m_lines.size(); ++r)
        for (int c = 0; c < MainGrid1->columnCount(); ++c) {
            if (!MainGrid1->item(r, c))
                setCell(*MainGrid1, r, c, QString());
            MainGrid1->item(r, c)->setBackground(m_lines[r].finished == u"1" ? QBrush(kFinishedColour) : QBrush());
        }
}

// An id of 0 means no voucher and returns without a query. On an exception or -1 the grid keeps
// its content; on -100 it is left empty.
void TMoneyStreamReady::LoadAllocations(int voucherId)
{
    if (voucherId == 0)
        return;
    client::ClientDataSet rows;
    int code = 0;
    try {
        code = m_dm.OpenProcData(QStringLiteral("Pz_HQ_XJLL_dj"), {QStringLiteral("@lVouchId")}, {voucherId}, rows);
    } catch (const std::exception&) {
        errorMsg(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"), QStringLiteral("错误"));
        return;
    }
    if (code == -1)
        return;
    clearGrid(*MainGrid2, kAllocationRows);
    if (code == -100)
        return;
    bool finished = false;
    // The finished mark is not read from this answer but taken from the voucher's lines in
    // m_lines, so the list must be loaded before the colour can be right.
    for (const Line& l : m_lines)
        if (l.voucher == voucherId)
            finished = l.finished == u"1";
    int n = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        ++n;
        // As in the upper grid, one blank row is kept below the last entry.
        if (MainGrid2->rowCount() < n + 1)
            MainGrid2->setRowCount(n + 1);
        const QStringList cells{QString::number(n), rows.fieldByName(u"mstacode").asString(), rows.fieldByName(u"mstname").asString(),
                                amountText(rows.fieldByName(u"input").asFloat(), QStringLiteral(" ")),
                                amountText(rows.fieldByName(u"output").asFloat(), QStringLiteral(" "))};
        for (int c = 0; c < cells.size(); ++c) {
            setCell(*MainGrid2, n - 1, c, cells[c]);
            if (finished)
                MainGrid2->item(n - 1, c)->setBackground(kFinishedColour);
        }
    }
}

// Adds up the cash-account lines of the voucher, debits less credits: 1000 debit and 300 credit on
// cash accounts give 700, and a surplus of credits gives a negative amount. The figures come from
// the texts in the grid, so they carry the rounding of amountText, and the grid rows must still
// match m_lines.
double TMoneyStreamReady::VoucherCashAmount(int voucherId) const
{
    double debit = 0, credit = 0;
    for (int r = 0; r < m_lines.size(); ++r)
        if (m_lines[r].voucher == voucherId && m_lines[r].cashAccount) {
            debit += StrToMoney(MainGrid1->item(r, 5) ? MainGrid1->item(r, 5)->text() : QString());
            credit += StrToMoney(MainGrid1->item(r, 6) ? MainGrid1->item(r, 6)->text() : QString());
        }
    return debit - credit;
}

// Gives 0 when no row is current or the current row is one of the blank ones below the list.
int TMoneyStreamReady::currentVoucher() const
{
    const int r = MainGrid1->currentRow();
    return r >= 0 && r < m_lines.size() ? m_lines[r].voucher : 0;
}

// Sets the buttons for the row and loads the allocations when the voucher changes. hasLine stands
// first in the conditions because m_lines must not be indexed for a blank row.
void TMoneyStreamReady::rowSelected(int row)
{
    const bool hasLine = row >= 0 && row < m_lines.size();
    const QString me = m_dm.login().LoginOperatorId;
    // The lock can be switched when nobody holds it or the holder is the operator logged in; a
    // voucher held by another operator disables the button.
    btnLock->setEnabled(hasLine && (m_lines[row].lockOperator.isEmpty() || m_lines[row].lockOperator == me));
    btnLock->setChecked(hasLine && m_lines[row].lock > 0);
    // Reads the two states just set on btnLock, so it must come after them. Allocation is open
    // only while the voucher is within reach of this operator and not locked.
    btbMoneyS->setEnabled(btnLock->isEnabled() && !btnLock->isChecked());
    if (hasLine) {
        // Moving between the lines of one voucher keeps the allocations shown and saves a query.
        if (m_lines[row].voucher != m_shownVoucher) {
            m_shownVoucher = m_lines[row].voucher;
            LoadAllocations(m_shownVoucher);
        }
        return;
    }
    // Reset so that going back from a blank row to the same voucher loads its allocations again.
    m_shownVoucher = 0;
    clearGrid(*MainGrid2, kAllocationRows);
}

// Reached from the button and from Enter in the window or a grid. Enter does not pass through the
// button, so its enabled state and the lock are checked here again.
void TMoneyStreamReady::allotCashFlow()
{
    const int row = MainGrid1->currentRow();
    if (btnLock->isChecked() || !btbMoneyS->isEnabled() || row < 0 || row >= m_lines.size())
        return;
    const int v = m_lines[row].voucher;
    const int finished = vouchers::AllotVoucherCashFlow(m_dm, v, VoucherCashAmount(v), this);
    // Marks all lines of the voucher at once, so the state is right in m_lines even if the reload
    // below fails and keeps the old list.
    for (Line& l : m_lines)
        if (l.voucher == v)
            l.finished = finished == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // Hidden while the list is rebuilt and the row set back, so the steps in between are not seen.
    // Hiding takes the focus away, which is why it is set again at the end.
    MainGrid1->hide();
    LoadVouchers(period);
    // The reloaded list may be shorter, so the row is held within the grid: row 30 in a grid of 22
    // rows becomes 21.
    MainGrid1->setCurrentCell(std::min(row, int(MainGrid1->rowCount()) - 1), 0);
    rowSelected(MainGrid1->currentRow());
    MainGrid1->show();
    MainGrid1->setFocus();
}

// Opens the voucher of the current row through the area's "OpenVoucherEntry" routine. The list is
// loaded again when the call returns, to pick up changes made to the voucher, and the former row
// is selected as far as it still exists.
void TMoneyStreamReady::readVoucher()
{
    const int row = MainGrid1->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    client::runAreaRoutine(QStringLiteral("OpenVoucherEntry"), {125, m_lines[row].voucher, QChar(u'D'), QChar(u'N'), QChar(u'I')},
                           QStringLiteral("调阅凭证"));
    LoadVouchers(period);
    MainGrid1->setCurrentCell(std::min(row, int(MainGrid1->rowCount()) - 1), 0);
    // Called directly because setting a cell that is already current sends no signal.
    rowSelected(MainGrid1->currentRow());
}

// Asks the server to set or release the lock in the direction the button has just taken. Success
// is 0 or 1; any other result shows a message and turns the button back.
void TMoneyStreamReady::lockClicked()
{
    const int row = MainGrid1->currentRow();
    // A positive id also proves that row lies within m_lines, so the line can be indexed below
    // without a further check.
    const int v = currentVoucher();
    if (v <= 0)
        return;
    const bool lock = btnLock->isChecked();
    int r = 0;
    try {
        // 2: the lock stays after this session, so that the allocation is
        // frozen until it is given back (or its session is gone).
        r = m_dm.ExecProc(QStringLiteral("Pz_XJLL_lock"), {QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")},
                          {v, m_dm.login().LoginOperatorId, lock ? 2 : 0});
    } catch (const std::exception&) {
        // Sends a failed call into the general message below, with -1 as its number.
        r = -1;
    }
    if (r == 0 || r == 1) {
        // The stored line takes over the new state, so selecting this row again gives the same
        // buttons without asking the server. After a release the operator's own id stays on the
        // line, which keeps the lock button enabled for it.
        m_lines[row].lockOperator = m_dm.login().LoginOperatorId;
        m_lines[row].lock = lock ? 2 : 0;
        btbMoneyS->setEnabled(btnLock->isEnabled() && !btnLock->isChecked());
        return;
    }
    if (r == -102)
        forms::SystemMessageBox(QStringLiteral("该凭证已经锁定，不用再次锁定。"), QStringLiteral("提示"), forms::SystemIcon::Information);
    else if (r == -101)
        forms::SystemMessageBox(QStringLiteral("该凭证已经被其他用户锁定，锁定失败。"), QStringLiteral("警告"), forms::SystemIcon::Warning);
    else if (r == -100)
        forms::SystemMessageBox(QStringLiteral("该凭证已经被其他用户锁定，不能再次锁定。"), QStringLiteral("警告"),
                                forms::SystemIcon::Warning);
    else
        forms::SystemMessageBox(QStringLiteral("锁定失败，错误号：%1。").arg(r), QStringLiteral("错误"), forms::SystemIcon::Error);
    // Puts the button back to the state before the click. setChecked does not send clicked, so
    // this does not start another lock request.
    btnLock->setChecked(!lock);
}

// Works on a copy, so a cancelled dialog leaves period and the list as they are; true means that a
// new period was handed to LoadVouchers.
bool TMoneyStreamReady::filter()
{
    CashFlowPeriod chosen = period;
    if (!AskCashFlowPeriod(m_dm, chosen, this))
        return false;
    LoadVouchers(chosen);
    return true;
}

// Prints a copy of the upper grid as it stands on the screen, under the title, year and months of
// the period last loaded; the allocations below are not part of it.
bool TMoneyStreamReady::print(const QString& outputFile)
{
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("标题"), windowTitle()),
                                            forms::PrintHeadEntry(QStringLiteral("会计年度"), period.year),
                                            forms::PrintHeadEntry(QStringLiteral("会计期间"),
                                                                  period.startMonth + QStringLiteral("至") + period.endMonth)};
    return books::printTable(kTitle, head, books::gridCopy(*MainGrid1), u'G', outputFile);
}

// Handles the keys that reach the window itself: Escape closes it and Enter opens the allocation;
// the rest goes to the base class.
void TMoneyStreamReady::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        allotCashFlow();
        return;
    }
    TfrmMDIParent::keyPressEvent(event);
}

// Returning true ends the handling of Enter here, so neither the grid nor keyPressEvent acts on it
// and the allocation is not opened a second time.
bool TMoneyStreamReady::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            allotCashFlow();
            return true;
        }
    }
    return TfrmMDIParent::eventFilter(watched, event);
}

// The log entry is written before the period is asked, so it stands even when the dialog is
// cancelled; nullptr is returned then and no window is made. Otherwise the pointer returned does
// not pass ownership, as the window deletes itself on closing.
TMoneyStreamReady* ShowCashFlowAssign(client::TdmClient& dm)
{
    client::DataModuleServices calls(dm);
    forms::WriteSysLog(calls, QStringLiteral("进入现金流量表数据准备!"));
    CashFlowPeriod period;
    if (!AskCashFlowPeriod(dm, period))
        return nullptr;
    auto* window = new TMoneyStreamReady(dm);
    forms::ShowMdiChild(window);
    window->LoadVouchers(period);
    return window;
}

} // namespace ledra::analyses
