#pragma once

// The console's report, then each call's time at two sizes of its data
// (runs named "<call>/<size>") and their ratio, the median of each size's
// repetitions (the goal of the benchmarks that use it: the larger within
// 1.5 times the smaller).
#include <QtCore/QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ledra::bench {

class SizeRatioReporter : public benchmark::ConsoleReporter {
public:
    SizeRatioReporter(qint64 small, qint64 large, std::string smallCaption, std::string largeCaption)
        : m_small(small)
        , m_large(large)
        , m_smallCaption(std::move(smallCaption))
        , m_largeCaption(std::move(largeCaption))
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Each repetition's own run counts; the aggregates of repetitions
        // (mean, median, spread) are no times.
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
                const std::string& name = r.run_name.function_name;
                const auto slash = name.rfind('/');
                if (slash == std::string::npos)
                    continue;
                const std::string call = name.substr(0, slash);
                if (std::find(m_calls.begin(), m_calls.end(), call) == m_calls.end())
                    m_calls.push_back(call);
                m_times[call][std::stoll(name.substr(slash + 1))].push_back(r.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        std::printf("\n%-44s %14s %14s %8s\n", "call (median of the repetitions)", m_smallCaption.c_str(), m_largeCaption.c_str(), "ratio");
        for (const std::string& call : m_calls) {
            const auto& t = m_times.at(call);
            const auto small = t.find(m_small), large = t.find(m_large);
            if (small == t.end() || large == t.end())
                continue;
            const double a = median(small->second), b = median(large->second);
            std::printf("%-44s %14.3f %14.3f %8.2f\n", call.c_str(), a, b, b / a);
        }
    }

private:
    static double median(std::vector<double> times)
    {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

    qint64 m_small, m_large;
    std::string m_smallCaption, m_largeCaption;
    std::vector<std::string> m_calls;
    std::map<std::string, std::map<qint64, std::vector<double>>> m_times; // every repetition's time
};

} // namespace ledra::bench
