// Receivables by employee offscreen against a real server holding the
// demonstration business, on both engines: two employees of a class two
// levels down with their sales, a receipt and an opening, each row's
// opening, increase, decrease and closing checked against the partner
// ledger rows, the part above the credit limit, the class row the sum of
// its employees, the walk down two levels and back by 关闭, the list of a
// class and one employee's partners.
#include "receivables/ReceivablesFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/ReportBillTypes.h"
#include "modules/receivables/TfrmEmployeeARARQuery.h"

#include <QtCore/QScopeGuard>
#include "modules/receivables/TfrmMemo.h"
#include "receivables/ClerkSession.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kOpening = 389, kUp = 419, kDown = 420, kClosing = 421, kExcess = 394;

class EmployeeReceivablesWindow : public ReceivablesTest {
protected:
    // An employee record (a class when it has children) with a credit limit in money.
    void newEmployee(const QString& id, const QString& name, int children, qint64 limit = 0)
    {
        sql(QStringLiteral(
                "INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, XY_MAX_LMT) VALUES ('%1', '%2', %3, %4, 'Z%5', '%6', %7)")
                .arg(id, id.left(id.size() - 5))
                .arg(id.size() / 5 - 1)
                .arg(children)
                .arg(id.right(4), name)
                .arg(limit * 10000));
    }
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        if (IsSkipped())
            return; // no server of the engine: no account set to add to
        // A class of the test's own: the account set lives on across the tests.
        const int n = sqlValue(QStringLiteral("SELECT COUNT(*) FROM etion WHERE Pid = '00000' AND dataid LIKE '00000098%'")).toInt() + 1;
        top = QStringLiteral("00000098%1").arg(n, 2, 10, QChar(u'0'));
        group = top + QStringLiteral("00001");
        first = group + QStringLiteral("00001");
        second = group + QStringLiteral("00002");
        newEmployee(top, QStringLiteral("应收一级类"), 1);
        newEmployee(group, QStringLiteral("应收二级类"), 2);
        newEmployee(first, QStringLiteral("超额职员"), 0, 3000);
        newEmployee(second, QStringLiteral("额度内职员"), 0, 10000);
        dm().LoadAccountSetCaches();
    }
    // The row of the id: {opening, increase, decrease, closing, limit, excess} as texts of 2 decimals ('' empty).
    static QStringList rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        const int limitKind = m.KindOfCaption(u"字符串1");
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id) {
                QStringList out;
                for (int kind : {kOpening, kUp, kDown, kClosing, limitKind, kExcess}) {
                    const QString t = m.GetDataCell(kind, r).trimmed();
                    out.append(t.isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2));
                }
                return out;
            }
        return {};
    }
    static int rowIndexOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    }
    // The employee's receivable read straight from the tables: his openings and his partner ledger rows.
    double ledgerReceivable(const QString& employee)
    {
        const double opening =
            sqlValue(QStringLiteral("SELECT COALESCE(SUM(EskTotal00), 0) FROM Ysyf_ZY WHERE zcid = :p1"), {employee}).toDouble();
        const double moves = sqlValue(QStringLiteral(
                                          "SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE zcid = :p1 AND Side = 'R' AND Kind <> 'O'"),
                                      {employee})
                                 .toDouble();
        return (opening + moves) / 10000;
    }
    // The figures: 200.00 of C1's opening held by the first employee; his
    // sales of 3800.00 to C1 and 1500.00 to C2 and 500.00 received of C1;
    // the second's sale of 700.00 to C2. The first ends at 5000.00 against
    // a limit of 3000.00.
    void postFigures()
    {
        const QDate today = dm().login().LoginDate;
        c1 = newCustomer(QStringLiteral("职员客户一"));
        c2 = newCustomer(QStringLiteral("职员客户二"));
        sql(QStringLiteral("INSERT INTO Ysyf_ZY (zcid, dcid, EskTotal00, EfkTotal00) VALUES ('%1', '%2', 2000000, 0)").arg(first, c1));
        const int sale = postSale(c1, 3800, today, {}, first);
        ASSERT_GT(sale, 0) << messages.all().toStdString();
        ASSERT_GT(postSale(c2, 1500, today, {}, first), 0);
        ASSERT_GT(postReceipt(c1, today, {{sale, 500}}, first), 0) << messages.all().toStdString();
        ASSERT_GT(postSale(c2, 700, today, {}, second), 0);
    }
    // The query window after its dates (today), at the top.
    QPointer<receivables::TfrmEmployeeARARQuery> openQuery()
    {
        const QString today = day(dm().login().LoginDate);
        auto* w = new receivables::TfrmEmployeeARARQuery(dm());
        w->AskDates = [w, today] {
            w->Conditions.set(btDateBegin, today);
            w->Conditions.set(btDateEnd, today);
            return true;
        };
        EXPECT_TRUE(w->AskAndRun()) << messages.all().toStdString();
        return w;
    }
    void enter(receivables::TfrmEmployeeARARQuery& w, const QString& id)
    {
        auto& m = w.GrdMain->Model();
        const int r = rowIndexOf(m, id);
        ASSERT_GT(r, 0) << id.toStdString();
        m.SetCurrentRow(r);
        emit w.GrdMain->OnDblClick();
    }

    QString top, group, first, second;
    QString c1, c2;
};

