// Statements of the cashier's windows: the latest entry date of a period
// in each of the three books, which the line entry proposes from.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerCashierStatements(Catalogues& c)
{
    const struct {
        const char* name;
        const char* table;
        int right;
    } books[] = {{"CashierJournal.LatestDate0", "CAR_Cash_RJZ", 3396},
                 {"CashierJournal.LatestDate1", "CAR_Bank_RJZ", 3397},
                 {"CashierJournal.LatestDate2", "CAR_bankjcdj", 3398}};
    for (const auto& b : books)
        c.statements.add({.name = QString::fromLatin1(b.name),
                          .sql = QStringLiteral("SELECT COALESCE(MAX(KH_RQ), '') AS MaxDate FROM %1 WHERE Period = :period")
                                     .arg(QLatin1StringView(b.table)),
                          .description = QStringLiteral("the latest entry date of a period in a cashier book"),
                          .readOnly = true,
                          .functionRight = b.right});
}

} // namespace ledra::db
