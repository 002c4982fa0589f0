/*
 * Reads base-data records and works out the ids, counters and rule checks needed when one is added
 * or changed. The trees share one scheme: an id is its parent's id plus a five-digit segment, so
 * depth follows from length, and BaseKind supplies the table, its optional columns and its limits.
 * Each function runs its own statements on the caller's connection and opens no transaction, so a
 * row lock or a computed number has to be used within the caller's.
 */
#include "db/procedures/basedata/BaseTree.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"

namespace ledra::db {
namespace {

QString tableOf(const BaseKind& kind)
{
    return QString::fromLatin1(kind.table);
}

constexpr int kSegment = 5;

} // namespace

std::optional<TreeRecord> readTreeRecord(Connection& c, const BaseKind& kind, const QString& id, bool lock)
{
    const QString key = id.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // This root has no row to read or lock; its partner stays -1, so kindOfRecord answers the kind
    // unchanged.
    if (key == kRootId && !kind.hasRootRow)
        return TreeRecord{.id = key};
    const bool partners = kind.partner >= 0;
    const bool accounts = !kind.hasRootRow;
    // Constants stand in for columns a kind does not read, which keeps the value positions 0 to 6
    // below the same for all kinds.
    QString sql = QStringLiteral("SELECT dataid, Pid, child, %1, %2, %3, %4 FROM %5 WHERE dataid = :id")
                      .arg(kind.hasDeled ? QStringLiteral("deled") : QStringLiteral("0"),
                           partners ? QStringLiteral("if_KH") : QStringLiteral("-1"), QStringLiteral("Rec"),
                           accounts ? QStringLiteral("direction") : QStringLiteral("''"), tableOf(kind));
    if (lock && c.hasRowLocks())
        sql += u' ' + c.rowLockClause();
    SqlQuery q(c, sql);
    q.bind(QStringLiteral("id"), key).exec();
    if (!q.next())
        return std::nullopt;
    return TreeRecord{.id = q.value(0).toString(),
                      .parent = q.value(1).toString(),
                      .child = q.value(2).toInt(),
                      .stopped = q.value(3).toInt() != 0,
                      .partner = q.value(4).toInt(),
                      .rec = q.value(5).toLongLong(),
                      .direction = q.value(6).toString()};
}

const BaseKind& kindOfRecord(const BaseKind& kind, const TreeRecord& record)
{
    if (kind.partner < 0 || record.partner < 0 || record.partner == kind.partner)
        return kind;
    // Both letters must be known to kindByLetter, as its result is dereferenced at once.
    return *kindByLetter(record.partner == 1 ? QStringLiteral("C") : QStringLiteral("B"));
}

QString newChildId(Connection& c, const BaseKind& kind, const QString& parent)
{
    const QString prefix = (parent == kRootId && !kind.hasRootRow) ? QString() : parent;
    // Text MAX agrees with numeric order only among ids of equal length. Under parent 00002 it
    // looks at 10-character ids: a highest of 0000200007 gives 0000200008. Gaps below the highest
    // are not refilled.
    SqlQuery q(c, QStringLiteral("SELECT MAX(dataid) FROM %1 WHERE Pid = :p AND length(dataid) = :n").arg(tableOf(kind)));
    q.bind(QStringLiteral("p"), parent).bind(QStringLiteral("n"), int(prefix.size() + kSegment)).exec();
    const QString last = q.next() ? q.value(0).toString() : QString();
    bool ok = false;
    const int number = last.isEmpty() ? 0 : last.right(kSegment).toInt(&ok);
    // One more would need six digits and break the fixed segment width.
    if (number >= 99999)
        throw DbError(QStringLiteral("这一级的%1已满，不能再增加。").arg(QString::fromUtf8(kind.caption)));
    return prefix + QStringLiteral("%1").arg(number + 1, kSegment, 10, QLatin1Char('0'));
}

qint64 nextRecordNumber(Connection& c, const BaseKind& kind)
{
    SqlQuery q(c, QStringLiteral("SELECT MAX(Rec) FROM %1").arg(tableOf(kind)));
    q.exec();
    // MAX over an empty table still returns a row, holding NULL, which reads as 0.
    return (q.next() ? q.value(0).toLongLong() : 0) + 1;
}

void addToChildCount(Connection& c, const BaseKind& kind, const QString& id, int delta)
{
    // The count stops at zero: child 0 with delta -1 stays 0.
    SqlQuery q(c,
               QStringLiteral("UPDATE %1 SET child = CASE WHEN child + :d < 0 THEN 0 ELSE child + :d2 END WHERE dataid = :id")
                   .arg(tableOf(kind)));
    q.bind(QStringLiteral("d"), delta).bind(QStringLiteral("d2"), delta).bind(QStringLiteral("id"), id).exec();
}

bool mayHaveChildren(const BaseKind& kind, const QString& id)
{
    // With a limit of 25, an id of 20 characters may have children and one of 25 may not.
    return id.size() + kSegment <= kind.maxIdLength;
}

QString depthRefusal(const BaseKind& kind)
{
    // Fifty characters hold ten segments, hence the ten-level text from there up.
    return kind.maxIdLength >= 50 ? QStringLiteral("会计科目或库存商品分类不能超过10级")
                                  : QStringLiteral("除会计科目或库存商品外分类不能超过5级");
}

bool hasStock(Connection& c, const QString& goodsId)
{
    // Negative quantities count as stock too; rows at zero do not.
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM sckgoods WHERE scid = :id AND qty <> 0"));
    q.bind(QStringLiteral("id"), goodsId).exec();
    return q.next();
}

int ruleMode(Connection& c, const BaseKind& kind)
{
    if (kind.ruleLetter == u'\0')
        return 1;
    SqlQuery q(c, QStringLiteral("SELECT MODE FROM Xb_Baspz WHERE PubLib = :l"));
    q.bind(QStringLiteral("l"), QString(QChar(kind.ruleLetter))).exec();
    // A rule letter without a row gives 0, the strictest mode.
    return q.next() ? q.value(0).toInt() : 0;
}

int clashesWithRule(Connection& c, const BaseKind& kind, const QString& code, const QString& name, const QString& self)
{
    const int mode = ruleMode(c, kind);
    auto taken = [&](const char* column, const QString& value) {
        // Blank values never clash, so several records may leave a code empty.
        if (value.trimmed().isEmpty())
            return false;
        SqlQuery q(c,
                   QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :v AND dataid <> :self AND dataid <> :root")
                       .arg(tableOf(kind), QLatin1StringView(column)));
        // A null string could arrive as SQL NULL, and a comparison with NULL holds for no row,
        // which would hide every clash of a new record.
        q.bind(QStringLiteral("v"), value)
            .bind(QStringLiteral("self"), self.isEmpty() ? QStringLiteral("") : self)
            .bind(QStringLiteral("root"), kRootId)
            .exec();
        return q.next();
    };
    const bool codeMayRepeat = mode == 1;
    const bool nameMayRepeat = mode == 2;
    // A column that may repeat is not queried at all. In mode 0 with both values taken the result
    // is 1 | 2 = 3.
    return (!codeMayRepeat && taken(kind.codeColumn, code) ? kCodeRepeats : 0)
        | (!nameMayRepeat && taken(kind.nameColumn, name) ? kNameRepeats : 0);
}

} // namespace ledra::db
