// Deleting posted bills: every effect goes and the later bills of the
// goods are costed as if the bill had never been posted; refusals change
// nothing. The balance check after every case replays the bills left.
#include "PostingFixture.h"

namespace {

// The tests post through the fixture's helpers, delete or reverse a bill, and compare the
// recomputed costs and stock with figures worked out by hand.
class PostingDelete : public PostingFixture {
protected:
    // A NULL reads as 0 here, so the tests prove that rows are gone with COUNT(*) and not with a
    // value of 0.
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
};

} // namespace

// Two purchases make a pool of 20 pieces worth 50 + 70 = 120, so the sale of 5 costs 30. Without
// the second purchase the pool is 10 worth 50, the sale costs 25, and 5 pieces worth 25 remain.
TEST_P(PostingDelete, ALaterSaleIsCostedAgainWithoutTheDeletedPurchase)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int second = buy(kP, 10, 7);
    ASSERT_GT(second, 0);
    const int sale = sell(kP, 5);
    // The cost of goods going out is negative.
    EXPECT_EQ(rowCost(sale, kP).first, -30 * kMoney);

    const CallResult r = deleteBill(second, 34);
    ASSERT_EQ(r.result.toInt(), second) << "ModifyBill answers the deleted bill's code";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {second}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1"), {second}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {second}), 0);
    EXPECT_EQ(rowCost(sale, kP), std::make_pair(-25 * kMoney, 5 * kQty));
    // The stock move carries the cost a second time, and it has to follow the bill's row, or pool
    // and moves would drift apart.
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbTotal FROM kc_mx WHERE dcode = :p1"), {sale}), -25 * kMoney);
    // The sale was not edited itself, but its cost changed from 30 to 25, and its header records
    // that.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Recosted FROM sd_lead WHERE dcode = :p1"), {sale}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GXZT FROM sd_lead WHERE dcode = :p1"), {sale}), 1);
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 25 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{5 * kQty, 25 * kMoney}));
    // The last purchase price is the one of the purchase left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {kP, kS1}), 5 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT zjPrice FROM gtion WHERE dataid = :p1"), {kP}), 5 * kQty);
}

// A reversal replayed after the deleted bill mirrors its original as it
// was costed before it.
TEST_P(PostingDelete, AReversalAfterTheDeletedBillMirrorsItsEarlierOriginal)
{
    // The pool goes from (10, 50) to (6, 30) after the sale, (16, 100) after the second purchase
    // and (20, 120) after the reversal, which brings back 4 pieces at their old cost of 20.
    // Without that purchase it goes from (6, 30) to (10, 50), so the last sale costs 25.
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 4); // cost 20.00
    const int bought = buy(kP, 10, 7);
    ASSERT_GT(reverse(sale), 0);
    const int later = sell(kP, 5); // from (20, 120.00): 30.00
    EXPECT_EQ(rowCost(later, kP).first, -30 * kMoney);
    ASSERT_EQ(deleteBill(bought, 34).result.toInt(), bought);
    EXPECT_EQ(rowCost(later, kP).first, -25 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 25 * kMoney}));
}

// An assembly passes the change on: deleting a purchase of a part re-costs
// the assembly and the sale of what it made.
TEST_P(PostingDelete, TheChangeFollowsThroughAnAssemblyToWhatItMade)
{
    ASSERT_GT(buy(kX, 10, 2), 0);
    const int dearer = buy(kX, 10, 4); // X pool (20, 60.00): 3.00 each
    ASSERT_GT(buy(kY, 10, 4), 0);
    // The last value of a line tells its side: 1 for the parts used up, 2 for the goods made.
    // Three X at 3 and one Y at 4 give one Z at 13.
    const int assembly = post(16, QString(), {{kX, 3, 3, 9, kW1, {}, 0, 1}, {kY, 1, 4, 4, kW1, {}, 0, 1}, {kZ, 1, 13, 13, kW1, {}, 0, 2}});
    ASSERT_GT(assembly, 0);
    const int sale = sell(kZ, 1);
    EXPECT_EQ(rowCost(sale, kZ).first, -13 * kMoney);

    ASSERT_EQ(deleteBill(dearer, 34).result.toInt(), dearer);
    // With X back at 2 each, the three parts cost 6. Together with the Y at 4 the Z is worth 10,
    // and its sale has to take over that figure. The replay must therefore go on from X to Z.
    EXPECT_EQ(rowCost(assembly, kX).first, -6 * kMoney);
    EXPECT_EQ(rowCost(assembly, kZ).first, 10 * kMoney);
    EXPECT_EQ(rowCost(sale, kZ).first, -10 * kMoney);
    EXPECT_EQ(pool(kX), (Stock{7 * kQty, 14 * kMoney}));
    EXPECT_EQ(pool(kZ), (Stock{0, 0}));
}

