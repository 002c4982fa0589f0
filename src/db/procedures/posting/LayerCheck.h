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

// The bills replayed under cost layers (modes 1-3): from the layers of the
// openings, every posted bill in posting order through the layer costing
// (its batch and expiry as its moves name them, the layers of the row it
// names taken from the replay, a reversal mirroring its original's replayed
// moves), and what it gives against what is stored: each move's quantity
// and cost by (bill, LineNo), each goods row's cost, each layer's stock and
// value by its key. Differences are reported only: which layer a bill
// should have taken is no value the repair can write back.
struct PostedBills;
void replayLayers(Connection& c, int mode, const PostedBills& posted, DataPacket& differences);

// Physical stock (every cost mode): each sw_kc row its opening plus its moves.
void checkPhysicalStock(Connection& c, bool repair, DataPacket& differences);

} // namespace ledra::db
