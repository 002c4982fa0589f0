// The example query window on the query parent against a real server: it
// opens, writes its entering and leaving to the system log, runs its
// procedure from its date conditions and shows the rows in its grid.
#include "forms/FormsFixture.h"

#include "controls/edits/EmptyDate.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/example/TfrmSysLogQuery.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Each test gets a server of its own, because the checks count the rows of the system log and
// entries from other tests would upset them.
class ExampleQueryWindow : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = test::clientWithEmptySysLog(GetParam());
        // One event in each of three months, so a range within February must select exactly the
        // middle one. They go in after the log was emptied and before a window opens, which makes
        // the window's own entry the fourth.
        test::runOnAccountSet(*client,
                              u"INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) VALUES "
                              "('2024-01-05 10:00:00', 'pc1', '0000000001', '管理员', '打开甲'), "
                              "('2024-02-05 10:00:00', 'pc1', '0000000001', '管理员', '打开乙'), "
                              "('2024-03-05 10:00:00', 'pc2', '0000000001', '管理员', '打开丙')"_qs);
    }
    std::unique_ptr<test::ClientWithServer> client;
    test::ScriptedMessages messages;
};

// Collects the event column in the order of the grid. Data rows are counted from 1, so the loop
// includes DataRowCount itself.
QStringList events(const controls::TGeneralGrid& grid)
{
    QStringList out;
    for (int r = 1; r <= grid.Model().DataRowCount(); ++r)
        out.append(grid.Model().GetDataCell(91, r)); // 摘要: the event
    return out;
}

TEST_P(ExampleQueryWindow, OpensRunsItsProcedureAndLogsEnteringAndLeaving)
{
    // Created without an owner on purpose: the window deletes itself when closed, and the QPointer
    // turns null when that happens.
    auto* window = new example::TfrmSysLogQuery(*client->dm);
    QPointer<example::TfrmSysLogQuery> alive(window);
    window->show();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(window->windowTitle(), u"系统日志");
    // Shown: all events, the one written on entering included.
    QStringList all = events(*window->grdLog);
    // The three inserted events and the entry written on opening. The test stops here if they are
    // not all present, since the following checks rely on their positions.
    ASSERT_EQ(all.size(), 4) << all.join(u',').toStdString();
    EXPECT_EQ(all.mid(0, 3), QStringList({u"打开甲"_qs, u"打开乙"_qs, u"打开丙"_qs}));
    EXPECT_EQ(all.last(), u"进入系统日志查询!");

    window->edtFrom->SetDateStr(u"2024-02-01"_qs);
    window->edtTo->SetDateStr(u"2024-02-28"_qs);
    // The window already ran its procedure when shown; this second run picks up the dates just
    // typed and replaces the rows.
    ASSERT_EQ(window->Query(), 0);
    EXPECT_EQ(events(*window->grdLog), QStringList({u"打开乙"_qs}));
    EXPECT_EQ(window->Conditions.text(btCustom02), u"2024-02-01");

    window->close();
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // pending delete events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "an MDI window frees itself on close";
    test::ClientWithServer& c = *client;
    // The window is gone, so the log is read again directly from the server to find the entry
    // written on leaving.
    client::ClientDataSet rows;
    ASSERT_EQ(c.dm->OpenProcData(u"Jb_HQ_RZ"_qs, {u"@cMode"_qs}, {u"R"_qs}, rows), 0);
    QStringList logged;
    for (rows.first(); !rows.eof(); rows.next())
        logged.append(rows.fieldByName(u"EVENT").asString());
    EXPECT_EQ(logged.last(), u"退出系统日志查询!");
}

TEST_P(ExampleQueryWindow, OpensAsAChildOfTheMdiAreaAndClosesWithIt)
{
    QMdiArea area;
    // The host function keeps a reference to the local area, so it must be removed again before
    // the area goes out of scope.
    forms::setMdiHost([&area](QWidget* w) { area.addSubWindow(w)->show(); });
    area.show();
    auto* window = new example::TfrmSysLogQuery(*client->dm);
    QPointer<example::TfrmSysLogQuery> alive(window);
    forms::ShowMdiChild(window);
    // Must hold before first() is used on the list in the lines below.
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().first()->widget(), window);
    EXPECT_EQ(window->grdLog->Model().DataRowCount(), 4) << "shown in the area, it loaded its rows";
    // Closing the frame has to close the window inside as well, which then writes its leaving
    // entry and deletes itself.
    area.subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // Clears the host, so a window shown later does not reach for the destroyed area.
    forms::setMdiHost({});
    client::ClientDataSet rows;
    ASSERT_EQ(client->dm->OpenProcData(u"Jb_HQ_RZ"_qs, {u"@cMode"_qs}, {u"R"_qs}, rows), 0);
    QString last;
    // Each pass overwrites the text, so after the loop it holds the event of the final row, here
    // the leaving entry.
    for (rows.first(); !rows.eof(); rows.next())
        last = rows.fieldByName(u"EVENT").asString();
    EXPECT_EQ(last, u"退出系统日志查询!");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExampleQueryWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);

} // namespace
