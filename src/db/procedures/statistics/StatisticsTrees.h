#pragma once

#include "db/procedures/posting/TreeTotals.h"

#include <QtCore/QString>

namespace ledra::db {

class ProcedureCall;

// A base tree the statistics total by: the tree's records, the parameter
// naming the parent listed, and which of a bill's partner, employee and
// department it books on.
struct StatisticsTree {
    char letter;
    TreeColumns columns;
    const char16_t* parentParam;
    int field; // 0 partner, 1 employee, 2 department

    const QString& of(const QString& partner, const QString& employee, const QString& department) const
    {
        return field == 0 ? partner : field == 1 ? employee : department;
    }
};

// The tree of the mode letter in the parameter: B customers (ction), E
// employees (etion), D departments; another letter is refused.
const StatisticsTree& statisticsTree(const ProcedureCall& call, QStringView modeParam);

} // namespace ledra::db
