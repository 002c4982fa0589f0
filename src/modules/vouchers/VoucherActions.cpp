// The status actions of a saved voucher: audit and un-audit, the error mark,
// the cashier's signature, void and restore, red reversal and delete. Each
// checks what the window knows, calls one procedure and shows the message of
// its code; the server decides, the window follows its answer.
#include "modules/vouchers/VoucherDocument.h"

#include "common/format/NumberRead.h"
#include "session/AreaContext.h"
#include "session/TdmClient.h"
#include "modules/vouchers/PreparedVouchers.h"
#include "modules/vouchers/VoucherMessages.h"

#include <climits>
#include <map>

namespace ledra::vouchers {

using forms::ShowMsg;
using forms::TMsgButton;
using forms::TMsgKind;

namespace {

// Doubles as the "call failed" answer next to the procedures' own codes. Each caller tests for it
// before passing a code to std::abs, because the absolute value of INT_MIN does not fit in an int.
constexpr int kCallFailed = INT_MIN;

// The sign of the code matters to the caller, not here. The actions built on jcCall pass
// std::abs(r) and keep positive keys, while red reversal and delete pass r as it is and keep
// negative keys. A code that is not in the table gives the fallback text in other.
QString textOf(const std::map<int, const char16_t*>& table, int code, const QString& other)
{
    const auto it = table.find(code);
    return it != table.end() ? QString::fromUtf16(it->second) : other;
}

// Runs a status procedure; a call the server refuses (a right, a lost
// connection) shows its message and answers kCallFailed.
template <typename Call> int guardedCall(Call&& call)
{
    // The callable runs at once, inside the try, so the callers' lambdas can safely capture locals
    // by reference. Only exceptions derived from std::exception become kCallFailed. The user has
    // then already been told, so callers return without a second message.
    try {
        return call();
    } catch (const std::exception& e) {
        inform(QString::fromUtf8(e.what()));
        return kCallFailed;
    }
}

} // namespace

// One procedure serves six changes, chosen by the letter: O audits, U takes the audit back, E
// marks an error, Z clears the mark, Y signs as cashier and X withdraws the signature. The answer
// is kCallFailed or the procedure's code, and the callers treat only 0 as success. Nothing in the
// document changes here; each caller updates its own state afterwards.
int VoucherDocument::jcCall(QChar mode)
{
    return guardedCall([&] {
        return m_dm.ExecProc(QStringLiteral("Pz_HQ_JC;1"),
                             {QStringLiteral("@cMode"), QStringLiteral("@ldcode"), QStringLiteral("@StartDate"), QStringLiteral("@endDate"),
                              QStringLiteral("@Op_ID"), QStringLiteral("@IF_DJSH")},
                             {QString(mode), m_voucherId, QString(), QString(), m_dm.login().LoginOperatorId, QString()});
    });
}

// Local checks come first, then the server call, and the document changes only after the answer 0.
// Any other outcome leaves state and sign-offs as they were and returns false.
bool VoucherDocument::audit()
{
    if (m_unfinished) {
        inform(QStringLiteral("该凭证还未完成，不能审核。"));
        return false;
    }
    // A voucher that is not in the saved state is turned away without a message from this method,
    // and the right is then not checked at all.
    if (m_state != vsSaved || !checkFunctionRight(QStringLiteral("审核")))
        return false;
    // With option 62 on, a voucher that needs the cashier must be signed before the audit. A
    // voucher in csNotNeeded passes. The same option stops cashierSign from withdrawing the
    // signature later, so the two checks belong together.
    if (m_dm.SysOption(62) && m_cashierState == csUnsigned) {
        inform(QStringLiteral("出纳还没有签字，不能审核。"));
        return false;
    }
    const int r = jcCall(u'O');
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        // The operator is stored before setState, so anything that reacts to the state change
        // already finds the new auditor. The other actions keep the same order.
        m_ops.auditor = m_dm.login().LoginOperatorId;
        setState(vsAudited);
        inform(QStringLiteral("凭证审核成功。"));
        return true;
    }
    // Keys are positive because the lookup uses the absolute code: an answer of 113 or -113 both
    // show the text that maker and auditor may not be the same person.
    static const std::map<int, const char16_t*> texts{{101, u"操作失败，可能凭证已经被删除。"},
                                                      {102, u"在数据库中未能查询到符合条件的记录。"},
                                                      {112, u"凭证已经审核，不能再次审核。"},
                                                      {113, u"审核与制单不能为同一人。"},
                                                      {137, u"凭证的借贷方不平，不能进行审核。"},
                                                      {164, u"本张凭证必须要出纳签字才能进行审核。"},
                                                      {178, u"凭证已经被标记为审核出错误，不能再进行审核、记账等凭证操作。"},
                                                      {184, u"凭证辅助核算项目—［部门］，但没有输入数据，不能进行审核。"},
                                                      {185, u"凭证辅助核算项目—［供应商］，但没有输入数据，不能进行审核。"},
                                                      {186, u"凭证辅助核算项目—［个人往来］，但没有输入数据，不能进行审核。"},
                                                      {187, u"凭证辅助核算项目—［客户］，但没有输入数据，不能进行审核。"},
                                                      {191, u"凭证中还有必填自定义项没有填写。"},
                                                      {192, u"凭证辅助核算项目—［项目］，但没有输入数据，不能进行审核。"},
                                                      {202, u"凭证借贷方均无数据，不能进行审核。"},
                                                      {204, u"凭证已经作废，不能进行审核。"}};
    // The fallback text carries r with its original sign, so an unlisted code such as -150 is
    // shown as (-150) and can be reported exactly.
    inform(textOf(texts, std::abs(r), QStringLiteral("凭证审核出现错误，请稍候重试。(%1)").arg(r)));
    return false;
}

