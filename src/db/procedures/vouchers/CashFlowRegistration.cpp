// The cash-flow allocation of a voucher: the leaf items of the cash-flow
// statement, the voucher's allocations, their writes with the finished and
// unfinished marks, and the lock that keeps a second accountant off a
// voucher someone is allocating.
#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <optional>

namespace ledra::db {
namespace {

using param::integer;
using param::text;

constexpr int kVoucherEntryRight = 3287; // 凭证录入: the voucher window's "流量"
constexpr int kFailed = -1;
constexpr int kFinished = -1;   // @lId: the allocation matches the voucher
constexpr int kUnfinished = -2; // @lId: left with a difference

constexpr int kAssignRight = 3306;    // 现金流量数据准备: the cash-flow voucher list
constexpr int kCatalogueRight = 3305; // 现金流量代码设置
constexpr int kOpeningRight = 3059;   // 现金流量初始数据

// "@lSon" 1 the leaf items only (what an allocation and the openings
// take), else all; each with its parent, its child count and the opening
// amounts of the twelve months.
void cashFlowItems(ProcedureCall& call)
{
    QString sql = QStringLiteral("SELECT Id, aCode, Name, Direction, Pid, child");
    QList<FieldInfo> fields{intField("id"),  textField("aCode", 20), textField("Name", 60), textField("Direction", 1),
                            intField("Pid"), intField("child")};
    for (const char* side : {"JF_PRT", "DF_PRT"})
        for (int m = 1; m <= 12; ++m) {
            const QString column = QString::fromLatin1(side) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            sql += QStringLiteral(", ") + column;
            fields.append(decField(column.toLatin1().constData(), 4));
        }
    sql += QStringLiteral(" FROM pz_ql_lx WHERE deled = 0");
    if (call.integer(u"@lSon") == 1)
        sql += QStringLiteral(" AND child = 0");
    SqlQuery q(call.connection(), sql + QStringLiteral(" ORDER BY aCode"));
    q.exec();
    DataPacket rows = q.fetchPacket(fields);
    call.setReturnValue(rows.rowCount() == 0 ? -100 : 0);
    call.setResult(std::move(rows));
}

// ---- the catalogue ------------------------------------------------------------------------

constexpr int kParentInUse = -104;
constexpr int kNoParent = -103;
constexpr int kNotUnique = -102;
constexpr int kOtherFailure = -101;

struct CashFlowItem {
    qint64 id = 0, pid = 0;
    int children = 0;
    QString code;
};

std::optional<CashFlowItem> itemWhere(Connection& c, const QString& where, const QVariant& value)
{
    SqlQuery q(c, QStringLiteral("SELECT Id, Pid, child, aCode FROM pz_ql_lx WHERE deled = 0 AND ") + where);
    q.bind(QStringLiteral("v"), value).exec();
    if (!q.next())
        return std::nullopt;
    return CashFlowItem{q.integer(0), q.integer(1), int(q.integer(2)), q.text(3)};
}

bool usedInAllocations(Connection& c, qint64 id)
{
    SqlQuery q(c, QStringLiteral("SELECT COUNT(*) FROM pz_sd_ql WHERE dataid = :v"));
    q.bind(QStringLiteral("v"), id).exec();
    return q.scalar().toInt() > 0;
}

// Two characters a level of digits and Latin letters, at most the column's 20.
bool validItemCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9A-Za-z]{2}){1,10}$"));
    return pattern.match(code).hasMatch();
}

void addChildren(Connection& c, qint64 parent, int delta)
{
    if (parent == 0)
        return;
    SqlQuery q(c, QStringLiteral("UPDATE pz_ql_lx SET child = child + :d WHERE Id = :v"));
    q.bind(QStringLiteral("d"), delta).bind(QStringLiteral("v"), parent).exec();
}

