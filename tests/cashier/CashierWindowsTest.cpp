// The cashier's windows in the client against a real server on both
// engines: the day-closing window closes a day that then refuses its
// lines, and the daily funds report from the saved vouchers.
#include "CashierFixture.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/cashier/BankReconciliation.h"
#include "modules/cashier/CashierStart.h"
#include "modules/cashier/ChequePurchase.h"
#include "modules/cashier/DayClosing.h"
#include "modules/cashier/FundsReport.h"
#include "modules/cashier/JournalLineEntry.h"
#include "modules/cashier/TfrmBankBalanceAdjust.h"
#include "modules/cashier/TfrmBankCheck.h"
#include "modules/cashier/TfrmCashierStart.h"
#include "modules/cashier/TfrmDailyAccount.h"
#include "modules/cashier/TfrmDailyQueryCond.h"
#include "modules/cashier/TfrmFundsReport.h"
#include "modules/cashier/TfrmIniBankAdjust.h"
#include "modules/cashier/TfrmRPAndAccountCheck.h"
#include "modules/cashier/TfrmModifyDaily.h"
#include "modules/cashier/TfrmRPSettle.h"
#include "modules/cashier/TfrmTicket.h"
#include "modules/cashier/TfrmZJZKB.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"
#include "support/LedgerBooks.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Runs `act` on the modal dialog of type T once it is shown.
template <class T, class F> void onModal(F act)
{
    // The zero timer fires in the event loop of the dialog that the next call opens, so onModal
    // has to come before that call. If the active modal window is not a T, nothing happens and no
    // failure is reported here; the checks after the call have to notice it. Whatever `act`
    // captures by reference must still exist when the timer fires.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(*dialog);
    });
}

// Amounts are whole numbers of ten-thousandths. The raw SQL in these tests uses the same scale, so
// 5000000 stands for 500.00 and 100000000 for 10000.00.
constexpr qint64 k1 = 10000; // 1.00

// The bank bill's partner chosen through the partner picker: the customer "客户一".
void pickCustomer(cashier::TfrmTicketEdit& d)
{
    // The field is emptied first, so the name checked at the end can only come from the picker and
    // not from text that was there before.
    d.edtBType->clear();
    // Queued before pickPartner, which does not return until the picker is closed. When this runs
    // while a bill dialog is itself modal, the picker lies on top and is the active modal window.
    onModal<basedata::TfrmBaseSelect>([](basedata::TfrmBaseSelect& w) {
        w.edtFind->setText(QStringLiteral("客户一"));
        w.btnFind->click();
        w.MainGrid->SetCurrentRow(1);
        w.btnSelect->click();
    });
    EXPECT_TRUE(d.pickPartner());
    EXPECT_EQ(d.edtBType->text(), QStringLiteral("客户一"));
}

// Adds to the shared fixture the services that the module's functions take, plus short ways to
// read a stored setting, write a cash journal line and fill a bank account's January.
class CashierWindows : public CashierClientTest {
protected:
    void SetUp() override
    {
        CashierClientTest::SetUp();
        if (!client)
            return;
        // Built only after the base has logged in. Without a client the setup has already returned
        // above, and the pointer stays null.
        services = std::make_unique<client::DataModuleServices>(dm());
    }
    // Reads a cashier setting straight from the table, so a test sees what was really stored and
    // not what a window remembers. Both sides are lowered, so the case of the name does not
    // matter. A missing row gives a null string, which compares equal to "".
    QString stored(const char* name)
    {
        db::SqlQuery q(*connection, QStringLiteral("SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = lower(:n)"));
        q.bind(QStringLiteral("n"), QString::fromLatin1(name)).exec();
        return q.next() ? q.value(0).toString() : QString();
    }
    // Writes one line into the cash journal through the stored procedure, without a dialog and its
    // checks, and returns the procedure's answer: 0 when the line is taken, -107 when its day is
    // closed. A second line on the same day is given the next serial number by the caller.
    int cashLine(const char* date, qint64 debit, qint64 credit = 0, int serial = 1)
    {
        // Names and values are matched by position, twelve of each, so a parameter added to one
        // list needs its value at the same place in the other. The period is sent as 1 whatever
        // the date.
        return dm().ExecProc(QStringLiteral("N_XG_RjzNew"),
                             {QStringLiteral("@Type"), QStringLiteral("@UpdateType"), QStringLiteral("@DailyAcntID"),
                              QStringLiteral("@Period"), QStringLiteral("@KH_RQ"), QStringLiteral("@xlh_no"), QStringLiteral("@dCode"),
                              QStringLiteral("@AcID"), QStringLiteral("@JF_TTotal"), QStringLiteral("@DF_TTotal"),
                              QStringLiteral("@OutDailyAcntID"), QStringLiteral("@Outxlh_no")},
                             {0, 0, 0, 1, QString::fromLatin1(date), serial, 0, acct::k1001, moneyText(debit), moneyText(credit), 0, 0});
    }

    // A bank account opening at 10000.00 in both books, with the journal
    // and the statement of January.
    void januaryBankLines()
    {
        // Type 1 is the opening of the company's bank journal and type 2 that of the bank's
        // statement; the cash openings elsewhere use type 0.
        run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (1, '%1', 100000000), (2, '%1', 100000000)")
                .arg(acct::k100201));
        // The journal and the statement of January: the deposit of the 28th
        // has not reached the bank, the bank's charge of the 31st not the company.
        struct Row {
            // The two books mirror each other: the deposit D1 is a debit of 1000 in the journal
            // and a credit of 1000 on the statement. The bank's dates lie a day later, so pairs
            // cannot be found by equal dates. Amounts here are in whole units and are scaled on
            // insertion.
            const char* table;
            const char* date;
            qint64 debit, credit;
            const char* no;
        } rows[] = {{"CAR_Bank_RJZ", "2026-01-03", 1000, 0, "D1"}, {"CAR_Bank_RJZ", "2026-01-08", 0, 200, "101"},
                    {"CAR_Bank_RJZ", "2026-01-15", 0, 300, "102"}, {"CAR_Bank_RJZ", "2026-01-28", 500, 0, "D2"},
                    {"CAR_bankjcdj", "2026-01-04", 0, 1000, "D1"}, {"CAR_bankjcdj", "2026-01-09", 200, 0, "101"},
                    {"CAR_bankjcdj", "2026-01-16", 300, 0, "102"}, {"CAR_bankjcdj", "2026-01-31", 15, 0, ""}};
        // Each line gets serial number 1, which works because no two lines of one table share a
        // date. The date also serves as the settlement date.
        for (const Row& r : rows)
            run(QStringLiteral(
                    "INSERT INTO %1 (acid, KH_RQ, xlh_no, Period, JF_TTotal, DF_TTotal, pzjs_No, pzjs_Date) VALUES ('%2', '%3', 1, 1, %4, %5, '%6', '%3')")
                    .arg(QString::fromLatin1(r.table), acct::k100201, QString::fromLatin1(r.date))
                    .arg(r.debit * k1)
                    .arg(r.credit * k1)
                    .arg(QString::fromLatin1(r.no)));
    }

    // Belongs to the derived fixture, so it is destroyed before the connection and the engine held
    // by the base.
    std::unique_ptr<client::DataModuleServices> services;
};

} // namespace

// Follows the closing date from never set to 10 January: first through the window, then through
// the function behind it, with the stored value read back to show which answers changed it.
TEST_P(CashierWindows, DayClosingClosesADayThatRefusesItsLines)
{
    // Not started: the window does not open.
    cashier::ShowRPSettle(*services);
    EXPECT_EQ(messages.last(), "出纳还没有启用，请先设置启用期间、录入期初并启用出纳！");
    startCashier();

    cashier::TfrmRPSettle window(*services);
    // The cashier starts in month 1, January 2026, so the last day of 2025 lies just before the
    // first day that may be closed.
    window.dtpSettleDate->setDate(QDate(2025, 12, 31));
    window.btnSettleClick();
    EXPECT_EQ(messages.last(), "轧账月份不能小于出纳启用期间【1月份】");

    // The question names the last closing; Cancel keeps the window, Yes closes the day.
    window.dtpSettleDate->setDate(QDate(2026, 1, 10));
    // The replies are set before the click because the question is asked and answered inside it.
    // One reply is given for the one question expected.
    messages.answers = {forms::mrCancel};
    window.btnSettleClick();
    EXPECT_TRUE(messages.last().contains(u"上次轧账日期为：从未轧账")) << messages.all().toStdString();
    // A dialog's result starts at 0, so this shows that it was not accepted. The empty stored date
    // confirms that nothing was written either.
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(stored("RPSettleDate"), "");
    messages.answers = {forms::mrYes};
    window.btnSettleClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(stored("RPSettleDate"), "2026-01-10");

    // A line on the closed day is refused by the server; the next day takes one.
    EXPECT_EQ(cashLine("2026-01-10", 100 * k1), -107);
    // The closing covers its own day: the 10th is refused above with -107, while the 11th is the
    // first day to take a line again.
    EXPECT_EQ(cashLine("2026-01-11", 100 * k1), 0);

    // Again on the same day is accepted; a day earlier refused with the last date.
    EXPECT_EQ(cashier::closeCashierDay(*services, QDate(2026, 1, 9)), cashier::DayClosingOutcome::StayOpen);
    // Answering Yes does not override the date check: 9 January lies before the stored 10 January,
    // so the day is refused with a message that names the last closing.
    messages.answers = {forms::mrYes};
    EXPECT_EQ(cashier::closeCashierDay(*services, QDate(2026, 1, 9)), cashier::DayClosingOutcome::StayOpen);
    EXPECT_EQ(messages.last(), "轧账日期不能小于上次轧账日期(2026-01-10)");
    messages.answers = {forms::mrYes};
    EXPECT_EQ(cashier::closeCashierDay(*services, QDate(2026, 1, 10)), cashier::DayClosingOutcome::Closed);
    // No is not the same as Cancel: Cancel kept the window open above, while No leaves it. Neither
    // writes a date, so the 10th is still stored below.
    messages.answers = {forms::mrNo};
    EXPECT_EQ(cashier::closeCashierDay(*services, QDate(2026, 1, 20)), cashier::DayClosingOutcome::Leave);
    EXPECT_EQ(stored("RPSettleDate"), "2026-01-10");
}

