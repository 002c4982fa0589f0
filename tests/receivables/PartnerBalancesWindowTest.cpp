// Receivables by customer offscreen against a real server holding the
// demonstration business, on both engines: a class of three customers with
// their sales and a receipt of the day, each row's opening, increase,
// decrease and closing balance, the part above the credit limit, the class
// row the sum of its customers, the zero filter, the list, and the credit
// limit stored through the window with its refusals and its right.
#include "receivables/ReceivablesFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/ReportBillTypes.h"
#include "modules/receivables/TfrmARAPQuery.h"
#include "controls/edits/Buttons.h"
#include "receivables/ClerkSession.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QComboBox>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kOpening = 389, kUp = 419, kDown = 420, kClosing = 421, kLimit = 385, kExcess = 394;

class PartnerBalancesWindow : public ReceivablesTest {
protected:
    // The row of the id: {opening, increase, decrease, closing, limit, excess} as texts of 2 decimals ('' empty).
    static QStringList rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id) {
                QStringList out;
                for (int kind : {kOpening, kUp, kDown, kClosing, kLimit, kExcess}) {
                    const QString t = m.GetDataCell(kind, r).trimmed();
                    out.append(t.isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2));
                }
                return out;
            }
        return {};
    }
    static int rowCountOf(const controls::GeneralGridModel& m) { return m.DataRowCount(); }
};

TEST_P(PartnerBalancesWindow, CustomersOfAClassWithTheirBalancesAndTheirCreditExcess)
{
    const QDate today = dm().login().LoginDate;
    const QString group = newPartnerClass(QStringLiteral("账款测试类"));
    const QString over = newCustomer(QStringLiteral("超额客户"), 100, group);
    const QString within = newCustomer(QStringLiteral("额度内客户"), 500, group);
    const QString idle = newCustomer(QStringLiteral("无往来客户"), 0, group);
    // Regression: the customers' query listed the suppliers too.
    const QString supplier = newCustomer(QStringLiteral("同类供应商"), 0, group);
    sql(QStringLiteral("UPDATE ction SET if_KH = 0 WHERE dataid = '%1'").arg(supplier));
    // 150.00 and 40.00 sold to the first, 20.00 received of it; 30.00 sold to the second.
    const int first = postSale(over, 150, today);
    ASSERT_GT(first, 0);
    ASSERT_GT(postSale(over, 40, today), 0);
    ASSERT_GT(postReceipt(over, today, {{first, 20}}), 0);
    ASSERT_GT(postSale(within, 30, today), 0);

    receivables::TfrmARAPQuery w(dm(), u'C');
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    w.Conditions.set(btBtype, group);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    ASSERT_EQ(rowCountOf(m), 3);
    EXPECT_EQ(rowOf(m, over), (QStringList{"0.00", "190.00", "20.00", "170.00", "100.00", "70.00"}));
    EXPECT_EQ(rowOf(m, within), (QStringList{"0.00", "30.00", "0.00", "30.00", "500.00", ""}));
    EXPECT_EQ(rowOf(m, idle), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00", ""}));
    // The closing balance is the server's current receivable of each.
    EXPECT_NEAR(receivableAt(over, day(today)), 170, 1e-6);
    EXPECT_TRUE(w.tbtReturn->isEnabled());
    EXPECT_TRUE(rowOf(m, supplier).isEmpty()) << "a supplier is no customer";
    {
        receivables::TfrmARAPQuery payables(dm(), u'S');
        payables.Conditions.set(btDateBegin, day(today));
        payables.Conditions.set(btDateEnd, day(today));
        payables.Conditions.set(btBtype, group);
        ASSERT_GE(payables.Query(), 0) << messages.all().toStdString();
        ASSERT_EQ(rowCountOf(payables.GrdMain->Model()), 1);
        EXPECT_FALSE(rowOf(payables.GrdMain->Model(), supplier).isEmpty());
    }

    // A closing balance of 0 filtered out, then only those.
    w.SetZeroFilter(1);
    EXPECT_EQ(rowCountOf(m), 2);
    EXPECT_TRUE(rowOf(m, idle).isEmpty());
    w.SetZeroFilter(2);
    ASSERT_EQ(rowCountOf(m), 1);
    EXPECT_FALSE(rowOf(m, idle).isEmpty());
    w.SetZeroFilter(0);

    // One level up: the class row sums its customers.
    ASSERT_TRUE(w.WalkUp());
    EXPECT_EQ(rowOf(m, group).mid(0, 4), (QStringList{"0.00", "220.00", "20.00", "200.00"}));
    // The list of all partners holds the customers, not the class.
    w.ShowList(true);
    EXPECT_TRUE(w.listMode());
    EXPECT_FALSE(rowOf(m, over).isEmpty());
    EXPECT_TRUE(rowOf(m, group).isEmpty());
    EXPECT_EQ(w.Conditions.text(btBtype), QStringLiteral("00000")) << "the tree stays at its level";
}

TEST_P(PartnerBalancesWindow, TheCreditLimitIsStoredRoundedRefusedBelowZeroOrOnAClassAndNeedsTheRight)
{
    const QString group = newPartnerClass(QStringLiteral("额度测试类"));
    const QString customer = newCustomer(QStringLiteral("额度客户"), 0, group);
    receivables::TfrmARAPQuery w(dm(), u'C');
    const QDate today = dm().login().LoginDate;
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    w.Conditions.set(btBtype, group);
    ASSERT_GE(w.Query(), 0);
    auto& m = w.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 1);
    m.SetCurrentRow(1);
    QString answer;
    w.AskText = [&](const QString&, const QString&, const QString&) { return std::optional<QString>(answer); };
    auto limit = [&] { return sqlValue(QStringLiteral("SELECT SK_LMT FROM ction WHERE dataid = :p1"), {customer}).toLongLong(); };

    answer = QStringLiteral("12.346");
    ASSERT_TRUE(w.EditCreditLimit()) << messages.all().toStdString();
    EXPECT_EQ(limit(), 123500);
    answer = QStringLiteral("-1");
    messages.shown.clear();
    EXPECT_FALSE(w.EditCreditLimit());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2149));
    EXPECT_EQ(limit(), 123500);
    answer = QString();
    ASSERT_TRUE(w.EditCreditLimit());
    EXPECT_EQ(limit(), 0) << "a blank entry stores 0";

    // The server refuses a class and a negative limit itself, and an operator without the function's right.
    auto store = [&](ServerConnection& c, const QString& id, double value) {
        return test::runProcedure(c, QStringLiteral("Suc_ysyf_LMT;1"),
                                  {{QStringLiteral("@szdcid"), id}, {QStringLiteral("@IsClient"), 1}, {QStringLiteral("@dTotal"), value}});
    };
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(store(*clerk, customer, 9).first.isEmpty()) << "refused without the right of 应收账款查询";
    EXPECT_EQ(limit(), 0);
    clerk = test::clerkSession(*demo->client->server, GetParam(), {3253});
    ASSERT_TRUE(clerk);
    EXPECT_EQ(store(*clerk, group, 10), (std::pair<QString, int>{QString(), -2118}));
    EXPECT_EQ(store(*clerk, customer, -5), (std::pair<QString, int>{QString(), -2149}));
    EXPECT_EQ(store(*clerk, customer, 9), (std::pair<QString, int>{QString(), 0}));
    EXPECT_EQ(limit(), 90000);
}

