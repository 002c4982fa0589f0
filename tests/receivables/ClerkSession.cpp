/*
 * Logs a non-manager operator into a test server and wraps the remote calls a test makes over that
 * session. clerkSession writes the operator and its rights straight into the account set's
 * database, then logs in through the server itself. The procedure helpers share inputList for
 * their arguments. runProcedure and callMethod turn a ServerError into returned text, while
 * procedureOutput and procedureRows let it propagate.
 */
#include "receivables/ClerkSession.h"

#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"

namespace ledra::test {

namespace {

const QString kClerk = QStringLiteral("0000000777");
const QString kClerkPassword = QStringLiteral("Clerk-Pass 7");

// A direct connection to a server's account set.
struct ClerkSet {
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> c;
    void exec(const QString& sql, const QVariantList& values = {})
    {
        db::SqlQuery q(*c, sql);
        // Values bind by position, values[0] to p1, so the SQL must number its placeholders from
        // 1.
        for (int i = 0; i < values.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
        q.exec();
    }
};

} // namespace

std::unique_ptr<ServerConnection> clerkSession(const ServerProcess& server, TestEngine engine, const QList<int>& rights)
{
    // Static, so ids continue across calls: a session with two rights takes 700 and 701, and the
    // next one starts at 702.
    static int nextGroup = 700; // right groups of their own, on every server
    ClerkSet set;
    set.engine = db::Engine::create(engineSettings(engine, server.folder() + QStringLiteral("/databases")));
    set.c = set.engine->connect(server.accountSet());
    db::SqlQuery known(*set.c, QStringLiteral("SELECT COUNT(*) FROM B_ZYqx WHERE zcid = :p1"));
    known.bind(QStringLiteral("p1"), kClerk).exec();
    if (known.next() && known.integer(0) == 0) {
        set.exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:p1, '00000', 1, '777', '收款员')"), {kClerk});
        set.exec(QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:p1, 0, :p2)"),
                 {kClerk, db::hashPassword(kClerkPassword, 1000)});
    }
    // The rights of this session only: the groups of earlier ones are left.
    set.exec(QStringLiteral("DELETE FROM xt_yhtozu WHERE operid = :p1"), {kClerk});
    // Each right gets its own group, membership and limit row; an empty list leaves the clerk in
    // no group.
    for (int right : rights) {
        const int group = nextGroup++;
        set.exec(QStringLiteral("INSERT INTO \"group\" (ID, zu_Name) VALUES (:p1, :p2)"), {group, QStringLiteral("组%1").arg(group)});
        set.exec(QStringLiteral("INSERT INTO xt_yhtozu (operid, ZU_id) VALUES (:p1, :p2)"), {kClerk, group});
        set.exec(QStringLiteral("INSERT INTO B_yhpz (zcid, limitno, limitpower, zu_id) VALUES ('', :p1, :p2, :p3)"),
                 {right, QString(200, u'1'), group});
    }
    auto c = server.connectToAccountSet();
    // Any answer but true yields null, so callers must test the pointer before use.
    if (c->call(u"Login", {kClerk, kClerkPassword}).result != QVariant(true))
        return nullptr;
    return c;
}

namespace {
QVariant inputList(const QList<std::pair<QString, QVariant>>& inputs)
{
    QVariantList list;
    // The QVariant wrapper keeps each pair nested as one element; appending the bare list would
    // splice name and value in flat.
    for (const auto& [n, v] : inputs)
        list.append(QVariant(QVariantList{n, v}));
    return list;
}
} // namespace

std::pair<QString, int> runProcedure(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs)
{
    try {
        return {QString(), c.call(u"ExecuteProc", {name, inputList(inputs), QVariant()}).result.toInt()};
    } catch (const ServerError& e) {
        // The 0 here can also be a genuine return value, so only the text tells failure from
        // success.
        return {e.message(), 0};
    }
}

QVariant procedureOutput(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs, const QString& output)
{
    const CallResult r = c.call(u"ExecuteProc", {name, inputList(inputs), QVariant()});
    // Outputs are read from the third argument, sent as a null QVariant; if it is absent the loop
    // runs zero times and the result is an invalid QVariant.
    for (const QVariant& e : r.args.value(2).toList()) {
        const QVariantList item = e.toList();
        if (item.size() >= 2 && item[0].toString().compare(output, Qt::CaseInsensitive) == 0)
            return item[1];
    }
    return {};
}

DataPacket procedureRows(ServerConnection& c, const QString& name, const QList<std::pair<QString, QVariant>>& inputs)
{
    // OpenProc must come first on the same connection, as the rows are fetched by the second call.
    c.call(u"OpenProc", {name, inputList(inputs)});
    return c.call(u"AS_GetRecords", {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
        .result.value<DataPacket>();
}

std::pair<QString, QVariant> callMethod(ServerConnection& c, const QString& method, const QVariantList& args)
{
    try {
        return {QString(), c.call(method, args).result};
    } catch (const ServerError& e) {
        return {e.message(), QVariant()};
    }
}

} // namespace ledra::test
