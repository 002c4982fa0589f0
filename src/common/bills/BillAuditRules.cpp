/*
 * Decides whether an audit action may go ahead and supplies the texts shown for states and
 * answers. auditStateRefusal runs three stages in turn, the bill's state, the level's own status
 * and the neighbouring level, and the first refusal wins. Throughout, nullopt means the action
 * passes, while an empty string is a refusal without a text, so callers must test the optional and
 * not the string. Only auditmode is opened for the whole file, because auditstatus and auditanswer
 * both define kAudited and kMarkedWrong with different values.
 */
#include "common/bills/BillAuditRules.h"

namespace ledra::bills {
namespace {

using namespace auditmode;

// One stage of the check: the text for each action, in the order D, U, R,
// C; a null text passes.
struct StageTexts {
    const char* audit;
    const char* cancel;
    const char* mark;
    const char* unmark;
};

std::optional<QString> refusalOf(QChar mode, const StageTexts& t)
{
    // Any mode other than the first three gets the unmark text, so auditStateRefusal rejects
    // unknown modes before the stages run.
    const char* text = mode == kAudit ? t.audit : mode == kCancelAudit ? t.cancel : mode == kMarkWrong ? t.mark : t.unmark;
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text);
}

constexpr const char* kPasses = nullptr;

std::optional<QString> billStateStage(QChar mode, int state)
{
    switch (state) {
    case 0:
        return refusalOf(mode, {"没有对应的单据！", "没有对应的单据！", "没有对应的单据！", "没有对应的单据！"});
    case 1:
        return refusalOf(mode,
                         {"这是一张普通草稿,无需审核！", "这是一张普通草稿,无需取消审核！", "这是一张普通草稿,不能标错！",
                          "这是一张普通草稿,不能标错！"});
    case 2:
        return refusalOf(mode,
                         {"这是一张正式单据,无需审核！", "这是一张正式单据,无需取消审核！", "这是一张正式单据,不能标错！",
                          "这是一张正式单据,不能标错！"});
    case 3:
        return refusalOf(mode,
                         {"这是一张临时单据,无需审核！", "这是一张临时单据,无需取消审核！", "这是一张临时单据,不能标错！",
                          "这是一张临时单据,不能标错！"});
    // Nothing has been audited yet, so there is nothing to cancel; an audit or a mark goes on to
    // the next stage.
    case 4:
        return refusalOf(mode, {kPasses, "该单据尚未审核,无需取消审核！", kPasses, "只能对被标错的单据进行取消标错操作！"});
    case 5:
        return refusalOf(mode, {kPasses, kPasses, kPasses, "只能对被标错的单据进行取消标错操作！"});
    // A bill marked wrong accepts only the removal of the mark.
    case 6:
        return refusalOf(mode,
                         {"该单据已经被审核标错，不能再审核！", "该单据已经被审核标错，不能取消审核！",
                          "该单据已经被审核标错，无需再标错！", kPasses});
    // An unknown state is refused without a text rather than let through.
    default:
        return QString();
    }
}

std::optional<QString> levelStage(QChar mode, int status)
{
    switch (status) {
    case auditstatus::kWaiting:
        return refusalOf(mode, {kPasses, "该级尚未审核，无需取消审核！", kPasses, "该级尚未审核，无需取消标错！"});
    case auditstatus::kAudited:
        return refusalOf(mode,
                         {"该级已经完成审核，不能再审核！", kPasses, "该级已经审核，请先取消审核再进行标错！",
                          "该级已经审核，无需取消标错！"});
    case auditstatus::kMarkedWrong:
        return refusalOf(mode,
                         {"该级已经审核标错，不能再审核！", "该级已经审核标错，不能取消审核！", "该级已经标错，无需再取消标错！", kPasses});
    default:
        return QString();
    }
}

// Level by level: an audit needs the lower level audited; a cancel or a
// mark needs the higher level not to have acted.
std::optional<QString> orderStage(QChar mode, const AuditLevelStates& s)
{
    // Removing a mark never depends on the neighbours, nor does any action when levels may act in
    // any order.
    if (mode == kCancelMark || s.auditOrder == 2)
        return std::nullopt;
    // Any order other than 1 or 2 is refused silently, including the default -1.
    if (s.auditOrder != 1)
        return QString();
    using namespace auditstatus;
    // An audit looks down and needs kAudited there; a cancel or a mark looks up and needs
    // kWaiting. So a cancel with nextStatus 1 is refused, while with nextStatus 0 it passes.
    const int other = mode == kAudit ? s.prevStatus : s.nextStatus;
    const int passing = mode == kAudit ? kAudited : kWaiting;
    // A missing neighbour does not block, which lets the lowest level be audited first and the
    // highest be cancelled.
    if (other == kNone || other == passing)
        return std::nullopt;
    if (mode == kAudit) {
        if (other == kWaiting)
            return QStringLiteral("该类型单据是逐级审核，上一级尚未审核，因此本级暂不能审核！");
        if (other == kMarkedWrong)
            return QStringLiteral("上一级已经标错，本级暂不能审核！");
        return QString();
    }
    // Only cancel and mark get this far, so one flag is enough to choose the wording.
    const bool cancel = mode == kCancelAudit;
    if (other == kAudited)
        return cancel ? QStringLiteral("该类型单据是逐级审核，下一级已经审核，因此本级不能取消审核！")
                      : QStringLiteral("该类型单据是逐级审核，下一级已经审核，因此本级不能进行标错！");
    if (other == kMarkedWrong)
        return cancel ? QStringLiteral("下一级已经标错，本级暂不能取消审核！") : QStringLiteral("下一级已经标错，本级不能进行标错！");
    return QString();
}

} // namespace

