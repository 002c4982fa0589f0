/*
 * Lets one database test run on either engine. LEDRA_TEST_PG decides whether PostgreSQL counts as
 * available and supplies its host, port and user. AccountSetFixture turns those settings into an
 * engine, creates a uniquely named account set on it and drops that set on destruction.
 */
#include "support/TestEngines.h"

#include "db/engine/Engine.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QCoreApplication>
#include <QtCore/QUuid>

namespace ledra::test {
namespace {

// From "host=/tmp port=5433", the key "port" gives "5433". A missing key gives an empty string,
// which engineSettings turns into port 0.
QString pgValue(const QString& key)
{
    const QString spec = qEnvironmentVariable("LEDRA_TEST_PG");
    for (const QString& part : spec.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq) == key)
            return part.mid(eq + 1);
    }
    return {};
}

} // namespace

bool postgresAvailable()
{
    return !qEnvironmentVariableIsEmpty("LEDRA_TEST_PG");
}

db::EngineSettings engineSettings(TestEngine engine, const QString& sqliteFolder)
{
    db::EngineSettings s;
    s.sqliteFolder = sqliteFolder;
    if (engine == TestEngine::Postgres) {
        s.kind = db::EngineKind::Postgres;
        s.host = pgValue(QStringLiteral("host"));
        s.port = pgValue(QStringLiteral("port")).toInt();
        s.login = pgValue(QStringLiteral("user"));
        s.masterDatabase = QStringLiteral("postgres");
    }
    return s;
}

QString uniqueAccountSetName()
{
    // Id128 gives 32 hex digits without braces or dashes; keeping 20 makes a name of 22
    // characters.
    return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
}

AccountSetFixture::AccountSetFixture(TestEngine engine, const QString& sqliteFolder)
    : m_engine(db::Engine::create(engineSettings(engine, sqliteFolder)))
    , m_name(uniqueAccountSetName())
{
    m_engine->createAccountSet(m_name);
}

AccountSetFixture::~AccountSetFixture()
{
    // Destructors are noexcept by default, so an exception leaving this one would end the whole
    // test run.
    try {
        m_engine->dropAccountSet(m_name);
    } catch (...) {
        // A failed drop leaves a test database behind; the cluster is thrown away anyway.
    }
}

} // namespace ledra::test
