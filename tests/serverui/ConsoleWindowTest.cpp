/*
 * Drives the server's main window through its connection grid, start-up, closing and address
 * label. Each test builds the window with make(), after writing any config it needs. Clients reach
 * the grid through the shared connection list: a post made on another thread shows once this
 * thread's event loop has run. Message boxes land in the recorder's list, so a failure can be
 * checked without anyone clicking.
 */
#include "ServerUiTestSupport.h"

#include "server/console/ConnectionList.h"
#include "server/relay/RelayRegistration.h"
#include "server/ui/TfrmMain.h"

#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

using namespace ledra;
using namespace ledra::server;

namespace {

class ConsoleWindow : public test::WindowTest {
protected:
    // The grid's text of a row: machine name, IP address, time.
    QStringList gridRow(int row) const
    {
        // Reads the model's display text and not the painted view; a row without a client gives
        // one empty string per column.
        const QAbstractItemModel* m = window->connectionGrid()->model();
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out.append(m->index(row, c).data().toString());
        return out;
    }
    // Not done in the fixture's constructor, so that a test can write its config first. The
    // recorder has to be set before startUp(), which may report a failure.
    void make()
    {
        window = std::make_unique<TfrmMain>(connections, relay);
        window->setShowMessage(recorder());
    }

    // The list and the relay are declared before the window built from them, so they are destroyed
    // after it.
    ConnectionList connections;
    RelayRegistration relay;
    std::unique_ptr<TfrmMain> window;
};

} // namespace

TEST_F(ConsoleWindow, TheGridShowsTheClientsTheSessionsReport)
{
    make();
    QTableView* grid = window->connectionGrid();
    EXPECT_EQ(grid->objectName(), "grdConnectList");
    EXPECT_EQ(grid->model()->rowCount(), 14);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    const int widths[] = {76, 138, 129};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    // Sessions post from their own threads; the window changes on its own.
    QThread* session = QThread::create([&] {
        for (int i = 1; i <= 4; ++i)
            connections.postConnected(QStringLiteral("pc-%1").arg(i), QStringLiteral("10.0.0.%1").arg(i));
        connections.postConnected(QStringLiteral("pc-1"), QStringLiteral("10.0.0.99")); // the same machine again
    });
    session->start();
    session->wait();
    delete session;
    // wait() has ensured that all five posts were made; running the event loop lets the window
    // take them over. Without it the grid could still be blank.
    QApplication::processEvents();
    EXPECT_EQ(gridRow(0).mid(0, 2), (QStringList{QStringLiteral("pc-1"), QStringLiteral("10.0.0.1")}));
    EXPECT_EQ(gridRow(3).mid(0, 2), (QStringList{QStringLiteral("pc-4"), QStringLiteral("10.0.0.4")}));
    EXPECT_EQ(gridRow(4), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(gridRow(0).at(2), connections.entries().front().loginTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

    // Row 2 of 4 leaves: rows 3 and 4 move up and row 4 is empty.
    window->RemoveConnectionRow(QStringLiteral("pc-2"), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(gridRow(1).at(0), "pc-3");
    EXPECT_EQ(gridRow(2).at(0), "pc-4");
    EXPECT_EQ(gridRow(3), (QStringList{QString(), QString(), QString()}));
}

TEST_F(ConsoleWindow, AutomaticConnectionWithoutAnAddressShowsTheFailure)
{
    // Automatic connection is on but no relay address is given, so start-up has to end in one
    // message with nothing left renewing.
    writeConfig("AUTOCONNECT=1\n");
    make();
    EXPECT_FALSE(window->remoteStateLabel()->isVisibleTo(window.get())); // hidden until a registration was attempted
    window->startUp(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
    EXPECT_EQ(window->windowTitle(), "青橙泓商系列服务器");
    EXPECT_EQ(window->versionLabel()->text(), "Build 8.5.1.9");
    EXPECT_FALSE(window->addressLabel()->text().isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].caption, "提示");
    EXPECT_EQ(messages[0].text, "注册失败，请先连接青橙公司服务器！");
    EXPECT_TRUE(window->remoteStateLabel()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->remoteStateCaption()->isVisibleTo(window.get()));
    EXPECT_EQ(window->remoteStateLabel()->text(), "失败");
    EXPECT_FALSE(relay.renewing());
}

TEST_F(ConsoleWindow, ClosingTheWindowDoesNotEndTheProgram)
{
    make();
    window->show();
    EXPECT_FALSE(window->close()); // refused: hidden to the tray, or minimised where there is none
    // Whether a tray exists depends on the platform the test runs on, so visibility is compared
    // with hasTrayIcon() and not with a fixed value.
    EXPECT_EQ(window->isVisible(), !window->hasTrayIcon());
}

TEST_F(ConsoleWindow, TheAddressLabelShowsWhereTheServerListensWithItsPort)
{
    make();
    window->startUp(QStringLiteral(LEDRA_BINARY_DIR "/bin/Vorn_server"));
    window->setListening(QHostAddress(QStringLiteral("127.0.0.1")), 4711);
    EXPECT_EQ(window->addressLabel()->text(), "127.0.0.1:4711");
    // The fixed-size window grows with the text instead of cutting it.
    EXPECT_GE(window->addressLabel()->width(), window->addressLabel()->sizeHint().width());
}
