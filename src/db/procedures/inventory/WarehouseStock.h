#pragma once

#include <QtCore/QString>

namespace ledra::db {

class Connection;
class ProcedureCall;

// Whether the goods is a goods record without children (a stopped one only
// when `stoppedToo`) and the store a real store without children.
bool isGoodsInRealStore(Connection& c, const QString& goods, const QString& store, bool stoppedToo = false);

// "Suc_BB_KC_swkccx" in its modes of the warehouse stock window ("@cMode"
// Q one level of the goods tree with its warehouse quantity, "@lMode" 0 the
// opening stock Qsw_kc, 1 the maintained stock sw_kc; M one goods' opening
// quantity without batch set to "@dQty"; A every opening quantity taken from
// the book openings). M and A change the openings only while warehouse
// stock is not in use.
void warehouseStockCall(ProcedureCall& call);

} // namespace ledra::db
