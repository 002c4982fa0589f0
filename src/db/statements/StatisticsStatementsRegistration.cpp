// Statements of the sales and purchase trends: every posted goods row of
// the sales (or purchases) under the chosen customer (supplier), goods,
// department, store and employee (each an id prefix, left out when not
// given), with the amounts as sold (or bought), and the period calendar.
// The windows sum them per period and day themselves.
#include "db/catalogue/Catalogues.h"

namespace ledra::db {

namespace {

QString trendRows(const char* view, bool negate)
{
    const QString sign = negate ? QStringLiteral("-") : QString();
    auto amount = [&](const char* column) {
        return QStringLiteral("CAST(%1S.%2 AS DOUBLE PRECISION) / 10000.0 AS %2").arg(sign, QLatin1StringView(column));
    };
    return QStringLiteral("SELECT D.dcode, %1, %2, %3, %4, D.Number AS NUMBER, S.period AS Period, S.date AS Date, S.dcode AS dCode, "
                          "D.Red_Z, D.RED_ndx AS Red_ndx FROM %5 S JOIN sd_lead D ON S.dcode = D.dcode WHERE D.Draft = 2 AND S.scid <> '' "
                          "[[AND substr(S.dcid, 1, length(:partner)) = :partner2]] [[AND substr(S.scid, 1, length(:goods)) = :goods2]] "
                          "[[AND substr(D.proctid, 1, length(:department)) = :department2]] "
                          "[[AND substr(S.ccid, 1, length(:store)) = :store2]] [[AND substr(S.zcid, 1, length(:employee)) = :employee2]] "
                          "ORDER BY S.period, S.date, S.dcode, S.dj_jlid")
        .arg(amount("agitotal"), amount("hs_total"), amount("cj_total"), amount("cbtotal"), QLatin1StringView(view));
}

} // namespace

void registerStatisticsStatements(Catalogues& c)
{
    c.statements.add({.name = QStringLiteral("SaleTrend.Rows"),
                      .sql = trendRows("sd_sale", true),
                      .description = QStringLiteral("the posted sales rows under a customer, goods, department, store and employee, "
                                                    "as sold, in period and date order"),
                      .readOnly = true,
                      .costColumns = {QStringLiteral("cbtotal")}});
    c.statements.add(
        {.name = QStringLiteral("PurchaseTrend.Rows"),
         .sql = trendRows("sd_buy", false),
         .description = QStringLiteral("the posted purchase rows under a supplier, goods, department, store and employee, "
                                       "as bought, in period and date order"),
         .readOnly = true,
         // What goods cost is cost.
         .costColumns = {QStringLiteral("agitotal"), QStringLiteral("hs_total"), QStringLiteral("cj_total"), QStringLiteral("cbtotal")}});
    c.statements.add({.name = QStringLiteral("Trend.Calendar"),
                      .sql = QStringLiteral("SELECT period, StartDate, EndDate FROM B_Month_jc ORDER BY period"),
                      .description = QStringLiteral("the periods of the year with their first and last date"),
                      .readOnly = true});
}

} // namespace ledra::db
