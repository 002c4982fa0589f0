/*
 * Maps a cashier book to its table and id column, works out balances in integer money units and
 * guards the state values the cashier runs on. Nothing of that state is cached: it is read through
 * the given Connection on each call. A balance joins one CAR_QC row with the book's lines, where
 * Period 0 marks opening items and higher periods the running lines. The state moves in order,
 * from start month to started flag to day-closing dates. checkStateValue enforces that order but
 * writes nothing, so it has to run before the value is stored.
 */
#include "db/procedures/cashier/CashierBooks.h"

#include "common/numeric/Decimal.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/LedgerSettings.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db::cashier {

QString dateOrEmpty(QString text)
{
    // Quotes and slashes go first because the parse accepts one layout only; the cut to 10
    // characters drops a time, so '2024/03/05 10:20' gives 2024-03-05.
    text = text.trimmed().remove(u'\'').replace(u'/', u'-');
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QVariant money(qint64 units)
{
    return QVariant::fromValue(Decimal(units, Decimal::kMoneyScale));
}
qint64 units(const ProcedureCall& call, QStringView name)
{
    // Rescaling to the money scale lets amounts be compared and stored as plain integers; a caller
    // cannot tell a null from a real 0.
    const std::optional<Decimal> d = call.decimal(name);
    return d ? d->unitsAt(Decimal::kMoneyScale) : 0;
}
FieldInfo textField(const char* name, int size)
{
    return {QString::fromLatin1(name), FieldType::String, size, 0, 0};
}
FieldInfo intField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0, 10, 0};
}
FieldInfo moneyField(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Decimal, 0, 18, Decimal::kMoneyScale};
}

Book bookOf(qint64 type)
{
    // 12 becomes 2, the statement, while 3 to 9 stay as they are and are refused, as is 13. The
    // opening-item flag is lost here, so a caller that needs it must look at the raw type.
    const qint64 kind = type >= 10 ? type - 10 : type;
    if (kind < 0 || kind > 2)
        throw DbError(QStringLiteral("出纳账的类别 %1 不存在。").arg(type));
    return Book(kind);
}

const QString& tableOf(Book b)
{
    // The order must follow the numeric values of Book, which index the array; being static, it
    // keeps the returned reference valid.
    static const QString tables[] = {QStringLiteral("CAR_Cash_RJZ"), QStringLiteral("CAR_Bank_RJZ"), QStringLiteral("CAR_bankjcdj")};
    return tables[int(b)];
}

const QString& idColumnOf(Book b)
{
    static const QString ids[] = {QStringLiteral("C_rjzid"), QStringLiteral("B_rjzid"), QStringLiteral("B_jcdjid")};
    return ids[int(b)];
}

int journalRight(Book b)
{
    return b == Book::Cash ? fn::kCashJournal : b == Book::Bank ? fn::kBankJournal : fn::kStatement;
}

CallRight anyOfRights(const ProcedureCall& call, std::initializer_list<int> functions, bool changes)
{
    const CallerInfo& caller = call.caller();
    // List order matters: a manager gets the first function without any lookup, others the first
    // one they hold.
    for (int f : functions)
        if (caller.isManager || holdsFunction(call.connection(), caller.operatorId, f))
            return {.changes = changes, .functionRight = f};
    // This does not refuse by itself; it names a right for the later check to test. The list must
    // not be empty, since its first element is read.
    return {.changes = changes, .functionRight = *functions.begin()};
}

int startMonth(Connection& c)
{
    const int m = leadingInteger(readSysValue(c, QStringLiteral("RPOpenMonth"), SysValueSide::Finance));
    return m >= 1 && m <= 12 ? m : 0;
}