// @lType 1: the opening amounts of a month before the books' start.
void writeOpening(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int month = int(call.integer(u"@lMonth"));
    const int start = leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance));
    const Decimal zero(0, Decimal::kMoneyScale);
    const qint64 debit = call.decimal(u"@dJF_PRT").value_or(zero).unitsAt(Decimal::kMoneyScale);
    const qint64 credit = call.decimal(u"@dDF_PRT").value_or(zero).unitsAt(Decimal::kMoneyScale);
    const std::optional<CashFlowItem> item = itemWhere(c, QStringLiteral("Id = :v"), call.integer(u"@lID"));
    // A month from the start on has its amounts from the vouchers.
    if (!item || item->children > 0 || month < 1 || month > 12 || (start > 0 && month >= start) || debit < 0 || credit < 0) {
        call.setReturnValue(kFailed);
        return;
    }
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    SqlQuery q(c, QStringLiteral("UPDATE pz_ql_lx SET JF_PRT%1 = :dr, DF_PRT%1 = :cr WHERE Id = :v").arg(mm));
    q.bind(QStringLiteral("dr"), debit).bind(QStringLiteral("cr"), credit).bind(QStringLiteral("v"), item->id).exec();
    call.setReturnValue(0);
}

// @lID 0 adds an item, else changes one; the parent is the code without
// its last two characters (whatever @szUpCode says), and must exist and not
// be allocated to; the result is the item's id.
void writeItem(ProcedureCall& call)
{
    if (call.integer(u"@lType") == 1) {
        writeOpening(call);
        return;
    }
    Connection& c = call.connection();
    const qint64 id = call.integer(u"@lID");
    const QString code = call.text(u"@szaCode").trimmed();
    const QString name = call.text(u"@szName").trimmed();
    const QString direction = call.text(u"@szDirection").trimmed();
    if (!validItemCode(code) || name.isEmpty() || cp936::encode(name).size() > 60 || (direction != u"+" && direction != u"-")) {
        call.setReturnValue(kOtherFailure);
        return;
    }
    std::optional<CashFlowItem> old;
    if (id != 0) {
        old = itemWhere(c, QStringLiteral("Id = :v"), id);
        // An item with children keeps its code.
        if (!old || (old->children > 0 && old->code != code)) {
            call.setReturnValue(kOtherFailure);
            return;
        }
    }
    if (const std::optional<CashFlowItem> same = itemWhere(c, QStringLiteral("aCode = :v"), code); same && (!old || same->id != old->id)) {
        call.setReturnValue(kNotUnique);
        return;
    }
    qint64 parent = 0;
    if (code.size() > 2) {
        const std::optional<CashFlowItem> p = itemWhere(c, QStringLiteral("aCode = :v"), code.left(code.size() - 2));
        if (!p || (old && p->id == old->id)) {
            call.setReturnValue(kNoParent);
            return;
        }
        // A new child of an item other than the one it had.
        if ((!old || old->pid != p->id) && usedInAllocations(c, p->id)) {
            call.setReturnValue(kParentInUse);
            return;
        }
        parent = p->id;
    }
    if (!old) {
        SqlQuery q(c, QStringLiteral("INSERT INTO pz_ql_lx (aCode, Pid, Name, Direction, child) VALUES (:c, :p, :n, :d, 0) RETURNING Id"));
        q.bind(QStringLiteral("c"), code)
            .bind(QStringLiteral("p"), parent)
            .bind(QStringLiteral("n"), name)
            .bind(QStringLiteral("d"), direction);
        q.exec();
        const qint64 added = q.next() ? q.integer(0) : 0;
        addChildren(c, parent, 1);
        call.setReturnValue(int(added));
        return;
    }
    SqlQuery q(c, QStringLiteral("UPDATE pz_ql_lx SET aCode = :c, Pid = :p, Name = :n, Direction = :d WHERE Id = :v"));
    q.bind(QStringLiteral("c"), code)
        .bind(QStringLiteral("p"), parent)
        .bind(QStringLiteral("n"), name)
        .bind(QStringLiteral("d"), direction)
        .bind(QStringLiteral("v"), old->id)
        .exec();
    if (old->pid != parent) {
        addChildren(c, old->pid, -1);
        addChildren(c, parent, 1);
    }
    call.setReturnValue(int(old->id));
}

