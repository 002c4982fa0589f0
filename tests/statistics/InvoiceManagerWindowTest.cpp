// Invoice management offscreen against a real server, on both engines: a
// bill's invoiced amount, person and date stored and shown with what is
// still to invoice; the invoice states filter the bills; an amount above
// the bill's is refused with its text; per row the row's invoiced amount;
// the write needs the invoice window's right.
#include "statistics/StatisticsFixture.h"

#include <QtCore/QScopeGuard>

#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/statistics/TfrmInvoiceManager.h"
#include "receivables/ClerkSession.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Column kinds of the list. kInnerNo finds a bill in the list by bills and kRowId a goods row in
// the list by rows; kOpen is the amount less what has been invoiced.
constexpr int kInnerNo = 97, kRowId = 77, kAmount = 385, kInvoiced = 418, kOpen = 419, kPerson = 174, kDate = 173;

class InvoiceManagerWindow : public test::StatisticsTest {
protected:
    // Removes the invoice records of the bills in m_invoiced. As a destructor it also runs after
    // an assertion has ended the test early, and without the demonstration business it does
    // nothing.
    ~InvoiceManagerWindow() override
    {
        if (demo)
            for (qint64 id : m_invoiced)
                sql(QStringLiteral("DELETE FROM Xb_kpgl WHERE dcode = %1").arg(id));
    }
    // Finds the data row whose cell of the given kind holds the number. Rows count from 1, so 0
    // means not listed and callers test for > 0.
    static int rowOf(const controls::GeneralGridModel& m, int kind, qint64 id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kind, r).trimmed().toLongLong() == id)
                return r;
        return 0;
    }
    QList<qint64> m_invoiced;
};

