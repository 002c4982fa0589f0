// The cash-flow allocation of a voucher against a real server on both
// engines: a cash voucher split over two items and closed as finished, a
// difference accepted as unfinished, the server's refusals, and the lock
// that keeps a second accountant off the voucher.
#include "VoucherFixture.h"

#include "modules/vouchers/CashFlowAllot.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

namespace ledra::test {
namespace {

using vouchers::CashFlowAllotment;

class CashFlowAllotTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        if (IsSkipped())
            return;
        // Two leaf items under one parent, once per account set.
        if (sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_ql_lx")).toInt() == 0) {
            db::SqlQuery(*books->db,
                         QStringLiteral("INSERT INTO pz_ql_lx (aCode, Name, Direction, child) VALUES "
                                        "('01', '经营活动', '+', 2), ('0101', '销售收到的现金', '+', 0), "
                                        "('0102', '购买支付的现金', '-', 0)"))
                .exec();
        }
    }
    int cashVoucher(double amount) { return saveVoucher(*books->a, acct::k1001, amount, acct::k6601); }
    int rowOf(const CashFlowAllotment& a, const QString& code)
    {
        for (int i = 0; i < a.items().size(); ++i)
            if (a.items()[i].code == code)
                return i + 1;
        return 0;
    }
    qint64 stored(int voucher, const char* column)
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM pz_sd_ql WHERE cwPz_id = :p1").arg(QString::fromLatin1(column)),
                        {voucher})
            .toLongLong();
    }
    int finishedMark(int voucher)
    {
        return sqlValue(QStringLiteral("SELECT XJLL_JS FROM Pz_sd_lead WHERE dcode = :p1"), {voucher}).toInt();
    }
};

TEST_P(CashFlowAllotTest, ACashVoucherIsSplitOverTwoItemsAndClosedAsFinished)
{
    const int v = cashVoucher(1000);
    ASSERT_GT(v, 0) << messages.all().toStdString();
    CashFlowAllotment allot(*books->a, v, 1000);
    ASSERT_TRUE(allot.open()) << messages.all().toStdString();
    // The leaves only, nothing allocated yet, at least 16 rows.
    ASSERT_EQ(allot.items().size(), 2);
    EXPECT_EQ(allot.rowCount(), 16);
    const int sales = rowOf(allot, QStringLiteral("0101")), other = rowOf(allot, QStringLiteral("0102"));
    ASSERT_TRUE(sales && other);
    EXPECT_TRUE(allot.items()[sales - 1].inflow.isEmpty());

    // A row below the last item stores nothing.
    EXPECT_FALSE(allot.cellEdited(3, QStringLiteral("5"), QString()));
    ASSERT_TRUE(allot.cellEdited(sales, QStringLiteral("600"), QString())) << messages.all().toStdString();
    ASSERT_TRUE(allot.cellEdited(other, QStringLiteral("400"), QString()));
    EXPECT_EQ(allot.items()[sales - 1].inflow, QStringLiteral("600"));
    EXPECT_GT(allot.items()[sales - 1].allocationId, 0);
    // Changing a stored row changes its record.
    ASSERT_TRUE(allot.cellEdited(sales, QStringLiteral("650"), QString()));
    ASSERT_TRUE(allot.cellEdited(sales, QStringLiteral("600"), QString()));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM pz_sd_ql WHERE cwPz_id = :p1"), {v}).toInt(), 2);
    EXPECT_EQ(stored(v, "Input"), 10000000);

    // 600 + 400 = the voucher's 1,000: finished without a question.
    messages.shown.clear();
    EXPECT_EQ(allot.finish(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    EXPECT_EQ(finishedMark(v), 1);
    // An allocated voucher cannot be reversed or deleted (the server's rule).
    messages.answers = {forms::mrOk};
    VoucherOnStore doc(*books->a);
    ASSERT_TRUE(doc.doc.open(v, u'D', u'E', u'N'));
    EXPECT_FALSE(doc.doc.deleteCommand());
    EXPECT_TRUE(messages.contains(u"已经分配现金流量"));
}

TEST_P(CashFlowAllotTest, ADifferenceIsMarkedUnfinishedOnlyWhenAcceptedAndTheServerRefusesBadWrites)
{
    const int v = cashVoucher(250);
    ASSERT_GT(v, 0);
    CashFlowAllotment allot(*books->a, v, 250);
    ASSERT_TRUE(allot.open());
    const int sales = rowOf(allot, QStringLiteral("0101"));
    ASSERT_TRUE(allot.cellEdited(sales, QStringLiteral("100"), QString()));
    // Cancel keeps the dialog open; OK marks it unfinished.
    messages.shown.clear();
    messages.answers = {forms::mrCancel};
    EXPECT_EQ(allot.finish(), -1);
    EXPECT_EQ(messages.last(),
              QStringLiteral("凭证中现金流量类科目借方、贷方差额为250\r而现金流量分配中流入、流出差额为100\r两者不相等，是否继续退出？"));
    messages.answers = {forms::mrOk};
    EXPECT_EQ(allot.finish(), 0);
    EXPECT_EQ(finishedMark(v), 0);

    // The server marks nothing finished that differs, takes no parent item
    // and no negative amount.
    const QStringList names{QStringLiteral("@lId"),    QStringLiteral("@szDate"),  QStringLiteral("@lcwPz_id"), QStringLiteral("@ldataid"),
                            QStringLiteral("@dInput"), QStringLiteral("@dOutput"), QStringLiteral("@lFinish")};
    const int parent = sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '01'")).toInt();
    const int leaf = sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '0102'")).toInt();
    EXPECT_EQ(books->a->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), names, {-1, QString(), v, 0, 0.0, 0.0, 0}), -1);
    EXPECT_EQ(books->a->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), names, {0, QString(), v, parent, 5.0, 0.0, 0}), -1);
    EXPECT_EQ(books->a->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), names, {0, QString(), v, leaf, -5.0, 0.0, 0}), -1);
    EXPECT_EQ(stored(v, "Input"), 1000000);
    // Without the voucher entry right the server refuses the write.
    EXPECT_ANY_THROW(books->c->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), names, {0, QString(), v, leaf, 5.0, 0.0, 0}));
}

