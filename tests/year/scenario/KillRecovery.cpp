#include "KillRecovery.h"

#include "YearScenario.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace ledra::year {

bool runMaybeKilled(KillPlan* plan, bool allowed, double chance, const std::function<void()>& run, bool reserved, int maxDelayUs,
                    bool afterAnswer, bool firstOfKind)
{
    // The kills by chance leave some for the first calls of kinds that come late in the year.
    const int keptForFirstCalls = plan && !firstOfKind ? plan->keptForFirstCalls : 0;
    const bool killing = allowed && plan && plan->left > (reserved ? 0 : plan->reserved + keptForFirstCalls)
        && std::uniform_real_distribution<double>(0, 1)(plan->random) < chance;
    std::thread killer;
    if (killing) {
        --plan->left;
        if (reserved && plan->reserved > 0)
            --plan->reserved;
        ++plan->done;
        const qint64 pid = plan->pid();
        const int delayUs = std::uniform_int_distribution<int>(0, std::max(plan->maxDelayUs, maxDelayUs))(plan->random);
        if (!afterAnswer)
            killer = std::thread([pid, delayUs] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                ::kill(pid_t(pid), SIGKILL);
            });
    }
    run();
    if (killing && afterAnswer)
        ::kill(pid_t(plan->pid()), SIGKILL);
    if (killer.joinable())
        killer.join();
    if (killing)
        plan->restart();
    return killing;
}

double fewCallsChance(const KillPlan* plan)
{
    return plan ? std::min(1.0, 5 * plan->chance) : 0;
}

CallOutcome callThroughKills(KillPlan* plan, const QString& kind, double chance, const std::function<std::optional<bool>()>& call,
                             const std::function<bool()>& tookEffect, bool reserved)
{
    // A kind not answered yet (the year close) may take as long as the longest kind seen.
    int typicalUs = 0;
    if (plan)
        for (const auto& [k, us] : plan->typicalUs)
            if (k == kind || !plan->typicalUs.count(kind))
                typicalUs = std::max(typicalUs, us);
    // The first call of each kind is killed, so that a kill run falls in every kind.
    const bool firstOfKind = plan && !plan->byKind.count(kind);
    if (firstOfKind)
        chance = 1;
    for (int attempt = 0;; ++attempt) {
        std::optional<bool> answer;
        const auto start = std::chrono::steady_clock::now();
        const auto run = [&] { answer = call(); };
        // A reserved call's second kill comes just after its answer, so
        // that the set is asked also after the call was surely done.
        if (!runMaybeKilled(plan, attempt < 3, chance, run, reserved, typicalUs + typicalUs / 4, reserved && attempt == 1, firstOfKind)) {
            if (plan && answer) {
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
                int& typical = plan->typicalUs[kind];
                typical = typical == 0 ? int(us) : int((7 * qint64(typical) + us) / 8);
            }
            return answer ? CallOutcome::Answered : CallOutcome::Failed;
        }
        ++plan->byKind[kind];
        if (tookEffect()) {
            ++plan->keptByKind[kind];
            return CallOutcome::KeptAfterKill;
        }
        if (answer)
            return *answer ? CallOutcome::LostAfterKill : CallOutcome::Answered;
        // Neither answered nor kept: made again.
    }
}

// A PostgreSQL backend of the killed server ends its statement (and a
// commit it was given) before it sees its client gone: the set tells what a
// call did only once every such backend has ended. Before the restart, the
// account set's only other connection is this scenario's own.
void YearScenario::waitForKilledBackends()
{
    if (m_options.engine != test::TestEngine::Postgres)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (
        m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                    "AND backend_type = 'client backend'"))
            .toLongLong()
        > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            fault(QStringLiteral("the killed server's connections to the account set did not end in 30 s"));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace ledra::year
