// A year of bills closed from the windows: the year's generator posts its
// purchases, sales, returns, transfers, assemblies and stock counts month by
// month, the trade close window carries the cost forward and moves the trade
// period, the bills' vouchers are taken and posted, the accounting close
// window closes the month and the year-close window the year. The new year's
// openings of stock, cost layers, serials and partners are then checked
// against the old year's closing rows and against the generator's own replay
// of the bills, which shares no code with the server.
#include "YearOfBillsDriver.h"

#include "client/ClientFixture.h"
#include "modules/periods/PeriodClose.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Beside the generator's ids, in their form: serial-numbered goods, their
// store and two partners of their own (the replay knows none of them).
const QString kSerialGoods = QStringLiteral("000010000199999");
const QString kSerialStore = QStringLiteral("0000199999");
const QString kSupplier = QStringLiteral("0000199998");
const QString kCustomer = QStringLiteral("0000199999");

class YearOfBills : public LoggedInClientTest {
protected:
    void SetUp() override
    {
        LoggedInClientTest::SetUp();
        if (!client)
            return;
        year = std::make_unique<year::YearOfBillsDriver>(GetParam(), *client->server, QString::fromLatin1(kManagerPassword),
                                                         dir.path() + QStringLiteral("/year.ledger"));
        year->setUp();
        year->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, hz_pz) VALUES (:p1, '0000100001', 3, '序列号商品', 2)"),
                   {kSerialGoods});
        // Costed and accounted as the generator's goods are.
        year->exec(QStringLiteral("UPDATE gtion SET GoodsProp = (SELECT g.GoodsProp FROM gtion g WHERE g.dataid = '000010000100001') "
                                  "WHERE dataid = :p1"),
                   {kSerialGoods});
        year->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, '序列号仓库')"), {kSerialStore});
        for (const QString& partner : {kSupplier, kCustomer})
            year->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p1)"), {partner});
    }
    QString value(const char* name) { return dm().ReadSysValue(QString::fromLatin1(name)).trimmed(); }
    // A line of the generator's comparisons that is about the test's own rows.
    static bool aboutTheSerials(const QString& line)
    {
        return line.contains(kSerialGoods) || line.contains(kSupplier) || line.contains(kCustomer);
    }

    TempDir dir;
    std::unique_ptr<year::YearOfBillsDriver> year;
};

} // namespace