// Reverses audit(): the state goes back to vsSaved and the auditor is emptied. Whether this
// operator was the one who audited is not tested here; the server answers that with code 114.
bool VoucherDocument::unAudit()
{
    if (m_state != vsAudited || !checkFunctionRight(QStringLiteral("反审核")))
        return false;
    const int r = jcCall(u'U');
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        m_ops.auditor.clear();
        setState(vsSaved);
        inform(QStringLiteral("凭证反审核成功。"));
        return true;
    }
    static const std::map<int, const char16_t*> texts{{102, u"操作失败，可能凭证已经进行了其它操作。"},
                                                      {114, u"只能反审核自己审核的凭证。"},
                                                      {116, u"凭证已记账，请先反记账。"},
                                                      {178, u"凭证已经被标记为审核出错误，不能进行审核、记账等凭证操作。"},
                                                      {200, u"被红冲的凭证不能进行反审核操作。"}};
    inform(textOf(texts, std::abs(r), QStringLiteral("凭证反审核出现错误，请稍候重试。(%1)").arg(r)));
    return false;
}

// A toggle: a saved voucher gets the error mark, a marked one loses it and returns to vsSaved. Any
// other state returns false without a message.
bool VoucherDocument::markError()
{
    if (m_unfinished) {
        inform(QStringLiteral("凭证还未完成，不能标错。"));
        return false;
    }
    // Vouchers with source 2 are tied to fixed assets. They may be marked only when the FixAndCw
    // setting reads as something other than 0; voidOrRestore applies the same test.
    if (m_source == 2 && StrToIntSafe(m_dm.ReadSysValueCW(QStringLiteral("FixAndCw"))) == 0) {
        inform(QStringLiteral("凭证与固定资产关联，不能标错。"));
        return false;
    }
    if (m_state != vsSaved && m_state != vsError)
        return false;
    // The direction is fixed before the call, since it picks the letter sent and later the branch
    // that updates the document, where setState changes m_state.
    const bool marking = m_state == vsSaved;
    const int r = jcCall(marking ? u'E' : u'Z');
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        if (marking) {
            m_ops.errorMarker = m_dm.login().LoginOperatorId;
            setState(vsError);
        } else {
            m_ops.errorMarker.clear();
            setState(vsSaved);
            // Runs after setState, so for a red voucher this mark is the last one set when the
            // error mark is cleared.
            if (m_redState == rsRedVoucher)
                showMark(3);
        }
        return true;
    }
    static const std::map<int, const char16_t*> texts{{101, u"操作失败，可能凭证已被删除。"},
                                                      {181, u"凭证已经审核，不能再标记为出错。"},
                                                      {204, u"凭证已经作废，不能再标记为出错。"}};
    const auto it = texts.find(std::abs(r));
    // Unlike the other actions, a known text also gets the code appended, so -181 shows its
    // message followed by (-181).
    inform(it != texts.end() ? QString::fromUtf16(it->second) + QStringLiteral("(%1)").arg(r)
                             : QStringLiteral("凭证标错出现错误，可能凭证已经被删除。(%1)").arg(r));
    return false;
}

