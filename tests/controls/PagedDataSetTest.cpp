// The paged dataset of the list grids against a real server: the rows it
// shows are the result's, read page by page, and it never keeps more than
// its bound of pages.
#include "controls/dataset/PagedDataSet.h"
#include "controls/dataset/PagedTableModel.h"
#include "controls/grid/GeneralGrid.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

// A server of the test's own with the manager logged in on `c`.
class PagedDataSetServer : public testing::TestWithParam<test::TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        const QString password = QStringLiteral("初始-Pass 1");
        server = std::make_unique<test::ServerProcess>(
            test::ServerProcess::Options{GetParam(), false, QStringLiteral("ManagerInitialPassword=%1\n").arg(password)});
        c = server->connectToAccountSet();
        ASSERT_EQ(c->call(u"Login", {u"0000000001"_qs, password}).result, QVariant(true));
    }
    std::unique_ptr<test::ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
};

QVariantList versionOne()
{
    return {QStringLiteral("Xt_HQ_ALsjlx;1"), QVariantList{QVariantList{QStringLiteral("@Version"), 1}}};
}

} // namespace

TEST_P(PagedDataSetServer, ReadsThePagesItShowsAndKeepsABoundedNumber)
{

    // The whole result in one fetch, to compare with.
    c->call(u"OpenProc", versionOne());
    const DataPacket all =
        c->call(u"AS_GetRecords", {u"pv_sp_Open"_qs, -1, QVariant(), 0, QString(), QVariant(), QVariant()}).result.value<DataPacket>();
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

// The list grid in paged mode shows what it shows with every row loaded:
// each cell of each row, the masked column, the per-row computed column and
// the total row, while holding no more than its bound of pages.
TEST_P(PagedDataSetServer, APagedListGridShowsWhatTheWholeGridShows)
{
    constexpr int kEvents = 230;
    for (int i = 0; i < kEvents; ++i)
        c->call(u"ExecuteProc",
                {u"Jb_HQ_RZ"_qs,
                 QVariantList{QVariantList{u"@cMode"_qs, u"I"_qs}, QVariantList{u"@zdy1"_qs, QStringLiteral("pc-%1").arg(i % 7)},
                              QVariantList{u"@szStrings"_qs, QStringLiteral("事件 %1").arg(i)}},
                 QVariant()});
    const QVariantList listing{u"Jb_HQ_RZ"_qs, QVariantList{QVariantList{u"@cMode"_qs, u"R"_qs}}};
    const auto define = [](GeneralGridModel& g) {
        g.FieldListAll() = {u"行号"_qs, u"职员全名"_qs, u"摘要"_qs, u"备注"_qs, u"金额"_qs, u"税额"_qs, u"单价"_qs};
        g.FieldListNameVs() = {u"职员全名;etion"_qs, u"摘要;EVENT"_qs, u"备注;HOSTNAME"_qs, u"金额;ID"_qs};
        g.FieldListCalc() = {u"税额;金额*2"_qs};
        g.SetNeedTotalRow(true);
        g.MaskKinds({ledra::grid::KindOfCaption(u"备注")}); // as without the right to see it
    };

    c->call(u"OpenProc", listing);
    const DataPacket all =
        c->call(u"AS_GetRecords", {u"pv_sp_Open"_qs, -1, QVariant(), 0, QString(), QVariant(), QVariant()}).result.value<DataPacket>();
    ASSERT_GE(all.rowCount(), kEvents);
    TGeneralGrid whole;
    define(whole.Model());
    whole.LoadFromDataSet(all);
    whole.ApplyFieldList();

    c->call(u"OpenProc", listing);
    auto rows = std::make_shared<PagedDataSet>([&](QStringView m, const QVariantList& a) { return c->call(m, a); }, u"pv_sp_Open"_qs, 20,
                                               2);
    rows->open();
    TGeneralGrid paged;
    define(paged.Model());
    paged.LoadPages(rows, 3);
    paged.ApplyFieldList();
    GeneralGridModel& p = paged.Model();
    const GeneralGridModel& w = whole.Model();
    ASSERT_TRUE(p.Paged());
    ASSERT_EQ(p.RowCount(), w.RowCount());
    ASSERT_EQ(p.TotalRowIndex(), w.TotalRowIndex());
    ASSERT_EQ(p.ColCount(), w.ColCount());
    EXPECT_EQ(p.PagesRead(), 0) << "nothing read before the view asks";
    // Every cell but the computed column's total: the server sums stored
    // fields only, so a paged grid leaves that total empty (never wrong).
    const int computed = p.ViewColumnOfKind(ledra::grid::KindOfCaption(u"税额"));
    for (int r = 0; r < w.RowCount(); ++r) {
        for (int col = 0; col < w.ColCount(); ++col)
            if (r != w.TotalRowIndex() || col != computed) {
                ASSERT_EQ(p.ViewText(r, col), w.ViewText(r, col)) << r << "," << col;
            }
        ASSERT_LE(p.HeldRowCount(), 3 * 20) << r;
    }
    // Going down read every page once.
    EXPECT_EQ(p.PagesRead(), int((all.rowCount() + 19) / 20));
    EXPECT_TRUE(p.ViewText(p.TotalRowIndex(), computed).isEmpty());
    EXPECT_FALSE(w.ViewText(w.TotalRowIndex(), computed).isEmpty());
    const int masked = ledra::grid::KindOfCaption(u"备注");
    EXPECT_EQ(p.ViewText(1, p.ViewColumnOfKind(masked)), u"****");
    EXPECT_TRUE(p.GetDataCell(masked, 1).isEmpty()) << "a masked column is emptied in every page read";
    // The server's total of the stored column is the rows' total.
    const int amount = ledra::grid::KindOfCaption(u"金额");
    double idSum = 0;
    for (qsizetype r = 0; r < all.rowCount(); ++r)
        idSum += double(all.value(r, all.fieldIndex(u"ID")).toLongLong());
    EXPECT_EQ(p.GetColumnTotal(amount), idSum);
    EXPECT_EQ(w.GetColumnTotal(amount), idSum);
    EXPECT_EQ(p.GetCell(ledra::grid::KindOfCaption(u"摘要"), 2), all.value(1, all.fieldIndex(u"EVENT")).toString());
    EXPECT_EQ(p.DataRowOf(p.TotalRowIndex()), -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PagedDataSetServer, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return info.param == test::TestEngine::Sqlite ? "Sqlite" : "Postgres"; });
