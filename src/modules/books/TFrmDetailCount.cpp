/*
 * Puts the account books on screen: one window shows a detail ledger or a journal, the other the
 * general ledger, one account at a time or all together. Each window owns a ledger object that
 * holds the account list and the computed rows, while the window asks for conditions, copies the
 * rows into its grid and keeps captions and step buttons in line. The order is conditions, account
 * list, fill, write to the grid, and a step that fails ends the chain. The general ledger drills
 * down by turning the cursor's row into a BookQuery for the opener that the entry by account code
 * also uses.
 */
#include "modules/books/TFrmDetailCount.h"

#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/help/Help.h"
#include "forms/print/FormPrint.h"
#include "forms/print/core/PrintData.h"
#include "modules/books/TAtypePrintForm.h"
#include "modules/books/TFrmClassCountQuery.h"
#include "modules/books/TFrmDetailCountQuery.h"
#include "modules/books/TFrmEveryDayQuery.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "print/PrintReport.h"
#include "session/AreaContext.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
// The kind counts only for journals; the detail ledger returns before it is looked at. A kind
// other than 'C' or 'B', such as the default 'E', gets the general journal title.
QString bookTitle(DetailLedger::Book book, QChar kind)
{
    if (book == DetailLedger::Book::Detail)
        return QStringLiteral("明细分类账簿");
    return kind == u'C' ? QStringLiteral("现金日记账簿") : kind == u'B' ? QStringLiteral("银行日记账簿") : QStringLiteral("日记账簿");
}

} // namespace

// Cuts by position and does not parse: characters 0-3 are the year, 5-6 the month and 8-9 the day,
// whatever separators stand between. An empty date raises no error and leaves only the bare 年月日
// marks.
QString rangeCaption(const QString& from, const QString& to)
{
    auto part = [](const QString& d) {
        return d.mid(0, 4) + QStringLiteral("年") + d.mid(5, 2) + QStringLiteral("月") + d.mid(8, 2) + QStringLiteral("日");
    };
    return QStringLiteral("查询期间：") + part(from) + QStringLiteral("～") + part(to);
}

// Builds the controls and actions but loads nothing. The grid gets rows only after the caller has
// set ledger().query(), loaded the accounts and called refill(), or has gone through
// askConditions(). The ledger is created for one book and kind, and the title, the visible actions
// and the dialogs used later all follow from that choice.
TFrmDetailCount::TFrmDetailCount(client::TdmClient& dm, DetailLedger::Book book, QChar journalKind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_kind(journalKind)
    , m_ledger(dm, book, journalKind)
{
    setObjectName(book == DetailLedger::Book::Detail ? QStringLiteral("FrmDetailCount") : QStringLiteral("FrmEveryDay"));
    SetTitle(bookTitle(book, journalKind));
    // Qt deletes the window once it is closed, so a pointer handed out by the opening functions is
    // dead after that and must not be kept without a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(bookTitle(book, journalKind) + QStringLiteral(" "), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Atype = new QLabel(QStringLiteral("会计科目："), pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    AGrid_Detail = new controls::TAccountGridNew(pnlEntry);
    AGrid_Detail->Model().SetOutMoneyStr(QStringLiteral("外币"));
    AGrid_Detail->Model().SetNoteFileName(QStringLiteral("DetailCount01"));
    DisMode_Box = new QComboBox(pnlEntry);
    // These texts are also the keys that setDisplayMode() compares with and the tail of the print
    // template's name, so changing one here means changing it there too. The foreign currency
    // entry is offered only with option 88 on.
    DisMode_Box->addItems({QStringLiteral("金额式"), QStringLiteral("数量金额式")});
    if (m_dm.SysOption(88))
        DisMode_Box->addItem(QStringLiteral("外币金额式"));
    Label3 = new QLabel(pnlEntry);
    Label3->hide();
    auto* band = new QHBoxLayout;
    band->addWidget(Label_Atype, 1);
    band->addWidget(Label3);
    band->addWidget(new QLabel(QStringLiteral("显示方式："), pnlEntry));
    band->addWidget(DisMode_Box);
    layout->addWidget(Label_Main);
    layout->addLayout(band);
    layout->addWidget(Label_Month);
    layout->addWidget(AGrid_Detail, 1);
    // Connected after the items are added: filling an empty combo box selects its first entry and
    // emits the signal, which would otherwise call setDisplayMode() in the middle of construction.
    connect(DisMode_Box, &QComboBox::currentTextChanged, this, [this](const QString& mode) { setDisplayMode(mode); });
    // 查询(&Q): the conditions again on the record; 取消 changes nothing.
    QAction* query = ToolBar->addAction(QStringLiteral("查  询"), this, [this] { askConditions(); });
    query->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    AcPrep = ToolBar->addAction(QStringLiteral("上一科目"), this, &TFrmDetailCount::previousAccount);
    AcPrep->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    AcNext = ToolBar->addAction(QStringLiteral("下一科目"), this, &TFrmDetailCount::nextAccount);
    AcNext->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    AcLoadVoucher = ToolBar->addAction(QStringLiteral("凭  证"), this, [this] { loadVoucher(); });
    AcLoadVoucher->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    // 摘要(&S): the summary items, then the book again.
    ToolBar->addAction(QStringLiteral("摘  要"), this, [this] {
        // The columns are stored in the ledger first because refill() computes the rows anew from
        // the ledger's state; changing them alone would leave the grid as it was.
        m_ledger.summaryItems = EditSummaryColumns(m_dm, m_ledger.summaryItems, this);
        refill();
    });
    AcAtypePrint = ToolBar->addAction(QStringLiteral("账  表"), this, [this] { openBookPrint(); });
    AcAtypePrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // The detail ledger has it as a shortcut only; the journals show it.
    AcAtypePrint->setVisible(book == DetailLedger::Book::Journal);
    // The journals show one account: nothing to step through.
    AcPrep->setVisible(book == DetailLedger::Book::Detail);
    // This is about visibility only. Whether a visible step button can be pressed depends on the
    // position in the list and is set by updateButtons() after each refill.
    AcNext->setVisible(book == DetailLedger::Book::Detail);
    AcPrint = addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) { print(choice); });
    AcPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    QAction* help = ToolBar->addAction(QStringLiteral("帮  助"), this, [this] {
        forms::ShowHelp(
            m_dm.GetFunctionHelp(m_ledger.book() == DetailLedger::Book::Detail ? QStringLiteral("明细分类账") : QStringLiteral("日记账")));
    });
    help->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    // A double click on a body row takes the same path as the voucher button, including the
    // message for a row without a voucher.
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { loadVoucher(); });
    updateButtons();
}

