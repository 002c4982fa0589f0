#pragma once

#include "db/catalogue/ProcedureCatalogue.h"

#include "common/numeric/Decimal.h"

#include <QtCore/QMap>
#include <QtCore/QString>

namespace ledra::db {

class BoundQuery;
class Connection;

// "@cMode" 'I' purchase orders (bill type 150) or 'S' sales orders (151).
int orderStyle(const ProcedureCall& call);
// Whether the call reads purchase orders, whose amounts are what the goods cost.
bool readsPurchaseOrders(const ProcedureCall& call);
// A date condition as "yyyy-mm-dd", empty when none was sent.
QString dateCondition(const ProcedureCall& call, QStringView name);

// The conditions on stored order rows that the order readers share: the
// side, the order date from and to, and the partner, goods, department,
// employee and warehouse (each with those under it; "00000" or empty:
// all). The partner, employee and department are the order's, the goods
// the row's, the warehouse the row's or else the order's.
struct OrderRowConditions {
    int style = 0;
    QString begin, end, partner, goods, department, employee, warehouse;

    // Read from the call; `departmentParam` names the department's
    // parameter, `warehouseParam` the warehouse's (null: none).
    static OrderRowConditions of(const ProcedureCall& call, QStringView departmentParam, QStringView warehouseParam);
    // The condition over sd_leadorder h and cddraftorder d, and its values.
    static QString sql();
    void bind(BoundQuery& q) const;
};

// The SQL of an order row's warehouse over h and d: its own, else the order's.
QString orderRowStore();

// The statement of the order rows matching OrderRowConditions::sql(), with
// the names of their partner, goods, employee and warehouse, in the order
// given; its columns are OrderRowColumn.
QString orderRowsWithNames(const QString& orderBy);
enum OrderRowColumn {
    ocDate,
    ocNumber,
    ocPartnerName,
    ocGoodsName,
    ocEmployeeName,
    ocStoreName,
    ocSummary,
    ocRowNote,
    ocGG,
    ocType,
    ocArea,
    ocUnit,
    ocDcode,
    ocQty,
    ocToQty,
    ocTotal,
    ocGoods,
    ocPartner,
    ocEmployee,
    ocTaxedTotal
};

// The open quantities per goods of the purchase and the sales orders dated
// from begin to end (empty: no bound) that are neither completed nor
// stopped, of the rows in the warehouse (or class; empty: all).
struct OpenOrders {
    Decimal purchase{0, Decimal::kQuantityScale}, sales{0, Decimal::kQuantityScale};
};
QMap<QString, OpenOrders> openOrdersByGoods(Connection& c, const QString& begin, const QString& end, const QString& store);

} // namespace ledra::db