// Five entry points delete the same kind of sale and must leave the same stock. They differ in
// their answer, which the table records for each.
TEST_P(PostingDelete, EveryWayOfDeletingRemovesTheBillAndItsStock)
{
    struct Way {
        const char* what;
        std::function<int(int dcode)> remove;
        // The marker is needed because the bill's code is known only once the sale has been posted
        // inside the loop.
        int done; // the answer of a delete that was done; -1: the bill's code
    };
    const Way ways[] = {
        {"ModifyBill pmDelete", [&](int d) { return deleteBill(d, 11).result.toInt(); }, -1},
        {"ProcessBill pmDelete",
         [&](int d) {
             return process(pmDelete, ownerData(QVariant(), {}, QVariantList{d, 11, kManager, QStringLiteral("2026-03-20")}))
                 .result.toInt();
         },
         0},
        {"P_SC_JXC_DEL_VCHTYPE_DATA",
         [&](int d) {
             // The bill's code travels in the parameter @szAtypeID.
             return execProc(*c, QStringLiteral("P_SC_JXC_DEL_VCHTYPE_DATA;1"),
                             pairs({{QStringLiteral("@lMode"), 0}, {QStringLiteral("@szAtypeID"), d}}))
                 .result.toInt();
         },
         0},
        {"Suc_HC 'D'",
         [&](int d) {
             // The mode D makes this procedure delete. Called without @cMode, as in the reversal
             // test below, it reverses the bill instead.
             return execProc(*c, QStringLiteral("dbo.Suc_HC;1"),
                             pairs({{QStringLiteral("@date"), QStringLiteral("2026-03-20")},
                                    {QStringLiteral("@dcode"), d},
                                    {QStringLiteral("@Oper_id"), kManager},
                                    {QStringLiteral("@cMode"), QStringLiteral("D")}}))
                 .result.toInt();
         },
         0},
        {"p_jxc_CreateDeleteSC",
         [&](int d) {
             return execProc(*c, QStringLiteral("dbo.p_jxc_CreateDeleteSC;1"),
                             pairs({{QStringLiteral("@date"), QStringLiteral("2026-03-20")}, {QStringLiteral("@vchcode"), d}}))
                 .result.toInt();
         },
         0},
    };
    // Twenty pieces at 6 are worth 120. Each sale takes 4 pieces and 24 out, and each delete must
    // put them back, so every way starts from the same pool.
    ASSERT_GT(buy(kP, 20, 6), 0);
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        const int sale = sell(kP, 4);
        ASSERT_GT(sale, 0);
        EXPECT_EQ(pool(kP), (Stock{16 * kQty, 96 * kMoney}));
        EXPECT_EQ(w.remove(sale), w.done < 0 ? sale : w.done);
        EXPECT_EQ(pool(kP), (Stock{20 * kQty, 120 * kMoney}));
        // The sum of the moves is compared as well, since a pool could be right while moves of the
        // deleted bill were left behind.
        EXPECT_EQ(moves(kP, kW1), (Stock{20 * kQty, 120 * kMoney}));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {sale}), 0);
    }
}