// An item without children and never allocated to; -102 with children,
// -100 allocated to, -1 none.
void deleteItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const std::optional<CashFlowItem> item = itemWhere(c, QStringLiteral("Id = :v"), call.integer(u"@lID"));
    if (!item) {
        call.setReturnValue(kFailed);
        return;
    }
    if (item->children > 0 || usedInAllocations(c, item->id)) {
        call.setReturnValue(item->children > 0 ? -102 : -100);
        return;
    }
    SqlQuery q(c, QStringLiteral("DELETE FROM pz_ql_lx WHERE Id = :v"));
    q.bind(QStringLiteral("v"), item->id).exec();
    addChildren(c, item->pid, -1);
    call.setReturnValue(0);
}

void voucherAllocations(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT s.msdid, s.dataid, s.Input, s.Output, COALESCE(i.aCode, ''), COALESCE(i.Name, '') "
                              "FROM pz_sd_ql s LEFT JOIN pz_ql_lx i ON i.Id = s.dataid WHERE s.cwPz_id = :v ORDER BY s.msdid"));
    q.bind(QStringLiteral("v"), call.integer(u"@lVouchId")).exec();
    DataPacket rows = q.fetchPacket({intField("msdid"), intField("msdType"), decField("input", 4), decField("output", 4),
                                     textField("mstacode", 20), textField("mstname", 60)});
    call.setReturnValue(rows.rowCount() == 0 ? -100 : 0);
    call.setResult(std::move(rows));
}

// ---- the allocation lock ----------------------------------------------------------------

// The lock names the session that took it. A session is known by a key
// unique to this server process ("instance:number"); the key stays live
// while the session's connection is open. A lock whose session is gone
// (its client left, or the server process that served it stopped) still
// shows who took it, but no longer keeps others off: another operator may
// take it over or give it back. A freeze (tag 2) is the exception: it keeps
// others off until its holder, or the manager, gives it back.
class LiveSessions {
public:
    static LiveSessions& instance()
    {
        static LiveSessions sessions;
        return sessions;
    }
    QString open()
    {
        QMutexLocker hold(&m_mutex);
        const QString key = m_instance + u':' + QString::number(++m_counter);
        m_live.insert(key);
        return key;
    }
    void close(const QString& key)
    {
        QMutexLocker hold(&m_mutex);
        m_live.remove(key);
    }
    bool live(const QString& key)
    {
        QMutexLocker hold(&m_mutex);
        return m_live.contains(key);
    }

private:
    QMutex m_mutex;
    const QString m_instance = QUuid::createUuid().toString(QUuid::WithoutBraces);
    qint64 m_counter = 0;
    QSet<QString> m_live;
};

// The session's key, made on its first lock and dropped with its connection.
struct SessionMark {
    QString key = LiveSessions::instance().open();
    SessionMark() = default;
    SessionMark(const SessionMark&) = delete;
    SessionMark& operator=(const SessionMark&) = delete;
    ~SessionMark() { LiveSessions::instance().close(key); }
};

const QString& sessionKey(Connection& c)
{
    return c.sessionState<SessionMark>("vouchers.cashFlowSession").key;
}

constexpr int kLockForDialog = 1; // ends with the session
constexpr int kLockKept = 2;      // the cash-flow list's 锁定: stays after it, until its holder gives it back

struct VoucherHead {
    bool found = false;
    bool usable = false;        // saved and not void
    bool lockedByOther = false; // another operator's lock, its session live or not
    // Another operator's lock that keeps this one off: a freeze (tag 2)
    // whatever became of its session, a dialog's lock while its session lives.
    bool heldByOther = false;
    QString lockSession;
    int lockTag = 0;
    int year = 0;
    int period = 0;
};

VoucherHead readHead(ProcedureCall& call, qint64 dcode, const QString& op)
{
    Connection& c = call.connection();
    // PostgreSQL: the row is held until the call ends, so a lock and a write
    // of two sessions on one voucher take turns (a SQLite writer holds the
    // write lock from the start of its call).
    SqlQuery q(c,
               QStringLiteral("SELECT Draft, Qxren_no, XJLL_lock, XJLL_eid, Year, Period, XJLL_sid FROM Pz_sd_lead WHERE dcode = :v")
                   + (c.kind() == EngineKind::Postgres ? QStringLiteral(" FOR UPDATE") : QString()));
    q.bind(QStringLiteral("v"), dcode).exec();
    VoucherHead h;
    if (!q.next())
        return h;
    h.found = true;
    h.usable = q.integer(0) == 2 && q.text(1).isEmpty();
    h.lockTag = int(q.integer(2));
    h.lockSession = q.text(6);
    h.lockedByOther = h.lockTag > 0 && q.text(3) != op;
    h.heldByOther = h.lockedByOther && (h.lockTag == kLockKept || LiveSessions::instance().live(h.lockSession));
    h.year = int(q.integer(4));
    h.period = int(q.integer(5));
    return h;
}

