#pragma once

#include <QtCore/QString>

// The business stores of consignment, fixed warehouse ids under which the
// posting engine keeps the goods with the partners: goods shipped before
// settlement, goods consigned out to customers, goods consigned in from
// suppliers. The stock windows, the openings and the ledger name a store
// by its mode: 1 consigned out, 4 shipped, 5 consigned in.
namespace ledra {

inline const QString kShippedStore = QStringLiteral("9999900001");
inline const QString kConsignedOutStore = QStringLiteral("9999900002");
inline const QString kConsignedInStore = QStringLiteral("9999900003");

// The store of a mode; empty for another mode.
inline QString consignmentStoreOfMode(qint64 mode)
{
    switch (mode) {
    case 1:
        return kConsignedOutStore;
    case 4:
        return kShippedStore;
    case 5:
        return kConsignedInStore;
    default:
        return {};
    }
}

} // namespace ledra
