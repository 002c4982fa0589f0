// The department profit and loss on both engines: the reader, a
// department's income of the month without the carried-forward profit and
// loss; the window with its rows before a query, its conditions dialog,
// the values after a query and its print.
#include "analyses/AnalysesFixture.h"

#include "common/numeric/Decimal.h"
#include "modules/analyses/DepartmentProfitLoss.h"
#include "modules/analyses/TfrmDepartLosewin.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "protocol/interface/ServerInterface.h"
#include "session/ClientDataSet.h"
#include "print/PrintSample.h"
#include "support/TempDir.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ledra;
using ledra::test::k1001;
using ledra::test::TestEngine;

namespace {
// Posts one income voucher for a department together with the voucher that carries it forward,
// then checks that the statement still shows the income. The same figures are followed through
// three layers: the stored routine with its signed totals, the statement rows with their display
// texts, and the window's grid and PDF. Each test must call postIncomeOfD1 first, as it also fills
// in the account and department ids used afterwards. The vouchers are saved once per server and
// stay there, so later tests find them already posted.
class DepartmentProfitLossTest : public test::AnalysesTest {
protected:
    // 6001 with department accounting; Cr 6001 1,000.00 of D1 in the
    // period, and its carry-forward Dr 6001 1,000.00, both posted (once).
    void postIncomeOfD1()
    {
        // Vouchers refer to accounts by internal id, so the ids are looked up by account code.
        k6001 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '6001'")).toString();
        const QString k4103 = sqlValue(QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = '4103'")).toString();
        // Taking the smallest id gives the same department on each call, which the check for
        // existing vouchers below relies on.
        d1 = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM department WHERE length(dataid) > 5")).toString();
        // A failed ASSERT leaves only this helper, which is why the callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(k6001.isEmpty());
        ASSERT_FALSE(d1.isEmpty());
        sql(QStringLiteral("UPDATE ation_pz SET JC_BM = 1 WHERE dataid = '%1'").arg(k6001));
        // Once per server, as the fixture's own vouchers.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE acid = :p1 AND proctid = :p2"), {k6001, d1}).toInt() > 0)
            return;
        // Amounts are in 1/10000, so 10000000 is 1,000.00. The fourth value is the department,
        // given only on the 6001 lines.
        ASSERT_GT(test::saveVoucherDirect(*demo->db, from, {{k1001, 10000000, 0}, {k6001, 0, 10000000, d1}}), 0);
        const int carry = test::saveVoucherDirect(*demo->db, from, {{k6001, 10000000, 0, d1}, {k4103, 0, 10000000}});
        ASSERT_GT(carry, 0);
        // Marks the lines of the second voucher as a carry-forward. Without the mark it would
        // count as an ordinary debit and bring the income of 6001 down to 0.
        sql(QStringLiteral("UPDATE Pz_sd SET USEDTYPE = 2 WHERE dcode = %1").arg(carry));
        // Posting takes audited vouchers, so the auditor has to be filled in before the next call.
        sql(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '0000000001' WHERE CHECKE = ''"));
        ASSERT_GE(test::postAuditedDirect(*demo->db), 2);
    }
    QString k6001, d1;
};
} // namespace

TEST_P(DepartmentProfitLossTest, IncomeOfTheMonthWithoutTheCarryForward)
{
    ASSERT_NO_FATAL_FAILURE(postIncomeOfD1());

    // Fetches the routine's rows for one department and month and returns the total of 6001. It
    // returns a value, so a fatal ASSERT cannot be used inside; a missing account is reported as a
    // failure and yields 0.
    const auto totalOf = [&](const QString& dept, int nPeriod, int type) -> qint64 {
        client::ClientDataSet rows;
        EXPECT_GE(dm().OpenProcData(QStringLiteral("Pz_BmSYB"),
                                    {QStringLiteral("@sDepart"), QStringLiteral("@nPeriod"), QStringLiteral("@nRecord"),
                                     QStringLiteral("@nType")},
                                    {dept, nPeriod, 0, type}, rows),
                  0);
        const DataPacket& d = rows.data();
        for (int r = 0; r < d.rowCount(); ++r)
            if (d.value(r, d.fieldIndex(QStringLiteral("dataid"))).toString() == k6001) {
                EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("direction"))).toString(), QStringLiteral("c"));
                EXPECT_EQ(d.value(r, d.fieldIndex(QStringLiteral("JC_BM"))).toInt(), 1);
                return d.value(r, d.fieldIndex(QStringLiteral("total"))).value<Decimal>().unitsAt(Decimal::kMoneyScale);
            }
        ADD_FAILURE() << "6001 is not listed";
        return qint64(0);
    };
    // The total is debit less credit, so income comes out negative. With the carry-forward
    // included it would be -1,000.00 + 1,000.00 = 0.
    EXPECT_EQ(totalOf(d1, period, 0), -10000000) << "-1,000.00: the carry-forward left out";
    // A negative period asks for the year up to that month. The figure is the same because all
    // income of 6001 lies in the current period.
    EXPECT_EQ(totalOf(d1, -period, 0), -10000000) << "the year to the month";
    // An empty department means no restriction. The sum is unchanged because D1 alone has postings
    // on 6001.
    EXPECT_EQ(totalOf(QString(), period, 0), -10000000) << "the company";
    EXPECT_EQ(totalOf(d1 + QStringLiteral("9"), period, 0), 0) << "another department";
    EXPECT_EQ(totalOf(d1, 0, 0), 0) << "no openings";

    // The statement: the income on its own side, the totals and the profit.
    const QList<analyses::ProfitLossRow> rows = analyses::departmentProfitLossRows(dm(), d1, period, false);
    const QString name6001 = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k6001}).toString();
    // Rows are found by caption, as their positions depend on the chart of accounts. For the
    // income the first match is kept, in case a caption occurs again further down.
    int income = -1, incomeTotal = -1, profit = -1;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].caption == name6001 && income < 0)
            income = r;
        if (rows[r].caption == QStringLiteral("收入类合计"))
            incomeTotal = r;
        if (rows[r].caption == QStringLiteral("利润总计"))
            profit = r;
    }
    ASSERT_GE(income, 0);
    ASSERT_EQ(profit, rows.size() - 1);
    // Shown as 1000 and not -1000: the statement turns the sign of accounts whose normal side is
    // credit.
    EXPECT_EQ(rows[income].cells[0], QStringLiteral("1000"));
    EXPECT_EQ(rows[income].cells[1], QStringLiteral("1000"));
    EXPECT_EQ(rows[incomeTotal].cells[0], QStringLiteral("1000"));
    // A dash is not a zero: it marks accounts without department accounting, which here are all
    // the income rows except 6001.
    for (int r = 0; r < incomeTotal; ++r)
        if (r != income)
            EXPECT_EQ(rows[r].cells[0], QStringLiteral("-")) << "no department accounting";
    EXPECT_TRUE(rows[incomeTotal].total);
}

