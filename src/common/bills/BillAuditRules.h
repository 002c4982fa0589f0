#pragma once

// The rules of the audit actions of business-flow control, shared by the
// audit list's engine (which tells the user before it calls) and the server
// (which refuses whatever a client sends): when an action is allowed on a
// level of a bill, and the texts of the states and answers.

#include <QtCore/QChar>
#include <QtCore/QString>

#include <optional>

namespace ledra::bills {

// The actions of "Suc_Dj_AuditProcess;1".
namespace auditmode {
constexpr char16_t kAudit = u'D';
constexpr char16_t kCancelAudit = u'U';
constexpr char16_t kMarkWrong = u'R';
constexpr char16_t kCancelMark = u'C';
constexpr char16_t kFinish = u'F'; // the audited bill has been posted
} // namespace auditmode

// Answers of "Suc_Dj_AuditProcess;1".
namespace auditanswer {
constexpr int kAudited = 0;
constexpr int kAuditedPostNow = 1;
constexpr int kAuditCancelled = 2;
constexpr int kMarkedWrong = 3;
constexpr int kMarkCancelled = 5;
constexpr int kMakerRefused = -5; // the maker may not act on the bill (option 29)
} // namespace auditanswer

// AUDITSTATUS of an audit row.
namespace auditstatus {
constexpr int kWaiting = 0;
constexpr int kAudited = 1;
constexpr int kMarkedWrong = 2;
constexpr int kNone = -1; // no lower / higher level
} // namespace auditstatus

// What an action on a level sees: the bill's state (Draft of sd_lead, 0
// when there is no bill), the status of the level and of the nearest lower
// and higher level of the bill (-1 when there is none), the type's audit
// order (1 level by level, 2 any order; -1 when the type has no row).
struct AuditLevelStates {
    int billState = 0;
    int levelStatus = 0;
    int prevStatus = auditstatus::kNone;
    int nextStatus = auditstatus::kNone;
    int auditOrder = -1;
};

// Whether the state lets the action (D, U, R, C) go: nullopt when it does,
// else the text the refusal is told with (empty: refused without a text,
// such as an audit order that leaves the flow unused or an unknown mode).
// The last step of an action (the operator's own audit or mark to cancel,
// the remark of a mark) is the caller's.
std::optional<QString> auditStateRefusal(QChar mode, const AuditLevelStates& s);

// "审核", "取消审核", "标错", "取消标错"; empty for other letters.
QString auditActionWord(QChar mode);
// The information text of an answer of "Suc_Dj_AuditProcess;1" (empty when
// the answer is told with nothing): the outcomes 0..5 and the refusals
// -1..-5 of the records the bill involves.
QString auditAnswerText(int answer, QChar mode);
// The texts of the audit list: a bill's state (Draft 1..6), a level's
// status (0..2), a type's audit order; other values as their number.
QString billStateText(int draft);
QString auditStatusText(int status);
QString auditOrderText(int order);

} // namespace ledra::bills
