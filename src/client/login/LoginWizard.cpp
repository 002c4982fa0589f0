/*
 * Runs the log-in dialogue step by step, with m_tag falling from 3 (server) through 2 (account
 * set) and 1 (date) to 0 (operator and password) as btnNextClick finishes each step. The steps
 * share one TdmClient, whose login values they fill and whose connection they replace. A session
 * that was already open is set aside in m_saved at construction; it is dropped on acceptance and
 * put back on cancel or destruction. A step that fails can be tried again, but too many failed
 * log-ins cancel the wizard.
 */
#include "client/login/LoginWizard.h"

#include "session/TdmClient.h"
#include "session/DataModuleServices.h"
#include "session/services/SharedLookups.h"
#include "common/format/FileRoutines.h"
#include "common/routines/ConfigFile.h"
#include "session/messages/Messages.h"
#include "protocol/client/ServerConnection.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QThread>

namespace ledra::client {
namespace {

using forms::SystemIcon;

// The relay server written when the IPVELTO section is missing; nothing in
// the client reads it.
constexpr QStringView kDefaultRelayAddress = u"127.0.0.1";
// Account sets with an older detail version are backed up and upgraded before they open; newer
// ones are refused.
const QLatin1StringView kCurrentDetailVersion(iface::kUpgradeLevel);
constexpr int kDataRows = 5;

void systemBox(const QString& text, const QString& caption, SystemIcon icon)
{
    forms::SystemMessageBox(text, caption, icon);
}

void information(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

} // namespace

bool IsIPAddressText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit() && c != u'.')
            return false;
    return text.count(u'.') == 3;
}

// Notes where the client stands before a step can change it. The connection is set aside only when
// an account set was open and the connection is alive; with a name but no live connection,
// btnCancelClick has to find the way back by server and database name.
LoginWizard::LoginWizard(TdmClient& dm, RoutineRunner runner, int terminateOnCancel)
    : m_dm(dm)
    , m_runner(std::move(runner))
    , m_terminateOnCancel(terminateOnCancel)
    , m_date(QDate::currentDate())
{
    m_grid.setFixedCols(0);
    m_grid.setFixedRows(1);
    m_grid.setColCount(4);
    m_grid.setRowCount(kDataRows + 1);
    m_grid.setOptions(m_grid.options() | controls::GridOption::goRowSelect | controls::GridOption::goColSizing);
    m_grid.setCell(0, 0, QStringLiteral("编号"));
    m_grid.setCell(1, 0, QStringLiteral("账套名称"));
    m_grid.setColWidth(0, 56);
    m_grid.setColWidth(1, 199);
    m_grid.setColWidth(2, -1);
    m_grid.setColWidth(3, -1);
    m_grid.setRow(1);
    m_grid.setCol(0);

    m_serverText = ReadConfig(dm.programFolder(), u"REMOTESERVER");
    dm.login().TextVersion = 1;
    m_previousDbName = dm.login().CurrentDbName;
    m_previousAccountSetName = dm.login().CurrentAccountSetName;
    m_previousServer = currentServer();
    if (!m_previousDbName.isEmpty() && dm.connected())
        m_saved = dm.takeConnection();
}

LoginWizard::~LoginWizard()
{
    // Ended without OK and without its cancel (an exception on the way):
    // the session the client had comes back all the same.
    if (m_saved && m_outcome != Outcome::Accepted) {
        m_dm.restoreConnection(std::move(m_saved));
        m_dm.login().CurrentDbName = m_previousDbName;
        m_dm.login().CurrentAccountSetName = m_previousAccountSetName;
    }
}

void LoginWizard::disconnectCurrent()
{
    if (m_dm.connected())
        m_dm.call(u"DisConnect", {m_dm.clientId(), GetComputerNameStr(), GetLocalIP()});
}

// The session set aside is not needed any more: it leaves the server.
void LoginWizard::dropSaved()
{
    if (!m_saved)
        return;
    try {
        m_saved.connection->call(u"DisConnect", {m_dm.clientId(), GetComputerNameStr(), GetLocalIP()});
    } catch (const std::exception&) {
        // It may have gone already; it is closed either way.
    }
    m_saved.connection->close();
    // An empty m_saved is what tells the destructor and btnCancelClick that there is nothing to
    // put back.
    m_saved = {};
}

