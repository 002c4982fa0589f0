/*
 * Turns the one-letter mode parameter of a call into the fixed tree description to total by, or
 * throws a DbError naming the procedure, parameter and value.
 */
#include "db/procedures/statistics/StatisticsTrees.h"

#include "db/catalogue/ProcedureCatalogue.h"
#include "db/engine/DbError.h"

namespace ledra::db {

const StatisticsTree& statisticsTree(const ProcedureCall& call, QStringView modeParam)
{
    // Static, because the function returns a reference into this table.
    static const StatisticsTree trees[] = {
        {'B', {QStringLiteral("ction"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}}, u"@szdcid", 0},
        {'E', {QStringLiteral("etion"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}}, u"@szzcid", 1},
        {'D', {QStringLiteral("department"), {QStringLiteral("ACode"), QStringLiteral("wh_mc")}}, u"@szDdataid", 2},
    };
    const QString letter = call.text(modeParam).trimmed().toUpper();
    // The size test comes before at(0), so empty text reaches the throw.
    for (const StatisticsTree& t : trees)
        if (letter.size() == 1 && letter.at(0) == QLatin1Char(t.letter))
            return t;
    throw DbError(QStringLiteral("过程 %1 不认识参数 %2 的值 '%3'。").arg(call.definition().name, modeParam, letter));
}

} // namespace ledra::db