TEST_P(EmployeeReceivablesWindow, EmployeesOfAClassWithTheirFiguresFromThePartnerLedgerAndTheirCreditExcess)
{
    postFigures();
    QPointer<receivables::TfrmEmployeeARARQuery> w = openQuery();
    enter(*w, top);
    enter(*w, group);
    ASSERT_EQ(w->parentId(), group);
    const auto& m = w->GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 2);
    // 应收金额 = 金额4 + 金额3 - 金额2 is the opening; 5000.00 over 3000.00 gives 2000.00; within the limit shows empty.
    EXPECT_EQ(rowOf(m, first), (QStringList{"200.00", "5300.00", "500.00", "5000.00", "3000.00", "2000.00"}));
    EXPECT_EQ(rowOf(m, second), (QStringList{"0.00", "700.00", "0.00", "700.00", "10000.00", ""}));
    // The closing is what the tables hold for each employee.
    EXPECT_NEAR(ledgerReceivable(first), 5000, 1e-6);
    EXPECT_NEAR(ledgerReceivable(second), 700, 1e-6);
    // The customers' receivables split between the employees' bills (C1 has no opening of its own).
    EXPECT_NEAR(receivableAt(c1, day(dm().login().LoginDate)), 3800 - 500, 1e-6);
    EXPECT_NEAR(receivableAt(c2, day(dm().login().LoginDate)), 1500 + 700, 1e-6);

    // One level up: the class row sums its employees and their limits.
    w->CloseOrLeave();
    EXPECT_EQ(w->parentId(), top);
    EXPECT_EQ(rowOf(m, group), (QStringList{"200.00", "6000.00", "500.00", "5700.00", "13000.00", ""}));

    // The list of the class holds its employees, not the class, with the same figures.
    w->AskListRange = [] { return 2; };
    w->GrdMain->Model().SetCurrentRow(rowIndexOf(m, group));
    QPointer<receivables::TfrmEmployeeQueryList> list = w->ShowList();
    ASSERT_TRUE(list);
    const auto& l = list->GrdMain->Model();
    EXPECT_EQ(l.DataRowCount(), 2);
    EXPECT_EQ(rowOf(l, first), (QStringList{"200.00", "5300.00", "500.00", "5000.00", "3000.00", "2000.00"}));
    EXPECT_EQ(rowIndexOf(l, group), -1);
    // An employee is no class to list.
    w->GrdMain->Model().SetCurrentRow(rowIndexOf(m, group));
    enter(*w, group);
    w->GrdMain->Model().SetCurrentRow(rowIndexOf(m, first));
    messages.shown.clear();
    EXPECT_EQ(w->ShowList(), nullptr);
    EXPECT_EQ(messages.last(), QStringLiteral("只能对一类职员进行列表！"));
    delete list.data();
    delete w.data();
}

TEST_P(EmployeeReceivablesWindow, TwoLevelsDownTwoPressesOfCloseReturnToTheTopAndAThirdCloses)
{
    QPointer<receivables::TfrmEmployeeARARQuery> w = openQuery();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tlbClose->text(), QStringLiteral("关闭"));
    enter(*w, top);
    enter(*w, group);
    EXPECT_EQ(w->depth(), 10);
    EXPECT_EQ(w->tlbClose->text(), QStringLiteral("退出"));
    EXPECT_EQ(w->Conditions.text(btEtype), group);

    // Each press climbs one level: the first-level class, then the top.
    w->CloseOrLeave();
    EXPECT_EQ(w->parentId(), top);
    EXPECT_EQ(w->tlbClose->text(), QStringLiteral("退出"));
    EXPECT_GT(rowIndexOf(w->GrdMain->Model(), group), 0);
    w->CloseOrLeave();
    EXPECT_EQ(w->parentId(), QStringLiteral("00000"));
    EXPECT_EQ(w->depth(), 0);
    EXPECT_EQ(w->tlbClose->text(), QStringLiteral("关闭"));
    EXPECT_GT(rowIndexOf(w->GrdMain->Model(), top), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w) << "still open at the top";
    w->CloseOrLeave();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w) << "the third press closes";
    delete w.data();
}