// The voucher's net on its cash-flow accounts (debit − credit) against its
// allocation's net (inflow − outflow), in money units.
bool allocationMatches(Connection& c, qint64 dcode)
{
    SqlQuery lines(c,
                   QStringLiteral("SELECT COALESCE(SUM(l.JF_TTotal - l.DF_TTotal), 0) FROM Pz_sd l JOIN ation_pz a ON a.dataid = l.acid "
                                  "WHERE l.dcode = :v AND a.JC_XJ = 1"));
    lines.bind(QStringLiteral("v"), dcode).exec();
    SqlQuery alloc(c, QStringLiteral("SELECT COALESCE(SUM(Input - Output), 0) FROM pz_sd_ql WHERE cwPz_id = :v"));
    alloc.bind(QStringLiteral("v"), dcode).exec();
    return lines.scalar().toLongLong() == alloc.scalar().toLongLong();
}

// "@lId" > 0 changes that allocation, 0 adds one for item "@ldataid" (the
// result is its id), -1 marks the voucher's allocation finished (refused
// while it differs from the voucher), -2 unfinished. -1 for a voucher that
// is gone, unsaved or void, locked by another operator, an item that is
// no leaf and negative amounts. An allocation changed to nothing goes.
void writeAllocation(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = call.caller().operatorId;
    const qint64 dcode = call.integer(u"@lcwPz_id");
    const qint64 id = call.integer(u"@lId");
    const VoucherHead head = readHead(call, dcode, op);
    if (!head.found || !head.usable || head.lockedByOther) {
        call.setReturnValue(kFailed);
        return;
    }
    if (id == kFinished || id == kUnfinished) {
        if (id == kFinished && !allocationMatches(c, dcode)) {
            call.setReturnValue(kFailed);
            return;
        }
        SqlQuery q(c, QStringLiteral("UPDATE Pz_sd_lead SET XJLL_JS = :js WHERE dcode = :v"));
        q.bind(QStringLiteral("js"), id == kFinished ? 1 : 0).bind(QStringLiteral("v"), dcode).exec();
        call.setReturnValue(0);
        return;
    }
    const Decimal zero(0, Decimal::kMoneyScale);
    const qint64 input = call.decimal(u"@dInput").value_or(zero).unitsAt(Decimal::kMoneyScale);
    const qint64 output = call.decimal(u"@dOutput").value_or(zero).unitsAt(Decimal::kMoneyScale);
    if (id < 0 || input < 0 || output < 0) {
        call.setReturnValue(kFailed);
        return;
    }
    const qint64 item = call.integer(u"@ldataid");
    SqlQuery leaf(c, QStringLiteral("SELECT COUNT(*) FROM pz_ql_lx WHERE Id = :i AND child = 0 AND deled = 0"));
    leaf.bind(QStringLiteral("i"), item).exec();
    if (leaf.scalar().toInt() != 1) {
        call.setReturnValue(kFailed);
        return;
    }
    // Any change leaves the allocation unfinished until it is closed again.
    SqlQuery open(c, QStringLiteral("UPDATE Pz_sd_lead SET XJLL_JS = 0 WHERE dcode = :v"));
    open.bind(QStringLiteral("v"), dcode).exec();
    const QDate date = ledger::parseDate(call.text(u"@szDate"));
    if (id > 0) {
        SqlQuery q(c,
                   input == 0 && output == 0 ? QStringLiteral("DELETE FROM pz_sd_ql WHERE msdid = :id AND cwPz_id = :v")
                                             : QStringLiteral("UPDATE pz_sd_ql SET dataid = :i, Input = :in, Output = :out, zcid = :op "
                                                              "WHERE msdid = :id AND cwPz_id = :v"));
        q.bind(QStringLiteral("id"), id).bind(QStringLiteral("v"), dcode);
        if (input != 0 || output != 0)
            q.bind(QStringLiteral("i"), item)
                .bind(QStringLiteral("in"), input)
                .bind(QStringLiteral("out"), output)
                .bind(QStringLiteral("op"), op);
        q.exec();
        call.setReturnValue(q.rowsAffected() == 1 ? int(id) : kFailed);
        return;
    }
    if (input == 0 && output == 0) {
        call.setReturnValue(0);
        return;
    }
    SqlQuery q(c,
               QStringLiteral("INSERT INTO pz_sd_ql (cwPz_id, dataid, Input, Output, Date, Year, Period, zcid) "
                              "VALUES (:v, :i, :in, :out, :d, :y, :p, :op) RETURNING msdid"));
    q.bind(QStringLiteral("v"), dcode)
        .bind(QStringLiteral("i"), item)
        .bind(QStringLiteral("in"), input)
        .bind(QStringLiteral("out"), output)
        .bind(QStringLiteral("d"), date.isValid() ? ledger::dateText(date) : QString())
        .bind(QStringLiteral("y"), head.year)
        .bind(QStringLiteral("p"), head.period)
        .bind(QStringLiteral("op"), op)
        .exec();
    call.setReturnValue(q.next() ? int(q.integer(0)) : kFailed);
}

