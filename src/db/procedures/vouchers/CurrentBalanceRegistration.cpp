// "Pz_HQ_atype_Ytotal;1": one account's figures for the voucher window's
// current balance (the account and every account below it): the balance
// before the period, the period's movement, the year to date and the
// balance at the period's end, each as its debit and credit sides with the
// foreign amounts and quantities. Crossed names: DF is the debit side, JF
// the credit side. "@nAccount" 1 counts the saved vouchers too, 0 the
// posted only (option 61: always the posted only).
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using param::integer;
using param::text;

void accountYearFigures(ProcedureCall& call)
{
    Connection& c = call.connection();
    callerOperator(call, u"@szOp_ID");
    const QString acid = requiredText(call, u"@szAcId").trimmed();
    SqlQuery account(c, QStringLiteral("SELECT direction FROM ation_pz WHERE dataid = :a"));
    account.bind(QStringLiteral("a"), acid).exec();
    if (!account.next()) {
        call.setReturnValue(-1);
        return;
    }
    const QString direction = account.value(0).toString().trimmed();
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const int period = std::clamp(int(call.integer(u"@nPeriod")), 1, 12);
    const ledger::Layers layers = call.integer(u"@nAccount") == 1 && !ledger::optionOn(c, 61) ? ledger::Layers::WithUnposted
                                                                                              : ledger::Layers::Posted;
    ledger::Balances balances(c, calendar.year());
    const ledger::Opening open = balances.open(acid);
    const ledger::Measures before = period > 1 ? balances.mov(acid, 1, period - 1, layers) : ledger::Measures{};
    const ledger::Measures now = balances.mov(acid, period, period, layers);
    ledger::Measures toDate = before;
    toDate.add(now);

    QList<FieldInfo> fields{textField("direction", 1)};
    const auto money = [&](const char* name) { fields.append(decField(name, Decimal::kMoneyScale)); };
    const auto qty = [&](const char* name) { fields.append(decField(name, Decimal::kQuantityScale)); };
    for (const char* n : {"DF_TBegin", "JF_TBegin", "wDF_TBegin", "wJF_TBegin"})
        money(n);
    for (const char* n : {"QtyBegin", "DF_TQtyBegin", "JF_TQtyBegin"})
        qty(n);
    for (const char* n : {"DF_T", "JF_T", "wDF_T", "wJF_T"})
        money(n);
    for (const char* n : {"DF_TQty", "JF_TQty"})
        qty(n);
    for (const char* n : {"LjDF_T", "LjJF_T", "LjwDF_T", "LjwJF_T"})
        money(n);
    for (const char* n : {"LjDF_TQty", "LjJF_TQty"})
        qty(n);
    for (const char* n : {"DF_TEnd", "JF_TEnd", "wDF_TEnd", "wJF_TEnd"})
        money(n);
    for (const char* n : {"QtyBeginEnd", "DF_TQtyEnd", "JF_TQtyEnd"})
        qty(n);

    DataPacket rows(fields);
    rows.beginRow();
    rows.appendText(direction.toUtf8());
    // Before the period: the opening on its sides and the earlier periods.
    for (qint64 v : {open.jfPr00 + before.drAmt, open.dfPr00 + before.crAmt, open.wJfPr00 + before.drFx, open.wDfPr00 + before.crFx})
        rows.appendInteger(v);
    for (qint64 v : {open.qty00, before.drQty, before.crQty})
        rows.appendInteger(v);
    for (qint64 v : {now.drAmt, now.crAmt, now.drFx, now.crFx, now.drQty, now.crQty})
        rows.appendInteger(v);
    // The year to date: what the books took over when they were opened,
    // and the periods up to this one.
    for (qint64 v : {open.jfT00 + open.jfdfT + toDate.drAmt, open.dfT00 + open.jfdfT + toDate.crAmt,
                     open.wJfT00 + open.wJfdfT + toDate.drFx, open.wDfT00 + open.wJfdfT + toDate.crFx, toDate.drQty, toDate.crQty})
        rows.appendInteger(v);
    for (qint64 v : {open.jfPr00 + toDate.drAmt, open.dfPr00 + toDate.crAmt, open.wJfPr00 + toDate.drFx, open.wDfPr00 + toDate.crFx})
        rows.appendInteger(v);
    for (qint64 v : {open.qty00, toDate.drQty, toDate.crQty})
        rows.appendInteger(v);
    call.setResult(std::move(rows));
    call.setReturnValue(0);
}

} // namespace

void registerCurrentBalance(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Pz_HQ_atype_Ytotal;1"),
                      .params = {text("@szOp_ID", 25), text("@szAcId", 50), integer("@nPeriod"), integer("@nAccount")},
                      .body = accountYearFigures,
                      .description = QStringLiteral("an account's balance before, movement in, year to date and balance after a period"),
                      .readOnly = true});
}

} // namespace ledra::db
