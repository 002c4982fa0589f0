// The pay-cost allocation window and the wage pay-out dialog against a real
// server on both engines: what the accrual books, the voucher from the
// window with the server's refusal told once; the amount owed after the
// allocation, a partial payment with its voucher, the refusal of more than
// is owed, the pickers of the account and the handler.
#include "PayrollClientFixture.h"
#include "basedata/BaseDataFixture.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/payroll/TfmPayAllot.h"
#include "modules/payroll/TfmPayment.h"
#include "session/AreaContext.h"
#include "support/LedgerBooks.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Seeds one month of payroll straight into the tables, so the tests start from known figures
// instead of a wage run. Money is stored as the amount times 10000: 50000000 is 5000, 8000000 is
// 800 and 42000000 is 4200.
class JanuaryPay : public PayrollClientTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it opens the connection that run() executes on and
        // builds the books. Without a client it leaves that connection null, so the return below
        // must stay ahead of the first statement.
        PayrollClientTest::SetUp();
        if (!client)
            return;
        // January allocated by employee: 张三 5000 to 6601 (销售费用), 社保 800 withheld for 4103 (so accrued wages owe 4200).
        addEmployees();
        run(QStringLiteral("INSERT INTO Z_Gz_xm (Id, Name, Type, State, Tax, OrderID, acid) VALUES (4, '社保', 'D', 'Enabled', 0, 4, '%1')")
                .arg(acct::k4103));
        // 10000 lies above the 5000 of pay, so January stays under the tax threshold.
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '10000' WHERE SubName = 'TaxIniJe'"));
        // Chooses how the window allocates: '1' by employee, '0' by hand, '2' by department and
        // personnel type. The tests that need another way overwrite this before they build their
        // window.
        run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE SubName = 'PayAllotSetup'"));
        run(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 86"));
        // The first two rows belong to employee record 2: item 2 is the pay, item 4 the deduction
        // inserted above. The row under -100 carries the month's net, 5000 - 800 = 4200, and is
        // written by hand here, so a test that adds pay must raise it as well.
        run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (2, 2, '2026-01-01', 50000000, 2), "
                           "(2, 4, '2026-01-01', 8000000, 4), (-100, -100, '2026-01-01', 42000000, 0)"));
        // Ties the employee to the account that bears the cost; the window shows this AtionName
        // beside the amount.
        run(QStringLiteral("INSERT INTO Z_Gz_JZ (zcId, AcId, AtionName) VALUES ('%1', '%2', '销售费用')").arg(kEmployeeA, acct::k6601));
    }
    // 张三 picked as the allocation's handler.
    void pickHandler(payroll::TfmPayAllot& window)
    {
        const auto previous = basedata::registerPickerOverride(iface::sbtEType,
                                                               [](const basedata::PickRequest&, basedata::TBaseArray& out) {
                                                                   basedata::TBaseRecord r;
                                                                   r.TypeID = kEmployeeA;
                                                                   r.FullName = QStringLiteral("张三");
                                                                   out = {r};
                                                                   return true;
                                                               });
        window.OpEditButtonClick();
        basedata::registerPickerOverride(iface::sbtEType, previous);
    }
};

// Adds the allocation to the seeded month by calling the server procedure directly, without the
// window, because wages are owed to the pay-out dialog once they have been accrued.
class PayOut : public JanuaryPay {
protected:
    void SetUp() override
    {
        JanuaryPay::SetUp();
        if (!client)
            return;
        forms::FrameworkServices services(dm());
        controls::TParams outputs;
        // Names and values are two lists matched by position, so they must be changed together.
        // The last two names come back through the outputs; a result above zero is what the test
        // takes as success.
        allotted = services.ServerExecuteProc(QStringLiteral("Z_GZ_AllotVoucher"),
                                              {QStringLiteral("@nPeriod"), QStringLiteral("@szDate"), QStringLiteral("@szHandler"),
                                               QStringLiteral("@nVoucher"), QStringLiteral("@ErrorMessage")},
                                              {1, QStringLiteral("2026-01-31"), kEmployeeA, 0, QString()}, &outputs);
        // The refusal is kept in a member because SetUp is over by the time the test asserts;
        // there it becomes part of the failure text.
        if (const controls::TParam* why = outputs.FindParam(u"@ErrorMessage"))
            refusal = why->AsString();
    }
    // Starts at 0, which the test's first assertion rejects, so an allocation that never ran is
    // not taken for one that succeeded.
    int allotted = 0;
    QString refusal;
};

} // namespace

