/*
 * Holds what the engines share: choosing one, checking names, opening and counting connections,
 * and turning schema scripts into statements. Engine::open() names a connection, lets the concrete
 * engine open it, wraps it in a Connection and then configures it. Process-wide tables behind one
 * mutex record open connections and the sets held off for a restore, so a count and a hold see
 * each other. Script text goes from readSchemaScripts() through applyDialect(), for demo data also
 * datesBefore(), to splitSchemaScript(), and a folder's statements run in one transaction.
 */
#include "db/engine/Engine.h"

#include "db/engine/ConnectionHold.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/ProcessKeySet.h"
#include "db/engine/SchemaCatchUp.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtSql/QSqlError>

#include <functional>

namespace ledra::db {

std::unique_ptr<Engine> createSqliteEngine(const EngineSettings& settings);
std::unique_ptr<Engine> createPostgresEngine(const EngineSettings& settings);

std::unique_ptr<Engine> Engine::create(const EngineSettings& settings)
{
    if (settings.kind == EngineKind::Postgres)
        return createPostgresEngine(settings);
    return createSqliteEngine(settings);
}

// The two length limits differ for Chinese names: at three UTF-8 bytes a character, 21 characters
// make 63 bytes and pass, while 22 make 66 and are refused though far below 50.
bool Engine::isValidDatabaseName(const QString& name)
{
    // Letters (Chinese included), digits and "_", not starting with a digit:
    // nothing that could reach a path ("/", "..") or break out of a quoted
    // identifier. PostgreSQL keeps at most 63 bytes of a name.
    if (name.isEmpty() || name.size() > 50 || name.toUtf8().size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A character beyond 16 bits arrives as two halves that cannot be classified one by one,
        // so a name holding one is refused.
        if (c.isSurrogate())
            return false;
        const bool letter = c == u'_' || (c.isLetter() && c.unicode() > 0x7f) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

bool Engine::isMasterName(const QString& name)
{
    return name.compare(u"master", Qt::CaseInsensitive) == 0;
}

namespace {

// Guards openCounts() and heldSets() together. It is not recursive: a function holding it must let
// go before calling another that locks it.
QMutex& openCountMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, int>& openCounts()
{
    static QHash<QString, int> counts;
    return counts;
}

QString restoringRefusal(const QString& name)
{
    return QStringLiteral("账套 %1 正在恢复，请稍后再连接。").arg(name);
}

// The account sets a restore holds new connections off, by the engine that
// holds them (one serves the process) and the set's physical name; under
// the same mutex as the counts.
QSet<std::pair<const Engine*, QString>>& heldSets()
{
    static QSet<std::pair<const Engine*, QString>> held;
    return held;
}

} // namespace

// Test and count happen under one lock, so a connection is either counted before a hold reads the
// count or refused because of the hold.
void Engine::connectionOpened(const QString& physical) const
{
    QMutexLocker lock(&openCountMutex());
    if (heldSets().contains({this, physical}))
        throw DbError(restoringRefusal(physical));
    ++openCounts()[setKey(physical)];
}

// The hold goes in first and the count is read after; the other way round, a connection could open
// between the two. Finding one open takes the hold out again and returns null.
std::shared_ptr<void> holdOffConnections(const Engine& engine, const QString& name)
{
    const std::pair<const Engine*, QString> key{&engine, Engine::physicalName(name)};
    QMutexLocker lock(&openCountMutex());
    if (heldSets().contains(key))
        return {};
    heldSets().insert(key);
    // openConnections() locks the same mutex and would deadlock if it were still held here.
    lock.unlock();
    if (engine.openConnections(name) > 0) { // counted under the same mutex: no connection opens from here on
        QMutexLocker again(&openCountMutex());
        heldSets().remove(key);
        return {};
    }
    // Lifts the hold when the last copy of the returned pointer goes, on a normal return or an
    // exception alike.
    struct Hold {
        std::pair<const Engine*, QString> key;
        ~Hold()
        {
            QMutexLocker released(&openCountMutex());
            heldSets().remove(key);
        }
    };
    auto hold = std::make_shared<Hold>(); // made in place: its end alone lifts the hold
    hold->key = key;
    return hold;
}

void Engine::connectionClosed(const QString& physical) const
{
    QMutexLocker lock(&openCountMutex());
    const QString key = setKey(physical);
    if (--openCounts()[key] <= 0)
        openCounts().remove(key);
}

namespace {

ProcessKeySet& setsFound()
{
    static ProcessKeySet keys;
    return keys;
}

} // namespace

bool Engine::setFound(const QString& physical) const
{
    return setsFound().contains(setKey(physical));
}

void Engine::noteSetFound(const QString& physical) const
{
    setsFound().insert(setKey(physical));
}

void Engine::forgetSetFound(const QString& physical) const
{
    setsFound().remove(setKey(physical));
}

void Engine::forgetSetsFoundEverywhere()
{
    setsFound().clear();
}

int Engine::openConnections(const QString& name) const
{
    QMutexLocker lock(&openCountMutex());
    return openCounts().value(setKey(physicalName(name)), 0);
}

// The default for engines without advisory locks. Reaching it is a mistake of the calling code,
// hence a logic_error and not a DbError with a text for the client.
void Engine::takeAdvisoryLock(Connection&, qint64, bool) const
{
    throw std::logic_error("advisory locks asked of an engine without them");
}

std::unique_ptr<Connection> Engine::open(const QString& logicalName, const QString& physical) const
{
    // Qt registers connections by name for the whole process, and adding a name again replaces the
    // earlier connection, so each opening draws a new number.
    static QAtomicInteger<quint64> counter;
    const QString connectionName = QStringLiteral("ledra-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        // Not even opened while a restore holds it (the count checks again).
        QMutexLocker lock(&openCountMutex());
        if (heldSets().contains({this, physical}))
            throw DbError(restoringRefusal(logicalName));
    }
    QSqlDatabase db = openDatabase(physical, connectionName);
    if (!db.isOpen()) {
        const QString message = db.lastError().text();
        // Qt wants no QSqlDatabase copy alive when a connection is removed, so the local handle is
        // emptied first; the error text was copied out before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(message.isEmpty() ? QStringLiteral("不能打开数据库 %1。").arg(logicalName) : message);
    }
    auto c = std::make_unique<Connection>(*this, db, logicalName, physical);
    configure(*c);
    return c;
}

namespace {

// Runs every "*.sql" of a resource folder in name order, in one transaction.
// Returns how many scripts ran.
qsizetype applyScriptFolder(Connection& c, EngineKind kind, const QString& folder,
                            const std::function<QString(const QString&)>& prepare = {})
{
    const QList<std::pair<QString, QString>> scripts = readSchemaScripts(folder);
    if (scripts.isEmpty())
        return 0;
    // A failing statement in any script undoes the whole folder, so no half-applied schema stays
    // behind.
    inTransaction(c, [&] {
        for (const auto& [name, text] : scripts) {
            QString script = applyDialect(text, kind);
            if (prepare)
                script = prepare(script);
            for (const QString& statement : splitSchemaScript(script)) {
                try {
                    c.execute(statement);
                } catch (const DbError& e) {
                    throw DbError(QStringLiteral("%1 (schema script %2)").arg(e.message(), name));
                }
            }
        }
    });
    return scripts.size();
}

} // namespace

// Finding no scripts is an error here, since the result would be a database without tables. The
// schema is recorded as current after the scripts have committed.
void Engine::applyAccountSetSchema(Connection& c) const
{
    if (applyScriptFolder(c, kind(), QStringLiteral(":/db/schema/account")) == 0)
        throw DbError(QStringLiteral("account-set schema scripts are missing from the program"));
    recordSchemaCurrent(c);
}

// The dates are filled in after the dialect tokens and before the split. Unlike the schema, an
// empty demo folder is passed over without an error.
void Engine::applyDemoData(Connection& c, const QDate& today) const
{
    applyScriptFolder(c, kind(), QStringLiteral(":/db/schema/demo"), [today](const QString& script) { return datesBefore(script, today); });
}

QList<std::pair<QString, QString>> readSchemaScripts(const QString& folder)
{
    QDir dir(folder);
    QList<std::pair<QString, QString>> out;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read schema script %1").arg(name));
        out.append({name, QString::fromUtf8(f.readAll())});
    }
    return out;
}

// Copies the text between placeholders and puts each date in place. With today 2024-03-05,
// {{DATE:5}} gives 2024-02-29, {{YMD:5}} gives 20240229 and {{PERIOD:5}} gives 2, without a
// leading zero. A count of more than four digits does not match and stays as written.
QString datesBefore(const QString& script, const QDate& today)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(DATE|YMD|PERIOD):(\\d{1,4})\\}\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDate day = today.addDays(-m.captured(2).toInt());
        const QString kind = m.captured(1);
        out += script.mid(last, m.capturedStart() - last);
        out += kind == u"DATE" ? day.toString(QStringLiteral("yyyy-MM-dd"))
            : kind == u"YMD"   ? day.toString(QStringLiteral("yyyyMMdd"))
                               : QString::number(day.month());
        last = m.capturedEnd();
    }
    out += script.mid(last);
    return out;
}

