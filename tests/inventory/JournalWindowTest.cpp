// The journals offscreen against a real server holding the demonstration
// business, on both engines: the customer journal lists the customers'
// posted bills grouped by customer with a "小计" each and one "合计",
// against a sum of the bill headers written here; the supplier journal
// only the suppliers' bills; the columns each mode leaves out; a journal
// without rows says so once.
#include "bills/BillFixture.h"

#include "common/grid/ColumnKindCatalogue.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmWaterAccount.h"

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class JournalWindow : public BillTest {
protected:
    // Our own sum of the posted bills' amounts of a side in the range.
    double posted(bool customers, const QString& partner = {})
    {
        QString sql = QStringLiteral(
                          "SELECT COALESCE(SUM(DJJE), 0) FROM sd_lead WHERE Draft = 2 AND dcid <> '' AND Date BETWEEN '2000-01-01' "
                          "AND '2099-12-31' AND billstyle %1 IN (6, 28, 34, 161, 66, 99)")
                          .arg(customers ? QStringLiteral("NOT") : QString());
        if (!partner.isEmpty())
            sql += QStringLiteral(" AND dcid = '%1'").arg(partner);
        return sqlValue(sql).toDouble() / 10000;
    }
    static void wide(inventory::TfrmWaterAccount& w)
    {
        w.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
        w.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    }
};

TEST_P(JournalWindow, TheCustomerJournalGroupsTheCustomersBillsWithASubtotalEachAndOneTotal)
{
    const int label = grid::KindOfCaption(u"日期"), amount = grid::KindOfCaption(u"金额");
    for (const bool customers : {true, false}) {
        SCOPED_TRACE(customers ? "customers" : "suppliers");
        inventory::TfrmWaterAccount w(dm(), customers ? u'C' : u'S');
        wide(w);
        messages.shown.clear();
        ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        int totals = 0, subtotals = 0;
        double subtotalSum = 0, total = 0;
        QString group;
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const QString text = m.GetDataCell(label, r).trimmed();
            if (text == u"合计") {
                ++totals;
                total = m.GetDataCell(amount, r).toDouble();
            } else if (text == u"小计") {
                ++subtotals;
                subtotalSum += m.GetDataCell(amount, r).toDouble();
            }
        }
        ASSERT_GT(subtotals, 0) << "the demonstration business has bills on both sides";
        EXPECT_EQ(totals, 1);
        EXPECT_NEAR(total, posted(customers), 0.005);
        EXPECT_NEAR(subtotalSum, total, 0.005);
        EXPECT_FALSE(messages.contains(u"系统没有查询到数据，请检查您的查询条件。"));
        EXPECT_FALSE(w.GrdMain->FieldListAll().join(u',').contains(u"单位全名"));
    }
}

TEST_P(JournalWindow, EachModeLeavesOutItsOwnColumnAndAnEmptyJournalSaysSo)
{
    const struct {
        QChar mode;
        const char16_t* missing;
    } cases[] = {{u'E', u"经办人"}, {u'K', u"仓库全名"}, {u'D', u"部门全名"}};
    for (const auto& c : cases) {
        const QStringList shown = inventory::journalColumns(c.mode).shown;
        EXPECT_FALSE(shown.join(u',').contains(QString::fromUtf16(c.missing))) << QString(c.mode).toStdString();
        EXPECT_TRUE(shown.join(u',').contains(u"单位全名"));
    }
    inventory::TfrmWaterAccount w(dm(), u'K');
    w.Conditions.set(btDateBegin, QStringLiteral("1990-01-01"));
    w.Conditions.set(btDateEnd, QStringLiteral("1990-01-31"));
    messages.shown.clear();
    ASSERT_GE(w.Query(), 0);
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), 0);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.contains(u"系统没有查询到数据，请检查您的查询条件。"));
}

INSTANTIATE_TEST_SUITE_P(Engines, JournalWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