// Follows one debt down to nothing: 4200 owed, 3000 paid leaves 1200, 1300 is refused, 1200 is
// accepted and leaves 0. Each step relies on the balance left by the one before, so the order
// cannot be changed.
TEST_P(PayOut, PaidInPartsUpToWhatIsOwed)
{
    // An assertion that ends the test, since without the accrual the amounts below would have no
    // basis.
    ASSERT_GT(allotted, 0) << refusal.toStdString() << messages.all().toStdString();
    forms::FrameworkServices services(dm());
    payroll::TfmPayment dialog(dm(), services);
    dialog.cbMonth->setCurrentIndex(0);
    dialog.udYear->setValue(2026);
    dialog.DatePicker->setDate(QDate(2026, 1, 31));
    EXPECT_EQ(dialog.TotalEdit->text(), "4200") << "5000 less 800 withheld";
    EXPECT_TRUE(dialog.BitBtn1->isEnabled());

    // No account or handler yet: the server refuses.
    dialog.TotalEdit->setText(QStringLiteral("3000"));
    dialog.BitBtn1->click();
    // The amount was filled in, so what is lacking here is the account and the handler; the same
    // message covers all three.
    EXPECT_EQ(messages.last(), "数据无效，其中：会计科目、金额、经办人均不能空缺。");

    // Builds a picker that answers with one fixed record. The id is captured by value, and the two
    // char pointers come from string literals, so the returned function stays valid after this
    // call ends.
    const auto answer = [](const QString& id, const char* code, const char* name) {
        return [id, code, name](const basedata::PickRequest&, basedata::TBaseArray& out) {
            basedata::TBaseRecord r;
            r.TypeID = id;
            r.UserCode = QString::fromUtf8(code);
            r.FullName = QString::fromUtf8(name);
            out = {r};
            return true;
        };
    };
    // The account and the handler are different picker kinds, so both overrides can be in place
    // together. Both are restored before the payment is made.
    const auto accounts = basedata::registerPickerOverride(iface::sbtATypeCW, answer(acct::k1001, "1001", "库存现金"));
    const auto employees = basedata::registerPickerOverride(iface::sbtEType, answer(kEmployeeA, "002", "张三"));
    dialog.AEditButtonClick();
    dialog.OpEditButtonClick();
    basedata::registerPickerOverride(iface::sbtATypeCW, accounts);
    basedata::registerPickerOverride(iface::sbtEType, employees);
    // The account field shows code and name, the handler field the name alone, although the picker
    // supplied the code 002 too.
    EXPECT_EQ(dialog.AEdit->text(), "1001 库存现金");
    EXPECT_EQ(dialog.OpEdit->text(), "张三");

    // The part below a cent is dropped: 4200 - 3000 = 1200 remains. Were the .004 kept, 1199.996
    // would be owed and the closing payment of 1200 would be too much.
    dialog.TotalEdit->setText(QStringLiteral("3000.004"));
    dialog.BitBtn1->click();
    EXPECT_EQ(dialog.TotalEdit->text(), "1200") << messages.all().toStdString();
    // Two vouchers by now: the one the allocation wrote in SetUp and the one for this payment. The
    // payment also leaves its own row under -300 in the wage table.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), "2");
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_gz_dj WHERE ETypeRec = -300")), "1");

    dialog.TotalEdit->setText(QStringLiteral("1300"));
    dialog.BitBtn1->click();
    EXPECT_EQ(messages.last(), "你修改后的金额大于应发工资总额,请修改.\r\r应发工资总额为:1200.00");
    // Counts over all messages rather than looking at the last one, so a refusal shown a second
    // time by the dialog would be caught.
    EXPECT_EQ(messages.all().count(u"你修改后的金额"), 1) << "told once";
    // Paying exactly the balance is allowed; the limit refuses amounts above it, not equal to it.
    dialog.TotalEdit->setText(QStringLiteral("1200"));
    dialog.BitBtn1->click();
    EXPECT_EQ(dialog.TotalEdit->text(), "0");
    EXPECT_FALSE(dialog.BitBtn1->isEnabled()) << "nothing owed any more";
    // A month before the current period pays nothing.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'period'"));
    // The services and the dialog are built anew after the period has moved to 2, so they start
    // out with January already behind the current period.
    forms::FrameworkServices later(dm());
    payroll::TfmPayment next(dm(), later);
    next.cbMonth->setCurrentIndex(0);
    EXPECT_FALSE(next.BitBtn1->isEnabled());
}

