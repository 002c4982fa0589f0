// "Pz_HQ_Txbj": an account's debit and credit of each period of the books'
// year, for the monthly comparison chart. The figures are the ledger's
// maintained balances of posted vouchers (one read per period).
#include "db/catalogue/Catalogues.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

// One row: QTY01..QTY12 the debit, TOTAL01..TOTAL12 the credit of periods
// 1 to 12 of account "@acid" and every account below it ("00000" or empty:
// all accounts). "@Accte", the caller's account kind, does not change the
// figures.
void monthlyComparison(ProcedureCall& call)
{
    Connection& c = call.connection();
    QString acid = call.text(u"@acid").trimmed();
    // The root of the chart, or nothing: every account, the empty prefix
    // (an empty text, never a null one, which would bind as NULL).
    if (acid.isEmpty() || acid == u"00000")
        acid = QStringLiteral("");
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    ledger::Balances balances(c, calendar.year());
    QList<FieldInfo> fields;
    for (const char* prefix : {"QTY", "TOTAL"})
        for (int m = 1; m <= 12; ++m)
            fields.append(
                {QStringLiteral("%1%2").arg(QLatin1StringView(prefix)).arg(m, 2, 10, QLatin1Char('0')), FieldType::Decimal, 0, 18, 4});
    std::array<ledger::Measures, 12> months;
    for (int m = 1; m <= 12; ++m)
        months[m - 1] = balances.mov(acid, m, m, ledger::Layers::Posted);
    DataPacket rows(fields);
    rows.beginRow();
    for (const ledger::Measures& m : months)
        rows.appendInteger(m.drAmt);
    for (const ledger::Measures& m : months)
        rows.appendInteger(m.crAmt);
    call.setResult(rows);
    call.setReturnValue(0);
}

} // namespace

void registerAccountChart(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_Txbj"),
                      .params = {text("@acid", 50), integer("@Accte")},
                      .body = monthlyComparison,
                      .description = QStringLiteral("an account's debit (QTYmm) and credit (TOTALmm) of each period of the books' year"),
                      .readOnly = true});
}

} // namespace ledra::db
