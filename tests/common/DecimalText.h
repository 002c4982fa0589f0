#pragma once

#include "common/numeric/Decimal.h"

#include <stdexcept>

namespace ledra::test {

// The decimal of a literal in a test table; a text that is no number
// throws, so a typo in a table fails the test instead of reading 0.
inline Decimal dec(const char* text)
{
    const auto d = Decimal::parse(QString::fromUtf8(text));
    if (!d)
        throw std::invalid_argument(text);
    return *d;
}

} // namespace ledra::test
