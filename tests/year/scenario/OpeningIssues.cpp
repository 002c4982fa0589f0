// The opening production issues 170 and 171: kept with the account set
// (Draft 8, their rows in cddraft), never posted, so they move no stock,
// no partner and queue nothing. The clerk keeps some, stores some again
// under their code with other rows, deletes some ("suc_deledsd_lead") and
// once asks a reversal of one, which the server refuses (-8183: there is
// no effect to mirror). The replay holds what is kept; the month check
// compares it with the set and confirms they moved nothing.
#include "OpeningIssues.h"

#include "KillRecovery.h"
#include "YearScenario.h"

#include "ServerSession.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <set>

namespace ledra::year {

using test::BillLine;

namespace {

constexpr std::int64_t kQtyUnits = 100000000; // a unit of quantity in the server's rows
constexpr int kNotReversible = -8183;

QVariantList issueRows(int billstyle, const QString& date, const std::vector<KeptIssueRow>& rows)
{
    QVariantList packet;
    for (const KeptIssueRow& r : rows)
        packet.append(
            test::rowPacket(billstyle, date, QString(), BillLine{r.goods, double(r.qty), yuan(r.total / r.qty), yuan(r.total), r.store}));
    return packet;
}

// A call of the kept issues through the kill run: `send` makes it and
// answers its value (kept in `answer`), `done` tells whether that value
// says done; after a kill `tookEffect` reads the set.
CallOutcome throughKills(KillPlan* plan, int& calls, const QString& kind, const std::function<qint64()>& send,
                         const std::function<bool(qint64)>& done, const std::function<bool()>& tookEffect, qint64& answer, QString& error)
{
    return callThroughKills(
        plan, kind, plan ? plan->chance : 0,
        [&] {
            ++calls;
            error.clear();
            try {
                answer = send();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                return std::optional<bool>();
            }
            return std::optional<bool>(done(answer));
        },
        tookEffect);
}

} // namespace

// In turn: a new issue 170, one of the kept stored again, a new 171, one
// of the kept deleted; so the kept grow by one in four calls. Before the
// first store again a reversal of a kept issue is asked once.
void Clerk::openingIssue(const QString& date)
{
    std::swap(m_random, m_openingIssueRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_openingIssueRandom); });
    KeptIssues& kept = m_replay.keptIssues();
    const int turn = m_openingIssueTurn++ % 4;
    if (kept.empty() || turn % 2 == 0)
        return keepOpeningIssue(turn < 2 ? 170 : 171, date);
    auto it = kept.begin();
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, kept.size() - 1)(m_random));
    if (turn == 1 && !m_openingReversalAsked) {
        m_openingReversalAsked = true;
        askOpeningIssueReversal(it->first, date);
    }
    if (turn == 1)
        return keepOpeningIssue(it->second.billstyle, date, it->first);
    deleteOpeningIssue(it->first, date);
}