void clearCashier(Connection& c, bool openingsToo)
{
    for (const Book b : {Book::Cash, Book::Bank, Book::Statement}) {
        const QString table = tableOf(b);
        // Keeping Period 0 preserves the opening items, whose reconciliation marks are then reset
        // below. With openingsToo the table is already empty and that update touches nothing.
        c.execute(openingsToo ? QStringLiteral("DELETE FROM %1").arg(table)
                              : QStringLiteral("DELETE FROM %1 WHERE Period <> 0").arg(table));
        // The outstanding items kept were reconciled, if at all, with lines that went.
        c.execute(QStringLiteral("UPDATE %1 SET if_Jc = 0, if_zdjc = 0, JC_RQ = ''").arg(table));
    }
    for (const char* table : {"CAR_Jcgl", "CAR_PJGL"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
    writeSysValue(c, QStringLiteral("RPSettleDate"), QStringLiteral(""), SysValueSide::Finance);
    // Stopping here leaves the opening balances, the start month and the started flag, so a
    // started cashier stays started.
    if (!openingsToo)
        return;
    c.execute(QStringLiteral("DELETE FROM CAR_QC"));
    writeSysValue(c, QStringLiteral("RPInitOver"), QStringLiteral("0"), SysValueSide::Finance);
    writeSysValue(c, QStringLiteral("RPOpenMonth"), QStringLiteral("0"), SysValueSide::Finance);
}

bool started(Connection& c)
{
    return readSysValue(c, QStringLiteral("RPInitOver"), SysValueSide::Finance).trimmed() == u"1";
}

QString settleDate(Connection& c)
{
    const QString d = readSysValue(c, QStringLiteral("RPSettleDate"), SysValueSide::Finance).trimmed();
    // A value shorter than a full date counts as never closed. Dashes are needed because callers
    // compare the result as text.
    return d.size() >= 10 ? d.left(10).replace(u'/', u'-') : QString();
}

QString startDay(Connection& c)
{
    const int m = startMonth(c);
    if (m == 0)
        return {};
    const ledger::Calendar cal = ledger::Calendar::load(c);
    const ledger::PeriodRange* p = cal.period(m);
    return p ? p->begin.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool accountOfBook(Connection& c, const QString& acid, Book b)
{
    BoundQuery q(c, QStringLiteral("SELECT child, deled FROM ation_pz WHERE dataid = :a"));
    q.bind(QStringLiteral("a"), acid).exec();
    // An unknown account, one with children and a deleted one all fail before the class is looked
    // up.
    if (!q.next() || q.integer(0) != 0 || q.integer(1) != 0)
        return false;
    return ledger::CashClasses(c).has(acid, b == Book::Cash ? 1 : 2);
}

qint64 openingBalance(Connection& c, Book b, const QString& acid)
{
    BoundQuery q(c, QStringLiteral("SELECT Balance FROM CAR_QC WHERE Type = :t AND acid = :a"));
    q.bind(QStringLiteral("t"), int(b)).bind(QStringLiteral("a"), acid).exec();
    return q.next() ? q.integer(0) : 0;
}

qint64 balanceAt(Connection& c, Book b, const QString& acid, const QString& date)
{
    // Opening items are left out because the opening balance holds them already; counting them
    // would double them.
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0) FROM %1 "
                                "WHERE acid = :a AND Period > 0 AND KH_RQ <= :d")
                     .arg(tableOf(b)));
    q.bind(QStringLiteral("a"), acid).bind(QStringLiteral("d"), date).exec();
    // An aggregate without GROUP BY yields one row even when no line matches, and COALESCE turns
    // its null sums into 0.
    q.next();
    const qint64 net = q.integer(0) - q.integer(1);
    // With an opening of 1000, debits of 300 and credits of 500, a journal stands at 800 and the
    // statement at 1200.
    return openingBalance(c, b, acid) + (b == Book::Statement ? -net : net);
}

