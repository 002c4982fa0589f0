#include "server/net/VornListener.h"

#include <QtCore/QThread>

namespace ledra::server {

VornListener::VornListener(SessionContext context, QObject* parent)
    : QTcpServer(parent), m_context(std::move(context))
{
}

VornListener::~VornListener()
{
    stopAll();
}

void VornListener::incomingConnection(qintptr socketDescriptor)
{
    auto* thread = new QThread;
    auto* session = new TVornServer(m_context, socketDescriptor);
    session->moveToThread(thread);
    connect(thread, &QThread::started, session, &TVornServer::start);
    connect(session, &TVornServer::finished, thread, &QThread::quit);
    // finished is emitted on the session's own thread as it ends: the session
    // (and its database connection) is destroyed there.
    connect(thread, &QThread::finished, session, [session] { delete session; }, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this] {
        m_threads.removeIf([](const QPointer<QThread>& t) { return t.isNull() || t->isFinished(); });
    });
    m_threads.append(thread);
    thread->start();
}

void VornListener::stopAll()
{
    close();
    for (const QPointer<QThread>& t : m_threads) {
        if (!t)
            continue;
        t->quit();
        t->wait(10000);
    }
    m_threads.clear();
}

} // namespace ledra::server
