// The year close "X_NJC": its refusals in the order the window reports
// them, and a year of purchases, sales, vouchers and partner balances
// carried into the next year's openings.
#include "PostingAccountsFixture.h"

#include "db/engine/SqlQuery.h"

#include <map>

namespace {

class YearClose : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (!c)
            return;
        // December: the trade side and the books at the year's last period.
        bookValue("JxcPeriod", "12");
        bookValue("Period", "12");
    }
    // A system value the windows do not write (the period states), where
    // the books keep it.
    void bookValue(const char* name, const char* value)
    {
        for (const char* table : {"SysData", "Xb_xtdata_cw"})
            db->exec(QStringLiteral("UPDATE %1 SET SubValue = :p1 WHERE lower(SubName) = :p2").arg(QLatin1StringView(table)),
                     {QString::fromLatin1(value), QString::fromLatin1(name).toLower()});
        ASSERT_EQ(sysValue(name), QString::fromLatin1(value)) << name;
    }
    int call(const char* name, const QList<std::pair<QString, QVariant>>& inputs)
    {
        QVariantList list;
        for (const auto& [n, v] : inputs)
            list.append(QVariant(QVariantList{n, v}));
        return execProc(*c, QString::fromLatin1(name), inputs.isEmpty() ? QVariant() : QVariant(list)).result.toInt();
    }
    int closeYear() { return call("X_NJC", {{QStringLiteral("@lMode"), 0}}); }
    int carryForward(const QString& date = QStringLiteral("2026-12-31"))
    {
        return call("Pz_pzcbjz;1",
                    {{QStringLiteral("@szEndDate"), date}, {QStringLiteral("@MS_zt"), 1}, {QStringLiteral("@szOperator"), kManager}});
    }
    int take(int dcode, int billstyle, const QString& date = QStringLiteral("2026-12-31"))
    {
        return call("Pz_Qc_MergVoucher001;1",
                    {{QStringLiteral("@zdy1"), QStringLiteral("0")},
                     {QStringLiteral("@szEndDate"), date},
                     {QStringLiteral("@MS_zt"), 1},
                     {QStringLiteral("@dcode"), dcode},
                     {QStringLiteral("@billstyle"), billstyle},
                     {QStringLiteral("@zdy2"), 0},
                     {QStringLiteral("@szOperator"), kManager},
                     {QStringLiteral("@zdy3"), 0}});
    }
    // Audits every voucher and posts them through the batch post.
    void postVouchers()
    {
        db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE CHECKE = ''"), {kManager});
        call("Pz_Keep_Accounts;1",
             {{QStringLiteral("@Prm_Mode"), 1},
              {QStringLiteral("@Prm_StartDate"), QString()},
              {QStringLiteral("@Prm_EndDate"), QString()},
              {QStringLiteral("@Prm_SNumber"), 0},
              {QStringLiteral("@Prm_ENumber"), 0},
              {QStringLiteral("@Prm_TS_Type"), 0},
              {QStringLiteral("@Prm_VchRow"), 0},
              {QStringLiteral("@Prm_AppCode"), 0},
              {QStringLiteral("@prm_ErrorMsg"), QString()}});
        ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE accte = ''")), 0) << "every voucher posted";
    }
    int closeAccounting() { return call("Pz_JC_out;1", {{QStringLiteral("@cMode"), QStringLiteral("C")}}); }
    // The month-end road from January to December: a purchase and a sale
    // each month, the cost carried forward, the bills' vouchers taken and
    // posted, the trade and the accounting period closed, in the order the
    // cost modes allow; then the year close.
    void walkTheYear(bool linkedCostModes)
    {
        setValue(QStringLiteral("usesamecostmode"), linkedCostModes ? QStringLiteral("0") : QStringLiteral("1"));
        bookValue("JxcPeriod", "1");
        bookValue("Period", "1");
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(month);
            const QDate first(2026, month, 1);
            const QString end = first.addMonths(1).addDays(-1).toString(Qt::ISODate);
            const int purchase = post(34, kS1, {{kP, 10, 5}}, first.addDays(4).toString(Qt::ISODate));
            const int sale = post(11, kC1, {{kP, 4, 10}}, first.addDays(10).toString(Qt::ISODate));
            ASSERT_GT(purchase, 0);
            ASSERT_GT(sale, 0);
            // Linked, the accounting waits for the trade side (also in
            // December, whose trade period never moves on); else for the
            // bills' vouchers.
            EXPECT_EQ(closeAccounting(), linkedCostModes ? -145 : -146);
            ASSERT_EQ(carryForward(end), 0);
            ASSERT_EQ(take(purchase, 34, end), 0);
            ASSERT_EQ(take(sale, 11, end), 0);
            postVouchers();
            if (!linkedCostModes) {
                ASSERT_EQ(closeAccounting(), 0);
            }
            EXPECT_EQ(call("Jb_Jxcjz;1", {}), month < 12 ? 0 : -3) << "the trade year ends at its period 12";
            if (linkedCostModes) {
                ASSERT_EQ(closeAccounting(), 0);
            }
            EXPECT_EQ(sysValue("Period"), QString::number(std::min(month + 1, 12)));
        }
        EXPECT_EQ(sysValue("CheckOut12"), "1");
        EXPECT_EQ(sysValue("JxcPeriod"), "12");
        const std::map<QString, qint64> closing = postedClosing();
        EXPECT_EQ(closing.at(kStock), 12 * 30 * kMoney) << "each month 50.00 bought, 20.00 sold at cost";
        ASSERT_EQ(closeYear(), 0);
        EXPECT_EQ(sysValue("CurrentYear"), "2027");
        EXPECT_EQ(openings(), closing);
        EXPECT_EQ(pool(kP), (Stock{72 * kQty, 360 * kMoney}));
        EXPECT_EQ(rebuildDifferences(), 0);
    }
    // The December of the tests: 10 of P bought at 5.00 into W1, 2 into W2,
    // 4 sold from W1 at 10.00 (the sale stays open, the purchase unpaid).
    std::pair<int, int> aYearOfTrade()
    {
        const int purchase = post(34, kS1, {{kP, 10, 5}, {kP, 2, 5, -1, kW2}}, QStringLiteral("2026-12-05"));
        const int sale = post(11, kC1, {{kP, 4, 10}}, QStringLiteral("2026-12-11"));
        EXPECT_GT(purchase, 0);
        EXPECT_GT(sale, 0);
        return {purchase, sale};
    }
    // Everything X_NJC needs: the cost carried forward, every bill in a
    // voucher, every voucher posted, month 12 closed.
    void readyToClose(const std::pair<int, int>& bills)
    {
        ASSERT_EQ(carryForward(), 0);
        ASSERT_EQ(take(bills.first, 34), 0);
        ASSERT_EQ(take(bills.second, 11), 0);
        postVouchers();
        bookValue("CheckOut12", "1");
    }
    // Posted closing balance (debit less credit) of each leaf with any.
    std::map<QString, qint64> postedClosing()
    {
        std::map<QString, qint64> out;
        db::SqlQuery q(db->c(),
                       QStringLiteral(
                           "SELECT a.dataid, a.JF_PR00 - a.DF_PR00 + COALESCE((SELECT SUM(l.JF_TTotal - l.DF_TTotal) FROM Pz_sd l "
                           "WHERE l.acid = a.dataid AND l.State = 'P'), 0) FROM ation_pz a WHERE a.child = 0"));
        q.exec();
        while (q.next())
            if (q.value(1).toLongLong() != 0)
                out[q.value(0).toString()] = q.value(1).toLongLong();
        return out;
    }
    std::map<QString, qint64> openings()
    {
        std::map<QString, qint64> out;
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT dataid, JF_PR00 - DF_PR00 FROM ation_pz WHERE child = 0 AND JF_PR00 - DF_PR00 <> 0"));
        q.exec();
        while (q.next())
            out[q.value(0).toString()] = q.value(1).toLongLong();
        return out;
    }
    using StockRows = QList<std::tuple<QString, QString, qint64, qint64>>;
    StockRows stockRows(const char* table)
    {
        StockRows out;
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT scid, ccid, qty, total FROM %1 WHERE dcid = '' ORDER BY scid, ccid")
                           .arg(QLatin1StringView(table)));
        q.exec();
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong()});
        return out;
    }
};

} // namespace

