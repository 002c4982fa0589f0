/*
 * Lets the user match a bank account's journal lines against the lines of the bank's statement.
 * Both lists and their marks live in m_reconciliation; the handlers change them there, and
 * fillGrids then redraws both grids from it. m_modified records that matching has set marks not
 * yet saved, and together with balanced() it decides whether saving, dropping the marks on a
 * reload, or the question on closing takes place. Choosing an account, saving and cancelling a
 * range each end with a new load under the "include checked" box.
 */
#include "modules/cashier/TfrmBankCheck.h"

#include "modules/cashier/CashierWindowTools.h"

#include "common/numeric/Decimal.h"
#include "modules/accounts/TfrmAtypeSelect.h"
#include "modules/cashier/JournalBook.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/JournalConditions.h"
#include "modules/desktop/TfrmInputBoxes.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

using namespace forms;

namespace {

// Also shown when dropping the pending marks fails in reload, not only after a failed save.
const QString kSaveFailed = QStringLiteral("保存对账结果时失败，请检查！");

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButtons(TMsgButton::mbtOK));
}
// Turns integer money units into the double handed to the result dialog. The totals themselves are
// kept in whole units, so this conversion serves the display alone.
double money(qint64 units)
{
    return Decimal(units, Decimal::kMoneyScale).toDouble();
}
// Both lists share this column layout, and fillGrids fills its cells in the same order, with the
// amounts in columns 6 and 7. A change of columns here has to be made there too.
QTableWidget* lineGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(30, 9, parent);
    grid->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("勾兑"), QStringLiteral("结算日期"), QStringLiteral("结算方式"),
                                     QStringLiteral("结算号"), QStringLiteral("摘要"), QStringLiteral("借方金额"),
                                     QStringLiteral("贷方金额"), QStringLiteral("对账日期")});
    const int widths[] = {30, 30, 70, 60, 40, 80, 60, 60, 70};
    for (int c = 0; c < 9; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(17);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}
