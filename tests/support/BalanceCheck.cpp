/*
 * Turns the difference rows of the balance check into text that a test compares with an empty
 * string; the overload taking a connection runs the procedure first and hands its result packet to
 * the other one.
 */
#include "support/BalanceCheck.h"

#include "support/LedgerBooks.h"

namespace ledra::test {

std::string balanceCheckReport(const DataPacket& differences)
{
    std::string out;
    for (qsizetype r = 0; r < differences.rowCount(); ++r)
        out += QStringLiteral("%1 %2: %3 -> %4\n")
                   .arg(differences.value(r, 0).toString(), differences.value(r, 1).toString(), differences.value(r, 2).toString(),
                        differences.value(r, 3).toString())
                   .toStdString();
    return out;
}

std::string balanceCheckReport(db::Connection& c)
{
    return balanceCheckReport(runProcedure(c, QStringLiteral("P_SYS_RebuildBalances;1"), {{QStringLiteral("@lMode"), 0}})->result());
}

} // namespace ledra::test
