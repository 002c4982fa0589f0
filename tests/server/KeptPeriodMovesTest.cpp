// The moves kept of each closed trade period (kc_qm_bd) and the movement
// summary's read of them ("Suc_BB_BDzz"): through closes, a reopen, a bill
// posted into a closed period, a red reversal and a set whose periods an
// older program closed, every range the summary asks answers what summing
// every move of the range by its date gives (a reading of kc_mx in the
// test that shares no code with the procedure), and the balance check
// finds nothing.
#include "PostingAccountsFixture.h"

#include "db/engine/SqlQuery.h"

#include <map>
#include <set>
#include <tuple>

namespace {

// (REC, billstyle, Qty, cbTotal) rows, in stored units, sorted.
using MoveRows = std::multiset<std::tuple<int, int, qint64, qint64>>;

class KeptPeriodMoves : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (c)
            setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1")); // FIFO: bills may be dated in a closed period
    }
    int call(const char* name, const QList<std::pair<QString, QVariant>>& inputs = {})
    {
        QVariantList list;
        for (const auto& [n, v] : inputs)
            list.append(QVariant(QVariantList{n, v}));
        return execProc(*c, QString::fromLatin1(name), inputs.isEmpty() ? QVariant() : QVariant(list)).result.toInt();
    }
    // The current trade period carried forward and closed.
    void closeThrough(const char* lastDay)
    {
        ASSERT_EQ(call("Pz_pzcbjz;1",
                       {{QStringLiteral("@szEndDate"), QString::fromLatin1(lastDay)},
                        {QStringLiteral("@MS_zt"), 1},
                        {QStringLiteral("@szOperator"), kManager}}),
                  0);
        ASSERT_EQ(call("Jb_Jxcjz;1"), 0);
    }
    int reopen()
    {
        return call("Jb_FJZ;1",
                    {{QStringLiteral("@cMode"), 1},
                     {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-02")},
                     {QStringLiteral("@szOperator"), kManager}});
    }
    // The goods' record numbers as the goods tree numbers them: every
    // record not deleted, from 1 in id order.
    std::map<QString, int> numbers()
    {
        std::map<QString, int> out;
        db::SqlQuery q(db->c(), QStringLiteral("SELECT dataid FROM gtion WHERE deled = 0 ORDER BY dataid"));
        q.exec();
        while (q.next())
            out.emplace(q.value(0).toString(), int(out.size()) + 1);
        return out;
    }
    // Every move of the dates summed by goods, bill type and direction
    // straight from kc_mx (mode 1 from..to, mode 2 after `to`).
    MoveRows expected(int mode, const QString& from, const QString& to)
    {
        const std::map<QString, int> rec = numbers();
        const QString dates = mode == 1 ? QStringLiteral("Date >= :p1 AND Date <= :p2") : QStringLiteral("Date > :p2");
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT scid, billstyle, CASE WHEN Qty > 0 THEN 1 ELSE 0 END, CAST(SUM(Qty) AS BIGINT), "
                                      "CAST(SUM(cbTotal) AS BIGINT) FROM kc_mx WHERE %1 "
                                      "GROUP BY scid, billstyle, CASE WHEN Qty > 0 THEN 1 ELSE 0 END")
                           .arg(dates));
        if (mode == 1)
            q.bind(QStringLiteral("p1"), from);
        q.bind(QStringLiteral("p2"), to).exec();
        std::map<std::tuple<int, int>, std::pair<qint64, qint64>> perGoods; // mode 2: per goods only
        MoveRows out;
        while (q.next()) {
            const int r = rec.at(q.value(0).toString());
            if (mode == 1) {
                out.insert({r, q.value(1).toInt(), q.value(3).toLongLong(), q.value(4).toLongLong()});
                continue;
            }
            auto& v = perGoods[{r, 0}];
            v.first += q.value(3).toLongLong();
            v.second += q.value(4).toLongLong();
        }
        for (const auto& [k, v] : perGoods)
            out.insert({std::get<0>(k), 0, v.first, v.second});
        return out;
    }
    MoveRows summary(int mode, const QString& from, const QString& to)
    {
        const DataPacket rows = openProc(*c, QStringLiteral("Suc_BB_BDzz;1"),
                                         pairs({{QStringLiteral("@szccid"), QStringLiteral("00000")},
                                                {QStringLiteral("@szBeginDate"), from},
                                                {QStringLiteral("@szEndDate"), to},
                                                {QStringLiteral("@lMode"), mode},
                                                {QStringLiteral("@Oper_ID"), kManager}}));
        MoveRows out;
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            const int last = int(rows.fieldCount()) - 1;
            out.insert({rows.value(r, 0).toInt(), mode == 1 ? rows.value(r, 1).toInt() : 0,
                        rows.value(r, last - 1).value<Decimal>().unitsAt(Decimal::kQuantityScale),
                        rows.value(r, last).value<Decimal>().unitsAt(Decimal::kMoneyScale)});
        }
        return out;
    }
    // Every range of the table answers as the moves by date do.
    void everyRangeAnswersAsTheMoves(const char* when)
    {
        SCOPED_TRACE(when);
        const struct {
            int mode;
            const char* from;
            const char* to;
        } ranges[] = {
            {1, "2026-01-01", "2026-12-31"}, // the year: kept periods and the open ones
            {1, "2026-01-01", "2026-01-31"}, // one kept period exactly
            {1, "2026-01-15", "2026-03-31"}, // a period in part, one whole, the open one
            {1, "2026-02-01", "2026-02-20"}, // inside one period
            {2, "2026-01-01", "2026-01-31"}, // after a kept period
            {2, "2026-01-01", "2026-02-10"}, // after a day inside one
            {2, "2026-01-01", "2026-12-31"}, // after the year: nothing
        };
        for (const auto& r : ranges) {
            const QString from = QString::fromLatin1(r.from), to = QString::fromLatin1(r.to);
            const MoveRows want = expected(r.mode, from, to);
            EXPECT_EQ(summary(r.mode, from, to), want) << "mode " << r.mode << " " << r.from << " .. " << r.to;
        }
    }
    qint64 keptMarks() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_qm_bd WHERE scid = ''")).toLongLong(); }
};

