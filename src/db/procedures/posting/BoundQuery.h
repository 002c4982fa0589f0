#pragma once

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {

// A statement whose text values bind as texts even when they are null
// QStrings: every text column of the bill and stock tables is NOT NULL ''.
class BoundQuery : public SqlQuery {
public:
    using SqlQuery::SqlQuery;
    BoundQuery& bind(const QString& name, const QString& v)
    {
        SqlQuery::bind(name, v.isNull() ? QStringLiteral("") : v);
        return *this;
    }
    template<typename T>
    BoundQuery& bind(const QString& name, const T& v)
    {
        SqlQuery::bind(name, QVariant::fromValue(v));
        return *this;
    }
    BoundQuery& exec()
    {
        SqlQuery::exec();
        return *this;
    }
};

// An INSERT of one row that answers the key its row got. SQLite answers a
// RETURNING clause through a statement journal that every such insert
// allocates and frees again, so there the key comes from the connection's
// last row id; elsewhere RETURNING answers it in the same round trip.
class InsertQuery {
public:
    // insert: the statement without RETURNING; key: the column to answer.
    InsertQuery(Connection& c, const QString& insert, const QString& key)
        : m_c(c), m_returning(c.kind() != EngineKind::Sqlite),
          m_query(c, m_returning ? insert + QStringLiteral(" RETURNING ") + key : insert)
    {
    }
    BoundQuery& query() { return m_query; }
    // Runs the insert; the new row's key (0 when nothing was inserted).
    qint64 run()
    {
        m_query.exec();
        if (m_returning)
            return m_query.next() ? m_query.value(0).toLongLong() : 0;
        if (m_query.rowsAffected() <= 0)
            return 0;
        SqlQuery id(m_c, QStringLiteral("SELECT last_insert_rowid()"));
        return id.exec().scalar().toLongLong();
    }

private:
    Connection& m_c;
    bool m_returning;
    BoundQuery m_query;
};

} // namespace ledra::db
