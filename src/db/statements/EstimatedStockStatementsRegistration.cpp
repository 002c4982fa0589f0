// The list of the open goods received at an estimated price: the posted
// rows of the bill type given (161) of the bills neither reversed nor a
// reversal (the flag given, "F"), per bill, goods and unit, with the
// partner, store, goods and department names.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerEstimatedStockStatements(Catalogues& c)
{
    c.statements.add(
        {.name = QStringLiteral("EstimatedStock.Open"),
         .sql = QStringLiteral(
             "SELECT S.dcode AS dcode, D.Date AS Date, G.unit_mc1 AS Unit_mc1, G.ACode AS pACode, COALESCE(C.wh_mc, '') AS Bwh_mc, "
             "COALESCE(W.wh_mc, '') AS Swh_mc, G.wh_mc AS Pwh_mc, COALESCE(P.wh_mc, '') AS dwh_mc, "
             "CAST(SUM(S.qty) AS DOUBLE PRECISION) / 100000000.0 AS Qty, CAST(SUM(S.agitotal) AS DOUBLE PRECISION) / 10000.0 AS agitotal, "
             "D.Number AS NUMBER FROM sd_buy S JOIN sd_lead D ON D.dcode = S.dcode JOIN gtion G ON G.dataid = S.scid "
             "LEFT JOIN stion W ON W.dataid = S.ccid LEFT JOIN ction C ON C.dataid = S.dcid LEFT JOIN department P ON P.dataid = D.proctid "
             "WHERE S.billstyle = :billstyle AND D.RED_ndx = :flag AND D.Red_Z = :flag2 AND D.Draft = 2 AND S.scid <> '' "
             "GROUP BY C.wh_mc, W.wh_mc, G.wh_mc, P.wh_mc, D.Date, S.dcode, D.Number, G.unit_mc1, G.ACode ORDER BY S.dcode"),
         .description = QStringLiteral("the open goods received at an estimated price per bill and goods"),
         .readOnly = true,
         // An estimate's amount is what the goods cost.
         .costColumns = {QStringLiteral("agitotal")}});
}

} // namespace ledra::db
