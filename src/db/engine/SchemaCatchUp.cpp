#include "db/engine/SchemaCatchUp.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/ProcessKeySet.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

Q_LOGGING_CATEGORY(lcSchema, "ledra.db.schema")

namespace ledra::db {

namespace {

const QString kSchemaFolder = QStringLiteral(":/db/schema/account");
const QString kSeededRows = QStringLiteral(":/db/schema/seeded/seeded-rows.txt");
const QString kFingerprintName = QStringLiteral("ScriptsFingerprint");
// Two sessions opening the same behind set wait for each other (PostgreSQL;
// SQLite's write transaction already holds the whole set).
constexpr qint64 kSchemaCatchUpLockKey = 0x4c6564726103; // "Ledra" 03

// The program's catalogue tables. Refreshed: only the program writes them,
// so a row that differs from the scripts is the program's own older text.
// Upgraded: the built-in bill layouts and bill types, which users may
// change: a row still equal to a version some build seeded (its digest in
// the record of seeded versions, seeded-rows.txt) takes the scripts'
// version, or goes when the scripts no longer seed its key; a row the user
// changed matches none and stays. Added: users and procedures change their
// rows (option and system values, key accounts), and a value equal to an
// old default may be the user's choice, so only the rows a set lacks are
// added.
enum class CatalogueRows { Added, Upgraded, Refreshed };
struct Catalogue {
    const char* table;
    CatalogueRows rows;
};
constexpr Catalogue kCatalogues[] = {
    {"B_Mesglb", CatalogueRows::Refreshed},
    {"B_strlb", CatalogueRows::Refreshed},
    {"B_fuclb", CatalogueRows::Refreshed},
    {"B_powGX", CatalogueRows::Refreshed},
    {"Xb_btnlx", CatalogueRows::Refreshed},
    {"Xb_sjlx", CatalogueRows::Refreshed},
    {"Pz_SetAtypeType", CatalogueRows::Refreshed},
    {"ation_pz_template", CatalogueRows::Refreshed},
    {"ation_pz_template_attr", CatalogueRows::Refreshed},
    {"ation_pz_template_key", CatalogueRows::Refreshed},
    {"T_CW_FAItemChart", CatalogueRows::Refreshed},
    {"Suc_dj_TitleDetailType", CatalogueRows::Added},
    {"SysData", CatalogueRows::Added},
    {"Xb_xtdata_cw", CatalogueRows::Added},
    {"T_Gbl_SysDataCw", CatalogueRows::Added},
    {"Xb_syscon", CatalogueRows::Added},
    {"Xb_billstyle", CatalogueRows::Upgraded},
    {"J_Dj_style", CatalogueRows::Upgraded},
    {"J_Dj_headmb", CatalogueRows::Upgraded},
    {"J_Dj_colmb", CatalogueRows::Upgraded},
    {"J_Dj_head", CatalogueRows::Upgraded},
    {"J_Dj_col", CatalogueRows::Upgraded},
    {"Pz_KMDB", CatalogueRows::Added},
};

// ---- what the set has ----------------------------------------------------

bool hasTable(Connection& c, const QString& table)
{
    const QString sql = c.kind() == EngineKind::Postgres
        ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND lower(table_name) = lower(:t)")
        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(:t)");
    return SqlQuery(c, sql).bind(QStringLiteral("t"), table).exec().next();
}

// The table's columns in their order, as the set spells them.
QStringList columnsOf(Connection& c, const QString& table)
{
    QStringList out;
    if (c.kind() == EngineKind::Postgres) {
        SqlQuery q(c,
                   QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
                                  " AND lower(table_name) = lower(:t) ORDER BY ordinal_position"));
        q.bind(QStringLiteral("t"), table).exec();
        while (q.next())
            out.append(q.text(0));
    } else {
        // PRAGMA takes no parameter; the name comes from the program's own scripts.
        SqlQuery q(c, QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"));
        q.bind(QStringLiteral("t"), table).exec();
        while (q.next())
            out.append(q.text(0));
    }
    return out;
}

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// The key of a catalogue table in the reference (SQLite): its primary key,
// else its first unique index.
QStringList keyOf(Connection& reference, const QString& table)
{
    QStringList key;
    {
        SqlQuery q(reference, QStringLiteral("SELECT name FROM pragma_table_info(:t) WHERE pk > 0 ORDER BY pk"));
        q.bind(QStringLiteral("t"), table).exec();
        while (q.next())
            key.append(q.text(0));
    }
    if (!key.isEmpty())
        return key;
    QString index;
    {
        SqlQuery q(reference, QStringLiteral("SELECT name FROM pragma_index_list(:t) WHERE \"unique\" = 1 ORDER BY seq"));
        q.bind(QStringLiteral("t"), table).exec();
        if (q.next())
            index = q.text(0);
    }
    if (!index.isEmpty()) {
        SqlQuery q(reference, QStringLiteral("SELECT name FROM pragma_index_info(:i) ORDER BY seqno"));
        q.bind(QStringLiteral("i"), index).exec();
        while (q.next())
            key.append(q.text(0));
    }
    if (key.isEmpty())
        throw DbError(QStringLiteral("catalogue table %1 has no key: its rows cannot be matched").arg(table));
    return key;
}

// ---- the scripts, statement by statement ---------------------------------

enum class StatementKind { Table, AddColumn, Index, DropIndex, View, Sequence, Rows };

struct ScriptStatement {
    QString script;
    QString sql;
    StatementKind kind;
    QString table; // Table, AddColumn, Index, Rows: the table it is about
    QString name;  // AddColumn: the column; Index, DropIndex: the index; View: the view
    QString given; // Index: the statement as the script gives it (without IF NOT EXISTS)
};

QString unquoted(QString name)
{
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

ScriptStatement classify(const QString& script, const QString& sql)
{
    static const QString ident = QStringLiteral("(\"?[A-Za-z_][A-Za-z0-9_]*\"?)");
    static const QRegularExpression table(QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?") + ident
                                              + QStringLiteral("\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addColumn(QStringLiteral("^ALTER\\s+TABLE\\s+") + ident + QStringLiteral("\\s+ADD\\s+COLUMN\\s+")
                                                  + ident,
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?") + ident
                                              + QStringLiteral("\\s+ON\\s+") + ident,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropIndex(QStringLiteral("^DROP\\s+INDEX\\s+IF\\s+EXISTS\\s+") + ident + QStringLiteral("\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+VIEW\\s+") + ident, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sequence(QStringLiteral("^CREATE\\s+SEQUENCE\\s+IF\\s+NOT\\s+EXISTS\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rows(QStringLiteral("^(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+") + ident,
                                         QRegularExpression::CaseInsensitiveOption);
    ScriptStatement s{script, sql, StatementKind::Rows, {}, {}, {}};
    QRegularExpressionMatch m;
    if ((m = table.match(sql)).hasMatch()) {
        s.kind = StatementKind::Table;
        s.table = unquoted(m.captured(1));
    } else if ((m = addColumn.match(sql)).hasMatch()) {
        s.kind = StatementKind::AddColumn;
        s.table = unquoted(m.captured(1));
        s.name = unquoted(m.captured(2));
    } else if ((m = index.match(sql)).hasMatch()) {
        s.kind = StatementKind::Index;
        s.table = unquoted(m.captured(2));
        s.name = unquoted(m.captured(1));
        s.given = sql;
        if (!sql.contains(QRegularExpression(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+IF\\s+NOT\\s+EXISTS"),
                                             QRegularExpression::CaseInsensitiveOption)))
            s.sql.replace(QRegularExpression(QStringLiteral("^(CREATE\\s+(?:UNIQUE\\s+)?INDEX)\\s+"),
                                             QRegularExpression::CaseInsensitiveOption),
                          QStringLiteral("\\1 IF NOT EXISTS "));
    } else if ((m = dropIndex.match(sql)).hasMatch()) {
        s.kind = StatementKind::DropIndex;
        s.name = unquoted(m.captured(1));
    } else if ((m = view.match(sql)).hasMatch()) {
        s.kind = StatementKind::View;
        s.name = unquoted(m.captured(1));
    } else if (sequence.match(sql).hasMatch()) {
        s.kind = StatementKind::Sequence;
    } else if ((m = rows.match(sql)).hasMatch()) {
        s.table = unquoted(m.captured(1));
        if (s.table.compare(u"sys_sequence", Qt::CaseInsensitive) == 0)
            s.kind = StatementKind::Sequence; // made only where missing (applyDialect)
    } else {
        throw DbError(QStringLiteral("schema script %1: the catch-up does not know the statement \"%2\"").arg(script, sql.left(80)));
    }
    return s;
}

QList<ScriptStatement> scriptStatements(EngineKind kind)
{
    QList<ScriptStatement> out;
    for (const auto& [name, text] : readSchemaScripts(kSchemaFolder))
        for (const QString& sql : splitSchemaScript(applyDialect(text, kind)))
            out.append(classify(name, sql));
    return out;
}

// The column definitions of a CREATE TABLE: (name, definition) for each
// column, table constraints left out.
QList<std::pair<QString, QString>> columnDefinitions(const QString& createTable)
{
    const qsizetype open = createTable.indexOf(u'(');
    QList<std::pair<QString, QString>> out;
    QStringList parts;
    QString current;
    int depth = 0;
    bool inText = false;
    for (qsizetype i = open + 1; i < createTable.size(); ++i) {
        const QChar ch = createTable[i];
        if (ch == u'\'')
            inText = !inText;
        if (!inText && ch == u'(')
            ++depth;
        if (!inText && ch == u')' && depth-- == 0)
            break;
        if (!inText && depth == 0 && ch == u',') {
            parts.append(current.trimmed());
            current.clear();
            continue;
        }
        current += ch;
    }
    parts.append(current.trimmed());
    static const QRegularExpression constraint(QStringLiteral("^(PRIMARY\\s+KEY|UNIQUE|CHECK|FOREIGN\\s+KEY|CONSTRAINT)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    for (QString part : parts) {
        part.remove(comment);
        part = part.trimmed();
        if (part.isEmpty() || constraint.match(part).hasMatch())
            continue;
        const qsizetype space = part.indexOf(QRegularExpression(QStringLiteral("\\s")));
        out.append({unquoted(space < 0 ? part : part.left(space)), part});
    }
    return out;
}

void addColumn(Connection& c, const QString& table, const QString& column, const QString& definition, SchemaCatchUpReport& report)
{
    static const QRegularExpression key(QStringLiteral("\\b(PRIMARY\\s+KEY|UNIQUE)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (key.match(definition).hasMatch())
        throw DbError(
            QStringLiteral("the key column %1.%2 cannot be added to an existing table: it needs an upgrade step").arg(table, column));
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition));
    report.columnsAdded.append(table + u'.' + column);
}

// ---- an index's definition ------------------------------------------------

// An index made by an older script under the same name keeps its older
// definition through "CREATE INDEX IF NOT EXISTS": a changed partial
// condition that the readers now state would leave them without their
// index, a dropped column in it would still be written by every insert.
// The catch-up compares the set's definition with the script's and makes
// the index anew where they differ.

// A CREATE INDEX with its white space in runs of one and its head as SQLite
// keeps it (no IF NOT EXISTS): SQLite keeps the text of the statement that
// made the index.
QString sqliteIndexText(const QString& sql)
{
    static const QRegularExpression head(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = sql.simplified();
    const QRegularExpressionMatch m = head.match(out);
    if (m.hasMatch())
        out.replace(0, m.capturedLength(),
                    m.captured(1).isEmpty() ? QStringLiteral("CREATE INDEX ") : QStringLiteral("CREATE UNIQUE INDEX "));
    if (out.endsWith(u';'))
        out.chop(1);
    return out.trimmed();
}

// PostgreSQL keeps its own rendering of an index: what follows the table's
// name ("USING btree (...) WHERE ...") and whether it is unique.
QString postgresIndexShape(const QString& indexdef)
{
    const qsizetype using_ = indexdef.indexOf(QStringLiteral(" USING "));
    const bool unique = indexdef.startsWith(QStringLiteral("CREATE UNIQUE"), Qt::CaseInsensitive);
    return (unique ? QStringLiteral("UNIQUE") : QString()) + (using_ < 0 ? indexdef : indexdef.mid(using_));
}

// The set's own definition of the index, empty where it has none.
QString storedIndexDefinition(Connection& c, const QString& index)
{
    const QString sql = c.kind() == EngineKind::Postgres
        ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(:n)")
        : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(:n)");
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("n"), index).exec();
    return q.next() ? q.text(0) : QString();
}

// Whether the set holds the script's index under an older definition.
// PostgreSQL renders the script's statement on an empty copy of the table
// (a temporary table, gone at the end of the catch-up's transaction), so
// that both definitions are compared in its own words.
bool indexDefinitionDiffers(Connection& c, const ScriptStatement& s, QSet<QString>& probeTables)
{
    const QString stored = storedIndexDefinition(c, s.name);
    if (stored.isEmpty())
        return false;
    if (c.kind() != EngineKind::Postgres)
        return sqliteIndexText(stored) != sqliteIndexText(s.given);
    const QString probe = QStringLiteral("ledra_index_probe_") + s.table.toLower();
    if (!probeTables.contains(probe)) {
        c.execute(QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2) ON COMMIT DROP").arg(probe, s.table));
        probeTables.insert(probe);
    }
    static const QRegularExpression head(
        QStringLiteral(
            "^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?[A-Za-z_][A-Za-z0-9_]*\"?\\s+ON\\s+\"?[A-Za-z_][A-Za-z0-9_]*\"?"),
        QRegularExpression::CaseInsensitiveOption);
    QString probeSql = s.given;
    const QRegularExpressionMatch m = head.match(probeSql);
    if (!m.hasMatch())
        return false;
    probeSql.replace(0, m.capturedLength(), QStringLiteral("CREATE %1INDEX ledra_index_probe ON %2").arg(m.captured(1), probe));
    c.execute(probeSql);
    const QString rendered =
        SqlQuery(c,
                 QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = (SELECT nspname FROM pg_namespace WHERE oid = "
                                "pg_my_temp_schema()) AND indexname = 'ledra_index_probe'"))
            .exec()
            .scalar()
            .toString();
    c.execute(QStringLiteral("DROP INDEX pg_temp.ledra_index_probe"));
    return postgresIndexShape(stored) != postgresIndexShape(rendered);
}

// ---- the catalogue rows ---------------------------------------------------

QString keyText(SqlQuery& q, const QList<int>& keyColumns)
{
    QString out;
    for (const int column : keyColumns)
        out += q.text(column) + QChar(0x1f);
    return out;
}

// The digests of every seeded version of the upgraded catalogues' rows, by
// lower-case table name (tools/seed-history writes the file).
const QHash<QString, QSet<QString>>& seededVersions()
{
    static const QHash<QString, QSet<QString>> digests = [] {
        QHash<QString, QSet<QString>> out;
        QFile file(kSeededRows);
        if (!file.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("the record of seeded rows %1 cannot be read").arg(kSeededRows));
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> parts = line.trimmed().split('\t');
            if (parts.size() == 2)
                out[QString::fromUtf8(parts[0]).toLower()].insert(QString::fromLatin1(parts[1]));
        }
        return out;
    }();
    return digests;
}

// Each column's default as text (the reference's, SQLite), null for none.
QHash<QString, QString> columnDefaults(Connection& reference, const QString& table)
{
    QHash<QString, QString> out;
    SqlQuery q(reference, QStringLiteral("SELECT name, dflt_value FROM pragma_table_info(:t)"));
    q.bind(QStringLiteral("t"), table).exec();
    while (q.next()) {
        if (q.value(1).isNull())
            continue;
        QString d = q.text(1);
        if (d.compare(u"NULL", Qt::CaseInsensitive) == 0)
            continue;
        if (d.size() >= 2 && d.startsWith(u'\'') && d.endsWith(u'\''))
            d = d.mid(1, d.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        out.insert(q.text(0).toLower(), d);
    }
    return out;
}

// A row's digest as tools/seed-history computes it: the cells that differ
// from their column's default, "column=value" (NULL as \N), sorted, joined
// by U+001F, SHA-1, the first 20 hex digits. A column added after a row was
// seeded holds its default, so the digest of an older version still holds.
QString seededRowDigest(const QStringList& columns, const QHash<QString, QString>& defaults, SqlQuery& q)
{
    QStringList items;
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = columns[i].toLower();
        const auto d = defaults.constFind(name);
        if (q.value(i).isNull()) {
            if (d != defaults.cend())
                items.append(name + QStringLiteral("=\\N"));
            continue;
        }
        const QString text = q.text(i);
        if (d != defaults.cend() && *d == text)
            continue;
        items.append(name + u'=' + text);
    }
    items.sort();
    return QString::fromLatin1(QCryptographicHash::hash(items.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex().left(20));
}

struct CatalogueColumns {
    QStringList columns; // the reference's columns the set has
    QList<int> keyColumns;
    QString list;
};

CatalogueColumns catalogueColumns(Connection& reference, Connection& c, const QString& table)
{
    CatalogueColumns out;
    const QStringList key = keyOf(reference, table);
    const QStringList present = columnsOf(c, table);
    for (const QString& column : columnsOf(reference, table))
        if (containsName(present, column))
            out.columns.append(column);
    for (const QString& k : key) {
        const qsizetype at = out.columns.indexOf(k, 0);
        if (at < 0)
            throw DbError(QStringLiteral("catalogue table %1 lacks its key column %2").arg(table, k));
        out.keyColumns.append(int(at));
    }
    out.list = out.columns.join(QStringLiteral(", "));
    return out;
}

void copyCatalogue(Connection& reference, Connection& c, const Catalogue& catalogue, SchemaCatchUpReport& report)
{
    const QString table = QString::fromLatin1(catalogue.table);
    const CatalogueColumns cols = catalogueColumns(reference, c, table);
    const QStringList& columns = cols.columns;
    const QList<int>& keyColumns = cols.keyColumns;
    const QString& list = cols.list;
    const bool upgraded = catalogue.rows == CatalogueRows::Upgraded;
    const QHash<QString, QString> defaults = upgraded ? columnDefaults(reference, table) : QHash<QString, QString>();
    const QSet<QString> seeded = upgraded ? seededVersions().value(table.toLower()) : QSet<QString>();

    struct Existing {
        QStringList cells; // the row's cells as text
        QVariantList keyValues;
        bool seededVersion = false;
    };
    QHash<QString, Existing> existing; // by key
    {
        SqlQuery q(c, QStringLiteral("SELECT %1 FROM %2").arg(list, table));
        q.exec();
        while (q.next()) {
            Existing row;
            for (int i = 0; i < columns.size(); ++i)
                row.cells.append(q.text(i));
            for (const int k : keyColumns)
                row.keyValues.append(q.value(k));
            row.seededVersion = upgraded && seeded.contains(seededRowDigest(columns, defaults, q));
            existing.insert(keyText(q, keyColumns), row);
        }
    }
    QStringList placeholders;
    QStringList assignments;
    for (int i = 0; i < columns.size(); ++i) {
        placeholders.append(QStringLiteral(":c%1").arg(i));
        if (!keyColumns.contains(i))
            assignments.append(QStringLiteral("%1 = :c%2").arg(columns[i]).arg(i));
    }
    QStringList keyMatch;
    for (const int i : keyColumns)
        keyMatch.append(QStringLiteral("%1 = :c%2").arg(columns[i]).arg(i));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, placeholders.join(QStringLiteral(", ")));
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(table, assignments.join(QStringLiteral(", ")), keyMatch.join(QStringLiteral(" AND ")));

    QSet<QString> seedsNow; // the keys the scripts seed
    SqlQuery rows(reference, QStringLiteral("SELECT %1 FROM %2").arg(list, table));
    rows.exec();
    while (rows.next()) {
        const QString key = keyText(rows, keyColumns);
        seedsNow.insert(key);
        const auto found = existing.constFind(key);
        const bool missing = found == existing.cend();
        const bool takesNewVersion = !missing && !assignments.isEmpty()
            && (catalogue.rows == CatalogueRows::Refreshed || (upgraded && found->seededVersion));
        bool differs = false;
        if (takesNewVersion)
            for (int i = 0; i < columns.size() && !differs; ++i)
                differs = found->cells.at(i) != rows.text(i);
        if (!missing && !differs)
            continue;
        SqlQuery write(c, missing ? insert : update);
        for (int i = 0; i < columns.size(); ++i)
            write.bind(QStringLiteral("c%1").arg(i), rows.value(i));
        write.exec();
        ++(missing ? report.catalogueRowsAdded : report.catalogueRowsRefreshed);
    }
    if (!upgraded)
        return;
    // A seeded row whose key the scripts no longer seed goes with the old version.
    for (auto it = existing.cbegin(); it != existing.cend(); ++it) {
        if (!it->seededVersion || seedsNow.contains(it.key()))
            continue;
        SqlQuery remove(c, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, keyMatch.join(QStringLiteral(" AND "))));
        for (qsizetype k = 0; k < keyColumns.size(); ++k)
            remove.bind(QStringLiteral("c%1").arg(keyColumns[k]), it->keyValues.at(k));
        remove.exec();
        ++report.catalogueRowsRemoved;
    }
}

// A fresh set made from this program's scripts, on SQLite in a folder of its own.
struct ReferenceSet {
    QTemporaryDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Connection> connection;

    ReferenceSet()
    {
        if (!folder.isValid())
            throw DbError(QStringLiteral("cannot make a work folder for the schema catch-up"));
        EngineSettings settings;
        settings.kind = EngineKind::Sqlite;
        settings.sqliteFolder = folder.path();
        engine = Engine::create(settings);
        engine->createAccountSet(QStringLiteral("reference"));
        connection = engine->connect(QStringLiteral("reference"));
    }
    ~ReferenceSet()
    {
        connection.reset();
        engine.reset();
    }
};

void writeFingerprint(Connection& c)
{
    SqlQuery(c, QStringLiteral("DELETE FROM sys_schema WHERE Name = :n")).bind(QStringLiteral("n"), kFingerprintName).exec();
    SqlQuery(c, QStringLiteral("INSERT INTO sys_schema (Name, Value) VALUES (:n, :v)"))
        .bind(QStringLiteral("n"), kFingerprintName)
        .bind(QStringLiteral("v"), accountSchemaFingerprint())
        .exec();
}

// Empty for a set made before the digest was kept (no sys_schema table): a
// failed read outside a transaction leaves nothing behind, and it costs less
// than asking the catalogue first at every opening.
QString storedFingerprint(Connection& c)
{
    try {
        return SqlQuery(c, QStringLiteral("SELECT Value FROM sys_schema WHERE Name = :n"))
            .bind(QStringLiteral("n"), kFingerprintName)
            .exec()
            .scalar()
            .toString();
    } catch (const DbError&) {
        if (c.transactionLevel() > 0)
            throw;
        return {};
    }
}

} // namespace

const QString& accountSchemaFingerprint()
{
    static const QString digest = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const auto& [name, text] : readSchemaScripts(kSchemaFolder)) {
            hash.addData(name.toUtf8());
            hash.addData(QByteArrayView("\n", 1));
            hash.addData(text.toUtf8());
        }
        return QString::fromLatin1(hash.result().toHex());
    }();
    return digest;
}

bool schemaIsCurrent(Connection& c)
{
    return storedFingerprint(c) == accountSchemaFingerprint();
}

void recordSchemaCurrent(Connection& c)
{
    inTransaction(c, [&] { writeFingerprint(c); });
}

SchemaCatchUpReport catchUpSchema(Connection& c)
{
    const QList<ScriptStatement> statements = scriptStatements(c.kind());
    ReferenceSet reference;
    SchemaCatchUpReport report;
    inTransaction(c, [&] {
        if (c.hasAdvisoryLocks())
            c.advisoryLockExclusive(kSchemaCatchUpLockKey);
        QSet<QString> madeNow;     // lower-case names of the tables this run made
        QSet<QString> probeTables; // PostgreSQL: the empty copies the index definitions are rendered on
        QHash<QString, QStringList> columnCache;
        const auto columns = [&](const QString& table) -> QStringList& {
            auto it = columnCache.find(table.toLower());
            if (it == columnCache.end())
                it = columnCache.insert(table.toLower(), columnsOf(c, table));
            return *it;
        };
        for (const ScriptStatement& s : statements) {
            try {
                switch (s.kind) {
                case StatementKind::Table:
                    if (!hasTable(c, s.table)) {
                        c.execute(s.sql);
                        madeNow.insert(s.table.toLower());
                        report.tablesMade.append(s.table);
                        columnCache.remove(s.table.toLower());
                    } else {
                        for (const auto& [column, definition] : columnDefinitions(s.sql))
                            if (!containsName(columns(s.table), column)) {
                                addColumn(c, s.table, column, definition, report);
                                columns(s.table).append(column);
                            }
                    }
                    break;
                case StatementKind::AddColumn:
                    if (!containsName(columns(s.table), s.name)) {
                        c.execute(s.sql);
                        columns(s.table).append(s.name);
                        if (!madeNow.contains(s.table.toLower()))
                            report.columnsAdded.append(s.table + u'.' + s.name);
                    }
                    break;
                case StatementKind::Index:
                    if (indexDefinitionDiffers(c, s, probeTables)) {
                        c.execute(QStringLiteral("DROP INDEX %1").arg(s.name));
                        report.indexesRemade.append(s.name);
                    }
                    c.execute(s.sql);
                    break;
                case StatementKind::DropIndex:
                    if (!storedIndexDefinition(c, s.name).isEmpty()) {
                        c.execute(s.sql);
                        report.indexesDropped.append(s.name);
                    }
                    break;
                case StatementKind::Sequence:
                    c.execute(s.sql);
                    break;
                case StatementKind::View:
                    c.execute(QStringLiteral("DROP VIEW IF EXISTS %1%2")
                                  .arg(s.name, c.kind() == EngineKind::Postgres ? QStringLiteral(" CASCADE") : QString()));
                    c.execute(s.sql);
                    break;
                case StatementKind::Rows:
                    // A table made now gets its seed rows as a new set would;
                    // an existing one keeps its rows (catalogues below).
                    if (madeNow.contains(s.table.toLower()))
                        c.execute(s.sql);
                    break;
                }
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("%1 (schema script %2, catching up)").arg(e.message(), s.script));
            }
        }
        for (const Catalogue& catalogue : kCatalogues)
            if (!madeNow.contains(QString::fromLatin1(catalogue.table).toLower()))
                copyCatalogue(*reference.connection, c, catalogue, report);
        writeFingerprint(c);
    });
    return report;
}

QStringList seededRowsWithoutRecord()
{
    ReferenceSet reference;
    Connection& r = *reference.connection;
    QStringList out;
    for (const Catalogue& catalogue : kCatalogues) {
        if (catalogue.rows != CatalogueRows::Upgraded)
            continue;
        const QString table = QString::fromLatin1(catalogue.table);
        const CatalogueColumns cols = catalogueColumns(r, r, table);
        const QHash<QString, QString> defaults = columnDefaults(r, table);
        const QSet<QString> seeded = seededVersions().value(table.toLower());
        SqlQuery q(r, QStringLiteral("SELECT %1 FROM %2").arg(cols.list, table));
        q.exec();
        while (q.next())
            if (!seeded.contains(seededRowDigest(cols.columns, defaults, q)))
                out.append(table + u' ' + keyText(q, cols.keyColumns).replace(QChar(0x1f), u'/'));
    }
    return out;
}

void catchUpSchemaIfBehind(Connection& c)
{
    try {
        if (schemaIsCurrent(c))
            return;
        const SchemaCatchUpReport report = catchUpSchema(c);
        qCInfo(lcSchema).noquote() << "account set" << c.databaseName() << "brought up to the program's schema:" << report.tablesMade.size()
                                   << "tables made," << report.columnsAdded.size() << "columns added," << report.indexesRemade.size()
                                   << "indexes made anew," << report.indexesDropped.size() << "dropped," << report.catalogueRowsAdded
                                   << "catalogue rows added," << report.catalogueRowsRefreshed << "refreshed,"
                                   << report.catalogueRowsRemoved << "removed";
    } catch (const std::exception& e) {
        qCWarning(lcSchema).noquote() << "account set" << c.databaseName()
                                      << "could not be brought up to the program's schema:" << e.what();
    }
}

namespace {

// The sets this process has looked at (see catchUpSchemaOncePerProcess).
ProcessKeySet& lookedAt()
{
    static ProcessKeySet keys;
    return keys;
}

} // namespace

void catchUpSchemaOncePerProcess(Connection& c, const QString& setKey)
{
    if (lookedAt().contains(setKey))
        return;
    // Two first openings at once both look; the catch-up's own lock (or the
    // writer's turn) lets one work and the other find the set current.
    catchUpSchemaIfBehind(c);
    lookedAt().insert(setKey);
}

void forgetSchemaLookedAt(const QString& setKey)
{
    lookedAt().remove(setKey);
}

void forgetSchemaLookedAtEverywhere()
{
    lookedAt().clear();
}

} // namespace ledra::db
