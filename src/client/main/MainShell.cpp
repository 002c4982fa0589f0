/*
 * Takes the main window's decisions from the server's data and CONFIG.INI and returns plain values
 * for the window to draw. BuildUserMenu() has to fill m_subMenu before MenuItemClick() can find a
 * row in it. afterFirstLogin() sets m_loggedIn, and until then serverTask() does nothing. Other
 * windows are opened by routine name through the dispatcher.
 */
#include "client/main/MainShell.h"

#include "session/ClientStatements.h"
#include "session/TdmClient.h"
#include "session/dispatch/FunctionDispatcher.h"
#include "common/routines/ConfigFile.h"
#include "session/messages/Messages.h"

namespace ledra::client {

MainShell::MainShell(TdmClient& dm, FunctionDispatcher& dispatcher)
    : m_dm(dm)
    , m_dispatcher(dispatcher)
{
}

// Flags 36 (4 + 32) fill only out[1] and out[2]; flag 1 is widened to all four panels. Before the
// account set is opened, the periods get a fixed text and are not asked for.
std::array<std::optional<QString>, 4> MainShell::statusTexts(int flags)
{
    if (flags & sbAll)
        flags |= sbAccountSet | sbJxcPeriod | sbAccPeriod | sbOperator;
    std::array<std::optional<QString>, 4> out;
    const LoginValues& login = m_dm.login();
    if (flags & sbAccountSet)
        out[0] = QStringLiteral("当前账套：") + login.CurrentAccountSetName;
    if (flags & sbOperator)
        out[1] = QStringLiteral("操作员：") + login.LoginOperatorName;
    if (flags & (sbJxcPeriod | sbAccPeriod)) {
        if (m_dm.IsNotIniOver()) {
            if (flags & sbJxcPeriod)
                out[2] = QStringLiteral("进销存期间：未开账");
            if (flags & sbAccPeriod)
                out[3] = QStringLiteral("会计期间：未开账");
        } else {
            if (flags & sbJxcPeriod)
                out[2] = QStringLiteral("进销存期间：%1月").arg(m_dm.GetJxcPeriod());
            if (flags & sbAccPeriod)
                out[3] = QStringLiteral("会计期间：%1月").arg(m_dm.GetAccPeriod());
        }
    }
    return out;
}

// "2 " gives 2 and "abc" throws. The range is not checked: a 7 is returned as it is.
int MainShell::readFaceType() const
{
    const QString text = ReadConfig(m_dm.programFolder(), u"FACETYPE", QStringLiteral("1")).trimmed();
    bool ok = false;
    const int face = text.toInt(&ok);
    if (!ok)
        throw UserError(QStringLiteral("“%1”不是有效的整数。").arg(text));
    return face;
}

// m_subMenu is a member because MenuItemClick() looks its rows up later. The client:: prefix is
// needed, as this method hides the free function of the same name.
QList<MenuNode> MainShell::BuildUserMenu()
{
    m_dm.OpenProcData(QStringLiteral("Suc_HQ_XtCD"), {QStringLiteral("@Ver"), QStringLiteral("@zcID"), QStringLiteral("@nMode")},
                      {QStringLiteral("e"), m_dm.login().LoginOperatorId, 1}, m_execSql);
    m_mainMenu.open(m_execSql.data());
    m_subMenu.open(m_mainMenu.data());
    return client::BuildUserMenu(m_subMenu);
}

MainShell::MostUsed MainShell::mostUsedFunctions()
{
    MostUsed out;
    if (m_dm.IsNotIniOver()) {
        out.hidden = true;
        return out;
    }
    // Runs before the query so that the query sees its effect.
    m_dm.RunSQL(QString::fromUtf16(stmt::MostUsedFunctionsClearHidden));
    ClientDataSet rows(QStringLiteral("cdsMostUsed"));
    m_dm.OpenSQLData(QString::fromUtf16(stmt::MostUsedFunctions), rows);
    const ClientField caption = rows.fieldByName(u"caption");
    const ClientField number = rows.fieldByName(u"Fuc_no");
    for (rows.first(); !rows.eof(); rows.next())
        out.items.append({caption.asString(), int(number.asInteger())});
    return out;
}

int MainShell::MenuItemClick(int fucNo)
{
    // A filter left on the rows could hide the clicked number from the look-up.
    m_subMenu.clearFilter();
    const QString caption = MenuClickCaption(m_subMenu, fucNo);
    if (caption.isEmpty())
        return 0;
    return m_dispatcher.DispatchFunction(dcFunction, TFunParams{}, caption);
}

void MainShell::afterFirstLogin()
{
    m_dispatcher.runRoutine(QStringLiteral("ShowIniConfig"), {0});
    if (m_dm.ReadSysValue(QStringLiteral("iniover")) != u"1")
        m_dm.WriteSysValue(QStringLiteral("mendatabase"), QStringLiteral("isServer"));
    // Set last: if a step above throws, the server task stays off.
    m_loggedIn = true;
}

void MainShell::welcomeAndWarnings()
{
    const QString folder = m_dm.programFolder();
    // Once the account set is opened the value becomes 1, so the test below no longer shows the
    // welcome window. Until then a missing key counts as 0 and shows it.
    if (!m_dm.IsNotIniOver())
        WriteConfig(folder, u"SHOWWELCOME", QStringLiteral("1"));
    if (ReadConfig(folder, u"SHOWWELCOME", QStringLiteral("0")) == u"0")
        m_dispatcher.runRoutine(QStringLiteral("ShowWelcome"), {});
    if (m_dm.SysOption(80) && m_dm.IsFunctionOn(QStringLiteral("报警簿")))
        m_dispatcher.runRoutine(QStringLiteral("ShowWarnList"), {1});
}

// Without a connection there is nothing to watch, so the answer is true.
bool MainShell::connectionWatch()
{
    if (!m_dm.connected() || m_dm.busy()) // a call that waits shows the connection is there
        return true;
    try {
        m_dm.call(u"Refresh");
        return true;
    } catch (const std::exception&) {
        forms::SystemMessageBox(QStringLiteral("服务器已经退出，本系统不能再使用，系统将被强制关闭。\r\n\r\n请启动服务器后重新登录。"),
                                QStringLiteral("错误"), forms::SystemIcon::Error);
        return false;
    }
}

// Skips a tick while another call is running, so the timer does not start a second one inside it.
void MainShell::serverTask()
{
    if (m_loggedIn && !m_dm.busy())
        m_dm.call(u"exectimes", {1});
}

bool MainShell::FormCloseQuery()
{
    const int answer = forms::ShowMsg(QStringLiteral("是否退出泓商管理系统？"), QString(), forms::TMsgKind::mkInformation,
                                      forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
    if (answer != forms::mrOk)
        return false;
    // Reached only after OK; a cancelled question leaves the dispatcher untouched.
    m_dispatcher.leave();
    return true;
}

} // namespace ledra::client
