#pragma once

// Who made an exchange package and for whom. Every account set has an
// exchange identity of its own (made at its first exchange); a package
// carries the maker's identity and, for a store's package, the head office
// it was made for. A receiver accepts only packages made for it: a store
// the packages of its head office, the head office a registered store's
// packages from that store. The first package of a store (or from a head
// office) makes the link; later packages from anyone else are refused.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

namespace exchange {

// The package entry that holds the identity (a name no table file takes).
inline constexpr char kIdentityFile[] = "SENDER.ID";

// The identity of a package this account set makes in an export direction
// (it writes the set's own identity when it has none yet).
QByteArray packageIdentity(Connection& c, int direction);

// What a checked package names, to record once it is loaded.
struct PackageSender {
    QString setId;
    QString storeWarehouse; // the head office: the registered store it was loaded for
};

// Refuses (DbError) a package of an import direction not made for this
// account set (or, at the head office, not by the store of that warehouse);
// identity is the package's kIdentityFile entry, null when it has none.
PackageSender checkPackageIdentity(Connection& c, int direction, const QString& storeWarehouse, const QByteArray* identity);

// Records the link a checked package made, in the load's transaction.
void recordPackageSender(Connection& c, int direction, const PackageSender& sender);

} // namespace exchange
} // namespace ledra::db