// The conditions of the automatic matching: true after "确定(&O)".
bool askMatchConditions(unsigned& conditions, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("自动对账条件"));
    auto* layout = new QVBoxLayout(&dialog);
    // The order of this table is also the order of the check boxes in checks, which is how the
    // loop after the dialog finds the bit of each box.
    const std::pair<unsigned, const char16_t*> boxes[] = {{kMatchAmount, u"&1. 金额相等"},
                                                          {kMatchSettleDate, u"&2. 结算日期相同"},
                                                          {kMatchSettleType, u"&3. 结算方式一致"},
                                                          {kMatchSettleNo, u"&4. 结算号相同"}};
    QList<QCheckBox*> checks;
    for (const auto& [bit, caption] : boxes) {
        auto* check = new QCheckBox(QString::fromUtf16(caption), &dialog);
        check->setChecked(conditions & bit);
        layout->addWidget(check);
        checks.append(check);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Rebuilt from zero only after the dialog is accepted, so cancelling leaves the caller's
    // conditions untouched. Ticking the first and third box gives kMatchAmount | kMatchSettleType;
    // ticking none gives 0.
    conditions = 0;
    for (int i = 0; i < checks.size(); ++i)
        if (checks[i]->isChecked())
            conditions |= boxes[i].first;
    return true;
}
// The range whose reconciliation is cancelled: true after "确定".
bool askCancelRange(QDate& from, QDate& to, QWidget* parent)
{
    // The caller's dates fill the editors at first and are overwritten only after the dialog is
    // accepted.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("取消对账"));
    auto* layout = new QHBoxLayout(&dialog);
    auto* start = new QDateEdit(from, &dialog);
    auto* end = new QDateEdit(to, &dialog);
    layout->addWidget(new QLabel(QStringLiteral("取消"), &dialog));
    layout->addWidget(start);
    layout->addWidget(new QLabel(QStringLiteral("至"), &dialog));
    layout->addWidget(end);
    layout->addWidget(new QLabel(QStringLiteral("所对的账"), &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = start->date();
    to = end->date();
    return true;
}

} // namespace

// m_reconciliation is built from m_services, and members are initialised in the order the class
// declares them. m_services must therefore stay declared before m_reconciliation. The account is
// empty at first; chooseAccount sets it.
TfrmBankCheck::TfrmBankCheck(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_services(dm)
    , m_reconciliation(m_services, QString(), dm.login().LoginDate)
{
    SetTitle(QStringLiteral("银行对账"));
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("银行科目"), pnlEntry));
    edtSubject = new QLineEdit(pnlEntry);
    edtSubject->setReadOnly(true);
    auto* btnSubject = new QPushButton(QStringLiteral("..."), pnlEntry);
    head->addWidget(edtSubject);
    head->addWidget(btnSubject);
    head->addWidget(new QLabel(QStringLiteral("对账日期"), pnlEntry));
    dtpCheckDate = new QDateEdit(dm.login().LoginDate, pnlEntry);
    dtpCheckDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpCheckDate->setCalendarPopup(true);
    head->addWidget(dtpCheckDate);
    chkHaveChecked = new QCheckBox(QStringLiteral("包含已勾兑记录"), pnlEntry);
    head->addWidget(chkHaveChecked);
    layout->addLayout(head);
    auto* splitter = new QSplitter(Qt::Vertical, pnlEntry);
    auto* journalBox = new QGroupBox(QStringLiteral("银行流水账"), splitter);
    DailyGrid = lineGrid(journalBox);
    (new QVBoxLayout(journalBox))->addWidget(DailyGrid);
    auto* statementBox = new QGroupBox(QStringLiteral("银行对账单"), splitter);
    CheckGrid = lineGrid(statementBox);
    (new QVBoxLayout(statementBox))->addWidget(CheckGrid);
    layout->addWidget(splitter);
    pnlProgress = new QWidget(pnlEntry);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    auto* progress = new QHBoxLayout(pnlProgress);
    progress->addWidget(new QLabel(QStringLiteral("正在对账"), pnlProgress));
    prbCheck = new QProgressBar(pnlProgress);
    prbCheck->setObjectName(QStringLiteral("prbCheck"));
    progress->addWidget(prbCheck, 1);
    layout->addWidget(pnlProgress);
    // Hidden until btnAutoCheckClick shows it for the length of a matching run.
    pnlProgress->hide();
    auto* buttons = new QHBoxLayout(pnlButton);
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] { showFunctionHelp(m_dm, QStringLiteral("银行对账")); });
    btnConditions = new QPushButton(QStringLiteral("对账条件"), pnlButton);
    btnHandCheck = new QPushButton(QStringLiteral("手工对账"), pnlButton);
    btnAutoCheck = new QPushButton(QStringLiteral("自动对账"), pnlButton);
    btnCancelCheck = new QPushButton(QStringLiteral("取消对账"), pnlButton);
    btnClose = new QPushButton(QStringLiteral("取消"), pnlButton);
    btnSave = new QPushButton(QStringLiteral("保存"), pnlButton);
    buttons->addStretch();
    for (QPushButton* b : {btnConditions, btnHandCheck, btnAutoCheck, btnCancelCheck, btnClose, btnSave})
        buttons->addWidget(b);
    pnlButton->setVisible(true);

    // Set by hand here because the handler of dateChanged is connected only below and has not run
    // for the initial date.
    m_cancelFrom = m_cancelTo = dtpCheckDate->date();
    connect(btnSubject, &QPushButton::clicked, this, &TfrmBankCheck::pickAccount);
    // The reconciliation keeps its own copy of the check date, so a change in the editor has to be
    // passed on. The proposed range for cancelling falls back to that single day, replacing a
    // range entered earlier.
    connect(dtpCheckDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        m_reconciliation.setCheckDate(d);
        m_cancelFrom = m_cancelTo = d;
    });
    // clicked is sent for the user's action only, so setting the box from code does not reload the
    // lists.
    connect(chkHaveChecked, &QCheckBox::clicked, this, &TfrmBankCheck::reload);
    connect(btnConditions, &QPushButton::clicked, this, &TfrmBankCheck::btnConditionsClick);
    connect(btnHandCheck, &QPushButton::clicked, this, &TfrmBankCheck::btnHandCheckClick);
    connect(btnAutoCheck, &QPushButton::clicked, this, &TfrmBankCheck::btnAutoCheckClick);
    connect(btnCancelCheck, &QPushButton::clicked, this, &TfrmBankCheck::btnCancelCheckClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBankCheck::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(DailyGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickRow(1, row); });
    connect(CheckGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { pickRow(2, row); });
    // The marks left pending by an earlier opening return to open.
    m_reconciliation.open(false);
    fillGrids();
}

