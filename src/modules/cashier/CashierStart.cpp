/*
 * Takes the cashier's books from choosing a start month, through entering opening balances, to the
 * final start. State lives on the server as system values and procedure results, so these
 * functions keep nothing between calls. Amounts travel as integer money units and become decimals
 * only when shown or stored. startCashierBooks comes last: it needs a stored "RPOpenMonth" and
 * sets "RPInitOver" once the server accepts the openings.
 */
#include "modules/cashier/CashierStart.h"

#include "common/data/DataPacket.h"
#include "common/error/UserError.h"
#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/numeric/Decimal.h"
#include "modules/cashier/MoneyValue.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"
#include "session/services/SharedLookups.h"
#include "session/services/DataModuleCalls.h"

namespace ledra::cashier {

using namespace forms;

namespace {

// Numbers of server messages; the wording is fetched with GetServerMessage, and "%d" or "%s" in it
// is filled in here.
constexpr int kBooksNotOpened = 2158, kCashierNotStarted = 2192, kMonthBeforeBooks = 2194, kNotCashAccount = 2197, kOpeningFailed = 2198;

void inform(const QString& text, TMsgKind kind = TMsgKind::mkInformation)
{
    ShowMsg(text, QString(), kind, TMsgButtons(TMsgButton::mbtOK));
}

} // namespace

// True means the caller has to stop, and the user has already been told why.
bool refuseBooksNotOpened(DataModuleCalls& dm)
{
    if (!IniOverUnset(dm))
        return false;
    inform(dm.GetServerMessage(kBooksNotOpened));
    return true;
}

bool refuseCashierNotStarted(DataModuleCalls& dm)
{
    if (!RPInitOverUnset(dm))
        return false;
    inform(dm.GetServerMessage(kCashierNotStarted));
    return true;
}

QString openingAmountText(qint64 units)
{
    return RoundTo4Str(Decimal(units, Decimal::kMoneyScale).toDouble());
}

bool chooseStartMonth(DataModuleCalls& dm, int month)
{
    const int open = StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("OpenPeriod")));
    // The opening month itself is allowed: with books opened in month 4, month 3 is refused and 4
    // is stored.
    if (month < open) {
        inform(dm.GetServerMessage(kMonthBeforeBooks).replace(QStringLiteral("%d"), QString::number(open)));
        return false;
    }
    dm.SetSysValueCW(QStringLiteral("RPOpenMonth"), QString::number(month));
    return true;
}

namespace {

// Shared by the month balances and the cash openings, whose procedures take one integer parameter
// and return the same three columns. No rows give an empty list.
QList<CashOpening> accountRows(DataModuleCalls& dm, const QString& procedure, const QString& parameter, int value)
{
    DataPacket rows;
    dm.OpenProcData(procedure, {parameter}, {value}, rows);
    const int id = rows.fieldIndex(u"dataid"), name = rows.fieldIndex(u"wh_mc"), balance = rows.fieldIndex(u"Balance");
    QList<CashOpening> out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        out.append({rows.value(r, id).toString(), rows.value(r, name).toString(), moneyUnits(rows.value(r, balance))});
    return out;
}

} // namespace

QList<CashOpening> balancesAtMonth(DataModuleCalls& dm, int month)
{
    return accountRows(dm, QStringLiteral("N_HQ_XJYHWL1"), QStringLiteral("@month"), month);
}

int initialStartMonth(DataModuleCalls& dm)
{
    const int chosen = StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("RPOpenMonth")));
    // Anything outside 1 to 12, including an unset value, counts as not chosen and falls through
    // to the finance period.
    if (chosen >= 1 && chosen <= 12)
        return chosen;
    const QString period = dm.ReadSysValueCW(QStringLiteral("period")).trimmed();
    return period == u"0" ? GetPeriodNo(dm) : StrToIntSafe(period);
}

QList<CashOpening> loadCashOpenings(DataModuleCalls& dm)
{
    return accountRows(dm, QStringLiteral("N_HQ_XJYHation;1"), QStringLiteral("@SX_ID"), 1);
}

