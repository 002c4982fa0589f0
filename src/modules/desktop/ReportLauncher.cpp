/*
 * Starts the separate report program on a chosen report file, logged in with the session's data.
 * OpenReportProgram runs the steps in order: find the program, find the template folder by trade,
 * get a token, build the argument list and hand it all to the starter passed in by the caller. The
 * three helpers above it show no messages and make no server calls; only OpenReportProgram talks
 * to the session and the user. A missing program or a failed start ends in a message and false.
 */
#include "modules/desktop/ReportLauncher.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace ledra::desktop {

QString reportTemplateFolder(const QString& programFolder, const QString& tradeAtype, const QString& fileName, const QString& besideClient)
{
    if (fileName.trimmed().isEmpty())
        return {};
    QString trade;
    const QString t = tradeAtype.trimmed();
    if (t == u"1")
        trade = QStringLiteral("商品流通企业");
    else if (t == u"2")
        trade = QStringLiteral("工业企业");
    else if (t == u"5")
        trade = QStringLiteral("2006年会计准则");
    else
        return {};
    // Gives for example /opt/app/mouldboard/工业企业/ for the folder /opt/app and trade 2; the slash
    // at the end lets the caller append the file name directly.
    const auto folderIn = [&](const QString& folder) { return QDir(folder).filePath(QStringLiteral("mouldboard/") + trade) + u'/'; };
    for (const QString& folder : {programFolder, besideClient})
        if (!folder.isEmpty() && QFileInfo(folderIn(folder) + fileName).isFile())
            return folderIn(folder);
    return folderIn(programFolder);
}

QStringList reportProgramArguments(const client::LoginValues& login, const QString& reachedServer, const QString& token,
                                   const QString& reportPath)
{
    QStringList values;
    const bool throughRelay = login.LoginConnectMode != u"0";
    // The values carry no names, so position alone tells them apart: the token must stay fourth
    // and the report path last.
    values << (throughRelay ? reachedServer : login.LoginServerName) << QStringLiteral("0") << QStringLiteral("0&&&@@@") << token;
    values << login.CurrentAccountSetName << login.CurrentDbName << login.LoginOperatorName << login.LoginOperatorId
           << login.LoginDate.toString(QStringLiteral("yyyy-MM-dd")) << reportPath;
    return values;
}

QString reportProgramPath(const QString& programFolder, const QString& besideClient)
{
    for (const QString& folder : {programFolder, besideClient}) {
        if (folder.isEmpty())
            continue;
        const QString program = QDir(folder).filePath(QString::fromLatin1(kReportProgram));
        if (QFileInfo(program).isExecutable())
            return program;
    }
    return {};
}

bool OpenReportProgram(client::TdmClient& dm, const QString& fileName, const ProgramStarter& start, const QString& besideClient)
{
    const QString folder = dm.programFolder();
    const QString program = reportProgramPath(folder, besideClient);
    // Checked before the token is asked for, so a missing program costs no token.
    if (program.isEmpty()) {
        forms::ShowMsg(QStringLiteral("报表程序 %1 没有安装，不能打开报表。").arg(QString::fromLatin1(kReportProgram)),
                       QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return false;
    }
    const QString templates = reportTemplateFolder(folder, dm.ReadSysValue(QStringLiteral("TradeAtype")), fileName, besideClient);
    // Asked for at each start: a token serves one log-in within a minute.
    const QString token = dm.call(u"IssueReportToken").result.toString();
    const QString reached = dm.serverAddress().isEmpty() ? dm.serverHost() : dm.serverAddress();
    // For an unlisted trade the folder is empty and the report path is the bare file name.
    const QStringList arguments = reportProgramArguments(dm.login(), reached, token, templates + fileName);
    if (!start(program, arguments, folder)) {
        forms::ShowMsg(QStringLiteral("不能启动报表程序 %1。").arg(program), QStringLiteral("错误"), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
        return false;
    }
    return true;
}

} // namespace ledra::desktop
