/*
 * Turns two query results into display rows for a settlement list: billRows makes one row for each
 * bill that passes the filter, and processRows makes the rows that belong under a bill. Both look
 * up their columns by name once and then read the packet row by row. Amounts a row does not have
 * stay unset, which keeps them distinct from 0.
 */
#include "modules/receivables/SettlementRows.h"

#include "common/numeric/Decimal.h"

#include <cmath>

namespace ledra::receivables {

namespace {

double number(const DataPacket& p, qsizetype r, int f)
{
    const QVariant v = p.value(r, f);
    return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

} // namespace

QList<SettlementRow> billRows(const DataPacket& bills, const SettlementFilter& filter)
{
    QList<SettlementRow> out;
    auto f = [&](const char* name) { return bills.fieldIndex(QString::fromLatin1(name)); };
    const int fCode = f("dcode"), fName = f("VchName"), fNumber = f("Number"), fPartner = f("Bwh_mc"), fEmployee = f("Ewh_mc"),
              fDate = f("Date"), fSummary = f("ZY"), fStyle = f("billstyle"), fDue = f("VchTotal"), fBack = f("BackTotal"),
              fSettled = f("GatheringTotal");
    int seq = 0;
    for (qsizetype r = 0; r < bills.rowCount(); ++r) {
        const qint64 code = bills.value(r, fCode).toLongLong();
        if (filter.openings ? code == -9999 : code <= 0)
            continue;
        const double due = number(bills, r, fDue), back = number(bills, r, fBack), settled = number(bills, r, fSettled);
        // Compares the stored, signed amounts before any sign is changed below; returns play no
        // part in the test.
        if (filter.onlyOpen && due == settled)
            continue;
        SettlementRow row;
        // Counted after the filters, so the kept bills are numbered 1, 2, 3 without gaps.
        row.seq = ++seq;
        row.id = code;
        row.vchName = bills.value(r, fName).toString();
        row.number = bills.value(r, fNumber).toString();
        row.partner = bills.value(r, fPartner).toString();
        row.employee = bills.value(r, fEmployee).toString();
        row.date = bills.value(r, fDate).toString();
        row.summary = bills.value(r, fSummary).toString();
        row.billstyle = bills.value(r, fStyle).toInt();
        // Style 0 keeps its signs. Styles 6 and 45 put the due amount under returned and leave due
        // unset. Other styles show sizes: due 100, settled 30 and returned 20 leave a balance of
        // 50.
        if (row.billstyle == 0) {
            row.due = due;
            row.settled = settled;
        } else if (row.billstyle == 6 || row.billstyle == 45) {
            row.returned = std::abs(due);
            row.settled = settled;
        } else {
            row.due = std::abs(due);
            row.returned = std::abs(back);
            row.settled = std::abs(settled);
        }
        // Unset parts count as 0. For style 6 with due and settled both -200, this is 0 + 200 -
        // 200 = 0.
        row.balance = row.due.value_or(0) - row.settled.value_or(0) - row.returned.value_or(0);
        out.append(row);
        SettlementRow spacer;
        spacer.kind = SettlementRow::Spacer;
        out.append(spacer);
    }
    return out;
}

QList<SettlementRow> processRows(const DataPacket& detail, int processMode, bool customers)
{
    QList<SettlementRow> out;
    auto f = [&](const char* name) { return detail.fieldIndex(QString::fromLatin1(name)); };
    const int fName = f("VchName"), fDate = f("Date"), fPartner = f("Bwh_mc"), fEmployee = f("Ewh_mc"), fSummary = f("ZY"),
              fRed = f("Red_Z"), fSettled = f("GatheringTotal"), fBack = f("BackTotal"), fNumber = f("Number"), fId = f("dcoded");
    for (qsizetype r = 0; r < detail.rowCount(); ++r) {
        SettlementRow row;
        row.kind = SettlementRow::Process;
        row.vchName = QStringLiteral("  ─ ") + detail.value(r, fName).toString();
        row.date = detail.value(r, fDate).toString();
        row.partner = detail.value(r, fPartner).toString();
        row.employee = detail.value(r, fEmployee).toString();
        row.summary = detail.value(r, fSummary).toString();
        row.number = detail.value(r, fNumber).toString();
        row.id = detail.value(r, fId).toLongLong();
        row.red = detail.value(r, fRed).toString() == u"T";
        const double settled = number(detail, r, fSettled), back = number(detail, r, fBack);
        if (processMode == 1) {
            // A settled 50 shows as 50 for a customer and -50 for a supplier; on a red row it is
            // -50 and 50.
            double shown = row.red ? settled : (customers ? settled : -settled);
            if (row.red && customers)
                shown = -shown;
            row.settled = shown;
        } else {
            // A red row loses its sign; other rows keep the stored one.
            row.returned = row.red ? std::abs(back) : back;
        }
        out.append(row);
    }
    return out;
}

} // namespace ledra::receivables
