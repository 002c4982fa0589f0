// Statements of the fixed-asset windows: the departments an asset card
// may name (leaves, by their record number), and the checks of the asset
// list window before a card or decrease is changed or deleted.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

void registerAssetStatements(Catalogues& c)
{
    c.statements.add(
        {.name = QStringLiteral("AssetCard.Departments"),
         .sql = QStringLiteral("SELECT Rec, dataid, wh_mc FROM department WHERE deled = 0 AND child = 0 AND Rec <> 0 ORDER BY ACode, Rec"),
         .description = QStringLiteral("the departments an asset card may name, with their record numbers"),
         .readOnly = true});
    c.statements.add({.name = QStringLiteral("FixBase.Assets"),
                      .sql = QStringLiteral("SELECT dcode, Acode, wh_mc FROM D_Gdmx WHERE Deled <> 1 AND IsBaseInfo = 0 ORDER BY dcode"),
                      .description = QStringLiteral("the asset cards on the books (their base rows), for the asset picker"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("AssetCard.CodeTaken"),
                      .sql = QStringLiteral("SELECT dcode FROM D_Gdmx WHERE Acode = :code AND Deled <> 1"),
                      .description = QStringLiteral("the card on the books with a code, as the card's store refuses a second one"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("AssetList.ModesWithoutAccount"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS n FROM D_Base WHERE mode = 2 AND ntype = 0 AND TRIM(acid) = ''"),
                      .description = QStringLiteral("the addition modes that name no account"),
                      .readOnly = true});
    // One row for a card on the books: whether its addition voucher is
    // audited, whether it has depreciation rows and change or impairment records.
    c.statements.add({.name = QStringLiteral("AssetList.CardState"),
                      .sql = QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM Pz_sd_lead v WHERE v.Origindcode = g.Acc_code AND g.Acc_code <> 0 AND v.MS_zt = 2 "
                          "AND TRIM(v.CHECKE) <> '') AS audited, "
                          "(SELECT COUNT(*) FROM D_detail z WHERE z.F_Code = g.dcode) AS depreciated, "
                          "(SELECT COUNT(*) FROM D_BG b WHERE b.F_code = g.dcode) AS changed "
                          "FROM D_Gdmx g WHERE g.Deled = 0 AND g.dcode = :id"),
                      .description = QStringLiteral("an asset card's audited voucher, depreciation rows and changes"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("AssetList.DecreaseAudited"),
                      .sql = QStringLiteral("SELECT COUNT(*) AS audited FROM D_Delte d JOIN Pz_sd_lead v ON v.Origindcode = d.Acc_code "
                                            "WHERE d.dcode = :id AND d.Acc_code <> 0 AND v.MS_zt = 2 AND TRIM(v.CHECKE) <> ''"),
                      .description = QStringLiteral("whether a decrease's voucher is audited"),
                      .readOnly = true});
    // The decrease window: one decrease record.
    c.statements.add({.name = QStringLiteral("AssetDecrease.Record"),
                      .sql = QStringLiteral(
                          "SELECT d.F_code, d.Acc_code, g.Acode, g.wh_mc, d.Date, d.Notes, d.A_minus, COALESCE(b.wh_mc, '') AS modeName "
                          "FROM D_Delte d JOIN D_Gdmx g ON g.dcode = d.F_code LEFT JOIN D_Base b ON b.trans_BH = d.A_minus "
                          "WHERE d.dcode = :id"),
                      .description = QStringLiteral("a decrease record with its asset and mode"),
                      .readOnly = true});
    // The asset reports. The depreciation table of period :p: the cards
    // not decreased before it that were depreciated in it, with the
    // accumulated depreciation at the start of the year and the year's.
    // Amounts in the stored units (1/10000).
    c.statements.add(
        {.name = QStringLiteral("AssetReport.Depreciation"),
         .sql = QStringLiteral(
             "SELECT g.dcode, g.Acode AS aCode, g.wh_mc, g.Date AS nday, g.A_mon, g.P_mon, g.O_total, "
             "g.LS_dep - COALESCE(y.dep, 0) AS qLS_dep, g.Month_Rate, z.MDep AS Total1, COALESCE(y.dep, 0) AS YearDep, "
             "g.LS_dep AS AllYearDep FROM D_Gdmx g JOIN D_detail z ON z.F_Code = g.dcode AND z.Year = :y AND z.Period = :p "
             "LEFT JOIN D_Delte x ON x.F_code = g.dcode "
             "LEFT JOIN (SELECT F_Code, SUM(MDep) AS dep FROM D_detail WHERE Year = :y GROUP BY F_Code) y ON y.F_Code = g.dcode "
             "WHERE g.IsBaseInfo = 0 AND g.Deled <> 1 AND COALESCE(x.Period, 99) >= :p ORDER BY g.dcode"),
         .description = QStringLiteral("the depreciation table of a period"),
         .readOnly = true});
    // The workloads of periods :s to :e of the year :y (of category :c, 0
    // every one), one row an asset and period: the period's workload and
    // what makes the cumulative workload at the end of :e (the units used
    // at the start of the year, the workloads up to :e; quantities in 1/10^8).
    c.statements.add(
        {.name = QStringLiteral("AssetReport.Workload"),
         .sql = QStringLiteral(
             "SELECT g.dcode, w.Period AS period, g.Acode AS aCode, g.wh_mc, g.P_mon AS Qty1, SUM(w.Qty) AS Qty2, "
             "g.A_mon - COALESCE((SELECT SUM(z.DepA_mon) FROM D_detail z WHERE z.F_Code = g.dcode AND z.Year = :y), 0) AS startUsed, "
             "COALESCE((SELECT SUM(u.Qty) FROM D_GZL u WHERE u.F_Code = g.dcode AND u.Year = :y AND u.Period <= :e), 0) AS toEnd "
             "FROM D_Gdmx g JOIN D_GZL w ON w.F_Code = g.dcode AND w.Year = :y AND w.Period >= :s AND w.Period <= :e "
             "WHERE g.IsBaseInfo = 0 AND g.Deled <> 1 [[AND g.Fixdataid = :c]] "
             "GROUP BY g.dcode, w.Period, g.Acode, g.wh_mc, g.P_mon, g.A_mon ORDER BY g.dcode, w.Period"),
         .description = QStringLiteral("the cumulative workloads of a range of periods"),
         .readOnly = true});
    // The checks before a change or an impairment of asset :id in period
    // :p of year :y: the life left, whether the period depreciated it, whether
    // it came in the period; the records of the kind :k from :p on in the
    // year, and the records of any kind after :p.
    c.statements.add(
        {.name = QStringLiteral("AssetChange.PeriodState"),
         .sql = QStringLiteral(
             "SELECT g.P_mon - g.A_mon AS lifeLeft, g.doGDBM, "
             "(SELECT COUNT(*) FROM D_detail z WHERE z.F_Code = g.dcode AND z.Year = :y AND z.Period = :p) AS depreciated, "
             "CASE WHEN g.isStart = 1 AND g.Period = :p THEN 1 ELSE 0 END AS added, "
             "(SELECT COUNT(*) FROM D_BG b WHERE b.F_code = g.dcode AND b.CHG_lx = :k AND b.period >= :p AND b.year = :y) AS sameKind, "
             "(SELECT COUNT(*) FROM D_BG b WHERE b.F_code = g.dcode AND b.period > :p) AS later "
             "FROM D_Gdmx g WHERE g.dcode = :id AND g.IsBaseInfo = 0"),
         .description = QStringLiteral("an asset's depreciation and change records around a period"),
         .readOnly = true});
}

} // namespace ledra::db
