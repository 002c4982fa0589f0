// The piece-work template of the year: the assembly team's head and its
// lines kept through the template window's calls ("Z_XG_gxlead",
// "Z_XG_gxmx"), and on the 20th of every month from February the records
// entered from it. The replay keeps the lines; the server's list of the
// lines in use must be the replay's before they are entered.
#include "PayrollBooks.h"

#include "AreaKills.h"

#include "YearScenario.h"

#include <algorithm>

namespace ledra::year {

// Sends one template line to the server in mode 'A', 'M' or 'D' and returns true only once the
// change is known to have taken effect. Callers touch m_templateLines only after true, which keeps
// the replay's lines in step with the server's. It needs a head in m_template and at least one
// work order, since front() on an empty list is undefined.
bool PayrollClerk::saveTemplateLine(char mode, TemplateLine& line)
{
    const QString employeeId = employee(line.employee);
    const int order = m_workOrders.front().first;
    // Both lambdas write here, so after areaCall it holds what the last of them to run left: the
    // server's answer or the record found by the query.
    qint64 r = 0;
    const auto send = [&] {
        r = test::execProc(*m_h.c, QStringLiteral("Z_XG_gxmx"),
                           test::pairs({{QStringLiteral("@nRec"), line.rec},
                                        {QStringLiteral("@nID"), m_template},
                                        {QStringLiteral("@szcID"), employeeId},
                                        {QStringLiteral("@nOId"), order},
                                        {QStringLiteral("@dQty"), QString::number(line.qty)},
                                        {QStringLiteral("@nUse"), 1},
                                        {QStringLiteral("@sMode"), QString(QChar(mode))}}))
                .result.toLongLong();
        return r > 0;
    };
    // A line added or changed is there with its quantity, a deleted one is gone.
    const auto tookEffect = [&] {
        // An added line has no record number yet, so it is looked up by head, employee, order and
        // quantity. The quantity is scaled to the units compared in the column, and no match gives
        // 0.
        r = m_h.db
                .scalar(QStringLiteral(
                            "SELECT COALESCE(MAX(Rec), 0) FROM Z_Gxmx WHERE ID = :p1 AND zcID = :p2 AND OID = :p3 AND Qty = :p4"),
                        {m_template, employeeId, order, qint64(Decimal::fromInt(line.qty).unitsAt(Decimal::kQuantityScale))})
                .toLongLong();
        if (mode == 'D')
            return m_h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM Z_Gxmx WHERE Rec = :p1"), {line.rec}).toLongLong() == 0;
        return r > 0;
    };
    const QString context = QStringLiteral("the template line of %1 (%2)").arg(employeeId, QString(QChar(mode)));
    const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("template line"), true, send, tookEffect, context);
    if (outcome == AreaCallOutcome::Failed)
        return false;
    // The number is judged only for an answered call: after a delete confirmed by the query it can
    // be 0 although the line is gone.
    if (outcome == AreaCallOutcome::Answered && r <= 0) {
        fault(QStringLiteral("%1 answered %2").arg(context).arg(r));
        return false;
    }
    // Only an add yields a new record number; a change or delete was sent with the number the line
    // already has.
    if (mode == 'A')
        line.rec = r;
    return true;
}