TEST_P(YearClose, EachRefusalComesInTurnAndChangesNothing)
{
    const std::pair<int, int> bills = aYearOfTrade();
    auto unchanged = [&] {
        EXPECT_EQ(sysValue("CurrentYear"), "2026");
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2")), 2);
    };
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    EXPECT_EQ(closeYear(), 11) << "the books are not opened";
    setValue(QStringLiteral("iniover"), QStringLiteral("1"));
    EXPECT_EQ(closeYear(), 165) << "month 12 is not closed";
    bookValue("CheckOut12", "1");
    EXPECT_EQ(closeYear(), 162) << "the bills' prepared entries wait";
    bookValue("CheckOut12", "0"); // vouchers are made and posted in an open month
    ASSERT_EQ(take(bills.first, 34), 0);
    ASSERT_EQ(take(bills.second, 11), 0);
    bookValue("CheckOut12", "1");
    EXPECT_EQ(closeYear(), 162) << "their vouchers are not posted";
    unchanged();

    bookValue("CheckOut12", "0");
    postVouchers();
    bookValue("CheckOut12", "1");
    // The income and cost accounts as profit-and-loss accounts keep a balance.
    db->exec(QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('00006', 5)"));
    EXPECT_EQ(closeYear(), 163);
    db->exec(QStringLiteral("DELETE FROM Pz_szationlb WHERE acid = '00006'"));
    EXPECT_EQ(closeYear(), 165) << "the trade side has not carried the cost of December forward";
    bookValue("JxcPeriod", "11");
    EXPECT_EQ(closeYear(), 165) << "the trade side is not at its last period";
    bookValue("JxcPeriod", "12");
    unchanged();

    bookValue("CheckOut12", "0");
    ASSERT_EQ(carryForward(), 0);
    postVouchers();
    bookValue("CheckOut12", "1");
    EXPECT_EQ(closeYear(), 0);
    EXPECT_EQ(sysValue("CurrentYear"), "2027");
}

TEST_P(YearClose, TheClosingFiguresBecomeTheNewYearsOpenings)
{
    // The receivable keeps its customers apart.
    db->exec(QStringLiteral("UPDATE ation_pz SET JC_KH = 1 WHERE dataid = :p1"), {kReceivable});
    readyToClose(aYearOfTrade());
    const std::map<QString, qint64> closing = postedClosing();
    ASSERT_FALSE(closing.empty());
    EXPECT_EQ(closing.at(kStock), 40 * kMoney) << "60.00 bought, 20.00 sold at cost";
    const StockRows stock = stockRows("sckgoods");
    const qint64 receivable = scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1});
    const qint64 payable = scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1});
    ASSERT_GT(receivable, 0);
    db->exec(QStringLiteral("INSERT INTO Pz_Wb (Wbid, Name) VALUES (1, 'USD')"));
    db->exec(QStringLiteral("INSERT INTO Pz_Wbrate (Wbid, Year, Period, Rate, tzRate) VALUES (1, 2026, 12, 690000000, 700000000)"));

    ASSERT_EQ(closeYear(), 0);
    // The books: a new year from period 1, the old closing its opening.
    EXPECT_EQ(sysValue("CurrentYear"), "2027");
    EXPECT_EQ(sysValue("Period"), "1");
    EXPECT_EQ(sysValue("OpenPeriod"), "1");
    EXPECT_EQ(sysValue("CheckOut12"), "0");
    EXPECT_EQ(sysValue("JxcPeriod"), "1");
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(openings(), closing);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM ation_pz WHERE dataid = '00001'")),
              scalar(QStringLiteral("SELECT SUM(JF_PR00) FROM ation_pz WHERE pid = '00001'")))
        << "the parent sums its children";
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_PR00 FROM Pz_qc WHERE acid = :p1 AND clientid = :p2"), {kReceivable, kC1}),
              closing.at(kReceivable));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JF_PR00 - DF_PR00) FROM ation_pz WHERE child = 0")), 0) << "the openings balance";
    for (const char* table :
         {"Pz_sd_lead", "Pz_sd", "Pz_AcBal", "Pz_AuxBal", "pz_qsd_lead", "Pz_PzHb", "dly", "kc_mx", "wl_mx", "kc_cb_qm"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2")
                                 .arg(QLatin1StringView(table),
                                      table == std::string("kc_cb_qm") ? QStringLiteral(" AND Period > 0") : QString()))
                      .toLongLong(),
                  0)
            << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Rate FROM Pz_Wbrate WHERE Wbid = 1 AND Year = 2027 AND Period = 1")), 690000000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_Wbrate WHERE Wbid = 1 AND Year = 2027")), 12);

    // Trade: the closing stock and sides are the openings and the stock.
    EXPECT_EQ(stockRows("qsckgoods"), stock);
    EXPECT_EQ(stockRows("sckgoods"), stock);
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 40 * kMoney}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_qm WHERE Period = 0 AND scid = :p1"), {kP}), 40 * kMoney);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SKTotal00 FROM ction WHERE dataid = :p1"), {kC1}), receivable);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1}), receivable);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FkTotal00 FROM ction WHERE dataid = :p1"), {kS1}), payable);
    EXPECT_EQ(rebuildDifferences(), 0);

    // The new year takes bills: a January sale costs from the openings.
    const int sale = post(11, kC1, {{kP, 1, 10, -1, kW2}}, QStringLiteral("2027-01-10"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -5 * kMoney) << "40.00 / 8";
    EXPECT_EQ(post(11, kC1, {{kP, 1, 10}}, QStringLiteral("2026-12-30")), -8173) << "last year is gone";
}