// Runs the whole chain again on the open window: dialog, account list, then refill(). It edits a
// copy of the record, so a cancelled dialog leaves the ledger's own conditions and the grid
// untouched. False can mean a cancel, a failed account load, no current account or a failed fill.
bool TFrmDetailCount::askConditions()
{
    BookQuery q = m_ledger.query();
    const bool detail = m_ledger.book() == DetailLedger::Book::Detail;
    // The detail ledger restarts from kAllSummaryItems, so the value left in Eacid by the last
    // query is not carried into the dialog.
    if (detail)
        q.Eacid = kAllSummaryItems;
    if (!(detail ? AskDetailLedgerCondition(m_dm, q, this) : AskJournalCondition(m_dm, m_kind, q, this)))
        return false;
    m_ledger.query() = q;
    // A negative result is a failed load, and a negative current() means that no account is
    // selected; in both cases there is nothing to fill. The journal passes an empty string where
    // the detail ledger passes its Eacid.
    if (m_ledger.loadAccounts(detail ? q.Eacid : QString()) < 0 || m_ledger.current() < 0)
        return false;
    return refill();
}

// The common last step after new conditions, a step to another account or changed summary columns.
// The captions come from the ledger's record, so that record must already name the current account
// and range when this is called.
bool TFrmDetailCount::refill()
{
    const BookQuery& q = m_ledger.query();
    Label_Month->setText(rangeCaption(q.StartDate, q.EndDate));
    Label_Atype->setText(QStringLiteral("会计科目：") + q.aCode + QStringLiteral(" ") + q.Awh_mc);
    // The year is the first four characters of the start date: "2008-01-01" gives "2008年". A range
    // that runs over a year's end therefore shows the year it starts in.
    AGrid_Detail->Model().SetAccountYear(q.StartDate.left(4) + QStringLiteral("年"));
    const bool ok = m_ledger.fill() >= 0;
    if (ok)
        m_ledger.writeTo(AGrid_Detail->Model());
    // After a failed fill the grid still holds the rows of the last good one. Hiding it keeps them
    // from being read under the new account's caption; the next good fill shows it again.
    AGrid_Detail->setVisible(ok);
    updateButtons();
    return ok;
}

