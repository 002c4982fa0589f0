#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::db {

class Connection;

// One level of the goods tree as the opening lists show it: the goods and
// classes directly under a class ("00000" or empty: the top), and which of
// them a goods lies under, so that sums over goods add up per row.
class GoodsLevel {
public:
    struct Row {
        QString id;
        int child = 0;
        int cbsf = 0, hzPz = 0, xlhPz = 0;
        QVariantList base; // ACode, wh_mc, GG, Type, Area, Unit_mc1, Unit_mc2, Unit_pec1 (a Decimal)
    };

    GoodsLevel(Connection& c, const QString& parent);

    QList<Row>& rows() { return m_rows; }
    // The id prefix every goods of the level begins with ('' at the top).
    const QString& under() const { return m_under; }
    // The row the goods is or lies under; -1 when none.
    int rowOf(const QString& scid) const;

private:
    QString m_under;
    QList<Row> m_rows;
    QMap<QString, int> m_byId;
};

// The parent given by a list window: empty and "00000" are the top.
QString treeParent(const QString& text);

} // namespace ledra::db
