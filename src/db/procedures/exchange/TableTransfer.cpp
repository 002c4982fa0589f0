/*
 * Moves whole tables between a head office and its stores as tab-separated UTF-8 text, and merges
 * a head office's package into a store that has books of its own. tableList decides which tables
 * and files a direction has, exportTable writes one file, readTableFile checks and types one
 * without changing the database, and loadTables replaces the tables' contents with the result.
 * loadHeadOfficePackage wraps loadTables: it saves the store's stock rows and partner openings
 * first, then puts them back and shifts the opening stock so that the books arrive at the head
 * office's figures.
 */
#include "db/procedures/exchange/TableTransfer.h"

#include "common/data/DataPacket.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BalanceCheck.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>

#include <map>
#include <set>
#include <tuple>

namespace ledra::db::exchange {
namespace {

// The tables each direction may carry, whatever T_Jxc_DTS says: base
// data, stock and options from the head office to its stores, the staged
// bills from a store to the head office.
const QStringList& carriedTables(int direction)
{
    static const QStringList toStores = {QStringLiteral("gtion"),    QStringLiteral("ction"),      QStringLiteral("etion"),
                                         QStringLiteral("stion"),    QStringLiteral("department"), QStringLiteral("sckgoods"),
                                         QStringLiteral("Xb_syscon")};
    static const QStringList toHeadOffice = {QStringLiteral("sd_leadmen"), QStringLiteral("cddraftmen")};
    // CompanySave and DoorImport are the two ends of one trip and so share a list; the other two
    // directions share the second.
    return direction == CompanySave || direction == DoorImport ? toStores : toHeadOffice;
}

// The direction is used as the array index, so the order of the names must follow the numeric
// values of the directions. tableList checks the direction before it calls this.
const char* flagColumn(int direction)
{
    static const char* const flags[] = {"CompanySave", "CompanyImport", "DoorSave", "DoorIMport"};
    return flags[direction];
}

// Escaping keeps tabs and line breaks out of the fields, so the reader can split the file on those
// characters alone. Doubling the backslash also keeps a real text "\N" apart from the null mark:
// it is written as "\\N".
QString escapeField(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar ch : value) {
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1StringView("\\\\");
            break;
        case '\t':
            out += QLatin1StringView("\\t");
            break;
        case '\n':
            out += QLatin1StringView("\\n");
            break;
        case '\r':
            out += QLatin1StringView("\\r");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// One field back to its text; false on a backslash that stands for nothing.
bool unescapeField(QStringView field, QString& out)
{
    out.clear();
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar ch = field.at(i);
        if (ch != u'\\') {
            out += ch;
            continue;
        }
        // Steps on to the character after the backslash; a field that ends in a lone backslash is
        // refused.
        if (++i == field.size())
            return false;
        switch (field.at(i).unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 't':
            out += u'\t';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Set from the column's declaration, it decides how a field is parsed; the parsed value's type
// then decides how loadTables binds it.
enum class ColumnKind { Text, WholeNumber, Real };

struct Column {
    QString name; // the table's own spelling
    ColumnKind kind;
};

// A column's kind from its declared type, as the engine's type affinity
// reads it (SQLite keeps "BIGINT" as declared, PostgreSQL names "bigint").
ColumnKind kindOfDeclared(const QString& declared)
{
    const QString t = declared.toLower();
    // The first match wins: "BIGINT" gives WholeNumber, "double precision" and "numeric(18,2)"
    // give Real, and "varchar(20)", like whatever else matches nothing, gives Text.
    if (t.contains(QLatin1StringView("int")))
        return ColumnKind::WholeNumber;
    if (t.contains(QLatin1StringView("real")) || t.contains(QLatin1StringView("floa")) || t.contains(QLatin1StringView("doub"))
        || t.contains(QLatin1StringView("numeric")) || t.contains(QLatin1StringView("decimal")))
        return ColumnKind::Real;
    return ColumnKind::Text;
}

// The table's columns in table order.
QList<Column> tableColumns(Connection& c, const QString& table)
{
    // Both queries return a name and a declared type, so the loop below serves either engine. A
    // table that does not exist gives an empty list, not an error.
    SqlQuery q(c,
               c.kind() == EngineKind::Postgres
                   ? QStringLiteral("SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = current_schema() "
                                    "AND lower(table_name) = lower(:t) ORDER BY ordinal_position")
                   : QStringLiteral("SELECT name, type FROM pragma_table_info(:t) ORDER BY cid"));
    q.bind(QStringLiteral("t"), table).exec();
    QList<Column> columns;
    while (q.next())
        columns.append({q.text(0), kindOfDeclared(q.text(1))});
    return columns;
}

// The engines' texts of a row whose key another row holds already
// (SQLite "UNIQUE constraint failed", PostgreSQL "duplicate key value").
bool isDuplicateKey(const QString& text)
{
    return text.contains(QLatin1StringView("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || text.contains(QLatin1StringView("duplicate key value"), Qt::CaseInsensitive);
}

// A row whose key an earlier row of the file holds (the table is emptied
// before the load), in the user's words.
QString duplicateRowMessage(const QString& table)
{
    // The keys are spelled as in carriedTables, and the lookup is case-sensitive; a table not
    // listed here is shown under its own name.
    static const QHash<QString, QString> names = {
        {QStringLiteral("gtion"), QStringLiteral("商品")},          {QStringLiteral("ction"), QStringLiteral("往来单位")},
        {QStringLiteral("etion"), QStringLiteral("职员")},          {QStringLiteral("stion"), QStringLiteral("仓库")},
        {QStringLiteral("department"), QStringLiteral("部门")},     {QStringLiteral("sckgoods"), QStringLiteral("库存")},
        {QStringLiteral("Xb_syscon"), QStringLiteral("系统配置")},  {QStringLiteral("sd_leadmen"), QStringLiteral("单据")},
        {QStringLiteral("cddraftmen"), QStringLiteral("单据明细")},
    };
    return QStringLiteral("%1（表 %2）中有两行的编号相同，数据包没有装入。").arg(names.value(table, table), table);
}

[[noreturn]] void refuse(const TransferTable& t, qsizetype line, qsizetype field, const QString& why)
{
    if (field > 0)
        throw DbError(QStringLiteral("文件 %1 第 %2 行第 %3 个字段：%4").arg(t.fileName).arg(line).arg(field).arg(why));
    throw DbError(QStringLiteral("文件 %1 第 %2 行：%3").arg(t.fileName).arg(line).arg(why));
}

// PostgreSQL's identity counters do not move for rows inserted with their
// ids: after a load each stands past the highest id (SQLite's
// AUTOINCREMENT follows on its own).
void advanceIdentities(Connection& c, const QString& table)
{
    if (c.kind() != EngineKind::Postgres)
        return;
    SqlQuery cols(c,
                  QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                 "AND lower(table_name) = lower(:t) AND is_identity = 'YES'"));
    cols.bind(QStringLiteral("t"), table).exec();
    QStringList names;
    while (cols.next())
        names << cols.text(0);
    for (const QString& column : names) {
        // The last argument, false, makes the given number the next one handed out: with a highest
        // id of 41 the counter is set to 42 and the next row gets 42. An empty table starts again
        // at 1.
        SqlQuery q(c,
                   QStringLiteral("SELECT setval(pg_get_serial_sequence(:t, :c), COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                       .arg(column, table));
        q.bind(QStringLiteral("t"), table.toLower()).bind(QStringLiteral("c"), column).exec();
    }
}

} // namespace

// The names come in table order with the table's own spelling; an unknown table gives an empty
// list.
QStringList columnNames(Connection& c, const QString& table)
{
    QStringList names;
    for (const Column& col : tableColumns(c, table))
        names << col.name;
    return names;
}

// The name must stay a single path element: slashes and backslashes are not in the allowed set,
// and a leading dot or ".." anywhere is refused. Store folders are held to the same rule in
// registeredStoreFolder.
bool isPlainFileName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,59}$"));
    return plain.match(name).hasMatch() && !name.contains(QLatin1StringView(".."));
}

// An entry that breaks a rule stops the whole list with an error instead of being left out, so a
// package is not made or read with a table silently missing.
QList<TransferTable> tableList(Connection& c, int direction)
{
    if (!isValidDirection(direction))
        throw DbError(QStringLiteral("数据交换没有方向 %1。").arg(direction));
    SqlQuery q(c,
               QStringLiteral("SELECT FileName, TableName FROM T_Jxc_DTS WHERE %1 = 1 ORDER BY FileName")
                   .arg(QLatin1StringView(flagColumn(direction))));
    q.exec();
    QList<TransferTable> list;
    QSet<QString> files;
    while (q.next()) {
        const QString file = q.text(0).trimmed();
        const QString wanted = q.text(1).trimmed();
        QString table;
        // The result takes the spelling from carriedTables, not the one in T_Jxc_DTS. The name is
        // later put into SQL text, where it cannot be bound, so only names from that fixed list
        // may get through.
        for (const QString& known : carriedTables(direction))
            if (known.compare(wanted, Qt::CaseInsensitive) == 0)
                table = known;
        if (table.isEmpty())
            throw DbError(QStringLiteral("数据交换表 T_Jxc_DTS 列出的表“%1”不能在这个方向交换。").arg(wanted.left(60)));
        // Names that differ only in case count as the same file, since some file systems would let
        // the second overwrite the first.
        if (!isPlainFileName(file) || files.contains(file.toLower()))
            throw DbError(QStringLiteral("数据交换表 T_Jxc_DTS 中表“%1”的文件名“%2”不合法。").arg(table, file.left(60)));
        files.insert(file.toLower());
        list.append({file, table});
    }
    return list;
}

// The table name goes straight into the SQL, so it has to come from tableList. The first line
// holds the column names, by which readTableFile finds its columns again whatever their order.
QByteArray exportTable(Connection& c, const QString& table)
{
    SqlQuery q(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    q.exec();
    const DataPacket rows = q.fetchPacket();
    QStringList line;
    for (const FieldInfo& f : rows.fields())
        line << f.name;
    QByteArray out = line.join(u'\t').toUtf8() + "\r\n";
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        line.clear();
        for (int col = 0; col < rows.fieldCount(); ++col) {
            // Null is written as a bare \N, which keeps it distinct from an empty text, written as
            // an empty field.
            if (rows.isNull(r, col)) {
                line << QStringLiteral("\\N");
                continue;
            }
            const QVariant v = rows.value(r, col);
            // Booleans are written as 1 and 0 rather than as "true" and "false".
            line << escapeField(v.typeId() == QMetaType::Bool ? QString::number(v.toBool() ? 1 : 0) : v.toString());
        }
        out += line.join(u'\t').toUtf8() + "\r\n";
    }
    return out;
}

// Checks the whole file before anything is loaded: the first error throws with its line and, where
// known, its field. The rows come back as typed values in the order of the file's columns.
TableRows readTableFile(Connection& c, const TransferTable& table, const QByteArray& text)
{
    const QList<Column> columns = tableColumns(c, table.tableName);
    QHash<QString, int> byName;
    // Looked up in lower case, because the two sides may run different engines that spell the same
    // column differently.
    for (int i = 0; i < columns.size(); ++i)
        byName.insert(columns.at(i).name.toLower(), i);

    QString content;
    {
        // Stateless makes a character cut off at the end of the file an error; otherwise the
        // decoder would keep the partial bytes and wait for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        content = utf8.decode(text);
        if (utf8.hasError())
            refuse(table, 1, 0, QStringLiteral("不是 UTF-8 文本。"));
    }
    // The line end after the last row leaves one empty piece, which is dropped. A blank line
    // elsewhere stays and must pass the field count like any other row.
    QList<QStringView> lines = QStringView(content).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        refuse(table, 1, 0, QStringLiteral("没有列名行。"));

    // Columns the file does not name are left out of out.columns and so out of the INSERT; the
    // database fills them with their defaults.
    TableRows out{table, {}, {}};
    QList<ColumnKind> kinds;
    const QList<QStringView> header = (lines.first().endsWith(u'\r') ? lines.first().chopped(1) : lines.first()).split(u'\t');
    QSet<int> seen;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const auto it = byName.constFind(header.at(i).toString().toLower());
        if (it == byName.constEnd())
            refuse(table, 1, i + 1, QStringLiteral("表 %1 没有列“%2”。").arg(table.tableName, header.at(i).left(60).toString()));
        // Compared by column position, so "Name" and "NAME" count as the same column twice.
        if (seen.contains(*it))
            refuse(table, 1, i + 1, QStringLiteral("列“%1”出现了两次。").arg(columns.at(*it).name));
        seen.insert(*it);
        out.columns << columns.at(*it).name;
        kinds << columns.at(*it).kind;
    }

    QString value;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringView line = lines.at(n);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != header.size())
            refuse(table, n + 1, 0, QStringLiteral("有 %1 个字段，应为 %2 个。").arg(fields.size()).arg(header.size()));
        QVariantList row;
        row.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Tested on the raw field, before unescaping, because unescapeField refuses \N as an
            // unknown escape.
            if (fields.at(i) == u"\\N") {
                row << QVariant();
                continue;
            }
            if (!unescapeField(fields.at(i), value))
                refuse(table, n + 1, i + 1, QStringLiteral("转义符“\\”用错了。"));
            // An empty field in a numeric column fails the conversion and is refused; a missing
            // number has to be written as \N.
            bool ok = true;
            if (kinds.at(i) == ColumnKind::WholeNumber)
                row << value.toLongLong(&ok);
            else if (kinds.at(i) == ColumnKind::Real)
                row << value.toDouble(&ok);
            else
                row << value;
            if (!ok)
                refuse(table, n + 1, i + 1, QStringLiteral("列 %1 应为数值，而不是“%2”。").arg(out.columns.at(i), value.left(40)));
        }
        out.rows.append(std::move(row));
    }
    return out;
}

// Replaces contents rather than merging: each table is emptied and then filled in the order of the
// list, all in one transaction. loadHeadOfficePackage calls this from within its own transaction.
void loadTables(Connection& c, const QList<TableRows>& tables)
{
    inTransaction(c, [&] {
        for (const TableRows& t : tables) {
            SqlQuery(c, QStringLiteral("DELETE FROM %1").arg(t.table.tableName)).exec();
            // A table without columns has nothing to insert and stays empty.
            if (t.columns.isEmpty())
                continue;
            QStringList marks;
            // Placeholders are numbered by position (:v0, :v1 and so on), so they do not depend on
            // the column names. The bind calls below take the name without its colon, hence
            // mid(1).
            for (int i = 0; i < t.columns.size(); ++i)
                marks << QStringLiteral(":v%1").arg(i);
            const QString sql =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.table.tableName, t.columns.join(u", "), marks.join(u", "));
            for (qsizetype r = 0; r < t.rows.size(); ++r) {
                SqlQuery insert(c, sql);
                const QVariantList& row = t.rows.at(r);
                for (int i = 0; i < row.size(); ++i) {
                    const QString name = marks.at(i).mid(1);
                    const QVariant& v = row.at(i);
                    // The value's own type picks the bind call; readTableFile produces nulls,
                    // LongLong, Double and text.
                    if (v.isNull())
                        insert.bindNull(name);
                    else if (v.typeId() == QMetaType::LongLong)
                        insert.bindInteger(name, v.toLongLong());
                    else if (v.typeId() == QMetaType::Double)
                        insert.bindReal(name, v.toDouble());
                    else
                        insert.bindText(name, v.toString());
                }
                try {
                    insert.exec();
                } catch (const DbError& e) {
                    if (isDuplicateKey(e.message()))
                        refuse(t.table, r + 2, 0, duplicateRowMessage(t.table.tableName));
                    refuse(t.table, r + 2, 0, e.message());
                }
            }
            advanceIdentities(c, t.table.tableName);
        }
    });
}

