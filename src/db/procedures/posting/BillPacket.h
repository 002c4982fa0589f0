#pragma once
// The bill packet records and their codec live with the client's share
// (common/bills); the posting code names them here.
#include "common/bills/BillPacket.h"

namespace ledra::db {
using bills::BillHead;
using bills::BillInfo;
using bills::BillPacket;
using bills::BillPacketError;
using bills::BillRow;
using bills::BillSerial;
using bills::decodeBillPacket;
} // namespace ledra::db