// 1 to 3 rows of goods without batches or serials, 1 to 10 units each at
// their base price; kept under a number of its own, or stored again under
// its code (`dcode`) with the old rows, the first one unit more, and a row
// of another goods while it has fewer than three (so that the set shows
// which rows it holds).
void Clerk::keepOpeningIssue(int billstyle, const QString& date, qint64 dcode)
{
    KeptIssues& kept = m_replay.keptIssues();
    std::vector<KeptIssueRow> rows;
    if (dcode != 0)
        rows = kept.at(dcode).rows;
    const auto addRow = [&](int gi) {
        if (std::any_of(rows.begin(), rows.end(), [&](const KeptIssueRow& r) { return r.goods == goods(gi); }))
            return;
        const std::int64_t qty = std::uniform_int_distribution<int>(1, 10)(m_random);
        const QString s = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
        rows.push_back({goods(gi), s, qty, qty * m_basePrice[std::size_t(gi)]});
    };
    if (dcode == 0) {
        forSomeGoods(3, addRow);
    } else {
        KeptIssueRow& first = rows.front();
        first.total += first.total / first.qty;
        ++first.qty;
        if (rows.size() < 3)
            forSomeGoods(1, addRow);
    }
    if (rows.empty())
        return;
    const QString number = dcode != 0 ? kept.at(dcode).number : QStringLiteral("Y%1-%2").arg(m_firstGoods).arg(++m_billNumber);
    const QVariant owner = test::ownerData(numberedHead(billstyle, date, QString(), rows.front().store, {}, number),
                                           issueRows(billstyle, date, rows),
                                           dcode != 0 ? QVariantList{dcode, billstyle, QString(), QString()}
                                                      : QVariantList{0, 0, QString(), QString()});
    std::int64_t units = 0;
    for (const KeptIssueRow& r : rows)
        units += r.qty * kQtyUnits;
    // What shows it done after a kill: a kept issue of the number, and
    // (stored again) its rows in the set as many and of as many units as sent.
    qint64 found = 0;
    const auto tookEffect = [&] {
        found = m_kills->read(QStringLiteral("SELECT COALESCE(MAX(dcode), 0) FROM sd_lead WHERE Number = :p1 AND Draft = 8"), {number})
                    .toLongLong();
        if (found == 0 || dcode == 0)
            return found > 0;
        return m_kills->read(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {dcode}).toLongLong() == qint64(rows.size())
            && m_kills->read(QStringLiteral("SELECT COALESCE(SUM(ABS(qty)), 0) FROM cddraft WHERE dcode = :p1"), {dcode}).toLongLong()
            == units;
    };
    qint64 answer = 0;
    QString error;
    const CallOutcome outcome = throughKills(
        m_kills, m_counts.calls, dcode != 0 ? QStringLiteral("opening issue again") : QStringLiteral("opening issue"),
        [&] {
            return m_c->call(u"ProcessBill", {test::pmSave, false, owner, QVariant()}).result.toLongLong();
        },
        [](qint64 r) { return r > 0; }, tookEffect, answer, error);
    const QString context = QStringLiteral("opening issue %1 (%2) of %3").arg(number).arg(billstyle).arg(date);
    switch (outcome) {
    case CallOutcome::KeptAfterKill:
        answer = found;
        break;
    case CallOutcome::LostAfterKill:
        return fault(QStringLiteral("%1 answered %2, after the restart not held").arg(context).arg(answer));
    case CallOutcome::Failed:
        return fault(QStringLiteral("%1 failed: %2").arg(context, error));
    case CallOutcome::Answered:
        break;
    }
    if (answer <= 0 || (dcode != 0 && answer != dcode))
        return fault(QStringLiteral("%1 answered %2").arg(context).arg(answer));
    kept[answer] = KeptIssue{billstyle, number, date, rows};
    if (dcode != 0)
        ++m_counts.openingIssuesStoredAgain;
    else
        ++m_counts.openingIssuesByType[billstyle];
}

void Clerk::deleteOpeningIssue(qint64 dcode, const QString& date)
{
    qint64 answer = 0;
    QString error;
    const CallOutcome outcome = throughKills(
        m_kills, m_counts.calls, QStringLiteral("opening issue delete"),
        [&] {
            return test::execProc(*m_c, QStringLiteral("suc_deledsd_lead"), test::pairs({{QStringLiteral("@dcode"), dcode}}))
                .result.toLongLong();
        },
        [](qint64 r) { return r == 0; },
        [&] { return m_kills->read(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {dcode}).toLongLong() == 0; }, answer,
        error);
    const QString context = QStringLiteral("the delete of opening issue %1 on %2").arg(dcode).arg(date);
    if (outcome == CallOutcome::Failed)
        return fault(QStringLiteral("%1 failed: %2").arg(context, error));
    if (outcome == CallOutcome::LostAfterKill || (outcome == CallOutcome::Answered && answer != 0))
        return fault(QStringLiteral("%1 answered %2").arg(context).arg(answer));
    m_replay.keptIssues().erase(dcode);
    ++m_counts.openingIssuesDeleted;
}

