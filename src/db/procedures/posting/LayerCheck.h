#pragma once

#include "common/data/DataPacket.h"

namespace ledra::db {

class Connection;

// The stock part of the balance check under cost layers (modes 1-3), where
// costs are not replayed (each outgoing row named its layers): every layer
// is its opening plus its moves, every pool the sum of its layers in the
// real warehouses, no layer below zero or holding value without stock,
// every goods row's cost the sum of its moves, and (option 64) the serials
// in book stock as many as the stock of their goods and store. Differences
// are appended as (table, key, stored, computed); repair writes layers and
// pools from the moves.
void checkLayers(Connection& c, bool repair, DataPacket& differences);

// Physical stock (every cost mode): each sw_kc row its opening plus its moves.
void checkPhysicalStock(Connection& c, bool repair, DataPacket& differences);

} // namespace ledra::db
