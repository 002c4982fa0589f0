#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// A warehouse of a warehouse group (Xb_ckzu / Xb_ckzumx) with its name.
struct GroupWarehouse {
    QString id, name;
};
constexpr int kMostGroupWarehouses = 20; // a group holds at most 20 warehouses

// The warehouses of a group (its id as text) in id order; false for a
// group that does not exist.
bool groupWarehouses(Connection& c, const QString& groupText, QList<GroupWarehouse>& out);

} // namespace ledra::db