// Also a toggle, driven by the cashier state: csNotNeeded is refused, csUnsigned signs, and what
// remains is a signed voucher whose signature is withdrawn. The right is checked first, for both
// directions.
bool VoucherDocument::cashierSign()
{
    if (!checkFunctionRight(QStringLiteral("出纳签字")))
        return false;
    if (m_cashierState == csNotNeeded) {
        inform(QStringLiteral("不是收付款凭证，不用出纳签字。"));
        return false;
    }
    if (m_cashierState == csUnsigned) {
        if (m_state >= vsVoid) {
            inform(QStringLiteral("凭证已经进行记账，不能进行出纳签字。"));
            return false;
        }
        const int r = jcCall(u'Y');
        if (r == kCallFailed)
            return false;
        if (r == 0) {
            m_ops.cashier = m_dm.login().LoginOperatorId;
            setCashierState(csSigned);
            return true;
        }
        static const std::map<int, const char16_t*> texts{{184, u"凭证辅助核算项目—［部门］，但没有输入数据，不能进行出纳签字。"},
                                                          {185, u"凭证辅助核算项目—［供应商］，但没有输入数据，不能进行出纳签字。"},
                                                          {186, u"凭证辅助核算项目—［个人往来］，但没有输入数据，不能进行出纳签字。"},
                                                          {187, u"凭证辅助核算项目—［客户］，但没有输入数据，不能进行出纳签字。"},
                                                          {191, u"凭证中还有必填自定义项没有填写。"},
                                                          {192, u"凭证辅助核算项目—［项目］，但没有输入数据，不能进行出纳签字。"},
                                                          {204, u"凭证已经被作废，不能进行出纳签字。"}};
        inform(textOf(texts, std::abs(r), QStringLiteral("出纳签字失败，可能凭证已被删除。")));
        return false;
    }
    // From here on the voucher is signed, and only the operator who signed may take the signature
    // back.
    if (m_ops.cashier != m_dm.login().LoginOperatorId) {
        inform(QStringLiteral("不能对别的操作员的签字进行取消。"));
        return false;
    }
    if (m_state >= vsVoid) {
        inform(QStringLiteral("凭证已经进行记账，不能取消出纳签字。"));
        return false;
    }
    // With option 62 the audit relied on the signature. Withdrawing it from an audited voucher
    // would leave an audit without the signature it required, so the audit has to be undone first.
    if (m_dm.SysOption(62) && m_state > vsSaved) {
        inform(QStringLiteral("凭证已经审核，不能取消签字。"));
        return false;
    }
    const int r = jcCall(u'X');
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        m_ops.cashier.clear();
        setCashierState(csUnsigned);
        return true;
    }
    inform(std::abs(r) == 205 ? QStringLiteral("凭证已经记账，不能取消出纳签字") : QStringLiteral("取消出纳签字失败，可能凭证已被删除。"));
    return false;
}

