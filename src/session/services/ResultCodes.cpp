/*
 * Turns a stored procedure's return code into a yes or no for the caller, showing a message when
 * the failure calls for one. Both CheckResultCode overloads meet in the same switch, so the
 * classification rests in resultCodeOutcome alone and the wording in codeTexts. The table of texts
 * is built on first use and only read afterwards.
 */
#include "session/services/ResultCodes.h"

#include "session/messages/Messages.h"
#include "session/services/DataModuleCalls.h"

#include <QtCore/QHash>

namespace ledra::forms {
namespace {

// A static local filled by a lambda, so the hash is built once, on the first failing code, and
// later calls get a reference to the same object. The codes -108 and -130 have no row because
// neither is ever looked up here: resultCodeMessage returns before the look-up for both.
const QHash<qint64, QString>& codeTexts()
{
    static const QHash<qint64, QString> texts = [] {
        static const struct {
            int code;
            const char* text;
        } table[] = {
            {-201, "被红冲凭证的不能进行反记账操作！"},
            {-200, "被红冲凭证的不能进行反审核操作！"},
            {-190, "凭证辅助核算项目——“结算方式”所需数据未输入，不能进行审核！"},
            {-189, "凭证辅助核算项目——“数量”所需数据未输入，不能进行审核！"},
            {-188, "录入的凭证日期比已经有的小！"},
            {-187, "凭证辅助核算项目——“客户”所需数据未输入，不能进行审核！"},
            {-186, "凭证辅助核算项目——“个人往来”所需数据未输入，不能进行审核！"},
            {-185, "凭证辅助核算项目——“供应商”所需数据未输入，不能进行审核！"},
            {-184, "凭证辅助核算项目——“部门”所需数据未输入，不能进行审核！"},
            {-183, "科目设置为不进行部门核算、科目已被删除或者分类，未能进行查询！"},
            {-182, "凭证缺少往来单位，不能进行审核！"},
            {-181, "凭证已经审核，不能再标记为出错！"},
            {-180, "SQL语句超过系统定义的长度，请您减少一些选择项目再执行！"},
            {-179, "已经到了本年年末，不能再进行月结存，请进行年结存！"},
            {-178, "凭证已经被标记为审核出错误，不能进行审核、记账等凭证操作！"},
            {-177, "科目已经分类，不能进行取数！请您手动进行调整！"},
            {-176, "年结存时固定资产结存失败！"},
            {-175, "年结存时出纳结存失败！"},
            {-174, "删除VIP卡数据时失败！"},
            {-173, "修改VIP卡数据时失败！"},
            {-172, "添加VIP卡数据时失败！"},
            {-171, "期初资产和负债类、权益类不相等，不能开账！"},
            {-170, "期初的损益类不能有值！"},
            {-169, "只能对当月的凭证进行记账！"},
            {-168, "没有损益发生，不能进行结转损益！"},
            {-167, "反结账不能超出开账期号！"},
            {-166, "多栏账的科目必须选择类科目，即含有子科目！"},
            {-165, "还未进行开账，不能结转损益！"},
            {-164, "本张凭证必须要出纳签字才能进行审核！"},
            {-163, "年结存时有损益类科目余额不为0！"},
            {-162, "年结存时有未记账凭证！"},
            {-161, "凭证中不能借贷方都为0或都不为0！"},
            {-140, "已经开账了，不能再修改系统的成本算法！"},
            {-139, "在本期已有记账凭证，不能反审核，请您先进行取消记账工作！"},
            {-138, "你的期初资本不平，请把它作为实收资本处理！"},
            {-137, "凭证的借贷方不平，不能进行审核！"},
            {-136, "你的权限不能查阅此类科目的明细！"},
            {-135, "仓库已经删除或分类！"},
            {-134, "科目已经删除或分类！"},
            {-133, "单位已经删除或分类！"},
            {-132, "商品已经删除或分类！"},
            {-131, "所有已审核的凭证都已记账或有其它操作员正在记账，没有查询到符合条件的凭证！"},
            {-129, "上个会计期间无凭证，不能反结账！"},
            {-128, "在本年的一月份，不能反结账！"},
            {-127, "还未开账，不能结账和反结账！"},
            {-126, "本月有凭证，不能反结账"},
            {-125, "本期未结转损益，请检查损益类科目余额是否为0！"},
            {-124, "本期已经进行过结转损益！"},
            {-123, "发现未记账凭证，请您先检查所有的凭证是否已审核和记账！"},
            {-122, "库存仓库还有商品，不能添加或分类"},
            {-121, "往来单位还有应收应付余额，不能添加或分类"},
            {-120, "库存商品已有库存，不能添加或分类"},
            {-119, "对应的基本信息已经过账，不能添加或分类"},
            {-118, "会计科目为系统行，不能添加或分类"},
            {-117, "会计科目有期初或当前的余额，不能添加或分类"},
            {-116, "反审核时凭证已记账，请先反记账"},
            {-115, "记账时凭证还未审核，请先审核！"},
            {-114, "反审核一张凭证时必须为同一人！"},
            {-113, "审核与制单不能为同一人！"},
            {-112, "所有的凭证已审核，不能再次审核！"},
            {-111, "计算当前的应收应付出错！"},
            {-110, "有未完成的凭证！"},
            {-109, "系统重建失败，请恢复数据库再次重建或修复数据！"},
            {-107, "删除时数据不存在"},
            {-106, "添加时数据已存在"},
            {-105, "已经开账，不能进行修改！"},
            {-104, "已经有单据过账，不能进行修改！"},
            {-103, "数据库写入数据失败，请再试一次！"},
            {-102, "数据库未能查询到符合条件的记录，请选择其他条件查询！"},
            {-101, "数据库操作失败，或查询不到相应的数据！"},
            {-43, "写入会计科目库失败！"},
            {-12, "不能在月结存日期之前进行结转损益！"},
            {-11, "本期还没有开账！"},
            {-8, "收付款金额不等！"},
            {-2, "数据库操作失败，或查询不到相应的数据！"},
            {-1, "数据库未能查询到符合条件的记录，请选择其他条件查询！"},
        };
        // The insert replaces an earlier entry with the same key, so if a code were listed twice
        // the later row would win. Different codes may share a text, as -1 and -102 do.
        QHash<qint64, QString> out;
        for (const auto& entry : table)
            out.insert(entry.code, QString::fromUtf8(entry.text));
        return out;
    }();
    return texts;
}

} // namespace

ResultCodeOutcome resultCodeOutcome(qint64 code)
{
    // Both ends of the range count as success: 0 and 1000000000 pass, while 1000000001 is a
    // failure. The parameter is 64 bits wide, so a value beyond the int range is still compared
    // correctly.
    if ((code >= 0 && code <= 1000000000) || code == -108)
        return ResultCodeOutcome::Success;
    return code == -130 ? ResultCodeOutcome::SilentFailure : ResultCodeOutcome::Failure;
}

QString resultCodeMessage(qint64 code)
{
    if (resultCodeOutcome(code) != ResultCodeOutcome::Failure)
        return {};
    // A code without a row falls back to its own digits, so -7 is shown as "-7" and 1000000001 as
    // "1000000001"; a failure therefore never yields an empty text.
    return codeTexts().value(code, QString::number(code));
}

bool CheckResultCode(qint64 code, const ServerMessageFn& serverMessage)
{
    switch (resultCodeOutcome(code)) {
    case ResultCodeOutcome::Success:
        return true;
    case ResultCodeOutcome::SilentFailure:
        return false;
    case ResultCodeOutcome::Failure:
        break;
    }
    // The caption is fetched only after the switch has let a real failure through, so successes
    // and -130 cost no message look-up. An empty function gives an empty caption instead of being
    // called.
    const QString caption = serverMessage ? serverMessage(kResultCodeCaptionMessage) : QString();
    ShowMsg(resultCodeMessage(code), caption, msgKindFromNumber(2), msgButtonsFromNumber(16));
    return false;
}

bool CheckResultCode(qint64 code, DataModuleCalls& dm)
{
    // The lambda borrows dm by reference; the other overload uses it only during this call and
    // does not keep it.
    return CheckResultCode(code, [&dm](int number) { return dm.GetServerMessage(number); });
}

} // namespace ledra::forms
