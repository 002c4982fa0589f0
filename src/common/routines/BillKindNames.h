#pragma once

#include <QtCore/QString>

#include <span>

namespace ledra {

struct BillKindNameEntry {
    int billstyle;
    QStringView name;
};

// The 57 built-in bill types that have a name, in ascending billstyle order.
// 3 and 36 share the name 其他付款单.
std::span<const BillKindNameEntry> billKindNames();

// The Chinese name of a bill type; empty for every number without one
// (custom bills from 1000 among them).
QString BillKindName(int billstyle);

} // namespace ledra
