// The layout of a bill type as the bill window loads it: the header fields
// with the number prefix, number format and grid flags, and the grid
// columns of both grids (tables J_Dj_style, J_Dj_head, J_Dj_col beside
// Xb_billstyle).
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::InOut;
using param::integer;
using param::text;

FieldInfo str(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size};
}
FieldInfo num(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer};
}

// "@nbillstyle": out "@DJ_head", "@DJBH_FORT" (Xb_billstyle) and "@SJZD"
// (J_Dj_style, "10000" for a type without one); one row per header field.
// A type without header rows answers no row (the window says so).
void headLayout(ProcedureCall& call)
{
    const qint64 billstyle = requiredInteger(call, u"@nbillstyle");
    SqlQuery type(call.connection(), QStringLiteral("SELECT DJ_head, DJBH_FORT FROM Xb_billstyle WHERE billstyle = :b"));
    type.bind(QStringLiteral("b"), billstyle).exec();
    const bool known = type.next();
    call.setValue(u"@DJ_head", known ? type.value(0).toString() : QString());
    call.setValue(u"@DJBH_FORT", known ? type.value(1).toString() : QString());
    SqlQuery flags(call.connection(), QStringLiteral("SELECT SJZD FROM J_Dj_style WHERE billstyle = :b"));
    flags.bind(QStringLiteral("b"), billstyle).exec();
    call.setValue(u"@SJZD", flags.next() ? flags.value(0).toString() : QStringLiteral("10000"));
    SqlQuery rows(call.connection(),
                  QStringLiteral("SELECT head_ord, dis_fsName, StringNo, Visible, Enabled, Readonly, Required, DataType, BtnVisible "
                                 "FROM J_Dj_head WHERE billstyle = :b ORDER BY head_ord"));
    rows.bind(QStringLiteral("b"), billstyle).exec();
    call.setResult(rows.fetchPacket({num("head_ord"), str("dis_fsName", 40), num("StringNo"), num("Visible"), num("Enabled"),
                                     num("Readonly"), num("Required"), num("DataType"), num("BtnVisible")}));
    call.setReturnValue(0);
}

// "@nbillstyle": one row per grid column of both grids, the main grid's
// (SJ_dq 0) first, each grid in display order. The caption shown is
// dis_fsname, or the text library's text StringNo when that is blank.
void columnLayout(ProcedureCall& call)
{
    const qint64 billstyle = requiredInteger(call, u"@nbillstyle");
    SqlQuery rows(
        call.connection(),
        QStringLiteral(
            "SELECT c.SJ_dq, c.columnno, CASE WHEN c.dis_fsname = '' AND c.stringno <> 0 THEN COALESCE(s.strings, '') ELSE c.dis_fsname END, "
            "c.stringno, c.visible, c.enabled, c.readonly, c.required, c.ZD_mc, c.Col_mc, c.col_ord "
            "FROM J_Dj_col c LEFT JOIN B_Strlb s ON s.Version = 1 AND s.stringno = c.stringno "
            "WHERE c.billstyle = :b ORDER BY c.SJ_dq, c.col_ord, c.columnno"));
    rows.bind(QStringLiteral("b"), billstyle).exec();
    call.setResult(rows.fetchPacket({num("SJ_dq"), num("ColumnNo"), str("dis_fsname", 40), num("StringNo"), num("Visible"), num("Enabled"),
                                     num("Readonly"), num("Required"), str("ZD_mc", 40), str("Col_mc", 40), num("col_ord")}));
    call.setReturnValue(0);
}

// "@nbillstyle1", "@nbillstyle2", "@nColNo", "@nSJ_dq": 0 when the two
// bill types show column @nColNo of grid @nSJ_dq alike (both shown, or
// both hidden or without it), -1 when one shows it and the other does not.
void sameColumnShown(ProcedureCall& call)
{
    auto shown = [&](qint64 billstyle) {
        SqlQuery q(call.connection(), QStringLiteral("SELECT visible FROM J_Dj_col WHERE billstyle = :b AND SJ_dq = :g AND columnno = :c"));
        q.bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("g"), call.integer(u"@nSJ_dq"))
            .bind(QStringLiteral("c"), requiredInteger(call, u"@nColNo"))
            .exec();
        return q.next() && q.value(0).toInt() != 0;
    };
    call.setReturnValue(shown(requiredInteger(call, u"@nbillstyle1")) == shown(requiredInteger(call, u"@nbillstyle2")) ? 0 : -1);
}

} // namespace

void registerBillLayout(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("suc_xt_billstyleheadpz;1"),
                      .params = {integer("@nbillstyle"), text("@SJZD", 5, InOut), text("@DJBH_FORT", 200, InOut),
                                 text("@DJ_head", 20, InOut), integer("@version")},
                      .body = headLayout,
                      .description = QStringLiteral("the header fields, number prefix and format and grid flags of a bill type"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("suc_xt_billstylecolpz;1"),
                      .params = {integer("@nbillstyle"), integer("@Version")},
                      .body = columnLayout,
                      .description = QStringLiteral("the grid columns of both grids of a bill type"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("Suc_BJ_djgs;1"),
                      .params = {integer("@nbillstyle1"), integer("@nbillstyle2"), integer("@nColNo"), integer("@nSJ_dq")},
                      .body = sameColumnShown,
                      .description = QStringLiteral("whether two bill types show a grid column alike"),
                      .readOnly = true});
}

} // namespace ledra::db
