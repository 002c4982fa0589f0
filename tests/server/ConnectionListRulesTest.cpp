/*
 * These tests pin how a ConnectionList merges, refreshes and removes client rows, and how a
 * ConnectionListModel shows those rows as a table. They call connected() and disconnected()
 * directly on the test's thread, so each effect can be checked at once without an event loop. The
 * model is built on a reference to the list and is read through index() and headerData() as a view
 * would read it.
 */
#include "server/console/ConnectionList.h"
#include "server/console/ConnectionListModel.h"

#include <gtest/gtest.h>

using ledra::server::ConnectionList;
using ledra::server::ConnectionListModel;

namespace {

// Leaves the login time out, because it depends on the clock and could not be compared with fixed
// text.
QStringList rows(const ConnectionList& list)
{
    QStringList out;
    for (const auto& e : list.entries())
        out.append(e.computerName + u'/' + e.ipAddress);
    return out;
}

} // namespace

TEST(ConnectionList, ASecondConnectionOfTheSameMachineOrAddressOnlyRefreshesItsRow)
{
    ConnectionList list;
    list.connected(QStringLiteral("pc-a"), QStringLiteral("10.0.0.1"));
    const QDateTime first = list.entries().front().loginTime;
    list.connected(QStringLiteral("pc-a"), QStringLiteral("10.0.0.9"));        // same machine, other address
    list.connected(QStringLiteral("pc-z"), QStringLiteral("10.0.0.1"));        // other machine behind the same address
    list.connected(QStringLiteral("pc-b"), QStringLiteral("::ffff:10.0.0.2")); // an IPv4 client of a dual-stack listener
    list.connected(QStringLiteral("pc-b2"), QStringLiteral("10.0.0.2"));
    // Five calls leave two rows. A match on either name or address is enough, the row keeps the
    // name and address it was first given, and the mapped IPv6 form is stored as plain IPv4, which
    // is why pc-b2 finds pc-b's row.
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("pc-a/10.0.0.1"), QStringLiteral("pc-b/10.0.0.2")}));
    EXPECT_GE(list.entries().front().loginTime, first);
}

TEST(ConnectionList, RemovingARowMovesTheRowsBelowUpAndAnUnknownClientChangesNothing)
{
    ConnectionList list;
    for (int i = 1; i <= 4; ++i)
        list.connected(QStringLiteral("pc-%1").arg(i), QStringLiteral("10.0.0.%1").arg(i));
    int changes = 0;
    // Counts the signal, so that a call which matches no row is shown to be silent as well as
    // harmless.
    QObject::connect(&list, &ConnectionList::changed, [&] { ++changes; });

    list.disconnected(QStringLiteral("pc-5"), QStringLiteral("10.0.0.5"));
    list.disconnected(QStringLiteral("pc-2"), QStringLiteral("10.0.0.3")); // name and address must both match
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list.entries().size(), 4);

    list.disconnected(QStringLiteral("pc-2"), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(rows(list), (QStringList{QStringLiteral("pc-1/10.0.0.1"), QStringLiteral("pc-3/10.0.0.3"), QStringLiteral("pc-4/10.0.0.4")}));

    ConnectionListModel model(list);
    EXPECT_EQ(model.index(1, 0).data().toString(), "pc-3");
    EXPECT_EQ(model.index(2, 1).data().toString(), "10.0.0.4");
    EXPECT_FALSE(model.index(3, 0).data().isValid()); // the freed row is empty
}

TEST(ConnectionListModel, ShowsAtLeastFourteenRowsAndGrowsBeyondThem)
{
    ConnectionList list;
    ConnectionListModel model(list);
    EXPECT_EQ(model.rowCount(), 14);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "机器名");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "IP地址");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "登录时间");
    for (int i = 1; i <= 16; ++i)
        list.connected(QStringLiteral("pc-%1").arg(i), QStringLiteral("10.0.1.%1").arg(i));
    // The model was built while the list was empty, so the count must follow the live list: 14 is
    // a minimum, and 16 clients give 16 rows.
    EXPECT_EQ(model.rowCount(), 16);
    const QString time = model.index(15, 2).data().toString();
    EXPECT_EQ(time, list.entries().at(15).loginTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // An invalid time would format as empty text on both sides of the comparison above; the
    // length, 10 for the date, 1 for the space and 8 for the time, rules that out.
    EXPECT_EQ(time.size(), 19);
}
