// Statements of the bill column set-up (单据格式配置): the bill types of its
// tree, the main-grid columns of a type, and switching and renaming a
// column. The changes need the window's function.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {
namespace {

constexpr int kBillColumnsRight = 3097;

} // namespace

void registerBillColumnStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("BillColumns.Types"),
                      .sql = QStringLiteral("SELECT dataid, billstyle, Name FROM Xb_billstyle WHERE Deled = 0 AND billstyle > 0"
                                            " AND billstyle < 1000 AND child = 0 AND billstyle NOT IN (46, 47, 48, 49, 23, 24, 29, 52)"
                                            " AND version IN ('em', 'e') ORDER BY dataid"),
                      .description = QStringLiteral("the bill types whose columns the column set-up lists"),
                      .readOnly = true});
    // The caption shown: the text library's where the column names one,
    // else the caption given by a rename, else the column's own.
    c.statements.add(
        {.name = QStringLiteral("BillColumns.OfType"),
         .sql = QStringLiteral("SELECT CASE WHEN c.stringno <> 0 AND s.strings IS NOT NULL THEN s.strings"
                               " WHEN c.dis_fsname <> '' THEN c.dis_fsname ELSE c.ZD_mc END AS ZD_mc,"
                               " c.visible AS Visible, c.canset, c.zu_no, c.columnno, c.SJ_dq"
                               " FROM J_Dj_col c LEFT JOIN B_Strlb s ON s.Version = 1 AND s.stringno = c.stringno"
                               " WHERE c.billstyle = :billstyle AND c.SJ_dq = 0 AND c.display = 1 ORDER BY c.col_ord, c.columnno"),
         .description = QStringLiteral("the listed main-grid columns of a bill type with their captions"),
         .readOnly = true});
    // 11 keeps the column of its other grids; every other type switches every row of the column.
    c.statements.add({.name = QStringLiteral("BillColumns.SetVisible"),
                      .sql = QStringLiteral("UPDATE J_Dj_col SET visible = :visible WHERE billstyle = :billstyle AND columnno = :columnno"
                                            " AND (SJ_dq = 0 OR billstyle <> 11)"),
                      .description = QStringLiteral("shows or hides a column of a bill type"),
                      .readOnly = false,
                      .functionRight = kBillColumnsRight});
    // 16 and 49 rename the column in both grids; every other type only in the main grid.
    c.statements.add(
        {.name = QStringLiteral("BillColumns.Rename"),
         .sql = QStringLiteral("UPDATE J_Dj_col SET dis_fsname = :caption WHERE billstyle = :billstyle AND columnno = :columnno"
                               " AND (SJ_dq = 0 OR billstyle IN (16, 49))"),
         .description = QStringLiteral("gives a column of a bill type the caption the bill shows"),
         .readOnly = false,
         .functionRight = kBillColumnsRight});
}

} // namespace ledra::db