QString LoginWizard::currentServer() const
{
    return m_dm.serverAddress().isEmpty() ? m_dm.serverHost() : m_dm.serverAddress();
}

void LoginWizard::setBusy(bool on)
{
    m_busy = on;
    if (onBusy)
        onBusy(on);
}

void LoginWizard::end(Outcome outcome)
{
    m_outcome = outcome;
}

// ---- opening and closing ---------------------------------------------------------------

void LoginWizard::FormShow()
{
    const QString folder = m_dm.programFolder();
    const QString moduleNo = ReadConfig(folder, u"MODULENO");
    if (!moduleNo.isEmpty()) {
        m_dm.login().ModuleNo = moduleNo.trimmed().toInt();
    } else {
        WriteConfig(folder, u"MODULENO", QStringLiteral("1"));
        m_dm.login().ModuleNo = 1;
    }
    // Defaults are written only when the whole section is absent, so settings in an existing
    // section stay as they are.
    if (!ConfigSectionExists(folder, u"IPVELTO")) {
        WriteConfigValue(folder, u"IPVELTO", u"USEIPVELTO", QStringLiteral("0"));
        WriteConfigValue(folder, u"IPVELTO", u"REMOTESERVERIP", kDefaultRelayAddress.toString());
        WriteConfigValue(folder, u"IPVELTO", u"REMOTESERVERALIAS", QString());
    }
}

void LoginWizard::FormClose()
{
    WriteConfig(m_dm.programFolder(), u"MODULENO", QStringLiteral("1"));
    m_dm.login().ModuleNo = 1;
}

// ---- the steps ----------------------------------------------------------------------------

// The server closes a connection that has not logged in after a minute
// without a call: a wizard left open connects again before its next step,
// to the database it had reached, without the user noticing. A failure is
// left to the step's own call, which reports it.
void LoginWizard::reconnectIfClosed()
{
    // Refresh serves as a probe. Success or an answer with an error proves the connection is
    // there; only a ConnectionError falls through to the second block. Its handler must stay ahead
    // of the general one, which would otherwise catch it and return.
    try {
        m_dm.call(u"Refresh");
        return;
    } catch (const ConnectionError&) {
    } catch (const std::exception&) {
        return; // answered: the connection is there
    }
    try {
        m_dm.closeConnection();
        m_dm.openConnection();
        m_dm.call(u"ConnectDB", {GetComputerNameStr(), GetLocalIP()});
        // On the account set step nothing has been chosen yet, and CurrentDbName may still name
        // the database of the earlier session, so that step goes back to master. Later steps
        // return to the database that SelectAccountSet stored.
        const QString database = m_tag == stepAccountSet ? QString() : m_dm.login().CurrentDbName;
        m_dm.call(u"ChangeDB", {database.isEmpty() ? QStringLiteral("master") : database});
    } catch (const std::exception&) {
    }
}

void LoginWizard::btnNextClick()
{
    m_errorVisible = false;
    if (m_tag != stepServer)
        reconnectIfClosed();
    // The tag moves only after a step's work has succeeded, so an exception from a call leaves the
    // wizard on the same step.
    switch (m_tag) {
    case stepServer: {
        const QString text = m_serverText.trimmed();
        LoginValues& login = m_dm.login();
        login.LoginServerName = text;
        login.LoginConnectMode = QStringLiteral("0");
        login.LoginRelayIP.clear();
        login.LoginRelayAlias.clear();
        if (ConnectServer(text)) {
            m_errorCaption = QStringLiteral("打开账套出错，请同管理员联系。");
            m_tag = stepAccountSet;
        } else {
            m_errorVisible = true;
            if (m_runner)
                m_runner(QStringLiteral("ShowHelp"), {QStringLiteral("FAQ/连接服务器失败的处理方法")}, QString());
        }
        break;
    }
    case stepAccountSet:
        if (SelectAccountSetRow())
            m_tag = stepDate;
        break;
    case stepDate:
        LoadOperators();
        m_nextCaption = QStringLiteral("完成&F");
        m_tag = stepOperator;
        break;
    case stepOperator:
        // Counted before the check, whatever the check fails on: an empty name or a busy server
        // costs a try just as a wrong password does. From 103 the value goes to 102, 101 and then
        // 100, the first one below 101.
        --m_attempts;
        if (CheckPassword()) {
            LoginValues& login = m_dm.login();
            login.LoginDate = m_date;
            login.LoginDateText = m_date.toString(QStringLiteral("yyyy-MM-dd"));
            // Both loads come before the outcome is set: if one throws, the wizard is still open
            // and the saved session can still be put back. That session is dropped last, once
            // nothing needs it as a way back.
            m_dm.LoadKeySubjects();
            m_dm.LoadFunctionTable();
            end(Outcome::Accepted);
            dropSaved();
        } else if (m_attempts < 101) {
            // The third failure ends the wizard; what it changed on the way
            // (the database, the caches) goes back as for a cancel.
            btnCancelClick();
        }
        break;
    default:
        break;
    }
}