// The current state decides the direction: saved and error-marked vouchers are voided, void ones
// are restored to vsSaved. A voucher that was marked as an error therefore does not get its mark
// back after being voided and restored.
bool VoucherDocument::voidOrRestore()
{
    if (m_voucherId <= 0 || !checkFunctionRight(QStringLiteral("凭证作废")))
        return false;
    if (m_source == 2 && StrToIntSafe(m_dm.ReadSysValueCW(QStringLiteral("FixAndCw"))) == 0) {
        inform(QStringLiteral("凭证对应有固定资产，不能作废。"));
        return false;
    }
    if (m_unfinished) {
        inform(QStringLiteral("该凭证还未完成，不能作废。"));
        return false;
    }
    const int datePeriod = m_dm.GetPeriodOfDate(dateText);
    bool voiding = true;
    switch (m_state) {
    case vsSaved:
    case vsError:
        // Ownership and the checks on where the voucher came from apply to voiding only; the
        // restore branch tests nothing but the period.
        if (!checkVoucherOwner(m_ops.maker))
            return false;
        if (m_source == 1 && m_sourceKind < 0) {
            inform(QStringLiteral("这张凭证是进销存月末结转成本时产生的，不能作废。"));
            return false;
        }
        if (datePeriod > m_dm.GetAccPeriod()) {
            inform(QStringLiteral("凭证日期与当前期间不符，不能作废。"));
            return false;
        }
        if (m_usedType == 3) {
            inform(QStringLiteral("此凭证是汇兑损益产生凭证，不能作废。您只能在汇兑损益中做反汇兑损益。"));
            return false;
        }
        if (m_redState == rsReversed) {
            inform(QStringLiteral("凭证已经被红冲，不能作废。"));
            return false;
        }
        if (m_source == 1 && m_dm.SysOption(105)) {
            inform(QStringLiteral("根据您的配置\"进销存生成的凭证不能修改\"，不能作废进销存生成的凭证。"));
            return false;
        }
        // The question is asked only for vouchers generated from business documents, because
        // m_source is tested first. Other vouchers are voided without a confirmation here.
        if (m_source == 1 && !confirm(QStringLiteral("该凭证由业务单据生成，一旦作废可能导致业务数据与账务数据不等，是否继续执行？")))
            return false;
        break;
    case vsAudited:
    case vsPosted:
        inform(QStringLiteral("凭证已经审核，不能作废。"));
        return false;
    case vsVoid:
        // Restoring needs the voucher's date to lie in exactly the current accounting period: with
        // period 5 open, a voucher dated in period 4 is refused.
        if (datePeriod != m_dm.GetAccPeriod()) {
            inform(QStringLiteral("凭证已经结账，不能恢复。"));
            return false;
        }
        voiding = false;
        break;
    // A state not listed above, such as a new voucher, ends here without a message.
    default:
        return false;
    }
    const int r = guardedCall([&] {
        // The first argument is the direction: 0 voids, 1 restores.
        return m_dm.ExecProc(QStringLiteral("Pz_SET_Cancel;1"),
                             {QStringLiteral("@zdy1"), QStringLiteral("@dcode"), QStringLiteral("@szzcID"), QStringLiteral("@DATE")},
                             {voiding ? 0 : 1, m_voucherId, m_dm.login().LoginOperatorId, m_dm.login().LoginDateText});
    });
    if (r == kCallFailed)
        return false;
    // Success is tested differently here: any answer of 0 or more counts, while the jcCall actions
    // accept only 0. The special codes -9528 and -9530 are read only when voiding.
    if (r < 0) {
        if (!voiding)
            inform(QStringLiteral("凭证恢复发生错误，可能该凭证已被删除。"));
        else if (r == -9528)
            inform(QStringLiteral("凭证已经审核，不能作废。"));
        else if (r == -9530)
            inform(QStringLiteral("出纳已经签字，不能作废。"));
        else
            inform(QStringLiteral("凭证作废发生错误，可能该凭证已被删除。"));
        return false;
    }
    if (voiding) {
        m_ops.voider = m_dm.login().LoginOperatorId;
        setState(vsVoid);
    } else {
        m_ops.voider.clear();
        setState(vsSaved);
    }
    return true;
}

