#pragma once

#include <cstdint>
#include <vector>

namespace ed {

// Prefix sums over a sequence of non-negative counts with point updates in
// O(log n). Rebuilt lazily in O(n) after structural changes (insert/erase).
class PrefixSums {
public:
    // Marks the sums stale; the next query rebuilds them from source().
    void invalidate() { m_valid = false; }
    bool valid() const { return m_valid; }

    template <typename Fn>
    void rebuild(std::size_t n, Fn valueAt)
    {
        m_tree.assign(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            m_tree[i + 1] += valueAt(i);
            const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
            if (parent <= n)
                m_tree[parent] += m_tree[i + 1];
        }
        m_valid = true;
    }

    std::size_t size() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }

    void add(std::size_t i, std::int64_t delta)
    {
        for (std::size_t k = i + 1; k < m_tree.size(); k += k & (~k + 1))
            m_tree[k] += delta;
    }

    // Sum of values [0, i).
    std::int64_t prefix(std::size_t i) const
    {
        std::int64_t s = 0;
        for (std::size_t k = i; k > 0; k -= k & (~k + 1))
            s += m_tree[k];
        return s;
    }

    // Largest i with prefix(i) <= target (0 .. size()).
    std::size_t upperIndex(std::int64_t target) const
    {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < m_tree.size() && m_tree[pos + step] <= target) {
                pos += step;
                target -= m_tree[pos];
            }
        }
        return pos;
    }

private:
    std::vector<std::int64_t> m_tree;
    bool m_valid = false;
};

} // namespace ed
