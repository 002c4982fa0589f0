#pragma once

#include <QtCore/QString>

namespace ledra::db {

// The accounts a goods row posts to: those of its costing class
// (xb_sp_pro, named by gtion.GoodsProp); all empty for goods without one.
struct GoodsAccounts {
    QString stock;       // Pacid
    QString income;      // Iacid
    QString cost;        // Oacid: cost of sales, the counter account of issues
    QString difference;  // Cacid: cost differences, the counter account of receipts
    QString outsourcing; // Wacid: goods out for processing (163, 165, 168, 169)
};

} // namespace ledra::db
