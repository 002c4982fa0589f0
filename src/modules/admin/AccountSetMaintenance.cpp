/*
 * Creates and deletes account sets on the server for their dialogs. Each btnOkClick() checks the
 * fields, makes one call, shows the outcome itself and returns true only on success, which tells
 * the dialog whether it is done. A failed creation also records in m_focus where the input should
 * go next.
 */
#include "modules/admin/AccountSetMaintenance.h"

#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "protocol/client/ServerConnection.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

namespace ledra::admin {
namespace {

// The dialogs' messages carry their own captions ("错误", "创建账套", "提示").
void message(const QString& text, const QString& caption)
{
    forms::ShowMsg(text, caption, forms::TMsgKind::mkCustom, forms::TMsgButton::mbtOK);
}

} // namespace

// Returns the reason a name is refused, or an empty text. The blank test comes first because
// front() needs a character. In the pattern the leading "-" stands for itself, not for a range.
// "2账套" and "a.b" are refused, "账套2" passes.
QString accountSetNameRefusal(const QString& name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("账套名称不能为空。");
    if (t.front().isDigit() || t.contains(QRegularExpression(QStringLiteral("[-+*/.]"))))
        return QStringLiteral("账套名称有误，请按说明重新录入。");
    return {};
}

// -1 and -2 are compared whole, before the mask makes 65535 and 65534 of them. Other results carry
// the database's error number in the low 16 bits: -62435 becomes 3101, the set in use.
QString CreateAccountSet::resultMessage(int result, const QString& name)
{
    switch (result) {
    case -1:
        return QStringLiteral("管理员密码不对,创建账套失败!");
    case -2:
        return QStringLiteral("请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的创建账套。");
    default:
        break;
    }
    const int code = result & 0xFFFF;
    switch (code) {
    case 170:
        return QStringLiteral("创建账套失败，不能使用数字开头的字符串作为数据库名称！");
    case 3101:
        return QStringLiteral("创建账套失败，数据库中可能已存在名为\"%1\"的账套，并且正在使用，请重新命名后再试一次！").arg(name);
    case 3108:
        return QStringLiteral("创建账套失败，不能使用master作为数据库名称！");
    case 3141:
    case 3142:
        return QStringLiteral("创建账套失败，数据库中可能已存在名为\"%1\"的账套，请重新命名后再试一次！").arg(name);
    case 3147:
        return QStringLiteral("创建账套失败，不能使用tempdb作为数据库名称！");
    case 3624:
        return QStringLiteral("创建账套失败，您使用的不是SQL SERVER 2000数据库，不能新建账套！");
    default:
        return QStringLiteral("创建账套时发生未知错误，错误号：%1, 请与开发商联系解决！").arg(code);
    }
}

// The focus is set after the message has been shown.
void CreateAccountSet::error(const QString& text, Focus focus)
{
    message(text, QStringLiteral("错误"));
    m_focus = focus;
}

bool CreateAccountSet::btnOkClick()
{
    if (const QString refusal = accountSetNameRefusal(name); !refusal.isEmpty()) {
        error(refusal, Focus::Name);
        return false;
    }
    if (adminPassword.isEmpty()) {
        error(QStringLiteral("请输入账套管理员的密码。"), Focus::Password);
        return false;
    }
    // The same trimmed form that accountSetNameRefusal() has checked is sent and quoted in
    // messages. The password is sent as typed, since blanks may belong to it.
    const QString typed = name.trimmed();
    int result = 0;
    {
        if (onBusy)
            onBusy(true);
        // Runs on each way out of this block, also on the return after an error, so a busy display
        // never stays on. The block ends before the result is judged, so the messages below appear
        // with it switched off.
        const auto idle = qScopeGuard([this] {
            if (onBusy)
                onBusy(false);
        });
        try {
            result = m_dm.call(u"CreateZT", {adminLogin.trimmed(), adminPassword, typed, QString(), 0}).args.value(5).toInt();
        } catch (const UserError& e) {
            // The server's refusal (no administrator password set, too many
            // attempts) or a lost connection: said in the dialog, which stays.
            error(e.message(), Focus::Name);
            return false;
        }
    }
    if (result >= 0) {
        message(QStringLiteral("创建账套成功!"), QStringLiteral("创建账套"));
        return true;
    }
    // After a wrong administrator password the focus goes to Cancel, after other failures back to
    // the name.
    error(resultMessage(result, typed), result == -1 ? Focus::Cancel : Focus::Name);
    return false;
}

QString DeleteAccountSet::tipText() const
{
    return QStringLiteral("删除账套：") + m_name
        + QStringLiteral(
               "\r\n\r\n账套被删除之后不能再恢复，您确定要删除吗？\r\n\r\n您必须具有账套管理员的权限才能删除。\r\n请输入账号和密码：");
}

// Requires an administrator account, then asks the server to delete the set by its id, not by the
// name shown in tipText(). Only 0 means deleted here, unlike the creation, where any result from 0
// up is a success.
bool DeleteAccountSet::btnOkClick()
{
    if (login.trimmed().isEmpty()) {
        message(QStringLiteral("管理员账号不能为空！"), QStringLiteral("错误"));
        return false;
    }
    int result = 0;
    try {
        result = m_dm.call(u"DeleteZT", {login.trimmed(), password, m_id}).args.value(3).toInt();
    } catch (const UserError& e) {
        // The server's refusal (no administrator password set, too many
        // attempts) or a lost connection is worth reading.
        message(e.message(), QStringLiteral("错误"));
        return false;
    }
    if (result == -1) {
        message(QStringLiteral("管理员密码不对,删除账套失败!"), QStringLiteral("错误"));
        return false;
    }
    if (result == 0) {
        message(QStringLiteral("删除账套成功!"), QStringLiteral("提示"));
        return true;
    }
    return false;
}

} // namespace ledra::admin