// The locks of the allocation dialog this session took and has not given
// back, with the operator each was taken for: they end with the session
// (its connection), so an accountant whose client went away leaves no
// voucher locked. The locks kept beyond the session (tag 2) stay.
using SessionLocks = QHash<qint64, QString>;

void keepUntilSessionEnds(Connection& c, qint64 dcode, const QString& op, bool held)
{
    SessionLocks& locks = c.sessionState<SessionLocks>("vouchers.cashFlowLocks");
    if (held)
        locks.insert(dcode, op);
    else
        locks.remove(dcode);
    c.atClose("vouchers.cashFlowLocks", [&locks](Connection& closing) {
        SqlQuery q(closing,
                   QStringLiteral("UPDATE Pz_sd_lead SET XJLL_lock = 0, XJLL_eid = '', XJLL_sid = '' WHERE dcode = :v AND XJLL_lock = 1 "
                                  "AND XJLL_eid = :op"));
        for (auto it = locks.constBegin(); it != locks.constEnd(); ++it)
            q.bind(QStringLiteral("v"), it.key()).bind(QStringLiteral("op"), it.value()).exec();
    });
}

// "@nTag" 1 takes the allocation lock of voucher "@lVouchId" for the
// session's operator while its allocation dialog is open (it ends with the
// session), 2 takes it to freeze the allocation (it stays after the
// session); either answers 1. 0 gives it back (0). Another operator's
// freeze, or his dialog's lock of a live session: -100 taking, -101 giving
// back (the manager gives back a freeze); a dialog's lock whose session is
// gone is taken over or given back. -102 the operator holds it already;
// -1 no such saved voucher or another tag.
void allocationLock(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@szzcID");
    const qint64 dcode = call.integer(u"@lVouchId");
    const int tag = int(call.integer(u"@nTag"));
    const VoucherHead head = readHead(call, dcode, op);
    if (!head.found || !head.usable || tag < 0 || tag > kLockKept) {
        call.setReturnValue(kFailed);
        return;
    }
    // Another's freeze is given back only by him or the manager.
    const bool managerReleases = tag == 0 && head.lockTag == kLockKept && isManagerOperator(c, op);
    if (head.heldByOther && !managerReleases) {
        call.setReturnValue(tag != 0 ? -100 : -101);
        return;
    }
    if (tag != 0) {
        // One check-and-set: of two sessions only one finds the lock free
        // (or still held by the same gone session).
        SqlQuery q(c,
                   QStringLiteral("UPDATE Pz_sd_lead SET XJLL_lock = :tag, XJLL_eid = :op, XJLL_sid = :sid WHERE dcode = :v AND "
                                  "(XJLL_lock = 0 OR (:takeOver = 1 AND XJLL_sid = :gone))"));
        q.bind(QStringLiteral("tag"), tag)
            .bind(QStringLiteral("op"), op)
            .bind(QStringLiteral("sid"), sessionKey(c))
            .bind(QStringLiteral("v"), dcode)
            .bind(QStringLiteral("takeOver"), head.lockedByOther ? 1 : 0)
            .bind(QStringLiteral("gone"), head.lockSession)
            .exec();
        if (q.rowsAffected() == 1) {
            keepUntilSessionEnds(c, dcode, op, tag == kLockForDialog);
            call.setReturnValue(1);
            return;
        }
        SqlQuery who(c, QStringLiteral("SELECT XJLL_eid FROM Pz_sd_lead WHERE dcode = :v"));
        who.bind(QStringLiteral("v"), dcode).exec();
        call.setReturnValue(who.next() && who.text(0) == op ? -102 : -100);
        return;
    }
    // The lock as read: the operator's own, nobody's, or one of a session
    // that is gone (the header is held through the call).
    SqlQuery q(c,
               QStringLiteral("UPDATE Pz_sd_lead SET XJLL_lock = 0, XJLL_eid = '', XJLL_sid = '' WHERE dcode = :v AND XJLL_sid = :seen"));
    q.bind(QStringLiteral("v"), dcode).bind(QStringLiteral("seen"), head.lockSession).exec();
    keepUntilSessionEnds(c, dcode, op, false);
    call.setReturnValue(0);
}