// Each case is tried through ModifyBill and through the procedure, and after both the row counts
// and the pool must be as before.
TEST_P(PostingDelete, RefusedDeletesChangeNothing)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    // Of the 20 pieces bought, 15 are sold next. Without this purchase only 10 would have been
    // there for them, so it can no longer be deleted.
    const int bought = buy(kP, 10, 7);
    ASSERT_GT(sell(kP, 15), 0);
    const int reversed = sell(kP, 1);
    ASSERT_GT(reverse(reversed), 0);
    ASSERT_GT(buy(kQ, 2, 3), 0);
    // The adjustment has no quantity, only a value of 1. It uses goods of its own, which keeps the
    // pool of kP out of it.
    const int adjustment = post(57, QString(), {{kQ, 0, 0, 1}});
    ASSERT_GT(adjustment, 0);
    auto viaProcedure = [&](int d) {
        return execProc(*c, QStringLiteral("P_SC_JXC_DEL_VCHTYPE_DATA;1"),
                        pairs({{QStringLiteral("@lMode"), 0}, {QStringLiteral("@szAtypeID"), d}}))
            .result.toInt();
    };
    struct Case {
        const char* what;
        int dcode, billstyle;
        // The two routes answer with different codes only when the stock is missing; the other
        // refusals share one code.
        int modifyCode, procedureCode;
        QString goods;
    };
    const Case cases[] = {
        {"a purchase whose stock was sold since", bought, 34, -8080, -7, kP},
        {"a reversed sale", reversed, 11, -8177, -8177, {}},
        {"a price adjustment", adjustment, 57, -8112, -8112, {}},
        {"a bill that is not there", 99999, 34, -6052, -6052, {}},
    };
    // The rows of the three tables are added up, so a delete that removed only part of a bill
    // would show here too.
    const qint64 before = count("sd_lead") + count("dly") + count("kc_mx");
    const Stock p = pool(kP);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const CallResult r = deleteBill(k.dcode, k.billstyle);
        EXPECT_EQ(r.result.toInt(), k.modifyCode);
        if (!k.goods.isEmpty()) {
            // The refusal names the goods that would run short in the packet handed back as the
            // fourth argument.
            EXPECT_EQ(packetValue(r.args.at(3), QStringLiteral("@szscido")).toString(), k.goods);
        }
        EXPECT_EQ(viaProcedure(k.dcode), k.procedureCode);
        EXPECT_EQ(count("sd_lead") + count("dly") + count("kc_mx"), before);
        EXPECT_EQ(pool(kP), p);
    }
    // A mode that ModifyBill does not take here is answered with a code of its own, although the
    // bill exists.
    EXPECT_EQ(c->call(u"ModifyBill",
                      {pmAuditing, false, ownerData(QVariant(), {}, QVariantList{bought, 34, kManager, QString()}), QVariant()})
                  .result.toInt(),
              -1001);
}

// Drafts keep their rows in cddraft. Orders have both a header table and a row table of their own,
// so each kind is checked in its own tables.
TEST_P(PostingDelete, DraftsAndOrdersAreDeletedWithTheirRows)
{
    const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kP, 2, 10})};
    const int draft = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-10"), kC1), rows)).result.toInt();
    ASSERT_GT(draft, 0);
    // The second argument is true for an order; the calls for bills pass false.
    const int order = c->call(u"ProcessBill",
                              {pmSave, true,
                               ownerData(headPacket(151, QStringLiteral("2026-03-10"), kC1),
                                         {rowPacket(151, QStringLiteral("2026-03-10"), kC1, {kP, 3, 10})}),
                               QVariant()})
                          .result.toInt();
    ASSERT_GT(order, 0);
    const int posted = buy(kP, 1, 5);
    auto run = [&](const char* name, int d) {
        return execProc(*c, QString::fromLatin1(name), pairs({{QStringLiteral("@dcode"), d}})).result.toInt();
    };
    // A posted bill gets the same answer as a draft that no longer exists, which the repeated
    // delete below shows.
    EXPECT_EQ(run("suc_deledsd_lead", posted), -6052) << "a posted bill is no draft";
    EXPECT_EQ(run("suc_deledsd_lead", draft), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {draft}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {draft}), 0);
    EXPECT_EQ(run("suc_deledsd_lead", draft), -6052);

    // No bill executes the order in this test, so the executed quantity is written by hand. Set
    // back to 0, it no longer holds the order, and the delete goes through.
    db->exec(QStringLiteral("UPDATE cddraftorder SET toqty = 100000000 WHERE dcode = :p1"), {order});
    EXPECT_EQ(run("Suc_deledOrder", order), -8180) << "an order a bill executed stays";
    db->exec(QStringLiteral("UPDATE cddraftorder SET toqty = 0 WHERE dcode = :p1"), {order});
    EXPECT_EQ(run("Suc_deledOrder", order), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder WHERE dcode = :p1"), {order}), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cddraftorder WHERE dcode = :p1"), {order}), 0);
}