TEST_P(YearOfBills, TheWindowsCloseAYearOfBillsIntoTheNextYearsOpenings)
{
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        year->businessOfMonth(2026, month);
        if (month == 3) {
            // Four numbered units in, one out: three stay for the new year.
            const QStringList bought = {QStringLiteral("SN-1"), QStringLiteral("SN-2"), QStringLiteral("SN-3"), QStringLiteral("SN-4")};
            ASSERT_GT(year->serialBill(34, kSupplier, kSerialGoods, kSerialStore, QStringLiteral("2026-03-05"), 50, bought), 0);
            ASSERT_GT(year->serialBill(11, kCustomer, kSerialGoods, kSerialStore, QStringLiteral("2026-03-20"), 80,
                                       {QStringLiteral("SN-2")}),
                      0);
        }
        // The trade close window: the cost carried forward, then the trade
        // period moved on (December stays at 12, its cost carried, and the
        // year end's next steps are named).
        periods::TradeClose trade(dm());
        ASSERT_TRUE(trade.mayCarryForward()) << messages.all().toStdString();
        EXPECT_TRUE(trade.closeMonth()) << messages.all().toStdString();
        EXPECT_EQ(messages.contains(u"接着请做 结转损益 → 期末结账 → 年结存。"), month == 12) << messages.all().toStdString();
        messages.shown.clear();
        year->bookMonth(2026, month, false);
        ASSERT_TRUE(year->faults().isEmpty()) << year->faults().join(u'\n').toStdString();
        // The accounting close window (December: OK on its message, Cancel
        // on the offer of the year close, which comes from its own window).
        messages.answers = {forms::mrOk, forms::mrCancel};
        periods::AccountingClose close(dm(), u'C');
        close.openYearClose = [] {};
        EXPECT_TRUE(close.ok());
        ASSERT_TRUE(messages.contains(u"会计结账已经完成！")) << messages.all().toStdString();
        messages.shown.clear();
    }
    EXPECT_EQ(value("CheckOut12"), "1");
    // Purchases, sales, both returns and transfers were posted in the year.
    for (int billstyle : {34, 11, 6, 45, 17})
        EXPECT_GT(year->number(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND billstyle = %1").arg(billstyle)), 0)
            << billstyle;
    for (const QString& d : year->compareStockAndPartners())
        EXPECT_TRUE(aboutTheSerials(d)) << "the server and the replay differ before the close: " << d.toStdString();

    // The closing rows as they stand: layer by layer, serial by serial, partner by partner.
    const QString layers = QStringLiteral(
        "SELECT scid, ccid, KC_SP_BH, qty, total FROM %1 WHERE dcid = '' AND qty <> 0 ORDER BY scid, ccid, KC_SP_BH, ID");
    const QString serials = QStringLiteral("SELECT scid, ccid, xlh_no FROM %1 ORDER BY scid, xlh_no");
    const QStringList closingLayers = year->rows(layers.arg(QStringLiteral("sckgoods")));
    const QStringList closingSerials = year->rows(serials.arg(QStringLiteral("xb_xlhno")));
    const QStringList closingSides = year->rows(
        QStringLiteral("SELECT dataid, SKTOTAL, FKTOTAL FROM ction WHERE SKTOTAL <> 0 OR FKTOTAL <> 0 ORDER BY dataid"));
    const qint64 closingCost = year->number(QStringLiteral("SELECT SUM(total) FROM sckgoods_cb"));
    ASSERT_FALSE(closingLayers.isEmpty());
    EXPECT_EQ(closingSerials,
              (QStringList{kSerialGoods + u'|' + kSerialStore + QStringLiteral("|SN-1"),
                           kSerialGoods + u'|' + kSerialStore + QStringLiteral("|SN-3"),
                           kSerialGoods + u'|' + kSerialStore + QStringLiteral("|SN-4")}));
    ASSERT_FALSE(closingSides.isEmpty());

    // The year-close window: its backup, then the close; the program ends.
    periods::YearClose yearClose(dm());
    ASSERT_TRUE(periods::YearClose::mayOpen(dm())) << messages.all().toStdString();
    int ended = 0;
    yearClose.endProgram = [&] { ++ended; };
    messages.answers = {forms::mrOk};
    ASSERT_TRUE(yearClose.start(true)) << messages.all().toStdString();
    EXPECT_EQ(ended, 1);
    year->yearClosedElsewhere();
    EXPECT_EQ(value("CurrentYear"), "2027");

    // The openings are the closing rows.
    EXPECT_EQ(year->rows(layers.arg(QStringLiteral("qsckgoods"))), closingLayers);
    EXPECT_EQ(year->rows(layers.arg(QStringLiteral("sckgoods"))), closingLayers);
    EXPECT_EQ(year->rows(serials.arg(QStringLiteral("qxb_xlhno"))), closingSerials);
    EXPECT_EQ(year->rows(serials.arg(QStringLiteral("xb_xlhno"))), closingSerials);
    EXPECT_EQ(year->rows(
                  QStringLiteral("SELECT dataid, SKTotal00, FkTotal00 FROM ction WHERE SKTotal00 <> 0 OR FkTotal00 <> 0 ORDER BY dataid")),
              closingSides);
    EXPECT_EQ(year->number(QStringLiteral("SELECT SUM(total) FROM sckgoods_cb")), closingCost);

    // And they are what the replay of the bills holds: each goods and store
    // summed here from the openings, each pool and partner by the generator.
    std::map<QString, std::pair<qint64, qint64>> opened;
    for (const QString& row : year->rows(
             QStringLiteral(
                 "SELECT scid, ccid, CAST(SUM(qty) AS BIGINT), CAST(SUM(total) AS BIGINT) FROM qsckgoods WHERE dcid = '' AND scid <> :p1 "
                 "GROUP BY scid, ccid"),
             {kSerialGoods})) {
        const QStringList cells = row.split(u'|');
        const qint64 qty = cells.at(2).toLongLong(), total = cells.at(3).toLongLong();
        if (qty != 0 || total != 0)
            opened[cells.at(0) + u'@' + cells.at(1)] = {qty / 100000000, total};
    }
    EXPECT_EQ(opened, year->replayStock());
    for (const QString& d : year->compareStockAndPartners())
        EXPECT_TRUE(aboutTheSerials(d)) << "the new year and the replay differ: " << d.toStdString();
    EXPECT_EQ(year->number(QStringLiteral("SELECT SUM(JF_PR00 - DF_PR00) FROM ation_pz WHERE child = 0")), 0) << "2027 opens balanced";
    EXPECT_EQ(year->rebuildFindings(), 0) << year->rebuildReport();
}

INSTANTIATE_TEST_SUITE_P(Engines, YearOfBills, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineTestName);