// By employee: 张三's 5000 to 6601; the credit side accrued wages 4200 and 4103 800.
TEST_P(JanuaryPay, TheAllocationWindowWritesTheAccrual)
{
    payroll::TfmPayAllot window(dm());
    window.chooseMonth(2026, 1);
    EXPECT_EQ(window.lblYM->text(), "工资年月:2026年1月");
    EXPECT_TRUE(window.btnVch->isEnabled());
    // Reads a grid row as text from column 1 on; column 0 is left out of the comparison. A cell
    // without an item counts as an empty string, so blank columns still have to be listed in the
    // expected values.
    const auto row = [](const QTableWidget& g, int r) {
        QStringList out;
        for (int c = 1; c < g.columnCount(); ++c)
            out.append(g.item(r, c) ? g.item(r, c)->text() : QString());
        return out;
    };
    EXPECT_EQ(row(*window.MainGrid1, 0), (QStringList{"张三", "销售费用", "5000"}));
    EXPECT_EQ(row(*window.MainGrid2, 0), (QStringList{"销售费用", "5000", "", "", "", ""})) << "no auxiliary items";
    // The credit side has to match the debit of 5000: 4200 net owed to the employee plus the 800
    // withheld.
    EXPECT_EQ(row(*window.MainGrid4, 0).at(1), "4200");
    EXPECT_EQ(row(*window.MainGrid4, 1).at(1), "800");
    // The button swaps the list by employee for the list by account, and its caption then names
    // the way back.
    window.btTotal1->click();
    EXPECT_FALSE(window.MainGrid2->isHidden());
    EXPECT_EQ(window.btTotal1->text(), "按人员查看(&P)");

    // Without a handler the server refuses, told once; then the handler picked.
    window.DatePicker->setDate(QDate(2026, 1, 31));
    window.btnVch->click();
    EXPECT_EQ(messages.last(), "请选择经办人。");
    EXPECT_EQ(messages.all().count(u"请选择经办人。"), 1);
    pickHandler(window);
    window.btnVch->click();
    EXPECT_TRUE(window.allot().allocated()) << messages.all().toStdString();
    // The allocation leaves one row under -400 in the wage table, next to the voucher itself.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Z_gz_dj WHERE ETypeRec = -400")), "1");
    EXPECT_EQ(text(QStringLiteral("SELECT ZY FROM Pz_sd_lead WHERE MS_zt = 3")), "2026年1月工资费用分配【张三】");
    // Once allocated, the window only tells so.
    window.btnVch->click();
    EXPECT_EQ(messages.last(), "本月工资已经分配，只能查看费用分配凭证。");
    // Still one voucher: the click on an allocated month told the user and wrote nothing.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), "1");
    // "重新分配": Cancel keeps it; OK undoes it and the voucher can be written again.
    messages.answers = {forms::mrCancel};
    // The answer is queued before the click, because the question is asked and answered while
    // click() is still running.
    window.btnRePay->click();
    EXPECT_TRUE(window.allot().allocated());
    messages.answers = {forms::mrOk};
    window.btnRePay->click();
    EXPECT_EQ(messages.last(), "您现在可以重新分配本月工资！");
    EXPECT_FALSE(window.allot().allocated());
    // Undoing removes the voucher as well as the allocated state, so the month can be written
    // again without ending up with two. The date and the handler are still set in the window, so
    // the next click needs no new input.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), "0");
    window.btnVch->click();
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE MS_zt = 3")), "1");
}

