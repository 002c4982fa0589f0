#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// SQL script files split into batches at "GO" lines, as the database tools
// do, and the texts of the script runner. The runner that executes the
// batches lives with the server, on its own connection.
namespace ledra::script {

// The runner's error code for a script file that does not exist.
inline constexpr int kScriptMissing = -1003;

// "要执行的SQL脚本不存在！"
QString scriptMissingText();
// "请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的账套维护。"
// (the upgrade window's refusal when the account sets use Windows log-in).
QString windowsAuthenticationRefusal();
// What the upgrade window shows for a failed script: "文件名:" + file + CR + error text.
QString scriptFailureText(const QString& fileName, const QString& errorText);
// The runner's error code for a failure of the database layer: the low 16
// bits of its code.
int errorCodeOf(quint32 platformCode);

// The lines of a script text: split at CR LF, LF or CR; a line break at the
// very end makes no further empty line.
QStringList scriptLines(QStringView text);

// True for a separator line: "GO" in any letter case, with nothing else but
// blanks (characters up to U+0020) around it. "GO 2" or "GO;" is SQL.
bool isBatchSeparator(QStringView line);

// The batches of a script, in order. Each line that is not a separator goes
// into the current batch followed by CR LF, except empty lines, which are
// dropped (a line of blanks is kept as it is); each separator ends the
// current batch, so two separators in a row give an empty batch between
// them. A script whose last line is not a separator gets one at its end,
// so its last batch is run too. A script without lines has no batches.
QStringList splitScript(const QStringList& lines);

} // namespace ledra::script
