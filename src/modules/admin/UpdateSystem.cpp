/*
 * Runs an upgrade or repair on the server in an order set by the mode: a check of the account
 * set's level, a backup, the database step, then the procedure step. Both steps go through
 * runStep, which calls the server and then compares a system value with the expected version.
 * m_success carries the outcome from one stage to the next, and a failure ends the run. Progress
 * and cursor changes are reported through the two callbacks, which may be empty.
 */
#include "modules/admin/UpdateSystem.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QDateTime>

namespace ledra::admin {
namespace {

// The same text is sent to the server as the script name and expected back as the version value.
QString upgradeScript()
{
    return QString::fromLatin1(iface::kUpgradeScript);
}

} // namespace

UpdateSystem::UpdateSystem(client::TdmClient& dm, int mode)
    : m_dm(dm)
    , m_mode(mode)
{
}

QString UpdateSystem::title() const
{
    return m_mode == 4 ? QStringLiteral("账套修复") : QStringLiteral("系统升级");
}

QString UpdateSystem::buttonCaption() const
{
    return m_mode == 4 ? QStringLiteral("开始修复") : QStringLiteral("开始升级");
}

QString UpdateSystem::contents() const
{
    switch (m_mode) {
    case 1:
        return QStringLiteral("升级数据库及存储过程");
    case 2:
        return QStringLiteral("升级数据库");
    case 3:
        return QStringLiteral("升级存储过程");
    // Mode 4 ends up here; its empty text is not seen, as contentsVisible() is false for it.
    default:
        return {};
    }
}

QString UpdateSystem::firstText() const
{
    return m_mode == 4 ? QStringLiteral("您连接的账套可能不正确，您必须进行修复才能正常使用。")
                       : QStringLiteral("您连接的数据库版本可能不正确，您必须进行升级才能正常使用。");
}

QString UpdateSystem::secondText() const
{
    return m_mode == 4 ? QStringLiteral("账套修复需要数分钟时间，这要视您的服务器性能而定。")
                       : QStringLiteral("升级需要数分钟时间，这要视您的服务器性能而定。");
}

QString UpdateSystem::thirdText() const
{
    return QStringLiteral("注意：进行升级以前必须将所有工作站都退出系统。");
}

void UpdateSystem::information(const QString& text) const
{
    forms::SystemMessageBox(text, QStringLiteral("提示"), forms::SystemIcon::Information);
}

bool UpdateSystem::advance()
{
    // The bar stops at 790 of 800: from 789 it still moves, at 790 it does not. The rest is left
    // for the end of the step, which sets the maximum.
    if (!m_stepRunning || m_barPosition >= kBarMaximum - 10)
        return false;
    ++m_barPosition;
    return true;
}

void UpdateSystem::btnOKClick()
{
    // An account set of a later level than this client knows.
    const QString detail = m_dm.ReadSysValue(QStringLiteral("versionnoDetail")).trimmed();
    // This compares text, not numbers. An empty value sorts lowest and lets the run go on.
    if (detail > QLatin1StringView(iface::kUpgradeLevel)) {
        information(QStringLiteral("当前客户端的版本比服务器端版本低，请重新下载安装最新程序。"));
        return;
    }
    // Only the modes with a database step make a backup, and a refused or failed one ends the run
    // before anything is upgraded.
    if ((m_mode == 1 || m_mode == 2) && !backUp())
        return;
    // Set in advance so that modes 3 and 4, which skip the database step, still reach the
    // procedure step. In mode 1 the database step overwrites it, and the procedures follow only if
    // that step passed.
    m_success = true;
    if (m_mode == 1 || m_mode == 2)
        databaseStep();
    if (m_success && m_mode != 2)
        procedureStep();
    if (!m_success)
        return;
    if (m_mode == 4)
        forms::ShowMsg(QStringLiteral("账套修复成功！"), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
    else
        information(QStringLiteral("数据库升级成功！"));
    // Reached only after success. On the earlier returns the flag stays false and the window
    // remains open.
    m_closeRequested = true;
}

bool UpdateSystem::backUp()
{
    const int answer =
        forms::ShowMsg(QStringLiteral(
                           "在进行升级数据以前，系统将自动备份数据，如果升级过程失败，\r请将备份数据恢复出来重新升级！是否继续?"),
                       QStringLiteral("提示"), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
    // Anything but OK, including closing the box, counts as a refusal.
    if (answer != forms::mrOk)
        return false;
    const QString accountSet = m_dm.login().CurrentAccountSetName;
    // The name is "Y", the account set's name and 17 digits of local time down to the millisecond,
    // which makes a clash of two backups unlikely.
    const QString name = u'Y' + accountSet + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    int result = 0;
    {
        // The inner block ends the hourglass before a result message appears, and also if the call
        // raises.
        struct Busy {
            const UpdateSystem* self;
            explicit Busy(const UpdateSystem* s)
                : self(s)
            {
                if (self->onBusy)
                    self->onBusy(true);
            }
            ~Busy()
            {
                if (self->onBusy)
                    self->onBusy(false);
            }
        } busy(this);
        result = m_dm.call(u"BackUpDataBase", {name, accountSet, 0}).args.value(2).toInt();
    }
    // Two codes have their own text; other negative ones are shown as their low 16 bits, so -3
    // appears as 65533.
    if (result == -1)
        information(QStringLiteral("备份文件名已经存在。"));
    else if (result == -2)
        information(QStringLiteral("请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的账套维护。"));
    else if (result < 0)
        information(QStringLiteral("备份账套时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(result & 0xFFFF));
    // Zero and positive results count as a finished backup.
    return result >= 0;
}

QString UpdateSystem::runStep(const QString& valueName, const std::function<bool(const QString&)>& matches,
                              const std::function<QString(const QString&)>& mismatch)
{
    // Cleared before the call, so an exception leaves the step marked as failed.
    m_success = false;
    m_errorText.clear();
    m_barPosition = kBarMinimum;
    m_barVisible = true;
    m_stepRunning = true;
    if (onBusy)
        onBusy(true);
    // The window redraws inside this callback, so the bar's position and visibility must be set
    // before it.
    if (onStep)
        onStep(true);
    // The progress pauses and the cursor comes back on every way out, also
    // when the server call raises (the client's handler reports that).
    struct End {
        // The bar ends at its maximum but stays visible only after success; a failed step hides
        // it. m_success must therefore be decided before this object is destroyed.
        UpdateSystem* self;
        ~End()
        {
            self->m_stepRunning = false;
            if (self->onStep)
                self->onStep(false);
            self->m_barPosition = kBarMaximum;
            self->m_barVisible = self->m_success;
            if (self->onBusy)
                self->onBusy(false);
        }
    };
    QString message;
    {
        // The block ends before the message is returned, so the caller shows it with the progress
        // paused and the cursor restored.
        End end{this};
        const CallResult r = m_dm.call(u"UpdateData", {upgradeScript(), 0, QString()});
        const int result = r.args.value(1).toInt();
        m_errorText = r.args.value(2).toString();
        switch (result) {
        case 0: {
            // Result 0 alone is not success: the value read back now must also pass the caller's
            // test.
            const QString value = m_dm.ReadSysValue(valueName);
            m_success = matches(value);
            if (!m_success)
                message = mismatch(value);
            break;
        }
        case -100:
            message = QStringLiteral("升级的SQL文件cw8519.SQL不存在。");
            break;
        case -101:
            message = QStringLiteral("SQL Server 注册表错误。");
            break;
        case -102:
            message = QStringLiteral("SQL Server 的执行文件（ISQL.EXE）不存在。");
            break;
        case -103:
            message = QStringLiteral("运行SQL Server 文件（ISQL.EXE）失败。");
            break;
        default:
            message = QStringLiteral("升级失败，错误信息：") + m_errorText;
            break;
        }
    }
    return message;
}

void UpdateSystem::procedureStep()
{
    // The version must match exactly here, including upper and lower case, unlike in the database
    // step.
    const QString message = runStep(
        QStringLiteral("Versionno"), [](const QString& v) { return v == upgradeScript(); },
        [](const QString& v) {
            return QStringLiteral(
                       "数据库存储过程升级失败，升级包版本号和当前系统不一致！请检查...   \r    当前版本号：  cw8519\r    升级包版本号: ")
                + v;
        });
    if (!message.isEmpty())
        information(message);
}

void UpdateSystem::databaseStep()
{
    // The caller has set the flag to true, so it is withdrawn before the question; declining then
    // ends the run without a message.
    m_success = false;
    const int answer = forms::ShowMsg(QStringLiteral("您确定要升级数据库吗？"), QStringLiteral("提示"), forms::TMsgKind::mkInformation,
                                      forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel);
    if (answer != forms::mrOk)
        return;
    // In mode 1 the same script is sent here and again in the procedure step; the two differ in
    // the system value they check. Case is ignored for this one, so "ABC1" would match "abc1".
    const QString message = runStep(
        QStringLiteral("DBVersion"), [](const QString& v) { return v.compare(upgradeScript(), Qt::CaseInsensitive) == 0; },
        [](const QString& v) {
            return QStringLiteral(
                       " 数据库升级失败，升级包版本号和当前系统不一致！请检查...\r     当前版本号：  cw8519\r     升级包版本号: ")
                + v.toUpper();
        });
    if (!message.isEmpty())
        information(message);
}

} // namespace ledra::admin
