/*
 * Builds the text of each relay request and translates the relay's reply into the result text for
 * the same kind of request. The functions keep no state, so the caller has to pass the kind it
 * sent when it maps the reply.
 */
#include "server/relay/RelayProtocol.h"

namespace ledra::server {
namespace {

QString withCredentials(const char* command, const QString& alias, const QString& password)
{
    // For "{#Connect}", alias "branch-00001" and password "pw" this gives
    // {#Connect}{#N}branch-00001{##N}{#P}pw{##P}.
    return QString::fromLatin1(command) + QStringLiteral("{#N}") + alias + QStringLiteral("{##N}{#P}") + password + QStringLiteral("{##P}");
}

} // namespace

QString relayRequestText(RelayRequest kind, const QString& alias, const QString& password)
{
    switch (kind) {
    case RelayRequest::Reg:
        return withCredentials("{#Connect}", alias, password);
    case RelayRequest::UnReg:
        return withCredentials("{#Disconnect}", alias, password);
    case RelayRequest::Get:
        return withCredentials("{#GetServerIP}", alias, password);
    case RelayRequest::Kill:
        return QStringLiteral("{#KillServer}");
    case RelayRequest::Rest:
        return QStringLiteral("{#RestartServer}");
    }
    return {};
}

bool relayRequestExpectsReply(RelayRequest kind)
{
    return kind != RelayRequest::Kill;
}

QString relayResultText(RelayRequest kind, const QString& reply)
{
    switch (kind) {
    case RelayRequest::Reg:
        if (reply == u"{@OK}")
            return QString::fromUtf16(kRelayRegistered);
        if (reply == u"{@ERROR}")
            return QStringLiteral("连接错误");
        if (reply == u"{@REPEAT}")
            return QStringLiteral("服务器别名重复");
        // Any unlisted reply ends here, so an answered registration never has an empty result;
        // RelayRegistration relies on that to tell a refusal from no answer.
        return QStringLiteral("服务器地址不正确");
    case RelayRequest::UnReg:
        if (reply == u"{@OK}")
            return QStringLiteral("断开成功");
        if (reply == u"{@REPEAT}")
            return QStringLiteral("已经断开");
        if (reply == u"{@ERROR}")
            return QStringLiteral("断开出错");
        return {};
    case RelayRequest::Get:
        // The error word is compared without braces here, unlike the replies above; anything else
        // is passed on as the address.
        return reply == u"ERROR" ? QString() : reply;
    case RelayRequest::Kill:
    case RelayRequest::Rest:
        return {};
    }
    return {};
}

} // namespace ledra::server
