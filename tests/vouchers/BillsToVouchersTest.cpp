// The business bills of the demonstration set into vouchers from the window
// "凭证引入" (offscreen, a real server on both engines): a period's posted
// bills of each kind made into vouchers merged by mark, every voucher
// balanced and holding exactly its group's bills, which its source bill
// list shows again; bills of two periods refused; the postings of a bill.
#include "bills/BillFixture.h"
#include "modules/vouchers/BillVoucherWindows.h"
#include "support/LedgerBooks.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QTableWidget>

#include <map>
#include <set>

using namespace ledra;
using namespace ledra::test;

namespace {

// The demonstration servers go at the end of the run, while the
// application object lives.
class ReleaseDemo : public testing::Environment {
public:
    void TearDown() override { releaseDemoClients(); }
};
[[maybe_unused]] testing::Environment* const releaseDemoAtEnd = testing::AddGlobalTestEnvironment(new ReleaseDemo);

class BillsToVouchersTest : public BillTest {
protected:
    // The waiting bills of the period by kind.
    std::map<int, std::set<qint64>> waiting(const QString& begin, const QString& end)
    {
        std::map<int, std::set<qint64>> out;
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT h.billstyle, h.dcode FROM sd_lead h JOIN pz_qsd_lead e ON e.Origindcode = h.dcode "
                                      "AND e.MS_zt = 1 AND e.Taken = 0 AND e.deled = 0 WHERE h.Draft = 2 AND h.Date >= :b "
                                      "AND h.Date <= :e"));
        q.bind(QStringLiteral("b"), begin).bind(QStringLiteral("e"), end).exec();
        while (q.next())
            out[int(q.integer(0))].insert(q.integer(1));
        return out;
    }
    std::set<qint64> billsOfVoucher(qint64 voucher)
    {
        std::set<qint64> out;
        db::SqlQuery q(*demo->db, QStringLiteral("SELECT Origindcode FROM Pz_PzHb WHERE dcode = :d AND MS_zt = 1"));
        q.bind(QStringLiteral("d"), voucher).exec();
        while (q.next())
            out.insert(q.integer(0));
        return out;
    }
    ScriptedMessages& messages() { return BillTest::messages; }
};

} // namespace

