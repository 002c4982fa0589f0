#pragma once
// A relay for the tests: listens on a free loopback port, records every
// request text and answers it as the test says.

#include "common/text/Cp936.h"

#include <QtCore/QList>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ledra::test {

class TestRelay {
public:
    // The answer to a request text; a null string sends nothing (the
    // connection stays open until the client closes it).
    using Answer = std::function<QString(const QString& request)>;

    explicit TestRelay(Answer answer)
        : m_answer(std::move(answer))
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the test relay cannot listen");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QString request = cp936::decode(s->readAll());
                    m_received.append(request);
                    const QString reply = m_answer(request);
                    if (!reply.isNull())
                        s->write(cp936::encode(reply));
                });
            }
        });
    }
    // Always the same answer.
    static Answer replying(QString reply)
    {
        return [reply](const QString&) { return reply; };
    }

    quint16 port() const { return m_server.serverPort(); }
    const QList<QString>& received() const { return m_received; }

private:
    Answer m_answer;
    QTcpServer m_server;
    QList<QString> m_received;
};

} // namespace ledra::test