// By hand: the accounts picked and the amounts typed in the entry grid, the voucher the server
// writes from them once they come to the credit side (4200 net pay and 800 on 4103); once
// allocated, the voucher of the month opens.
TEST_P(JanuaryPay, TheManualAllocationFromTheEntryGrid)
{
    // Overrides the '1' from SetUp and must run before the window loads the month, which then
    // offers blank lines to fill in instead of a computed list.
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'PayAllotSetup'"));
    payroll::TfmPayAllot window(dm());
    window.chooseMonth(2026, 1);
    ASSERT_TRUE(window.allot().manual());
    EXPECT_FALSE(window.MainGrid2->isHidden());
    EXPECT_TRUE(window.MainGrid1->isHidden());
    EXPECT_EQ(window.MainGrid2->rowCount(), 15);
    // Picks through the window's own button handler, so the row gets its account the way a user
    // would give it. The override lasts for this one call.
    const auto pickAccount = [&](int row, const QString& id, const char* name) {
        withPickedAccount(id, name, [&] { window.AEditButtonClick(row); });
    };
    // Setting the item's text raises the table's change signal as a typed value would, which lets
    // the window tidy the amount: 3000.004 becomes 3000.
    const auto type = [&](int row, const char* amount) { window.MainGrid2->item(row, 2)->setText(QString::fromLatin1(amount)); };
    pickAccount(0, acct::k6601, "销售费用");
    type(0, "3000.004");
    pickAccount(1, acct::k1001, "库存现金");
    type(1, "1000");
    EXPECT_EQ(window.MainGrid2->item(0, 1)->text(), "销售费用");
    EXPECT_EQ(window.MainGrid2->item(0, 2)->text(), "3000");
    EXPECT_FALSE(window.MainGrid2->item(0, 1)->flags() & Qt::ItemIsEditable) << "the account is picked, not typed";

    window.DatePicker->setDate(QDate(2026, 1, 31));
    pickHandler(window);
    window.btnVch->click();
    // 3000 + 1000 = 4000 on the debit side against 5000 on the credit side, so the voucher is
    // refused and nothing is stored.
    EXPECT_EQ(messages.last(), "借贷方金额不等，请修改。");
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")), "0");

    QList<QVariantList> opened;
    // Takes the place of the area that would open the voucher and records the arguments instead.
    // It holds a reference to the local list, so it has to be cleared before the test returns.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        if (routine == u"OpenVoucherEntry")
            opened.append(args);
        return QVariant();
    });
    // Raises the debit to 3000 + 2000 = 5000, which balances.
    type(1, "2000");
    window.btnVch->click();
    EXPECT_TRUE(window.allot().allocated()) << messages.all().toStdString();
    const QString voucher = text(QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE MS_zt = 3"));
    // Both sides come to 5800: debits 3000 + 2000 + 800, credits 5000 + 800. The withheld 800
    // passes through accrued wages, which leaves 4200 owed there.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = %1").arg(voucher)), "5")
        << "Dr 6601 3000, Dr 1001 2000, Cr accrued 5000, Dr accrued 800, Cr 4103 800";
    EXPECT_EQ(text(QStringLiteral("SELECT JF_TTotal FROM Pz_sd WHERE dcode = %1 AND acid = '%2'").arg(voucher, acct::k1001)), "20000000");
    // Allocated: told so, and the month's voucher opens.
    window.btnVch->click();
    EXPECT_EQ(messages.last(), "本月工资已经分配，只能查看费用分配凭证。");
    client::setAreaRoutineRunner({});
    // The voucher opens once right after it is written and once more on the click that finds the
    // month allocated. Argument 1 carries its code, the same both times.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).at(1).toString(), voucher);
    EXPECT_EQ(opened.at(1).at(1).toString(), voucher);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")), "1");
}