// The order of the stages decides which message the user sees: a bill that does not exist is
// reported as such, whatever the level values say.
std::optional<QString> auditStateRefusal(QChar mode, const AuditLevelStates& s)
{
    if (mode != kAudit && mode != kCancelAudit && mode != kMarkWrong && mode != kCancelMark)
        return QString();
    if (std::optional<QString> r = billStateStage(mode, s.billState))
        return r;
    if (std::optional<QString> r = levelStage(mode, s.levelStatus))
        return r;
    return orderStage(mode, s);
}

QString auditActionWord(QChar mode)
{
    // The constants are char16_t, so the switch works on the code unit of the QChar.
    switch (mode.unicode()) {
    case kAudit:
        return QStringLiteral("审核");
    case kCancelAudit:
        return QStringLiteral("取消审核");
    case kMarkWrong:
        return QStringLiteral("标错");
    case kCancelMark:
        return QStringLiteral("取消标错");
    default:
        return QString();
    }
}

QString auditAnswerText(int answer, QChar mode)
{
    using namespace auditanswer;
    switch (answer) {
    case kAudited:
        return QStringLiteral("审核成功！");
    case kAuditedPostNow:
        return QStringLiteral("审核成功,单据将自动过账！");
    case kAuditCancelled:
        return QStringLiteral("取消审核成功！");
    case kMarkedWrong:
        return QStringLiteral("标错成功！");
    case kMarkCancelled:
        return QStringLiteral("取消标错成功！");
    default:
        break;
    }
    static const char* const kObjects[] = {"往来单位", "仓库", "经办人", "部门", "制单人"};
    // Negative answers index the table from -1: -1 gives entry 0, the trading partner, and -5
    // gives entry 4, the maker. Answers outside both groups, such as 4, yield an empty text.
    if (answer >= -5 && answer <= -1)
        return QStringLiteral("对不起，您没有该单据涉及到的[%1]的权限，不能进行[%2]操作。")
            .arg(QString::fromUtf8(kObjects[-answer - 1]), auditActionWord(mode));
    return QString();
}

QString billStateText(int draft)
{
    static const char* const kTexts[] = {"草稿", "过账单据", "临时单据", "等待审核", "开始审核", "审核标错"};
    // Draft counts from 1, so 4 reads entry 3; the range test keeps other values out of the table
    // and shows them as numbers.
    return draft >= 1 && draft <= 6 ? QString::fromUtf8(kTexts[draft - 1]) : QString::number(draft);
}

QString auditStatusText(int status)
{
    static const char* const kTexts[] = {"待审核", "已审核", "标错"};
    // Unlike the bill state, the status counts from 0 and is the index itself; -1 for no level is
    // shown as a number.
    return status >= 0 && status <= 2 ? QString::fromUtf8(kTexts[status]) : QString::number(status);
}

QString auditOrderText(int order)
{
    // Both negative orders share one text, so the display does not tell them apart.
    switch (order) {
    case -2:
    case -1:
        return QStringLiteral("暂停审核");
    case 0:
        return QStringLiteral("停止控制");
    case 1:
        return QStringLiteral("逐级审核");
    case 2:
        return QStringLiteral("无序审核");
    default:
        return QString::number(order);
    }
}

} // namespace ledra::bills
