#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The detail ledger's rows of goods in stores: every stock move (`kc_mx`,
// book stock) or physical move (`sw_mx`) of the goods under `goods` in the
// stores under `store` (a leaf by equality, a class by prefix; no store:
// the real stores) dated inside the range, in posting order, with its
// bill: aQTY in, bQTY and dQTY out, QTY the move, TOTAL the cost move,
// PRICE the cost price and agiPRICE the row's price (book stock only).
DataPacket goodsMoves(Connection& c, bool physical, const QString& goods, const QString& store, const QString& from, const QString& to);

} // namespace ledra::db