// "Pz_HQ_XJLL_pzkm": the lines of the saved, not void vouchers dated
// "@szStartDate" .. "@szEndDate" that have a line on a cash-flow account,
// voucher by voucher; "@lXJ_JS" 0 leaves out the vouchers whose allocation
// is finished. A dialog's lock whose session is gone names nobody (anyone
// may take it over). -100 no line.
void cashFlowVoucherLines(ProcedureCall& call)
{
    Connection& c = call.connection();
    QString sql = QStringLiteral(
        "SELECT h.dcode, CASE WHEN a.JC_XJ = 1 THEN '1' ELSE '0' END, CAST(h.XJLL_JS AS VARCHAR(1)), h.billstyle, h.XJLL_eid, "
        "h.XJLL_lock, h.XJLL_sid, h.Date, COALESCE(t.cwpz_jm, ''), h.pz_no, COALESCE(a.aCode, ''), COALESCE(a.wh_mc, ''), "
        "CASE WHEN l.Notes <> '' THEN l.Notes ELSE h.ZY END, l.JF_TTotal, l.DF_TTotal "
        "FROM Pz_sd_lead h JOIN Pz_sd l ON l.dcode = h.dcode LEFT JOIN ation_pz a ON a.dataid = l.acid "
        "LEFT JOIN B_cwpz_lx t ON t.cwpzid = h.TS_type "
        "WHERE h.Draft = 2 AND h.Qxren_no = '' AND h.Date >= :b AND h.Date <= :e "
        "AND EXISTS (SELECT 1 FROM Pz_sd x JOIN ation_pz xa ON xa.dataid = x.acid WHERE x.dcode = h.dcode AND xa.JC_XJ = 1)");
    if (call.integer(u"@lXJ_JS") != 1)
        sql += QStringLiteral(" AND h.XJLL_JS <> 1");
    SqlQuery q(c, sql + QStringLiteral(" ORDER BY h.Date, h.TS_type, h.pz_no, h.dcode, l.LineNo"));
    q.bind(QStringLiteral("b"), call.text(u"@szStartDate").trimmed().left(10))
        .bind(QStringLiteral("e"), call.text(u"@szEndDate").trimmed().left(10))
        .exec();
    DataPacket rows({intField("dxdcode"), textField("acheck", 1), textField("dxXJ_JS", 1), intField("dxbillstyle"),
                     textField("XJLL_eid", 25), intField("XJLL_lock"), textField("date", 10), textField("dxpzz", 10), intField("dxNotes"),
                     textField("aacode", 50), textField("aname", 100), textField("dxZY", 250), decField("dadtotal", 4),
                     decField("daltotal", 4)});
    while (q.next()) {
        const bool live = q.integer(5) != kLockForDialog || LiveSessions::instance().live(q.text(6));
        rows.appendRow({q.integer(0), q.text(1), q.text(2), q.integer(3), live ? q.text(4) : QString(), q.integer(5), q.text(7), q.text(8),
                        q.integer(9), q.text(10), q.text(11), q.text(12), QVariant::fromValue(Decimal(q.integer(13), Decimal::kMoneyScale)),
                        QVariant::fromValue(Decimal(q.integer(14), Decimal::kMoneyScale))});
    }
    call.setReturnValue(rows.rowCount() == 0 ? -100 : 0);
    call.setResult(std::move(rows));
}