// Goes from a closed connection to a filled account set list. The failures it catches are shown to
// the user before it returns false, and a refused ConnectDB or version closes the connection
// again.
bool LoginWizard::ConnectServer(const QString& serverText)
{
    m_dm.closeConnection();
    QThread::msleep(100);
    const QString text = serverText.trimmed();
    if (IsIPAddressText(text))
        m_dm.setServerAddress(text);
    else
        m_dm.setServerHost(text);

    const QString connectFailed = QStringLiteral("连接失败，请确认输入正确的服务器名！");
    setBusy(true);
    try {
        m_dm.openConnection();
    } catch (const std::exception& e) {
        setBusy(false);
        // The reason follows the message: a refused connection, an unknown
        // name, a server whose certificate changed.
        const auto* user = dynamic_cast<const UserError*>(&e);
        const auto* connection = dynamic_cast<const ConnectionError*>(&e);
        // The name is blamed only when the name is what failed; a right name
        // with no server behind the port says so instead.
        const bool nameFailed = !connection || connection->reason() == ConnectionError::Reason::HostNotFound;
        systemBox((nameFailed ? connectFailed : QStringLiteral("连接失败！")) + QStringLiteral("\n\n")
                      + (user ? user->message() : QString::fromUtf8(e.what())),
                  QStringLiteral("提示"), SystemIcon::Error);
        return false;
    }
    // Saved as soon as the connection opens, ahead of the ConnectDB and version checks, so the
    // next wizard offers this server even if one of those checks fails.
    WriteConfig(m_dm.programFolder(), u"REMOTESERVER", text);
    if (!m_dm.connected()) {
        setBusy(false);
        systemBox(connectFailed, QStringLiteral("提示"), SystemIcon::Error);
        return false;
    }
    try {
        m_dm.call(u"ConnectDB", {GetComputerNameStr(), GetLocalIP()});
    } catch (const std::exception& e) {
        setBusy(false);
        const auto* user = dynamic_cast<const UserError*>(&e);
        systemBox(QStringLiteral("连接数据库失败！%1错误信息： %2 ")
                      .arg(QStringLiteral("\n"), user ? user->message() : QString::fromUtf8(e.what())),
                  QStringLiteral("提示"), SystemIcon::Warning);
        m_dm.closeConnection();
        return false;
    }
    m_dm.call(u"ChangeDB", {QStringLiteral("master")});
    // The empty argument is a place for the answer: the call hands its arguments back and the
    // version is read from position 0. BackUpDataBase works the same way with position 2.
    const QString version = m_dm.call(u"GetServerVersion", {QVariant()}).args.value(0).toString();
    setBusy(false);
    if (version != QLatin1StringView(iface::kServerVersion)) {
        systemBox(QStringLiteral("连接的服务器程序的版本不一致，请重新安装服务器！"), QStringLiteral("提示"), SystemIcon::Warning);
        m_dm.closeConnection();
        return false;
    }
    ListAccountSets();
    return true;
}

