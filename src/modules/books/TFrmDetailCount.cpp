#include "modules/books/TFrmDetailCount.h"

#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/print/core/PrintData.h"
#include "modules/books/TFrmClassCountQuery.h"
#include "modules/books/TFrmDetailCountQuery.h"
#include "modules/books/TFrmEveryDayQuery.h"
#include "modules/books/TFrm_AccountSummary.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
QString bookTitle(DetailLedger::Book book, QChar kind)
{
    if (book == DetailLedger::Book::Detail)
        return QStringLiteral("明细分类账簿");
    return kind == u'C' ? QStringLiteral("现金明细账") : kind == u'B' ? QStringLiteral("银行明细账") : QStringLiteral("日记账");
}

// "查询期间：2008年01月01日～2008年03月31日".
QString rangeCaption(const QString& from, const QString& to)
{
    auto part = [](const QString& d) {
        return d.mid(0, 4) + QStringLiteral("年") + d.mid(5, 2) + QStringLiteral("月") + d.mid(8, 2) + QStringLiteral("日");
    };
    return QStringLiteral("查询期间：") + part(from) + QStringLiteral("～") + part(to);
}
} // namespace

TFrmDetailCount::TFrmDetailCount(client::TdmClient& dm, DetailLedger::Book book, QChar journalKind, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_kind(journalKind)
    , m_ledger(dm, book, journalKind)
{
    setObjectName(book == DetailLedger::Book::Detail ? QStringLiteral("FrmDetailCount") : QStringLiteral("FrmEveryDay"));
    SetTitle(bookTitle(book, journalKind));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(bookTitle(book, journalKind) + QStringLiteral(" "), pnlEntry);
    Label_Main->setAlignment(Qt::AlignCenter);
    Label_Atype = new QLabel(QStringLiteral("会计科目："), pnlEntry);
    Label_Month = new QLabel(pnlEntry);
    AGrid_Detail = new controls::TAccountGridNew(pnlEntry);
    AGrid_Detail->Model().SetOutMoneyStr(QStringLiteral("外币"));
    AGrid_Detail->Model().SetNoteFileName(QStringLiteral("DetailCount01"));
    layout->addWidget(Label_Main);
    layout->addWidget(Label_Atype);
    layout->addWidget(Label_Month);
    layout->addWidget(AGrid_Detail, 1);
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
        m_ledger.summaryItems = EditSummaryColumns(m_dm, m_ledger.summaryItems, this);
        refill();
    });
    AcPrint = ToolBar->addAction(QStringLiteral("打  印"), this, [this] { printBook(0); });
    AcPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { loadVoucher(); });
    updateButtons();
}

bool TFrmDetailCount::askConditions()
{
    BookQuery q = m_ledger.query();
    const bool detail = m_ledger.book() == DetailLedger::Book::Detail;
    if (detail)
        q.Eacid = kAllSummaryItems;
    if (!(detail ? AskDetailLedgerCondition(m_dm, q, this) : AskJournalCondition(m_dm, m_kind, q, this)))
        return false;
    m_ledger.query() = q;
    if (m_ledger.loadAccounts(detail ? q.Eacid : QString()) < 0 || m_ledger.current() < 0)
        return false;
    return refill();
}

bool TFrmDetailCount::refill()
{
    const BookQuery& q = m_ledger.query();
    Label_Month->setText(rangeCaption(q.StartDate, q.EndDate));
    Label_Atype->setText(QStringLiteral("会计科目：") + q.aCode + QStringLiteral(" ") + q.Awh_mc);
    AGrid_Detail->Model().SetAccountYear(q.StartDate.left(4) + QStringLiteral("年"));
    const bool ok = m_ledger.fill() >= 0;
    if (ok)
        m_ledger.writeTo(AGrid_Detail->Model());
    AGrid_Detail->setVisible(ok);
    updateButtons();
    return ok;
}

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