// Redraws both grids from the lists in m_reconciliation. Grid row r shows element r of its list,
// and pickRow passes the row number straight back as the index, so the grids must not be sorted or
// have rows inserted on their own.
void TfrmBankCheck::fillGrids()
{
    const QColor marked = palette().color(QPalette::ToolTipBase);
    for (auto [grid, lines] : {std::pair{DailyGrid, &m_reconciliation.journal()}, std::pair{CheckGrid, &m_reconciliation.statement()}}) {
        grid->clearContents();
        // Keeps at least 30 rows and at least one blank row at the end: 8 lines give 30 rows, 42
        // lines give 43.
        grid->setRowCount(std::max<int>(30, int(lines->size()) + 1));
        for (int r = 0; r < lines->size(); ++r) {
            const BankLine& l = (*lines)[r];
            // The last column has three cases. A reconciled line shows the day stored with it; a
            // line marked by automatic or manual matching shows the check date now in the editor,
            // though it is not saved yet; other lines show nothing. With a check date of
            // 2024-03-31 a newly matched line reads 2024-03-31.
            const QStringList cells{QString::number(r + 1),
                                    l.mark,
                                    l.settleDate,
                                    l.settleType,
                                    l.settleNo,
                                    l.summary,
                                    journalMoney(l.debit),
                                    journalMoney(l.credit),
                                    l.reconciled ? l.checkedOn
                                        : l.mark.trimmed() == kAutoMark || l.mark.trimmed() == kHandMark
                                        ? dtpCheckDate->date().toString(QStringLiteral("yyyy-MM-dd"))
                                        : QString()};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // A line that carries just a pick, without a matching mark, is coloured as well
                // but has no date in the last column.
                if (l.reconciled || !l.mark.trimmed().isEmpty())
                    item->setBackground(marked);
                if (c == 6 || c == 7)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->setItem(r, c, item);
            }
        }
    }
}

// Lists the lines again after the "include checked" box was clicked. Balanced marks not yet saved
// are dropped first, without a question. If dropping them fails, the message is shown and the
// lists, the grids and m_modified stay as they are.
void TfrmBankCheck::reload()
{
    if (m_reconciliation.balanced() && m_modified) {
        if (m_reconciliation.discard() != 0) {
            inform(kSaveFailed);
            return;
        }
        m_modified = false;
    }
    BusyCursor busy;
    m_reconciliation.load(chkHaveChecked->isChecked());
    fillGrids();
}

// A refused account changes nothing. Otherwise the account must be set before load, which is not
// given it and lists the lines of the account the reconciliation holds.
bool TfrmBankCheck::chooseAccount(const QString& id, const QString& code, const QString& name)
{
    const QString refusal = accountRefusal(m_dm, 1, id);
    if (!refusal.isEmpty()) {
        inform(refusal);
        return false;
    }
    edtSubject->setText(code + QStringLiteral(" - ") + name);
    m_reconciliation.setAccount(id);
    BusyCursor busy;
    m_reconciliation.load(chkHaveChecked->isChecked());
    fillGrids();
    return true;
}

void TfrmBankCheck::pickAccount()
{
    accounts::TAtypeBase chosen;
    if (accounts::SelectAccount(m_dm, QStringLiteral("0000000000"), QString(), chosen, 0, false, false, QString(), false, this))
        chooseAccount(chosen.dataid, chosen.aCode, chosen.wh_mc);
}

void TfrmBankCheck::btnConditionsClick()
{
    // The result can be ignored: when the dialog is cancelled, conditions keeps its value.
    askMatchConditions(conditions, this);
}

// Matches under the chosen conditions and advances the progress bar from the callback, one step a
// call. With 40 journal lines the range is 0 to 40.
void TfrmBankCheck::btnAutoCheckClick()
{
    BusyCursor busy;
    prbCheck->setRange(0, int(m_reconciliation.journal().size()));
    prbCheck->setValue(0);
    pnlProgress->show();
    // The matching runs inside this handler, so the event loop does not get to paint the panel;
    // repaint draws it at once.
    pnlProgress->repaint();
    const bool matched = m_reconciliation.matchAutomatically(conditions, [this] { prbCheck->setValue(prbCheck->value() + 1); });
    // Hidden before the result is looked at, so the panel goes away on both paths.
    pnlProgress->hide();
    if (!matched)
        return; // nothing carries the mark: no message, no change
    m_modified = true;
    fillGrids();
    inform(QStringLiteral("自动对账成功！"));
}

