#include "db/procedures/posting/YearEnd.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/TradeOpenings.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db {

int tradeYearEndCheck(Connection& c)
{
    const int period = leadingInteger(readSysValue(c, QStringLiteral("JxcPeriod"), SysValueSide::Trade));
    const bool carried = readSysValue(c, QStringLiteral("EndState"), SysValueSide::Trade).trimmed().compare(u"in", Qt::CaseInsensitive)
        == 0;
    return period == 12 && carried ? 0 : 165;
}

void takeClosingAsOpenings(Connection& c)
{
    for (const char* table : {"qsckgoods", "qsckgoods_ph", "qxb_xlhno", "Qsw_kc_xlh", "Qsw_kc"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
    // In layer order, so that the oldest layer stays the oldest.
    c.execute(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, Qty, Price, Total) "
                             "SELECT scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, qty, price, total FROM sckgoods "
                             "WHERE qty <> 0 OR total <> 0 ORDER BY ID"));
    c.execute(QStringLiteral("INSERT INTO qxb_xlhno (scid, ccid, xlh_no) SELECT scid, ccid, xlh_no FROM xb_xlhno ORDER BY ID"));
    // The shipped goods at cost are the shipped positions' value.
    c.execute(QStringLiteral(
        "UPDATE ction SET SKTotal00 = SKTOTAL, FkTotal00 = FKTOTAL, FC_SPJ00 = FC_SPJ, WTJS = WTTOTAL, TTJS = TTTOTAL, "
        "FC_SP00 = COALESCE((SELECT SUM(s.total) FROM sckgoods s WHERE s.ccid = '9999900001' AND s.dcid = ction.dataid), 0)"));
    // Warehouse stock: the physical rows and their serials are their own
    // opening (the new year's rebuild starts the warehouse stock from it);
    // their moves go with the bills.
    c.execute(QStringLiteral(
        "INSERT INTO Qsw_kc (scid, ccid, SP_PH, SC_RQ, Qty) SELECT scid, ccid, SP_PH, SC_RQ, Qty FROM sw_kc ORDER BY swkcid"));
    c.execute(QStringLiteral(
        "INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) SELECT o.swkcid, x.scid, x.XULIE FROM sw_kc_xlh x JOIN sw_kc k ON k.swkcid = x.swkcid "
        "JOIN Qsw_kc o ON o.scid = k.scid AND o.ccid = k.ccid AND o.SP_PH = k.SP_PH AND o.SC_RQ = k.SC_RQ ORDER BY x.ID"));
    c.execute(QStringLiteral("DELETE FROM sw_mx"));
    c.execute(QStringLiteral("DELETE FROM sw_qm"));
}

void startTradeYear(Connection& c)
{
    RebuildChoices keep;
    keep.keepLastPrices = true;
    rebuildSystem(c, keep);
}

} // namespace ledra::db