bool TFrmDetailCount::loadVoucher()
{
    QString message;
    if (m_ledger.openVoucher(AGrid_Detail->Row(), &message))
        return true;
    forms::ShowMsg(message, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    return false;
}

int TFrmDetailCount::printBook(int mode, const QString& file)
{
    const QString company = m_dm.ReadSysValueCW(QStringLiteral("companyfullname"));
    const QList<forms::TPrintHeadItem> head{{QStringLiteral("表名"), 40, Label_Main->text()},
                                            {QStringLiteral("会计科目"), int(Label_Atype->text().size()), Label_Atype->text()},
                                            {QStringLiteral("月份"), int(Label_Month->text().size()), Label_Month->text()},
                                            {QStringLiteral("年份"), 8, m_ledger.query().StartDate.left(4) + QStringLiteral("年")},
                                            {QStringLiteral("单位"), int(company.size()), company}};
    return books::printBook(QStringLiteral("明细分类帐--金额式"), head, m_ledger.rows(), m_ledger.query().StartDate.left(4), mode, file);
}

void TFrmDetailCount::updateButtons()
{
    AcPrep->setEnabled(m_ledger.canPrevious());
    AcNext->setEnabled(m_ledger.canNext());
}

TFrmDetailCount* OpenDetailLedgerFor(client::TdmClient& dm, const BookQuery& record)
{
    if (dm.ReadSysValueCW(QStringLiteral("iniover")).trimmed() != u"1") {
        forms::ShowMsg(QStringLiteral("必须开账后才能使用此功能。"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return nullptr;
    }
    auto* window = new TFrmDetailCount(dm);
    window->ledger().query() = record;
    if (window->ledger().loadAccounts(record.Eacid) >= 0 && window->ledger().current() >= 0)
        window->refill();
    forms::ShowMdiChild(window);
    return window;
}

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

TFrmClassCount::TFrmClassCount(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_ledger(dm)
{
    setObjectName(QStringLiteral("FrmClassCount"));
    SetTitle(QStringLiteral("总分类账"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    auto* title = new QLabel(QStringLiteral("总分类账"), pnlEntry);
    title->setAlignment(Qt::AlignCenter);
    AGrid_Class = new controls::TAccountGridNew(pnlEntry);
    AGrid_Class->Model().SetOutMoneyStr(QStringLiteral("外币"));
    layout->addWidget(title);
    layout->addWidget(AGrid_Class, 1);
    ToolBar->addAction(QStringLiteral("查  询"), this, [this] {
        GeneralLedgerRequest r;
        if (AskGeneralLedgerCondition(m_dm, r, this))
            query(r);
    });
    AcPrep = ToolBar->addAction(QStringLiteral("上一科目"), this, [this] { showAccount(m_current - 1); });
    AcNext = ToolBar->addAction(QStringLiteral("下一科目"), this, [this] { showAccount(m_current + 1); });
    ToolBar->addAction(QStringLiteral("明细账(&D)"), this, [this] { openDetailLedger(); });
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(AGrid_Class->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { openDetailLedger(); });
}

bool TFrmClassCount::query(const QString& from, const QString& to, int startLevel, int endLevel, bool leavesOnly, int endPeriod)
{
    m_endPeriod = endPeriod;
    m_startPeriod = 1;
    m_together = false;
    if (!m_ledger.loadAccounts(from, to, startLevel, endLevel, leavesOnly))
        return false;
    return showAccount(0);
}

bool TFrmClassCount::query(const GeneralLedgerRequest& r)
{
    m_endPeriod = r.endPeriod;
    m_startPeriod = r.startPeriod;
    if (!m_ledger.loadAccounts(r.fromAccount, r.toAccount, r.startLevel, r.endLevel, r.leavesOnly))
        return false;
    if (r.noActivityHidden && !m_ledger.dropAccountsWithoutMovement())
        return false;
    if (m_ledger.accounts().rowCount() == 0) {
        forms::ShowMsg(kNoAccountFound, QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    m_together = r.display == 0;
    if (!m_together)
        return showAccount(0);
    // Together: every account in the grid, nothing to step through.
    if (!m_ledger.fillAll(m_endPeriod, m_startPeriod))
        return false;
    m_ledger.writeTo(AGrid_Class->Model());
    AcPrep->setEnabled(false);
    AcNext->setEnabled(false);
    return true;
}

bool TFrmClassCount::showAccount(int i)
{
    if (i < 0 || i >= m_ledger.accounts().rowCount() || !m_ledger.fillAccount(i, m_endPeriod, m_startPeriod))
        return false;
    m_current = i;
    m_ledger.writeTo(AGrid_Class->Model());
    AcPrep->setEnabled(i > 0);
    AcNext->setEnabled(i + 1 < m_ledger.accounts().rowCount());
    return true;
}

TFrmDetailCount* TFrmClassCount::openDetailLedger()
{
    // Together: the account of the row the cursor is on.
    const QString acid = m_together ? m_ledger.accountAtRow(AGrid_Class->Row()) : m_ledger.accountId();
    if (acid.isEmpty())
        return nullptr;
    BookQuery q;
    q.Sacid = q.Eacid = acid;
    QString ignored;
    m_dm.GetPeriodDates(m_startPeriod, q.StartDate, ignored);
    m_dm.GetPeriodDates(m_endPeriod, ignored, q.EndDate);
    return OpenDetailLedgerFor(m_dm, q);
}

TFrmClassCount* ShowGeneralLedger(client::TdmClient& dm)
{
    // The conditions first; 取消 opens nothing.
    GeneralLedgerRequest r;
    if (!AskGeneralLedgerCondition(dm, r))
        return nullptr;
    auto* window = new TFrmClassCount(dm);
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
    return OpenDetailLedgerFor(dm, q);
}

} // namespace ledra::books