// Works by lines, not by SQL syntax: a statement ends where a trimmed line ends with ";". A
// semicolon in mid-line, or one followed by a comment, does not split. A last statement without
// ";" is kept.
QStringList splitSchemaScript(const QString& script)
{
    QStringList out;
    QString current;
    for (const QString& raw : script.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u"--"))
            continue;
        current += raw + u'\n';
        if (line.endsWith(u';')) {
            out.append(current.trimmed().chopped(1));
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

QString applyDialect(const QString& script, EngineKind kind)
{
    // {{SEQUENCE:Bill_No}} becomes CREATE SEQUENCE IF NOT EXISTS Bill_No, which PostgreSQL folds
    // to bill_no; on SQLite lower() stores the same form, as a row of sys_sequence, a table that
    // must exist by then.
    static const QRegularExpression sequence(QStringLiteral("\\{\\{SEQUENCE:([A-Za-z_][A-Za-z0-9_]*)\\}\\}"));
    QString s = script;
    // Made only where missing: the catch-up of an older set meets counters it has.
    s.replace(sequence,
              kind == EngineKind::Postgres ? QStringLiteral("CREATE SEQUENCE IF NOT EXISTS \\1")
                                           : QStringLiteral("INSERT INTO sys_sequence (name, value) SELECT lower('\\1'), 0"
                                                            " WHERE NOT EXISTS (SELECT 1 FROM sys_sequence WHERE name = lower('\\1'))"));
    // Tokens not listed here, such as {{DATE:n}}, pass through unchanged. A new token needs a text
    // in both branches.
    if (kind == EngineKind::Postgres) {
        s.replace(QStringLiteral("{{ID}}"), QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        s.replace(QStringLiteral("{{ROWID}}"), QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        s.replace(QStringLiteral("{{KEY}}"), QStringLiteral("BIGINT NOT NULL PRIMARY KEY"));
        s.replace(QStringLiteral("{{NOROWID}}"), QString());
        s.replace(QStringLiteral("{{BLOB}}"), QStringLiteral("BYTEA"));
        s.replace(QStringLiteral("{{CR}}"), QStringLiteral("chr(13)"));
    } else {
        s.replace(QStringLiteral("{{ID}}"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
        s.replace(QStringLiteral("{{ROWID}}"), QStringLiteral("INTEGER PRIMARY KEY"));
        s.replace(QStringLiteral("{{KEY}}"), QStringLiteral("INTEGER NOT NULL PRIMARY KEY"));
        s.replace(QStringLiteral("{{NOROWID}}"), QStringLiteral("WITHOUT ROWID"));
        s.replace(QStringLiteral("{{BLOB}}"), QStringLiteral("BLOB"));
        s.replace(QStringLiteral("{{CR}}"), QStringLiteral("char(13)"));
    }
    return s;
}

} // namespace ledra::db
