// The inventory query procedures on a real server, both engines, against
// the bills posted: the stock distribution per warehouse of a group with
// its total, its cost columns emptied for an operator without the cost
// right, the limits written only with the right of the limits set-up, and
// the stock balance as of a date before and after the days bills moved it.
#include "PostingFixture.h"

#include "common/numeric/Decimal.h"

namespace {

// Each test posts bills or sets up rows first, then asks a query procedure over a session and
// picks single figures out of the answer by goods and field name, so no test depends on the order
// of the rows.
class InventoryQueries : public PostingFixture {
protected:
    // The session is a parameter so that one group can be asked for by the manager and by a clerk,
    // and any difference in the answers comes from the operator's rights alone.
    DataPacket distribution(ServerConnection& s, const QString& group)
    {
        return openProc(s, QStringLiteral("Suc_BB_kcfb"),
                        pairs({{QStringLiteral("@szDBName"), QStringLiteral("sckgoods")},
                               {QStringLiteral("@szParID"), QStringLiteral("0000100001")},
                               {QStringLiteral("@cMode"), QStringLiteral("N")},
                               {QStringLiteral("@zdy1"), group}}));
    }
    // Makes a warehouse group holding kW1 and kW2 and returns its number as text, ready to be sent
    // as @zdy1 or @zu_ID.
    QString makeGroup()
    {
        db->exec(QStringLiteral("INSERT INTO Xb_ckzu (cMode, zu_name, Oper_ID) VALUES ('G', 'g', '')"));
        // The INSERT gives no number back, so the highest one is read. That is the new group only
        // while nothing else adds groups between the two statements.
        const QString group = db->scalar(QStringLiteral("SELECT MAX(zu_ID) FROM Xb_ckzu")).toString();
        // kW1 goes in first: the distribution test expects it under Qty1 and Total1, and kW2 under
        // Qty2 and Total2.
        for (const QString& w : {kW1, kW2})
            db->exec(QStringLiteral("INSERT INTO Xb_ckzumx (zu_ID, dataid) VALUES (%1, :p1)").arg(group), {w});
        return group;
    }
    // A figure of the goods' row (-1 without the row).
    double cell(const DataPacket& p, const QString& goods, const char* field)
    {
        // indexOf gives -1 for goods that are not listed. Passing that on as -1 keeps a missing
        // row apart from a row whose figure is 0, which several tests expect.
        const int row = int(column(p, QStringLiteral("dataid")).indexOf(goods));
        if (row < 0)
            return -1;
        const QVariant v = p.value(row, p.fieldIndex(QString::fromLatin1(field)));
        // Amounts may arrive as Decimal or as a plain number, and both end as double. An invalid
        // variant also becomes 0 here, so an emptied cell and a true zero look the same.
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    }
};

TEST_P(InventoryQueries, TheDistributionIsThePostedStockPerWarehouseAndItsTotal)
{
    // Different prices per warehouse make a mix-up visible: 5 x 10 = 50 in kW1 and 3 x 12 = 36 in
    // kW2, together 8 pieces worth 86.
    ASSERT_GT(buy(kP, 5, 10, kW1), 0);
    ASSERT_GT(buy(kP, 3, 12, kW2), 0);
    const QString group = makeGroup();
    const DataPacket p = distribution(*c, group);
    EXPECT_EQ(cell(p, kP, "Qty1"), 5);
    EXPECT_EQ(cell(p, kP, "Total1"), 50);
    EXPECT_EQ(cell(p, kP, "Qty2"), 3);
    EXPECT_EQ(cell(p, kP, "Total2"), 36);
    EXPECT_EQ(cell(p, kP, "Qty"), 8);
    EXPECT_EQ(cell(p, kP, "Total"), 86);
    EXPECT_EQ(column(openProc(*c, QStringLiteral("Suc_BB_ckzumc"), pairs({{QStringLiteral("@zu_ID"), group}})), QStringLiteral("dataid")),
              (QStringList{kW1, kW2}));

    // An operator without the cost right sees the quantities, not the amounts.
    const QString clerk = QStringLiteral("0000000007");
    // No right is granted to this operator afterwards, and that is what the masked figures below
    // rely on.
    db->addOperator(clerk, QStringLiteral("007"), QStringLiteral("录入员"), QStringLiteral("clerk pw"));
    auto s = openSession(*server, clerk, QStringLiteral("clerk pw"));
    const DataPacket masked = distribution(*s, group);
    // The quantity of 8 proves that the goods' row is there, so the zeros that follow are emptied
    // amounts and not a lost row, which would give -1.
    EXPECT_EQ(cell(masked, kP, "Qty"), 8);
    EXPECT_EQ(cell(masked, kP, "Total"), 0);
    EXPECT_EQ(cell(masked, kP, "Total1"), 0);
    // A group that does not exist is refused with its message.
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_kcfb"),
                       pairs({{QStringLiteral("@szDBName"), QStringLiteral("sckgoods")},
                              {QStringLiteral("@cMode"), QStringLiteral("L")},
                              {QStringLiteral("@zdy1"), QStringLiteral("99999")}}))
                  .result.toInt(),
              -2250);
}

