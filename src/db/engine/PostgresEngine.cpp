#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace ledra::db {
namespace {

class PostgresEngine final : public Engine {
public:
    explicit PostgresEngine(const EngineSettings& s) : Engine(s) {}

    std::unique_ptr<Connection> connect(const QString& database) const override
    {
        if (isMasterName(database))
            return open(QStringLiteral("master"), settings().masterDatabase);
        if (!isValidDatabaseName(database) || !accountSetExists(database))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(database));
        auto c = open(database, physicalName(database));
        QSqlQuery q(c->database());
        if (!q.exec(QStringLiteral("SELECT to_regclass('sysdata') IS NOT NULL")) || !q.next() || !q.value(0).toBool())
            throw DbError(QStringLiteral("数据库 '%1' 不是账套数据库。").arg(database));
        return c;
    }

    bool accountSetExists(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            return false;
        auto master = connect(QStringLiteral("master"));
        QSqlQuery q(master->database());
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :name"));
        q.bindValue(QStringLiteral(":name"), physicalName(name));
        if (!q.exec())
            throw DbError(q.lastError().text());
        return q.next();
    }

    void createAccountSet(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            throw DbError(QStringLiteral("账套数据库名 '%1' 不合法。").arg(name));
        if (accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 已经存在。").arg(name));
        {
            auto master = connect(QStringLiteral("master"));
            // The name was checked to be a plain identifier above.
            master->execute(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(physicalName(name)));
        }
        try {
            auto c = open(name, physicalName(name));
            applyAccountSetSchema(*c);
        } catch (...) {
            dropAccountSet(name);
            throw;
        }
    }

    void dropAccountSet(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            return;
        auto master = connect(QStringLiteral("master"));
        master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(physicalName(name)));
    }

protected:
    QSqlDatabase openDatabase(const QString& physical, const QString& connectionName) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(settings().host);
        db.setPort(settings().port);
        db.setDatabaseName(physical);
        if (!settings().integratedSecurity) {
            db.setUserName(settings().login);
            if (!settings().password.isEmpty())
                db.setPassword(settings().password);
        }
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
        db.open();
        return db;
    }

    void configure(Connection& c) const override
    {
        c.execute(QStringLiteral("SET client_min_messages = warning"));
    }

    void applyTimeout(Connection& c, int seconds) const override
    {
        c.execute(QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
    }
};

} // namespace

std::unique_ptr<Engine> createPostgresEngine(const EngineSettings& settings)
{
    return std::make_unique<PostgresEngine>(settings);
}

} // namespace ledra::db