// The lists by department: by employee, the cost per leaf department with "其它" for the
// employees without one; by department and personnel type, the cost per row of the set-up and
// its list by account with the auxiliary items' names.
TEST_P(JanuaryPay, TheListsByDepartment)
{
    buildAssetBooks(*connection);
    // 李四 (no department) 1000 to 6602 with 销售部 as its auxiliary department.
    run(QStringLiteral("INSERT INTO Z_gz_dj (ETypeRec, Gz_id, Date, Total, SalaryID) VALUES (3, 2, '2026-01-01', 10000000, 2)"));
    // The second employee has no deductions, so the net rises by the full 1000: 4200 + 1000 =
    // 5200. With the 800 withheld that again equals the 6000 of cost.
    run(QStringLiteral("UPDATE Z_gz_dj SET Total = 52000000 WHERE ETypeRec = -100"));
    // This employee has no department of his own, yet his cost line names D1. The list by
    // department therefore puts him under the rest, while the list by account shows 销售部 as the
    // auxiliary item.
    run(QStringLiteral("INSERT INTO Z_Gz_JZ (zcId, AcId, AtionName, ProctID) VALUES ('%1', '%2', '管理费用', '%3')")
            .arg(kEmployeeB, acct::k6602, acct::kD1));
    // Joins each row's cells with bars, from column 1 on, and stops at the first row without an
    // item in column 0, so blank rows at the end do not count. Empty cells show up as neighbouring
    // bars.
    const auto rows = [](const QTableWidget& g) {
        QStringList out;
        for (int r = 0; r < g.rowCount() && g.item(r, 0); ++r) {
            QStringList cells;
            for (int c = 1; c < g.columnCount(); ++c)
                cells.append(g.item(r, c) ? g.item(r, c)->text() : QString());
            out.append(cells.join(u'|'));
        }
        return out;
    };
    {
        // The inner block destroys this window before the set-up is changed for the second half.
        payroll::TfmPayAllot window(dm());
        window.chooseMonth(2026, 1);
        EXPECT_FALSE(window.btTotal2->isHidden());
        const QStringList departments = rows(*window.MainGrid3);
        ASSERT_FALSE(departments.isEmpty());
        // Searches the whole list because further departments may stand in it; the remainder row,
        // which has no code, must come last.
        EXPECT_TRUE(departments.contains(QStringLiteral("D1|销售部|5000"))) << departments.join(u',').toStdString();
        EXPECT_EQ(departments.last(), "|其它|1000");
        EXPECT_EQ(rows(*window.MainGrid2), (QStringList{"销售费用|5000||||", "管理费用|1000|||销售部|"}));
        window.btTotal2->click();
        EXPECT_FALSE(window.MainGrid3->isHidden());
        EXPECT_TRUE(window.MainGrid1->isHidden());
        EXPECT_EQ(window.btTotal2->text(), "按人员查看(&P)");
        // While the departments are shown, the switch to the accounts is disabled; going back to
        // the employees enables it again.
        EXPECT_FALSE(window.btTotal1->isEnabled());
        window.btTotal2->click();
        EXPECT_TRUE(window.MainGrid3->isHidden());
        EXPECT_TRUE(window.btTotal1->isEnabled());
    }

    // By department and personnel type: 张三 (销售部, the others) and 李四 (no department, production).
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE SubName = 'PayAllotSetup'"));
    run(QStringLiteral("UPDATE etion SET Gc_lx = '1' WHERE dataid = '%1'").arg(kEmployeeA));
    run(QStringLiteral("UPDATE etion SET Gc_lx = '0' WHERE dataid = '%1'").arg(kEmployeeB));
    // The code 99999 stands for employees without a department, and GC_LX is matched with the
    // Gc_lx set just above. The third row fits neither employee and is there to show what a set-up
    // row without cost looks like.
    run(QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName, ProctID) VALUES ('%1', '1', '%2', '销售费用', ''), "
                       "('99999', '0', '%3', '管理费用', '%1'), ('99999', '1', '%2', '销售费用', '')")
            .arg(acct::kD1, acct::k6601, acct::k6602));
    payroll::TfmPayAllot window(dm());
    window.chooseMonth(2026, 1);
    EXPECT_TRUE(window.MainGrid1->isHidden());
    EXPECT_FALSE(window.MainGrid5->isHidden());
    EXPECT_TRUE(window.btTotal2->isHidden());
    // The row nobody falls under is still listed, with 0. In the list by account below it merges
    // into 销售费用: 5000 + 0 = 5000.
    EXPECT_EQ(rows(*window.MainGrid5),
              (QStringList{"销售部|非生产人员|销售费用|5000", "无部门人员|生产人员|管理费用|1000", "无部门人员|非生产人员|销售费用|0"}));
    window.btTotal1->click();
    EXPECT_FALSE(window.maingrid6->isHidden());
    EXPECT_TRUE(window.MainGrid5->isHidden());
    EXPECT_EQ(window.btTotal1->text(), "按部门查看(&D)");
    EXPECT_EQ(rows(*window.maingrid6), (QStringList{"销售费用|5000||||", "管理费用|1000|||销售部|"}));
    window.btTotal1->click();
    EXPECT_FALSE(window.MainGrid5->isHidden());
    EXPECT_EQ(window.btTotal1->text(), "按科目查看(&F)");
}