// Only a posted voucher can be reversed, and only once. The checks run in order and the first that
// fails gives the message, so the more specific reasons, such as a void voucher, stand before the
// general "not posted" one.
bool VoucherDocument::redReverse()
{
    if (m_voucherId <= 0 || m_state == vsNew || !checkFunctionRight(QStringLiteral("凭证红冲")))
        return false;
    // Shows the reason and yields false, so each check stays a single return statement.
    const auto refuse = [](const QString& text) {
        inform(text);
        return false;
    };
    if (m_source == 1 && m_sourceKind < 0)
        return refuse(QStringLiteral("这张凭证是进销存月末结转成本时产生的，不能红冲。"));
    if (m_state == vsVoid)
        return refuse(QStringLiteral("凭证已经作废，不能进行红字反冲。"));
    // Vouchers from business documents may be reversed in this module only when JXCANDCW is
    // exactly "1"; otherwise the user is sent to the module that owns the document.
    if (m_dm.ReadSysValue(QStringLiteral("JXCANDCW")) != u"1" && m_source == 1)
        return refuse(QStringLiteral("这张凭证是由物流单据产生，不能在本模块进行红字反冲。\r请在[经营历程]中进行红冲。"));
    if (m_state != vsPosted)
        return refuse(QStringLiteral("这张凭证还未记账，不能进行红字反冲。"));
    if (m_usedType == 3)
        return refuse(QStringLiteral("此凭证是汇兑损益产生凭证，不能红冲。您只能在汇兑损益中做反汇兑损益。"));
    if (m_redState == rsReversed)
        return refuse(QStringLiteral("这张凭证已被红冲过，不能再次被红冲。"));
    if (m_redState == rsRedVoucher)
        return refuse(QStringLiteral("这张凭证是红冲凭证，不能被红冲。"));
    if (m_source == 1 && m_dm.SysOption(105))
        return refuse(QStringLiteral("根据您的配置\"进销存生成的凭证不能修改\"，不能红冲进销存生成的凭证。"));
    if (!confirm(m_source == 1 ? QStringLiteral("该凭证由业务单据生成，一旦红冲可能导致业务数据与账务数据不等，是否继续执行？")
                               : QStringLiteral("您真的要对这张凭证进行红字反冲吗？")))
        return false;
    const int r = guardedCall([&] {
        return m_dm.ExecProc(QStringLiteral("Pz_Red;1"),
                             {QStringLiteral("@today"), QStringLiteral("@ndcode"), QStringLiteral("@sOperator")},
                             {m_dm.login().LoginDateText, m_voucherId, m_dm.login().LoginOperatorId});
    });
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        inform(QStringLiteral("红字反冲完毕，按确认继续。"));
        // Only the red state changes. The voucher on screen stays posted and stays loaded, and the
        // new state makes the check above refuse a second reversal.
        setRedState(rsReversed);
        return true;
    }
    // These keys are negative and r is looked up with its sign, so a std::abs added here would
    // make every lookup miss and show the fallback.
    static const std::map<int, const char16_t*>
        texts{{-173, u"12月已经期末结账，不能再进行红冲。"},
              {-132, u"固定资产减值或变更凭证不能红冲。"},
              {-131, u"固定资产折旧凭证不能红冲。"},
              {-130, u"固定资产增加凭证不能红冲。"},
              {-129, u"凭证期号不在本年内，不能进行红冲。"},
              {-127, u"该凭证已经分配现金流量，不能红冲，如确实需要红冲，请到现金流量数据准备中删除已分配信息。"},
              {-117, u"该单据的凭证已经合并，不能进行红字反冲。"},
              {-116, u"对不起，这张凭证已经是红冲凭证，不能再反冲。"},
              {-114, u"对不起，这张凭证的日期小于本月的起始日期，不能反冲。"},
              {-110, u"商品已经分类或删除，不能进行红字反冲。"},
              {-109, u"数据库操作错误。"},
              {-9, u"数据库操作错误。"},
              {-100, u"业务单据产生的凭证不能在此红冲，请在业务单据中处理。"},
              {-1, u"库存数量不够，不能进行红字反冲。"}};
    inform(textOf(texts, r, QStringLiteral("红冲凭证发生错误，请稍候重试。(%1)").arg(r)));
    return false;
}

// Answers the amount to allocate, or nullopt after telling the user why there is none. The result
// is signed: positive when the cash-flow accounts are debited more than credited, negative the
// other way round.
std::optional<double> VoucherDocument::cashFlowNet()
{
    if (m_cashFlowLocked == 1) {
        inform(QStringLiteral("该凭证当前已被锁定，不能进行现金流量分配。"));
        return std::nullopt;
    }
    if (m_voucherId <= 0) {
        inform(QStringLiteral("该凭证还没有保存，不能分配现金流量。"));
        return std::nullopt;
    }
    if (m_state == vsVoid) {
        inform(QStringLiteral("该凭证已经作废，不能分配现金流量。"));
        return std::nullopt;
    }
    // Rows count from 1, and unused lines are skipped before their account is looked up. A debit
    // of 1000 and a credit of 300 on cash-flow accounts give 700. A transfer of 500 between two
    // such accounts gives 0, so nothing has to be allocated.
    double net = 0;
    for (int r = 1; r <= m_grid.rowCount(); ++r)
        if (line(r).used() && accountFlags(line(r).acid).cashFlow)
            net += m_grid.debit(r) - m_grid.credit(r);
    if (isZero(net)) {
        inform(QStringLiteral("该凭证没有需要核算现金流量的科目，不用进行分配。"));
        return std::nullopt;
    }
    return net;
}

