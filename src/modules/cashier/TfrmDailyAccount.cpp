/*
 * Shows one account's cash journal, bank journal or bank statement, or the opening items of a bank
 * account, and lets the lines be added, changed, deleted, printed and traced to their vouchers.
 * Conditions enter through showConditions(), which loads m_book and has fillGrid() draw its rows;
 * adding and changing a line go back through the same path. Since the grid mixes lines with totals
 * and blank rows, m_lineOfRow maps each grid row to a line of the book, or to -1. The kind, 0, 1
 * or 2, decides the columns, titles and buttons throughout.
 */
#include "modules/cashier/TfrmDailyAccount.h"

#include "forms/print/FormPrint.h"
#include "modules/cashier/CashierWindowTools.h"

#include "modules/cashier/CashierStart.h"
#include "modules/cashier/JournalConditions.h"
#include "modules/cashier/TfrmDailyQueryCond.h"
#include "modules/cashier/TfrmModifyDaily.h"
#include "modules/cashier/TfrmZJZKB.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "common/format/NumberRead.h"
#include "session/DataModuleServices.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/SharedQuestions.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace ledra::cashier {

namespace {

// Shown by btnAddClick when opening items are to be added before a start month is set.
constexpr int kNoStartPeriodMessage = 2219;
// Indexed by the window's kind, so the order must stay cash journal, bank journal, bank statement.
const char16_t* const kTitles[] = {u"现金流水账", u"银行存款流水账", u"银行对账单"};

} // namespace

// Gives the captions of a kind and then the positions of its summary, debit, credit and balance
// columns, counted from 0. In the cash journal the summary is caption 4 and the amounts are 7, 8
// and 9. Inserting a caption means moving these numbers and checking the cell lists in fillGrid().
TfrmDailyAccount::Columns TfrmDailyAccount::columnsOf(int kind)
{
    if (kind == 0)
        return {{u"行号"_qs, u"日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"凭证号"_qs, u"对方科目编号"_qs, u"借方金额"_qs,
                 u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
                4,
                7,
                8,
                9};
    if (kind == 1)
        return {{u"行号"_qs, u"勾兑"_qs, u"日期"_qs, u"结算日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"凭证号"_qs, u"对方科目编号"_qs,
                 u"结算方式"_qs, u"结算号"_qs, u"借方金额"_qs, u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
                6,
                11,
                12,
                13};
    return {{u"行号"_qs, u"勾兑"_qs, u"日期"_qs, u"结算日期"_qs, u"序号"_qs, u"期间"_qs, u"摘要"_qs, u"结算方式"_qs, u"结算号"_qs,
             u"借方金额"_qs, u"贷方金额"_qs, u"余额"_qs, u"经办人"_qs},
            6,
            9,
            10,
            11};
}

// Builds an empty grid without loading anything; the rows come with the first showConditions().
TfrmDailyAccount::TfrmDailyAccount(client::TdmClient& dm, int kind, bool openingItems, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_book(dm, kind, openingItems)
    , m_dm(dm)
    , m_kind(kind)
    , m_openingItems(openingItems)
{
    // A kind outside 0 to 2 falls back to the first title, which keeps the index inside the array.
    SetTitle(QString::fromUtf16(kTitles[kind < 0 || kind > 2 ? 0 : kind]));
    auto* layout = new QVBoxLayout(pnlEntry);
    lblSubject = new QLabel(pnlEntry);
    lblBalance = new QLabel(pnlEntry);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("科目名称："), pnlEntry));
    head->addWidget(lblSubject);
    head->addStretch();
    auto* balanceCaption = new QLabel(openingItems ? QStringLiteral("调整前余额：") : QStringLiteral("上日余额："), pnlEntry);
    // Opening items have no running balance, so the label, its caption and the balance column are
    // hidden for them.
    balanceCaption->setVisible(!openingItems);
    lblBalance->setVisible(!openingItems);
    head->addWidget(balanceCaption);
    head->addWidget(lblBalance);
    layout->addLayout(head);
    const Columns columns = columnsOf(kind);
    MainGrid = new QTableWidget(0, int(columns.captions.size()), pnlEntry);
    MainGrid->setHorizontalHeaderLabels(columns.captions);
    MainGrid->verticalHeader()->setVisible(false);
    MainGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MainGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (kind != 0)
        MainGrid->setColumnHidden(2, true); // the date: the settlement date shows
    MainGrid->setColumnHidden(columns.balance, openingItems);
    layout->addWidget(MainGrid);
    auto* buttons = new QHBoxLayout(pnlButton);
    btnPrint = addFirstButton(pnlButton, QStringLiteral("打印"), QStringLiteral("btnPrint"));
    connect(btnPrint, &QPushButton::clicked, this, [this] { print(); });
    btnHelp = addFirstButton(pnlButton, QStringLiteral("帮助"), QStringLiteral("btnHelp"));
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        showFunctionHelp(m_dm,
                         m_kind == 0       ? QStringLiteral("现金流水账")
                             : m_kind == 1 ? QStringLiteral("银行流水账")
                                           : QStringLiteral("银行对账单"));
    });
    btnAdd = new QPushButton(QStringLiteral("新增"), pnlButton);
    btnModify = new QPushButton(QStringLiteral("修改"), pnlButton);
    btnDelete = new QPushButton(QStringLiteral("删除"), pnlButton);
    btnVoucher = new QPushButton(QStringLiteral("调阅凭证"), pnlButton);
    btnConditions = new QPushButton(QStringLiteral("查询条件"), pnlButton);
    btnFundStatus = new QPushButton(QStringLiteral("资金状况表"), pnlButton);
    btnClose = new QPushButton(QStringLiteral("退出"), pnlButton);
    // The statement has no voucher column, so its window has no voucher button either.
    btnVoucher->setVisible(kind != 2);
    // Opening items are not queried by the user; their conditions come in through
    // showConditions().
    btnConditions->setVisible(!openingItems);
    buttons->addStretch();
    for (QPushButton* b : {btnAdd, btnModify, btnDelete, btnVoucher, btnConditions, btnFundStatus, btnClose})
        buttons->addWidget(b);
    pnlButton->setVisible(true);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmDailyAccount::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmDailyAccount::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDailyAccount::btnDeleteClick);
    connect(btnVoucher, &QPushButton::clicked, this, &TfrmDailyAccount::btnVoucherClick);
    connect(btnConditions, &QPushButton::clicked, this, &TfrmDailyAccount::btnConditionsClick);
    connect(btnFundStatus, &QPushButton::clicked, this, &TfrmDailyAccount::btnFundStatusClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Takes the state of the modify button into account, so a double click cannot open the editor
    // while changes are locked.
    connect(MainGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnModify->isEnabled())
            btnModifyClick();
    });
    // Opening items are edited only until the cashier is started.
    client::DataModuleServices services(dm);
    // Decided once for the life of the window. The start of the cashier is looked up for opening
    // items alone; a normal journal is editable without the question.
    m_editable = !openingItems || forms::RPInitOverUnset(services);
    m_conditions = initialJournalConditions(services);
}