// Goods still with a customer at the year's end stay with him under the
// moving average: the position is the new year's opening and its later
// settlement costs from it.
TEST_P(YearClose, AShippedPositionIsCarriedIntoTheNewYear)
{
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 1"), {kCostDifference}); // the shipped goods
    const std::pair<int, int> bills = aYearOfTrade();
    const int shipment = post(23, kC1, {{kP, 3, 10}}, QStringLiteral("2026-12-12"));
    ASSERT_GT(shipment, 0);
    ASSERT_EQ(take(shipment, 23), 0);
    readyToClose(bills);
    const QString position = QStringLiteral(" FROM sckgoods WHERE scid = :p1 AND ccid = '9999900001' AND dcid = :p2");
    const auto held = [&] {
        return Stock{scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0)") + position, {kP, kC1}),
                     scalar(QStringLiteral("SELECT COALESCE(SUM(total), 0)") + position, {kP, kC1})};
    };
    ASSERT_EQ(held(), (Stock{3 * kQty, 15 * kMoney}));
    ASSERT_EQ(closeYear(), 0);
    EXPECT_EQ(held(), (Stock{3 * kQty, 15 * kMoney})) << "the position is the new year's opening";
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 25 * kMoney})) << "outside the pool";
    EXPECT_EQ(scalar(QStringLiteral("SELECT FC_SP00 FROM ction WHERE dataid = :p1"), {kC1}), 15 * kMoney);
    EXPECT_EQ(rebuildDifferences(), 0);
    const int settlement = post(24, kC1, {{kP, 2, 10}}, QStringLiteral("2027-01-10"));
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(rowCost(settlement, kP).first, -10 * kMoney) << "2 of the carried (3, 15.00)";
    EXPECT_EQ(held(), (Stock{1 * kQty, 5 * kMoney}));
}