TEST_P(KeptPeriodMoves, EveryRangeAnswersAsTheMovesThroughClosesReopenBackDatedBillsAndReversals)
{
    // January and February: purchases and sales of two goods in two stores, a transfer.
    ASSERT_GT(post(34, kS1, {{kP, 10, 5}, {kQ, 4, 2, -1, kW2}}, QStringLiteral("2026-01-05")), 0);
    ASSERT_GT(post(11, kC1, {{kP, 3, 9}}, QStringLiteral("2026-01-20")), 0);
    closeThrough("2026-01-31");
    ASSERT_GT(post(34, kS1, {{kP, 6, 6}}, QStringLiteral("2026-02-03")), 0);
    ASSERT_GT(post(11, kC1, {{kP, 5, 9}, {kQ, 1, 3, -1, kW2}}, QStringLiteral("2026-02-14")), 0);
    ASSERT_GT(post(45, kC1, {{kP, 1, 9, -1, QString(), QString(), 5}}, QStringLiteral("2026-02-16")), 0); // back at its cost
    closeThrough("2026-02-28");
    EXPECT_EQ(keptMarks(), 2);
    everyRangeAnswersAsTheMoves("periods 1 and 2 closed");

    // The summary reads a kept period from what is kept: a kept row moved moves it.
    db->exec(QStringLiteral("UPDATE kc_qm_bd SET Qty = Qty + 100000000 WHERE Period = 1 AND scid = :p1 AND billstyle = 34"), {kP});
    EXPECT_NE(summary(1, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")),
              expected(1, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")));
    db->exec(QStringLiteral("UPDATE kc_qm_bd SET Qty = Qty - 100000000 WHERE Period = 1 AND scid = :p1 AND billstyle = 34"), {kP});

    // Period 2 open again: its moves are no longer kept; closed again, they are.
    ASSERT_EQ(reopen(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_qm_bd WHERE Period = 2")).toLongLong(), 0);
    everyRangeAnswersAsTheMoves("period 2 reopened");
    closeThrough("2026-02-28");

    // A bill posted into the closed period 2 adds its moves there; March's
    // bills and a red reversal of the back-dated bill come in the open period.
    const int late = post(34, kS1, {{kP, 7, 4}, {kQ, 2, 2, -1, kW2}}, QStringLiteral("2026-02-25"));
    ASSERT_GT(late, 0);
    everyRangeAnswersAsTheMoves("a bill posted into period 2");
    ASSERT_GT(post(11, kC1, {{kP, 2, 9}}, QStringLiteral("2026-03-05")), 0);
    ASSERT_GT(reverse(late), 0);
    everyRangeAnswersAsTheMoves("March's bills and the red reversal");
    ASSERT_EQ(rebuildDifferences(), 0) << balanceCheckReport(*c);
}

// A set whose periods an older program closed holds no kept moves: the
// summary reads those periods' moves by date, the balance check finds no
// fault in it, and its repair keeps them; the next close keeps them too.
TEST_P(KeptPeriodMoves, PeriodsClosedByAnOlderProgramAreReadFromTheMovesUntilKept)
{
    ASSERT_GT(post(34, kS1, {{kP, 10, 5}}, QStringLiteral("2026-01-05")), 0);
    ASSERT_GT(post(11, kC1, {{kP, 3, 9}}, QStringLiteral("2026-01-20")), 0);
    closeThrough("2026-01-31");
    ASSERT_GT(post(11, kC1, {{kP, 2, 9}}, QStringLiteral("2026-02-10")), 0);
    const auto older = [&] { db->exec(QStringLiteral("DELETE FROM kc_qm_bd")); };

    older();
    everyRangeAnswersAsTheMoves("period 1 closed by an older program");
    EXPECT_EQ(rebuildDifferences(), 0) << "a period not kept is no fault";
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 0);
    EXPECT_EQ(keptMarks(), 1) << "the repair keeps the closed period";
    everyRangeAnswersAsTheMoves("period 1 kept by the repair");

    older();
    closeThrough("2026-02-28");
    EXPECT_EQ(keptMarks(), 2) << "the close keeps the period it closes and every closed one not kept";
    everyRangeAnswersAsTheMoves("periods 1 and 2 kept by the close");
}

// The employee receivables read the employees' snapshot of the last closed
// period and the moves since: through a close, a bill of the next period
// and one dated back into the closed period, each employee's receivable
// and his partners' figures answer what his ledger rows sum to (read here
// straight from wl_mx), and the balance check finds the snapshot kept
// (the fixture's tear-down).
TEST_P(KeptPeriodMoves, EmployeeReceivablesReadTheClosedPeriodsSnapshotAndTheMovesSince)
{
    const QString employee = QStringLiteral("0000000099");
    auto scalar = [&](const QString& sql, const QVariantList& params) { return db->scalar(sql, params).toLongLong(); };
    db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc) VALUES (:p1, '00000', 1, 0, 'E99', '对账职员')"),
             {employee});
    auto sellBy = [&](double qty, const char* date) {
        QVariantList head = headPacket(11, QString::fromLatin1(date), kC1).toList();
        for (QVariant& e : head)
            if (QVariantList element = e.toList(); element.at(0).toString() == u"@zcid") {
                element[1] = employee;
                e = element;
            }
        return process(pmSave, ownerData(head, {rowPacket(11, QString::fromLatin1(date), kC1, {kP, qty, 9})})).result.toInt();
    };
    ASSERT_GT(post(34, kS1, {{kP, 20, 5}}, QStringLiteral("2026-01-05")), 0);
    ASSERT_GT(sellBy(3, "2026-01-20"), 0);
    closeThrough("2026-01-31");
    ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM wl_qm_zy WHERE Period = 1 AND zcid = :p1"), {employee}), 0);
    ASSERT_GT(sellBy(2, "2026-02-10"), 0);
    ASSERT_GT(sellBy(1, "2026-01-25"), 0) << "dated back into the closed period";

    auto ledger = [&](const char* until) {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE zcid = :p1 AND Side = 'R' AND Kind <> 'O' "
                                     "AND Date <= :p2"),
                      {employee, QString::fromLatin1(until)});
    };
    auto receivable = [&](const char* from, const char* until) {
        const DataPacket rows = openProc(*c, QStringLiteral("Suc_ysyf_zylb1"),
                                         pairs({{QStringLiteral("@cMode"), QStringLiteral("F")},
                                                {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                                                {QStringLiteral("@Oper_ID"), kManager},
                                                {QStringLiteral("@szBeginDate"), QString::fromLatin1(from)},
                                                {QStringLiteral("@szEndDate"), QString::fromLatin1(until)}}));
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, rows.fieldIndex(u"dataid")).toString() == employee)
                return qint64(rows.value(r, rows.fieldIndex(u"AR")).value<Decimal>().unitsAt(Decimal::kMoneyScale));
        return qint64(0);
    };
    EXPECT_EQ(ledger("2026-01-31"), 4 * 9 * kMoney);
    EXPECT_EQ(receivable("2026-01-01", "2026-01-31"), ledger("2026-01-31")) << "an end in the closed period";
    EXPECT_EQ(receivable("2026-02-01", "2026-02-28"), ledger("2026-02-28"));
    EXPECT_EQ(receivable("2026-02-01", "2026-02-28"), 6 * 9 * kMoney);
    const DataPacket partners = openProc(*c, QStringLiteral("Suc_ysyf_zylb"),
                                         pairs({{QStringLiteral("@szzcid"), employee}, {QStringLiteral("@Oper_ID"), kManager}}));
    ASSERT_EQ(partners.rowCount(), 1);
    EXPECT_EQ(partners.value(0, partners.fieldIndex(u"dataid")).toString(), kC1);
    EXPECT_EQ(qint64(partners.value(0, partners.fieldIndex(u"SKTOTAL")).value<Decimal>().unitsAt(Decimal::kMoneyScale)),
              ledger("9999-12-31"));
}

INSTANTIATE_TEST_SUITE_P(Engines, KeptPeriodMoves, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