// Adding, changing and deleting also need m_editable, so opening items stay locked after the
// cashier's start even when a load enables the rest. Looking at a voucher changes nothing and
// follows the argument alone.
void TfrmDailyAccount::setEditing(bool enabled)
{
    for (QPushButton* b : {btnAdd, btnModify, btnDelete})
        b->setEnabled(enabled && m_editable);
    btnVoucher->setEnabled(enabled);
}

// The one way to load or reload the journal. It keeps the conditions for the next refresh, and the
// book must be loaded before fillGrid() reads its rows. Callers may pass m_conditions itself to
// repeat the last query.
void TfrmDailyAccount::showConditions(const DailyQueryCond& conditions)
{
    m_conditions = conditions;
    lblSubject->setText(QStringLiteral("%1 - %2").arg(conditions.subjectCode, conditions.subjectName));
    // In the bank journal and the statement the balance depends on the conditions, so the column
    // is shown or hidden anew at each load. The cash journal keeps what the constructor set.
    if (m_kind != 0)
        MainGrid->setColumnHidden(columnsOf(m_kind).balance, m_openingItems || !showsRunningBalance(m_kind, conditions));
    m_book.load(conditions);
    fillGrid();
    setEditing(true);
}

bool TfrmDailyAccount::btnConditionsClick()
{
    // The dialog works on a copy, so cancelling it leaves the conditions of the shown journal
    // untouched.
    DailyQueryCond asked = m_conditions;
    if (!AskJournalConditions(m_dm, m_kind, asked, this))
        return false;
    showConditions(asked);
    return true;
}