// A kept issue has nothing to reverse: the server refuses (-8183) and
// makes no red bill.
void Clerk::askOpeningIssueReversal(qint64 dcode, const QString& date)
{
    qint64 answer = 0;
    QString error;
    const auto red = [&] {
        return m_kills->read(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Sourcedcode = :p1 AND Red_Z = 'T'"), {dcode}).toLongLong()
            > 0;
    };
    const CallOutcome outcome = throughKills(
        m_kills, m_counts.calls, QStringLiteral("opening issue reversal"),
        [&] {
            return m_c
                ->call(u"ProcessBill",
                       {test::pmRed, false, test::ownerData(QVariant(), {}, QVariantList{dcode, 0, test::kManager, date}), QVariant()})
                .result.toLongLong();
        },
        [](qint64 r) { return r > 0; }, red, answer, error);
    const QString context = QStringLiteral("the reversal of opening issue %1 on %2").arg(dcode).arg(date);
    if (outcome == CallOutcome::Failed)
        return fault(QStringLiteral("%1 failed: %2").arg(context, error));
    if (outcome != CallOutcome::Answered || answer != kNotReversible)
        return fault(QStringLiteral("%1 answered %2, not the refusal %3").arg(context).arg(answer).arg(kNotReversible));
    ++m_counts.openingIssueReversalsRefused;
}

void compareKeptIssues(test::AccountSetDb& db, const KeptIssues& kept, QStringList& out)
{
    KeptIssues held;
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT dcode, billstyle, Number, Date, Draft FROM sd_lead WHERE billstyle IN (170, 171)"));
        q.exec();
        while (q.next()) {
            if (q.value(4).toInt() != 8)
                out.append(QStringLiteral("opening issue %1: Draft %2, not kept (8)").arg(q.value(0).toLongLong()).arg(q.value(4).toInt()));
            held[q.value(0).toLongLong()] = KeptIssue{q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toString(), {}};
        }
    }
    {
        db::SqlQuery q(db.c(), QStringLiteral("SELECT dcode, scid, ccid, qty, total FROM cddraft WHERE billstyle IN (170, 171)"));
        q.exec();
        while (q.next()) {
            const qint64 dcode = q.value(0).toLongLong();
            if (!held.count(dcode)) {
                out.append(QStringLiteral("opening issue %1: a row in cddraft without its header").arg(dcode));
                continue;
            }
            held[dcode].rows.push_back(
                {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toLongLong(), q.value(4).toLongLong()});
        }
    }
    std::set<qint64> codes;
    for (const auto& [dcode, issue] : kept)
        codes.insert(dcode);
    for (const auto& [dcode, issue] : held)
        codes.insert(dcode);
    const auto text = [](const KeptIssue& k) {
        std::vector<KeptIssueRow> rows = k.rows;
        std::sort(rows.begin(), rows.end());
        QStringList parts{QString::number(k.billstyle), k.number, k.date};
        for (const KeptIssueRow& r : rows)
            parts.append(QStringLiteral("%1@%2 %3 %4").arg(r.goods, r.store).arg(r.qty).arg(r.total));
        return parts.join(u' ');
    };
    for (const qint64 dcode : codes) {
        const auto mine = kept.find(dcode);
        const auto set = held.find(dcode);
        // The rows as the set stores them (kept, without the sign of an effect): quantities of scale 8, money of scale 4.
        KeptIssue expected;
        if (mine != kept.end()) {
            expected = mine->second;
            for (KeptIssueRow& r : expected.rows)
                r.qty *= kQtyUnits;
        }
        const QString server = set == held.end() ? QStringLiteral("none") : text(set->second);
        const QString replay = mine == kept.end() ? QStringLiteral("none") : text(expected);
        if (server != replay)
            out.append(QStringLiteral("opening issue %1: server %2, replay %3").arg(dcode).arg(server, replay));
    }
    // Kept, never posted: no posted row, stock move, warehouse move, partner
    // line or queue entry of theirs (the queue's entries of bills, 'B', name
    // their bill; those of the assets and the payroll their own number).
    for (const auto& [table, ofBill] : {std::pair{"dly", "dcode"},
                                        {"kc_mx", "dcode"},
                                        {"sw_mx", "dcode"},
                                        {"wl_mx", "dcode"},
                                        {"pz_qsd_lead", "SrcKind = 'B' AND Origindcode"}}) {
        const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE billstyle IN (170, 171) OR %2 IN "
                                                  "(SELECT dcode FROM sd_lead WHERE billstyle IN (170, 171))")
                                       .arg(QLatin1StringView(table), QLatin1StringView(ofBill)))
                             .toLongLong();
        if (n != 0)
            out.append(QStringLiteral("opening issues: %1 rows of theirs in %2").arg(n).arg(QLatin1StringView(table)));
    }
}

} // namespace ledra::year
