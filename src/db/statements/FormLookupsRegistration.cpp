// Statements of the forms' shared look-ups: the name of a record of a
// base-data table by its id (one statement per table, so no table name
// travels; a record the session's operator does not see by his data rights
// has no name), and whether an account carries an auxiliary item.
#include "db/catalogue/Catalogues.h"
#include "db/procedures/operators/DataRights.h"

namespace ledra::db {

void registerFormLookups(Catalogues& c)
{
    const struct {
        const char* table;
        const char16_t* rightLetter; // its data rights ("B" a partner by its record)
    } tables[] = {{"ation_pz", u"A"}, {"ction", u"B"},    {"etion", u"E"},     {"stion", u"K"}, {"gtion", u"P"}, {"department", u"D"},
                  {"Q_PP", nullptr},  {"DQ_LX", nullptr}, {"FKC_lx", nullptr}, {"jtion", u"J"}, {"Mtion", u"M"}, {"xb_sp_pro", nullptr}};
    for (const auto& [table, rightLetter] : tables) {
        const QString t = QString::fromLatin1(table);
        const QString rights = rightLetter
            ? QStringLiteral(" AND ") + sessionDataRightCondition(QString::fromUtf16(rightLetter), QStringLiteral("t"))
            : QString();
        c.statements.add({.name = QStringLiteral("GetNameById.") + t,
                          .sql = QStringLiteral("SELECT wh_mc FROM %1 t WHERE dataid = :id%2").arg(t, rights),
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
