// Statements of the forms' shared look-ups: the name of a record of a
// base-data table by its id (one statement per table, so no table name
// travels), and whether an account carries an auxiliary item.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerFormLookups(Catalogues& c)
{
    for (const char* table :
         {"ation_pz", "ction", "etion", "stion", "gtion", "department", "Q_PP", "DQ_LX", "FKC_lx", "jtion", "Mtion", "xb_sp_pro"}) {
        const QString t = QString::fromLatin1(table);
        c.statements.add({.name = QStringLiteral("GetNameById.") + t,
                          .sql = QStringLiteral("SELECT wh_mc FROM %1 WHERE dataid = :id").arg(t),
                          .description = QStringLiteral("the name of the %1 record with the id").arg(t),
                          .readOnly = true});
    }
    c.statements.add({.name = QStringLiteral("AccountHasAssist"),
                      .sql = QStringLiteral("SELECT dataid FROM ation_pz WHERE dataid = :id AND (JC_BM = 1 OR JC_DW = 1 OR "
                                            "JC_ZY = 1 OR JC_QTY = 1 OR JC_KH = 1 OR JC_Mtion = 1 OR JC_jtion = 1)"),
                      .description = QStringLiteral("the account when it carries an auxiliary item"),
                      .readOnly = true});
}

} // namespace ledra::db
