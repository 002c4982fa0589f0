#include "modules/bills/BillAuditEngine.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"

namespace ledra::bills {
namespace {

void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

BillAuditEngine::BillAuditEngine(client::TdmClient& dm)
    : RemarkMemo(QStringLiteral("在这里输入标错信息(200字符以内)"))
    , m_dm(dm)
{
}

void BillAuditEngine::SetDCode(int d)
{
    DCode = d;
    if (d > 0)
        BillState = ReadBillState();
}

void BillAuditEngine::SetBillStyle(int b)
{
    BillStyle = b;
    if (b <= 0)
        return;
    const client::StatementValues type{{QStringLiteral("billstyle"), b}};
    client::ClientDataSet rows;
    OperatorLevels.clear();
    if (m_dm.OpenSQLData(QStringLiteral("BillAudit.OperatorLevels"), rows, type))
        for (rows.first(); !rows.eof(); rows.next())
            OperatorLevels.append(int(rows.fieldByName(u"Auditlel").asInteger()));
    client::ClientDataSet order;
    AuditOrder = -1;
    if (m_dm.OpenSQLData(QStringLiteral("BillAudit.Order"), order, type)) {
        order.first();
        AuditOrder = int(order.fieldByName(u"AudtgOrder").asInteger());
    }
}

int BillAuditEngine::ReadBillState()
{
    client::ClientDataSet row;
    if (!m_dm.OpenSQLData(QStringLiteral("BillAudit.State"), row, {{QStringLiteral("dcode"), DCode}}))
        return 0;
    row.first();
    return int(row.fieldByName(u"Draft").asInteger());
}

int BillAuditEngine::CheckFlow()
{
    const int r = m_dm.ExecProc(QStringLiteral("suc_Aud_jc;1"),
                                {QStringLiteral("@dCode"), QStringLiteral("@billstyle"), QStringLiteral("@dTotal"),
                                 QStringLiteral("@Oper_id")},
                                {DCode, BillStyle, AuditAmount, m_dm.login().LoginOperatorId});
    switch (r) {
    case kEntersFlow:
        inform(QStringLiteral("该类型单据使用了业务流程控制,系统生成审核明细,完成审核后才能过账！"));
        break;
    case kInFlowNotWrong:
        if (!AuditPass)
            inform(QStringLiteral("该单据已经进入业务流程控制审核流程，且没有标错，不能修改！"));
        break;
    case kInFlowMakerOnly:
        if (!AuditPass)
            inform(QStringLiteral("该单据已经进入业务流程控制审核流程，只能由制单人修改！"));
        break;
    case kBelowRequirement:
        inform(QStringLiteral("虽然该类型单据使用了业务流程控制，但是未达到审核要求，因此不进入业务控制流程！"));
        break;
    default:
        break;
    }
    return r;
}

bool BillAuditEngine::MakeAuditDetail()
{
    const int r = m_dm.ExecProc(QStringLiteral("suc_Aud_mx;1"),
                                {QStringLiteral("@dCode"), QStringLiteral("@billstyle"), QStringLiteral("@dTotal")},
                                {DCode, BillStyle, AuditAmount});
    if (r < 0) {
        inform(QStringLiteral("生成审核明细失败！"));
        return false;
    }
    if (r == 2) {
        inform(QStringLiteral("由于该单据类型审核设置数据的丢失，造成生成审核明细失败，请检查您的审核设置！"));
        return false;
    }
    return true;
}

} // namespace ledra::bills
