/*
 * Gives the server tests their tools: starting server processes, opening client sessions, editing
 * the account set's database behind the server's back, and building or reading call arguments. A
 * typical test starts a server, seeds rows through AccountSetDb on its own database connection,
 * then opens a session and calls procedures over the protocol. OpenProc and AS_GetRecords form one
 * exchange on the same connection, and the remaining helpers unpack what such calls return.
 */
#include "ServerSession.h"

#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"
#include "db/procedures/system/SysValues.h"

#include <stdexcept>

namespace ledra::test {

std::unique_ptr<ServerProcess> startServer(TestEngine engine, const QString& extraConfig)
{
    // The password line ends with a newline, so extraConfig begins on a line of its own and may
    // hold several "Key=value" lines.
    return std::make_unique<ServerProcess>(
        ServerProcess::Options{engine, false, QStringLiteral("ManagerInitialPassword=%1\n").arg(kManagerPassword) + extraConfig});
}

std::unique_ptr<ServerProcess> startSecondServer(const ServerProcess& first)
{
    ServerProcess::Options options{TestEngine::Postgres, false, QStringLiteral("ManagerInitialPassword=%1\n").arg(kManagerPassword)};
    // Sharing the account set is what makes both processes work on the same data; the engine is
    // fixed to PostgreSQL, so the first server must run on it too.
    options.accountSet = first.accountSet();
    return std::make_unique<ServerProcess>(options);
}

std::unique_ptr<ServerConnection> openSession(const ServerProcess& server, const QString& op, const QString& password)
{
    auto c = server.connectToAccountSet();
    // With an empty op no log-in is sent and the session stays unauthenticated. A result other
    // than boolean true throws here, so a test does not run on with a refused session.
    if (!op.isEmpty() && c->call(u"Login", {op, password}).result != QVariant(true))
        throw std::runtime_error("log-in refused");
    return c;
}

// The engine is declared before the connection, so it is created first and destroyed last; the
// connection is made from it.
AccountSetDb::AccountSetDb(const ServerProcess& server, TestEngine engine)
    : m_engine(db::Engine::create(engineSettings(engine, server.folder() + QStringLiteral("/databases"))))
    , m_connection(m_engine->connect(server.accountSet()))
{
}

void AccountSetDb::exec(const QString& sql, const QVariantList& values)
{
    db::SqlQuery q(*m_connection, sql);
    // Values bind by position: values[0] goes to :p1, values[1] to :p2, so the SQL must number its
    // placeholders from 1.
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
    q.exec();
}

void AccountSetDb::setSysValue(const QString& name, const QString& value)
{
    db::writeSysValue(*m_connection, name, value, db::SysValueSide::Trade);
}

QVariant AccountSetDb::scalar(const QString& sql, const QVariantList& values)
{
    db::SqlQuery q(*m_connection, sql);
    for (int i = 0; i < values.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
    q.exec();
    return q.scalar();
}

void AccountSetDb::addOperator(const QString& id, const QString& code, const QString& name, const QString& password, bool manager)
{
    // Both rows carry the same id, which ties the employee to the password and manager flag.
    exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, :p2, :p3)"), {id, code, name});
    exec(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:p1, :p2, :p3)"),
         {id, manager ? 1 : 0, db::hashPassword(password, 1000)});
}

void AccountSetDb::grant(const QString& op, int function, const QString& limitPower)
{
    // Each grant makes a group of its own: the first call uses 100, the next 101. The counter
    // belongs to this object, so grants for one account set should go through one AccountSetDb.
    const int group = m_nextGroup++;
    exec(QStringLiteral("INSERT INTO \"group\" (ID, zu_Name) VALUES (:p1, :p2)"), {group, QStringLiteral("组%1").arg(group)});
    exec(QStringLiteral("INSERT INTO xt_yhtozu (operid, ZU_id) VALUES (:p1, :p2)"), {op, group});
    exec(QStringLiteral("INSERT INTO B_yhpz (zcid, limitno, limitpower, zu_id) VALUES ('', :p1, :p2, :p3)"), {function, limitPower, group});
}

QVariant pairs(std::initializer_list<std::pair<QString, QVariant>> items)
{
    QVariantList out;
    // The inner QVariant keeps the pair nested. Appending a bare QVariantList would splice its
    // items in, giving [name, value] instead of [[name, value]].
    for (const auto& [name, value] : items)
        out.append(QVariant(QVariantList{name, value}));
    return out;
}

QVariant element(const QString& name, const QVariant& value, int type, int dir)
{
    return QVariantList{name, value, type, dir};
}

QVariant packetValue(const QVariant& packet, const QString& name)
{
    for (const QVariant& e : packet.toList()) {
        const QVariantList item = e.toList();
        // The first match wins, ignoring case. A parameter present without a value comes back as a
        // valid null variant, so callers can tell it from a missing one, which gives an invalid
        // variant.
        if (item.size() >= 2 && item[0].toString().compare(name, Qt::CaseInsensitive) == 0)
            return item[1].isValid() ? item[1] : QVariant(QMetaType::fromType<std::nullptr_t>());
    }
    return {};
}

QString refusal(ServerConnection& c, QStringView method, QVariantList args)
{
    try {
        // Only a ServerError counts as a refusal; other exceptions pass through and fail the test.
        c.call(method, std::move(args));
    } catch (const ServerError& e) {
        return e.message();
    }
    return {};
}

CallResult execProc(ServerConnection& c, const QString& name, const QVariant& inputs)
{
    return c.call(u"ExecuteProc", {name, inputs, QVariant()});
}

DataPacket openProc(ServerConnection& c, const QString& name, const QVariant& inputs, QVariant* params)
{
    // OpenProc must come first on this connection, since the fetch through pv_sp_Open collects its
    // rows.
    c.call(u"OpenProc", {name, inputs});
    const CallResult r = getRecords(c, QStringLiteral("pv_sp_Open"));
    // Index 5 is the params slot of the argument list getRecords sends, counting provider as 0.
    if (params)
        *params = r.args.at(5);
    return packetOf(r);
}

CallResult getRecords(ServerConnection& c, const QString& provider, const QString& commandText, const QVariant& params,
                      const QVariant& ownerData, int count)
{
    return c.call(u"AS_GetRecords", {provider, count, QVariant(), 0, commandText, params, ownerData});
}

std::string balanceCheckReport(ServerConnection& c)
{
    // The inner call picks the overload taking a DataPacket, so this does not recurse.
    return balanceCheckReport(openProc(c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})));
}

DataPacket packetOf(const CallResult& r)
{
    // A result of another, unconvertible type yields a default-constructed packet rather than an
    // error.
    return r.result.value<DataPacket>();
}

QStringList column(const DataPacket& p, const QString& field)
{
    QStringList out;
    const int f = p.fieldIndex(field);
    // A missing field gives one "<no field>" per row, so a comparison fails visibly; with no rows
    // the list is empty either way.
    for (qsizetype r = 0; r < p.rowCount(); ++r)
        out.append(f < 0 ? QStringLiteral("<no field>") : p.value(r, f).toString());
    return out;
}

} // namespace ledra::test
