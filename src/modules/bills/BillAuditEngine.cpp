/*
 * Checks and carries out the audit steps of one bill at a time, while the server's procedures make
 * the changes. The setters fill plain fields, and SetDCode and SetBillStyle also read the bill's
 * state, the operator's levels and the audit order. Execute then runs LoadLevelStates, CheckAction
 * and the procedure in that order, since each step relies on what the one before stored. Mode,
 * level, type and bill must therefore be set before it. CheckFlow and MakeAuditDetail work from
 * bill, type and amount, while deletion and clearing go to procedures of their own.
 */
#include "modules/bills/BillAuditEngine.h"

#include "common/bills/BillAuditRules.h"
#include "protocol/client/ServerConnection.h"
#include "session/AreaContext.h"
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
    // With b <= 0 the levels and order read for the type set before are kept.
    if (b <= 0)
        return;
    const client::StatementValues type{{QStringLiteral("billstyle"), b}};
    client::ClientDataSet rows;
    // Emptied ahead of the read, so that a failed one leaves the operator without levels and
    // CheckAction refuses everything but 'F'.
    OperatorLevels.clear();
    if (m_dm.OpenSQLData(QStringLiteral("BillAudit.OperatorLevels"), rows, type))
        for (rows.first(); !rows.eof(); rows.next())
            OperatorLevels.append(int(rows.fieldByName(u"Auditlel").asInteger()));
    client::ClientDataSet order;
    // -1 stands for an order that could not be read, so the order of another type cannot linger.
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

qint64 BillAuditEngine::PostedBill()
{
    client::ClientDataSet row;
    if (DCode <= 0 || !m_dm.OpenSQLData(QStringLiteral("BillAudit.State"), row, {{QStringLiteral("dcode"), DCode}})
        || row.recordCount() == 0)
        return 0;
    row.first();
    return row.fieldByName(u"PostedTo").asInteger();
}

// The answer is returned unchanged whatever was told, so callers decide by the code and not by the
// message. An answer without a case here passes silently.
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
        // During an audit pass only the message is dropped; the caller still gets -1 or -2 and has
        // to allow for it.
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
    // A negative answer and 2 are the failures; any other answer, 0 included, counts as rows made.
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

// A failed read gives an empty list, which LoadLevelStates answers with false. The actor is
// trimmed because IsOwnAction compares it with the login id for equality.
QList<BillAuditEngine::LevelRow> BillAuditEngine::levelRows()
{
    client::ClientDataSet rows;
    QList<LevelRow> out;
    if (m_dm.OpenSQLData(QStringLiteral("BillAudit.LevelRows"), rows, {{QStringLiteral("dcode"), DCode}}))
        for (rows.first(); !rows.eof(); rows.next())
            out.append({int(rows.fieldByName(u"Auditlel").asInteger()), int(rows.fieldByName(u"AUDITSTATUS").asInteger()),
                        rows.fieldByName(u"Oper_id").asString().trimmed()});
    return out;
}

// One pass finds the level itself and its nearest neighbours. With rows at levels 1, 2, 2, 4 and
// AuditLevel 2, level 1 becomes the previous one, the first row of level 2 gives the own status,
// the second is ignored, and 4 becomes the next one. The strict comparisons keep the first row of
// a neighbouring level too.
bool BillAuditEngine::LoadLevelStates()
{
    if (AuditLevel <= 0)
        return false;
    const QList<LevelRow> rows = levelRows(); // by level, the first row of a level first
    std::optional<int> own;
    int prevLevel = 0;
    int nextLevel = 0;
    // A side without a level keeps kNone, which tells CheckAction that nothing precedes or follows
    // this level.
    PrevLevelStatus = NextLevelStatus = auditstatus::kNone;
    for (const LevelRow& r : rows) {
        if (r.level == AuditLevel && !own)
            own = r.status;
        else if (r.level < AuditLevel && r.level > prevLevel) {
            prevLevel = r.level;
            PrevLevelStatus = r.status;
        } else if (r.level > AuditLevel && (nextLevel == 0 || r.level < nextLevel)) {
            nextLevel = r.level;
            NextLevelStatus = r.status;
        }
    }
    if (!own)
        return false;
    LevelStatus = *own;
    return true;
}

bool BillAuditEngine::IsOwnAction(QChar mode)
{
    if (mode == auditmode::kAudit || mode == auditmode::kMarkWrong)
        return true;
    if (mode != auditmode::kCancelAudit && mode != auditmode::kCancelMark)
        return false;
    // The status that the cancel takes back must stand in a row of the level that carries the
    // operator's id. The rows are read afresh, and a match in a later row of the level counts as
    // well.
    const int status = mode == auditmode::kCancelAudit ? auditstatus::kAudited : auditstatus::kMarkedWrong;
    const QString me = m_dm.login().LoginOperatorId;
    for (const LevelRow& r : levelRows())
        if (r.level == AuditLevel && r.status == status && r.actor == me)
            return true;
    return false;
}