void TfrmDailyAccount::fillGrid()
{
    const Columns columns = columnsOf(m_kind);
    const QList<JournalRow> rows = m_book.rows();
    MainGrid->clearContents();
    // At least 30 rows: 12 journal rows leave 18 blank ones, while 45 get exactly 45.
    MainGrid->setRowCount(int(std::max<qsizetype>(rows.size(), 30)));
    // Sized like the grid and filled with -1, so blank rows and totals count as no line until a
    // line is entered below.
    m_lineOfRow = QList<int>(MainGrid->rowCount(), -1);
    lblBalance->setText(journalMoney(m_book.priorBalance(), true));
    // The grid takes ownership of the item, so nothing has to be deleted here.
    auto put = [&](int row, int column, const QString& text, bool right = false) {
        auto* item = new QTableWidgetItem(text);
        if (right)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        MainGrid->setItem(row, column, item);
    };
    for (int r = 0; r < rows.size(); ++r) {
        const JournalRow& row = rows[r];
        // A row without a positive number keeps its first cell blank.
        if (row.number > 0)
            put(r, 0, QString::number(row.number));
        const bool total = row.kind == JournalRow::Kind::Total;
        put(r, columns.debit, journalMoney(row.debit, total), true);
        put(r, columns.credit, journalMoney(row.credit, total), true);
        if (!m_openingItems)
            put(r, columns.balance, journalMoney(row.balance, true), true);
        // A total has a caption and amounts but no line behind it. Skipping the rest leaves its
        // entry in m_lineOfRow at -1, which keeps it from being changed or deleted.
        if (row.kind != JournalRow::Kind::Line) {
            put(r, columns.summary, total ? QStringLiteral("合计") : QStringLiteral("本日合计"));
            continue;
        }
        m_lineOfRow[r] = row.line;
        const JournalLine& l = m_book.lines()[row.line];
        const QString period = m_openingItems ? QStringLiteral("期初") : QString::number(l.period);
        const QString serial = QString::number(l.serial);
        if (m_kind == 0) {
            // Cell c goes into column c + 1, because column 0 holds the row number. The six cells
            // fill columns 1 to 6, just before the debit column 7.
            const QStringList cells{l.date, serial, period, l.summary, l.voucherNo, l.contra};
            for (int c = 0; c < cells.size(); ++c)
                put(r, c + 1, cells[c]);
            put(r, 10, l.handlerName);
        } else {
            QStringList cells{l.mark, l.date, l.settleDate, serial, period, l.summary};
            // The voucher number and contra account exist in the bank journal only. With them ten
            // cells fill columns 1 to 10 before the debit column 11; the statement has eight cells
            // and its debit in column 9. The handler goes into the last column of either.
            if (m_kind == 1)
                cells << l.voucherNo << l.contra;
            cells << l.settleTypeName << l.settleNo;
            for (int c = 0; c < cells.size(); ++c)
                put(r, c + 1, cells[c]);
            put(r, int(columns.captions.size()) - 1, l.handlerName);
        }
    }
}

// Finds the book's line behind the current row, or null. The pointer leads into the book's lines,
// so it must not be kept beyond a reload or a deletion.
const JournalLine* TfrmDailyAccount::currentLine() const
{
    const int row = MainGrid->currentRow();
    if (row < 0 || row >= m_lineOfRow.size() || m_lineOfRow[row] < 0)
        return nullptr; // a total row or a blank row
    return &m_book.lines()[m_lineOfRow[row]];
}

void TfrmDailyAccount::btnAddClick()
{
    client::DataModuleServices services(m_dm);
    // Opening items belong to the start period, so they are refused while the stored start month
    // reads as 0. Other journals skip the lookup.
    if (m_openingItems && StrToIntSafe(services.ReadSysValueCW(QStringLiteral("RPOpenMonth"))) == 0) {
        forms::ShowMsg(services.GetServerMessage(kNoStartPeriodMessage), QString(), forms::TMsgKind::mkWarning,
                       forms::TMsgButtons(forms::TMsgButton::mbtOK));
        return;
    }
    // Id 0 and an empty handler stand for a new line; btnModifyClick passes the values of an
    // existing one. The reload afterwards repeats the current conditions, so a new line outside
    // them does not show.
    if (EditJournalLine(m_dm, m_kind, m_conditions, m_openingItems, 0, QString(), QString(), this))
        showConditions(m_conditions);
}

