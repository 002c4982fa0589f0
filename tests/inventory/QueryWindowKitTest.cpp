// The query window built from a description, offscreen against a real
// server on both engines: a procedure's refusal shows its code and text and
// the empty answer; a refusal of the conditions runs nothing; the
// bill-changed notice queries the windows that answer its event; the
// row-set filter and the tree walk work without a window.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/base/TfrmQueryWindow.h"
#include "forms/base/core/ConditionProcedures.h"
#include "modules/inventory/StockBalance.h"
#include "session/services/WindowNotices.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class QueryWindowKit : public BillTest {};

// Regression: a refused query left the rows of the query before on screen,
// as if they answered the new conditions.
TEST_P(QueryWindowKit, ARefusalShowsItsCodeAndTextAndNoRows)
{
    forms::TfrmQueryWindow window(dm(), inventory::stockBalanceDescription(dm().login().LoginOperatorId));
    window.SetColumns(inventory::stockBalanceColumns(1, QStringLiteral("库存成本单价"), QString()));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const int rows = window.GrdMain->Model().DataRowCount();
    ASSERT_GT(rows, 0);
    // The consignment stock refuses a store kind it does not know (-1).
    window.ProcName = QStringLiteral("Suc_BB_wstkccx");
    window.Conditions.set(btCustom01, 99);
    window.Conditions.set(btLMode, 1);
    window.Conditions.set(btCMode, 0);
    EXPECT_EQ(window.Query(), -1);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.last().contains(u"(1)")) << messages.all().toStdString();
    EXPECT_EQ(window.GrdMain->Model().DataRowCount(), 0) << "the refusal's answer is no rows, not the " << rows << " before";

    // A refusal of the conditions runs nothing.
    int asked = 0;
    window.ConditionRefusal = [&] {
        ++asked;
        return QStringLiteral("请选择仓库");
    };
    messages.shown.clear();
    EXPECT_EQ(window.Query(), forms::kNotRun);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messages.last(), QStringLiteral("请选择仓库"));
}

TEST_P(QueryWindowKit, TheBillChangedNoticeQueriesTheWindowsThatAnswerItsEvent)
{
    forms::QueryDescription d = inventory::stockBalanceDescription(dm().login().LoginOperatorId);
    d.formName = QStringLiteral("frmKitNoticeTest");
    d.refreshOn = {3};
    forms::TfrmQueryWindow window(dm(), d);
    int queries = 0;
    window.ConditionRefusal = [&] {
        ++queries;
        return QString();
    };
    EXPECT_EQ(forms::WindowNotices::notify(u"FRMKITNOTICETEST", 3), 1); // the name compared without case
    EXPECT_EQ(queries, 1);
    forms::WindowNotices::notify(u"frmKitNoticeTest", 4); // an event it does not answer
    EXPECT_EQ(queries, 1);
}

TEST(QueryKit, FiltersRowsAndWalksTheTree)
{
    DataPacket rows({{QStringLiteral("Qty"), FieldType::Integer}});
    for (int q : {0, 3, 0, 5})
        rows.appendRow({q});
    const DataPacket kept = forms::filteredRows(rows, [](const DataPacket& p, qsizetype r) { return p.value(r, 0).toInt() != 0; });
    ASSERT_EQ(kept.rowCount(), 2);
    EXPECT_EQ(kept.value(1, 0).toInt(), 5);
    EXPECT_EQ(forms::filteredRows(rows, {}).rowCount(), 4);

    forms::TConditions c;
    forms::QueryTree tree(c, btPtype);
    EXPECT_TRUE(tree.atTop()); // an empty slot is the root
    EXPECT_FALSE(tree.up());
    EXPECT_FALSE(tree.down(QStringLiteral("00001"), 0)); // a goods row is no class
    EXPECT_TRUE(tree.down(QStringLiteral("00001"), 3));
    EXPECT_TRUE(tree.down(QStringLiteral("0000100002"), 1));
    EXPECT_TRUE(tree.up());
    EXPECT_EQ(tree.current(), QStringLiteral("00001"));
    EXPECT_TRUE(tree.up());
    EXPECT_TRUE(tree.atTop());
    EXPECT_EQ(c.text(btPtype), QStringLiteral("00000"));
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryWindowKit, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
