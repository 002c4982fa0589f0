// The cashier's signing of vouchers ("出纳签字") against a real server on
// both engines: the month's vouchers on cash in the book grid, one voucher
// signed with the list's checks and stored by the server, the batch with its
// questions, the withdrawal's refusals, printing, help and the month dialog.
#include "CashierFixture.h"
#include "controls/accountgrid/AccountGridNew.h"
#include "forms/help/Help.h"
#include "modules/cashier/CashierSigning.h"
#include "modules/cashier/TFrmCashier.h"
#include "session/TdmClient.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

constexpr qint64 k1 = 10000; // 1.00

class CashierSigningTest : public CashierClientTest {
protected:
    void SetUp() override
    {
        CashierClientTest::SetUp();
        if (!client)
            return;
        // January's vouchers on cash: a good one, one that does not balance
        // on the list, a good one, one whose line misses its department.
        const QList<QList<TestLine>> vouchers = {
            {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}},
            {{acct::k1001, 100 * k1, 0}, {acct::k6001, 0, 100 * k1, acct::kD1}},
            {{acct::k6601, 30 * k1, 0}, {acct::k1001, 0, 30 * k1}},
            {{acct::k1001, 10 * k1, 0}, {acct::k6001, 0, 10 * k1, acct::kD1}},
        };
        for (const QList<TestLine>& lines : vouchers) {
            const int dcode = saveVoucherDirect(*connection, QStringLiteral("2026-01-05"), lines);
            ASSERT_GT(dcode, 0);
            dcodes.append(dcode);
        }
        run(QStringLiteral("UPDATE Pz_sd SET DF_TTotal = 999900 WHERE dcode = %1 AND acid = '%2'").arg(dcodes[1]).arg(acct::k6001));
        run(QStringLiteral("UPDATE Pz_sd SET proctid = '' WHERE dcode = %1 AND acid = '%2'").arg(dcodes[3]).arg(acct::k6001));
    }
    QString signer(int voucher)
    {
        db::SqlQuery q(*connection, QStringLiteral("SELECT skrid FROM Pz_sd_lead WHERE dcode = %1").arg(dcodes[voucher]));
        q.exec();
        return q.next() ? q.value(0).toString().trimmed() : QStringLiteral("?");
    }
    // The first line of a voucher in the list.
    static int lineOf(const cashier::CashierSigning& s, qint64 dcode)
    {
        for (int i = 0; i < s.lines().size(); ++i)
            if (s.lines().at(i).dcode == dcode)
                return i;
        return -1;
    }
    QString me() { return dm().login().LoginOperatorId; }

    QList<qint64> dcodes;
};

} // namespace

TEST_P(CashierSigningTest, TheWindowSignsAVoucherAfterTheListsChecks)
{
    // The month dialog: January, the signed ones too.
    QTimer::singleShot(0, [] {
        auto* ask = qobject_cast<cashier::TFrmCashierQuery*>(QApplication::activeModalWidget());
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->windowTitle(), QStringLiteral("出纳签字条件选择框"));
        ask->cbxMonth->setCurrentIndex(0);
        ask->chkSigned->setChecked(true);
        ask->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    cashier::TFrmCashier* window = cashier::ShowCashierSign(dm());
    ASSERT_NE(window, nullptr) << messages.all().toStdString();
    cashier::CashierSigning& s = window->logic();
    ASSERT_EQ(s.lines().size(), 8);
    EXPECT_EQ(window->Label_Month->text(), QStringLiteral("查询期间：2026年01月01日～2026年01月31日"));
    controls::AccountGridModel& grid = window->AGrid_Detail->Model();
    const int first = lineOf(s, dcodes[0]) + 1;
    EXPECT_EQ(grid.GetCell(1, first), s.lines().at(first - 1).label);
    EXPECT_TRUE(grid.GetCell(1, first).startsWith(QStringLiteral("记_")));
    EXPECT_EQ(grid.GetCell(23, first), "01");
    EXPECT_EQ(grid.GetCell(24, first), "05");
    EXPECT_EQ(grid.GetCell(1, first + 1), "") << "the voucher's columns on its first line only";
    EXPECT_EQ(grid.GetCell(8, first), "100");
    EXPECT_EQ(grid.GetCell(38, first), "");

    // Signed: stored by the server, the name on the first line.
    window->setCurrentLine(first); // its second line: the voucher is the same
    window->AcSign->trigger();
    EXPECT_EQ(signer(0), me()) << messages.all().toStdString();
    EXPECT_EQ(grid.GetCell(38, first), dm().login().LoginOperatorName);
    EXPECT_TRUE(s.isSigned(first - 1));

    struct Refusal {
        int voucher;
        const char* text;
    };
    for (const Refusal& r :
         {Refusal{0, "的凭证出纳已经签字不能再签字！"}, Refusal{1, "的凭证借贷不平，不能进行出纳签字！"}, Refusal{3, "的的凭证中科目"}}) {
        SCOPED_TRACE(r.voucher);
        messages.shown.clear();
        window->setCurrentLine(lineOf(s, dcodes[r.voucher]));
        window->AcSign->trigger();
        EXPECT_TRUE(messages.contains(QString::fromUtf8(r.text))) << messages.all().toStdString();
    }
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("核算部门，但没有输入数据，不能进行出纳签字！"))) << messages.all().toStdString();
    EXPECT_TRUE(messages.last().contains(s.lines().at(lineOf(s, dcodes[3]) + 1).accountPath)) << "names the account";
    EXPECT_EQ(signer(1), "");
    EXPECT_EQ(signer(3), "");

    // Withdrawn by the one who signed.
    window->setCurrentLine(lineOf(s, dcodes[0]));
    window->AcUnsign->trigger();
    EXPECT_EQ(signer(0), "");
    EXPECT_EQ(grid.GetCell(38, first), "");

    // The batch: Cancel on the unbalanced one stops before the third; then
    // OK passes over both refused ones and signs the rest.
    messages.shown.clear();
    messages.answers = {forms::mrCancel};
    window->AcSignAll->trigger();
    EXPECT_EQ(signer(0), me());
    EXPECT_EQ(signer(2), "") << "after the Cancel";
    EXPECT_EQ(window->currentLine(), lineOf(s, dcodes[1])) << "the batch stopped on the voucher it asked about";
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("借贷不平，不能进行出纳签字！请确认是否继续？")));
    messages.answers = {forms::mrOk, forms::mrOk};
    window->AcSignAll->trigger();
    EXPECT_EQ(signer(2), me());
    EXPECT_EQ(signer(1), "");
    EXPECT_EQ(signer(3), "");

    // Printed under its template; the help of its function.
    TempDir dir;
    const QString pdf = dir.file(QStringLiteral("sign.pdf"));
    EXPECT_TRUE(window->print(u'G', pdf)) << messages.all().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    messages.shown.clear();
    window->AcHelp->trigger();
    EXPECT_TRUE(messages.contains(u"没有安装帮助")) << "no help folder here: " << messages.all().toStdString();
    window->close();
}