// Collects what a ledger view needs for the account of one line: the account's data and the first
// and last day of a period. The values are positional, so their order is a contract with whoever
// receives the list.
std::optional<QVariantList> VoucherDocument::lineLedgerArguments(int row)
{
    const VoucherLine& l = line(row);
    const AccountFlags f = readAccountFlags(m_dm, l.acid);
    if (!f.found) {
        inform(QStringLiteral("没有找到对应的科目信息。"));
        return std::nullopt;
    }
    // Takes the two month digits from the date text, so "2024-03-15" gives 3. Text that is no
    // number gives 0, and then, as when m_period is not positive, the period setting is used
    // instead.
    const int datePeriod = m_period > 0 ? dateText.mid(5, 2).toInt() : 0;
    const int period = datePeriod > 0 ? datePeriod : m_dm.ReadSysValue(QStringLiteral("period")).toInt();
    QString begin, end;
    m_dm.GetPeriodDates(period, begin, end);
    return QVariantList{l.acid, f.code, f.name, f.direction, f.qty, begin, end};
}

// Maps an item letter to a view number and the id stored on the line. B splits into 3 or 4 by the
// customer flag, and any letter other than B, E or D takes the last branch. An empty id gives
// nullopt, so no view is opened without an item.
std::optional<std::pair<int, QString>> VoucherDocument::lineItemView(int row, QChar item) const
{
    const VoucherLine& l = line(row);
    std::pair<int, QString> view;
    if (item == u'B')
        view = {l.IsCustomer ? 3 : 4, l.dcid};
    else if (item == u'E')
        view = {11, l.zcid};
    else if (item == u'D')
        view = {13, l.proctid};
    else
        view = {15, l.McID};
    if (view.second.isEmpty())
        return std::nullopt;
    return view;
}

// Checks ownership, the read-only flag and the right before giving reasons of its own, then asks
// for confirmation and calls the server. On success the deleted voucher is replaced by a new one
// in the document.
bool VoucherDocument::deleteCommand()
{
    if (!checkVoucherOwner(m_ops.maker))
        return false;
    // A read-only voucher cannot be deleted unless it is a red voucher, which is let through to
    // the checks below.
    if (m_readOnly && m_redState != rsRedVoucher)
        return false;
    if (!checkFunctionRight(QStringLiteral("凭证删除")))
        return false;
    const auto refuse = [](const QString& text) {
        inform(text);
        return false;
    };
    if (m_voucherId <= 0)
        return refuse(QStringLiteral("凭证还没有保存，不用删除。"));
    if (m_source == 1 && m_sourceKind < 0)
        return refuse(QStringLiteral("这张凭证是进销存月末结转成本时产生的，只能在进销存期间反结账时删除。"));
    if (m_redState == rsReversed)
        return refuse(QStringLiteral("凭证已被红冲,不能删除。"));
    if (m_state == vsError && m_ops.maker != m_dm.login().LoginOperatorId)
        return refuse(QStringLiteral("不是您的凭证，您不能删除。"));
    if (m_cashierState == csSigned)
        return refuse(QStringLiteral("凭证已经被出纳签字，不能删除。"));
    if (m_source == 1 && m_dm.SysOption(105))
        return refuse(QStringLiteral("根据您的配置\"进销存生成的凭证不能修改\"，不能删除进销存生成的凭证。"));
    if (!confirm(m_source == 1 ? QStringLiteral("该凭证由业务单据生成，一旦删除可能导致业务数据与账务数据不等，是否继续执行？")
                               : QStringLiteral("凭证删除后，将不能恢复。您真的要删除这张凭证吗？")))
        return false;
    // Receives the procedure's output parameters; the answer -2 below takes its message text from
    // them.
    controls::TParams out;
    const int r = guardedCall([&] {
        return m_dm.ExecProc(QStringLiteral("Pz_CreatebillAgain;1"),
                             {QStringLiteral("@nOlddcode"), QStringLiteral("@nNewdcode"), QStringLiteral("@ErrorMessage")},
                             {m_voucherId, 0, QString()}, &out);
    });
    if (r == kCallFailed)
        return false;
    if (r == 0) {
        newVoucher();
        return true;
    }
    static const std::map<int, const char16_t*>
        texts{{-182, u"这张凭证对应的固定资产减少，不能删除。"},
              {-181, u"这张凭证对应的固定资产增加，不能删除。"},
              {-127, u"该凭证已经分配现金流量，不能删除，如确实需要删除，请先到现金流量数据准备中删除已分配信息。"},
              {-126, u"这张凭证对应的固定资产变更，不能删除。"},
              {-125, u"这张凭证对应的是固定资产计提折旧，不能删除。"},
              {-123, u"这张凭证是业务单据合并生成的凭证，不能删除。"},
              {-113, u"这张凭证对应有固定资产，不能删除。"},
              {-112, u"这张凭证对应有单据，不能删除。"},
              {-101, u"对不起，这张凭证已经审核，不能删除！"}};
    // For -2 the server supplies the wording itself. If the parameter is not there, an empty
    // message is shown rather than a null pointer being used.
    if (r == -2) {
        const controls::TParam* p = out.FindParam(u"@ErrorMessage");
        inform(p ? p->AsString() : QString());
    } else {
        inform(textOf(texts, r, QStringLiteral("数据库操作失败，不能删除。(%1)").arg(r)));
    }
    return false;
}