// The window lists its rows at once, asks its conditions through
// "损益查询" (the department picked, Enter picking too, a cleared edit
// dropping it), shows the values of a query and prints them.
TEST_P(DepartmentProfitLossTest, TheWindowAsksItsConditionsShowsTheValuesAndPrints)
{
    ASSERT_NO_FATAL_FAILURE(postIncomeOfD1());
    const QString name6001 = sqlValue(QStringLiteral("SELECT wh_mc FROM ation_pz WHERE dataid = :p1"), {k6001}).toString();
    analyses::TfrmDepartLosewin w(dm());
    QTableWidget& grid = *w.MainGrid;
    ASSERT_GE(grid.rowCount(), 4);
    const auto rowOf = [&](const QString& caption) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 0)->text() == caption)
                return r;
        return -1;
    };
    const int income = rowOf(name6001), incomeTotal = rowOf(QStringLiteral("收入类合计")),
              expenseTotal = rowOf(QStringLiteral("支出类合计")), profit = rowOf(QStringLiteral("利润总计"));
    // The layout runs from income accounts through their total to the expense total, with the
    // profit as the last row. Line numbers start at 1, so the last one equals the row count.
    ASSERT_GE(income, 0);
    EXPECT_LT(income, incomeTotal);
    EXPECT_LT(incomeTotal, expenseTotal);
    EXPECT_EQ(profit, grid.rowCount() - 1);
    EXPECT_EQ(grid.item(profit, 1)->text(), QString::number(grid.rowCount())) << "行次 counts the total rows too";
    EXPECT_EQ(grid.item(income, 2)->text(), QString()) << "no values before a query";
    for (int r : {incomeTotal, expenseTotal, profit})
        EXPECT_EQ(grid.item(r, 0)->background().color(), QColor(229, 235, 247));

    int picks = 0;
    // Answers the department picker without opening its window and counts the calls. The lambda
    // refers to locals of this test, so what the call returns is registered again further down. Up
    // to there only EXPECT is used, since an ASSERT would leave the test with the override still
    // in place.
    const auto departments = basedata::registerPickerOverride(iface::sbtDType,
                                                              [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
                                                                  ++picks;
                                                                  basedata::TBaseRecord r;
                                                                  r.TypeID = d1;
                                                                  r.FullName = QStringLiteral("一部");
                                                                  out = {r};
                                                                  return true;
                                                              });
    analyses::TfrmDepartSearch dialog(dm());
    EXPECT_EQ(dialog.cbPeriod->count(), 12);
    EXPECT_EQ(dialog.cbPeriod->itemText(0), QStringLiteral("1 月"));
    EXPECT_EQ(dialog.cbPeriod->itemText(11), QStringLiteral("12月"));
    // The month is one more than the list index, so with nothing chosen it is 0, the same value
    // that asks for the openings.
    EXPECT_EQ(dialog.conditions().month, 0) << "no month chosen";
    QTest::keyClick(dialog.edtDepartment, Qt::Key_Return);
    EXPECT_EQ(picks, 1) << "Enter in the edit picks";
    EXPECT_EQ(dialog.edtDepartment->text(), QStringLiteral("一部"));
    EXPECT_EQ(dialog.conditions().departmentId, d1);
    QTest::keyClick(dialog.edtDepartment, Qt::Key_Delete);
    EXPECT_EQ(dialog.conditions().departmentId, QString()) << "a cleared edit drops the department";
    // The Delete key has just dropped the department, so it is picked again for the query.
    dialog.pickDepartment();
    dialog.cbPeriod->setCurrentIndex(period - 1);
    basedata::registerPickerOverride(iface::sbtDType, departments);
    const analyses::DepartmentPLConditions c = dialog.conditions();
    EXPECT_EQ(c.month, period);
    EXPECT_FALSE(c.withUnposted);

    w.query(c);
    EXPECT_EQ(w.LDName->text(), QStringLiteral("部门 : 一部"));
    EXPECT_EQ(w.LPeriod->text(), QStringLiteral("期间 : %1").arg(period));
    // The grid must show exactly what the reader returns. Its first two columns are caption and
    // line number, hence the offset of 2 to the four value cells.
    const QList<analyses::ProfitLossRow> rows = analyses::departmentProfitLossRows(dm(), d1, period, false);
    ASSERT_EQ(rows.size(), grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(grid.item(r, col + 2)->text(), rows[r].cells[col]) << r << "/" << col;
    EXPECT_EQ(grid.item(income, 2)->text(), QStringLiteral("1000"));
    EXPECT_EQ(grid.item(incomeTotal, 2)->text(), QStringLiteral("1000"));
    // The profit is the income total less the expense total, worked out again here from the
    // displayed texts.
    const double profitOfMonth = grid.item(incomeTotal, 3)->text().toDouble() - grid.item(expenseTotal, 3)->text().toDouble();
    EXPECT_DOUBLE_EQ(grid.item(profit, 3)->text().toDouble(), profitOfMonth);

    analyses::DepartmentPLConditions openings = c;
    openings.month = 0;
    w.query(openings);
    EXPECT_EQ(w.LPeriod->text(), QStringLiteral("期间 : 期初"));
    // 6001 keeps department accounting, so an empty opening shows as 0 and not as a dash.
    EXPECT_EQ(grid.item(income, 2)->text(), QStringLiteral("0")) << "no openings";

    // Brings back the month's values, as the window still holds the openings query.
    w.query(c);
    test::TempDir dir;
    print::setTemplateFolder(dir.file(QStringLiteral("template")));
    QDir().mkpath(dir.file(QStringLiteral("template")));
    // Runs before the temporary directory is removed, so the template folder never points to a
    // deleted path.
    auto restore = qScopeGuard([] { print::setTemplateFolder(QString()); });
    const QString pdf = dir.file(QStringLiteral("pl.pdf"));
    ASSERT_TRUE(w.print(u'G', pdf)) << messages.all().toStdString();
    const QString text = test::pdfText(pdf, 1, 1);
    for (const QString& shown :
         {QStringLiteral("部门损益表"), QStringLiteral("利润总计"), QStringLiteral("部门本年累计数"), name6001, QStringLiteral("一部")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, DepartmentProfitLossTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
