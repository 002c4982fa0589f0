// The paged dataset of the list grids against a real server: the rows it
// shows are the result's, read page by page, and it never keeps more than
// its bound of pages.
#include "controls/dataset/PagedDataSet.h"
#include "controls/dataset/PagedTableModel.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

class PagedDataSetServer : public testing::TestWithParam<test::TestEngine> {};

QVariantList versionOne()
{
    return {QStringLiteral("Xt_HQ_ALsjlx;1"), QVariantList{QVariantList{QStringLiteral("@Version"), 1}}};
}

} // namespace

TEST_P(PagedDataSetServer, ReadsThePagesItShowsAndKeepsABoundedNumber)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    const QString password = QStringLiteral("初始-Pass 1");
    test::ServerProcess server({GetParam(), false, QStringLiteral("ManagerInitialPassword=%1\n").arg(password)});
    const std::unique_ptr<ServerConnection> c = server.connectToAccountSet();
    ASSERT_EQ(c->call(u"Login", {u"0000000001"_qs, password}).result, QVariant(true));

    // The whole result in one fetch, to compare with.
    c->call(u"OpenProc", versionOne());
    const DataPacket all = c->call(u"AS_GetRecords", {u"pv_sp_Open"_qs, -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                               .result.value<DataPacket>();
    ASSERT_EQ(all.rowCount(), 149);

    c->call(u"OpenProc", versionOne());
    PagedDataSet rows([&](QStringView m, const QVariantList& a) { return c->call(m, a); }, u"pv_sp_Open"_qs, 20, 3);
    rows.open();
    EXPECT_EQ(rows.rowCount(), 149);
    EXPECT_EQ(rows.fields().size(), all.fields().size());
    EXPECT_EQ(rows.pagesRead(), 1);
    // Scrolling down to the end and back: every row as in the whole result,
    // never more than three pages held.
    for (qsizetype r = 0; r < all.rowCount(); ++r) {
        ASSERT_EQ(rows.row(r), all.row(r)) << r;
        EXPECT_LE(rows.keptPages(), 3);
    }
    EXPECT_EQ(rows.pagesRead(), 8);
    for (qsizetype r = all.rowCount() - 1; r >= 0; r -= 7)
        ASSERT_EQ(rows.value(r, 0), all.value(r, 0)) << r;
    EXPECT_LE(rows.keptPages(), 3);
    EXPECT_GT(rows.pagesRead(), 8); // pages let go were read again
    EXPECT_TRUE(rows.value(149, 0).isNull());
    EXPECT_TRUE(rows.value(0, 99).isNull());

    // The grid's model over it.
    c->call(u"OpenProc", versionOne());
    PagedTableModel model(rows);
    model.reload();
    EXPECT_EQ(model.rowCount(), 149);
    EXPECT_EQ(model.columnCount(), all.fieldCount());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), all.fields().at(0).name);
    EXPECT_EQ(model.data(model.index(148, 0)).toString(), all.value(148, 0).toString());
}

INSTANTIATE_TEST_SUITE_P(Engines, PagedDataSetServer, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return info.param == test::TestEngine::Sqlite ? "Sqlite" : "Postgres"; });
