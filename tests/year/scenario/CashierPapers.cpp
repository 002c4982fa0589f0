/*
 * Plays a cashier's cheques and bank bills month by month against the database and keeps a replay
 * of how they should stand. month decides what happens and sends each step through areaCall,
 * together with a query that shows whether the step took hold; the replay follows only when it
 * did. compare then reads both lists back through their procedures and sets them against the
 * replay as text. Months must run in order, because later ones act on the cheques and bills
 * earlier ones left. Counters, faults and the database are shared with the caller's other work
 * through m_h.
 */
#include "CashierPapers.h"

#include "AreaKills.h"

#include "LedgerJournal.h"
#include "YearScenario.h"

#include <QtCore/QDate>

#include <algorithm>

namespace ledra::year {

namespace {
const QString kCashier = QStringLiteral("出纳");
} // namespace

// The seed fixes the sequence of amounts, so a run can be repeated with the same standard library.
// Each draw moves the sequence on, so adding or skipping one changes the amounts after it.
CashierPapers::CashierPapers(AreaHands hands, unsigned seed, const QString& bank)
    : m_h(hands)
    , m_random(seed)
    , m_bank(bank)
{
}

// Rows marked deleted are passed over, so a cheque can no longer be found by its number once it is
// deleted. Code that must look at the row afterwards has to take the id first.
qint64 CashierPapers::chequeId(const Cheque& c)
{
    return m_h.db.scalar(QStringLiteral("SELECT id FROM CAR_Jcgl WHERE bankid = :p1 AND jc_sl = :p2 AND deled = 0"), {m_bank, c.number})
        .toLongLong();
}

void CashierPapers::buyCheques(const QString& date, int count)
{
    for (int i = 0; i < count; ++i) {
        Cheque c;
        // The number is used up even when the purchase fails. If the third of five fails, the
        // replay holds 300001, 300002, 300004 and 300005, and the next run starts at 300006.
        c.number = QString::number(m_nextNumber++);
        c.bought = date;
        int r = -99;
        const auto send = [&] {
            r = test::execProc(*m_h.c, QStringLiteral("N_save_JCxx"),
                               test::pairs({{QStringLiteral("@Bank_mc"), u8("工商银行")},
                                            {QStringLiteral("@b_rq"), date},
                                            {QStringLiteral("@buynum"), c.number},
                                            {QStringLiteral("@b_ren"), kCashier},
                                            {QStringLiteral("@jc_lx"), 0},
                                            {QStringLiteral("@bankid"), m_bank}}))
                    .result.toInt();
            return r == 0;
        };
        const QString context = QStringLiteral("cheque %1 bought").arg(c.number);
        // The purchase has taken hold once the number can be found as an undeleted cheque of this
        // bank account.
        const AreaCallOutcome outcome = areaCall(
            m_h, QStringLiteral("cheque bought"), true, send, [&] { return chequeId(c) > 0; }, context);
        if (outcome == AreaCallOutcome::Failed)
            continue;
        if (outcome == AreaCallOutcome::Answered && r != 0) {
            fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
            continue;
        }
        m_cheques.push_back(c);
        ++m_h.counts.chequeCalls;
    }
}

// Status 1 records the day, the amount and a limit; any other status records only the closing day
// and ignores the amount passed in. Returns true only when the change holds in the database and
// the replay.
bool CashierPapers::useCheque(Cheque& c, int status, const QString& date, std::int64_t amount)
{
    // The change is made on a copy, so a failed call leaves the replay as it was. The copy also
    // carries the earlier day, amount and limit, which are sent again when a used cheque is
    // closed.
    Cheque after = c;
    after.status = status;
    if (status == 1) {
        after.used = date;
        after.amount = amount;
        // Integer division drops what is below 100 units: for 1234500 a tenth is 123450, cut to
        // 123400, so the limit is 1357900.
        after.limit = amount + amount / 10 / 100 * 100; // a tenth above, in whole cents
    } else {
        after.closed = date;
    }
    const qint64 id = chequeId(c);
    int r = -99;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("N_XG_JCxx"),
                           test::pairs({{QStringLiteral("@id"), id},
                                        {QStringLiteral("@status"), status},
                                        {QStringLiteral("@u_ren"), kCashier},
                                        {QStringLiteral("@u_rq"), after.used},
                                        {QStringLiteral("@u_qx"), test::moneyText(after.limit)},
                                        {QStringLiteral("@u_ql"), test::moneyText(after.amount)},
                                        {QStringLiteral("@gathereid"), u8("供应商")},
                                        {QStringLiteral("@used"), status == 3 ? u8("填写错误") : u8("付货款")},
                                        {QStringLiteral("@bank_fcrq"), after.closed},
                                        {QStringLiteral("@hxr"), status == 1 ? QString() : kCashier}}))
                .result.toInt();
        return r == 0;
    };
    // Taken: the cheque's status is the new one.
    const auto tookEffect = [&] {
        return m_h.db.scalar(QStringLiteral("SELECT status FROM CAR_Jcgl WHERE id = :p1"), {id}).toInt() == status;
    };
    const QString context = QStringLiteral("cheque %1 to status %2 on %3").arg(c.number).arg(status).arg(date);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("cheque used"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    c = after;
    ++m_h.counts.chequeCalls;
    return true;
}