// By hand, an account that keeps auxiliary items asks them; the line's department and quantity
// reach the voucher line. The dialog opens on the items chosen last, their project emptied.
TEST_P(JanuaryPay, TheAuxiliaryItemsOfAManualLine)
{
    buildAssetBooks(*connection);
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE SubName = 'PayAllotSetup'"));
    payroll::TfmPayAllot window(dm());
    window.chooseMonth(2026, 1);
    QList<QVariantList> asked;
    // Kept outside the runner, which reads it by reference, so assigning a new value changes the
    // next reply without registering again.
    QVariant answer = QVariantMap{{QStringLiteral("DeptId"), acct::kD1},
                                  {QStringLiteral("DeptName"), QStringLiteral("销售部")},
                                  {QStringLiteral("ProjectId"), QStringLiteral("P1")},
                                  {QStringLiteral("ProjectName"), QStringLiteral("项目一")},
                                  {QStringLiteral("Qty"), 3},
                                  {QStringLiteral("Direction"), QStringLiteral("d")}};
    // Records what the dialog would have been opened with; argument 3 is the map of items it shows
    // at first.
    client::setAreaRoutineRunner([&](const QString& routine, const QVariantList& args, const QString&) {
        if (routine == u"EditLineAuxiliary") {
            asked.append(args);
            return answer;
        }
        return QVariant();
    });
    const auto pickAccount = [&](int row, const QString& id, const char* name) {
        withPickedAccount(id, name, [&] { window.AEditButtonClick(row); });
    };
    pickAccount(0, acct::k6602, "管理费用");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(3).toMap().value(QStringLiteral("DeptId")).toString(), "") << "nothing chosen before";
    EXPECT_EQ(window.MainGrid2->item(0, 1)->text(), "管理费用");
    EXPECT_EQ(window.MainGrid2->item(0, 5)->text(), "销售部") << "核算部门";
    EXPECT_EQ(window.MainGrid2->item(0, 6)->text(), "项目一") << "核算项目";
    // The second line's dialog opens on the first line's items without the project; cancelled,
    // the line keeps no items but takes the account.
    answer = QVariant();
    // The empty answer set above plays the cancelled dialog.
    pickAccount(1, acct::k6602, "管理费用");
    ASSERT_EQ(asked.size(), 2);
    const QVariantMap shown = asked.at(1).at(3).toMap();
    EXPECT_EQ(shown.value(QStringLiteral("DeptId")).toString(), acct::kD1);
    EXPECT_EQ(shown.value(QStringLiteral("ProjectId")).toString(), "");
    EXPECT_EQ(window.MainGrid2->item(1, 1)->text(), "管理费用");
    EXPECT_EQ(window.MainGrid2->item(1, 5)->text(), "");
    // An account without items asks nothing.
    pickAccount(2, acct::k6601, "销售费用");
    EXPECT_EQ(asked.size(), 2);
    client::setAreaRoutineRunner({});
    // 3000 + 1000 + 1000 = 5000 matches the credit side, so the refusal that follows can come from
    // the missing department alone and not from the balance.
    window.MainGrid2->item(0, 2)->setText(QStringLiteral("3000"));
    window.MainGrid2->item(1, 2)->setText(QStringLiteral("1000"));
    window.MainGrid2->item(2, 2)->setText(QStringLiteral("1000"));
    window.DatePicker->setDate(QDate(2026, 1, 31));
    pickHandler(window);
    // The books refuse the second line of 6602 without its department; nothing is written.
    window.btnVch->click();
    EXPECT_FALSE(window.allot().allocated());
    EXPECT_EQ(messages.last(), "凭证中第2行辅助核算信息不全，请重新设置辅助核算。");
    // One incomplete line stops the whole voucher; the two lines that were in order are not stored
    // either.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead")), "0");
    answer = QVariantMap{{QStringLiteral("DeptId"), acct::kD1}, {QStringLiteral("DeptName"), QStringLiteral("销售部")}};
    // This runner answers whatever routine is called, so it is cleared again before the voucher is
    // written, where it would also answer the opening of the voucher.
    client::setAreaRoutineRunner([&](const QString&, const QVariantList&, const QString&) { return answer; });
    // Picking the same account again asks for the items anew and leaves the 1000 already typed in
    // the row, so the voucher still balances.
    pickAccount(1, acct::k6602, "管理费用");
    client::setAreaRoutineRunner({});
    window.btnVch->click();
    ASSERT_TRUE(window.allot().allocated()) << messages.all().toStdString();
    const QString voucher = text(QStringLiteral("SELECT dcode FROM Pz_sd_lead WHERE MS_zt = 3"));
    // Two lines are on 6602, so the amount 30000000, which is 3000, singles out the first.
    // Quantities are stored times 100000000, unlike money: 3 becomes 300000000. The three values
    // are joined because text() returns a single column.
    EXPECT_EQ(text(QStringLiteral("SELECT proctid || '/' || mcid || '/' || CAST(JF_TQTY AS VARCHAR(20)) FROM Pz_sd WHERE dcode = %1 "
                                  "AND acid = '%2' AND JF_TTotal = 30000000")
                       .arg(voucher, acct::k6602)),
              acct::kD1 + QStringLiteral("/P1/300000000"));
}

// Runs each test once per engine. The derived fixture is a suite of its own and needs its own
// line; it does not run the tests of JanuaryPay again.
INSTANTIATE_TEST_SUITE_P(Engines, JanuaryPay, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
INSTANTIATE_TEST_SUITE_P(Engines, PayOut, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
