#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace ledra::db {

class Connection;

// The records of one base tree a summary reads: its table and the columns
// answered for each record (before its id and child count). Both are the
// code's own constants, never a caller's text.
struct TreeColumns {
    QString table;
    QStringList columns;
};

// Figures summed per record id of a base tree (a goods, partner, employee,
// ...), then answered for one level of the tree (each record summing the
// ids under it) or for the records without children under a class.
class TreeTotals {
public:
    explicit TreeTotals(int width)
        : m_width(width)
    {
    }
    int width() const { return m_width; }
    // Adds the figures of a row booked on id (a record without children).
    void add(const QString& id, const QList<Decimal>& values);

    struct Row {
        QVariantList record; // the TreeColumns' columns
        QString id;
        int child = 0;
        QList<Decimal> values;
        bool any = false; // some row was booked under it
    };
    // The records directly under `parent` (the top level for "" or the
    // root "00000"), in id order; with `withEmpty` false only those with a
    // booked row under them.
    QList<Row> level(Connection& c, const TreeColumns& kind, const QString& parent, bool withEmpty) const;
    // The records without children under the class `under` (all for "" or
    // "00000"), in id order, likewise.
    QList<Row> leaves(Connection& c, const TreeColumns& kind, const QString& under, bool withEmpty) const;

private:
    QList<Row> rows(Connection& c, const TreeColumns& kind, const QString& where, const QString& key, bool withEmpty, bool prefixes) const;
    int m_width;
    QMap<QString, QList<Decimal>> m_byId;
};

// The goods tree with the columns the stock and order summaries answer:
// ACode, wh_mc, GG, Type, Area, unit_mc1, Unit_pec1.
const TreeColumns& goodsTreeColumns();

// A tree id condition as the summaries send it: empty for none or the root
// "00000" (every record).
QString treeCondition(const QString& id);

} // namespace ledra::db