TEST_P(CashFlowAllotTest, TheLockRefusesASecondAccountantUntilTheFirstCloses)
{
    const int v = cashVoucher(80);
    ASSERT_GT(v, 0);
    const QStringList names{QStringLiteral("@lId"),    QStringLiteral("@szDate"),  QStringLiteral("@lcwPz_id"), QStringLiteral("@ldataid"),
                            QStringLiteral("@dInput"), QStringLiteral("@dOutput"), QStringLiteral("@lFinish")};
    const int leaf = sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '0101'")).toInt();
    {
        CashFlowAllotment first(*books->a, v, 80);
        ASSERT_TRUE(first.open());
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT XJLL_eid FROM Pz_sd_lead WHERE dcode = :p1"), {v}).toString(), acct::kOperatorA);
        CashFlowAllotment second(*books->b, v, 80);
        messages.shown.clear();
        EXPECT_FALSE(second.open());
        EXPECT_EQ(messages.last(), QStringLiteral("这张凭证正在被其他操作员分配现金流量，请稍后再试。"));
        // The second's voucher window refuses too.
        VoucherOnStore view(*books->b);
        ASSERT_TRUE(view.doc.open(v, u'D', u'E', u'N'));
        EXPECT_FALSE(view.doc.cashFlowNet());
        EXPECT_EQ(messages.last(), QStringLiteral("该凭证当前已被锁定，不能进行现金流量分配。"));
        // Nor can the second write past the lock, or give it back.
        EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), names, {0, QString(), v, leaf, 80.0, 0.0, 0}), -1);
        const QStringList lockNames{QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")};
        EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {v, acct::kOperatorB, 0}), -101);
        EXPECT_EQ(books->a->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {v, acct::kOperatorA, 1}), -102);
        // Nobody takes a lock in another operator's name.
        EXPECT_ANY_THROW(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {v, acct::kOperatorA, 1}));
        ASSERT_TRUE(first.cellEdited(rowOf(first, QStringLiteral("0101")), QStringLiteral("80"), QString()));
        EXPECT_EQ(first.finish(), 1);
    }
    // Closed: the lock is free again and the second accountant goes on.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT XJLL_lock FROM Pz_sd_lead WHERE dcode = :p1"), {v}).toInt(), 0);
    CashFlowAllotment second(*books->b, v, 80);
    ASSERT_TRUE(second.open()) << messages.all().toStdString();
    EXPECT_EQ(second.items()[rowOf(second, QStringLiteral("0101")) - 1].inflow, QStringLiteral("80"));
}

TEST_P(CashFlowAllotTest, ALockEndsWithTheSessionThatTookIt)
{
    const int left = cashVoucher(30), kept = cashVoucher(40);
    ASSERT_TRUE(left && kept);
    const QStringList lockNames{QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")};
    const auto locked = [&](int v) { return sqlValue(QStringLiteral("SELECT XJLL_lock FROM Pz_sd_lead WHERE dcode = :p1"), {v}).toInt(); };
    // A's everyday session holds one voucher; a second session of A takes
    // the other and goes away without giving it back.
    ASSERT_EQ(books->a->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {kept, acct::kOperatorA, 1}), 1);
    {
        auto leaving = logInAs(*books->client, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
        ASSERT_EQ(leaving->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {left, acct::kOperatorA, 1}), 1);
        EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {left, acct::kOperatorB, 1}), -100);
    } // the client goes without giving the lock back
    const QDeadlineTimer deadline(10000);
    while (locked(left) != 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_EQ(locked(left), 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT XJLL_eid FROM Pz_sd_lead WHERE dcode = :p1"), {left}).toString(), QString());
    // The other accountant takes it now; the living session's lock stays.
    EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {left, acct::kOperatorB, 1}), 1);
    EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {kept, acct::kOperatorB, 1}), -100);
    EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {left, acct::kOperatorB, 0}), 0);
    EXPECT_EQ(books->a->ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {kept, acct::kOperatorA, 0}), 0);
    EXPECT_EQ(locked(kept), 0);
}

TEST_P(CashFlowAllotTest, TheVoucherWindowTakesTheNetOfItsCashFlowLines)
{
    const int cash = cashVoucher(120);
    const int none = saveVoucher(*books->a, acct::k6601, 5, acct::k2211);
    ASSERT_TRUE(cash && none);
    VoucherOnStore v(*books->a);
    ASSERT_TRUE(v.doc.open(0, u'D', u'E', u'N'));
    EXPECT_FALSE(v.doc.cashFlowNet());
    EXPECT_EQ(messages.last(), QStringLiteral("该凭证还没有保存，不能分配现金流量。"));
    ASSERT_TRUE(v.doc.loadVoucherId(none));
    EXPECT_FALSE(v.doc.cashFlowNet());
    EXPECT_EQ(messages.last(), QStringLiteral("该凭证没有需要核算现金流量的科目，不用进行分配。"));
    ASSERT_TRUE(v.doc.loadVoucherId(cash));
    const std::optional<double> net = v.doc.cashFlowNet();
    ASSERT_TRUE(net);
    EXPECT_DOUBLE_EQ(*net, 120);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashFlowAllotTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
