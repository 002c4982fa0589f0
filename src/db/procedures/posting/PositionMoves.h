#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// One move of a partner's position in a virtual store (goods shipped to a
// customer, consigned out, consigned in) with its bill, goods and partner:
// quantity and cost as moved, the amount at price (the row's tax-included
// amount in the move's direction, its share when the row moved several
// layers; a value move its amount).
struct PositionMove {
    qint64 dcode = 0;
    int billstyle = 0;
    QString date, redZ, redNdx, scid, dcid, goodsCode, goodsName, unit, partnerName, number, billName;
    Decimal qty{0, Decimal::kQuantityScale}, amount{0, Decimal::kMoneyScale}, cost{0, Decimal::kMoneyScale};
    // A settlement (24, 26, 28) takes from the position; every other move
    // (the delivery, its return, a price adjustment) is the consigned part.
    bool settles() const { return billstyle == 24 || billstyle == 26 || billstyle == 28; }
};

// The moves of the positions of one virtual store, of the goods and
// partners under the id prefixes given ('' all), dated from `from` ('' the
// first) to `to`, in posting order.
QList<PositionMove> positionMoves(Connection& c, const QString& store, const QString& goods, const QString& partner, const QString& from,
                                  const QString& to);

// A partner's opening position of a goods in a virtual store (the opening
// stock of the store): its quantity, cost and amount at price, under every
// cost method.
struct PositionOpening {
    QString scid, dcid;
    Decimal qty{0, Decimal::kQuantityScale}, amount{0, Decimal::kMoneyScale}, cost{0, Decimal::kMoneyScale};
};
QList<PositionOpening> positionOpenings(Connection& c, const QString& store, const QString& goods, const QString& partner);

} // namespace ledra::db
