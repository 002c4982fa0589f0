#pragma once

#include <QtCore/QString>

// The standard delete and save questions, the receivables' settle date, the
// log-in year and the expense-account check with its message.
namespace ledra::forms {

class DataModuleCalls;

inline constexpr int kConfirmCaptionMessage = 2155;
inline constexpr int kConfirmDeleteMessage = 2195;
inline constexpr int kConfirmSaveMessage = 2196;
QString defaultDeleteQuestion(); // "删除的数据将不可恢复，是否确定删除该数据？"
QString defaultSaveQuestion();   // "数据已改变，是否存盘？"

// Yes/No in the platform's question box, caption server message 2155; the
// default text gives way to server message 2195 (when the server has one).
// mrYes or mrNo (mrCancel when closed).
int ConfirmDelete(DataModuleCalls& dm, const QString& text = defaultDeleteQuestion());
// Yes/No/Cancel, the default text giving way to server message 2196.
int ConfirmSave(DataModuleCalls& dm, const QString& text = defaultSaveQuestion());

// The finance system value "RPSettleDate"; "1800-01-01" when it is shorter
// than a full "yyyy-mm-dd" after trimming.
QString GetRPSettleDate(DataModuleCalls& dm);
void SetRPSettleDate(DataModuleCalls& dm, const QString& dateText);

int LoginYear(const DataModuleCalls& dm);

// The expense-account test of the accounting windows (common/misc), with
// server message 2266 shown when the account is none.
bool IsExpenseAccountId(DataModuleCalls& dm, QStringView accountId);

} // namespace ledra::forms
