#pragma once

#include <QtCore/QList>

#include <utility>

namespace ledra::vouchers {

// In a list of voucher lines (each with its voucher's `dcode`) where a
// voucher's lines stand together: the first and one past the last line of
// the voucher of a line; (-1, -1) for no line.
template <class Line> std::pair<int, int> voucherLinesAround(const QList<Line>& lines, int line)
{
    if (line < 0 || line >= lines.size())
        return {-1, -1};
    int first = line;
    while (first > 0 && lines.at(first - 1).dcode == lines.at(line).dcode)
        --first;
    int last = line + 1;
    while (last < lines.size() && lines.at(last).dcode == lines.at(line).dcode)
        ++last;
    return {first, last};
}

} // namespace ledra::vouchers