// Gives an empty string both for a warehouse that is not registered and for a folder that is not a
// plain name; the caller has to test for it before building a path.
QString registeredStoreFolder(Connection& c, const QString& warehouse)
{
    SqlQuery q(c, QStringLiteral("SELECT path FROM Men_Pos WHERE ccid = :c"));
    q.bind(QStringLiteral("c"), warehouse).exec();
    const QString folder = q.next() ? q.text(0) : QString();
    return isPlainFileName(folder) ? folder : QString();
}

namespace {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// A stock key of the real stores: goods, store, batch, expiry.
using StockKey = std::tuple<QString, QString, QString, QString>;
using StockTotals = std::map<StockKey, StockValue>;

// The real stores' stock rows summed by key (the virtual stores hold the
// partners' positions, which are the account set's own).
StockTotals realStock(Connection& c)
{
    // Rows with the same goods, store, batch and expiry are added together: two rows of 3 and 5
    // pieces give one total of 8. Rows that name a partner in dcid are left out by the query.
    StockTotals out;
    SqlQuery q(c, QStringLiteral("SELECT scid, ccid, KC_SP_BH, KC_SC_RQ, qty, total FROM sckgoods WHERE dcid = ''"));
    q.exec();
    while (q.next())
        if (!isVirtualStore(q.text(1)))
            out[{q.text(0), q.text(1), q.text(2), q.text(3)}].add(Decimal(q.integer(4), Q), Decimal(q.integer(5), M));
    return out;
}

// The partners' openings: what the load keeps of the store's own partner money.
const char* const kPartnerOpenings[] = {"SKTotal00", "FkTotal00", "FC_SP00", "FC_SPJ00", "WTJS", "TTJS"};

// The order of these names is relied on: loadHeadOfficePackage reads the values by position and
// writes them back by the same position.
QString partnerOpeningColumns()
{
    QStringList names;
    for (const char* name : kPartnerOpenings)
        names << QString::fromLatin1(name);
    return names.join(u", ");
}

// The store's stock rows whole (ids included): its moves and snapshots name them.
struct StockRow {
    qint64 id;
    QString scid, ccid, dcid, batch, expiry;
    // Scaled integers as the table stores them, not Decimals; qty has the quantity scale and total
    // the money scale.
    qint64 qty, price, total;
};

QList<StockRow> stockRows(Connection& c)
{
    QList<StockRow> out;
    SqlQuery q(c, QStringLiteral("SELECT ID, scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, qty, price, total FROM sckgoods ORDER BY ID"));
    q.exec();
    while (q.next())
        out.append({q.integer(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.integer(6), q.integer(7), q.integer(8)});
    return out;
}

// With withId the row returns under its old ID; without it the database assigns one.
void insertStockRow(Connection& c, const StockRow& r, bool withId)
{
    SqlQuery q(c,
               withId ? QStringLiteral("INSERT INTO sckgoods (ID, scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, qty, price, total) "
                                       "VALUES (:i, :s, :c, :d, :b, :e, :q, :p, :t)")
                      : QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, qty, price, total) "
                                       "VALUES (:s, :c, :d, :b, :e, :q, :p, :t)"));
    if (withId)
        q.bind(QStringLiteral("i"), r.id);
    const auto text = [](const QString& v) { return v.isNull() ? QStringLiteral("") : v; }; // the columns are NOT NULL
    q.bind(QStringLiteral("s"), r.scid)
        .bind(QStringLiteral("c"), r.ccid)
        .bind(QStringLiteral("d"), text(r.dcid))
        .bind(QStringLiteral("b"), text(r.batch))
        .bind(QStringLiteral("e"), text(r.expiry))
        .bind(QStringLiteral("q"), r.qty)
        .bind(QStringLiteral("p"), r.price)
        .bind(QStringLiteral("t"), r.total)
        .exec();
}

