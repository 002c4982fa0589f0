#pragma once

namespace ledra::db {

class Connection;

namespace physicalcode {
constexpr int kOpeningSerialsDiffer = 10; // an opening row's serials do not make up its quantity
} // namespace physicalcode

// The warehouse start: the physical stock and its serials from their
// openings (Qsw_kc, Qsw_kc_xlh); 10 when, with option 65, an opening row
// of serial goods does not list one serial per unit (nothing changes).
int openPhysicalStock(Connection& c);
// Back before the warehouse start: no physical stock, no snapshot of it.
void closePhysicalStock(Connection& c);

} // namespace ledra::db