TEST_P(YearClose, ACalendarMovesOnAYearWithItsMonthEnds)
{
    // A calendar of periods from the 26th to the 25th, and February's end.
    db->exec(
        QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate, if_jxc, if_cw) VALUES (1, '2026-01-01', '2026-01-25', 1, 1), "
                       "(2, '2026-01-26', '2026-02-28', 1, 1), (3, '2026-03-01', '2026-12-31', 1, 1)"));
    bookValue("EndState", "in");
    bookValue("CheckOut12", "1");
    ASSERT_EQ(closeYear(), 0);
    QStringList rows;
    db::SqlQuery q(db->c(), QStringLiteral("SELECT period, StartDate, EndDate, if_jxc + if_cw FROM B_Month_jc ORDER BY period"));
    q.exec();
    while (q.next())
        rows.append(
            QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()));
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("1 2027-01-01 2027-01-25 0"), QStringLiteral("2 2027-01-26 2027-02-28 0"),
                           QStringLiteral("3 2027-03-01 2027-12-31 0")}));
}

// The year close is an operator's right, checked on the server.
TEST_P(YearClose, NeedsTheRightOfTheYearClose)
{
    bookValue("EndState", "in");
    bookValue("CheckOut12", "1");
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("会计"), password);
    auto other = openSession(*server, clerk, password);
    EXPECT_EQ(refusal(*other, u"ExecuteProc", {QStringLiteral("X_NJC"), pairs({{QStringLiteral("@lMode"), 0}}), QVariant()}),
              QStringLiteral("您没有使用「年结存」的权限。"));
    EXPECT_EQ(sysValue("CurrentYear"), "2026");
    db->grant(clerk, 3454);
    EXPECT_EQ(execProc(*other, QStringLiteral("X_NJC"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt(), 0);
    EXPECT_EQ(sysValue("CurrentYear"), "2027");
}

// With the cost modes linked ("usesamecostmode" "0") each accounting
// period closes after its trade period, December after its cost is carried
// forward; otherwise the accounting closes first. Both reach the year close.
TEST_P(YearClose, TheLinkedCostModesReachTheYearClose)
{
    walkTheYear(true);
}

TEST_P(YearClose, TheOtherCostModesReachTheYearClose)
{
    walkTheYear(false);
}

// Under FIFO the layers stay layers: the oldest is the first the new year issues.
TEST_P(YearClose, CostLayersKeepTheirOrderAndCost)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    for (const char* table : {"SysData", "Xb_xtdata_cw"}) // no vouchers for this one
        db->exec(QStringLiteral("UPDATE %1 SET SubValue = '1' WHERE lower(SubName) = 'jxcandcw'").arg(QLatin1StringView(table)));
    ASSERT_GT(post(34, kS1, {{kP, 2, 5}}, QStringLiteral("2026-12-01")), 0);
    ASSERT_GT(post(34, kS1, {{kP, 3, 8}}, QStringLiteral("2026-12-02")), 0);
    bookValue("EndState", "in");
    bookValue("CheckOut12", "1");
    ASSERT_EQ(closeYear(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qsckgoods WHERE scid = :p1"), {kP}), 2);
    const int sale = post(11, kC1, {{kP, 3, 10}}, QStringLiteral("2027-01-05"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -18 * kMoney) << "2 at 5.00, then 1 at 8.00";
}

INSTANTIATE_TEST_SUITE_P(Engines, YearClose, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