// The store's opening stock of the real stores moved by what the head
// office says the store holds less what it held: openings + its own moves
// then come to the head office's figures.
void moveOpeningStock(Connection& c, const StockTotals& held, const QList<StockRow>& wanted)
{
    // The new opening is the old opening plus wanted less held. With an opening of 10 and own
    // moves of -3 the store held 7; if the head office says 20, the opening becomes 10 + 20 - 7 =
    // 23, and 23 - 3 gives 20. These openings must be read before the deletes below.
    StockTotals openings;
    for (const OpeningStockRow& r : openingStockRows(c))
        if (r.dcid.isEmpty() && !isVirtualStore(r.ccid))
            openings[{r.scid, r.ccid, r.batch, r.expiry}].add(r.qty, r.total);
    // A key the store had nothing of takes the head office's rows as they
    // are (under cost layers each is a layer at its own unit cost).
    QList<StockValue> asLoaded;
    // Runs parallel to asLoaded, with the same index for the same row. Lists are used because a
    // key may occur several times here, which a map would merge into one.
    QList<StockKey> asLoadedKeys;
    for (const StockRow& r : wanted) {
        const StockKey key{r.scid, r.ccid, r.batch, r.expiry};
        const Decimal q(r.qty, Q), t(r.total, M);
        if (!openings.contains(key) && !held.contains(key)) {
            StockValue v;
            v.add(q, t);
            asLoaded.append(v);
            asLoadedKeys.append(key);
        } else {
            // Where the store already has an opening or stock under the key, the head office's
            // rows are summed into that one opening.
            openings[key].add(q, t);
        }
    }
    // Keys missing from wanted are reduced as well, which brings them to nothing: an opening of 10
    // with 7 held becomes 3, and the store's own moves of -3 take it to 0.
    for (const auto& [key, v] : held)
        openings[key].add(-v.qty, -v.total);
    SqlQuery(c, QStringLiteral("DELETE FROM qsckgoods_ph")).exec();
    // Openings of the three virtual stores and rows that name a partner are not part of the shift
    // and stay as they are; the loop above left them out of openings in the same way.
    SqlQuery(c, QStringLiteral("DELETE FROM qsckgoods WHERE dcid = '' AND ccid NOT IN (:a, :b, :c)"))
        .bind(QStringLiteral("a"), kShippedStore)
        .bind(QStringLiteral("b"), kConsignedOutStore)
        .bind(QStringLiteral("c"), kConsignedInStore)
        .exec();
    QList<std::pair<StockKey, StockValue>> rows(openings.begin(), openings.end());
    for (qsizetype i = 0; i < asLoaded.size(); ++i)
        rows.append({asLoadedKeys.at(i), asLoaded.at(i)});
    for (const auto& [key, v] : rows) {
        // Skipped only when both are zero. An opening without quantity but with an amount is still
        // written, or that amount would drop out of the books.
        if (v.qty.isZero() && v.total.isZero())
            continue;
        SqlQuery(c,
                 QStringLiteral("INSERT INTO qsckgoods (scid, ccid, KC_SP_BH, KC_SC_RQ, Qty, Price, Total) VALUES (:s, :c, :b, :e, "
                                ":q, :p, :t)"))
            .bind(QStringLiteral("s"), std::get<0>(key))
            .bind(QStringLiteral("c"), std::get<1>(key))
            .bind(QStringLiteral("b"), std::get<2>(key).isNull() ? QStringLiteral("") : std::get<2>(key))
            .bind(QStringLiteral("e"), std::get<3>(key).isNull() ? QStringLiteral("") : std::get<3>(key))
            .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
            .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
            .exec();
    }
}

