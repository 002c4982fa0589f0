#pragma once

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// What stands in the way of opening the books, as the opening window asks it
// ("Suc_qc_bj1"): a text of 8 characters, character k "1" when check k failed:
// 1 opening stock with a cost of 0; 2 opening consignment positions with a
// cost of 0; 3 the opening stock against its accounts; 4 the fixed assets'
// cost, 5 their depreciation against their accounts; 6 the goods shipped,
// consigned out or in against theirs; 7 the receivables; 8 the payables.
QString openingFlags(Connection& c);

// The serials of serial goods against their stock ("Suc_xuelietokc"): of the
// opening book stock (qsckgoods with qxb_xlhno) or of the opening warehouse
// stock (Qsw_kc with Qsw_kc_xlh). The first goods and store (in id order) that
// do not hold one serial per unit: 2160 fewer serials than units, 2161 more;
// 0 when every one does.
namespace openingcheck {
constexpr int kFewerSerials = 2160, kMoreSerials = 2161;
// "xt_kzbegin" 1 refuses: zero-cost opening stock, zero-cost consignment
// positions (both only under another cost mode than the moving average),
// serial goods whose serials do not make up their stock (option 64).
constexpr int kZeroCostStock = 7, kZeroCostConsignment = 8, kSerialsDiffer = 10;
} // namespace openingcheck
struct SerialMismatch {
    int code = 0;
    QString scid, ccid;
};
SerialMismatch serialMismatch(Connection& c, bool warehouseStock);

// The refusal of opening the books the checks above make on the server
// (openingcheck's codes), 0 when none.
int openingRefusal(Connection& c);

} // namespace ledra::db
