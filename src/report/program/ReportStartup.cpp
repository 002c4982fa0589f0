#include "report/program/ReportStartup.h"

#include "session/TdmClient.h"

#include "common/error/UserError.h"

namespace ledra::report {

ReportArguments ReportArguments::fromCommandLine(const QStringList& arguments)
{
    ReportArguments a;
    a.values = arguments.mid(0, 10);
    while (a.values.size() < 10)
        a.values.append(QString());
    return a;
}

bool ReportArguments::fromClient() const
{
    for (int i = 1; i <= 9; ++i)
        if (value(i).isEmpty())
            return false;
    return true;
}

QString ReportArguments::settingsFolder(const QString& workingFolder, const QString& programFolder) const
{
    return fromClient() && !workingFolder.isEmpty() ? workingFolder : programFolder;
}

bool IsIPAddress(const QString& text)
{
    int dots = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++dots;
        else if (!(c >= u'0' && c <= u'9'))
            return false;
    }
    return dots == 3;
}

bool connectFromArguments(client::TdmClient& dm, const ReportArguments& args, const StartupUi& ui)
{
    dm.login().TextVersion = 1;
    QString address = args.value(1);
    const bool relay = args.value(2) == QLatin1String("1");
    if (relay) {
        address = ui.lookupServerAddress ? ui.lookupServerAddress(args.value(1).trimmed(), args.value(3).trimmed(), args.value(4).trimmed())
                                         : QString();
        if (address.isEmpty()) {
            ui.message(QStringLiteral("没有找到远程服务器，请让公司服务器先到柯岚舍服务器上注册！"), 0);
            return false;
        }
    }
    address = address.trimmed();
    if (IsIPAddress(address))
        dm.setServerAddress(address);
    else
        dm.setServerHost(address);
    // The message names what could not be reached (server, port and why).
    QString why;
    try {
        dm.openConnection();
    } catch (const UserError& e) {
        why = e.message();
    }
    if (!dm.connected()) {
        ui.message(QStringLiteral("连接失败，传入的服务器名有误！") + (why.isEmpty() ? QString() : u'\n' + why), 1);
        return false;
    }
    try {
        dm.call(u"ConnectDB", {QStringLiteral("ComputerName"), QStringLiteral("IP Address")});
    } catch (const UserError& e) {
        ui.message(QStringLiteral("连接数据库失败！%1错误信息： %2 ").arg(QStringLiteral("\n"), e.message()), 0);
        return false;
    }
    dm.call(u"ChangeDB", {args.value(6)}); // a refusal reaches the program's error message

    // The client's session vouches for the operator with a one-time token;
    // without it the operator of the command line would be taken on trust.
    const QString token = relay ? QString() : args.value(4);
    if (!dm.call(u"RedeemReportToken", {token}).result.toBool()) {
        ui.message(QStringLiteral("报表程序不能登录：登录凭证无效或已过期，请重新登录。"), 1);
        return false;
    }
    client::LoginValues& login = dm.login();
    login.CurrentAccountSetName = args.value(5);
    login.CurrentDbName = args.value(6);
    login.LoginDateText = args.value(9);
    login.LoginDate = QDate::fromString(args.value(9), QStringLiteral("yyyy-MM-dd"));
    if (!login.LoginDate.isValid())
        throw UserError(QStringLiteral("传入的登录日期“%1”不是有效的日期。").arg(args.value(9)));
    login.LoginOperatorName = args.value(7);
    login.LoginOperatorId = args.value(8);
    // The caches of the log-in, the text library read anew each time (the
    // report program keeps no cache file of it) and first: the button types
    // and interface texts take their captions from it.
    dm.LoadStringLibrary(client::TdmClient::LibraryCache::None);
    dm.LoadBasicTypeAttrs();
    dm.LoadButtonTypes();
    dm.LoadUITexts();
    dm.LoadBillStyleNames();
    dm.LoadModuleKind();
    return true;
}

LoginPeriod loginPeriodOf(client::TdmClient& dm)
{
    LoginPeriod p;
    const QDate date = dm.login().LoginDate;
    if (!date.isValid()) {
        p.problem = QStringLiteral("没有登录日期，不能确定报表的会计期间。");
        return p;
    }
    const QString dateText = date.toString(QStringLiteral("yyyy-MM-dd"));
    bool ok = false;
    p.year = dm.ReadSysValueCW(QStringLiteral("CurrentYear")).trimmed().toInt(&ok);
    if (!ok)
        p.year = date.year();
    const int period = dm.GetPeriodOfDate(dateText);
    QString begin, end;
    // The period's dates must hold the log-in date: the look-up answers
    // period 1 for a date outside the year's calendar.
    if (period < 1 || !dm.GetPeriodDates(period, begin, end) || dateText < begin.left(10) || dateText > end.left(10)) {
        p.problem = QStringLiteral("登录日期 %1 不在 %2 年的会计期间内，报表不能按登录期间计算。").arg(dateText).arg(p.year);
        return p;
    }
    p.period = period;
    return p;
}

} // namespace ledra::report
