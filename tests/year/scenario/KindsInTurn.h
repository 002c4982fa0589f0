#pragma once

// The kinds of a stream of bills of their own, drawn beside the year's mix,
// each posted once early in the year: until every kind listed has posted a
// bill, a draw of the stream takes the next kind not posted yet, in turn;
// then the kind drawn. So a small year (the tenth-size year, the window
// test's) has each kind whatever its seed, and a kind that cannot post yet
// (an issue of a stock not there) leaves its turn to the others. A kind that
// never posts in a company (57 and 161 under cost layers, refused there)
// gives its turn up after `kTries` draws, so it does not take every later
// draw of the stream.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ledra::year {

class KindsInTurn {
public:
    // A kind listed twice must post twice.
    explicit KindsInTurn(std::vector<int> kinds)
        : m_kinds(std::move(kinds))
        , m_posted(m_kinds.size(), false)
        , m_tries(m_kinds.size(), 0)
    {
    }

    // `post` makes a bill of the kind it is given; `bills` counts the bills
    // posted, by which a kind shows it posted.
    void draw(int drawn, const int& bills, const std::function<void(int)>& post)
    {
        for (std::size_t i = 0; i < m_kinds.size(); ++i) {
            const std::size_t at = (m_next + i) % m_kinds.size();
            if (m_posted[at] || m_tries[at] >= kTries)
                continue;
            ++m_tries[at];
            m_next = at + 1;
            const int before = bills;
            post(m_kinds[at]);
            m_posted[at] = bills > before;
            return;
        }
        post(drawn);
    }

private:
    static constexpr int kTries = 20;
    std::vector<int> m_kinds;
    std::vector<bool> m_posted;
    std::vector<int> m_tries;
    std::size_t m_next = 0;
};

} // namespace ledra::year
