#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// One stock move (`kc_mx`, book stock) or physical move (`sw_mx`) of a
// bill with the bill's heading: Qty the move (in positive), Cost its
// cost move and agiPrice the row's price (book stock only; raw values at
// the quantity and money scales).
struct PostedStockMove {
    int period = 0;
    qint64 dcode = 0;
    int billstyle = 0;
    QString redZ, redNdx, date, number, summary, goodsName;
    qint64 qty = 0, cost = 0, agiPrice = 0;
};

// The moves of the goods under `goods` in the stores under `store` (a
// leaf by equality, a class by prefix; no store: the real stores) dated
// inside the range, in posting order. The range's periods bound the read,
// so the goods' index finds only the range's moves.
QList<PostedStockMove> stockMoves(Connection& c, bool physical, const QString& goods, const QString& store, const QString& from,
                                  const QString& to);

// The detail ledger's rows of goods in stores: every stock move (`kc_mx`,
// book stock) or physical move (`sw_mx`) of the goods under `goods` in the
// stores under `store` (a leaf by equality, a class by prefix; no store:
// the real stores) dated inside the range, in posting order, with its
// bill: aQTY in, bQTY and dQTY out, QTY the move, TOTAL the cost move,
// PRICE the cost price and agiPRICE the row's price (book stock only).
DataPacket goodsMoves(Connection& c, bool physical, const QString& goods, const QString& store, const QString& from, const QString& to);

// The purchase (I: 34 and its returns 6) or sales (S: 11 and its returns
// 45) detail list: the goods rows of the posted bills of the type (0 both
// of the family) dated inside the range, of the goods, partner, store and
// employee under the ids given, in date order, as bought or sold (a
// return negative): QTY (UQTY, IQTY the same), HS_PRICE, cj_TOTAL with
// tax, TOTAL without, with the bill type's name in MEMO. `giftsOnly`
// (sales): the goods given away with the sales (11) instead, their rows of
// usedtype 5 (no amount), a reversed sale and its reversal left out, as
// the sales gift statistics count them.
DataPacket tradeRows(Connection& c, bool purchases, int billstyle, const QHash<QString, QString>& ids, const QString& from,
                     const QString& to, bool giftsOnly = false);

} // namespace ledra::db
