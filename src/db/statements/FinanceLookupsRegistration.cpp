// Statements of the finance look-ups of the client's data module: single
// values of the chart of accounts and of the wage accounts. Each is named
// after the client routine that uses it. A value that a statement needs
// more than once is bound once, in a one-row "arg" table, and read from
// there.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerFinanceLookups(Catalogues& c)
{
    auto read = [&](const char* name, const char* sql, const char* what) {
        c.statements.add(
            {.name = QString::fromLatin1(name), .sql = QString::fromUtf8(sql), .description = QString::fromUtf8(what), .readOnly = true});
    };

    // An empty prefix is no account id: it finds nothing instead of the
    // first leaf of the whole chart. The classes (5 characters) are no
    // accounts, also while they have none below them.
    read("GetFirstLeafSubject",
         "WITH arg (p) AS (SELECT CAST(:prefix AS VARCHAR(50))) "
         "SELECT a.dataid FROM ation_pz a, arg "
         "WHERE length(arg.p) > 0 AND substr(a.dataid, 1, length(arg.p)) = arg.p AND length(a.dataid) > 5 AND a.child = 0 AND a.deled <> 1 "
         "ORDER BY a.aCode, a.dataid LIMIT 1",
         "the first leaf account (in code order) whose id begins with the prefix");
    read("GetForeignCurrencySubject", "SELECT dataid FROM ation_pz WHERE JC_WB = 1 AND deled = 0 ORDER BY aCode, dataid LIMIT 1",
         "the first live account kept in a foreign currency");
    // The path name: the names of the account's levels from its first-level
    // account down to itself, joined by the separator (a class, which has
    // no level above it, gives its own name). The walk follows the id's
    // own prefixes, 5 characters a level.
    read("GetAtionwz",
         "WITH RECURSIVE arg (id, sep) AS (SELECT CAST(:a AS VARCHAR(50)), CAST(COALESCE(:b, '') AS VARCHAR(20))), "
         "lv (dataid, names) AS ("
         "SELECT x.dataid, CAST(x.wh_mc AS TEXT) FROM ation_pz x, arg "
         "WHERE length(arg.id) >= 5 AND x.dataid = substr(arg.id, 1, 10) "
         "UNION ALL "
         "SELECT x.dataid, lv.names || arg.sep || x.wh_mc FROM lv, arg, ation_pz x "
         "WHERE length(lv.dataid) < length(arg.id) AND x.dataid = substr(arg.id, 1, length(lv.dataid) + 5)) "
         "SELECT lv.names AS ationwz FROM lv, arg WHERE lv.dataid = arg.id",
         "the path name of an account: its levels' names joined by the separator");
    // The wage account of a department (id) and personnel type (n), when
    // it is a live account of the chart.
    read("GetWageSubject",
         "SELECT z.AcId AS Atypeid, a.wh_mc AS FullName FROM Z_BMGZ_JZ z JOIN ation_pz a ON a.dataid = z.AcId "
         "WHERE z.DdataId = :id AND z.GC_LX = CAST(:n AS VARCHAR(10)) AND a.deled <> 1",
         "the wage account of a department and personnel type");

    // The finance openings window: whether an account (the estimated
    // payables) holds opening amounts that taking the partners' openings
    // would clear.
    read("FinanceOpenings.AccountHasAmounts",
         "SELECT COUNT(*) FROM ation_pz WHERE dataid = :a AND (JF_T00 <> 0 OR DF_T00 <> 0 OR JF_PR00 <> 0 OR DF_PR00 <> 0)",
         "1 when the account holds opening amounts, else 0");
    // The bill types whose bills take a business purpose: the issues and
    // their returns (their cost goes to the purpose's account), purchase
    // returns, sales and the stock gains.
    read("BillPurposes.BillTypes",
         "SELECT Name AS name, billstyle FROM Xb_billstyle WHERE billstyle IN "
         "(6, 9, 11, 14, 57, 126, 139, 140, 141, 162, 163, 166, 167, 168, 169) ORDER BY billstyle",
         "the bill types that carry business purposes");
}

} // namespace ledra::db
