// A query window whose result is long, against a real server: its list
// grid shows the first page without the rest, scrolls to the end holding a
// bounded number of rows, takes its totals from the server, and reads every
// row (with progress) only where sorting needs them.
#include "forms/FormsFixture.h"

#include "common/format/NumberRead.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/example/TfrmSysLogQuery.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QScrollBar>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kEvents = 100000;
constexpr int kAmountKind = 385; // "金额": shows the log's ID, summed in the total row

class PagedQueryWindow : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = test::clientWithEmptySysLog(GetParam());
        test::runOnAccountSet(*client,
                              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                             "INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) "
                                             "SELECT '2024-01-05 10:00:00', 'pc1', '0000000001', '管理员', 'e' || i FROM n")
                                  .arg(kEvents));
    }

    // The system log window reading in pages, with the ID in a summed column.
    example::TfrmSysLogQuery* pagedWindow()
    {
        auto* window = new example::TfrmSysLogQuery(*client->dm);
        window->QueryInPages = true;
        controls::GeneralGridModel& grid = window->grdLog->Model();
        grid.FieldListAll().append(u"金额"_qs);
        grid.FieldListNameVs().append(u"金额;ID"_qs);
        grid.SetNeedTotalRow(true);
        return window;
    }

    std::unique_ptr<test::ClientWithServer> client;
    test::ScriptedMessages messages;
};

} // namespace

TEST_P(PagedQueryWindow, ShowsTheFirstPageAtOnceScrollsToTheEndWithBoundedRowsAndServerTotals)
{
    std::unique_ptr<example::TfrmSysLogQuery> window(pagedWindow());
    window->show();
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();

    // Every row as one fetch gives them, to compare with (the window's entering is one more).
    client::ClientDataSet all;
    ASSERT_EQ(client->dm->OpenProcData(u"Jb_HQ_RZ"_qs, {u"@cMode"_qs}, {u"R"_qs}, all), 0);
    ASSERT_EQ(all.recordCount(), kEvents + 1);
    QStringList events;
    qint64 idSum = 0;
    qint64 lastId = 0;
    for (all.first(); !all.eof(); all.next()) {
        events.append(all.fieldByName(u"EVENT").asString());
        lastId = all.fieldByName(u"ID").asInteger();
        idSum += lastId;
    }

    controls::TGeneralGrid& grid = *window->grdLog;
    controls::GeneralGridModel& model = grid.Model();
    const int eventColumn = model.ViewColumnOfKind(91);
    const int idColumn = model.ViewColumnOfKind(kAmountKind);
    ASSERT_GE(eventColumn, 0);
    ASSERT_GE(idColumn, 0);
    ASSERT_TRUE(model.Paged());
    ASSERT_TRUE(window->cdsGetRecordSet.paged());
    EXPECT_EQ(window->cdsGetRecordSet.recordCount(), kEvents + 1);
    // The rows, the total row after them; the first rows shown, one page read.
    EXPECT_EQ(model.RowCount(), kEvents + 3);
    EXPECT_EQ(model.TotalRowIndex(), kEvents + 2);
    controls::GeneralGridTableModel& table = grid.TableModel();
    EXPECT_EQ(table.rowCount(), kEvents + 2);
    EXPECT_EQ(table.data(table.index(0, eventColumn), Qt::DisplayRole).toString(), events.first());
    EXPECT_EQ(model.ViewText(30, eventColumn), events.at(29));
    EXPECT_EQ(model.PagesRead(), 1);
    EXPECT_EQ(window->cdsGetRecordSet.pages()->pagesRead(), 1);
    EXPECT_LE(model.HeldRowCount(), window->cdsGetRecordSet.pages()->pageRows());
    // The total row: the server's sum of every row, not of the rows held.
    EXPECT_EQ(qint64(model.GetColumnTotal(kAmountKind)), idSum);
    EXPECT_EQ(model.ViewText(model.TotalRowIndex(), model.TotalCol()), u"合计");
    EXPECT_EQ(model.PagesRead(), 1);

    // Scrolling to the end: the last rows are the result's, and the grid
    // never holds more than its bound of pages.
    QTableView* view = grid.InnerGrid();
    view->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(table.data(table.index(kEvents, eventColumn), Qt::DisplayRole).toString(), events.last());
    const int bound = controls::GeneralGridModel::kDefaultKeptPages * window->cdsGetRecordSet.pages()->pageRows();
    for (int r = 1; r <= kEvents + 1; r += 97) {
        ASSERT_EQ(model.ViewText(r, eventColumn), events.at(r - 1)) << r;
        ASSERT_LE(model.HeldRowCount(), bound) << r;
    }
    EXPECT_EQ(qint64(StrToFloat4(model.ViewText(kEvents + 1, idColumn))), lastId);
    const std::size_t keptOnClient = window->cdsGetRecordSet.pages()->keptBytes();
    EXPECT_LT(keptOnClient, std::size_t(4) * 1024 * 1024) << "a bounded window of rows, not the result";
}

TEST_P(PagedQueryWindow, SortingReadsEveryRowWithProgressThenSortsThemAll)
{
    std::unique_ptr<example::TfrmSysLogQuery> window(pagedWindow());
    window->show();
    controls::TGeneralGrid& grid = *window->grdLog;
    controls::GeneralGridModel& model = grid.Model();
    ASSERT_TRUE(model.Paged());
    std::vector<std::pair<qsizetype, qsizetype>> progress;
    grid.ShowFetchProgress = [&](qsizetype done, qsizetype total) { progress.emplace_back(done, total); };
    const qint64 total = qint64(model.GetColumnTotal(kAmountKind));
    EXPECT_GT(total, qint64(kEvents) * kEvents / 2);

    const int idColumn = model.ViewColumnOfKind(kAmountKind);
    model.SortByColumn(idColumn, 1, controls::GeneralGridModel::kDescending);
    EXPECT_FALSE(model.Paged());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(qsizetype(kEvents + 1), qsizetype(kEvents + 1)));
    EXPECT_GT(progress.size(), 100u) << "a step per page";
    EXPECT_EQ(model.DataRowCount(), kEvents + 1);
    // Sorted by ID downwards: the entering of the window first, then the last event.
    EXPECT_EQ(model.ViewText(1, model.ViewColumnOfKind(91)), u"进入系统日志查询!");
    EXPECT_EQ(model.ViewText(2, model.ViewColumnOfKind(91)), QStringLiteral("e%1").arg(kEvents));
    EXPECT_GT(StrToFloat4(model.ViewText(1, idColumn)), StrToFloat4(model.ViewText(2, idColumn)));
    // The totals the rows give now are the server's.
    EXPECT_EQ(qint64(model.GetColumnTotal(kAmountKind)), total);
}

INSTANTIATE_TEST_SUITE_P(Engines, PagedQueryWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), test::engineName);