// Saves vouchers on two days and asks for the report of the second, so that the first day falls
// into the opening balance and the second into the day's movements.
TEST_P(CashierWindows, DailyFundsReportFromTheSavedVouchers)
{
    startCashier();
    // Dr 1001 100.00 on 01-05; on 01-20 Cr 1001 30.00 and Dr 1001 10.00.
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-05"),
                                {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}}),
              0);
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-20"), {{acct::k6601, 30 * k1, 0}, {acct::k1001, 0, 30 * k1}}), 0);
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-20"),
                                {{acct::k1001, 10 * k1, 0}, {acct::k6001, 0, 10 * k1, acct::kD1}}),
              0);
    run(QStringLiteral(
        "UPDATE ation_pz SET DF_PR00 = 5000000 WHERE aCode = '100201'")); // the bank account opens at 500.00 on its credit side

    // The code range ends at 1002 but also takes in 100201, the account beneath it. That gives
    // three account rows and the total.
    const QList<cashier::FundsRow> rows = cashier::loadFundsReport(*services,
                                                                   {QStringLiteral("1001"), QStringLiteral("1002"), 1, 2,
                                                                    QStringLiteral("2026/01/20")});
    ASSERT_EQ(rows.size(), 4) << "1001, 1002, 100201 and the total";
    // The cash row: the 100.00 of 5 January is the opening, and the 20th adds 10.00 and takes
    // 30.00, so the balance is 100 + 10 - 30 = 80 on the debit side. Vouchers are counted by side,
    // one for each here.
    const cashier::FundsRow& cash = rows[0];
    EXPECT_EQ(cash.code, "1001");
    EXPECT_EQ(cash.opening.text, "借");
    EXPECT_EQ(cash.opening.amount, "100");
    EXPECT_EQ(cash.dayDebit, "10");
    EXPECT_EQ(cash.dayCredit, "30");
    EXPECT_EQ(cash.current.text, "借");
    EXPECT_EQ(cash.current.amount, "80");
    EXPECT_EQ(cash.debitVouchers, 1);
    EXPECT_EQ(cash.creditVouchers, 1);
    EXPECT_EQ(rows[2].opening.text, "贷");
    // The total counts 1001 and 100201, not their parent 1002: 100.00 Dr
    // against 500.00 Cr.
    const cashier::FundsRow& total = rows[3];
    // The current balance nets the same two accounts as the opening: 80.00 debit against 500.00
    // credit leaves 420.00 on the credit side.
    EXPECT_EQ(total.code, "合计");
    EXPECT_EQ(total.opening.text, "贷");
    EXPECT_EQ(total.opening.amount, "400");
    EXPECT_EQ(total.current.amount, "420");
    // Equal sides give the word for balanced and an empty amount rather than a zero.
    EXPECT_EQ(cashier::balanceDirection(500 * k1, 500 * k1).text, "平");
    EXPECT_EQ(cashier::balanceDirection(500 * k1, 500 * k1).amount, "");
}

