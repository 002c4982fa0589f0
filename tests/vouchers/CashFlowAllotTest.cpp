// The cash-flow allocation of a voucher against a real server on both
// engines: a cash voucher split over two items and closed as finished, a
// difference accepted as unfinished, the server's refusals, and the lock
// that keeps a second accountant off the voucher.
#include "VoucherFixture.h"

#include "modules/analyses/CashFlowAssign.h"
#include "modules/vouchers/CashFlowAllot.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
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

// The cash-flow list's lock (tag 2), a freeze, is kept after its session
// and after a server restart: its operator gives it back from another
// session, the manager may give it back, every other operator is refused.
// A dialog's lock (tag 1) of a server process that stopped keeps nobody off.
TEST_P(CashFlowAllotTest, AFreezeOutlivesItsSessionAndARestartUntilItsHolderOrTheManagerGivesItBack)
{
    const int v = cashVoucher(60), lost = cashVoucher(70), dialog = cashVoucher(80);
    ASSERT_TRUE(v && lost && dialog);
    const QStringList lockNames{QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")};
    const QStringList writeNames{QStringLiteral("@lId"),     QStringLiteral("@szDate"), QStringLiteral("@lcwPz_id"),
                                 QStringLiteral("@ldataid"), QStringLiteral("@dInput"), QStringLiteral("@dOutput"),
                                 QStringLiteral("@lFinish")};
    const int leaf = sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '0101'")).toInt();
    const auto lockOf = [&](int id) {
        return sqlValue(QStringLiteral("SELECT XJLL_lock || '/' || XJLL_eid FROM Pz_sd_lead WHERE dcode = :p1"), {id}).toString();
    };
    const auto listedOperator = [&](int id) {
        client::ClientDataSet rows;
        books->b->OpenProcData(QStringLiteral("Pz_HQ_XJLL_pzkm"),
                               {QStringLiteral("@szStartDate"), QStringLiteral("@szEndDate"), QStringLiteral("@lXJ_JS")},
                               {QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), 1}, rows);
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.fieldByName(u"dxdcode").asInteger() == id)
                return rows.fieldByName(u"XJLL_eid").asString();
        return QStringLiteral("(none)");
    };
    const auto lock = [&](client::TdmClient& dm, int id, const QString& op, int tag) {
        return dm.ExecProc(QStringLiteral("Pz_XJLL_lock"), lockNames, {id, op, tag});
    };
    // Another operator is refused a freeze whatever became of its session.
    const auto othersRefused = [&](int id) {
        EXPECT_EQ(books->b->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), writeNames, {0, QString(), id, leaf, 60.0, 0.0, 0}), -1);
        EXPECT_EQ(lock(*books->b, id, acct::kOperatorB, 1), -100);
        EXPECT_EQ(lock(*books->b, id, acct::kOperatorB, 2), -100);
        EXPECT_EQ(lock(*books->b, id, acct::kOperatorB, 0), -101);
        EXPECT_EQ(lockOf(id), QStringLiteral("2/") + acct::kOperatorA);
        EXPECT_EQ(listedOperator(id), acct::kOperatorA);
    };
    {
        auto leaving = logInAs(*books->client, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
        ASSERT_EQ(lock(*leaving, v, acct::kOperatorA, 2), 1);
        ASSERT_EQ(lock(*leaving, dialog, acct::kOperatorA, 1), 1);
        othersRefused(v);
    } // the client goes without giving the locks back
    const QDeadlineTimer deadline(10000);
    while (lockOf(dialog) != QStringLiteral("0/") && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_EQ(lockOf(dialog), QStringLiteral("0/")) << "the dialog's lock ended with its session";
    othersRefused(v);
    // The manager gives it back.
    client::TdmClient& manager = *books->client->dm;
    EXPECT_EQ(lock(manager, v, manager.login().LoginOperatorId, 0), 0);
    EXPECT_EQ(lockOf(v), QStringLiteral("0/"));

    // A's freeze given back by A from another session.
    ASSERT_EQ(lock(*books->a, v, acct::kOperatorA, 2), 1);
    {
        auto other = logInAs(*books->client, acct::kOperatorA, QStringLiteral("A"), QStringLiteral("制单员"), acct::kPasswordA);
        EXPECT_EQ(lock(*other, v, acct::kOperatorA, 2), -102);
        EXPECT_EQ(lock(*other, v, acct::kOperatorA, 0), 0);
    }
    EXPECT_EQ(lockOf(v), QStringLiteral("0/"));

    // Locks of a server process that stopped (a session this server never
    // had): a freeze still keeps the others off and its holder gives it
    // back; a dialog's lock keeps nobody off.
    const auto lockedByStoppedServer = [&](int id, int tag) {
        db::SqlQuery(*books->db,
                     QStringLiteral("UPDATE Pz_sd_lead SET XJLL_lock = %1, XJLL_eid = '%2', XJLL_sid = 'stopped-server:7' "
                                    "WHERE dcode = %3")
                         .arg(tag)
                         .arg(acct::kOperatorA)
                         .arg(id))
            .exec();
    };
    lockedByStoppedServer(v, 2);
    othersRefused(v);
    EXPECT_EQ(lock(*books->a, v, acct::kOperatorA, 0), 0);
    EXPECT_EQ(lockOf(v), QStringLiteral("0/"));
    lockedByStoppedServer(lost, 1);
    EXPECT_EQ(lock(*books->b, lost, acct::kOperatorB, 2), 1);
    EXPECT_EQ(lock(*books->b, lost, acct::kOperatorB, 0), 0);
    EXPECT_EQ(lock(*books->a, lost, acct::kOperatorA, 5), -1) << "no such tag";
}

// The cash-flow voucher list: the period dialog, the lines of a voucher
// with its cash amount and allocations, the lock button and its refusals
// (the operator's own lock, another operator's, a failure), and the print.
TEST_P(CashFlowAllotTest, TheCashFlowVoucherListLocksAndUnlocks)
{
    const int v = saveVoucher(*books->a, acct::k1001, 500, acct::k6601);
    ASSERT_GT(v, 0);
    // Dr 1001 500 / Cr 6601 500: the cash amount is the cash line's debit.
    const QStringList writeNames{QStringLiteral("@lId"),     QStringLiteral("@szDate"), QStringLiteral("@lcwPz_id"),
                                 QStringLiteral("@ldataid"), QStringLiteral("@dInput"), QStringLiteral("@dOutput"),
                                 QStringLiteral("@lFinish")};
    const int leaf = sqlValue(QStringLiteral("SELECT Id FROM pz_ql_lx WHERE aCode = '0101'")).toInt();
    ASSERT_GT(books->a->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), writeNames, {0, kVoucherDate, v, leaf, 200.0, 0.0, 0}), 0);

    analyses::TMoneyStreamFilter dialog(*books->a, {});
    EXPECT_TRUE(dialog.emonth->isReadOnly());
    EXPECT_EQ(dialog.emonth->text(), QString::number(QDate::currentDate().year()));
    dialog.cobMonth1->setCurrentText(QStringLiteral("5"));
    dialog.cobMonth2->setCurrentText(QStringLiteral("3"));
    EXPECT_EQ(dialog.cobMonth1->currentText(), QStringLiteral("3")) << "the start follows an end before it";
    dialog.cobMonth1->setCurrentText(QStringLiteral("1"));
    dialog.cobMonth2->setCurrentText(QStringLiteral("1"));
    ASSERT_TRUE(dialog.confirm()) << messages.all().toStdString();
    const analyses::CashFlowPeriod period = dialog.period();
    EXPECT_EQ(period.startDate.left(10), QStringLiteral("2026-01-01"));
    EXPECT_EQ(period.endDate.left(10), QStringLiteral("2026-01-31"));

    analyses::TMoneyStreamReady a(*books->a), b(*books->b);
    a.LoadVouchers(period);
    b.LoadVouchers(period);
    int first = -1, count = 0;
    for (int r = 0; r < a.lines().size(); ++r)
        if (a.lines()[r].voucher == v) {
            first = first < 0 ? r : first;
            ++count;
        }
    ASSERT_GE(first, 0);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(a.MainGrid1->item(first, 0)->text().isEmpty());
    EXPECT_TRUE(a.MainGrid1->item(first + 1, 0) == nullptr || a.MainGrid1->item(first + 1, 0)->text().isEmpty())
        << "序号, 凭证日期 and 凭证号 on the voucher's first line only";
    EXPECT_EQ(a.MainGrid1->item(first, 3)->text(), QStringLiteral("1001") + QChar(0x17) + QStringLiteral("库存现金"));
    EXPECT_EQ(a.MainGrid1->item(first + 1, 5)->text(), QString()) << "a debit of 0 shows nothing";
    EXPECT_DOUBLE_EQ(a.VoucherCashAmount(v), 500);
    // Read again, the list shows the first voucher's allocations below.
    const int top = a.lines().first().voucher;
    if (top != v)
        ASSERT_GT(books->a->ExecProc(QStringLiteral("Pz_new_XJLL_dj"), writeNames, {0, kVoucherDate, top, leaf, 1.0, 0.0, 0}), 0);
    a.LoadVouchers(period);
    a.LoadVouchers(period);
    ASSERT_NE(a.MainGrid2->item(0, 1), nullptr);
    EXPECT_EQ(a.MainGrid2->item(0, 1)->text(), QStringLiteral("0101"));
    a.MainGrid1->setCurrentCell(first, 0);
    a.rowSelected(first);
    EXPECT_EQ(a.MainGrid2->item(0, 1)->text(), QStringLiteral("0101"));
    EXPECT_EQ(a.MainGrid2->item(0, 3)->text(), QStringLiteral("200"));
    EXPECT_EQ(a.MainGrid2->item(0, 4)->text(), QStringLiteral(" "));
    EXPECT_TRUE(a.btnLock->isEnabled());
    EXPECT_TRUE(a.btbMoneyS->isEnabled());

    // Locking freezes the allocation at once; unlocking frees it again.
    a.btnLock->click();
    EXPECT_TRUE(a.btnLock->isChecked());
    EXPECT_FALSE(a.btbMoneyS->isEnabled());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT XJLL_lock FROM Pz_sd_lead WHERE dcode = :p1"), {v}).toInt(), 2);
    // B's list, read before the lock: B is refused and the button goes back.
    b.MainGrid1->setCurrentCell(first, 0);
    b.rowSelected(first);
    messages.shown.clear();
    b.btnLock->click();
    EXPECT_FALSE(b.btnLock->isChecked());
    EXPECT_EQ(messages.last(), QStringLiteral("该凭证已经被其他用户锁定，不能再次锁定。"));
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last().caption, QStringLiteral("警告"));
    // Read again, B's list shows the voucher locked by another.
    b.LoadVouchers(period);
    b.MainGrid1->setCurrentCell(first, 0);
    b.rowSelected(first);
    EXPECT_FALSE(b.btnLock->isEnabled());
    EXPECT_FALSE(b.btbMoneyS->isEnabled());
    // The lock given back meanwhile: unlocking what is free succeeds.
    db::SqlQuery(*books->db, QStringLiteral("UPDATE Pz_sd_lead SET XJLL_lock = 0, XJLL_eid = '' WHERE dcode = %1").arg(v)).exec();
    a.btnLock->click(); // up: gives back what is free already
    EXPECT_FALSE(a.btnLock->isChecked());
    EXPECT_TRUE(a.btbMoneyS->isEnabled());
    ASSERT_EQ(books->a->ExecProc(QStringLiteral("Pz_XJLL_lock"),
                                 {QStringLiteral("@lVouchId"), QStringLiteral("@szzcID"), QStringLiteral("@nTag")},
                                 {v, acct::kOperatorA, 2}),
              1);
    messages.shown.clear();
    a.btnLock->click(); // down again: A holds it already
    EXPECT_EQ(messages.last(), QStringLiteral("该凭证已经锁定，不用再次锁定。"));
    EXPECT_FALSE(a.btnLock->isChecked());
    // A voucher gone: the failure with its number.
    db::SqlQuery(*books->db, QStringLiteral("UPDATE Pz_sd_lead SET Qxren_no = '%1' WHERE dcode = %2").arg(acct::kOperatorA).arg(v)).exec();
    messages.shown.clear();
    a.btnLock->click();
    EXPECT_EQ(messages.last(), QStringLiteral("锁定失败，错误号：-1。"));
    EXPECT_FALSE(a.btnLock->isChecked());
    db::SqlQuery(*books->db,
                 QStringLiteral("UPDATE Pz_sd_lead SET Qxren_no = '', XJLL_lock = 0, XJLL_eid = '', XJLL_sid = '' WHERE dcode = %1").arg(v))
        .exec();

    const QString pdf = QDir::temp().filePath(QStringLiteral("cash-flow-list-%1.pdf").arg(engineLabel(GetParam())));
    EXPECT_TRUE(a.print(pdf)) << messages.all().toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile::remove(pdf);
    // An empty row below the list empties the lower grid.
    a.MainGrid1->setCurrentCell(a.MainGrid1->rowCount() - 1, 0);
    a.rowSelected(a.MainGrid1->rowCount() - 1);
    EXPECT_TRUE(a.MainGrid2->item(0, 1) == nullptr || a.MainGrid2->item(0, 1)->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CashFlowAllotTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);

} // namespace
} // namespace ledra::test