void LoginWizard::ListAccountSets()
{
    m_dm.call(u"GetZT", {QVariant()});
    ClientDataSet rows(QStringLiteral("cdsZt"));
    m_dm.OpenProcNoParams(QStringLiteral("cwb_get_zt;1"), rows);
    const int records = rows.recordCount();
    // The heading takes one row. With 3 account sets the grid has max(4, 6) = 6 rows, and rows 4
    // and 5 are blanked below; with 8 it has 9 and nothing is left to blank.
    m_grid.setRowCount(std::max(records + 1, kDataRows + 1));
    int r = 1;
    const ClientField name = rows.fieldByName(u"wh_mc");
    const ClientField db = rows.fieldByName(u"DBNAME");
    const ClientField order = rows.fieldByName(u"ORDER");
    for (rows.first(); !rows.eof(); rows.next(), ++r) {
        m_grid.setCell(0, r, QString::number(r));
        m_grid.setCell(1, r, name.asString());
        m_grid.setCell(2, r, db.asString());
        m_grid.setCell(3, r, QString::number(order.asInteger()));
    }
    // Clears what an earlier, longer list may have left, so a deleted account set cannot be picked
    // again.
    for (; r <= kDataRows; ++r)
        m_grid.ClearRow(r);
    m_grid.setRow(1);
}

QString LoginWizard::backupName()
{
    client::DataModuleServices services(m_dm);
    return forms::datedBackupName(services, QDateTime::currentDateTime());
}

// Equal versions open at once, an older one is backed up and then upgraded, a newer one is
// refused. An empty version counts as older. A false return keeps the wizard on this step.
bool LoginWizard::SelectAccountSetRow()
{
    const int row = m_grid.row();
    if (row < 1 || rowNumber(row).isEmpty())
        return false;
    const QString dbName = m_grid.cell(2, row);
    const QString name = m_grid.cell(1, row);
    // The switch comes first because the two values read below are those of the current database.
    // CurrentDbName is not touched until SelectAccountSet, so a refusal leaves it as it was.
    m_dm.call(u"ChangeDB", {u'[' + dbName + u']'});
    if (m_dm.ReadSysValue(QStringLiteral("VERSION2")) != u"8800") {
        systemBox(QStringLiteral("您连接的不是泓商专业版的账套，请选择正确的账套。"), QStringLiteral("错误"), SystemIcon::Warning);
        return false;
    }
    const QString detail = m_dm.ReadSysValue(QStringLiteral("versionnoDetail")).trimmed();
    // Text comparison, character by character from the left, so the order follows the version only
    // among values of equal length.
    if (detail > kCurrentDetailVersion) {
        // Made by a later program: no upgrade can help (the upgrade window
        // would refuse it with this text), so nothing is backed up either.
        information(QStringLiteral("当前客户端的版本比服务器端版本低，请重新下载安装最新程序。"));
        return false;
    }
    if (detail != kCurrentDetailVersion) {
        setBusy(true);
        int result = 0;
        try {
            // The backup must succeed before the upgrade may start. The result comes back in the
            // third argument: -1 and -2 have messages of their own, other negative values are
            // shown by number, and 0 or more goes on.
            result = m_dm.call(u"BackUpDataBase", {backupName(), name, 0}).args.value(2).toInt();
        } catch (const ServerError& e) {
            // The server's refusal, with its text; the account set is not opened.
            setBusy(false);
            forms::ShowMsg(e.message(), QString(), forms::TMsgKind::mkError, forms::TMsgButton::mbtOK);
            return false;
        }
        setBusy(false);
        if (result == -1) {
            information(QStringLiteral("备份文件名已经存在。"));
            return false;
        }
        if (result == -2) {
            information(QStringLiteral("请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的账套维护。"));
            return false;
        }
        if (result < 0) {
            information(
                QStringLiteral("升级前备份账套时发生未知错误，错误号：%1, 请检查磁盘空间是否足够，或与开发商联系解决！").arg(result));
            return false;
        }
        const std::optional<QVariant> upgraded = m_runner ? m_runner(QStringLiteral("RunSystemUpdate"), {3}, QStringLiteral("账套升级"))
                                                          : std::nullopt;
        if (!upgraded || !upgraded->toBool())
            return false;
    }
    SelectAccountSet(dbName, name);
    return true;
}

void LoginWizard::SelectAccountSet(const QString& dbName, const QString& name)
{
    m_dm.call(u"ChangeDB", {dbName});
    m_dm.login().CurrentDbName = dbName;
    m_dm.login().CurrentAccountSetName = name;
    // Raised before the load: if loading stops halfway, btnCancelClick still knows that the
    // earlier account set's caches must be loaded again.
    m_cachesChanged = true;
    m_dm.LoadAccountSetCaches();
}