OpeningItems openingItems(Connection& c, int side, const QString& acid)
{
    // The journal's side lists the bank's lines the company lacks (the
    // statement's opening lines: a credit there is money the bank took in);
    // the statement's side the company's lines the bank lacks.
    const Book lines = side == 1 ? Book::Statement : Book::Bank;
    BoundQuery q(c,
                 QStringLiteral("SELECT COALESCE(SUM(JF_TTotal), 0), COALESCE(SUM(DF_TTotal), 0) FROM %1 WHERE acid = :a AND Period = 0")
                     .arg(tableOf(lines)));
    q.bind(QStringLiteral("a"), acid).exec();
    q.next();
    const qint64 debit = q.integer(0), credit = q.integer(1);
    // The bank's books mirror the company's, so the sides swap: statement lines with debit 200 and
    // credit 500 give received 500, paid 200.
    return lines == Book::Statement ? OpeningItems{credit, debit} : OpeningItems{debit, credit};
}

bool openingStatementBalances(Connection& c, const QString& acid)
{
    const OpeningItems j = openingItems(c, 1, acid), s = openingItems(c, 2, acid);
    // Journal 1000 + 500 - 200 and statement 1250 + 100 - 50 both give 1300 and balance. The
    // comparison is exact, with no tolerance.
    return openingBalance(c, Book::Bank, acid) + j.received - j.paid == openingBalance(c, Book::Statement, acid) + s.received - s.paid;
}

namespace {

bool allOpeningStatementsBalance(Connection& c)
{
    // Every bank account with an opening balance or an opening item.
    BoundQuery q(c,
                 QStringLiteral("SELECT acid FROM CAR_QC WHERE Type IN (1, 2) UNION SELECT acid FROM CAR_Bank_RJZ WHERE Period = 0 "
                                "UNION SELECT acid FROM CAR_bankjcdj WHERE Period = 0"));
    q.exec();
    // The ids are gathered first because each check runs further queries on the same connection.
    // UNION has already removed duplicates, and with no accounts at all the result is true.
    QStringList acids;
    while (q.next())
        acids.append(q.text(0));
    for (const QString& a : acids)
        if (!openingStatementBalances(c, a))
            return false;
    return true;
}

} // namespace

void checkStateValue(Connection& c, const QString& name, const QString& value)
{
    const QString key = name.trimmed().toLower();
    const QString v = value.trimmed();
    if (key == u"rpopenmonth") {
        const int m = leadingInteger(v);
        if (started(c))
            throw DbError(QStringLiteral("出纳已经启用，不能再修改启用期间。"));
        const int open = leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance));
        // 0 passes, which withdraws the choice before the start. With an opening period of 4,
        // month 3 is refused and 4 to 12 are accepted.
        if (m != 0 && (m < 1 || m > 12 || m < open))
            throw DbError(QStringLiteral("出纳启用期间 %1 不能早于账套的启用期间 %2。").arg(v).arg(open));
    } else if (key == u"rpinitover") {
        // Only the step from not started to started is checked; the month comes first as the
        // cheaper test.
        if (v == u"1" && !started(c)) {
            if (startMonth(c) == 0)
                throw DbError(QStringLiteral("未选择初始启用月份，不能启用！"));
            if (!allOpeningStatementsBalance(c))
                throw DbError(QStringLiteral("期初银行余额调节表不平，不能启用！"));
        }
    } else if (key == u"rpsettledate") {
        const QDate d = QDate::fromString(QString(v).replace(u'/', u'-').left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            throw DbError(QStringLiteral("轧账日期 '%1' 不是 yyyy-mm-dd 格式的日期。").arg(v));
        if (!started(c))
            throw DbError(QStringLiteral("出纳还没有启用，不能轧账。"));
        const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
        const QString last = settleDate(c);
        // Text order equals date order in this layout. Closing the same day again is allowed, and
        // an empty last date sorts before any other.
        if (text < last)
            throw DbError(QStringLiteral("轧账日期不能小于上次轧账日期(%1)").arg(last));
        if (text < startDay(c))
            throw DbError(QStringLiteral("轧账月份不能小于出纳启用期间【%1月份】").arg(startMonth(c)));
    }
}

} // namespace ledra::db::cashier
