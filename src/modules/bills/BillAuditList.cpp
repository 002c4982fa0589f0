/*
 * Reads the audit list and the audit rows of one bill, and runs audit steps and deletions on them.
 * Both reads go through one procedure, replace Bills or AuditRows and then call the window's
 * callbacks. An action goes from RunAuditAction through RunAuditStep to the engine and, when the
 * engine's answer asks for it, on to PostBill, whose outcome can also arrive through OnBillNotice
 * in PostReport. Reloads read the bills first and the audit rows only if that worked.
 */
#include "modules/bills/BillAuditList.h"

#include "common/bills/BillAuditRules.h"
#include "modules/bills/TfrmBillParent.h"
#include "protocol/client/ServerConnection.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/WindowNotices.h"

namespace ledra::bills {
namespace {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

constexpr int kListRefusedMessage = 2106;

void inform(const QString& text)
{
    ShowMsg(text, QString(), TMsgKind::mkInformation, TMsgButton::mbtOK);
}

QVariant cell(const DataPacket& p, int row, QStringView field)
{
    // A missing column or row gives an empty value, which auditRow turns into 0; RunAuditStep then
    // refuses the row because its bill is 0.
    const int column = p.fieldIndex(field);
    return column < 0 || row < 0 || row >= p.rowCount() ? QVariant() : p.value(row, column);
}

// The values passed in read follow the order of these names, so both lists must change together.
const QStringList kParams{QStringLiteral("@cType"),       QStringLiteral("@cMode"),     QStringLiteral("@@szdcid"),
                          QStringLiteral("@szEtype"),     QStringLiteral("@dCode"),     QStringLiteral("@lMode"),
                          QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Oper_ID")};

} // namespace

BillAuditList::BillAuditList(client::TdmClient& dm)
    : m_dm(dm)
    , m_engine(dm)
{
}

// No value means a server error, already told, with `into` untouched; a negative code is a refusal
// that the callers judge themselves.
std::optional<int> BillAuditList::read(QChar what, const QString& partner, const QString& employee, qint64 dcode, int filter,
                                       DataPacket& into)
{
    client::ClientDataSet rows;
    try {
        const int code = m_dm.OpenProcData(QStringLiteral("Suc_Read_auditdatainf;1"), kParams,
                                           {QString(Kind), QString(what), partner, employee, dcode, filter, BeginDate, EndDate,
                                            m_dm.login().LoginOperatorId},
                                           rows);
        into = rows.data();
        return code;
    } catch (const ServerError& e) {
        inform(e.message());
        return std::nullopt;
    }
}

bool BillAuditList::LoadBills()
{
    DataPacket rows;
    const std::optional<int> code = read(u'B', Partner, Employee, 0, StateFilter, rows);
    if (!code)
        return false;
    if (*code < 0) {
        // A refused quiet reload goes on and takes over the rows received, and so does a refused
        // read after a change of kind, once it has been told. Otherwise the shown bills are kept
        // and the answer is false.
        if (QuietReload) {
            QuietReload = false;
        } else {
            inform(m_dm.GetServerMessage(kListRefusedMessage));
            if (!KindChanged)
                return false;
            KindChanged = false;
        }
    }
    QuietReload = false;
    Bills = rows;
    if (onBillsRead)
        onBillsRead();
    return true;
}

bool BillAuditList::LoadAuditRows(qint64 dcode)
{
    m_currentBill = dcode;
    DataPacket rows;
    if (dcode > 0) {
        const std::optional<int> code = read(u'A', QString(), QString(), dcode, 0, rows);
        if (!code)
            return false;
        if (*code < 0) {
            inform(m_dm.GetServerMessage(kListRefusedMessage));
            return false;
        }
    }
    AuditRows = rows;
    if (onAuditRowsRead)
        onAuditRowsRead();
    return true;
}

BillAuditList::AuditRow BillAuditList::auditRow(int row) const
{
    return {cell(AuditRows, row, u"Auditlel").toInt(), cell(AuditRows, row, u"dCode").toInt(), cell(AuditRows, row, u"billstyle").toInt(),
            cell(AuditRows, row, u"AuditlelTotal").toDouble()};
}

int BillAuditList::billTypeOf(int row) const
{
    return cell(Bills, row, u"billstyle").toInt();
}

int RunAuditStep(client::TdmClient& dm, BillAuditEngine& engine, QChar action, const BillAuditList::AuditRow& row, int* postReport)
{
    if (row.dcode <= 0)
        return -1;
    if (action == auditmode::kAudit && dm.IsNotIniOver()) {
        inform(QStringLiteral("系统还没有开账，不能进行审核操作！"));
        return -1;
    }
    auto prepare = [&](QChar mode) {
        engine.SetMode(mode);
        engine.SetAuditLevel(row.level);
        engine.SetBillStyle(row.billstyle);
    };
    prepare(action);
    if (row.billstyle >= 46 && row.billstyle <= 49 && dm.IsNotFactStocks()) {
        inform(QStringLiteral("系统还没有启用实物库存，不能对实物库存类单据进行审核操作！"));
        return -1;
    }
    engine.SetDCode(row.dcode);
    engine.SetTotal(row.total);
    const int result = engine.Execute();
    if (result != auditanswer::kAuditedPostNow)
        return result;
    // Each post is judged by its own report: one that succeeded before
    // must not stand for this one.
    if (postReport)
        *postReport = 0;
    const bool posted = PostBill(dm, u'A', row.billstyle, row.dcode);
    // A false from PostBill does not settle it alone: a report of 1, set by the notice while the
    // post ran, outweighs it. Without postReport only PostBill's answer decides.
    if (!posted && !(postReport && *postReport == 1)) {
        inform(QStringLiteral("单据自动过账失败,系统将对此单据自动取消审核！"));
        prepare(auditmode::kCancelAudit);
        engine.SetDCode(row.dcode);
        engine.SetTotal(row.total);
        // The cancel's answer is dropped and the caller still gets kAuditedPostNow, so that value
        // does not prove the bill was posted.
        engine.Execute();
    }
    return result;
}

int BillAuditList::RunAuditAction(QChar action, const AuditRow& row)
{
    const int result = RunAuditStep(m_dm, m_engine, action, row, &PostReport);
    if (result == -1)
        return result;
    if (LoadBills())
        LoadAuditRows(m_currentBill);
    return result;
}

bool BillAuditList::deleteItem(int dcode)
{
    m_engine.SetDCode(dcode);
    return m_engine.DeleteAuditItem(Kind);
}

// A bill without a code is skipped but still counted as selected. With three bills, one failing
// and the user going on, the summary names 3 selected and 2 deleted.
int BillAuditList::DeleteBills(const QList<BillToDelete>& bills)
{
    int deleted = 0;
    for (const BillToDelete& b : bills) {
        if (b.dcode <= 0)
            continue;
        if (deleteItem(b.dcode)) {
            ++deleted;
            continue;
        }
        if (bills.size() == 1) {
            ShowMsg(QStringLiteral("[%1]：%2删除失败。").arg(b.typeName, b.number), QString(), TMsgKind::mkConfirmation, TMsgButton::mbtOK);
        } else if (ShowMsg(QStringLiteral("[%1]：%2删除失败，按确认将继续,按取消退出。").arg(b.typeName, b.number), QString(),
                           TMsgKind::mkConfirmation, TMsgButton::mbtOK | TMsgButton::mbtCancel)
                   != forms::mrOk) {
            return -1;
        }
    }
    if (bills.size() > 1)
        inform(QStringLiteral("共选中（%1）张单据，成功删除（%2）张。").arg(bills.size()).arg(deleted));
    else if (deleted == 1)
        inform(QStringLiteral("删除[%1]：%2成功！").arg(bills.first().typeName, bills.first().number));
    if (deleted > 0) {
        // The bill whose rows were shown may be gone, so the audit rows are emptied with 0, and a
        // refused reload stays untold after a deletion that succeeded.
        QuietReload = true;
        if (LoadBills())
            LoadAuditRows(0);
    }
    return deleted;
}

bool BillAuditList::ClearItems(QChar kind)
{
    if (!m_engine.ClearAuditItems(kind))
        return false;
    QuietReload = true;
    if (LoadBills())
        LoadAuditRows(0);
    return true;
}

// A reload keeps the current bill, unlike the one after a deletion. A post outcome is only noted,
// for RunAuditStep to read once PostBill returns; whatever is not a success becomes 2.
void BillAuditList::OnBillNotice(int event, int outcome)
{
    if (event == forms::notice::kAuditReload && outcome == forms::notice::kSucceeded) {
        QuietReload = true;
        if (LoadBills())
            LoadAuditRows(m_currentBill);
    } else if (event == forms::notice::kAuditPostOutcome) {
        PostReport = outcome == forms::notice::kSucceeded ? 1 : 2;
    }
}

} // namespace ledra::bills
