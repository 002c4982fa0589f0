#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// Names of base records and bill types as the statistics' rows show them,
// each looked up once per call.
class RecordNames {
public:
    explicit RecordNames(Connection& c)
        : m_c(c)
    {
    }
    // The full name (wh_mc) of a record of a base table (a code constant:
    // "ction", "etion", "department", "stion", "gtion").
    QString name(const char* table, const QString& id);
    // The goods' first unit's name.
    QString unit(const QString& goods);
    // The bill type's name.
    QString billType(int billstyle);
    // A goods' code, name, size (规格), model, origin, first unit and brand id.
    struct Goods {
        QString code, name, spec, model, origin, unit, brand;
    };
    const Goods& goods(const QString& id);

private:
    QString look(const QString& key, const QString& sql, const QVariant& id);
    Connection& m_c;
    QHash<QString, QString> m_names;
    QHash<QString, Goods> m_goods;
};

} // namespace ledra::db
