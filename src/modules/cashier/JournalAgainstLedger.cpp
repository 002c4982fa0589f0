/*
 * Sets the cashier journal beside the ledger, day by day, for one account. Two procedures give
 * each book's balance at the end date and a third gives the daily totals; the balance of each day
 * is then worked out backwards from those two figures. Amounts are integer money units, so the
 * repeated adding stays exact.
 */
#include "modules/cashier/JournalAgainstLedger.h"

#include "common/data/DataPacket.h"
#include "modules/cashier/MoneyValue.h"
#include "session/DataModuleServices.h"
#include "session/TdmClient.h"

namespace ledra::cashier {

namespace {

// A missing output parameter counts as a balance of 0.
qint64 output(const controls::TParams& outputs, QStringView name)
{
    const controls::TParam* p = outputs.FindParam(name);
    return p ? moneyUnits(p->Value) : 0;
}

} // namespace

QList<ComparisonDay> compareJournalWithLedger(client::TdmClient& dm, const DailyQueryCond& c)
{
    const int setation = dm.CheckAccountSetation(c.subjectId);
    if (setation == -1)
        return {};
    // Account settings 0 and 1 share journal kind 0, setting 2 is kind 1, and other values go
    // through unchanged.
    const int kind = setation == 0 || setation == 1 ? 0 : setation == 2 ? 1 : setation;
    controls::TParams journal;
    dm.ExecProc(QStringLiteral("N_HQ_SFWL"), {QStringLiteral("@Type"), QStringLiteral("@acID"), QStringLiteral("@EndDate")},
                {kind, c.subjectId, c.endDate}, &journal);
    controls::TParams ledger;
    // The voucher state picks the source the ledger balance is read from, and the daily totals
    // below get the same state as @vMode, so balance and movements cover the same vouchers.
    dm.ExecProc(QStringLiteral("N_HQ_FWLtotal;1"),
                {QStringLiteral("@prm_select"), QStringLiteral("@prm_acid"), QStringLiteral("@prm_dcid"), QStringLiteral("@prm_zcid"),
                 QStringLiteral("@prm_ddataid"), QStringLiteral("@prm_enddate")},
                {c.inState == 0 ? QStringLiteral("ation_pz_A") : QStringLiteral("ation_pz"), c.subjectId, QStringLiteral("00000"),
                 QStringLiteral("00000"), QStringLiteral("00000"), c.endDate},
                &ledger);
    DataPacket rows;
    client::DataModuleServices services(dm);
    services.OpenProcData(QStringLiteral("N_HQ_SF_JC1"),
                          {QStringLiteral("@AcID"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate"), QStringLiteral("@vMode")},
                          {c.subjectId, c.startDate, c.endDate, c.inState}, rows);
    auto money = [&](qsizetype r, const char16_t* name) { return moneyUnits(rows.value(r, rows.fieldIndex(name))); };
    QList<ComparisonDay> days;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        ComparisonDay d;
        d.month = rows.value(r, rows.fieldIndex(u"Month")).toString();
        d.day = rows.value(r, rows.fieldIndex(u"Day")).toString();
        // The debit and credit differences come ready from the server; the balance difference is
        // computed in the loop below.
        d.journalDebit = money(r, u"RPJF_TTotal");
        d.ledgerDebit = money(r, u"JF_TTotal");
        d.debitDifference = money(r, u"DF_TBalance");
        d.journalCredit = money(r, u"RPDF_TTotal");
        d.ledgerCredit = money(r, u"DF_TTotal");
        d.creditDifference = money(r, u"JF_TBalance");
        days.append(d);
    }
    // Backwards from the end: each day's balances are those after it.
    qint64 journalBalance = output(journal, u"@Balance"), ledgerBalance = output(ledger, u"@prm_qicyue");
    // The balance is stored first and the day's movement undone after. With 100 at the end and a
    // last day of 30 debit and 10 credit, that day shows 100 and the day before it 100 + 10 - 30 =
    // 80. This relies on the rows coming in date order, the end date's side last.
    for (qsizetype i = days.size() - 1; i >= 0; --i) {
        days[i].journalBalance = journalBalance;
        days[i].ledgerBalance = ledgerBalance;
        days[i].balanceDifference = journalBalance - ledgerBalance;
        journalBalance += days[i].journalCredit - days[i].journalDebit;
        ledgerBalance += days[i].ledgerCredit - days[i].ledgerDebit;
    }
    return days;
}

} // namespace ledra::cashier
