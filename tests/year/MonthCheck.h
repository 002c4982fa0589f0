#pragma once

// The check after every month of a year of business: no call failed or was
// refused, every figure agrees with the replay, the balance check finds
// nothing and `ledger` sums the replay's journal as the server's balances hold.
#include "scenario/YearScenario.h"

#include <gtest/gtest.h>

namespace ledra::year {

inline void expectMonthAgrees(YearScenario& s, const QString& month)
{
    const QStringList faults = s.faults();
    EXPECT_TRUE(faults.isEmpty()) << month.toStdString() << ": " << faults.mid(0, 20).join(u'\n').toStdString();
    const QStringList differences = s.compare();
    EXPECT_TRUE(differences.isEmpty()) << month.toStdString() << ": " << differences.size() << " figures differ:\n"
                                       << differences.mid(0, 30).join(u'\n').toStdString();
    EXPECT_EQ(s.rebuildFindings(), 0) << month.toStdString() << ":\n" << s.rebuildReport();
    const QStringList ledger = s.ledgerProgramDifferences();
    EXPECT_TRUE(ledger.isEmpty()) << month.toStdString() << ":\n" << ledger.mid(0, 30).join(u'\n').toStdString();
}

} // namespace ledra::year
