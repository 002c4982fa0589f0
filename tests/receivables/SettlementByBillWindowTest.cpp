// Settlement by bill offscreen against a real server holding the
// demonstration business, on both engines: a receipt settling one sale in
// full and part of another; each bill's due, returned, settled and open
// amounts, the filter of bills not settled in full, and the settlements
// and returns unfolded under the bills.
#include "receivables/ReceivablesFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/receivables/AgingBuckets.h"
#include "modules/receivables/TfrmAccountYearAnalysisQuery.h"
#include "modules/receivables/TfrmBalanceQuery.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

using receivables::SettlementRow;

class SettlementByBillWindow : public ReceivablesTest {
protected:
    static const SettlementRow* billRow(const QList<SettlementRow>& rows, qint64 id)
    {
        for (const SettlementRow& r : rows)
            if (r.kind == SettlementRow::Bill && r.id == id)
                return &r;
        return nullptr;
    }
};

TEST_P(SettlementByBillWindow, AReceiptClosesOneSaleAndPartOfAnother)
{
    const QDate today = dm().login().LoginDate;
    const QString customer = newCustomer(QStringLiteral("按单结算测试客户"));
    const int first = postSale(customer, 100, today);
    const int second = postSale(customer, 80, today);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int receipt = postReceipt(customer, today, {{first, 100}, {second, 30}});
    ASSERT_GT(receipt, 0);

    receivables::TfrmBalanceQuery w(dm(), u'C');
    w.Conditions.set(btCType, customer);
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    ASSERT_GE(w.RunQuery(), 0) << messages.all().toStdString();
    ASSERT_EQ(w.rows().size(), 4) << "two bills, each with its spacer; the receipt settles, it is no bill to settle";
    const SettlementRow* a = billRow(w.rows(), first);
    const SettlementRow* b = billRow(w.rows(), second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a->due, 100);
    EXPECT_EQ(*a->settled, 100);
    EXPECT_EQ(*a->balance, 0);
    EXPECT_EQ(*b->due, 80);
    EXPECT_EQ(*b->settled, 30);
    EXPECT_EQ(*b->balance, 50);
    EXPECT_EQ(*b->returned, 0);

    // Only the bills not settled in full.
    w.chkDisplayNoOver->setChecked(true);
    ASSERT_EQ(w.rows().size(), 2);
    EXPECT_EQ(w.rows()[0].id, second);

    // The receipt unfolded under the second sale, with its part; the grid's row opens the receipt.
    w.GRBtnMoney->setChecked(true);
    ASSERT_EQ(w.rows().size(), 3);
    const SettlementRow& process = w.rows()[1];
    EXPECT_EQ(process.kind, SettlementRow::Process);
    EXPECT_EQ(process.id, receipt);
    EXPECT_EQ(*process.settled, 30);
    EXPECT_TRUE(process.vchName.startsWith(QStringLiteral("  ─ ")));
    const auto& m = w.GrdMain->Model();
    EXPECT_EQ(m.GetDataCell(97, 2).toInt(), receipt);
    EXPECT_NEAR(m.GetDataCell(419, 2).toDouble(), 30, 1e-6);
    EXPECT_NEAR(m.GetDataCell(420, 1).toDouble(), 50, 1e-6);
    // The returns' process: none.
    w.GRBtnPtype->setChecked(true);
    EXPECT_EQ(w.rows().size(), 2);
}

// Regression: the server made no opening rows, so "显示起初的数据" had
// nothing to show and the aging read the bills only. A customer owing 300
// from the books' opening and a sale of 80: the opening shows 300 due and
// open; the aging ages the 300 from the books' start beside the sale.
TEST_P(SettlementByBillWindow, AnOpeningDebtIsListedToSettleAndAged)
{
    const QDate today = dm().login().LoginDate;
    const QString customer = newCustomer(QStringLiteral("期初欠款客户"));
    sql(QStringLiteral("UPDATE ction SET SKTotal00 = 3000000, SKTOTAL = SKTOTAL + 3000000 WHERE dataid = '%1'").arg(customer));
    const int sale = postSale(customer, 80, today);
    ASSERT_GT(sale, 0);

    receivables::TfrmBalanceQuery w(dm(), u'C');
    w.Conditions.set(btCType, customer);
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    ASSERT_GE(w.RunQuery(), 0) << messages.all().toStdString();
    ASSERT_EQ(w.rows().size(), 2) << "without the box: the sale alone";
    w.chkDisplayInit->setChecked(true);
    ASSERT_EQ(w.rows().size(), 4) << "the opening, then the sale";
    const SettlementRow& opening = w.rows()[0];
    EXPECT_EQ(opening.id, 0);
    EXPECT_EQ(opening.billstyle, 0);
    EXPECT_EQ(*opening.due, 300);
    EXPECT_EQ(*opening.settled, 0);
    EXPECT_EQ(*opening.balance, 300);
    EXPECT_EQ(*billRow(w.rows(), sale)->balance, 80);
    w.chkDisplayNoOver->setChecked(true);
    EXPECT_EQ(w.rows().size(), 4) << "the opening is not settled in full";

    // The aging: the opening's 300 in the bucket of its age, the sale's 80 in the first.
    receivables::AgeBuckets buckets = receivables::loadBuckets(dm());
    receivables::AgingConditions asked;
    asked.endDate = day(today);
    asked.ids = {customer};
    asked.names = {QStringLiteral("期初欠款客户")};
    asked.codes = {QStringLiteral("T")};
    for (const receivables::AgeBucket& b : buckets)
        asked.titles << b.title;
    receivables::TfrmAccountYearAnalysisQuery aging(dm());
    ASSERT_TRUE(aging.RunAnalysis(asked)) << messages.all().toStdString();
    const receivables::AgingRow& row = aging.rows()[0];
    EXPECT_DOUBLE_EQ(row.total, 380);
    const QDate booksStart = periodStart();
    const qint64 days = booksStart.isValid() ? booksStart.daysTo(today) + 1 : 1;
    for (int k = 0; k < receivables::kAgeBuckets; ++k) {
        const bool openingHere = days >= buckets[k].first && (buckets[k].last == 0 || days <= buckets[k].last);
        const double expected = (openingHere ? 300 : 0) + (k == 0 ? 80 : 0);
        EXPECT_DOUBLE_EQ(row.amounts[std::size_t(k)], expected) << buckets[k].title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SettlementByBillWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