// Fills the cash journal directly, checks the grid cell by cell and then deletes from it. The
// numbers are chosen so that a line missed or counted twice changes the running balance.
TEST_P(CashierWindows, JournalWindowWithDaysRunningBalanceAndDeletion)
{
    startCashier();
    run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (0, '") + acct::k1001 + QStringLiteral("', 5000000)")); // 500.00
    ASSERT_EQ(cashLine("2026-01-05", 100 * k1), 0);
    // Serial number 2, as the day already has its first line.
    ASSERT_EQ(cashLine("2026-01-05", 0, 30 * k1, 2), 0);
    ASSERT_EQ(cashLine("2026-01-20", 10 * k1), 0);
    // Lies outside the January range asked for below. Were it included, the debit total would be
    // 111.00 instead of 110.00.
    ASSERT_EQ(cashLine("2026-02-02", 1 * k1), 0);

    cashier::TfrmDailyAccount window(dm(), 0, false);
    window.showConditions(
        {acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")});
    // Reads the top of one column as text. A cell without an item reads as an empty string, so
    // cells that were never filled and blank cells compare the same.
    auto column = [&](int c, int rows) {
        QStringList out;
        for (int r = 0; r < rows; ++r)
            out.append(window.MainGrid->item(r, c) ? window.MainGrid->item(r, c)->text() : QString());
        return out;
    };
    EXPECT_EQ(window.lblBalance->text(), "500.00");
    // The layout that the later checks rely on: rows 0 and 1 are the lines of the 5th, row 2 that
    // day's total, row 3 the line of the 20th, row 4 its total and row 5 the range's total, which
    // carries no number.
    EXPECT_EQ(column(0, 6), (QStringList{"1", "2", "3", "4", "5", ""}));
    // The lines were saved without a summary. The placeholder word marks their places in the
    // expected list and is then replaced by an empty string, which leaves text in the total rows
    // alone.
    EXPECT_EQ(column(4, 6),
              (QStringList{"摘要", "摘要", "本日合计", "摘要", "本日合计", "合计"}).replaceInStrings(QStringLiteral("摘要"), QString()));
    EXPECT_EQ(column(7, 6), (QStringList{"100.00", "", "100.00", "10.00", "10.00", "110.00"}));
    EXPECT_EQ(column(8, 6), (QStringList{"", "30.00", "30.00", "", "", "30.00"}));
    // From the opening of 500.00: +100 gives 600, -30 gives 570 and +10 gives 580. A total row
    // repeats the balance of the line above it.
    EXPECT_EQ(column(9, 6), (QStringList{"600.00", "570.00", "570.00", "580.00", "580.00", "580.00"}));
    // Six rows are filled; the grid is padded with empty ones up to 30.
    EXPECT_EQ(window.MainGrid->rowCount(), 30);

    // A line of a closed day is not deleted; a later one after the question.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2026-01-10' WHERE lower(SubName) = 'rpsettledate'"));
    // Row 0 is a line of 5 January, which the closing of the 10th covers. The closing date was
    // written after the window had loaded its lines, so the refusal does not rest on a value read
    // when it opened.
    window.MainGrid->setCurrentCell(0, 1);
    window.btnDeleteClick();
    EXPECT_EQ(messages.last(), "该行单据已经轧账，不能删除！");
    window.MainGrid->setCurrentCell(2, 1);
    // The last message would still be the refusal from before, so silence can only be shown by the
    // number of messages staying the same.
    const qsizetype shown = messages.shown.size();
    window.btnDeleteClick();
    EXPECT_EQ(messages.shown.size(), shown) << "a day's total row deletes nothing";
    // Row 3 is the line of 20 January, after the closed days, so only the question stands between
    // the click and the deletion.
    window.MainGrid->setCurrentCell(3, 1);
    messages.answers = {forms::mrYes};
    window.btnDeleteClick();
    EXPECT_EQ(window.book().lines().size(), 2);
    // With the line of the 20th gone its day total goes too. What remains is two lines, one day
    // total and the range's total, which now ends at 570.00.
    EXPECT_EQ(column(9, 4), (QStringList{"600.00", "570.00", "570.00", "570.00"}));
}

// Buys one run that fits, one that meets a number already registered and one that is too long, and
// checks the returned count each time.
TEST_P(CashierWindows, AChequeRunStopsAtARegisteredNumber)
{
    startCashier();
    // Both ends belong to the run, so 0098 to 0102 makes five cheques. The run crosses from two to
    // three significant digits, which shows that the leading zeros are kept.
    cashier::ChequePurchase p{acct::k100201,
                              QStringLiteral("美元户"),
                              1,
                              QStringLiteral("0098"),
                              QStringLiteral("0102"),
                              QStringLiteral("出纳"),
                              QDateTime(QDate(2026, 1, 3), QTime(9, 30))};
    EXPECT_EQ(cashier::buyCheques(*services, p), 5);
    // The numbers are compared as text here. Sorting gives the numerical order because they are
    // padded to the same width.
    db::SqlQuery q(*connection, QStringLiteral("SELECT jc_sl, b_rq, jc_lx FROM CAR_Jcgl ORDER BY jc_sl"));
    q.exec();
    QStringList numbers;
    while (q.next()) {
        numbers.append(q.value(0).toString());
        // The time of purchase is stored as text with dashes between hours, minutes and seconds.
        // Whoever reads the column back has to expect that form.
        EXPECT_EQ(q.value(1).toString(), "2026-01-03 09-30-00");
        EXPECT_EQ(q.value(2).toInt(), 1);
    }
    EXPECT_EQ(numbers, (QStringList{"0098", "0099", "0100", "0101", "0102"}));

    p.startNo = QStringLiteral("0200");
    p.endNo = QStringLiteral("0202");
    run(QStringLiteral("INSERT INTO CAR_Jcgl (bankid, jc_sl, b_rq) VALUES ('") + acct::k100201
        + QStringLiteral("', '0202', '2026-01-02 08-00-00')"));
    // Counts the numbers before the one already taken: 0200 and 0201 pass, 0202 stops the run.
    EXPECT_EQ(cashier::buyCheques(*services, p), 2);
    EXPECT_EQ(messages.last(), "支票号码0202已经登记，不能重复购入！");
    // From 0200 to 0300 is 101 cheques, over the limit of 50. The answer is -1 instead of a count,
    // and the message speaks of the limit although 0202 is registered as well.
    p.endNo = QStringLiteral("0300");
    EXPECT_EQ(cashier::buyCheques(*services, p), -1);
    EXPECT_EQ(messages.last(), "一次购入的支票不能超过50张！");
}

// Runs the reconciliation without its window: a wrong choice by hand, the automatic match, saving,
// the adjustment statement in data and on screen, and the cancelling that opens the lines again.
TEST_P(CashierWindows, AMonthReconciledAndTheAdjustmentStatementBalances)
{
    startCashier();
    januaryBankLines();

    cashier::BankReconciliation rec(*services, acct::k100201, QDate(2026, 1, 31));
    rec.open();
    ASSERT_EQ(rec.journal().size(), 4);
    ASSERT_EQ(rec.statement().size(), 4);
    // Picked by hand: the deposit against the charge does not balance.
    EXPECT_TRUE(rec.toggle(1, 3));
    // The first argument is the side, 1 for the journal and 2 for the statement, and the second
    // the row. Row 3 is the deposit of 500.00 on one side and the charge of 15.00 on the other.
    EXPECT_TRUE(rec.toggle(2, 3));
    EXPECT_FALSE(rec.checkByHand().balanced());
    EXPECT_EQ(rec.save(), -2) << "nothing saved while unbalanced";
    // Toggling the same rows again takes the marks off, so the automatic match starts from a clean
    // state.
    EXPECT_TRUE(rec.toggle(1, 3));
    EXPECT_TRUE(rec.toggle(2, 3));

    // The flags combine, so a pair has to agree in amount and in settlement number. D1, 101 and
    // 102 do; the deposit D2 of 500.00 and the unnumbered charge of 15.00 stay open.
    ASSERT_TRUE(rec.matchAutomatically(cashier::kMatchAmount | cashier::kMatchSettleNo));
    EXPECT_TRUE(rec.balanced());
    EXPECT_FALSE(rec.toggle(1, 0)) << "an automatic mark is not picked by hand";
    ASSERT_EQ(rec.save(), 0);
    // Loading with false leaves out the reconciled lines, so one outstanding line remains on each
    // side.
    rec.load(false);
    ASSERT_EQ(rec.journal().size(), 1);
    EXPECT_EQ(rec.journal()[0].settleNo, "D2");
    ASSERT_EQ(rec.statement().size(), 1);
    EXPECT_EQ(rec.statement()[0].debit, 15 * k1);

    const cashier::AdjustmentStatement st = cashier::loadAdjustmentStatement(*services, acct::k100201, QDate(2026, 1, 31));
    ASSERT_EQ(st.rows.size(), 4);
    // The company's book: 10000 + 1000 - 200 - 300 + 500 = 11000. The statement: 10000 + 1000 -
    // 200 - 300 - 15 = 10485, with credits adding, as it is kept from the bank's side.
    EXPECT_EQ(st.rows[0].companyAmount, 11000 * k1);
    EXPECT_EQ(st.rows[0].bankAmount, 10485 * k1);
    // Each side is corrected by what only the other has booked: the company's by the charge of
    // 15.00, the bank's by the deposit of 500.00. So 11000 - 15 and 10485 + 500 both come to
    // 10985.
    EXPECT_EQ(st.rows[2].companyAmount, 15 * k1);
    EXPECT_EQ(st.rows[1].bankAmount, 500 * k1);
    EXPECT_EQ(st.rows[3].companyAmount, 10985 * k1);
    EXPECT_TRUE(st.balanced());

    // The window shows the same statement and that it balances; the end
    // date cannot go before the cashier's start.
    QPointer<cashier::TfrmBankBalanceAdjust> window = cashier::ShowBankBalanceAdjust(dm());
    // A QPointer turns null when its window is deleted, so holding one does not keep the window
    // alive and cannot dangle after it is closed.
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金")));
    EXPECT_EQ(messages.last(), "您选择的科目不属于银行类科目，请重新选择");
    window->dtpEndDate->setDate(QDate(2026, 1, 31));
    ASSERT_TRUE(window->chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    // Columns 2 and 4 hold the company's and the bank's amounts. Row 0 has the book balances and
    // row 3 the adjusted ones, which must agree.
    EXPECT_EQ(window->MainGrid->item(0, 2)->text(), "11000.00");
    EXPECT_EQ(window->MainGrid->item(0, 4)->text(), "10485.00");
    EXPECT_EQ(window->MainGrid->item(3, 2)->text(), "10985.00");
    EXPECT_EQ(window->MainGrid->item(3, 4)->text(), "10985.00");
    // isHidden asks about the label's own setting, whereas isVisible would also depend on whether
    // its parents are on screen.
    EXPECT_FALSE(window->lblBalanced->isHidden());
    EXPECT_TRUE(window->lblUnbalanced->isHidden());
    window->dtpEndDate->setDate(QDate(2025, 12, 31));
    window->endDateChosen();
    EXPECT_EQ(messages.last(), "截至日期不能小于出纳启用日期(2026-01-01)！");
    window->dtpEndDate->setDate(QDate(2026, 1, 31));
    run(QStringLiteral("UPDATE CAR_QC SET Balance = 100010000 WHERE Type = 2")); // the statement opens 1.00 higher
    // Nothing in the window itself has changed, so the new verdict shows that choosing the end
    // date reads the balances again. The bank's side is now 10986.00 against 10985.00.
    window->endDateChosen();
    EXPECT_TRUE(window->lblBalanced->isHidden());
    EXPECT_FALSE(window->lblUnbalanced->isHidden());
    // Put back so that the check after the cancelling starts from openings that agree.
    run(QStringLiteral("UPDATE CAR_QC SET Balance = 100000000 WHERE Type = 2"));
    window->close();

    // Cancelled for the day: the matched lines are open again on both
    // sides, and the statement still agrees.
    EXPECT_EQ(rec.cancel(QDate(2026, 1, 31), QDate(2026, 1, 31)), 0);
    // With all eight lines open the adjusted balances are 11000 + 1000 - 515 = 11485 for the
    // company and 10485 + 1500 - 500 = 11485 for the bank.
    EXPECT_TRUE(cashier::loadAdjustmentStatement(*services, acct::k100201, QDate(2026, 1, 31)).balanced());
    // The first cancelling has already released the lines of that day, so the second finds none
    // and answers -1 instead of 0.
    EXPECT_EQ(rec.cancel(QDate(2026, 1, 31), QDate(2026, 1, 31)), -1);
}

// Drives the line entry without its dialog. One set of values is reused from check to check, so
// what an earlier step left in it decides which rule the next one meets.
TEST_P(CashierWindows, LineEntryProposesChecksAndSaves)
{
    startCashier();
    const cashier::DailyQueryCond january{acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("2026-01-01"),
                                          QStringLiteral("2026-01-31")};
    cashier::JournalLineEntry entry(dm(), 0, false, january);
    // Without a line to go by, the proposal falls back to the first day of the conditions' range.
    EXPECT_EQ(entry.defaultEntryDate(), "2026-01-01") << "no line in the period yet";
    cashier::JournalLineValues v;
    v.date = QStringLiteral("2026-01-05");
    v.summary = QStringLiteral("备用金");
    // Stores debits of 10.00, 20.00 and 30.00 under consecutive serial numbers. The id 0 stands
    // for a new line; an existing id changes that line.
    for (int serial = 1; serial <= 3; ++serial) {
        v.serial = serial;
        v.debit = serial * 10 * k1;
        ASSERT_TRUE(entry.saveLine(0, v)) << messages.all().toStdString();
    }
    EXPECT_EQ(entry.nextSerial(QStringLiteral("2026-01-05")), 4);
    // The proposal now follows the latest entry date in the period instead of the period's first
    // day.
    EXPECT_EQ(entry.defaultEntryDate(), "2026-01-05");

    // A gap in the serial numbers asks first; Cancel saves nothing.
    v.serial = 6;
    // After three lines the next number is 4, so 6 leaves a gap. That is a question and not a
    // refusal, which is why a reply is needed.
    messages.answers = {forms::mrCancel};
    EXPECT_FALSE(entry.saveLine(0, v));
    EXPECT_EQ(messages.last(), "序号6不是当天的下一个序号（应为4），是否继续保存？");
    // The amounts: one of the two.
    v.serial = 4;
    // The debit still holds 30.00 from the loop, so a credit makes both sides filled. The serial
    // number has been put back to 4 to keep the question about gaps out of the way.
    v.credit = 50 * k1;
    EXPECT_FALSE(entry.saveLine(0, v));
    EXPECT_EQ(messages.last(), "借方金额和贷方金额只能输入一个！");
    v.debit = v.credit = 0;
    EXPECT_FALSE(entry.saveLine(0, v));
    EXPECT_EQ(messages.last(), "借方金额和贷方金额不能都为0！");

    // A closed day: the proposal moves past it and the server refuses the day.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2026-01-08' WHERE lower(SubName) = 'rpsettledate'"));
    // The latest entry, 5 January, now lies within the closed days, so the day after the closing
    // is proposed.
    EXPECT_EQ(entry.defaultEntryDate(), "2026-01-09");
    v.date = QStringLiteral("2026-01-08");
    v.serial = 1;
    // The credit is 0 since the check before and serial number 1 is the first of that day, so the
    // closed day is the one rule this line breaks.
    v.debit = 5 * k1;
    EXPECT_FALSE(entry.saveLine(0, v));
    EXPECT_EQ(messages.last(), "2026年01月08日以前的数据已经轧账，不能再修改！");

    // A line read back and changed after the closed days.
    cashier::JournalBook book(dm(), 0);
    // The book lists the saved lines in order, so index 2 is the third one, with the debit of
    // 30.00.
    book.load(january);
    ASSERT_EQ(book.lines().size(), 3);
    cashier::JournalLineValues read;
    ASSERT_TRUE(entry.loadLine(book.lines()[2].id, read));
    EXPECT_EQ(read.debit, 30 * k1);
    EXPECT_EQ(read.summary, "备用金");
    // The new date is open, but the line still stands on 5 January in the books. Moving it out
    // would change a closed day, so the stored date is checked as well as the new one.
    read.date = QStringLiteral("2026-01-12");
    EXPECT_FALSE(entry.saveLine(book.lines()[2].id, read)) << "its old date is closed";
    // An id that is not in the journal gives false and a message.
    EXPECT_FALSE(entry.loadLine(99999, read));
    EXPECT_EQ(messages.last(), "没有找到这一行，它可能已被删除。");
}

// Goes through the steps in the order they are needed: the start month, the openings, then the
// start itself, each tried first with something it must refuse.
TEST_P(CashierWindows, StartPeriodOpeningsAndTheStart)
{
    // The books open in February, so January is too early for the cashier and February, the same
    // month, is the earliest that is accepted.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE lower(SubName) = 'openperiod'"));
    EXPECT_FALSE(cashier::chooseStartMonth(*services, 1));
    EXPECT_EQ(messages.last(), "出纳启用期间不能早于账套的启用期间（2月）！");
    EXPECT_TRUE(cashier::chooseStartMonth(*services, 2));
    EXPECT_EQ(stored("RPOpenMonth"), "2");

    // The second row is no cash account: the first stays saved.
    EXPECT_FALSE(cashier::saveCashOpenings(*services,
                                           {{acct::k1001, QStringLiteral("库存现金"), 500 * k1},
                                            {acct::k100201, QStringLiteral("美元户"), 300 * k1}}));
    EXPECT_EQ(messages.last(), "期初余额保存失败，该科目不是现金科目：\r美元户");
    {
        db::SqlQuery q(*connection, QStringLiteral("SELECT Balance FROM CAR_QC WHERE Type = 0"));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 500 * k1);
    } // the statement ends here: an open one would keep this connection's old snapshot

    // An unbalanced opening statement keeps the cashier from starting.
    run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (1, '%1', 100000000), (2, '%1', 90000000)").arg(acct::k100201));
    // The journal opens at 10000.00 and the statement at 9000.00, with no open items to explain
    // the difference. Answering No leaves before this matters; the Yes below gets as far as the
    // check and is refused by it.
    messages.answers = {forms::mrNo};
    EXPECT_EQ(cashier::startCashierBooks(*services), cashier::StartOutcome::StayOpen);
    messages.answers = {forms::mrYes};
    EXPECT_EQ(cashier::startCashierBooks(*services), cashier::StartOutcome::StayOpen);
    EXPECT_EQ(messages.last(), "期初银行余额调节表不平，不能启用！请检查！");
    EXPECT_EQ(stored("RPInitOver"), "0");
    run(QStringLiteral("UPDATE CAR_QC SET Balance = 100000000 WHERE Type = 2"));
    // The openings agree now, so the outcome depends on the answer alone. Cancel closes the window
    // without starting, unlike No above, which kept it open.
    messages.answers = {forms::mrCancel};
    EXPECT_EQ(cashier::startCashierBooks(*services), cashier::StartOutcome::Closed);
    messages.answers = {forms::mrYes};
    EXPECT_EQ(cashier::startCashierBooks(*services), cashier::StartOutcome::Started);
    EXPECT_EQ(stored("RPInitOver"), "1");
    EXPECT_FALSE(cashier::saveCashOpenings(*services, {{acct::k1001, QStringLiteral("库存现金"), 600 * k1}})) << "read-only once started";
}

// Runs each test of the suite once on SQLite and once on PostgreSQL, including the tests defined
// further down.
INSTANTIATE_TEST_SUITE_P(Engines, CashierWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

// Drives the dialog through its public controls and reads the conditions that OK produces: first
// with the advanced panel in use, then folded away, then for the coupling of periods and dates.
TEST_P(CashierWindows, ConditionDialogChoosesTheAccountAndItsConditions)
{
    // The three empty strings are the account's id, code and name. Leaving them empty starts the
    // dialog without an account, which the first checks depend on.
    const cashier::DailyQueryCond start{{},
                                        {},
                                        {},
                                        QStringLiteral("2026-01-01"),
                                        QStringLiteral("2026-01-31"),
                                        2,
                                        0,
                                        QStringLiteral("2026-01-01"),
                                        QStringLiteral("2026-01-31")};
    // Without an account "确定" is disabled; a bank account is no cash account.
    cashier::TfrmDailyQueryCond cash(dm(), 0, start);
    EXPECT_EQ(cash.windowTitle(), "现金流水账查询条件");
    EXPECT_FALSE(cash.btnOk->isEnabled());
    EXPECT_FALSE(cash.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    EXPECT_EQ(messages.last(), "您选择的科目不属于现金类科目，请重新选择");
    // A refused account must not enable the button on its way to being refused.
    EXPECT_FALSE(cash.btnOk->isEnabled());
    ASSERT_TRUE(cash.chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金")));
    EXPECT_EQ(cash.edtSubject->text(), "1001 - 库存现金");
    EXPECT_TRUE(cash.btnOk->isEnabled());

    // Kind 1 is the bank journal and kind 0 above the cash journal. The same dialog accepts the
    // other sort of account and words its refusal to match.
    cashier::TfrmDailyQueryCond bank(dm(), 1, start);
    EXPECT_FALSE(bank.chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金")));
    EXPECT_EQ(messages.last(), "您选择的科目不属于银行类科目，请重新选择");
    ASSERT_TRUE(bank.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    // The advanced conditions: the days outstanding at a cut-off date, a
    // settlement number range, an amount range, the credit side, open lines.
    bank.btnAdvancedClick();
    // The dialog itself is never shown here, so isVisible would be false in any case. isVisibleTo
    // asks whether the panel would appear if the dialog did.
    EXPECT_TRUE(bank.pnlAdvanced->isVisibleTo(&bank));
    EXPECT_EQ(bank.btnAdvanced->text(), "高级选项 <<");
    // The position of a button in its group is the value that ends up in the conditions: state 1
    // and range 2 are read back below as inState 1 and rangeType 2.
    bank.rgState->button(1)->click();
    bank.rgRange->button(2)->click();
    EXPECT_FALSE(bank.dtpStartDate->isEnabled()) << "the entry dates do not take part for the days outstanding";
    bank.dtpEndDate3->setDate(QDate(2026, 1, 30));
    bank.edtDayCount->setText(QStringLiteral("10"));
    bank.edtStartNo->setText(QStringLiteral("100"));
    bank.edtEndNo->setText(QStringLiteral("199"));
    bank.edtStartTotal->setText(QStringLiteral("50"));
    bank.edtEndTotal->setText(QStringLiteral("2000"));
    bank.rgDirection->button(1)->click();
    // Called directly, since the dialog does not run its own event loop here. The result and the
    // conditions can be read straight afterwards.
    bank.btnOkClick();
    EXPECT_EQ(bank.result(), QDialog::Accepted);
    const cashier::DailyQueryCond& c = bank.conditions();
    EXPECT_EQ(c.subjectId, acct::k100201);
    EXPECT_EQ(c.startDate, "2026-01-01");
    EXPECT_EQ(c.endDate, "2026-01-31");
    EXPECT_EQ(c.inState, 1);
    EXPECT_EQ(c.rangeType, 2);
    // For the days outstanding the two range fields do not hold two dates: the first is the
    // cut-off date and the second the number of days, as text.
    EXPECT_EQ(c.rangeStart, "2026-01-30");
    EXPECT_EQ(c.rangeEnd, "10");
    EXPECT_EQ(c.settleNoFrom, "100");
    EXPECT_EQ(c.settleNoTo, "199");
    // The typed 50 becomes 500000 in the conditions, the same ten-thousandths as the stored
    // amounts.
    EXPECT_EQ(c.startTotal, 50 * k1);
    EXPECT_EQ(c.endTotal, 2000 * k1);
    EXPECT_EQ(c.direction, 1);

    // Back to the simple conditions, whatever the advanced panel held: the
    // whole period range in both directions.
    cashier::TfrmDailyQueryCond simple(dm(), 1, c);
    // The dialog was given the advanced conditions from above. The two clicks open the panel and
    // fold it away again, and the state chosen in between must not reach the result.
    simple.btnAdvancedClick();
    simple.rgState->button(0)->click();
    simple.btnAdvancedClick();
    ASSERT_TRUE(simple.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    simple.btnOkClick();
    const cashier::DailyQueryCond& s = simple.conditions();
    // Both states, the entry dates and both directions are what the folded panel stands for. The
    // 1, 2 and 1 handed in are replaced, and the amounts and settlement numbers are dropped.
    EXPECT_EQ(s.inState, 2);
    EXPECT_EQ(s.rangeType, 0);
    EXPECT_EQ(s.direction, 2);
    EXPECT_EQ(s.startTotal, 0);
    EXPECT_TRUE(s.settleNoFrom.isEmpty());

    // The period range: an end before the start pulls the start back, and a
    // start before the range's first day is refused.
    cashier::TfrmDailyQueryCond periods(dm(), 1, start);
    periods.btnAdvancedClick();
    // Moving the start to May passes the end, which is still in January, so the end is moved along
    // to 05 and the start date becomes the first of May.
    periods.startPeriodChanged(5);
    EXPECT_EQ(periods.cbEndPeriod->currentText(), "05");
    EXPECT_EQ(periods.dtpStartDate->date(), QDate(2026, 5, 1));
    // The opposite case: an end in March lies before the start in May, so the start comes back to
    // March and the dates span that whole month.
    periods.endPeriodChanged(3);
    EXPECT_EQ(periods.cbStartPeriod->currentText(), "03");
    EXPECT_EQ(periods.dtpStartDate->date(), QDate(2026, 3, 1));
    EXPECT_EQ(periods.dtpEndDate->date(), QDate(2026, 3, 31));
    ASSERT_TRUE(periods.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    periods.dtpStartDate->setDate(QDate(2026, 2, 20));
    periods.btnOkClick();
    EXPECT_EQ(messages.last(), "开始日期不能小于日期条件的范围！");
    EXPECT_EQ(periods.result(), 0);
    // The refused date, 20 February, is also replaced by the range's first day, so pressing OK
    // again would not fail on the same date.
    EXPECT_EQ(periods.dtpStartDate->date(), QDate(2026, 3, 1));

    // Cancelled, the caller's conditions stay as they were.
    cashier::DailyQueryCond kept = start;
    // The account is really chosen before Cancel is clicked, so the empty id below shows that the
    // choice was dropped and not that none was made.
    onModal<cashier::TfrmDailyQueryCond>([](cashier::TfrmDailyQueryCond& d) {
        d.chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金"));
        d.btnCancel->click();
    });
    EXPECT_FALSE(cashier::AskJournalConditions(dm(), 0, kept));
    EXPECT_TRUE(kept.subjectId.isEmpty());
}

// Opens the journal the way the menu does and follows two bank lines through entry, change and
// reconciliation, reloading the window after each stage to compare its running balance.
TEST_P(CashierWindows, TheMenuOpensTheJournalAndItsLineEntrySaves)
{
    // Not started: the journal does not open.
    EXPECT_EQ(cashier::ShowDailyAccount(dm(), 1), nullptr);
    EXPECT_EQ(messages.last(), "出纳还没有启用，请先设置启用期间、录入期初并启用出纳！");
    startCashier();
    run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (1, '%1', 1000000)").arg(acct::k100201)); // 100.00

    // The window opens on the conditions the dialog gives it.
    onModal<cashier::TfrmDailyQueryCond>([](cashier::TfrmDailyQueryCond& d) {
        // The account comes before OK, because the button's handler needs one to accept the
        // conditions.
        d.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户"));
        d.dtpStartDate->setDate(QDate(2026, 1, 1));
        d.dtpEndDate->setDate(QDate(2026, 1, 31));
        d.btnOkClick();
    });
    // The call runs the condition dialog first and creates the window afterwards, so the handler
    // above has to be queued already.
    QPointer<cashier::TfrmDailyAccount> window = cashier::ShowDailyAccount(dm(), 1);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "银行存款流水账");
    EXPECT_EQ(window->lblSubject->text(), "100201 - 美元户");
    EXPECT_EQ(window->lblBalance->text(), "100.00");
    EXPECT_TRUE(window->btnAdd->isEnabled());
    // A copy, so the window can later be shown other conditions and still be brought back to
    // these.
    const cashier::DailyQueryCond january = window->conditions();

    // A new line: the period's first day and serial number 1 proposed; saved
    // under "继续录入" the dialog stays with the next number and cleared fields.
    cashier::TfrmModifyDaily entry(dm(), 1, january, false, 0);
    ASSERT_TRUE(entry.prepare({}, {}));
    // This is a line of the running journal and not an opening item, so the voucher panel is
    // offered.
    EXPECT_FALSE(entry.pnlVoucher->isHidden());
    EXPECT_TRUE(entry.chkSettlementDate->isHidden());
    EXPECT_EQ(entry.dtpDate->date(), QDate(2026, 1, 1));
    EXPECT_EQ(entry.edtSerialNO->text(), "1");
    // The new day has no line either, so the proposed serial number stays at 1.
    entry.dtpDate->setDate(QDate(2026, 1, 5));
    EXPECT_EQ(entry.edtSerialNO->text(), "1");
    entry.edtDebitTotal->setText(QStringLiteral("100"));
    entry.edtSummary->setText(QStringLiteral("存入"));
    entry.edtSettlementNo->setText(QStringLiteral("D1"));
    // setText does not emit textEdited; Qt sends that signal for typing alone. It is emitted by
    // hand so that the dialog takes the field as edited by the user.
    emit entry.edtSummary->textEdited(entry.edtSummary->text());
    entry.chkContinue->setChecked(true);
    entry.btnOkClick();
    // Still 0, so the dialog stayed open although the line was saved. The next number, 2, confirms
    // the saving, and the date is kept for the next entry.
    EXPECT_EQ(entry.result(), 0) << messages.all().toStdString();
    EXPECT_EQ(entry.edtSerialNO->text(), "2");
    EXPECT_EQ(entry.edtSummary->text(), "");
    EXPECT_EQ(entry.edtDebitTotal->text(), "0.00");
    EXPECT_EQ(entry.dtpDate->date(), QDate(2026, 1, 5));
    // Both amounts are refused and the dialog keeps them.
    entry.edtDebitTotal->setText(QStringLiteral("100"));
    entry.edtLendTotal->setText(QStringLiteral("50"));
    emit entry.edtLendTotal->textEdited(entry.edtLendTotal->text());
    entry.btnOkClick();
    EXPECT_EQ(messages.last(), "借方金额和贷方金额只能输入一个！");
    // The text stays exactly as typed, without being formatted to 50.00, so the user can correct
    // it and try again.
    EXPECT_EQ(entry.edtLendTotal->text(), "50");
    // A picked voucher of −80.00 for the account goes to the credit.
    entry.applyVoucher(1, 0, QStringLiteral("记_3"), -80, QStringLiteral("6601"), QStringLiteral("付手续费"));
    // The sign decides the side: -80 empties the debit and appears in the credit as a positive
    // 80.00. The voucher's month goes into the period.
    EXPECT_EQ(entry.edtDebitTotal->text(), "0.00");
    EXPECT_EQ(entry.edtLendTotal->text(), "80.00");
    EXPECT_EQ(entry.cbPeriod->currentText(), "01");
    // Leaving with "取消" and not saving still reloads the journal.
    messages.answers = {forms::mrNo};
    entry.btnCancelClick();
    EXPECT_EQ(entry.result(), QDialog::Rejected);
    // The dialog ends as rejected, yet one line was saved before that. The caller has to ask this
    // and not the result to know whether to read the journal again.
    EXPECT_TRUE(entry.anyChange());

    window->showConditions(january);
    ASSERT_EQ(window->book().lines().size(), 1);
    // Kept because the grid shows rows and not ids: the change and the reconciliation mark below
    // both refer to this line.
    const qint64 first = window->book().lines()[0].id;
    // The bank journal has more columns than the cash journal, so the debit stands in column 11
    // and the balance in column 13 here. The balance is the opening of 100.00 plus the 100.00
    // entered.
    EXPECT_EQ(window->MainGrid->item(0, 11)->text(), "100.00");
    EXPECT_EQ(window->MainGrid->item(0, 13)->text(), "200.00");

    // A second line on another day, then the first one changed: its serial
    // number is fixed, another day proposes that day's next, its own day
    // gives its own back.
    cashier::TfrmModifyDaily second(dm(), 1, january, false, 0);
    ASSERT_TRUE(second.prepare({}, {}));
    // The line saved before is on the 5th, so a new dialog starts there and no longer on the first
    // of the month.
    EXPECT_EQ(second.dtpDate->date(), QDate(2026, 1, 5)) << "the period's latest entry date";
    second.dtpDate->setDate(QDate(2026, 1, 9));
    second.edtLendTotal->setText(QStringLiteral("30"));
    emit second.edtLendTotal->textEdited(second.edtLendTotal->text());
    second.btnOkClick();
    EXPECT_EQ(second.result(), QDialog::Accepted) << messages.all().toStdString();

    // The last argument is an existing id this time, which turns the dialog from adding into
    // changing.
    cashier::TfrmModifyDaily change(dm(), 1, january, false, first);
    ASSERT_TRUE(change.prepare({}, {}));
    EXPECT_FALSE(change.edtSerialNO->isEnabled());
    EXPECT_TRUE(change.chkContinue->isHidden());
    EXPECT_EQ(change.edtDebitTotal->text(), "100.00");
    EXPECT_EQ(change.edtSettlementNo->text(), "D1");
    // Filling the fields from the stored line must not count as an edit, or leaving the dialog
    // untouched would ask about unsaved changes.
    EXPECT_FALSE(change.modified());
    change.dtpDate->setDate(QDate(2026, 1, 9));
    // The 9th already holds the second line as number 1, so 2 is proposed. Going back to the 5th
    // must give the line its own 1 and not 2, the next free one.
    EXPECT_EQ(change.edtSerialNO->text(), "2");
    change.dtpDate->setDate(QDate(2026, 1, 5));
    EXPECT_EQ(change.edtSerialNO->text(), "1");
    change.edtDebitTotal->setText(QStringLiteral("120"));
    emit change.edtDebitTotal->textEdited(change.edtDebitTotal->text());
    change.btnOkClick();
    EXPECT_EQ(change.result(), QDialog::Accepted) << messages.all().toStdString();

    // The journal after both: 100.00 + 120.00 − 30.00.
    window->showConditions(january);
    ASSERT_EQ(window->book().lines().size(), 2);
    // Each of the two days has one line and one total row, so the range's total stands in row 4.
    EXPECT_EQ(window->MainGrid->item(4, 6)->text(), "合计");
    EXPECT_EQ(window->MainGrid->item(4, 13)->text(), "190.00");

    // A reconciled line is not changed; the reconciled state selects the lines.
    run(QStringLiteral("UPDATE CAR_Bank_RJZ SET if_Jc = 1, JC_RQ = '2026-01-31' WHERE B_rjzid = %1").arg(first));
    // The mark was written behind the window's back, so the journal is loaded again before the
    // change is tried.
    window->showConditions(january);
    window->MainGrid->setCurrentCell(0, 6);
    window->btnModifyClick();
    EXPECT_EQ(messages.last(), "不能修改已勾兑单据！");
    // The position is asked of the window instead of written as a number, since it differs between
    // the journals.
    const int balance = cashier::TfrmDailyAccount::columnsOf(1).balance;
    EXPECT_FALSE(window->MainGrid->isColumnHidden(balance));
    // State 0 selects the reconciled lines and state 1 the open ones. The first line carries a
    // summary and the second does not, so the summary tells which of them was listed.
    for (const auto& [state, summary] : {std::pair{0, "存入"}, std::pair{1, ""}}) {
        cashier::DailyQueryCond c = january;
        c.inState = state;
        window->showConditions(c);
        ASSERT_EQ(window->book().lines().size(), 1) << state;
        EXPECT_EQ(window->book().lines()[0].id == first, state == 0) << state;
        EXPECT_EQ(window->book().lines()[0].summary, summary) << state;
        EXPECT_TRUE(window->MainGrid->isColumnHidden(balance)) << "one state alone has no running balance";
    }
    window->close();
}

// Opens the three windows in the order a new installation uses them, and then once more after the
// start to see that they no longer take changes.
TEST_P(CashierWindows, StartPeriodCashOpeningsAndStartWindows)
{
    // The column is lowered but the name passed in is not, so callers have to give it in lower
    // case. A name in another case would match no row and change nothing, without an error.
    auto setValue = [&](const char* name, const char* value) {
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '%1' WHERE lower(SubName) = '%2'")
                .arg(QString::fromLatin1(value), QString::fromLatin1(name)));
    };
    // The books not opened: none of the three opens.
    setValue("iniover", "0");
    // Counting the messages shows that each of the three calls refused by itself; the last text
    // alone could come from a single one.
    const qsizetype before = messages.shown.size();
    cashier::ShowCashierStartPeriod(dm());
    cashier::ShowCashOpening(dm());
    cashier::ShowRPOpen(dm());
    ASSERT_EQ(messages.shown.size(), before + 3);
    EXPECT_EQ(messages.last(), "账套还没有开账，不能录入凭证！");
    setValue("iniover", "1");

    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-05"),
                                {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}}),
              0);
    // No start period yet: the window opens on the finance value "period".
    setValue("openperiod", "2");
    // The books open in month 2 while the current period is 3, so the 03 below can only come from
    // this value.
    setValue("period", "3");
    cashier::TfrmRPOpenMonth month(dm());
    EXPECT_EQ(month.cbOpenMonth->currentText(), "03");
    ASSERT_TRUE(month.MainGrid->item(0, 1));
    EXPECT_EQ(month.MainGrid->item(0, 1)->text(), "库存现金");
    EXPECT_EQ(month.MainGrid->item(0, 2)->text(), "100") << "the January voucher is before March";
    EXPECT_EQ(month.MainGrid->rowCount(), 30);
    // Before the books' opening month: refused and back to it.
    month.monthChosen(1);
    // January lies before the books' opening month, so the choice falls back to 02, the earliest
    // month allowed, and not to the 03 shown before.
    EXPECT_EQ(messages.last(), "出纳启用期间不能早于账套的启用期间（2月）！");
    EXPECT_EQ(month.cbOpenMonth->currentText(), "02");
    month.monthChosen(4);
    month.btnOkClick();
    EXPECT_EQ(month.result(), QDialog::Accepted);
    EXPECT_EQ(stored("RPOpenMonth"), "4");

    // The cash openings: typed, saved on "确定".
    cashier::TfrmIniCash cash(dm());
    EXPECT_TRUE(cash.lblPrompt->isHidden());
    ASSERT_EQ(cash.MainGrid->item(0, 2)->text(), "库存现金");
    // Column 3 holds the opening amounts. After the start the same flag must be gone, which is
    // checked at the end.
    EXPECT_TRUE(cash.MainGrid->item(0, 3)->flags() & Qt::ItemIsEditable);
    cash.MainGrid->item(0, 3)->setText(QStringLiteral("500.5"));
    EXPECT_TRUE(cash.modified());
    cash.btnOkClick();
    EXPECT_EQ(cash.result(), QDialog::Accepted) << messages.all().toStdString();
    {
        // The block ends the query before the start window writes, so that no open read stays on
        // this connection.
        db::SqlQuery q(*connection, QStringLiteral("SELECT Balance FROM CAR_QC WHERE Type = 0"));
        q.exec();
        ASSERT_TRUE(q.next());
        // 500.5 in ten-thousandths is 5005000.
        EXPECT_EQ(q.value(0).toLongLong(), 5005 * 1000);
    }

    // The start: No stays, Yes starts; afterwards every window is read-only.
    cashier::TfrmRPOpen start(dm());
    ASSERT_TRUE(start.btnStart->isEnabled());
    messages.answers = {forms::mrNo};
    start.btnStartClick();
    EXPECT_EQ(start.result(), 0);
    EXPECT_EQ(stored("RPInitOver"), "0");
    messages.answers = {forms::mrYes};
    start.btnStartClick();
    EXPECT_EQ(start.result(), QDialog::Accepted) << messages.all().toStdString();
    EXPECT_EQ(stored("RPInitOver"), "1");

    // New windows are built from here on, so each of them reads the started state for itself.
    EXPECT_FALSE(cashier::TfrmRPOpen(dm()).btnStart->isEnabled());
    cashier::TfrmRPOpenMonth readOnly(dm());
    EXPECT_EQ(readOnly.cbOpenMonth->currentText(), "04");
    EXPECT_FALSE(readOnly.cbOpenMonth->isEnabled());
    EXPECT_FALSE(readOnly.btnOk->isEnabled());
    cashier::TfrmIniCash started(dm());
    EXPECT_FALSE(started.lblPrompt->isHidden());
    // The amount is shown without a padding zero, although it was stored as 5005000 and read back.
    EXPECT_EQ(started.MainGrid->item(0, 3)->text(), "500.5");
    EXPECT_FALSE(started.MainGrid->item(0, 3)->flags() & Qt::ItemIsEditable);
    const qsizetype shown = messages.shown.size();
    // Answers true so that closing such a window is not held up, and it does so without a message,
    // as the unchanged count shows.
    EXPECT_TRUE(started.saveBalances()) << "nothing to save once started";
    EXPECT_EQ(messages.shown.size(), shown);
}

// Enters a bank account's two openings and the items that explain their difference, until both
// adjusted balances agree.
TEST_P(CashierWindows, BankOpeningsWithTheirItemsBalanceTheOpeningStatement)
{
    // Sets the start month alone. startCashier would also mark the cashier as started, which makes
    // the openings read-only.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'rpopenmonth'"));
    QPointer<cashier::TfrmIniBankAdjust> window = cashier::ShowBankOpening(dm());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->btnSave->isEnabled()) << "no account yet";
    EXPECT_FALSE(window->chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金")));
    EXPECT_EQ(messages.last(), "您选择的科目不属于银行类科目，请重新选择");
    EXPECT_FALSE(window->btnBankItems->isEnabled());
    ASSERT_TRUE(window->chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    EXPECT_TRUE(window->btnBankItems->isEnabled());
    // Stands in for typing: setText alone does not emit textEdited, and it is this signal that the
    // checks on the adjusted total and the modified state rely on.
    auto type = [](QLineEdit* e, const char* text) {
        e->setText(QString::fromLatin1(text));
        emit e->textEdited(e->text());
    };
    type(window->edtBankTotal00, "10000");
    type(window->edtCheckTotal00, "9800");
    EXPECT_EQ(window->edtBankAdjustTotal->text(), "10000");
    EXPECT_TRUE(window->modified());
    // The openings of 10000 and 9800 do not agree, and they are saved all the same. This window
    // does not demand a balance.
    window->btnSaveClick();
    EXPECT_EQ(messages.last(), "期初数据保存成功。");
    EXPECT_FALSE(window->modified());

    // The opening items, each dated before the start period: the bank
    // received 200.00 and paid 50.00 the company has not, the company
    // received 300.00 the bank has not.
    const cashier::DailyQueryCond account{acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")};
    struct Item {
        int kind;
        QDate date, proposed; // the proposal: the book's latest item, else the start period's first day
        const char *debit, *credit;
    } items[] = {{2, QDate(2025, 12, 28), QDate(2026, 1, 1), "", "200"},
                 {2, QDate(2025, 12, 29), QDate(2025, 12, 28), "50", ""},
                 {1, QDate(2025, 12, 30), QDate(2026, 1, 1), "300", ""}};
    for (const Item& i : items) {
        // A new dialog for each item, with the flag for opening items set. The kind chooses the
        // book, 1 for the company's and 2 for the bank's.
        cashier::TfrmModifyDaily item(dm(), i.kind, account, true, 0);
        ASSERT_TRUE(item.prepare({}, {}));
        // Each book has its own proposal: the second bank item starts from 28 December, but the
        // first company item starts from 1 January again, although bank items already exist.
        EXPECT_EQ(item.dtpDate->date(), i.proposed);
        // 5 January lies after the start period's first day, so the first OK is refused. The
        // amounts typed next stay in the dialog and are saved by the second OK.
        item.dtpDate->setDate(QDate(2026, 1, 5));
        type(item.edtDebitTotal, i.debit);
        type(item.edtLendTotal, i.credit);
        item.btnOkClick();
        EXPECT_EQ(messages.last(), "期初未达账的日期不能晚于出纳启用期间的第一天（2026-01-01）！");
        EXPECT_EQ(item.dtpDate->date(), i.proposed) << "proposed again";
        item.dtpDate->setDate(i.date);
        item.btnOkClick();
        EXPECT_EQ(item.result(), QDialog::Accepted) << messages.all().toStdString();
    }

    // The statement's items behind "企业未达账"; a typed opening survives it.
    type(window->edtBankTotal00, "500");
    // Starts at -1, so a dialog that never opened cannot be mistaken for an empty list.
    int shownItems = -1;
    // The items open as a modal journal window. It has to be closed from here, or showOpeningItems
    // would not return.
    onModal<cashier::TfrmDailyAccount>([&shownItems](cashier::TfrmDailyAccount& d) {
        shownItems = int(d.book().lines().size());
        d.close();
    });
    window->showOpeningItems(2);
    EXPECT_EQ(shownItems, 2);
    // 500 was typed but not saved, so reading the items again must refresh the sums around it and
    // leave the field alone.
    EXPECT_EQ(window->edtBankTotal00->text(), "500");
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->edtBankIn->text(), "200");
    EXPECT_EQ(window->edtBankOut->text(), "50");
    EXPECT_EQ(window->edtCoIn->text(), "300");
    // Adjusted from the typed value and not from the stored 10000: 500 + 200 - 50 = 650.
    EXPECT_EQ(window->edtBankAdjustTotal->text(), "650");

    // Balanced: 10000 + 200 − 50 = 9850 + 300.
    type(window->edtBankTotal00, "10000");
    type(window->edtCheckTotal00, "9850");
    EXPECT_EQ(window->edtBankAdjustTotal->text(), "10150");
    EXPECT_EQ(window->edtCheckAdjustTotal->text(), "10150");
    window->btnSaveClick();
    EXPECT_EQ(messages.last(), "期初数据保存成功。");
    EXPECT_EQ(dm().ExecProc(QStringLiteral("N_setopen;1"), {}, {}), 0);

    // Once started the openings are read-only and saving asks nothing.
    startCashier();
    // A second window is built because the first was opened before the start and its fields were
    // set up as editable.
    cashier::TfrmIniBankAdjust started(dm());
    ASSERT_TRUE(started.chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    EXPECT_TRUE(started.edtBankTotal00->isReadOnly());
    EXPECT_FALSE(started.lblPrompt->isHidden());
    EXPECT_EQ(started.edtCheckTotal00->text(), "9850");
    window->close();
}

// Repeats the month's reconciliation through the window and checks what the two grids show after
// each button.
TEST_P(CashierWindows, ReconciliationWindowMatchesSavesAndCancels)
{
    EXPECT_EQ(cashier::ShowBankCheck(dm()), nullptr);
    EXPECT_EQ(messages.last(), "出纳还没有启用，请先设置启用期间、录入期初并启用出纳！");
    startCashier();
    januaryBankLines();
    QPointer<cashier::TfrmBankCheck> window = cashier::ShowBankCheck(dm());
    ASSERT_TRUE(window);
    // The window starts by matching on the amount alone; the settlement number has to be added as
    // a second condition.
    EXPECT_EQ(window->conditions, cashier::kMatchAmount);
    window->dtpCheckDate->setDate(QDate(2026, 1, 31));
    EXPECT_FALSE(window->chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金")));
    ASSERT_TRUE(window->chooseAccount(acct::k100201, QStringLiteral("100201"), QStringLiteral("美元户")));
    // Takes the grid as an argument because the journal and the statement are compared side by
    // side, with their columns at different places.
    auto column = [](QTableWidget* grid, int c, int rows) {
        QStringList out;
        for (int r = 0; r < rows; ++r)
            out.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return out;
    };
    EXPECT_EQ(column(window->DailyGrid, 6, 4), (QStringList{"1000.00", "", "", "500.00"}));
    EXPECT_EQ(column(window->CheckGrid, 4, 4), (QStringList{"D1", "101", "102", ""}));

    // Picked by hand, the deposit against the bank's charge does not
    // balance: the check says so and nothing can be saved.
    window->pickRow(1, 3);
    window->pickRow(2, 3);
    EXPECT_EQ(window->DailyGrid->item(3, 1)->text(), "√");
    // The check by hand reports in a dialog of its own. Any modal dialog is accepted here and
    // closed, as only getting past it matters.
    onModal<QDialog>([](QDialog& d) { d.reject(); });
    window->btnHandCheckClick();
    window->btnSaveClick();
    window->pickRow(1, 3);
    window->pickRow(2, 3);
    // Picking the same rows again removed the mark, so the automatic match below does not start
    // with leftovers.
    EXPECT_EQ(window->DailyGrid->item(3, 1)->text(), "");

    // The conditions' dialog under its title.
    QString conditionsTitle;
    onModal<QDialog>([&](QDialog& d) {
        conditionsTitle = d.windowTitle();
        d.reject();
    });
    window->btnConditionsClick();
    EXPECT_EQ(conditionsTitle, "自动对账条件");

    // Automatically by amount and settlement number: three pairs, saved;
    // "正在对账" stepped once a journal line and hidden again.
    window->conditions = cashier::kMatchAmount | cashier::kMatchSettleNo;
    window->btnAutoCheckClick();
    EXPECT_EQ(messages.last(), "自动对账成功！");
    // The journal has four lines, so four steps fill the bar even though only three of them find a
    // partner.
    EXPECT_EQ(window->prbCheck->maximum(), 4);
    EXPECT_EQ(window->prbCheck->value(), 4);
    EXPECT_TRUE(window->pnlProgress->isHidden());
    // Automatic marks look different from the tick of a choice by hand, so the user can tell them
    // apart. The outstanding deposit has neither.
    EXPECT_EQ(column(window->DailyGrid, 1, 4), (QStringList{"自", "自", "自", ""}));
    // The date shown is the reconciliation date chosen in the window, not the date of the
    // statement line. The later cancelling selects by it.
    EXPECT_EQ(column(window->CheckGrid, 8, 4), (QStringList{"2026-01-31", "2026-01-31", "2026-01-31", ""}));
    EXPECT_TRUE(window->modified());
    window->btnSaveClick();
    EXPECT_EQ(messages.last(), "对账结果已经保存。");
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(column(window->DailyGrid, 4, 2), (QStringList{"D2", ""})) << "only the outstanding deposit is left";
    EXPECT_EQ(column(window->CheckGrid, 6, 2), (QStringList{"15.00", ""}));

    // With the reconciled lines, then the day's reconciliation cancelled.
    window->chkHaveChecked->setChecked(true);
    // Lists the reconciled lines again beside the open one, which is needed to watch them being
    // released.
    window->reload();
    EXPECT_EQ(column(window->DailyGrid, 8, 4), (QStringList{"2026-01-31", "2026-01-31", "2026-01-31", ""}));
    messages.answers = {forms::mrNo};
    window->cancelRange(QDate(2026, 1, 31), QDate(2026, 1, 31));
    // The date is still in the first row, so the answer No left the stored reconciliation alone.
    EXPECT_EQ(column(window->DailyGrid, 8, 1), (QStringList{"2026-01-31"})) << "No keeps the reconciliation";
    messages.answers = {forms::mrYes};
    window->cancelRange(QDate(2026, 1, 31), QDate(2026, 1, 31));
    EXPECT_EQ(column(window->DailyGrid, 8, 4), (QStringList{"", "", "", ""}));
    messages.answers = {forms::mrYes};
    window->cancelRange(QDate(2026, 1, 31), QDate(2026, 1, 31));
    // The question was answered with Yes, so this message comes from finding no reconciled line in
    // the range any more.
    EXPECT_EQ(messages.last(), "注意！选择时间区域没有对账记录不能取消对账！");

    // An unsaved balanced result asks when the window closes; No discards it.
    window->btnAutoCheckClick();
    ASSERT_TRUE(window->modified());
    messages.answers = {forms::mrNo};
    window->close();
    // Read from the table, as the window is closed. The saved marks were cancelled and the new
    // ones discarded, so no line may be marked.
    db::SqlQuery q(*connection, QStringLiteral("SELECT COUNT(*) FROM CAR_Bank_RJZ WHERE if_Jc <> 0"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

// Checks the condition dialog by itself first, then lets the menu's call run it and reads the two
// rows of the resulting window.
TEST_P(CashierWindows, DailyFundsReportWindowAfterItsConditions)
{
    EXPECT_EQ(cashier::ShowCashBankDateReport(dm()), nullptr);
    EXPECT_EQ(messages.last(), "出纳还没有启用，请先设置启用期间、录入期初并启用出纳！");
    startCashier();
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-05"),
                                {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}}),
              0);
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-20"), {{acct::k6601, 30 * k1, 0}, {acct::k1001, 0, 30 * k1}}), 0);

    // The codes: both needed, at most 10 characters.
    cashier::TSCNCashDateReportForm conditions(dm());
    conditions.edtStartCode->setText(QStringLiteral("1001"));
    // Eleven characters, one over the limit, while the start code is valid. The message therefore
    // concerns the end code.
    conditions.edtEndCode->setText(QStringLiteral("10020100001"));
    conditions.btnOkClick();
    EXPECT_EQ(messages.last(), "请输入合法的会计科目编号！");
    EXPECT_EQ(conditions.result(), 0);

    // The same code at both ends limits the report to one account, so row 0 is the account and row
    // 1 the total.
    onModal<cashier::TSCNCashDateReportForm>([](cashier::TSCNCashDateReportForm& d) {
        d.edtStartCode->setText(QStringLiteral("1001"));
        d.edtEndCode->setText(QStringLiteral("1001"));
        d.spEndLevel->setValue(2);
        d.dtpDate->setDate(QDate(2026, 1, 20));
        d.btnOkClick();
    });
    QPointer<cashier::TCNCashBankDateReportForm> window = cashier::ShowCashBankDateReport(dm());
    ASSERT_TRUE(window);
    QStringList first, total;
    for (int c = 0; c < 11; ++c) {
        first.append(window->Main_Grid->item(0, c)->text());
        total.append(window->Main_Grid->item(1, c)->text());
    }
    // On 20 January the 100.00 of the 5th is the opening, nothing comes in and 30.00 goes out,
    // which leaves 70. The last two cells count the vouchers: none on the debit side and one on
    // the credit side.
    EXPECT_EQ(first, (QStringList{"1", "1001", "库存现金", "借", "100", "0", "30", "借", "70", "0", "1"}));
    // With a single account the total repeats its figures, but it has neither a number nor an
    // account name.
    EXPECT_EQ(total, (QStringList{"", "合计", "", "借", "100", "0", "30", "借", "70", "0", "1"}));
    window->close();
}

// Gives the cashier's journal and the ledger openings and payments that differ on purpose, so that
// each difference column has a known value.
TEST_P(CashierWindows, JournalAgainstTheLedgerDayByDay)
{
    EXPECT_EQ(cashier::ShowRPAndAccountCheck(dm()), nullptr);
    startCashier();
    // The journal opens at 500.00, the ledger at 400.00; on the 5th both
    // take 100.00, on the 20th the journal pays 30.00 and the ledger 20.00.
    run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (0, '") + acct::k1001 + QStringLiteral("', 5000000)"));
    // The ledger's opening goes into the account's debit column: 4000000 is 400.00, which is
    // 100.00 less than the journal's.
    run(QStringLiteral("UPDATE ation_pz SET JF_PR00 = 4000000 WHERE dataid = '") + acct::k1001 + u'\'');
    ASSERT_EQ(cashLine("2026-01-05", 100 * k1), 0);
    ASSERT_EQ(cashLine("2026-01-20", 0, 30 * k1), 0);
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-05"),
                                {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}}),
              0);
    ASSERT_GT(saveVoucherDirect(*connection, QStringLiteral("2026-01-20"), {{acct::k6601, 20 * k1, 0}, {acct::k1001, 0, 20 * k1}}), 0);

    onModal<cashier::TfrmDailyQueryCond>([](cashier::TfrmDailyQueryCond& d) {
        EXPECT_EQ(d.windowTitle(), "会计对账查询条件");
        // An income account is refused inside the dialog. Its message is checked after the window
        // has opened, where it must still be the last one.
        EXPECT_FALSE(d.chooseAccount(acct::k6001, QStringLiteral("6001"), QStringLiteral("主营业务收入")));
        d.chooseAccount(acct::k1001, QStringLiteral("1001"), QStringLiteral("库存现金"));
        d.dtpStartDate->setDate(QDate(2026, 1, 1));
        d.dtpEndDate->setDate(QDate(2026, 1, 31));
        d.btnOkClick();
    });
    QPointer<cashier::TfrmRPAndAccountCheck> window = cashier::ShowRPAndAccountCheck(dm());
    ASSERT_TRUE(window);
    EXPECT_EQ(messages.last(), "您选择的科目不属于现金、银行类科目，请重新选择");
    EXPECT_EQ(window->lblDates->text(), "2026-01-01 至 2026-01-31");
    EXPECT_EQ(window->TitleGrid->item(0, 0)->text(), "2026");
    // Reads columns 1 to 10: the day, then the debit, the credit and the balance, each as journal,
    // ledger and difference.
    auto row = [&](int r) {
        QStringList out;
        for (int c = 1; c < 11; ++c)
            out.append(window->MainGrid->item(r, c)->text());
        return out;
    };
    // Equal debits leave their difference blank. The balances are 500 + 100 = 600 and 400 + 100 =
    // 500, so the 100.00 from the openings carries on.
    EXPECT_EQ(row(0), (QStringList{"5", "100.00", "100.00", "", "", "", "", "600.00", "500.00", "100.00"}));
    // The journal pays 30.00 and the ledger 20.00. The balances become 570 and 480, and the
    // difference shrinks from 100.00 to 90.00.
    EXPECT_EQ(row(1), (QStringList{"20", "", "", "", "30.00", "20.00", "10.00", "570.00", "480.00", "90.00"}));
    // Only days with entries take up a row, so nothing follows the 5th and the 20th.
    EXPECT_EQ(window->MainGrid->item(2, 0), nullptr);
    window->close();
}

// Puts one cash and one bank account into the fund status and reads the total row, which combines
// both openings with the cash movements.
TEST_P(CashierWindows, FundStatusOfTheCashierBooksWithItsTotal)
{
    startCashier();
    run(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (0, '%1', 5000000), (1, '%2', 1000000)")
            .arg(acct::k1001, acct::k100201)); // 500.00 cash, 100.00 bank
    ASSERT_EQ(cashLine("2026-01-05", 100 * k1), 0);
    ASSERT_EQ(cashLine("2026-01-20", 0, 30 * k1), 0);
    // Lies after the range, so its 7.00 must not appear among the amounts received.
    ASSERT_EQ(cashLine("2026-02-02", 7 * k1), 0);

    // The first date is the day the opening is taken at and the other two bound the range. The
    // receipt of the 5th thus belongs to the opening and the payment of the 20th to the range.
    QPointer<cashier::TfrmZJZKB> window = cashier::ShowFundStatus(dm(), QStringLiteral("2026-01-09"), QStringLiteral("2026-01-10"),
                                                                  QStringLiteral("2026-01-31"));
    ASSERT_TRUE(window);
    // The position of the total depends on how many accounts are listed, so it is found by its
    // label. The -1 fails the assertion below if there is none.
    int total = -1;
    for (int r = 0; r < window->Main_Grid->rowCount(); ++r)
        if (window->Main_Grid->item(r, 2) && window->Main_Grid->item(r, 2)->text() == u"合计")
            total = r;
    ASSERT_GE(total, 2) << "the cash and the bank account before the total";
    // One row follows the total, hence the index plus two.
    EXPECT_EQ(window->Main_Grid->rowCount(), total + 2);
    EXPECT_EQ(window->Main_Grid->item(total, 0), nullptr) << "the total row has no number";
    // Opening 600 + 100 − 0 = 700 on the 9th; the range takes the 30.00 paid.
    QStringList totals;
    // Columns 3 to 6 are the opening, the receipts, the payments and the closing balance: 700 + 0
    // - 30 = 670.
    for (int c = 3; c < 7; ++c)
        totals.append(window->Main_Grid->item(total, c)->text());
    EXPECT_EQ(totals, (QStringList{"700", "0", "30", "670"}));
    window->close();
}

// The edit dialog's OK accepted at once: it refuses a blank number or
// partner, an amount not above 0 and, for a new bill, a partner typed
// instead of picked, each with its message and its field emptied of blanks;
// a change keeps a typed partner. The amount shows to the cent.
TEST_P(CashierWindows, TheBankBillDialogRefusesWhatItMayNotStore)
{
    startCashier();
    // The same name as the customer in the books. That shows that a correct name is not enough for
    // a new bill; it has to come through the picker.
    const QString typed = QStringLiteral("客户一");
    // Apart from the row that is accepted, each row breaks one rule, so the expected message is
    // not open to doubt. The 0.004 is above zero as typed but comes to 0.00 at the cent.
    const struct {
        QChar mode;
        const char* number;
        QString partner; // "picked": through the picker
        const char* amount;
        const char* says; // "" accepted
    } cases[] = {
        {u'I', " ", typed, "100", "票据票号不能为空！"},
        {u'I', "P1", QStringLiteral("  "), "100", "往来单位不能为空！"},
        {u'I', "P1", QStringLiteral("picked"), "0", "请填写正确的金额，金额不能为零和负数。"},
        {u'I', "P1", QStringLiteral("picked"), "-5", "请填写正确的金额，金额不能为零和负数。"},
        {u'I', "P1", QStringLiteral("picked"), "", "请填写正确的金额，金额不能为零和负数。"},
        {u'I', "P1", QStringLiteral("picked"), "0.004", "请填写正确的金额，金额不能为零和负数。"},
        {u'I', "P1", typed, "100", "请选择正确的往来单位名称。"},
        {u'I', "P1", QStringLiteral("picked"), "100", ""},
        {u'U', "P1", typed, "100", ""},
        {u'U', "P1", typed, "0", "请填写正确的金额，金额不能为零和负数。"},
    };
    for (const auto& k : cases) {
        // A new dialog for every row, so that neither a picked partner nor an earlier result
        // carries over.
        cashier::TfrmTicketEdit d(dm(), k.mode, cashier::BankBill{});
        d.edtTicketNo->setText(QString::fromLatin1(k.number));
        if (k.partner == u"picked")
            pickCustomer(d);
        else
            d.edtBType->setText(k.partner);
        d.edtTotal->setText(QString::fromLatin1(k.amount));
        // Emptied after the partner has been picked, so that whatever is left afterwards was
        // caused by OK.
        messages.shown.clear();
        d.btnOk->click();
        const QString says = QString::fromUtf8(k.says);
        // Accepted exactly when no message is expected. A refusal without its message and a
        // message on an accepted bill both fail.
        EXPECT_EQ(d.result() == QDialog::Accepted, says.isEmpty()) << k.says << " " << k.amount;
        EXPECT_EQ(messages.shown.isEmpty() ? QString() : messages.last(), says) << k.amount;
    }
    // A blank field is emptied; a picked name typed over is a typed one; the amount is shown to the cent.
    cashier::TfrmTicketEdit d(dm(), u'I', cashier::BankBill{});
    d.edtTicketNo->setText(QStringLiteral("   "));
    d.btnOk->click();
    EXPECT_EQ(d.edtTicketNo->text(), QString());
    d.edtTicketNo->setText(QStringLiteral("P2"));
    pickCustomer(d);
    // One added letter is enough to undo the pick, so a name edited afterwards counts as typed.
    d.edtBType->setText(d.edtBType->text() + QStringLiteral("x"));
    d.edtTotal->setText(QStringLiteral("1200.505"));
    d.btnOk->click();
    EXPECT_EQ(messages.last(), QStringLiteral("请选择正确的往来单位名称。"));
    // The half cent is rounded up, from 1200.505 to 1200.51, and the field shows it even though
    // the partner was refused.
    EXPECT_EQ(d.edtTotal->text(), QStringLiteral("1200.51"));
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// Adds two bills, completes one of them and checks what may still be done with each, reading the
// list through the window after every step.
TEST_P(CashierWindows, BankBillsAddedCompletedAndDeleted)
{
    EXPECT_EQ(cashier::ShowTicket(dm()), nullptr);
    startCashier();
    QPointer<cashier::TfrmTicket> window = cashier::ShowTicket(dm());
    ASSERT_TRUE(window);
    // No bill exists yet, so these are the empty rows the grid is padded with.
    EXPECT_EQ(window->GridMain->rowCount(), 20);
    // Queues the handler for the edit dialog and then presses the button that opens it. Inside,
    // pickCustomer queues a second handler for the picker, which opens on top of the edit dialog.
    auto add = [&](const char* number, const char* total) {
        onModal<cashier::TfrmTicketEdit>([number, total](cashier::TfrmTicketEdit& d) {
            d.edtTicketNo->setText(QString::fromLatin1(number));
            pickCustomer(d);
            d.edtToDate->setDate(QDate(2026, 2, 28));
            d.edtTotal->setText(QString::fromLatin1(total));
            d.btnOk->click();
        });
        window->btnAddClick();
    };
    add("P001", "1200.5");
    add("P002", "300");
    ASSERT_EQ(window->bills().size(), 2);
    EXPECT_EQ(window->GridMain->item(0, 1)->text(), "P001");
    EXPECT_EQ(window->GridMain->item(0, 4)->text(), "1200.5");
    EXPECT_EQ(window->GridMain->item(0, 5)->text(), "未完成");
    // The dialog itself has nothing against these values; the duplicate number is refused with a
    // message about the stored data, and the list stays at two bills.
    add("P001", "5");
    EXPECT_EQ(messages.last(), "数据库中已有相同的票号，不能添加。");
    EXPECT_EQ(window->bills().size(), 2);

    // The row of a bill by its number (the list is read again after each change).
    auto select = [&](const char* number) {
        // Goes by the bill's number because its row may change when the list is read again. If the
        // number is not listed, the current row stays where it was.
        for (int r = 0; r < window->bills().size(); ++r)
            if (window->bills()[r].number == QLatin1String(number))
                window->GridMain->setCurrentCell(r, 1);
        return window->GridMain->currentRow();
    };
    // A completed bill is viewed, not changed, and not deleted.
    select("P001");
    window->btnFinishClick();
    EXPECT_EQ(window->GridMain->item(select("P001"), 5)->text(), "完成");
    bool viewOnly = false;
    // A disabled OK button is how the dialog shows that the bill is for viewing only. It is left
    // through reject, since OK cannot close it.
    onModal<cashier::TfrmTicketEdit>([&viewOnly](cashier::TfrmTicketEdit& d) {
        viewOnly = !d.btnOk->isEnabled();
        d.reject();
    });
    window->btnModifyClick();
    EXPECT_TRUE(viewOnly);
    select("P001");
    window->btnDeleteClick();
    EXPECT_EQ(messages.last(), "已经完成的票据不能删除！");

    // Listed by state: the completed ones, the open ones, then all again.
    for (const auto& [state, count] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{0, 2}}) {
        // The button's position is the state: 1 for the completed bills, 2 for the open ones and 0
        // for both.
        onModal<cashier::TfrmTicketFind>([state](cashier::TfrmTicketFind& d) {
            d.rgFinish->button(state)->click();
            d.btnOk->click();
        });
        window->btnFindClick();
        EXPECT_EQ(window->bills().size(), count) << state;
    }
    // Choosing button 0 is stored as -1 in the filter, the value that stands for no restriction.
    EXPECT_EQ(window->filter.finished, -1);

    // The open one is changed, then deleted after the question.
    select("P002");
    onModal<cashier::TfrmTicketEdit>([](cashier::TfrmTicketEdit& d) {
        d.edtTotal->setText(QStringLiteral("350"));
        d.btnOk->click();
    });
    window->btnModifyClick();
    EXPECT_EQ(window->GridMain->item(select("P002"), 4)->text(), "350");
    // Cancel first, to show that the question protects the bill: both are still listed afterwards.
    messages.answers = {forms::mrCancel};
    window->btnDeleteClick();
    EXPECT_EQ(window->bills().size(), 2);
    // Selected again, so that the deletion does not depend on where the cancelled attempt left the
    // current row.
    select("P002");
    messages.answers = {forms::mrOk};
    window->btnDeleteClick();
    ASSERT_EQ(window->bills().size(), 1);
    // The completed bill is the one that remains, as its own deletion was refused before.
    EXPECT_EQ(window->bills()[0].number, "P001");
    window->close();
}