void CashierPapers::deleteCheque(Cheque& c)
{
    // The id is taken before the call, because chequeId no longer finds the cheque afterwards and
    // the check below needs it.
    const qint64 id = chequeId(c);
    int r = -99;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("N_Dele_JCxx"), test::pairs({{QStringLiteral("@id"), id}})).result.toInt();
        return r == 0;
    };
    // The row stays in the table with deled set, so the check reads the mark, unlike a bank bill,
    // whose row must be gone.
    const auto tookEffect = [&] { return m_h.db.scalar(QStringLiteral("SELECT deled FROM CAR_Jcgl WHERE id = :p1"), {id}).toInt() == 1; };
    const QString context = QStringLiteral("cheque %1 deleted").arg(c.number);
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("cheque deleted"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return;
    }
    // The cheque stays in m_cheques and is only marked; the searches in month and the list in
    // compare skip it.
    c.deleted = true;
    ++m_h.counts.chequeCalls;
}

qint64 CashierPapers::billId(const QString& number)
{
    // MAX over no rows is null, which COALESCE turns into 0, so 0 means there is no such bill. If
    // a number occurs twice, the highest ID is taken.
    return m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM CAR_PJGL WHERE PJGLNO = :p1"), {number}).toLongLong();
}

// Sends the bill as given and leaves the replay alone: on true, the caller must add, replace or
// mark the bill itself.
bool CashierPapers::billCall(char mode, Bill& b)
{
    const qint64 id = mode == 'I' ? 0 : billId(b.number);
    int r = -99;
    const auto send = [&] {
        // @Finish goes out as 0 even for 'F', so the mode alone asks for the completion.
        r = test::execProc(*m_h.c, QStringLiteral("N_HQ_PJGL"),
                           test::pairs({{QStringLiteral("@Mode"), QString(QChar(mode))},
                                        {QStringLiteral("@ID"), id},
                                        {QStringLiteral("@PJGLNO"), b.number},
                                        {QStringLiteral("@dcID"), b.partner},
                                        {QStringLiteral("@Total"), test::moneyText(b.total)},
                                        {QStringLiteral("@ToDate"), b.due},
                                        {QStringLiteral("@Memo"), b.memo},
                                        {QStringLiteral("@Finish"), 0}}))
                .result.toInt();
        return r == 0;
    };
    // A new bill by its number, a change by its amount and note, a
    // completion by its mark, a deletion by its absence.
    const auto tookEffect = [&] {
        // Looked up again by number on each check, since a new bill has no ID before the call and
        // a deleted one must have none after it.
        const qint64 found = billId(b.number);
        switch (mode) {
        case 'I':
            return found > 0;
        case 'D':
            return found == 0;
        case 'F':
            return m_h.db.scalar(QStringLiteral("SELECT Finish FROM CAR_PJGL WHERE ID = :p1"), {found}).toInt() == 1;
        default:
            // This is the case for 'U'. Total is compared in the replay's integer units, although
            // the call sends the amount as text.
            return m_h.db
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_PJGL WHERE ID = :p1 AND Total = :p2 AND Memo = :p3"),
                               {found, qint64(b.total), b.memo})
                       .toLongLong()
                == 1;
        }
    };
    const QString context = QStringLiteral("bank bill %1 (%2)").arg(b.number, QString(QChar(mode)));
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("bank bill %1").arg(QChar(mode)), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    if (outcome == AreaCallOutcome::Answered && r != 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    ++m_h.counts.bankBillCalls;
    return true;
}