TEST_P(InventoryQueries, LimitsAreWrittenOnlyWithTheRightOfTheLimitsSetUp)
{
    const QString clerk = QStringLiteral("0000000008");
    db->addOperator(clerk, QStringLiteral("008"), QStringLiteral("仓管"), QStringLiteral("keeper pw"));
    auto s = openSession(*server, clerk, QStringLiteral("keeper pw"));
    const QVariant limits = pairs({{QStringLiteral("@szscid"), kP},
                                   {QStringLiteral("@szccid"), kW1},
                                   {QStringLiteral("@zdy1"), 10.0},
                                   {QStringLiteral("@zdy2"), 5.0}});
    // The refusal alone is not enough: the count after it shows that the refused call left no
    // limit behind.
    EXPECT_FALSE(refusal(*s, u"ExecuteProc", {QStringLiteral("Suc_insertwar"), limits, QVariant()}).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Xb_spwar")).toInt(), 0);
    // The right is granted while session s is already open, and the same session must then
    // succeed, so the grant has to count without a new login.
    db->grant(clerk, 3135);
    EXPECT_EQ(execProc(*s, QStringLiteral("Suc_insertwar"), limits).result.toInt(), 0);
    const DataPacket set = openProc(*s, QStringLiteral("Suc_Spkc_war"),
                                    pairs({{QStringLiteral("@szccid"), kW1}, {QStringLiteral("@szParID"), QStringLiteral("0000100001")}}));
    // Reading the limits back shows which input is which: @zdy1 (10) is stored as the upper one,
    // @zdy2 (5) as the lower one.
    EXPECT_EQ(cell(set, kP, "w_up"), 10);
    EXPECT_EQ(cell(set, kP, "w_down"), 5);
}

TEST_P(InventoryQueries, TheStockBalanceAsOfADayCountsTheBillsUpToThatDay)
{
    // Five bought at 10 are worth 50. The sale of two at 15 takes them out at their cost, so 50 -
    // 2 x 10 = 30 remains; the selling price must not show in the balance.
    ASSERT_GT(post(34, kS1, {{kP, 5, 10}}, QStringLiteral("2026-03-10")), 0);
    ASSERT_GT(post(11, kC1, {{kP, 2, 15}}, QStringLiteral("2026-03-12")), 0);
    auto balance = [&](const QString& date) {
        return openProc(*c, QStringLiteral("Suc_BB_KC_splb"),
                        pairs({{QStringLiteral("@szscid"), QStringLiteral("0000100001")},
                               {QStringLiteral("@szccid"), QStringLiteral("00000")},
                               {QStringLiteral("@szPeriod"), date},
                               {QStringLiteral("@Oper_ID"), kManager},
                               {QStringLiteral("@PriceMode"), 1}}));
    };
    struct Case {
        const char* date;
        double qty, total;
    };
    // The dates lie before, on and between the two bills, so a bill must count on its own day (5
    // on the 10th, 3 on the 12th) and not a day early. On the 9th the goods must still have a row,
    // with zeros, as cell would otherwise give -1.
    for (const Case& k :
         {Case{"2026-03-09", 0, 0}, Case{"2026-03-10", 5, 50}, Case{"2026-03-11", 5, 50}, Case{"2026-03-12", 3, 30}, Case{"", 3, 30}}) {
        const DataPacket p = balance(QString::fromLatin1(k.date));
        EXPECT_EQ(cell(p, kP, "Qty"), k.qty) << k.date;
        EXPECT_EQ(cell(p, kP, "TOTAL"), k.total) << k.date;
    }
    // Outside the year there was no stock to tell.
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_KC_splb"),
                       pairs({{QStringLiteral("@szscid"), QStringLiteral("0000100001")},
                              {QStringLiteral("@szPeriod"), QStringLiteral("2019-05-01")}}))
                  .result.toInt(),
              -2253);
}

// Runs every test above once per engine, with the engine's label as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, InventoryQueries, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