// The increase and decrease count the bill types of the report's set
// (4 the receivables, "单据配置" through 自定义2): the receipt left out lowers
// nothing and the closing balance stays the customer's receivable; the
// payables' set is another.
TEST_P(PartnerBalancesWindow, TheRangeCountsTheBillTypesOfTheReportSet)
{
    const auto restore = qScopeGuard(
        [&] { sql(QStringLiteral("UPDATE J_billstyle_day SET visible = 1 WHERE dataid IN ('00004', '00005')")); });
    const QDate today = dm().login().LoginDate;
    const QString group = newPartnerClass(QStringLiteral("单据配置测试类"));
    const QString customer = newCustomer(QStringLiteral("单据配置客户"), 0, group);
    const int sale = postSale(customer, 150, today);
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    ASSERT_GT(postReceipt(customer, today, {{sale, 20}}), 0) << messages.all().toStdString();
    receivables::TfrmARAPQuery w(dm(), u'C');
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    w.Conditions.set(btBtype, group);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    EXPECT_EQ(rowOf(m, customer).mid(0, 4), (QStringList{"0.00", "150.00", "20.00", "130.00"}));
    QList<int> reports;
    w.editBillTypes = [&](int report) {
        reports.append(report);
        inventory::ReportBillTypes set(dm(), u'E', report);
        set.Load();
        ASSERT_TRUE(set.Toggle(set.RowOf(4)));
    };
    w.btnBillFilterClick();
    EXPECT_EQ(rowOf(m, customer).mid(0, 4), (QStringList{"-20.00", "150.00", "0.00", "130.00"}));
    EXPECT_EQ(w.Conditions.text(btBtype), group) << "the same view again";
    // The suppliers' window asks the payables' set, which still counts the receipt's type.
    receivables::TfrmARAPQuery p(dm(), u'S');
    p.editBillTypes = w.editBillTypes;
    p.btnBillFilterClick();
    EXPECT_EQ(reports, (QList<int>{4, 5}));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT visible FROM J_billstyle_day WHERE dataid = '00004' AND billstyle = 4")).toInt(), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT visible FROM J_billstyle_day WHERE dataid = '00005' AND billstyle = 4")).toInt(), 0);
}

// The closing balance at an end before the customer's last bill: the
// receivable kept now less what was booked after the end.
TEST_P(PartnerBalancesWindow, TheClosingBalanceLeavesOutTheBillsAfterTheEnd)
{
    const QDate today = dm().login().LoginDate;
    const QString group = newPartnerClass(QStringLiteral("期末测试类"));
    const QString customer = newCustomer(QStringLiteral("期末客户"), 0, group);
    ASSERT_GT(postSale(customer, 150, today), 0) << messages.all().toStdString();
    ASSERT_GT(postSale(customer, 40, today.addDays(1)), 0) << messages.all().toStdString();
    receivables::TfrmARAPQuery w(dm(), u'C');
    w.Conditions.set(btBtype, group);
    const auto& m = w.GrdMain->Model();
    for (const auto& [end, closing] : {std::pair{today, "150.00"}, std::pair{today.addDays(1), "190.00"}}) {
        SCOPED_TRACE(day(end).toStdString());
        w.Conditions.set(btDateBegin, day(today));
        w.Conditions.set(btDateEnd, day(end));
        ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
        EXPECT_EQ(rowOf(m, customer).value(3), QString::fromLatin1(closing));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerBalancesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
