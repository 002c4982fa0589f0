#pragma once

#include <QtCore/QString>

#include <functional>

// Turning the return code of a stored procedure into the common outcome:
// 0 and 1..1000000000 succeed silently, and so does -108; -130 fails
// silently; every other code fails with its message, shown once.
namespace ledra::forms {

class DataModuleCalls;

// Server message 2155 is the caption of the messages.
inline constexpr int kResultCodeCaptionMessage = 2155;

enum class ResultCodeOutcome { Success, SilentFailure, Failure };
ResultCodeOutcome resultCodeOutcome(qint64 code);
// The text shown for a failing code: the text of the code's own message, or
// the code's digits (with its sign) for a code without one. Empty for the
// codes that show nothing.
QString resultCodeMessage(qint64 code);

// The data module's message look-up (GetServerMessage).
using ServerMessageFn = std::function<QString(int number)>;

// True for success; false after showing the code's message through ShowMsg
// (information, OK, caption server message 2155) or, for -130, without one.
bool CheckResultCode(qint64 code, const ServerMessageFn& serverMessage);
bool CheckResultCode(qint64 code, DataModuleCalls& dm);

} // namespace ledra::forms