// The test repeats what the disabled button already prevents, since the method is public and can
// be called without the button. Selecting only moves the ledger's position; refill() then brings
// captions, rows and buttons along.
void TFrmDetailCount::previousAccount()
{
    if (!m_ledger.canPrevious())
        return;
    m_ledger.selectAccount(m_ledger.current() - 1);
    refill();
}

void TFrmDetailCount::nextAccount()
{
    if (!m_ledger.canNext())
        return;
    m_ledger.selectAccount(m_ledger.current() + 1);
    refill();
}

// The grid row is passed on as it is, so the ledger's rows must be the ones last written to the
// grid. refill() keeps to this by calling writeTo() directly after a good fill().
bool TFrmDetailCount::loadVoucher()
{
    QString message;
    if (m_ledger.openVoucher(AGrid_Detail->Row(), &message))
        return true;
    forms::ShowMsg(message, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return false;
}

// printBook() reports failure with a negative number, so zero and above count as success here. A
// null choice matches none of the letters and falls through to false.
bool TFrmDetailCount::print(QChar choice)
{
    if (choice == u'G')
        return printBook(print::pmPrint) >= 0;
    if (choice == u'V')
        return printBook(print::pmPreview) >= 0;
    if (choice == u'P')
        return printBook(kTemplateEditor) >= 0;
    return false;
}

void TFrmDetailCount::openBookPrint()
{
    // Journals leave here with kind 'C'. The function right is asked on the detail ledger's path,
    // where a refusal shows the server's message 8044 and opens nothing.
    if (m_ledger.book() == DetailLedger::Book::Journal) {
        ShowBookPrintSelect(m_dm, u'C', this); // the cash and bank accounts' books
        return;
    }
    if (m_dm.IsFunctionOn(QStringLiteral("打印账务报表")))
        ShowBookPrintSelect(m_dm, u'D', this);
    else
        forms::ShowMsg(m_dm.GetServerMessage(8044), QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

void TFrmDetailCount::setDisplayMode(const QString& mode)
{
    // Called while the old columns still stand, so it has to stay ahead of the SetQtyTotal and
    // SetOutMoney calls that change them.
    AGrid_Detail->BeforeHeadChange();
    Label3->setVisible(mode == u"数量金额式");
    if (mode == u"数量金额式") {
        const DataPacket& a = m_ledger.accounts();
        // The position is -1 while no account is selected, and the mode can be changed even then.
        // The test below gives an empty unit in that case and does not read a row that does not
        // exist.
        const int i = m_ledger.current();
        Label3->setText(QStringLiteral("数量单位：")
                        + (i >= 0 ? a.value(i, a.fieldIndex(QStringLiteral("QtyUnit"))).toString() : QString()));
        AGrid_Detail->SetQtyTotal(true);
    } else if (mode == u"外币金额式") {
        AGrid_Detail->SetOutMoney(true);
    } else {
        // The plain amount mode is the state with both extras off, so both switches are cleared
        // whichever mode was shown before.
        AGrid_Detail->SetQtyTotal(false);
        AGrid_Detail->SetOutMoney(false);
    }
}

// Prints the ledger's rows, not the grid's, and takes the heading texts from the labels on screen.
// The labels must therefore be current, which refill() sees to. A negative result means failure,
// and the file name is simply handed on.
int TFrmDetailCount::printBook(int mode, const QString& file)
{
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    // The number in each entry is 40 for the title and 8 for the year; for the other texts it is
    // their length in characters, so it grows with a long account or company name.
    const QList<forms::TPrintHeadItem> head{{QStringLiteral("表名"), 40, Label_Main->text()},
                                            {QStringLiteral("会计科目"), int(Label_Atype->text().size()), Label_Atype->text()},
                                            {QStringLiteral("月份"), int(Label_Month->text().size()), Label_Month->text()},
                                            {QStringLiteral("年份"), 8, m_ledger.query().StartDate.left(4) + QStringLiteral("年")},
                                            {QStringLiteral("单位"), int(company.size()), company}};
    // The books:: prefix is needed because the member of the same name hides the free function.
    // The first argument picks the template, for example "明细分类帐--数量金额式". It is the same for
    // journals and is written with 帐 where the window title has 账, so it cannot be built from the
    // title.
    return books::printBook(QStringLiteral("明细分类帐--") + DisMode_Box->currentText(), head, m_ledger.rows(),
                            m_ledger.query().StartDate.left(4), mode, file);
}

void TFrmDetailCount::updateButtons()
{
    AcPrep->setEnabled(m_ledger.canPrevious());
    AcNext->setEnabled(m_ledger.canNext());
}

// Opens a window on a finished record without asking for conditions. The result is null only when
// the opening check refuses. Otherwise the window is shown even if no account could be loaded, so
// a non-null pointer does not promise rows.
TFrmDetailCount* OpenDetailLedgerFor(client::TdmClient& dm, const BookQuery& record)
{
    if (dm.ReadSysValueCW(QStringLiteral("iniover")).trimmed() != u"1") {
        forms::ShowMsg(QStringLiteral("必须开账后才能使用此功能。"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return nullptr;
    }
    auto* window = new TFrmDetailCount(dm);
    // The record goes in before loadAccounts() and refill(), since refill() reads range and
    // account from it. Eacid is passed separately to choose the account list.
    window->ledger().query() = record;
    if (window->ledger().loadAccounts(record.Eacid) >= 0 && window->ledger().current() >= 0)
        window->refill();
    forms::ShowMdiChild(window);
    return window;
}

// Asks before building, so a cancel needs no cleanup. Afterwards it follows the order of
// askConditions(): record, account list with an empty argument, then the fill. The window appears
// even when the load gives no account.
TFrmDetailCount* ShowDailyJournal(client::TdmClient& dm, QChar kind)
{
    // The conditions first; 取消 opens nothing.
    BookQuery q;
    if (!AskJournalCondition(dm, kind, q))
        return nullptr;
    auto* window = new TFrmDetailCount(dm, DetailLedger::Book::Journal, kind);
    window->ledger().query() = q;
    if (window->ledger().loadAccounts(QString()) >= 0 && window->ledger().current() >= 0)
        window->refill();
    forms::ShowMdiChild(window);
    return window;
}

// Builds the window without data; a query() call fills it. Double click and the detail ledger
// action both go through openDetailLedger().
TFrmClassCount::TFrmClassCount(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_ledger(dm)
{
    setObjectName(QStringLiteral("FrmClassCount"));
    SetTitle(QStringLiteral("总分类账"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* title = new QLabel(QStringLiteral("总分类账簿"), pnlEntry);
    title->setObjectName(QStringLiteral("Label_Main"));
    title->setAlignment(Qt::AlignCenter);
    auto* band = new QHBoxLayout;
    Label_Month = new QLabel(QStringLiteral("会计期间："), pnlEntry);
    DisMode_Box = new QComboBox(pnlEntry);
    DisMode_Box->addItems({QStringLiteral("金额式"), QStringLiteral("数量金额式")});
    if (m_dm.SysOption(88))
        DisMode_Box->addItem(QStringLiteral("外币金额式"));
    band->addWidget(Label_Month);
    band->addStretch(1);
    band->addWidget(new QLabel(QStringLiteral("显示方式："), pnlEntry));
    band->addWidget(DisMode_Box);
    AGrid_Class = new controls::TAccountGridNew(pnlEntry);
    AGrid_Class->Model().SetOutMoneyStr(QStringLiteral("外币"));
    layout->addWidget(title);
    layout->addLayout(band);
    layout->addWidget(AGrid_Class, 1);
    // Connected after the combo box is filled, so that adding its first item does not call
    // setDisplayMode() during construction.
    connect(DisMode_Box, &QComboBox::currentTextChanged, this, [this](const QString& mode) { setDisplayMode(mode); });
    ToolBar->addAction(QStringLiteral("查  询"), this, [this] {
        GeneralLedgerRequest r;
        if (AskGeneralLedgerCondition(m_dm, r, this))
            query(r);
    });
    // Both step actions read m_current when clicked, not when connected. A step past either end is
    // harmless because showAccount() refuses an index outside the list.
    AcPrep = ToolBar->addAction(QStringLiteral("上一科目"), this, [this] { showAccount(m_current - 1); });
    AcNext = ToolBar->addAction(QStringLiteral("下一科目"), this, [this] { showAccount(m_current + 1); });
    ToolBar->addAction(QStringLiteral("明细账(&T)"), this, [this] { openDetailLedger(); });
    ToolBar->addAction(QStringLiteral("每月比较(&M)"), this, [this] { monthlyComparison(); });
    ToolBar->addAction(QStringLiteral("往来对账(&W)"), this, [this] { reconcile(); });
    AcPrint = addPrintChoiceAction(*ToolBar, m_printChoice, [this](QChar choice) { print(choice); });
    ToolBar->addAction(QStringLiteral("帮  助"), this, [this] { forms::ShowHelp(m_dm.GetFunctionHelp(QStringLiteral("总分类账"))); });
    ToolBar->addAction(QStringLiteral("退  出"), this, [this] {
        AGrid_Class->BeforeHeadChange();
        close();
    });
    connect(AGrid_Class->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { openDetailLedger(); });
}

void TFrmClassCount::setDisplayMode(const QString& mode)
{
    AGrid_Class->BeforeHeadChange();
    if (mode == u"数量金额式")
        AGrid_Class->SetQtyTotal(true);
    else if (mode == u"外币金额式")
        AGrid_Class->SetOutMoney(true);
    else {
        AGrid_Class->SetQtyTotal(false);
        AGrid_Class->SetOutMoney(false);
    }
}

// Pads the period to two digits: periods 3 and 12 give "会计期间：03月 至 12月".
void TFrmClassCount::showRange()
{
    const auto mm = [](int k) { return QStringLiteral("%1月").arg(k, 2, 10, QLatin1Char('0')); };
    Label_Month->setText(QStringLiteral("会计期间：") + mm(m_startPeriod) + QStringLiteral(" 至 ") + mm(m_endPeriod));
}

// The short form starts at period 1 and shows single accounts. It applies no filter for accounts
// without movement and gives no message of its own for an empty list; showAccount(0) then returns
// false because index 0 is already out of range.
bool TFrmClassCount::query(const QString& from, const QString& to, int startLevel, int endLevel, bool leavesOnly, int endPeriod)
{
    m_endPeriod = endPeriod;
    m_startPeriod = 1;
    m_together = false;
    if (!m_ledger.loadAccounts(from, to, startLevel, endLevel, leavesOnly))
        return false;
    return showAccount(0);
}

// Applies a full request: load the range, drop idle accounts if asked, then show one account or
// all of them. The periods are stored first because showAccount(), fillAll() and showRange() work
// from the members and not from the request.
bool TFrmClassCount::query(const GeneralLedgerRequest& r)
{
    m_endPeriod = r.endPeriod;
    m_startPeriod = r.startPeriod;
    if (!m_ledger.loadAccounts(r.fromAccount, r.toAccount, r.startLevel, r.endLevel, r.leavesOnly))
        return false;
    if (r.noActivityHidden && !m_ledger.dropAccountsWithoutMovement())
        return false;
    // Checked after the filter, so that a list emptied by dropping idle accounts gets the same
    // message as a range that matched nothing.
    if (m_ledger.accounts().rowCount() == 0) {
        forms::ShowMsg(kNoAccountFound, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    // Display 0 puts all accounts into one grid. The return to the first mode below works through
    // the combo box's signal, which runs setDisplayMode(), so the columns are back to plain
    // amounts before new rows are written.
    m_together = r.display == 0;
    // Each query opens on "金额式".
    if (DisMode_Box->currentIndex() != 0)
        DisMode_Box->setCurrentIndex(0);
    if (!m_together)
        return showAccount(0);
    // Together: every account in the grid, nothing to step through.
    if (!m_ledger.fillAll(m_endPeriod, m_startPeriod))
        return false;
    m_ledger.writeTo(AGrid_Class->Model());
    showRange();
    AcPrep->setEnabled(false);
    AcNext->setEnabled(false);
    return true;
}

// The range test comes first and keeps fillAccount() from seeing a bad index. Nothing is stored
// until the fill has succeeded, so a refusal leaves position, grid and buttons as they were.
bool TFrmClassCount::showAccount(int i)
{
    if (i < 0 || i >= m_ledger.accounts().rowCount() || !m_ledger.fillAccount(i, m_endPeriod, m_startPeriod))
        return false;
    m_current = i;
    m_ledger.writeTo(AGrid_Class->Model());
    showRange();
    AcPrep->setEnabled(i > 0);
    // With three accounts, index 2 gives 3 < 3, so the next button goes grey on the last one while
    // the previous button stays on.
    AcNext->setEnabled(i + 1 < m_ledger.accounts().rowCount());
    return true;
}

// Translates the grid's row into an account id through the ledger. A row that belongs to no
// account gives an empty id. The message is shown here, so callers only have to stop on an empty
// result.
QString TFrmClassCount::cursorAccount(const QString& refusal)
{
    const QString acid = m_ledger.accountAtRow(AGrid_Class->Row());
    if (acid.isEmpty())
        forms::ShowMsg(refusal, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return acid;
}

TFrmDetailCount* TFrmClassCount::openDetailLedger()
{
    const QString acid = cursorAccount(QStringLiteral("请将光标移动到有数据行上，再调明细账！"));
    if (acid.isEmpty())
        return nullptr;
    BookQuery q;
    // Start and end are the same id, which narrows the record to the account under the cursor;
    // OpenDetailLedgerFor() uses Eacid to load its list.
    q.Sacid = q.Eacid = acid;
    QString ignored;
    // Each call yields both dates of a period and one of them is dropped: for periods 3 to 5 the
    // start comes from period 3 and the end from period 5.
    m_dm.GetPeriodDates(m_startPeriod, q.StartDate, ignored);
    m_dm.GetPeriodDates(m_endPeriod, ignored, q.EndDate);
    return OpenDetailLedgerFor(m_dm, q);
}

// True means that the row had an account and the routine was called; what the routine itself did
// is not reported back. reconcile() works the same way.
bool TFrmClassCount::monthlyComparison()
{
    const QString acid = cursorAccount(QStringLiteral("请将光标移动到有数据行上，再调阅每月比较！"));
    if (acid.isEmpty())
        return false;
    // The chart window is the desktop's; the general ledger counts posted vouchers only.
    client::runAreaRoutine(QStringLiteral("ShowDrawBarCW"), {acid, 0}, QStringLiteral("每月比较"));
    return true;
}

bool TFrmClassCount::reconcile()
{
    const QString acid = cursorAccount(QStringLiteral("请将光标移动到有数据行上，再调阅往来对账！"));
    if (acid.isEmpty())
        return false;
    client::runAreaRoutine(QStringLiteral("ShowAccountReconciliation"), {acid, 0, 1}, QStringLiteral("往来对账"));
    return true;
}

// A null choice is accepted when a file name is given, because the file alone then says where the
// output goes.
bool TFrmClassCount::print(QChar choice, const QString& outputFile)
{
    if (choice.isNull() && outputFile.isEmpty())
        return false; // no choice made yet
    const int shown = m_ledger.accounts().rowCount() > 0 ? std::max(0, m_current) : -1;
    const QString account = shown >= 0
        ? m_ledger.accounts().value(shown, m_ledger.accounts().fieldIndex(QStringLiteral("aCODE"))).toString() + QStringLiteral(" ")
            + m_ledger.accounts().value(shown, m_ledger.accounts().fieldIndex(QStringLiteral("wh_mc"))).toString()
        : QString();
    const QString mode = DisMode_Box->currentText();
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    const QString title = QStringLiteral("总分类账簿");
    const QList<forms::TPrintHeadItem> head{forms::PrintHeadEntry(QStringLiteral("表名"), title, 40),
                                            forms::PrintHeadEntry(QStringLiteral("会计科目："), account),
                                            forms::PrintHeadEntry(QStringLiteral("显示方式："), mode),
                                            forms::PrintHeadEntry(QStringLiteral("单位"), company)};
    // Unlike the detail ledger, this prints from the grid's model, reduced to the general ledger's
    // print columns. The template name joins title and mode, as in "总分类账簿--金额式".
    return printTable(title + QStringLiteral("--") + mode, head, bookPrintCopy(AGrid_Class->Model(), generalLedgerPrintColumns()), choice,
                      outputFile);
}

TFrmClassCount* ShowGeneralLedger(client::TdmClient& dm)
{
    // The conditions first; 取消 opens nothing.
    GeneralLedgerRequest r;
    if (!AskGeneralLedgerCondition(dm, r))
        return nullptr;
    auto* window = new TFrmClassCount(dm);
    // The result is not used: a query that finds nothing has given its message, and the window
    // still opens so that other conditions can be tried from its toolbar.
    window->query(r);
    forms::ShowMdiChild(window);
    return window;
}

TFrmDetailCount* ShowAccountDetailLedger(client::TdmClient& dm, const QString& accountCode)
{
    // The conditions first; 取消 opens nothing.
    BookQuery q;
    q.aCode = accountCode;
    q.Eacid = kAllSummaryItems;
    if (!AskDetailLedgerCondition(dm, q))
        return nullptr;
    // The window may still be refused here, so null can mean a cancelled dialog or a ledger that
    // is not opened yet.
    return OpenDetailLedgerFor(dm, q);
}

} // namespace ledra::books
