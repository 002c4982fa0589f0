#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace ledra::client {
class TdmClient;
struct LoginValues;
} // namespace ledra::client

namespace ledra::desktop {

// The report program's file name in the client's program folder.
inline constexpr char kReportProgram[] = "LedraReport";

// The template folder of a report file by the trade of the account set
// ("TradeAtype" 1, 2, 5), with a trailing separator; empty for another
// trade or an empty file name. The program folder's "mouldboard" when it
// holds the file, else the one beside the running client (where the build
// and the installation put the templates), else the program folder's (so
// the report program names the path it looked for).
QString reportTemplateFolder(const QString& programFolder, const QString& tradeAtype, const QString& fileName,
                             const QString& besideClient = QCoreApplication::applicationDirPath());

// The ten values the report program is started with: always a direct
// connection (mode "0") with the one-time log-in token in place of the
// unused relay alias (value 4). A client that reached the server through
// the relay passes the address the relay gave it (reachedServer), so the
// report program needs neither the relay nor its password.
QStringList reportProgramArguments(const client::LoginValues& login, const QString& reachedServer, const QString& token,
                                   const QString& reportPath);

// Starts the report program with a fresh one-time token from the session.
// `start` starts a program (path, arguments, working folder) and answers
// whether it started; a missing program is reported as not installed.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;
// The report program: in the program folder, else beside the running
// client (the build puts the three programs in one folder); empty when
// neither has it.
QString reportProgramPath(const QString& programFolder, const QString& besideClient = QCoreApplication::applicationDirPath());
// besideClient: the running client's folder (the program and the templates
// are looked for there after the program folder).
bool OpenReportProgram(client::TdmClient& dm, const QString& fileName, const ProgramStarter& start,
                       const QString& besideClient = QCoreApplication::applicationDirPath());

} // namespace ledra::desktop
