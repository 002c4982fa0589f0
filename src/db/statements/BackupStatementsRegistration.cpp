// Statements of the backup window: the switch of the automatic backup on
// exit (option 39), read and set under the function "备份".
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerBackupStatements(Catalogues& c)
{
    constexpr int kBackupRight = 3014; // 备份
    c.statements.add({.name = QStringLiteral("Backup.AutoBackupOption"),
                      .sql = QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 39"),
                      .description = QStringLiteral("whether the account set is backed up on exit (option 39)"),
                      .readOnly = true});
    for (const auto& [name, stats] : {std::pair{"Backup.AutoBackupOn", "1"}, std::pair{"Backup.AutoBackupOff", "0"}})
        c.statements.add({.name = QString::fromLatin1(name),
                          .sql = QStringLiteral("UPDATE Xb_syscon SET Stats = %1 WHERE conid = 39").arg(QLatin1StringView(stats)),
                          .description = QStringLiteral("switches the automatic backup on exit (option 39)"),
                          .readOnly = false,
                          .functionRight = kBackupRight});
}

} // namespace ledra::db