void TfrmDailyAccount::btnModifyClick()
{
    const JournalLine* line = currentLine();
    if (!line)
        return;
    auto inform = [](const QString& text) {
        forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButtons(forms::TMsgButton::mbtOK));
    };
    // A reconciled line is refused before its date is looked at, so the user sees this message
    // even if the day is settled too.
    if (line->reconciled) {
        inform(QStringLiteral("不能修改已勾兑单据！"));
        return;
    }
    client::DataModuleServices services(m_dm);
    // The settlement day itself counts as closed. The dates are compared as text, which gives the
    // right order only while both have the same fixed form: "2024-01-31" comes before
    // "2024-02-01".
    if (line->date <= forms::GetRPSettleDate(services)) {
        inform(QStringLiteral("该行单据已经轧账，不能再修改！"));
        return;
    }
    if (EditJournalLine(m_dm, m_kind, m_conditions, m_openingItems, line->id, line->handlerId, line->handlerName, this))
        showConditions(m_conditions);
}

void TfrmDailyAccount::btnFundStatusClick()
{
    const QDate start = QDate::fromString(m_conditions.startDate, QStringLiteral("yyyy-MM-dd"));
    // The first date is the day before the period: a start of 2024-03-01 gives 2024-02-29. A start
    // date that cannot be parsed gives an empty text there.
    ShowFundStatus(m_dm, start.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), m_conditions.startDate, m_conditions.endDate);
}

void TfrmDailyAccount::btnVoucherClick()
{
    const JournalLine* line = currentLine();
    if (!line)
        return;
    // Id 0 marks a line that has no voucher, so there is nothing to open.
    if (line->voucherId == 0) {
        forms::ShowMsg(QStringLiteral("该行流水账没有设置对应的会计凭证！"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButtons(forms::TMsgButton::mbtOK));
        return;
    }
    vouchers::OpenVoucherWindow(m_dm, int(line->voucherId), u'D', u'N', u'I');
}

void TfrmDailyAccount::btnDeleteClick()
{
    // Looks up the line's position itself instead of calling currentLine(), because removeLine
    // takes the index and not the line.
    const int row = MainGrid->currentRow();
    if (row < 0 || row >= m_lineOfRow.size() || m_lineOfRow[row] < 0)
        return; // a total row or a blank row
    // Redraws from the book without loading it again; fillGrid() also rebuilds m_lineOfRow, whose
    // indexes no longer fit after a removal.
    if (m_book.removeLine(m_lineOfRow[row]))
        fillGrid();
}

} // namespace ledra::cashier

namespace ledra::cashier {

// Opens a journal and asks for its conditions at once. The result is null when the cashier is not
// started, and no window is created then.
TfrmDailyAccount* ShowDailyAccount(client::TdmClient& dm, int kind)
{
    client::DataModuleServices services(dm);
    if (refuseCashierNotStarted(services))
        return nullptr;
    auto* window = new TfrmDailyAccount(dm, kind, false);
    // The line buttons stay off until conditions are chosen. If the user cancels the question, the
    // window remains open with an empty grid, and the conditions button can be used to ask again.
    window->setEditing(false);
    forms::ShowMdiChild(window);
    window->btnConditionsClick();
    return window;
}

bool TfrmDailyAccount::print(QChar choice, const QString& outputFile)
{
    // The bank journal and the statement have separate names for their opening items, while kind 0
    // has one name in both cases.
    const QString name = m_kind == 0 ? QStringLiteral("出纳现金流水账")
        : m_kind == 1 ? (m_openingItems ? QStringLiteral("出纳期初银行流水账") : QStringLiteral("出纳银行流水账"))
                      : (m_openingItems ? QStringLiteral("出纳期初银行对账单") : QStringLiteral("出纳银行对账单"));
    // The heading takes its texts from the labels, cut to 80 characters. fillGrid() sets the
    // balance label even while it is hidden, so opening items print a balance here as well.
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("科目名称"), lblSubject->text().left(80)),
                                            forms::PrintHeadEntry(QStringLiteral("上日余额"), lblBalance->text().left(80)),
                                            forms::PrintHeadEntry(QStringLiteral("公司全名"), companyFullName(m_dm).left(80))};
    return printCashierGrid(name, head, *MainGrid, choice, outputFile);
}

} // namespace ledra::cashier
