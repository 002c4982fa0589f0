#include "modules/books/TFrmDetailCount.h"

#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/print/core/PrintData.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::books {

namespace {
// "查询期间：2008年01月01日～2008年03月31日".
QString rangeCaption(const QString& from, const QString& to)
{
    auto part = [](const QString& d) {
        return d.mid(0, 4) + QStringLiteral("年") + d.mid(5, 2) + QStringLiteral("月") + d.mid(8, 2) + QStringLiteral("日");
    };
    return QStringLiteral("查询期间：") + part(from) + QStringLiteral("～") + part(to);
}
} // namespace

TFrmDetailCount::TFrmDetailCount(client::TdmClient& dm, QWidget* parent)
    : TfrmMDIParent(dm, parent)
    , m_dm(dm)
    , m_ledger(dm)
{
    setObjectName(QStringLiteral("FrmDetailCount"));
    SetTitle(QStringLiteral("明细分类账簿"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(pnlEntry);
    Label_Main = new QLabel(QStringLiteral("明细分类账簿 "), pnlEntry);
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
    AcPrep = ToolBar->addAction(QStringLiteral("上一科目"), this, &TFrmDetailCount::previousAccount);
    AcPrep->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    AcNext = ToolBar->addAction(QStringLiteral("下一科目"), this, &TFrmDetailCount::nextAccount);
    AcNext->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    AcLoadVoucher = ToolBar->addAction(QStringLiteral("凭  证"), this, [this] { loadVoucher(); });
    AcLoadVoucher->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    AcPrint = ToolBar->addAction(QStringLiteral("打  印"), this, [this] { printBook(0); });
    AcPrint->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    ToolBar->addAction(QStringLiteral("退  出"), this, &QWidget::close);
    connect(AGrid_Detail->BodyGrid(), &controls::TAccountGridd::OnDblClick, this, [this] { loadVoucher(); });
    updateButtons();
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

TFrmDetailCount* ShowAccountDetailLedger(client::TdmClient& dm, const QString& accountCode)
{
    // The current period, every account from the first (or the one asked for).
    BookQuery q;
    const int period = dm.ReadSysValue(QStringLiteral("period")).toInt();
    dm.GetPeriodDates(period, q.StartDate, q.EndDate);
    q.Sacid = QStringLiteral("00000");
    q.aCode = accountCode;
    q.laccte = 1;
    return OpenDetailLedgerFor(dm, q);
}

} // namespace ledra::books