// The withdrawal's refusals on the voucher's state, as a table; option 62
// off lets an audited voucher be unsigned.
TEST_P(CashierSigningTest, AWithdrawalIsRefusedByTheVouchersState)
{
    struct Case {
        const char* what;
        const char* setUp;
        bool option62;
        const char* refusal; // empty: withdrawn
    };
    const Case cases[] = {
        {"signed by another cashier", "skrid = '0000000099'", false, "的凭证的出纳签字和取消签字时必须为同一人！"},
        {"not signed", "skrid = ''", false, "的凭证没有被出纳签字不能取消签字！"},
        {"audited, option 62 on", "CHECKE = '0000000003'", true, "的凭证已经审核，不能取消签字！"},
        {"audited, option 62 off", "CHECKE = '0000000003'", false, ""},
        {"a red-word voucher", "RED_Z = 'T', RED_ndx = 'F'", false, "的凭证已经被红冲，不能取消签字！"},
        {"void", "Qxren_no = '0000000003'", false, "的凭证已经被标记为作废，不能取消签字！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(QStringLiteral("UPDATE Pz_sd_lead SET skrid = '%1', CHECKE = '', RED_Z = 'F', RED_ndx = 'F', Qxren_no = '' WHERE dcode = %2")
                .arg(me())
                .arg(dcodes[0]));
        run(QStringLiteral("UPDATE Pz_sd_lead SET %1 WHERE dcode = %2").arg(QString::fromLatin1(c.setUp)).arg(dcodes[0]));
        run(QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 62").arg(c.option62 ? 1 : 0));
        dm().LoadSysOptions();
        cashier::CashierSigning s(dm());
        ASSERT_TRUE(s.load(QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), true));
        messages.shown.clear();
        const bool withdrawn = s.withdraw(lineOf(s, dcodes[0]));
        EXPECT_EQ(withdrawn, std::string(c.refusal).empty()) << messages.all().toStdString();
        if (withdrawn)
            EXPECT_EQ(signer(0), "") << "the server took it back too";
        else
            EXPECT_TRUE(messages.last().endsWith(QString::fromUtf8(c.refusal))) << messages.all().toStdString();
    }
}

// A month without vouchers on cash: the window does not open; the month
// dialog starts at the current period and Enter moves through it.
TEST_P(CashierSigningTest, AnEmptyMonthOpensNothingAndEnterMovesOn)
{
    run(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '2' WHERE lower(SubName) = 'period'"));
    QTimer::singleShot(0, [this] {
        auto* ask = qobject_cast<cashier::TFrmCashierQuery*>(QApplication::activeModalWidget());
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->month(), 2) << "the current period";
        ask->cbxMonth->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(ask, &enter);
        EXPECT_EQ(ask->focusWidget(), ask->chkSigned);
        ask->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    EXPECT_EQ(cashier::ShowCashierSign(dm()), nullptr);
    EXPECT_EQ(messages.last(), QStringLiteral("没有找到符合条件的凭证信息！"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CashierSigningTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