TEST_P(InvoiceManagerWindow, ABillsInvoiceTheStatesAndARowsInvoice)
{
    const QString day = QStringLiteral("2049-02-02");
    const qint64 sale = post({11, day, QStringLiteral("0000000001"), QString(), QString(), 300, 100});
    const qint64 purchase = postPurchase(day, QStringLiteral("0000000002"), QStringLiteral("000000000100001"), 2, 8, 8, 9);
    // Noted right after posting and before the first invoice is written, so the cleanup covers
    // every later way out of the test.
    m_invoiced = {sale, purchase};
    // The flag true lists whole bills; false, used further down, lists their goods rows.
    statistics::TfrmInvoiceManager window(dm(), true);
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    int r = rowOf(m, kInnerNo, sale);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), 300, 1e-6);
    // ModifyInvoice works on the current row, so the bill has to be selected first.
    window.GrdMain->SetCurrentRow(r);
    forms::TConditions seen;
    // Takes the place of the dialog. It keeps a copy of the values offered, then enters 120 and
    // confirms by returning true.
    window.AskInvoice = [&seen](forms::TConditions& c) {
        seen = c;
        c.set(btCustom02, QStringLiteral("120"));
        return true;
    };
    ASSERT_EQ(window.ModifyInvoice(), 0) << messages.all().toStdString();
    EXPECT_EQ(seen.text(btEtype), dm().login().LoginOperatorId) << "no invoicing person yet: the operator";
    EXPECT_EQ(seen.text(btCustom04), dm().login().LoginDateText);
    // The record with dj_jlid 0 belongs to the bill as a whole. Amounts are stored in
    // ten-thousandths, so 120 becomes 1200000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT kp_total FROM Xb_kpgl WHERE dcode = :p1 AND dj_jlid = 0"), {sale}).toLongLong(), 1200000);
    // The list has been loaded again after the write, so the row is looked up anew instead of
    // trusting the old number.
    r = rowOf(m, kInnerNo, sale);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(kInvoiced, r).toDouble(), 120, 1e-6);
    // 300 on the bill less 120 invoiced.
    EXPECT_NEAR(m.GetDataCell(kOpen, r).toDouble(), 180, 1e-6) << "still to invoice";
    EXPECT_EQ(m.GetDataCell(kPerson, r).trimmed(), dm().login().LoginOperatorId);
    EXPECT_EQ(m.GetDataCell(kDate, r).trimmed(), dm().login().LoginDateText);
    EXPECT_EQ(window.Conditions.text(btCMode), QStringLiteral("BILL"));
    // More than the bill: refused with its text, nothing stored.
    window.GrdMain->SetCurrentRow(r);
    window.AskInvoice = [](forms::TConditions& c) {
        c.set(btCustom02, QStringLiteral("400"));
        return true;
    };
    // 400 is above the bill's 300. The error number comes back as the result, and the earlier 120
    // must survive the refused write.
    EXPECT_EQ(window.ModifyInvoice(), 3489);
    EXPECT_EQ(messages.last(), QStringLiteral("开票金额不能小于零，也不能大于单据金额！"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT kp_total FROM Xb_kpgl WHERE dcode = :p1 AND dj_jlid = 0"), {sale}).toLongLong(), 1200000);
    // The states: filter item -> the sale shown, the purchase shown.
    const std::tuple<int, bool, bool> states[] = {{0, true, true}, {1, false, false}, {2, false, true}, {3, true, false}, {4, true, true}};
    // By now the sale is invoiced in part, 120 of 300, and the purchase not at all. Item 2
    // therefore lists only the purchase and item 3 only the sale; neither bill fits item 1, and
    // both fit items 0 and 4.
    for (const auto& [item, withSale, withPurchase] : states) {
        // The day is set again for each item, so every filter runs over the same range.
        window.Conditions.set(btDateBegin, day);
        window.Conditions.set(btDateEnd, day);
        window.ChooseFilter(item);
        EXPECT_EQ(rowOf(m, kInnerNo, sale) > 0, withSale) << item;
        EXPECT_EQ(rowOf(m, kInnerNo, purchase) > 0, withPurchase) << item;
    }
    // Per row: the purchase's goods row.
    statistics::TfrmInvoiceManager rows(dm(), false);
    rows.Conditions.set(btDateBegin, day);
    rows.Conditions.set(btDateEnd, day);
    ASSERT_GE(rows.Query(), 0);
    // The list by rows is searched by the row's own number, which is read from the purchase's
    // entry in dly.
    const qint64 row = sqlValue(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {purchase}).toLongLong();
    const int pr = rowOf(rows.GrdMain->Model(), kRowId, row);
    ASSERT_GT(pr, 0);
    rows.GrdMain->SetCurrentRow(pr);
    rows.AskInvoice = [](forms::TConditions& c) {
        c.set(btCustom02, QStringLiteral("18"));
        return true;
    };
    ASSERT_EQ(rows.ModifyInvoice(), 0) << messages.all().toStdString();
    // A row's invoiced amount is kept in the row itself in dly, not in Xb_kpgl as for a whole
    // bill; 18 is stored as 180000.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT KP_total FROM dly WHERE dj_jlid = :p1"), {row}).toLongLong(), 180000);
    // The write's right on the server.
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    // Calls the procedure directly in the clerk's session. No window stands in between, so the
    // refusal can only come from the server.
    const auto [error, code] = test::runProcedure(*clerk, QStringLiteral("Suc_KpGL;1"),
                                                  {{QStringLiteral("@cMode"), QStringLiteral("UBILL")},
                                                   {QStringLiteral("@dCode"), sale},
                                                   {QStringLiteral("@dTotal"), 1}});
    EXPECT_FALSE(error.isEmpty()) << code;
    // The refused call would have set the amount to 1; the 120 is still there.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT kp_total FROM Xb_kpgl WHERE dcode = :p1 AND dj_jlid = 0"), {sale}).toLongLong(), 1200000);
}

// 单据配置 of invoice management: the purchases unticked, only the sale is listed.
TEST_P(InvoiceManagerWindow, OnlyTheChosenBillTypesAreListed)
{
    const QString op = dm().login().LoginOperatorId;
    // The choice of bill types is stored per operator. It is deleted when the test ends, even
    // after a failed assertion, so that later windows list every type again.
    auto undo = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM czypz WHERE operid = '%1' AND FunctionType = 5").arg(op)); });
    const QString day = QStringLiteral("2049-03-03");
    const qint64 sale = post({11, day, QStringLiteral("0000000001"), QString(), QString(), 300, 100});
    const qint64 purchase = postPurchase(day, QStringLiteral("0000000002"), QStringLiteral("000000000100001"), 2, 8, 8, 9);
    // Builds a new window for each call, so the choice stored in between is picked up. EXPECT is
    // needed inside: ASSERT returns without a value, which a lambda returning a pair does not
    // allow.
    const auto listed = [&] {
        statistics::TfrmInvoiceManager window(dm(), true);
        window.Conditions.set(btDateBegin, day);
        window.Conditions.set(btDateEnd, day);
        EXPECT_GE(window.Query(), 0) << messages.all().toStdString();
        const auto& m = window.GrdMain->Model();
        return std::pair{rowOf(m, kInnerNo, sale) > 0, rowOf(m, kInnerNo, purchase) > 0};
    };
    EXPECT_EQ(listed(), (std::pair{true, true})) << "the template: every type";
    // The 5 is the same function type that the cleanup above deletes.
    bills::TfrmBillConfig dialog(dm(), 5);
    // Type 34 is the purchase. Only its row is toggled, so the sale's type stays ticked.
    for (int r = 0; r < dialog.choice().rows.size(); ++r)
        if (dialog.choice().rows.at(r).billstyle == 34)
            dialog.toggle(r);
    dialog.confirm();
    // Nothing would have been stored without a change, and the second listing would then prove
    // nothing.
    ASSERT_TRUE(dialog.changed());
    EXPECT_EQ(listed(), (std::pair{true, false})) << "without the purchases";
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceManagerWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