void CashierPapers::month(int year, int month)
{
    const QDate first(year, month, 1);
    // Turns a day of the month into ISO text: on(12) in March 2026 is 2026-03-12. That form also
    // lets dates be compared as strings.
    const auto on = [&](int d) { return first.addDays(d - 1).toString(Qt::ISODate); };
    // The cheques: last month's used one written off on the 3rd, one used on the 12th.
    for (Cheque& c : m_cheques)
        if (!c.deleted && c.status == 1 && c.used < on(1))
            useCheque(c, 2, on(3), 0);
    const auto unused = [&] {
        return std::count_if(m_cheques.begin(), m_cheques.end(), [](const Cheque& c) { return !c.deleted && c.status == 0; });
    };
    // Buying comes before the searches below, because adding to m_cheques can invalidate
    // iterators. From an empty register in January 2026, with no failures, 5 are bought, January
    // and February use one each, and March voids 300003, pays with 300004 and deletes 300005, so
    // April buys again.
    if (unused() < 3)
        buyCheques(on(2), 5);
    const auto next = std::find_if(m_cheques.begin(), m_cheques.end(), [](const Cheque& c) { return !c.deleted && c.status == 0; });
    if (next != m_cheques.end()) {
        // March's first cheque is filled in wrongly and voided; the next one pays.
        if (year == 2026 && month == 3 && useCheque(*next, 1, on(12), 1000 * kYuan))
            useCheque(*next, 3, on(12), 0);
        // Searched afresh, because the cheque found above may just have been voided. In other
        // months this finds the same cheque again.
        const auto pay = std::find_if(m_cheques.begin(), m_cheques.end(), [](const Cheque& c) { return !c.deleted && c.status == 0; });
        // The draw times 100 keeps the amount in whole cents, from 100000 to 50000000 units.
        if (pay != m_cheques.end())
            useCheque(*pay, 1, on(12), std::uniform_int_distribution<std::int64_t>(1000, 500000)(m_random) * 100);
    }
    // March: the last unused cheque of the run deleted (torn out).
    if (year == 2026 && month == 3) {
        // Searched from the end, so the newest unused cheque goes. Running after the payment, it
        // cannot take the cheque that pays.
        const auto last = std::find_if(m_cheques.rbegin(), m_cheques.rend(), [](const Cheque& c) { return !c.deleted && c.status == 0; });
        if (last != m_cheques.rend())
            deleteCheque(*last);
    }

    // The bank bills: one received in each quarter's first month, due three months on.
    if (year == 2026 && month % 3 == 1) {
        Bill b;
        // The month is padded to two digits, so April 2026 gives YC202604. billId relies on this
        // number being different for each bill.
        b.number = QStringLiteral("YC%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        b.partner = u8("单位%1").arg(YearScenario::kSuppliers + month); // a customer's name, as the picker gives it
        // January's bill falls due on 2026-04-10 and April's on 2026-07-10, so the loop at the end
        // completes January's in April.
        b.due = first.addMonths(3).addDays(9).toString(Qt::ISODate);
        b.total = std::uniform_int_distribution<std::int64_t>(10000, 900000)(m_random) * 100;
        b.memo = u8("银行承兑汇票");
        if (billCall('I', b))
            m_bills.push_back(b);
    }
    // February: January's bill was for another amount; May: April's bill returned and deleted.
    if (year == 2026 && month == 2 && !m_bills.empty()) {
        // Changed on a copy, so that January's bill keeps its old amount and note in the replay if
        // the call fails. The number stays the same, since billCall finds the bill by it.
        Bill changed = m_bills.front();
        changed.total += 500 * kYuan;
        changed.memo = u8("银行承兑汇票(更正)");
        if (billCall('U', changed))
            m_bills.front() = changed;
    }
    // The last bill in May is April's. The call stands last in the condition, so it is sent only
    // when an open bill exists, and the bill is marked only when the deletion held.
    if (year == 2026 && month == 5 && !m_bills.empty() && !m_bills.back().finished && billCall('D', m_bills.back()))
        m_bills.back().deleted = true;
    // Each bill completed in the month it falls due.
    for (Bill& b : m_bills)
        if (!b.deleted && !b.finished && b.due <= on(first.daysInMonth()) && billCall('F', b))
            b.finished = true;
}

// The replay holds only the present state, so this must run after the month's events and before
// the next month's. The date limits only which cheques are listed; the bills are compared without
// one.
void CashierPapers::compare(const QString& monthEnd, QStringList& out)
{
    try {
        QStringList expected, got;
        for (const Cheque& c : m_cheques)
            if (!c.deleted && c.bought <= monthEnd)
                expected.append(QStringLiteral("cheque %1 bought %2 status %3 used %4 closed %5 amount %6 limit %7")
                                    .arg(c.number, c.bought)
                                    .arg(c.status)
                                    .arg(c.used, c.closed, moneyUnitsText(c.amount), moneyUnitsText(c.limit)));
        ++m_h.counts.calls;
        const DataPacket cheques = test::openProc(*m_h.c, QStringLiteral("N_HQ_JCxx"),
                                                  test::pairs({{QStringLiteral("@bankid"), m_bank},
                                                               {QStringLiteral("@status"), -1},
                                                               {QStringLiteral("@StartDate"), QStringLiteral("2000-01-01")},
                                                               {QStringLiteral("@EndDate"), monthEnd}}));
        const auto cell = [](const DataPacket& p, qsizetype r, const char* field) {
            return p.value(r, p.fieldIndex(QString::fromLatin1(field)));
        };
        // Dates are cut to their first 10 characters, which drops a time of day:
        // 2026-03-12T00:00:00 becomes 2026-03-12. An empty date stays empty, as for an unused
        // cheque in the replay.
        for (qsizetype r = 0; r < cheques.rowCount(); ++r)
            got.append(QStringLiteral("cheque %1 bought %2 status %3 used %4 closed %5 amount %6 limit %7")
                           .arg(cell(cheques, r, "jc_sl").toString(), cell(cheques, r, "b_rq").toString().left(10))
                           .arg(cell(cheques, r, "status").toInt())
                           .arg(cell(cheques, r, "u_rq").toString().left(10), cell(cheques, r, "bank_fcrq").toString().left(10),
                                moneyUnitsText(moneyUnitsOf(cell(cheques, r, "u_ql"))),
                                moneyUnitsText(moneyUnitsOf(cell(cheques, r, "u_qx")))));
        for (const Bill& b : m_bills)
            if (!b.deleted)
                expected.append(QStringLiteral("bill %1 of %2 due %3 %4 finished %5 (%6)")
                                    .arg(b.number, b.partner, b.due, moneyUnitsText(b.total))
                                    .arg(b.finished)
                                    .arg(b.memo));
        ++m_h.counts.calls;
        // The replay lists finished and open bills alike, so this listing has to bring both.
        const DataPacket bills = test::openProc(*m_h.c, QStringLiteral("N_HQ_PJGL"),
                                                test::pairs({{QStringLiteral("@Mode"), QStringLiteral("S")},
                                                             {QStringLiteral("@ID"), 0},
                                                             {QStringLiteral("@dcID"), QString()},
                                                             {QStringLiteral("@Finish"), -1}}));
        for (qsizetype r = 0; r < bills.rowCount(); ++r)
            got.append(QStringLiteral("bill %1 of %2 due %3 %4 finished %5 (%6)")
                           .arg(cell(bills, r, "PJGLNO").toString(), cell(bills, r, "ctionname").toString(),
                                cell(bills, r, "ToDate").toString(), moneyUnitsText(moneyUnitsOf(cell(bills, r, "Total"))))
                           .arg(cell(bills, r, "Finish").toInt() == 1)
                           .arg(cell(bills, r, "Memo").toString()));
        // Sorting both sides takes the order of the listings out of the check. A missing, extra or
        // doubled row still shows, because the whole lists are compared.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        if (got != expected)
            out.append(QStringLiteral("the cheques and bank bills at %1: expected\n  %2\ngot\n  %3")
                           .arg(monthEnd, expected.join(QStringLiteral("\n  ")), got.join(QStringLiteral("\n  "))));
    } catch (const std::exception& e) {
        // An exception while reading becomes one more difference in out, so the caller can carry
        // on with its other checks.
        out.append(QStringLiteral("the cheques and bank bills at %1 could not be read: %2").arg(monthEnd, QString::fromUtf8(e.what())));
    }
}

} // namespace ledra::year