bool LoginWizard::LoadOperators()
{
    m_operatorItems.clear();
    ClientDataSet rows(QStringLiteral("cdsCzy"));
    m_dm.OpenProcNoParams(QStringLiteral("X_Load_Czy;1"), rows);
    // Sized for all records, though the loop skips id 00000, so entries can stay blank at the end.
    // With 4 records, one of them 00000, the first 3 are filled and the fourth is blank.
    m_operators = QList<TUserLogin>(rows.recordCount());
    qsizetype next = 0;
    const ClientField id = rows.fieldByName(u"zcID");
    const ClientField code = rows.fieldByName(u"eaCode");
    const ClientField name = rows.fieldByName(u"Ewh_mc");
    const ClientField manager = rows.fieldByName(u"IsManager");
    for (rows.first(); !rows.eof(); rows.next()) {
        if (id.asString() == u"00000")
            continue;
        m_operatorItems.append(name.asString());
        m_operators[next++] = {id.asString(), code.asString(), name.asString(), manager.asInteger() == 1};
    }
    m_caption = QStringLiteral("用户密码输入");
    m_operatorText = ReadConfig(m_dm.programFolder(), m_dm.login().CurrentDbName);
    // No operator used here yet (a first log-in): the box offers the first one
    // rather than an empty text the user must open the list to fill.
    if (m_operatorText.trimmed().isEmpty() && !m_operatorItems.isEmpty())
        m_operatorText = m_operatorItems.constFirst();
    return true;
}

bool LoginWizard::CheckPassword()
{
    const QString text = m_operatorText.trimmed();
    const QString caption = QStringLiteral("系统提示");
    // Turned away before the search because the blank entries at the end of m_operators would
    // match empty text.
    if (text.isEmpty()) {
        systemBox(QStringLiteral("用户名称不能为空！"), caption, SystemIcon::Information);
        return false;
    }
    const TUserLogin* chosen = nullptr;
    // Code and name are both accepted, compared exactly, and the first match in list order wins.
    // The pointer leads into m_operators, so the list must not change before its last use below.
    for (const TUserLogin& u : m_operators) {
        if (u.eaCode == text || u.ewh_mc == text) {
            chosen = &u;
            break;
        }
    }
    if (!chosen) {
        systemBox(QStringLiteral("用户名称或编码录入错误！"), caption, SystemIcon::Information);
        return false;
    }
    setBusy(true);
    bool accepted = false;
    try {
        accepted = m_dm.ServerLogin(chosen->zcID, m_password);
    } catch (const ServerError& e) {
        // Not checked: too soon after other attempts, or the server is busy checking others.
        setBusy(false);
        systemBox(e.message(), caption, SystemIcon::Information);
        return false;
    }
    setBusy(false);
    if (!accepted) {
        systemBox(QStringLiteral("用户密码录入错误！"), caption, SystemIcon::Information);
        return false;
    }
    LoginValues& login = m_dm.login();
    login.LoginOperatorId = chosen->zcID;
    login.LoginOperatorName = chosen->ewh_mc;
    login.LoginOperatorCode = chosen->eaCode;
    login.LoginOperatorIsManager = chosen->IsManager;
    // While the operator's own password is still due the log-in does not count: the id is emptied
    // again and the typed name is not remembered.
    if (!SetOwnPasswordWhenDue()) {
        login.LoginOperatorId.clear();
        return false;
    }
    WriteConfig(m_dm.programFolder(), m_dm.login().CurrentDbName, text);
    return true;
}

// Someone else gave the operator the password he used (he is new, or his
// password was cleared): the server lets the session do nothing before he
// sets his own, so the change of password comes first.
bool LoginWizard::SetOwnPasswordWhenDue()
{
    const QString caption = QStringLiteral("系统提示");
    try {
        if (m_dm.ExecProc(QStringLiteral("X_HQ_PassDue"), {}, {}) != 1)
            return true;
    } catch (const UserError& e) {
        systemBox(e.message(), caption, SystemIcon::Information);
        return false;
    }
    systemBox(QStringLiteral("您的密码是别人为您设置的，请先设置您自己的新密码。"), caption, SystemIcon::Information);
    const std::optional<QVariant> changed = m_runner ? m_runner(QStringLiteral("ShowChangePassword"), {}, QStringLiteral("修改口令"))
                                                     : std::nullopt;
    if (changed && changed->toBool())
        return true;
    systemBox(QStringLiteral("没有设置新密码，不能登录。"), caption, SystemIcon::Information);
    return false;
}

