// The overdue receivables offscreen against a real server holding the
// demonstration business, on both engines: of a customer's three sales
// only the open one past its receipt date is listed, by bill and by
// customer; its warning is cancelled through ForceCloseExpireAr, which
// the server grants only with the right of 超期应收款.
#include "receivables/ReceivablesFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/receivables/TfrmCQYSKQuery.h"
#include "receivables/ClerkSession.h"

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kDcode = 97, kTotal = 385, kSettled = 418, kOpen = 389;

class OverdueReceivablesWindow : public ReceivablesTest {};

TEST_P(OverdueReceivablesWindow, OnlyTheOpenSalePastItsDateIsListedAndItsWarningIsCancelledWithTheRight)
{
    const QDate today = dm().login().LoginDate;
    const QString customer = newCustomer(QStringLiteral("超期测试客户"));
    const int overdue = postSale(customer, 80, today, today.addDays(-3));
    const int later = postSale(customer, 60, today, today.addDays(10));
    const int paid = postSale(customer, 40, today, today.addDays(-2));
    ASSERT_GT(overdue, 0);
    ASSERT_GT(later, 0);
    ASSERT_GT(paid, 0);
    // 30.00 received of the overdue one, the third in full.
    ASSERT_GT(postReceipt(customer, today, {{overdue, 30}, {paid, 40}}), 0);

    receivables::TfrmCQYSKQuery w(dm());
    w.Conditions.set(btCType, customer);
    w.SetGrouped(false);
    const auto& m = w.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 1) << messages.all().toStdString();
    EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), overdue);
    EXPECT_NEAR(m.GetDataCell(kTotal, 1).toDouble(), 80, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kOpen, 1).toDouble(), 50, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kSettled, 1).toDouble(), 30, 1e-6);

    // By customer: one row, no bill, and no warning to cancel there.
    w.SetGrouped(true);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kDcode, 1).toInt(), 0);
    EXPECT_NEAR(m.GetDataCell(kOpen, 1).toDouble(), 50, 1e-6);
    messages.shown.clear();
    EXPECT_FALSE(w.CancelWarning());
    EXPECT_EQ(messages.last(), QStringLiteral("只能对单张单据取消报警!"));

    // Another operator's call without the right changes nothing; with it the date goes.
    auto dueDate = [&] { return sqlValue(QStringLiteral("SELECT DJSJ_RQ FROM sd_lead WHERE dcode = :p1"), {overdue}).toString(); };
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(test::callMethod(*clerk, QStringLiteral("ForceCloseExpireAr"), {overdue}).first.isEmpty());
    EXPECT_EQ(dueDate(), day(today.addDays(-3)));

    // The manager in the window, confirming the question.
    w.SetGrouped(false);
    w.GrdMain->Model().SetCurrentRow(1);
    messages.answers = {forms::mrOk};
    messages.shown.clear();
    ASSERT_TRUE(w.CancelWarning()) << messages.all().toStdString();
    EXPECT_EQ(messages.last(), dm().GetServerMessage(1019));
    EXPECT_EQ(dueDate(), QString());
    EXPECT_EQ(m.DataRowCount(), 0) << "queried again: no longer overdue";

    clerk = test::clerkSession(*demo->client->server, GetParam(), {3258});
    ASSERT_TRUE(clerk);
    const auto granted = test::callMethod(*clerk, QStringLiteral("ForceCloseExpireAr"), {later});
    EXPECT_TRUE(granted.first.isEmpty()) << granted.first.toStdString();
    EXPECT_TRUE(granted.second.toBool());
}

INSTANTIATE_TEST_SUITE_P(Engines, OverdueReceivablesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