TEST_P(EmployeeReceivablesWindow, OneEmployeesPartnersWithHisOpeningsAndBalancesAndAClassRefused)
{
    postFigures();
    QPointer<receivables::TfrmEmployeeARARQuery> w = openQuery();
    enter(*w, top);
    enter(*w, group);
    auto& m = w->GrdMain->Model();
    // A class has no partners of its own: the server's message, on the client and on the server.
    w->CloseOrLeave();
    m.SetCurrentRow(rowIndexOf(m, group));
    messages.shown.clear();
    EXPECT_EQ(w->OpenPartners(), nullptr);
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2102));
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_EQ(test::runProcedure(*clerk, QStringLiteral("Suc_ysyf_zylb"), {{QStringLiteral("@szzcid"), group}}),
              (std::pair<QString, int>{QString(), -2102}));

    enter(*w, group);
    m.SetCurrentRow(rowIndexOf(m, first));
    QPointer<receivables::TfrmEmployeeARAPList> partners = w->OpenPartners();
    ASSERT_TRUE(partners);
    EXPECT_EQ(partners->Conditions.text(btEtype), first);
    const auto& p = partners->GrdMain->Model();
    ASSERT_EQ(p.DataRowCount(), 2);
    // {opening receivable, receivable, total} per partner: C1 200 + 3800 - 500, C2 1500.
    auto figures = [&](const QString& partner) {
        const int r = rowIndexOf(p, partner);
        QStringList out;
        if (r < 0)
            return out;
        for (const char16_t* caption : {u"数量1", u"数量2", u"应收金额", u"应付金额", u"金额"})
            out.append(QString::number(p.GetDataCell(p.KindOfCaption(caption), r).trimmed().toDouble(), 'f', 2));
        return out;
    };
    EXPECT_EQ(figures(c1), (QStringList{"200.00", "0.00", "3500.00", "0.00", "3500.00"}));
    EXPECT_EQ(figures(c2), (QStringList{"0.00", "0.00", "1500.00", "0.00", "1500.00"}));
    // Together the employee's closing of the query.
    EXPECT_NEAR(ledgerReceivable(first), 3500 + 1500, 1e-6);
    delete partners.data();
    delete w.data();
}

TEST_P(EmployeeReceivablesWindow, TheEmployeesLedgerShowsTheReceivableOfTheQueryRowThatOpenedItWhileTheQueryIsOpen)
{
    postFigures();
    QPointer<receivables::TfrmEmployeeARARQuery> w = openQuery();
    enter(*w, top);
    enter(*w, group);
    auto& m = w->GrdMain->Model();
    m.SetCurrentRow(rowIndexOf(m, first));
    const QString today = day(dm().login().LoginDate);
    auto ledgerLabel = [&] {
        receivables::TfrmMemo ledger(dm(), receivables::ledgerInputs(dm(), u'J', 0, 0, dm().AccountIdByNo(9), QString()));
        ledger.Conditions.set(btEtype, first);
        ledger.Conditions.set(btDateBegin, today);
        ledger.Conditions.set(btDateEnd, today);
        EXPECT_GE(ledger.RunLedger(), 0) << messages.all().toStdString();
        return ledger.lblOpening->text();
    };
    EXPECT_TRUE(ledgerLabel().endsWith(QStringLiteral("：200"))) << ledgerLabel().toStdString();
    // Once the query is closed the ledger reads nothing of it.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w);
    EXPECT_FALSE(ledgerLabel().endsWith(QStringLiteral("：200"))) << ledgerLabel().toStdString();
}

// The increase and decrease count the bill types of the report's set
// (report 3, "单据配置" through 自定义2): the receipt left out lowers
// nothing, the receivable at the end stays the employee's whole.
TEST_P(EmployeeReceivablesWindow, TheRangeCountsTheBillTypesOfTheReportSet)
{
    const auto restore = qScopeGuard([&] { sql(QStringLiteral("UPDATE J_billstyle_day SET visible = 1 WHERE dataid = '00003'")); });
    postFigures();
    QPointer<receivables::TfrmEmployeeARARQuery> w = openQuery();
    enter(*w, top);
    enter(*w, group);
    int opened = 0;
    w->editBillTypes = [&] {
        ++opened;
        inventory::ReportBillTypes set(dm(), u'E', inventory::report::kEmployeeReceivables);
        set.Load();
        ASSERT_TRUE(set.Toggle(set.RowOf(4)));
    };
    w->btnBillFilterClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w->parentId(), group) << "the same level again";
    const auto& m = w->GrdMain->Model();
    EXPECT_EQ(rowOf(m, first), (QStringList{"-300.00", "5300.00", "0.00", "5000.00", "3000.00", "2000.00"}));
    EXPECT_EQ(rowOf(m, second), (QStringList{"0.00", "700.00", "0.00", "700.00", "10000.00", ""}));
    delete w.data();
}

INSTANTIATE_TEST_SUITE_P(Engines, EmployeeReceivablesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
