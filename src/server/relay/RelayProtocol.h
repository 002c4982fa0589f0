#pragma once

#include <QtCore/QString>

namespace ledra::server {

// The relay (directory) server's text protocol: one TCP connection per
// request to port 2828, one text sent and, for the requests that expect one,
// the first text that arrives as the reply. Texts are in code page 936.
inline constexpr quint16 kRelayPort = 2828;

enum class RelayRequest {
    Reg,   // register the alias and password with this server's address
    UnReg, // remove the registration
    Get,   // ask for the address registered under the alias
    Kill,  // stop the relay (no reply)
    Rest,  // restart the relay (one reply, not interpreted)
};

// The text sent for the request.
QString relayRequestText(RelayRequest kind, const QString& alias, const QString& password);
// False for Kill, which ends as soon as its text is sent.
bool relayRequestExpectsReply(RelayRequest kind);
// The result of a request for the reply read (empty where the table has none).
QString relayResultText(RelayRequest kind, const QString& reply);

// The result of a registration that the relay accepted.
inline constexpr char16_t kRelayRegistered[] = u"连接成功";

} // namespace ledra::server