TEST_P(BillsToVouchersTest, APeriodsBillsBecomeVouchersMergedByMarkWithTheirSourceBills)
{
    const int period = dm().GetAccPeriod();
    // The accounting period with the demonstration set's bills: the current
    // one, or the next with bills when the trade business runs ahead.
    QString begin, end;
    std::map<int, std::set<qint64>> kinds;
    for (int p = period; p <= 12 && kinds.empty(); ++p) {
        begin = dm().GetPeriodBegin(p);
        end = dm().GetPeriodEnd(p);
        kinds = waiting(begin, end);
        if (!kinds.empty() && p != period && dm().ReadSysValueCW(QStringLiteral("JxcAndCw")).trimmed().toInt() == 0)
            kinds.clear(); // the vouchers of a later period could not be dated in it
    }
    ASSERT_FALSE(kinds.empty()) << "the demonstration set has posted bills waiting for vouchers";

    auto* window = new vouchers::TfrmDlyUnite(dm());
    QPointer<vouchers::TfrmDlyUnite> guard(window);
    window->dtpVoucherDate->setDate(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")));
    int vouchersMade = 0, billsTaken = 0;
    for (const auto& [kind, bills] : kinds) {
        window->Conditions.set(btVchType, QString::number(kind));
        window->Conditions.set(btDateBegin, begin);
        window->Conditions.set(btDateEnd, end);
        window->gcbBack->setChecked(false); // each kind on its own
        window->reload();
        const QList<vouchers::BillsToVouchers::Row>& rows = window->bills().rows();
        ASSERT_EQ(int(rows.size()), int(bills.size())) << "kind " << kind;
        // Two groups, by typing the marks into the grid: odd rows 2, even rows 1.
        for (int r = 0; r < window->grid->rowCount(); ++r)
            window->grid->item(r, 9)->setText(r % 2 == 0 ? QStringLiteral("2") : QStringLiteral("1"));
        std::map<QString, std::set<qint64>> groups;
        for (int r = 0; r < rows.size(); ++r)
            groups[r % 2 == 0 ? QStringLiteral("2") : QStringLiteral("1")].insert(rows[r].dcode);
        messages().answers = {forms::mrOk};
        const int shown = int(messages().shown.size());
        const QList<qint64> made = window->takeIntoVouchers();
        ASSERT_EQ(int(made.size()), int(groups.size())) << messages().all().toStdString();
        EXPECT_EQ(messages().shown.last().text, dm().GetServerMessage(8040));
        EXPECT_GT(int(messages().shown.size()), shown);
        // The voucher of mark 2 first (its first row comes first), then mark 1.
        EXPECT_EQ(billsOfVoucher(made[0]), groups[QStringLiteral("2")]);
        if (made.size() > 1) {
            EXPECT_EQ(billsOfVoucher(made[1]), groups[QStringLiteral("1")]);
        }
        for (qint64 voucher : made) {
            EXPECT_EQ(
                sqlValue(QStringLiteral("SELECT SUM(JF_TTotal) - SUM(DF_TTotal) FROM Pz_sd WHERE dcode = :p1"), {voucher}).toLongLong(), 0)
                << "voucher " << voucher << " balances";
            EXPECT_EQ(sqlValue(QStringLiteral("SELECT MS_zt FROM Pz_sd_lead WHERE dcode = :p1 AND Draft = 2"), {voucher}).toInt(), 1);
            // Its source bills, as the voucher window shows them.
            const std::set<qint64> expected = billsOfVoucher(voucher);
            if (expected.size() == 1) {
                EXPECT_EQ(vouchers::voucherSourceBill(dm(), 1, voucher, QStringLiteral("记_1")), int(*expected.begin()));
                continue;
            }
            EXPECT_EQ(vouchers::voucherSourceBill(dm(), 1, voucher, QStringLiteral("记_1")), 0) << "several bills: the list";
            vouchers::TfrmVoucherLoadBillList* list = vouchers::OpenVoucherSourceBillList(dm(), 1, voucher, QStringLiteral("记_1"));
            ASSERT_NE(list, nullptr);
            std::set<qint64> shownBills;
            for (const vouchers::SourceBill& b : list->bills())
                shownBills.insert(b.dcode);
            EXPECT_EQ(shownBills, expected);
            EXPECT_EQ(list->grid->rowCount(), int(expected.size()));
            delete list;
        }
        EXPECT_EQ(window->bills().rows().size(), 0) << "the list loaded again holds no waiting bill of the kind";
        vouchersMade += int(made.size());
        billsTaken += int(bills.size());
    }
    EXPECT_TRUE(waiting(begin, end).empty());
    EXPECT_GT(vouchersMade, 0);
    EXPECT_GE(billsTaken, vouchersMade);
    EXPECT_EQ(ledgerFaults(*demo->db, dm().GetCurrentYear().toInt()), QStringList());
    delete guard.data();

    // A voucher typed by hand has no source bill.
    EXPECT_EQ(vouchers::voucherSourceBill(dm(), 5, 0, QStringLiteral("记_99")), -1);
    EXPECT_EQ(messages().last(), QStringLiteral("没有找到凭证号为 \"记_99\" 的原始单据，请检查凭证是否为业务单据生成。"));
}

// The checks before a run, in their order, each refusing with its text.
TEST_P(BillsToVouchersTest, TheRunsChecksRefuseBeforeAnyCall)
{
    vouchers::BillsToVouchers list(dm());
    vouchers::BillsToVouchers::Conditions c;
    EXPECT_FALSE(list.load(c));
    EXPECT_EQ(messages().last(), dm().GetServerMessage(6092));
    c.billstyle = 150;
    EXPECT_FALSE(list.load(c));
    EXPECT_EQ(messages().last(), QStringLiteral("订单不生成凭证，不能引入。"));

    // Two bills of two periods, as the list would hold them.
    c.billstyle = 11;
    c.begin = QStringLiteral("9999-01-01"); // nothing listed: the rows are the test's
    list.load(c);
    const int period = dm().GetAccPeriod();
    const QString inPeriod = dm().GetPeriodEnd(period);
    const int before = int(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")).toInt());
    struct Case {
        QString voucherDate;
        QStringList billDates;
        QString message;
    };
    const QString year = dm().GetCurrentYear();
    const QList<Case> cases{
        {QStringLiteral("%1-01-01").arg(year.toInt() + 1), {inPeriod}, QStringLiteral("不在本会计年度内")},
        {inPeriod, {}, dm().GetServerMessage(8039)},
        {inPeriod,
         {dm().GetPeriodBegin(period), period < 12 ? dm().GetPeriodBegin(period + 1) : dm().GetPeriodBegin(1)},
         QStringLiteral("所选择的单据不能跨期间引入，请检查单据。")},
    };
    for (const Case& k : cases) {
        QList<vouchers::BillsToVouchers::Row>& rows = list.rows();
        rows.clear();
        for (const QString& d : k.billDates) {
            vouchers::BillsToVouchers::Row r;
            r.dcode = 1;
            r.billstyle = 11;
            r.date = d;
            r.mark = QStringLiteral("1");
            rows.append(r);
        }
        EXPECT_FALSE(list.confirmRun(k.voucherDate)) << k.message.toStdString();
        EXPECT_TRUE(messages().last().contains(k.message)) << messages().last().toStdString();
    }
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead")).toInt(), before);

    // A bill's account postings, as its dialog shows them: they balance.
    const qint64 sale = sqlValue(QStringLiteral("SELECT MIN(dcode) FROM sd_lead WHERE billstyle = 11 AND Draft = 2")).toLongLong();
    const QList<vouchers::BillPosting> postings = vouchers::billPostings(dm(), sale);
    ASSERT_FALSE(postings.isEmpty());
    double sum = 0;
    for (const vouchers::BillPosting& p : postings)
        sum += p.total.toDouble();
    EXPECT_NEAR(sum, 0, 1e-9);
    vouchers::TfrmAccountDetail dialog(dm(), sale);
    EXPECT_EQ(dialog.grid->rowCount(), postings.size());
}

INSTANTIATE_TEST_SUITE_P(Engines, BillsToVouchersTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