namespace {

// One book's opening ("N_Set_SFxx;1"); false after the refusal's message.
bool saveOpening(DataModuleCalls& dm, int type, const CashOpening& r)
{
    // The whole balance goes in as the debit and the credit is fixed at "0", so a negative opening
    // is sent as a negative debit. Type 0 is a cash account, 1 a bank journal and 2 a bank
    // statement.
    const int code = dm.ExecProc(QStringLiteral("N_Set_SFxx;1"),
                                 {QStringLiteral("@Type"), QStringLiteral("@AcID"), QStringLiteral("@JF_TTotal"),
                                  QStringLiteral("@DF_TTotal")},
                                 {type, r.accountId, Decimal(r.balance, Decimal::kMoneyScale).toString(), QStringLiteral("0")});
    if (code == -101) {
        // The carriage return puts the account's name on a line of its own within the message.
        inform(dm.GetServerMessage(kNotCashAccount).replace(QStringLiteral("%s"), u'\r' + r.name));
        return false;
    }
    if (code != 0) {
        inform(dm.GetServerMessage(kOpeningFailed).replace(QStringLiteral("%s"), u'\r' + QString::number(code)), TMsgKind::mkWarning);
        return false;
    }
    return true;
}

qint64 moneyOutput(const controls::TParams& outputs, QStringView name)
{
    const controls::TParam* p = outputs.FindParam(name);
    // An output parameter the server did not return counts as zero.
    return p ? moneyUnits(p->Value) : 0;
}

} // namespace

bool saveCashOpenings(DataModuleCalls& dm, const QList<CashOpening>& rows)
{
    for (const CashOpening& r : rows)
        if (!r.name.isEmpty() && !saveOpening(dm, 0, r))
            return false;
    return true;
}

BankOpening loadBankOpening(client::TdmClient& dm, const QString& accountId)
{
    BankOpening o;
    // The three arrays map a side to its fields: index 0 is the journal with the bank's items,
    // index 1 the statement with the company's. A journal of 1000 with bankIn 200 and bankOut 50
    // adjusts to 1150, as does a statement of 1100 with companyIn 150 and companyOut 100.
    qint64* openings[] = {&o.journal, &o.statement};
    qint64* received[] = {&o.bankIn, &o.companyIn};
    qint64* paid[] = {&o.bankOut, &o.companyOut};
    for (int side = 1; side <= 2; ++side) {
        // A new set for each call keeps one procedure's outputs from being read as another's.
        controls::TParams outputs;
        dm.ExecProc(QStringLiteral("N_HQ_qcSFWL"), {QStringLiteral("@Type"), QStringLiteral("@AcID")}, {side, accountId}, &outputs);
        *openings[side - 1] = moneyOutput(outputs, u"@Balance");
        controls::TParams items;
        dm.ExecProc(QStringLiteral("N_JC_YHSFPH"), {QStringLiteral("@Type"), QStringLiteral("@AcID")}, {side, accountId}, &items);
        *received[side - 1] = moneyOutput(items, u"@NotRecTotal");
        *paid[side - 1] = moneyOutput(items, u"@NotFTOTALTotal");
    }
    return o;
}

bool saveBankOpening(DataModuleCalls& dm, const QString& accountId, const QString& name, qint64 journal, qint64 statement)
{
    // The && stops after a refused journal, so the statement is not sent. If the statement is
    // refused, the journal's opening is already stored.
    return saveOpening(dm, 1, {accountId, name, journal}) && saveOpening(dm, 2, {accountId, name, statement});
}

StartOutcome startCashierBooks(DataModuleCalls& dm)
{
    const int answer = ShowMsg(QStringLiteral("启用后，将不能再修改期初！是否继续？"), QString(), TMsgKind::mkConfirmation,
                               TMsgButton::mbtYes | TMsgButton::mbtNo | TMsgButton::mbtCancel);
    if (answer == mrCancel)
        return StartOutcome::Closed;
    // Any answer other than Yes or Cancel leaves the window open with nothing changed.
    if (answer != mrYes)
        return StartOutcome::StayOpen;
    if (StrToIntSafe(dm.ReadSysValueCW(QStringLiteral("RPOpenMonth"))) == 0) {
        inform(QStringLiteral("未选择初始启用月份，不能启用！请检查！"));
        return StartOutcome::StayOpen;
    }
    // A negative code means the opening adjustment does not balance. This must run before
    // "RPInitOver" is set, so that a refusal leaves the start flag untouched.
    if (dm.ExecProc(QStringLiteral("N_setopen;1"), {}, {}) < 0) {
        inform(QStringLiteral("期初银行余额调节表不平，不能启用！请检查！"));
        return StartOutcome::StayOpen;
    }
    // A UserError is shown and the window stays open; other exceptions pass on to the caller.
    try {
        dm.SetSysValueCW(QStringLiteral("RPInitOver"), QStringLiteral("1"));
    } catch (const UserError& e) {
        inform(e.message()); // the server's refusal
        return StartOutcome::StayOpen;
    }
    return StartOutcome::Started;
}

} // namespace ledra::cashier
