/*
 * Builds the rows and totals of the voucher journal from the lines one server procedure returns.
 * The procedure narrows by date, type and number range; load() then groups the lines into
 * vouchers, tests each group against the remaining conditions and appends either all of its lines
 * or none. The totals are summed while rows are appended, so they cover exactly the rows shown.
 * Each load() starts by clearing rows and totals, and the accessors give the result of the last
 * one.
 */
#include "modules/periods/VoucherJournal.h"

#include "common/numeric/Decimal.h"
#include "modules/periods/VoucherAudit.h"
#include "session/ClientDataSet.h"
#include "session/TdmClient.h"

#include <cmath>

namespace ledra::periods {
namespace {

// Cuts by position, so it needs "yyyy-mm-dd": "2024-03-05" becomes "2024年03月05日".
QString dateWords(const QString& d)
{
    return d.left(4) + u'年' + d.mid(5, 2) + u'月' + d.mid(8, 2) + u'日';
}

} // namespace

bool VoucherJournal::compares(double amount, const QString& op, double value)
{
    if (op.isEmpty() || op == u"任意数值")
        return true;
    // A line carries its amount on one side, and the zero on the other side must not satisfy a
    // condition such as "<" 1000. This also means that "=" 0 matches nothing.
    if (amount == 0)
        return false;
    if (op == u"<")
        return amount < value;
    if (op == u">")
        return amount > value;
    if (op == u"=")
        return amount == value;
    if (op == u">=")
        return amount >= value;
    if (op == u"<=")
        return amount <= value;
    return false;
}

void VoucherJournal::load(const vouchers::VoucherSearchConditions& k)
{
    QString from = k.startDate, to = k.endDate;
    // The period's dates step in only when both ends are empty; a single empty end goes to the
    // server as it is.
    if (from.isEmpty() && to.isEmpty())
        m_dm.GetPeriodDates(m_dm.ReadSysValue(QStringLiteral("period")).toInt(), from, to);
    m_rows.clear();
    m_debit = m_credit = m_debitQty = m_creditQty = 0;
    m_label = QStringLiteral("查询期间：") + dateWords(from) + QStringLiteral("～") + dateWords(to) + QStringLiteral("    ");
    client::ClientDataSet lines(QStringLiteral("cdsJournal"));
    const int r = m_dm.OpenProcData(QStringLiteral("Pz_XSB"),
                                    {QStringLiteral("@prm_STime"), QStringLiteral("@prm_ETime"), QStringLiteral("@Prm_TS_Type"),
                                     QStringLiteral("@Prm_SNumber"), QStringLiteral("@Prm_ENumber"), QStringLiteral("@prm_SummFlat")},
                                    {from, to, k.typeId, k.firstNumber, k.lastNumber, summaryFlags}, lines);
    // Rows and totals are already cleared and the label is set, so a failed read shows an empty
    // journal under the new range.
    if (r == -1)
        return;
    const DataPacket& p = lines.data();
    auto text = [&](qsizetype row, const char* name) { return p.value(row, p.fieldIndex(QString::fromLatin1(name))).toString().trimmed(); };
    auto number = [&](qsizetype row, const char* name) {
        const QVariant v = p.value(row, p.fieldIndex(QString::fromLatin1(name)));
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    };
    qsizetype at = 0;
    while (at < p.rowCount()) {
        qsizetype end = at + 1;
        // A voucher is a run of neighbouring lines with the same dcode. The lines of one voucher
        // must therefore arrive together; a split run would be tested and numbered as two
        // vouchers.
        while (end < p.rowCount() && text(end, "dcode") == text(at, "dcode"))
            ++end;
        // Two kinds of condition meet here. "shown" starts true and a single failing line clears
        // it, while the five match flags start false and one fitting line is enough, and that may
        // be a different line for each flag.
        bool shown = true, summaryFound = false, auxMatch = false, accountMatch = false, debitMatch = false, creditMatch = false;
        for (qsizetype i = at; i < end; ++i) {
            const bool audited = !text(i, "checke").isEmpty(), posted = !text(i, "accte").isEmpty();
            if ((k.auditState == 1 && !audited) || (k.auditState == 2 && audited) || (k.postState == 1 && !posted)
                || (k.postState == 2 && posted))
                shown = false;
            // Audit and post state apply to every search; the conditions from here on count only
            // in an advanced one.
            if (!k.advanced)
                continue;
            if (!k.remark.isEmpty() && !text(i, "ZY").contains(k.remark))
                shown = false;
            summaryFound = summaryFound || k.summary.isEmpty() || text(i, "Notes1").contains(k.summary);
            const bool red = text(i, "red_ndx") == u"T";
            if ((k.redState == 1 && red) || (k.redState == 2 && !red))
                shown = false;
            const int source = text(i, "ms_zt").toInt();
            // An empty ms_zt converts to 0 and so counts as made by hand.
            const bool byHand = source == 0 || source == 5;
            if ((k.source == 1 && !byHand) || (k.source == 2 && byHand))
                shown = false;
            if (k.incompleteAux) {
                const std::pair<const char*, const char*> pairs[] = {{"JC_BM", "proctid"}, {"JC_ZY", "zcid"},    {"JC_KH", "dcid"},
                                                                     {"JC_DW", "dcid"},    {"JC_Mtion", "McID"}, {"JC_Jtion", "JcID"}};
                // An item is incomplete when its flag is "1" but its id is empty. JC_KH and JC_DW
                // share the dcid column.
                for (const auto& [flag, id] : pairs)
                    auxMatch = auxMatch || (text(i, flag) == u"1" && text(i, id).isEmpty());
                auxMatch = auxMatch || (text(i, "JC_Jtion") == u"1" && (text(i, "JDate").isEmpty() || text(i, "J_djNo").isEmpty()));
            } else {
                auxMatch = auxMatch
                    || ((k.partnerId.isEmpty() || k.partnerId == text(i, "dcid"))
                        && (k.employeeId.isEmpty() || k.employeeId == text(i, "zcid"))
                        && (k.departmentId.isEmpty() || k.departmentId == text(i, "proctid"))
                        && (k.projectId.isEmpty() || k.projectId == text(i, "McID")));
            }
            if ((!k.makerId.isEmpty() && k.makerId != text(i, "ZDR")) || (!k.auditorId.isEmpty() && k.auditorId != text(i, "checke"))
                || (!k.posterId.isEmpty() && k.posterId != text(i, "accte")))
                shown = false;
            // A prefix test, so "1001" also finds "100101".
            accountMatch = accountMatch || k.accountId.isEmpty() || text(i, "acid").startsWith(k.accountId);
            debitMatch = debitMatch || compares(number(i, "JF_Ttotal"), k.debitOp, k.debitAmount);
            creditMatch = creditMatch || compares(number(i, "DF_Ttotal"), k.creditOp, k.creditAmount);
        }
        // Without an advanced search the match flags were never set and must not be looked at.
        if (k.advanced && !(summaryFound && auxMatch && accountMatch && debitMatch && creditMatch))
            shown = false;
        for (qsizetype i = at; shown && i < end; ++i) {
            JournalRow row;
            row.voucherCode = text(i, "dcode").toLongLong();
            // Date and number go on the first line only, so a voucher reads as one block in the
            // grid.
            if (i == at) {
                const QString date = text(i, "date");
                row.month = date.mid(5, 2);
                row.day = date.mid(8, 2);
                const int type = text(i, "TS_TYPE").toInt();
                // Types 1 to 9 get the prefix, for example "记_12" for type 1; another type shows
                // the bare "12", without the underscore listedVoucherNumber() would add.
                row.number = type >= 1 && type <= 9 ? listedVoucherNumber(type, text(i, "number")) : text(i, "number");
            }
            row.accountCode = text(i, "acode");
            row.accountName = text(i, "awh_mc");
            row.summary = text(i, "Notes2");
            row.posted = !text(i, "accte").isEmpty();
            // A line whose debit is no more than 0.0001 is a credit line.
            row.debit = std::abs(number(i, "JF_Ttotal")) > 0.0001;
            // Quantity, amount and foreign amount all follow the side chosen above, so a row never
            // mixes debit and credit figures.
            row.quantity = number(i, row.debit ? "JF_Tqty" : "DF_Tqty");
            row.amount = number(i, row.debit ? "JF_Ttotal" : "DF_Ttotal");
            row.foreign = number(i, row.debit ? "wJF_Ttotal" : "wDF_Ttotal");
            (row.debit ? m_debit : m_credit) += row.amount;
            (row.debit ? m_debitQty : m_creditQty) += row.quantity;
            m_rows.append(row);
        }
        at = end;
    }
}

} // namespace ledra::periods