// The allocation is written from the voucher window (凭证录入) and from the
// cash-flow voucher list (现金流量数据准备).
CallRight allocationRight(const ProcedureCall& call)
{
    const CallerInfo& caller = call.caller();
    const bool list = !caller.isManager && !holdsFunction(call.connection(), caller.operatorId, kVoucherEntryRight)
        && holdsFunction(call.connection(), caller.operatorId, kAssignRight);
    return CallRight{.changes = true, .functionRight = list ? kAssignRight : kVoucherEntryRight};
}

} // namespace

void registerCashFlow(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_XJLL_pzkm"),
                      .params = {text("@szStartDate", 30), text("@szEndDate", 30), integer("@lXJ_JS")},
                      .body = cashFlowVoucherLines,
                      .description = QStringLiteral("the lines of the vouchers with a cash-flow line in a date range; -100 none"),
                      .readOnly = true,
                      .functionRight = kAssignRight});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_XJLLbase"),
                      .params = {integer("@lSon")},
                      .body = cashFlowItems,
                      .description = QStringLiteral("the cash-flow items (@lSon 1 the leaves); -100 when there are none"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Pz_new_Mstrlx"),
         .params = {integer("@lID"), text("@szUpCode", 20), text("@szaCode", 25), text("@szName", 60), text("@szDirection", 1),
                    param::decimal("@dJF_PRT", 4, param::In), param::decimal("@dDF_PRT", 4, param::In), integer("@lMonth"),
                    integer("@lType")},
         .body = writeItem,
         .description = QStringLiteral("adds (@lID 0) or changes a cash-flow item, or (@lType 1) writes its opening amounts of a month"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = [](const ProcedureCall& call) {
             return CallRight{.changes = true, .functionRight = call.integer(u"@lType") == 1 ? kOpeningRight : kCatalogueRight};
         }});
    c.procedures.add({.name = QStringLiteral("Pz_dele_XJLL"),
                      .params = {integer("@lID")},
                      .body = deleteItem,
                      .description = QStringLiteral("deletes a cash-flow item without children that no allocation uses"),
                      .functionRight = kCatalogueRight,
                      .commitRule = CommitRule::returnIs(0)});
    c.procedures.add({.name = QStringLiteral("Pz_HQ_XJLL_dj"),
                      .params = {integer("@lVouchId")},
                      .body = voucherAllocations,
                      .description = QStringLiteral("the cash-flow allocations of a voucher"),
                      .readOnly = true});
    c.procedures.add(
        {.name = QStringLiteral("Pz_new_XJLL_dj"),
         .params = {integer("@lId"), text("@szDate", 10), integer("@lcwPz_id"), integer("@ldataid"),
                    param::decimal("@dInput", 4, param::In), param::decimal("@dOutput", 4, param::In), integer("@lFinish")},
         .body = writeAllocation,
         .description = QStringLiteral("adds or changes a voucher's allocation to an item, or marks it finished (-1) or not (-2)"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = allocationRight});
    c.procedures.add(
        {.name = QStringLiteral("Pz_XJLL_lock"),
         .params = {integer("@lVouchId"), text("@szzcID", 25), integer("@nTag")},
         .body = allocationLock,
         .description = QStringLiteral("takes (1 for the dialog, 2 kept) or gives back (0) the cash-flow allocation lock of a voucher"),
         .commitRule = CommitRule::returnAtLeast(0),
         .rightOfCall = allocationRight});
}

} // namespace ledra::db
