/*
 * Pairs each income and expense leaf account with the profit account through the books' own
 * procedures, then has them make the carry-forward voucher and compares its lines with those
 * worked out from the replay's balances. setUp comes first, since it saves the pairs and keeps the
 * profit account that carry puts the balancing line on. Both send their call through areaCall with
 * a test of whether it took effect, so that a call cut off by a kill can be judged by what the
 * database holds. Mismatches are appended as faults and do not stop the run.
 */
#include "ProfitCarry.h"

#include "AreaKills.h"

#include "LedgerJournal.h"
#include "YearScenario.h"

#include "db/engine/SqlQuery.h"

namespace ledra::year {

namespace {
const QString kIncomeAndExpense = QStringLiteral("00006");
} // namespace

ProfitCarry::ProfitCarry(AreaHands hands)
    : m_h(hands)
{
}

// The class account itself is excluded by the length test; only accounts below it count.
bool ProfitCarry::isIncomeOrExpense(const QString& acid)
{
    return acid.startsWith(kIncomeAndExpense) && acid.size() > kIncomeAndExpense.size();
}

void ProfitCarry::setUp(const QString& profitAccount)
{
    m_profit = profitAccount;
    // Every leaf under the income and expense class: the credit ones are income.
    QList<std::pair<QString, int>> leaves;
    db::SqlQuery q(m_h.db.c(), QStringLiteral("SELECT dataid, direction FROM ation_pz WHERE child = 0 AND pid = :p1 ORDER BY dataid"));
    q.bind(QStringLiteral("p1"), kIncomeAndExpense);
    q.exec();
    while (q.next())
        leaves.append({q.value(0).toString(), q.value(1).toString().trimmed() == u"l" ? 5 : 6});
    m_h.db.exec(QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, 9)"), {m_profit});
    for (const auto& [acid, klass] : leaves) {
        m_h.db.exec(QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES (:p1, :p2)"), {acid, klass});
        // Through a kill the pair is there when the set holds it (a new
        // pair made again would be a second one).
        int r = 0;
        // The lambda writes r, which starts at 0 for each leaf, so the answer can be reported
        // after areaCall returns.
        const auto send = [&] {
            r = test::execProc(*m_h.c, QStringLiteral("Pz_UpJZSYCon"),
                               test::pairs({{QStringLiteral("@ConID"), 0},
                                            {QStringLiteral("@ifselect"), QStringLiteral("T")},
                                            {QStringLiteral("@SYAcID"), acid},
                                            {QStringLiteral("@NRAcID"), m_profit},
                                            {QStringLiteral("@SX_id"), klass}}))
                    .result.toInt();
            return r > 0;
        };
        const auto tookEffect = [&] {
            return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM pz_Jzsy WHERE SYAcID = :p1 AND NRAcID = :p2"), {acid, m_profit})
                       .toLongLong()
                > 0;
        };
        const QString context = QStringLiteral("the carry-forward pair of %1").arg(acid);
        // r is judged only when the call was answered; after another outcome it may hold no reply.
        if (areaCall(m_h, QStringLiteral("carry-forward pair"), true, send, tookEffect, context) == AreaCallOutcome::Answered && r <= 0)
            fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
    }
}

std::pair<qint64, VoucherSides> ProfitCarry::carry(const std::map<QString, std::int64_t>& accounts)
{
    // Each balance brought to zero, the profit account the opposite of their sum.
    VoucherSides expected;
    std::int64_t profit = 0;
    for (const auto& [acid, balance] : accounts) {
        if (!isIncomeOrExpense(acid) || balance == 0)
            continue;
        // A positive balance is closed on the second side, a negative one on the first: 600 and
        // -1000 give {0, 600} and {1000, 0}. Their sum, -400, then puts {0, 400} on the profit
        // account, and both sides total 1000.
        expected[acid] = balance > 0 ? std::pair<std::int64_t, std::int64_t>{0, balance}
                                     : std::pair<std::int64_t, std::int64_t>{-balance, 0};
        profit += balance;
    }
    if (expected.empty())
        return {};
    // When the balances cancel out no profit line is expected, and a nonzero one is a fault below.
    if (profit != 0)
        expected[m_profit] = profit > 0 ? std::pair<std::int64_t, std::int64_t>{profit, 0}
                                        : std::pair<std::int64_t, std::int64_t>{0, -profit};
    // Through a kill the carry-forward is there when the set holds a newer voucher.
    const auto newest = [this] { return m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(dcode), 0) FROM Pz_sd_lead")).toLongLong(); };
    // This must be read before the call, as the effect test looks for a higher dcode.
    const qint64 before = m_h.kills ? newest() : 0;
    qint64 voucher = 0;
    CallResult r;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("Pz_JZSYAtype01"),
                           test::pairs({{QStringLiteral("@lAccount"), -1},
                                        {QStringLiteral("@OP_id"), test::kManager},
                                        {QStringLiteral("@ErrORMessage"), QString()}}));
        voucher = r.result.toLongLong();
        return voucher > 0;
    };
    // The effect test also assigns voucher, so a voucher whose answer was lost still has its lines
    // checked.
    const AreaCallOutcome outcome = areaCall(
        m_h, QStringLiteral("profit carry-forward"), true, send, [&] { return (voucher = newest()) > before; },
        QStringLiteral("the profit carry-forward"));
    if (outcome == AreaCallOutcome::Failed)
        return {};
    if (voucher <= 0) {
        fault(QStringLiteral("the profit carry-forward answered %1 (%2)")
                  .arg(voucher)
                  .arg(test::packetValue(r.args.at(2), QStringLiteral("@ErrORMessage")).toString()));
        return {};
    }
    ++m_h.counts.profitCarries;
    const VoucherSides got = voucherSides(m_h.db, voucher);
    for (const auto& [acid, sides] : expected) {
        // An account absent from the voucher reads as 0 / 0, which never equals an expected line,
        // so a missing line is a fault.
        const auto it = got.find(acid);
        const auto g = it == got.end() ? std::pair<std::int64_t, std::int64_t>{} : it->second;
        if (g != sides)
            fault(QStringLiteral("the profit carry-forward %1 on %2: expected %3 / %4, got %5 / %6")
                      .arg(voucher)
                      .arg(acid, moneyUnitsText(sides.first), moneyUnitsText(sides.second), moneyUnitsText(g.first),
                           moneyUnitsText(g.second)));
    }
    // The reverse check finds accounts only the voucher has; lines of zero on both sides are let
    // through.
    for (const auto& [acid, sides] : got)
        if (!expected.count(acid) && sides != std::pair<std::int64_t, std::int64_t>{})
            fault(QStringLiteral("the profit carry-forward %1 has a line on %2 the balances do not make").arg(voucher).arg(acid));
    // The caller gets the expected lines, not the ones read, even after a mismatch.
    return {voucher, expected};
}

} // namespace ledra::year
