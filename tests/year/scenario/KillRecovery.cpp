#include "KillRecovery.h"

#include "YearScenario.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace ledra::year {

bool runMaybeKilled(KillPlan* plan, bool allowed, double chance, const std::function<void()>& run, bool reserved)
{
    const bool killing = allowed && plan && plan->left > (reserved ? 0 : plan->reserved)
        && std::uniform_real_distribution<double>(0, 1)(plan->random) < chance;
    std::thread killer;
    if (killing) {
        --plan->left;
        if (reserved && plan->reserved > 0)
            --plan->reserved;
        ++plan->done;
        const qint64 pid = plan->pid();
        const int delayUs = std::uniform_int_distribution<int>(0, plan->maxDelayUs)(plan->random);
        killer = std::thread([pid, delayUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            ::kill(pid_t(pid), SIGKILL);
        });
    }
    run();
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
    for (int attempt = 0;; ++attempt) {
        std::optional<bool> answer;
        if (!runMaybeKilled(
                plan, attempt < 3, chance, [&] { answer = call(); }, reserved))
            return answer ? CallOutcome::Answered : CallOutcome::Failed;
        ++plan->byKind[kind];
        if (tookEffect())
            return CallOutcome::KeptAfterKill;
        if (answer)
            return *answer ? CallOutcome::LostAfterKill : CallOutcome::Answered;
        // Neither answered nor kept: made again.
    }
}

} // namespace ledra::year
