#include "server/console/ConnectionList.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <gtest/gtest.h>

using ledra::server::ConnectionList;

TEST(ConnectionList, AppliesChangesFromSessionThreadsInArrivalOrder)
{
    ConnectionList list;
    // Sessions post from their own threads; the list changes on its own thread only.
    QThread* session = QThread::create([&] {
        list.postConnected(QStringLiteral("pc-a"), QStringLiteral("10.0.0.1"));
        list.postConnected(QStringLiteral("pc-b"), QStringLiteral("10.0.0.2"));
        list.postConnected(QStringLiteral("pc-a"), QStringLiteral("10.0.0.1"));    // known: refreshed, not added
        list.postDisconnected(QStringLiteral("pc-b"), QStringLiteral("10.0.0.3")); // other address: not this row
        list.postDisconnected(QStringLiteral("pc-b"), QStringLiteral("10.0.0.2"));
        list.postConnected(QStringLiteral("pc-c"), QStringLiteral("10.0.0.3"));
    });
    session->start();
    session->wait();
    delete session;
    EXPECT_TRUE(list.entries().isEmpty()); // nothing applied off the list's thread
    QCoreApplication::processEvents();
    ASSERT_EQ(list.entries().size(), 2);
    EXPECT_EQ(list.entries()[0].computerName, "pc-a");
    EXPECT_EQ(list.entries()[1].computerName, "pc-c");
}