bool BillAuditEngine::CheckAction()
{
    if (Mode != auditmode::kFinish && !OperatorLevels.contains(AuditLevel)) {
        inform(QStringLiteral("你无权对当前级别进行操作！"));
        return false;
    }
    // Read again because the bill may have moved on since SetDCode.
    BillState = ReadBillState();
    if (Mode == auditmode::kFinish)
        return true;
    const AuditLevelStates states{.billState = BillState,
                                  .levelStatus = LevelStatus,
                                  .prevStatus = PrevLevelStatus,
                                  .nextStatus = NextLevelStatus,
                                  .auditOrder = AuditOrder};
    if (const std::optional<QString> refusal = auditStateRefusal(Mode, states)) {
        if (!refusal->isEmpty())
            inform(*refusal);
        return false;
    }
    if (Mode == auditmode::kCancelAudit && !IsOwnAction(Mode)) {
        inform(QStringLiteral("您只能对自己的审核操作进行取消审核！"));
        return false;
    }
    if (Mode == auditmode::kCancelMark && !IsOwnAction(Mode)) {
        inform(QStringLiteral("您只能对自己的标错操作进行取消标错！"));
        return false;
    }
    if (Mode == auditmode::kMarkWrong) {
        // The desktop's one-line input box (title, caption, value, data kind 5: text).
        const QVariant typed = client::runAreaRoutine(QStringLiteral("InputBox"),
                                                      {QStringLiteral("标错:"), QStringLiteral("请输入标错信息"), RemarkMemo, 5},
                                                      QStringLiteral("标错"));
        // An invalid value means the box was cancelled; an empty text is valid and goes on.
        if (!typed.isValid()) {
            inform(QStringLiteral("取消标错操作！"));
            return false;
        }
        // Kept in the field because Execute sends it as the remark, and it is also the text the
        // box offers at the next mark.
        RemarkMemo = typed.toString();
    }
    return true;
}

bool BillAuditEngine::DeleteAuditItem(QChar listKind)
{
    const QChar kind = listKind.toUpper();
    BillState = ReadBillState();
    if (BillState != 4 && BillState != 2) {
        inform(QStringLiteral("对不起，只有等待审核和完成审核的单据可以被删除！"));
        return false;
    }
    // With the state limited to 4 and 2, 'M' is left with 4 and 'W' with 2: a finished bill under
    // 'M' stops here, a waiting one under 'W' just below.
    if (kind == u'M' && BillState == 2) {
        inform(QStringLiteral("系统约定：完成审核的单据只能在“提交给我的审核单据”中由审核人删除。"));
        return false;
    }
    if (kind == u'W' && BillState == 4) {
        inform(QStringLiteral("系统约定：等待审核的单据只能在“我提交的待审核单据”中由制单人删除。"));
        return false;
    }
    try {
        return m_dm.ExecProc(QStringLiteral("Suc_Dj_AuditDelete;1"),
                             {QStringLiteral("@cKind"), QStringLiteral("@dCode"), QStringLiteral("@Oper_id")},
                             {QString(kind), DCode, m_dm.login().LoginOperatorId})
            >= 0;
    } catch (const ServerError& e) {
        inform(e.message());
        return false;
    }
}

bool BillAuditEngine::ClearAuditItems(QChar kind)
{
    const QChar k = kind.toUpper();
    const QString question = k == u'A' ? QStringLiteral("请确认是否删除所有的单据。")
        : k == u'E'                    ? QStringLiteral("请确认是否删除已标错的单据。")
        : k == u'F'                    ? QStringLiteral("请确认是否删除已完成的单据。")
                                       : QString();
    if (question.isEmpty())
        return false;
    if (forms::ShowMsg(question, QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                       forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        != forms::mrOk)
        return false;
    try {
        if (m_dm.ExecProc(QStringLiteral("Suc_Dj_AuditClear;1"), {QStringLiteral("@cKind")}, {QString(k)}) < 0)
            return false;
    } catch (const ServerError& e) {
        inform(e.message());
        return false;
    }
    inform(QStringLiteral("清除成功！"));
    return true;
}

int BillAuditEngine::Execute()
{
    // LoadLevelStates gives no message when it fails, so -1 can come back without the user having
    // been told anything.
    if (Mode != auditmode::kFinish && (!LoadLevelStates() || !CheckAction()))
        return -1;
    int r = -1;
    try {
        r = m_dm.ExecProc(QStringLiteral("Suc_Dj_AuditProcess;1"),
                          {QStringLiteral("@cMode"), QStringLiteral("@dCode"), QStringLiteral("@NewdCode"), QStringLiteral("@Auditlel"),
                           QStringLiteral("@szRemarkMemo"), QStringLiteral("@Oper_id")},
                          {QString(Mode), DCode, NewDCode, AuditLevel, RemarkMemo, m_dm.login().LoginOperatorId});
    } catch (const ServerError& e) {
        // The server refuses what its rules do not allow, whatever this
        // engine checked: the user learns why.
        inform(e.message());
        return -1;
    }
    // The answer to 'F' stays untold, though a server error above is shown for it as well. An
    // empty text means the answer needs no message.
    if (Mode != auditmode::kFinish)
        if (const QString text = auditAnswerText(r, Mode); !text.isEmpty())
            inform(text);
    return r;
}

} // namespace ledra::bills
