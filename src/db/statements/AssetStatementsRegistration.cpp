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
    // The decrease window: the cards it may name, and one decrease record.
    c.statements.add({.name = QStringLiteral("AssetDecrease.Assets"),
                      .sql = QStringLiteral("SELECT dcode, Acode, wh_mc FROM D_Gdmx WHERE Deled = 0 ORDER BY Acode"),
                      .description = QStringLiteral("the asset cards on the books"),
                      .readOnly = true});
    c.statements.add({.name = QStringLiteral("AssetDecrease.Record"),
                      .sql = QStringLiteral(
                          "SELECT d.F_code, d.Acc_code, g.Acode, g.wh_mc, d.Date, d.Notes, d.A_minus, COALESCE(b.wh_mc, '') AS modeName "
                          "FROM D_Delte d JOIN D_Gdmx g ON g.dcode = d.F_code LEFT JOIN D_Base b ON b.trans_BH = d.A_minus "
                          "WHERE d.dcode = :id"),
                      .description = QStringLiteral("a decrease record with its asset and mode"),
                      .readOnly = true});
}

} // namespace ledra::db