// Must run after the load, because the cost mode is taken from the goods now in gtion: the cbsf of
// the one with the highest dataid, or an empty text when there are no goods.
void markStoreDatabase(Connection& c)
{
    SqlQuery q(c, QStringLiteral("SELECT cbsf FROM gtion ORDER BY dataid DESC"));
    q.exec();
    const QString costMode = q.next() ? q.text(0) : QString();
    writeSysValue(c, QStringLiteral("InitSetup"), QStringLiteral("T"), SysValueSide::Trade);
    writeSysValue(c, QStringLiteral("usesamecostmode"), costMode, SysValueSide::Finance);
    writeSysValue(c, QStringLiteral("mendatabase"), QStringLiteral("isMen"), SysValueSide::Finance);
}

} // namespace

// The order of steps matters: save what is the store's own, load the package over it, restore the
// stock rows, shift the opening stock, restore the partners' openings, then recompute the kept
// values. All of it shares one transaction, so a failure does not leave the store with half of
// each side's data.
void loadHeadOfficePackage(Connection& c, const QList<TableRows>& tables)
{
    // The books must be open already, since the merge sets the package against the store's own
    // openings and moves.
    if (readSysValue(c, QStringLiteral("iniover"), SysValueSide::Trade).trimmed() != u"1")
        throw DbError(QStringLiteral("请先开账，然后再装入总公司数据。"));
    inTransaction(c, [&] {
        // Taken before the first read, because the figures read next are subtracted again after
        // the load and must not move in between.
        takePostingLock(c, true);
        // What stays the store's own: its stock rows, its partners' openings.
        const QList<StockRow> ownRows = stockRows(c);
        // Has to be read before loadTables, which overwrites sckgoods; moveOpeningStock needs the
        // stock as it was before the package.
        const StockTotals held = realStock(c);
        std::map<QString, QVariantList> ownOpenings;
        {
            // Keyed by the partner's dataid, the one thing that ties these amounts to the partner
            // rows the package brings in.
            SqlQuery q(c, QStringLiteral("SELECT dataid, %1 FROM ction").arg(partnerOpeningColumns()));
            q.exec();
            while (q.next()) {
                QVariantList v;
                for (int i = 0; i < int(std::size(kPartnerOpenings)); ++i)
                    v << q.integer(i + 1);
                ownOpenings[q.text(0)] = v;
            }
        }

        // From here on the tables hold the package's rows, so wanted is read from sckgoods itself.
        // If the package carries no stock table, wanted equals held and the opening totals come
        // out unchanged.
        loadTables(c, tables);
        QList<StockRow> wanted;
        for (const StockRow& r : stockRows(c))
            if (r.dcid.isEmpty() && !isVirtualStore(r.ccid))
                wanted.append(r);

        // The store's stock rows come back under their ids; a key the store
        // has no row of gets the head office's rows (new ids), a goods
        // without a pool one (the repair sets their values).
        SqlQuery(c, QStringLiteral("DELETE FROM sckgoods")).exec();
        // Holds only the keys of the store's own rows. It is not extended while wanted is walked,
        // so several head office rows under one new key are all inserted.
        std::set<StockKey> rowKeys;
        for (const StockRow& r : ownRows) {
            insertStockRow(c, r, true);
            if (r.dcid.isEmpty())
                rowKeys.insert({r.scid, r.ccid, r.batch, r.expiry});
        }
        for (const StockRow& r : wanted)
            if (!rowKeys.contains({r.scid, r.ccid, r.batch, r.expiry}))
                insertStockRow(c, r, false);
        SqlQuery(c,
                 QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total, last_avg) SELECT DISTINCT s.scid, 0, 0, 0 FROM sckgoods s "
                                "WHERE NOT EXISTS (SELECT 1 FROM sckgoods_cb p WHERE p.scid = s.scid)"))
            .exec();
        advanceIdentities(c, QStringLiteral("sckgoods"));
        moveOpeningStock(c, held, wanted);

        // The partners keep their own openings (a new partner none).
        QStringList zero;
        for (const char* name : kPartnerOpenings)
            zero << QStringLiteral("%1 = 0").arg(QLatin1StringView(name));
        // The loaded partner rows may carry the head office's openings, so they are cleared for
        // all partners first. Without this a partner new to the store would keep amounts that
        // belong to the head office's books.
        SqlQuery(c, QStringLiteral("UPDATE ction SET %1").arg(zero.join(u", "))).exec();
        QStringList assign;
        // Placeholder v0 belongs to the first name in kPartnerOpenings, matching the order in
        // which the values were read.
        for (int i = 0; i < int(std::size(kPartnerOpenings)); ++i)
            assign << QStringLiteral("%1 = :v%2").arg(QLatin1StringView(kPartnerOpenings[i])).arg(i);
        const QString restore = QStringLiteral("UPDATE ction SET %1 WHERE dataid = :d").arg(assign.join(u", "));
        // A partner the package no longer contains matches no row here, and the update does
        // nothing for it.
        for (const auto& [id, values] : ownOpenings) {
            SqlQuery u(c, restore);
            for (int i = 0; i < values.size(); ++i)
                u.bindInteger(QStringLiteral("v%1").arg(i), values.at(i).toLongLong());
            u.bind(QStringLiteral("d"), id).exec();
        }

        markStoreDatabase(c);
        // Comes last, once stock rows, opening stock and partner openings have their final
        // contents, since the kept values are checked against them.
        checkAllKeptValues(c, true);
    });
}

} // namespace ledra::db::exchange
