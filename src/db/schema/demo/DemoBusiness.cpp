/*
 * Fills an account set with demonstration business by sending purchases, sales and drafts through
 * the regular bill processing instead of writing postings directly. The catalogue data goes in
 * first, since the bills refer to goods, partners and employees by id. Then one write transaction
 * covers the calendar, the openings, the opening of the books and the bills, and an error in it
 * rolls all of that back. Dates are counted back from the given day and kept within its year. In
 * the month-end variant, months are closed on the way as the bill dates reach the next month.
 */
#include "db/schema/demo/DemoBusiness.h"

#include "db/schema/demo/DemoMonthEnd.h"

#include "common/bills/BillNumberFormat.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Openings.h"
#include "db/procedures/numbering/BillCounters.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/system/SysValues.h"

#include <cmath>

namespace ledra::db {
namespace {

// Operator and store have the same digits but belong to different tables; ids are unique within
// their own table only.
const QString kManagerId = QStringLiteral("0000000001");
const QString kMainStore = QStringLiteral("0000000001");
const QString kStockAccount = QStringLiteral("0000100012"); // 1405 库存商品
const QString kCapital = QStringLiteral("0000400001");      // 4001 实收资本
const QString kBank = QStringLiteral("000010000200001");    // 100201 工商银行
const QString kCash = QStringLiteral("0000100001");         // 1001 库存现金
// The month-end books' openings of cash and bank (money units).
constexpr qint64 kCashOpening = 8000 * 10000LL;
// 120000.00 in units of four decimals, that is 1200000000.
constexpr qint64 kBankOpening = 120000 * 10000LL;

// Quantity and price are written as plain doubles for easy reading. They become fixed-point values
// through amount8() and money() before they reach a packet or a table.
struct Line {
    const char* goods;
    double qty;
    double price;
};

// Bills are entered in the order of the table and months are closed along the way, so daysBefore
// must not grow from one entry to the next. The purchases also have to stand before the sales that
// take goods out of the store.
struct DemoBill {
    int daysBefore;
    int billstyle;
    const char* summary;
    const char* partner;
    const char* employee;
    const char* department;
    QList<Line> lines;
    bool draft = false;
};

// Four purchases into the main store, three sales and a sales draft; prices without tax.
const DemoBill kBills[] = {
    {25,
     34,
     "办公用品首批进货",
     "0000000007",
     "0000000004",
     "0000000003",
     {{"000000000100001", 200, 18.5}, {"000000000100002", 500, 1.2}, {"000000000100003", 300, 4.8}, {"000000000100004", 50, 11}}},
    {22,
     34,
     "电脑配件进货",
     "0000000008",
     "0000000004",
     "0000000003",
     {{"000000000200001", 80, 35}, {"000000000200002", 60, 42}, {"000000000200003", 100, 28}}},
    {20, 34, "饮料进货", "0000000009", "0000000004", "0000000003", {{"000000000300001", 480, 0.8}}},
    {20, 34, "食品进货", "0000000010", "0000000004", "0000000003", {{"000000000300004", 40, 32}}},
    {15,
     11,
     "博远科技办公采购",
     "0000000001",
     "0000000002",
     "0000000002",
     {{"000000000100001", 60, 23}, {"000000000200001", 20, 45}, {"000000000200002", 15, 55}}},
    {10,
     11,
     "海天超市补货",
     "0000000005",
     "0000000002",
     "0000000002",
     {{"000000000300001", 240, 1.2}, {"000000000300004", 12, 42}, {"000000000100002", 100, 1.8}}},
    {5, 11, "明达贸易订货", "0000000002", "0000000003", "0000000002", {{"000000000200003", 30, 38}, {"000000000100003", 50, 6.5}}},
    {1, 11, "新锐文化用品询价（草稿）", "0000000003", "0000000003", "0000000002", {{"000000000100004", 10, 15}}, true},
};

// The opening stock of the main store: 200 中性笔 at 1.15 and 10 速溶咖啡 at 31.00.
const Line kOpenings[] = {{"000000000100002", 200, 1.15}, {"000000000300004", 10, 31}};

Decimal money(double v)
{
    // Rounds to the nearest unit instead of cutting off, since a product such as 200 * 1.15 may
    // lie slightly below 230 as a double. It still becomes 2300000 units.
    return Decimal(qint64(std::llround(v * 10000)), Decimal::kMoneyScale);
}
Decimal amount8(double v)
{
    // The same rounding with eight decimals: 1.15 becomes 115000000.
    return Decimal(qint64(std::llround(v * 100000000)), Decimal::kQuantityScale);
}

// The day n days before today, within today's year (the books' year).
QDate dayBefore(const QDate& today, int n)
{
    // On 10 January, 25 days back would be 16 December, outside the books' calendar, so 1 January
    // is used. Several bills may then share that day, but their order is kept.
    const QDate d = today.addDays(-n);
    return d.year() == today.year() ? d : QDate(today.year(), 1, 1);
}

// Writes to the trade side unless told otherwise. Values of the finance side must name it, as
// prepareBooks does for the year and the periods.
void set(Connection& c, const char* name, const QString& value, SysValueSide side = SysValueSide::Trade)
{
    writeSysValue(c, QString::fromLatin1(name), value, side);
}

// The opening of a finance account (debit units) and its parents.
void openAccount(Connection& c, const QString& account, qint64 debit, qint64 credit)
{
    // Adds to what is there, with NULL taken as 0, and so does not set a fixed value: a second
    // call for the same account would double its opening.
    SqlQuery(c,
             QStringLiteral("UPDATE ation_pz SET JF_PR00 = COALESCE(JF_PR00, 0) + :a, JF_T00 = COALESCE(JF_T00, 0) + :a, "
                            "DF_PR00 = COALESCE(DF_PR00, 0) + :b, DF_T00 = COALESCE(DF_T00, 0) + :b WHERE dataid = :d"))
        .bind(QStringLiteral("a"), debit)
        .bind(QStringLiteral("b"), credit)
        .bind(QStringLiteral("d"), account)
        .exec();
    // Must follow the update, because the parents are summed from their children. For the bank
    // account this carries the amount up to the level above.
    ledger::resumParents(c, account);
}

// The year's twelve calendar months, the opening period and the openings:
// the stock in qsckgoods and, on the finance side, the stock account
// against the paid-in capital (with money: cash and bank too).
void prepareBooks(Connection& c, const QDate& today, int openPeriod, bool withMoney)
{
    const int year = today.year();
    set(c, "CurrentYear", QString::number(year), SysValueSide::Finance);
    set(c, "OpenPeriod", QString::number(openPeriod), SysValueSide::Finance);
    set(c, "Period", QString::number(openPeriod), SysValueSide::Finance);
    set(c, "period", QString::number(openPeriod));
    set(c, "inidate", QDate(year, openPeriod, 1).toString(QStringLiteral("yyyy-MM-dd")));
    set(c, "usesamecostmode", QStringLiteral("0"));
    // The demo company, which print heads show ("公司名称:").
    set(c, "companyfullname", QStringLiteral("泓远商贸有限公司（演示）"));
    set(c, "address", QStringLiteral("示范市商贸路 18 号"));
    set(c, "tel", QStringLiteral("010-12345678"));
    // The table is emptied first, so that months already present are not entered twice.
    c.execute(QStringLiteral("DELETE FROM B_Month_jc"));
    for (int m = 1; m <= 12; ++m) {
        // The end of a month is the first of the next month less one day, which gives 28 or 29
        // February without a table of lengths.
        const QDate first(year, m, 1);
        SqlQuery(c, QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (:p, :s, :e)"))
            .bind(QStringLiteral("p"), m)
            .bind(QStringLiteral("s"), first.toString(QStringLiteral("yyyy-MM-dd")))
            .bind(QStringLiteral("e"), first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")))
            .exec();
    }
    // Sums the totals as stored, after rounding, so that the finance account agrees with the stock
    // table to the last unit. Here it is 230.00 + 310.00 = 540.00.
    Decimal stock(0, Decimal::kMoneyScale);
    for (const Line& o : kOpenings) {
        const Decimal total = money(o.qty * o.price);
        stock += total;
        // The values are stored as integer units: for the first line quantity 20000000000, price
        // 115000000 and total 2300000.
        SqlQuery(c, QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:s, :c, :q, :p, :t)"))
            .bind(QStringLiteral("s"), QString::fromLatin1(o.goods))
            .bind(QStringLiteral("c"), kMainStore)
            .bind(QStringLiteral("q"), qint64(amount8(o.qty).unitsAt(8)))
            .bind(QStringLiteral("p"), qint64(amount8(o.price).unitsAt(8)))
            .bind(QStringLiteral("t"), qint64(total.unitsAt(4)))
            .exec();
    }
    const qint64 units = stock.unitsAt(4);
    openAccount(c, kStockAccount, units, 0);
    // Collects all debit openings, to be booked as one credit below. Debit and credit stay equal:
    // 540.00 without money, 128540.00 with cash and bank. An account opened here in addition must
    // be added to this sum.
    qint64 capital = units;
    if (withMoney) {
        openAccount(c, kCash, kCashOpening, 0);
        openAccount(c, kBank, kBankOpening, 0);
        capital += kCashOpening + kBankOpening;
    }
    openAccount(c, kCapital, 0, capital);
}

// Turns one table entry into the packet that processBillPacket takes. Date and partner data are
// repeated in each row from the head, so the two agree.
BillPacket packetOf(const DemoBill& b, const QString& date, const QString& number)
{
    BillPacket p;
    p.hasHead = true;
    BillHead& h = p.head;
    h.date = date;
    h.number = number;
    h.billstyle = b.billstyle;
    h.zy = QString::fromUtf8(b.summary);
    h.dcid = QString::fromLatin1(b.partner);
    h.zcid = QString::fromLatin1(b.employee);
    h.ccid = kMainStore;
    h.proctid = QString::fromLatin1(b.department);
    h.redZ = QStringLiteral("F");
    Decimal total(0, Decimal::kMoneyScale);
    int no = 0;
    for (const Line& l : b.lines) {
        BillRow r;
        r.billstyle = b.billstyle;
        r.date = date;
        r.scid = QString::fromLatin1(l.goods);
        r.ccid = kMainStore;
        r.dcid = h.dcid;
        r.zcid = h.zcid;
        r.proctid = h.proctid;
        r.goodsNo = ++no;
        r.qty = amount8(l.qty);
        // The demonstration prices carry neither discount nor tax, so the price fields are equal,
        // the factor below is 1 and the three totals are the same.
        r.price = r.agiPrice = r.hsPrice = amount8(l.price);
        r.agi = amount8(1);
        r.total = r.agiTotal = r.cjTotal = money(l.qty * l.price);
        r.redZ = QStringLiteral("F");
        total += r.total;
        p.rows.append(r);
    }
    // The head total is the sum of the rounded row totals. For the first purchase it is 3700 + 600
    // + 1440 + 550 = 6290.00.
    h.dTotal = total;
    p.info.billstyle = b.billstyle;
    return p;
}

// A receipt of 2000.00 from 博远科技 into the bank, kept as a draft: its money row only.
BillPacket receiptDraft(const QString& date, const QString& number)
{
    BillPacket p;
    p.hasHead = true;
    p.head.date = date;
    p.head.number = number;
    p.head.billstyle = 4;
    p.head.zy = QStringLiteral("收博远科技货款");
    p.head.dcid = QStringLiteral("0000000001");
    p.head.zcid = QStringLiteral("0000000002");
    p.head.proctid = QStringLiteral("0000000002");
    p.head.redZ = QStringLiteral("F");
    p.head.dTotal = money(2000);
    BillRow r;
    r.billstyle = 4;
    r.date = date;
    // The row names an account instead of goods and a store, which is what makes it a money row.
    r.acid = kBank;
    r.dcid = p.head.dcid;
    r.zcid = p.head.zcid;
    r.proctid = p.head.proctid;
    r.goodsNo = 1;
    r.total = r.jfTotal = money(2000);
    r.redZ = QStringLiteral("F");
    p.rows.append(r);
    p.info.billstyle = 4;
    return p;
}

// The number of a demonstration bill as the bill window numbers a new one:
// the type's number format and prefix, its sequence moved on by one.
QString billNumber(Connection& c, int billstyle, const QDate& day)
{
    SqlQuery q(c, QStringLiteral("SELECT DJ_head, DJBH_FORT FROM Xb_billstyle WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    // An unknown type stops the whole filling, since the exception reaches postDemoBusiness and
    // rolls it back.
    if (!q.next())
        throw DbError(QStringLiteral("单据类型 %1 不存在。").arg(billstyle));
    // Each call uses up a number, so it must be made once per bill. The composer gets one less
    // than the counter returned: 1 is passed on as 0.
    const qint64 used = advanceBillCounter(c, billstyle, day);
    // The fixed time of nine o'clock makes the number depend on the day and not on the moment the
    // data is created.
    return bills::ComposeBillNumber(q.value(1).toString(), q.value(0).toString(), QString(), QString(), used - 1,
                                    QDateTime(day, QTime(9, 0)));
}

void postDemoBusiness(Connection& c, const QDate& today, DemoBooks books)
{
    const bool monthEnd = books == DemoBooks::MonthEnd;
    // The month-end books start in January. The others start in the month of the oldest bill, so
    // 25 has to remain the largest daysBefore in the table. For 20 June that day is 26 May, which
    // gives period 5.
    const int openPeriod = monthEnd ? 1 : dayBefore(today, 25).month();
    // There is no login behind this run, so the caller is put together by hand as a logged-in
    // manager.
    CallerInfo manager;
    manager.operatorId = kManagerId;
    manager.loggedIn = true;
    manager.isManager = true;
    c.beginTransaction(TransactionMode::Write);
    try {
        // The openings must be in place before the books are opened in the next step, and the
        // books must be open before a bill is entered.
        prepareBooks(c, today, openPeriod, monthEnd);
        if (const int code = openTheBooks(c, 1); code != 0)
            throw DbError(QStringLiteral("演示账套不能开账 (%1)。").arg(code));
        if (monthEnd)
            pairProfitAndLoss(c);
        // The month-end books close each month before the first bill of the next.
        int current = openPeriod;
        // Closes the months before the one of the given day. Starting with period 1, a day in May
        // closes January to April and leaves current at 5; another day in May then does nothing.
        // Without month-end books the loop does not run.
        const auto reach = [&](const QDate& day) {
            for (; monthEnd && current < day.month(); ++current)
                closeMonthOfBooks(c, QDate(today.year(), current, 1).addMonths(1).addDays(-1));
        };
        auto enter = [&](const BillPacket& p, bool draft) {
            // A result of 0 or less counts as a failure. The exception names the bill number, the
            // result and the goods id, and ends the whole run.
            const BillOutcome o = processBillPacket(c, manager, draft ? int(ProcessMode::Draft) : int(ProcessMode::Save), false, p);
            if (o.result <= 0)
                throw DbError(QStringLiteral("演示单据 %1 不能保存 (%2 %3)。").arg(p.head.number).arg(o.result).arg(o.scid));
        };
        for (const DemoBill& b : kBills) {
            const QDate day = dayBefore(today, b.daysBefore);
            // Must come before the bill is numbered and entered, so that the earlier months are
            // closed by then.
            reach(day);
            enter(packetOf(b, day.toString(QStringLiteral("yyyy-MM-dd")), billNumber(c, b.billstyle, day)), b.draft);
        }
        // Receipts are posted with the partner balances; until then this one waits as a draft.
        const QDate receiptDay = dayBefore(today, 3);
        reach(receiptDay);
        enter(receiptDraft(receiptDay.toString(QStringLiteral("yyyy-MM-dd")), billNumber(c, 4, receiptDay)), true);
        // Closes what remains up to the month before today's; the current month stays open.
        reach(today);
        c.commitTransaction();
    } catch (...) {
        // The rollback comes first, then the original exception goes on to the caller with its
        // message.
        c.rollbackTransaction();
        throw;
    }
}

} // namespace

void fillDemoAccountSet(const Engine& engine, Connection& c, const QDate& today, DemoBooks books)
{
    // Runs before the transaction of postDemoBusiness begins, so a failure among the bills does
    // not roll back these catalogue entries along with them.
    engine.applyDemoData(c, today);
    postDemoBusiness(c, today, books);
}

} // namespace ledra::db