// The sale takes 4 pieces at 6, so its reversal must bring back exactly 24 and restore the pool to
// 10 pieces worth 60.
TEST_P(PostingDelete, ReversingThroughTheProceduresMirrorsTheCosts)
{
    ASSERT_GT(buy(kP, 10, 6), 0);
    const int sale = sell(kP, 4);
    const CallResult r = execProc(*c, QStringLiteral("dbo.p_jxc_CreateRedSC;1"),
                                  pairs({{QStringLiteral("@date"), QStringLiteral("2026-03-20")},
                                         {QStringLiteral("@vchcode"), sale},
                                         {QStringLiteral("@OperatorID"), kManager}}));
    const int red = r.result.toInt();
    ASSERT_GT(red, 0);
    EXPECT_EQ(rowCost(red, kP).first, 24 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 60 * kMoney}));
    // A sale can be reversed only once, even through another procedure. The code is the one a
    // delete of a reversed sale gets.
    EXPECT_EQ(execProc(*c, QStringLiteral("dbo.Suc_HC;1"),
                       pairs({{QStringLiteral("@date"), QStringLiteral("2026-03-20")},
                              {QStringLiteral("@dcode"), sale},
                              {QStringLiteral("@Oper_id"), kManager}}))
                  .result.toInt(),
              -8177);
}

// Deleting needs the right of the bill's type (and a reversal right 92);
// a draft is deleted by its maker or an operator with that right.
TEST_P(PostingDelete, AClerkWithoutTheRightsDeletesNothing)
{
    ASSERT_GT(buy(kP, 10, 6), 0);
    const int sale = sell(kP, 4);
    const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kP, 2, 10})};
    const int draft = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-10"), kC1), rows)).result.toInt();
    ASSERT_GT(draft, 0);
    // The new operator is given no rights, so each refusal below comes from a missing right and
    // not from the state of the bill.
    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("009"), QStringLiteral("Clerk"), QStringLiteral("clerk-Pass 9"));
    auto clerk = openSession(*server, QStringLiteral("0000000009"), QStringLiteral("clerk-Pass 9"));
    const qint64 before = count("sd_lead") + count("dly") + count("kc_mx");
    // The clerk names itself correctly in the packet, so only the missing right can be the reason
    // for the refusal.
    EXPECT_EQ(clerk
                  ->call(u"ModifyBill",
                         {pmDelete, false, ownerData(QVariant(), {}, QVariantList{sale, 11, QStringLiteral("0000000009"), QString()}),
                          QVariant()})
                  .result.toInt(),
              -8044);
    EXPECT_EQ(execProc(*clerk, QStringLiteral("P_SC_JXC_DEL_VCHTYPE_DATA;1"),
                       pairs({{QStringLiteral("@lMode"), 0}, {QStringLiteral("@szAtypeID"), sale}}))
                  .result.toInt(),
              -8044);
    // Here the refusal comes as an error of the call and not as a result code, so it is read as a
    // text that must not be empty.
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("dbo.p_jxc_CreateRedSC;1"),
                          pairs({{QStringLiteral("@date"), QStringLiteral("2026-03-20")}, {QStringLiteral("@vchcode"), sale}}), QVariant()})
                     .isEmpty())
        << "a reversal needs its right before anything runs";
    EXPECT_EQ(execProc(*clerk, QStringLiteral("suc_deledsd_lead"), pairs({{QStringLiteral("@dcode"), draft}})).result.toInt(), -8044)
        << "someone else's draft";
    // Another operator named in the packet is not the session's.
    EXPECT_EQ(c->call(u"ModifyBill",
                      {pmDelete, false, ownerData(QVariant(), {}, QVariantList{sale, 11, QStringLiteral("0000000009"), QString()}),
                       QVariant()})
                  .result.toInt(),
              -8044);
    // Checked once at the end for all the attempts, including the manager's own call with the
    // wrong operator. The pool still shows the sale: 10 - 4 = 6 pieces worth 36.
    EXPECT_EQ(count("sd_lead") + count("dly") + count("kc_mx"), before);
    EXPECT_EQ(pool(kP), (Stock{6 * kQty, 36 * kMoney}));
}

// Both engines have to give the same figures, as the expected values do not depend on the engine.
INSTANTIATE_TEST_SUITE_P(Engines, PostingDelete, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
