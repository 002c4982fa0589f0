/*
 * Builds the account set's database first and lists it in "master" last, so a set listed here has
 * already been filled.
 */
#include "server/accounts/AccountSets.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/procedures/accountsets/AccountSetList.h"
#include "db/schema/demo/DemoBusiness.h"
#include "server/session/MethodTable.h"

namespace ledra::server {

int createAccountSet(const db::Engine& engine, const QString& name, bool demo)
{
    const QString trimmed = name.trimmed();
    if (!db::Engine::isValidDatabaseName(trimmed) || db::Engine::isMasterName(trimmed))
        throw MethodError(QStringLiteral("执行SQL时发生错误，请检查账套名是否包含特殊字符。"));
    // Compares the trimmed name, so " A " and "A" are the same set.
    if (engine.accountSetExists(trimmed))
        return kAccountSetExists;
    // Stays outside the try: if creation itself fails, the handler below must not drop a database
    // this call did not make.
    engine.createAccountSet(trimmed);
    try {
        if (demo)
            db::fillDemoAccountSet(engine, *engine.connect(trimmed), QDate::currentDate(), db::DemoBooks::MonthEnd);
        auto master = engine.connect(QStringLiteral("master"));
        db::registerAccountSet(*master, trimmed, trimmed);
    } catch (...) {
        engine.dropAccountSet(trimmed); // not listed: not kept either
        throw;
    }
    return 0;
}

void prepareMaster(const db::Engine& engine)
{
    db::ensureAccountSetLists(*engine.connect(QStringLiteral("master")));
}

} // namespace ledra::server