// Months other than February, March and May change nothing, and the later two build on the lines
// kept in February, so the months must be run in order.
void PayrollClerk::keepTemplate(int year, int month)
{
    if (year != 2026 || m_workOrders.empty())
        return;
    if (month == 2) {
        qint64 r = 0;
        const auto send = [&] {
            r = test::execProc(*m_h.c, QStringLiteral("Z_XG_gxlead"),
                               test::pairs({{QStringLiteral("@nID"), 0},
                                            {QStringLiteral("@sName"), u8("装配班")},
                                            {QStringLiteral("@saCode"), QStringLiteral("T01")},
                                            {QStringLiteral("@nUse"), 1},
                                            {QStringLiteral("@sBZ"), QString()},
                                            {QStringLiteral("@sMode"), QStringLiteral("A")}}))
                    .result.toLongLong();
            return r > 0;
        };
        // The head is there by its code.
        const auto tookEffect = [&] {
            r = m_h.db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Z_Gxlead WHERE aCode = 'T01'")).toLongLong();
            return r > 0;
        };
        const AreaCallOutcome outcome = areaCall(m_h, QStringLiteral("template head"), true, send, tookEffect,
                                                 QStringLiteral("the template"));
        // Without a head m_template stays 0, and pieceWorkByTemplate then enters nothing.
        if (outcome == AreaCallOutcome::Failed || r <= 0) {
            if (outcome == AreaCallOutcome::Answered)
                fault(QStringLiteral("the template answered %1").arg(r));
            return;
        }
        m_template = r;
        for (int i = 0; i < 3; ++i) {
            // The quantities are 40, 50 and 60 for employees 0, 1 and 2; the record number stays 0
            // until the add fills it in.
            TemplateLine line{i, 40 + 10 * i, 0};
            if (saveTemplateLine('A', line))
                m_templateLines.push_back(line);
        }
    }
    // March: the second employee does more; May: the third leaves the team.
    if (month == 3 && m_templateLines.size() >= 2) {
        // The change is made on a copy, so a failed save leaves the old quantity in the replay.
        TemplateLine changed = m_templateLines[1];
        changed.qty = 75;
        if (saveTemplateLine('M', changed))
            m_templateLines[1] = changed;
    }
    // The server's delete runs before the erase, and only when a third line exists; if it fails,
    // the line stays in the replay too.
    if (month == 5 && m_templateLines.size() >= 3 && saveTemplateLine('D', m_templateLines[2]))
        m_templateLines.erase(m_templateLines.begin() + 2);
}

std::map<int, std::int64_t> PayrollClerk::pieceWorkByTemplate(const QString& date)
{
    std::map<int, std::int64_t> pay;
    if (m_template == 0 || m_workOrders.empty())
        return pay;
    const auto& [order, price] = m_workOrders.front();
    // The lines in use as the server lists them, against the replay's.
    QStringList expected, got;
    // With a price of 250 units and a quantity of 50, the line's total is 12500 units.
    for (const TemplateLine& l : m_templateLines)
        expected.append(QStringLiteral("%1 %2 × %3 = %4")
                            .arg(employee(l.employee))
                            .arg(l.qty)
                            .arg(moneyUnitsText(price), moneyUnitsText(price * l.qty)));
    try {
        // Counted before the call, so one that throws is counted as well.
        ++m_h.counts.calls;
        const DataPacket lines = test::openProc(*m_h.c, QStringLiteral("Z_cx_gxmx1"),
                                                test::pairs({{QStringLiteral("@nID"), m_template},
                                                             {QStringLiteral("@sMode"), QStringLiteral("U")}}));
        for (qsizetype r = 0; r < lines.rowCount(); ++r) {
            const auto cell = [&](const char* f) { return lines.value(r, lines.fieldIndex(QString::fromLatin1(f))); };
            got.append(QStringLiteral("%1 %2 × %3 = %4")
                           .arg(cell("zcID").toString())
                           .arg(cell("Qty").value<Decimal>().unitsAt(0))
                           .arg(moneyUnitsText(moneyUnitsOf(cell("cost"))), moneyUnitsText(moneyUnitsOf(cell("Total")))));
        }
    } catch (const std::exception& e) {
        // The error text becomes an entry of the server's list, so a failed call shows up as a
        // difference below instead of ending the run.
        got.append(QString::fromUtf8(e.what()));
    }
    // Sorting makes the comparison independent of the order the server lists the lines in, while a
    // doubled or absent line still differs.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    if (got != expected)
        fault(QStringLiteral("the template's lines on %1: expected %2, got %3").arg(date, expected.join(u"; "), got.join(u"; ")));
    // The records are entered from the replay's lines even after a difference was noted. Pay of 0
    // or less is neither added nor counted, so such an employee gets no entry in the map.
    for (const TemplateLine& l : m_templateLines)
        if (const std::int64_t p = recordPieceWork(l.employee, date, order, price, l.qty); p > 0) {
            pay[l.employee] += p;
            ++m_h.counts.templateRecords;
        }
    return pay;
}

} // namespace ledra::year