// Redraws only when toggle reports a change. The row is zero-based, and the blank rows below the
// lines can be double clicked too.
void TfrmBankCheck::pickRow(int list, int row)
{
    if (m_reconciliation.toggle(list, row))
        fillGrids();
}

// Turns the picked lines into a manual match and shows the debit and credit totals of both sides.
// Totals that are all zero are taken as nothing picked, and the user is told to pick lines first.
void TfrmBankCheck::btnHandCheckClick()
{
    const MarkedTotals t = m_reconciliation.checkByHand();
    if (t.allZero()) {
        inform(QStringLiteral("请先选择(双击数据行)日记账和对账单中需要对账的行！"));
        return;
    }
    // Set whatever the totals are; whether the marks may be saved is decided later by balanced()
    // in btnSaveClick.
    m_modified = true;
    fillGrids();
    desktop::ShowReconcileResult(false, money(t.journalDebit), money(t.journalCredit), money(t.statementDebit), money(t.statementCredit),
                                 this);
}

// Does nothing, and shows no message, while the marks are not balanced or nothing was matched
// since the last save. After a failed save m_modified stays set, so the button can be used again.
void TfrmBankCheck::btnSaveClick()
{
    if (!m_reconciliation.balanced() || !m_modified)
        return;
    if (m_reconciliation.save() != 0) {
        inform(kSaveFailed);
        return;
    }
    inform(QStringLiteral("对账结果已经保存。"));
    m_modified = false;
    // Loads again so that the grids show the lines as saved, with or without the checked ones as
    // the box says.
    m_reconciliation.load(chkHaveChecked->isChecked());
    fillGrids();
}

void TfrmBankCheck::btnCancelCheckClick()
{
    // Works on copies, so leaving the dialog with Cancel keeps the remembered range.
    QDate from = m_cancelFrom, to = m_cancelTo;
    if (askCancelRange(from, to, this))
        cancelRange(from, to);
}

// Remembers the range before asking, so a "No" still leaves it as the proposal for the next time.
// The result -1 means that the range held no reconciled lines; the lists are loaded again in that
// case too.
void TfrmBankCheck::cancelRange(const QDate& from, const QDate& to)
{
    m_cancelFrom = from;
    m_cancelTo = to;
    if (ShowMsg(QStringLiteral("注意！取消对账后不可恢复，只能重新对账，继续吗？"), QString(), TMsgKind::mkConfirmation,
                TMsgButton::mbtYes | TMsgButton::mbtNo)
        != mrYes)
        return;
    if (m_reconciliation.cancel(from, to) == -1)
        inform(QStringLiteral("注意！选择时间区域没有对账记录不能取消对账！"));
    m_reconciliation.load(chkHaveChecked->isChecked());
    fillGrids();
}

// Asks only when balanced marks are unsaved. Cancel, or Yes followed by a failed save, ignores the
// event and keeps the window open with its marks; No drops the marks and closes. In the other
// cases the window closes without a question, and marks still pending return to open when the
// window is next built.
void TfrmBankCheck::closeEvent(QCloseEvent* event)
{
    if (m_reconciliation.balanced() && m_modified) {
        const int answer = ConfirmSave(m_services, QStringLiteral("保存此次对账结果吗？"));
        if (answer == mrCancel) {
            event->ignore();
            return;
        }
        if (answer == mrYes && m_reconciliation.save() != 0) {
            inform(kSaveFailed);
            event->ignore();
            return;
        }
        if (answer == mrNo)
            m_reconciliation.discard();
        m_modified = false;
    }
    TfrmMDIParent::closeEvent(event);
}

// The test has to come before the window is built, because the constructor already resets pending
// marks through open(). Returns nullptr when refused.
TfrmBankCheck* ShowBankCheck(client::TdmClient& dm)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TfrmBankCheck(dm);
    ShowMdiChild(window);
    return window;
}

} // namespace ledra::cashier