// ---- the source bill ------------------------------------------------------------------

bool VoucherDocument::sourceBillShown() const
{
    // A range test, so it depends on the order of the state values: inserting or moving one
    // between vsSaved and vsPosted changes when the source bill is offered.
    return m_state >= vsSaved && m_state <= vsPosted && m_sourceBillAllowed;
}

bool VoucherDocument::sourceBillUsable() const
{
    // Stricter than being shown: the voucher must be stored, come from source 1 and not have the
    // kind -1.
    return sourceBillShown() && m_voucherId > 0 && m_source == 1 && m_sourceKind != -1;
}

void VoucherDocument::openSourceBill()
{
    if (!sourceBillUsable())
        return;
    const VoucherType* type = currentType();
    // Used for messages and the list title. Without a current type the text starts at the
    // underscore, so number 12 becomes "_12".
    const QString voucherText = (type ? type->shortName : QString()) + u'_' + numberText;
    // The answer has four meanings: kCallFailed was already reported, another negative value means
    // no bill was found, a positive value is the bill to open directly, and 0 opens the list of
    // bills instead.
    const int bill = guardedCall([&] {
        return m_dm.ExecProc(QStringLiteral("Pz_Pz_HQBill;1"),
                             {QStringLiteral("@nMS_zt"), QStringLiteral("@ndcode"), QStringLiteral("@nOrigindcode")},
                             {m_source, m_voucherId, 0});
    });
    if (bill == kCallFailed)
        return;
    if (bill < 0) {
        inform(QStringLiteral("没有找到凭证号为 \"%1\" 的原始单据，请检查凭证是否为业务单据生成。").arg(voucherText));
        return;
    }
    // The bills' area opens them by name (this module does not link it).
    if (bill > 0)
        client::runAreaRoutine(QStringLiteral("OpenBill"), {bill, 0, 1}, QStringLiteral("联查原始单据"));
    else
        client::runAreaRoutine(QStringLiteral("OpenVoucherSourceBillList"), {m_source, m_voucherId, voucherText},
                               QStringLiteral("凭证单据列表"));
}

// ---- vouchers prepared by other modules ----------------------------------------------------

bool VoucherDocument::mayTakePrepared()
{
    // Any id other than 0 means the document already holds a stored voucher, which must not be
    // mixed with one taken in.
    if (m_voucherId != 0) {
        inform(QStringLiteral("必须是新建凭证才能够引入凭证。"));
        return false;
    }
    // Compares the period of the login date, not of the voucher date. With accounting period 5, a
    // login in period 4 is refused, while 5 or later passes.
    const int loginPeriod = m_dm.GetPeriodOfDate(m_dm.login().LoginDateText);
    if (loginPeriod < m_dm.GetAccPeriod()) {
        inform(QStringLiteral("登录期间%1已经结账，不能再引入。").arg(loginPeriod));
        return false;
    }
    return true;
}

// Does not call mayTakePrepared() itself, so the caller has to ask it first. The voucher is loaded
// only when a positive id comes back, and the result is true only if the loading succeeds as well.
bool VoucherDocument::takePrepared(int kind, qint64 id, int billstyle)
{
    const int voucher = takePreparedVoucher(m_dm, kind, id, billstyle);
    return voucher > 0 && loadVoucherId(voucher);
}

} // namespace ledra::vouchers
