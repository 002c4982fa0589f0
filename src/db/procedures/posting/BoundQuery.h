#pragma once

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

} // namespace ledra::db
