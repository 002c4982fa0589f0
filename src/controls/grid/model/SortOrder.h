#pragma once

#include "common/text/Cp936.h"

#include <QtCore/QStringView>

#include <algorithm>
#include <string>
#include <vector>

// The row order of the grids' sorts: keys are numbers, or the first 20
// characters of a text compared byte by byte in code page 936 (the order
// cp936::compare gives). Equal keys keep their order ascending; a descending
// sort is the ascending order read backwards, so equal keys come out reversed.
namespace ledra::controls {

inline constexpr int kSortKeyChars = 20;

inline std::string sortTextKey(QStringView text)
{
    const QByteArray bytes = cp936::encode(text.left(kSortKeyChars));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// The positions 0..n-1 of `keys` in sorted order.
template <typename Key> std::vector<int> sortedOrder(const std::vector<Key>& keys, const std::vector<int>& positions, bool ascending)
{
    std::vector<int> order = positions;
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    if (!ascending)
        std::reverse(order.begin(), order.end());
    return order;
}

} // namespace ledra::controls