// ---- the other buttons ------------------------------------------------------------------------

void LoginWizard::btnCreateClick()
{
    if (ReadConfig(m_dm.programFolder(), u"WindowsSecurity").toUpper() == u"TRUE") {
        systemBox(QStringLiteral("使用Sa登录中间件才可以创建账套！"), QStringLiteral("系统提示"), SystemIcon::Information);
        return;
    }
    try {
        if (m_runner)
            m_runner(QStringLiteral("ShowCreateAccountSet"), {}, QStringLiteral("创建账套"));
        ListAccountSets();
        m_errorVisible = false;
    } catch (const std::exception&) {
        m_errorCaption = QStringLiteral("创建账套出错，请同管理员联系。");
        m_errorVisible = true;
    }
}

void LoginWizard::btnDeleteClick()
{
    m_errorVisible = false;
    const int row = m_grid.row();
    if (row < 1 || rowNumber(row).isEmpty())
        return;
    try {
        // SQL Server refuses to drop a database that is in use, and an earlier selection may have
        // left this connection on the very one to be deleted.
        m_dm.call(u"ChangeDB", {QStringLiteral("master")});
        if (m_runner)
            m_runner(QStringLiteral("ShowDeleteAccountSet"), {m_grid.cell(3, row).toInt(), m_grid.cell(1, row)},
                     QStringLiteral("删除账套"));
        ListAccountSets();
    } catch (const std::exception&) {
        m_errorCaption = QStringLiteral("删除账套出错，请与管理员联系。");
        m_errorVisible = true;
    }
}

// Takes one of three ways: a saved session is put back; a client that had lost its connection
// returns by server and database name; a first log-in just disconnects.
void LoginWizard::btnCancelClick()
{
    LoginValues& login = m_dm.login();
    login.CurrentDbName = m_previousDbName;
    // Recorded before any call to the server, because the calls below can throw and the wizard
    // must count as cancelled even then.
    end(Outcome::Cancelled);
    if (m_saved) {
        // The wizard's own connection leaves; the one set aside comes back,
        // still on its account set and logged in.
        try {
            disconnectCurrent();
        } catch (const std::exception&) {
            // It is closed either way.
        }
        m_dm.restoreConnection(std::move(m_saved));
        m_saved = {};
        login.CurrentAccountSetName = m_previousAccountSetName;
        try {
            // The caches belong to the account set, so they are loaded again only if
            // SelectAccountSet set out to replace them. Otherwise Refresh checks that the restored
            // connection still works.
            if (m_cachesChanged)
                m_dm.LoadAccountSetCaches();
            else
                m_dm.call(u"Refresh");
        } catch (const std::exception&) {
            throw UserError(QStringLiteral("数据库连接失败,请退出系统重新登陆。"));
        }
        return;
    }
    if (!m_previousDbName.isEmpty()) {
        // Logged in before, but the connection was gone: back by name.
        try {
            // A wizard that never left the server skips the reconnect and only changes the
            // database.
            if (currentServer() != m_previousServer)
                ConnectServer(m_previousServer);
            m_dm.call(u"ChangeDB", {u'[' + m_previousDbName + u']'});
            login.CurrentAccountSetName = m_previousAccountSetName;
        } catch (const std::exception&) {
            throw UserError(QStringLiteral("数据库连接失败,请退出系统重新登陆。"));
        }
    }
    disconnectCurrent();
}

void LoginWizard::btnHelpClick()
{
    if (m_runner)
        m_runner(QStringLiteral("ShowHelp"), {QStringLiteral("系统安装/如何登录账套")}, QString());
}

// The row count includes the heading, so with 6 rows the digits 1 to 5 are taken. A blank row can
// be selected too; SelectAccountSetRow then refuses it.
bool LoginWizard::gridDigit(int digit)
{
    if (digit < 1 || digit > 9 || digit >= m_grid.rowCount())
        return false;
    m_grid.setRow(digit);
    return true;
}

} // namespace ledra::client
