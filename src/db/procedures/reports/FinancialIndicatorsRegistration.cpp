// The financial indicator reports: a report kind's lines (their formulas
// are the client's to evaluate) and the value of one report item for a
// month, a quarter's months being the client's to gather, or for the year.
// Each read needs the right of one of the indicator windows.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Balances.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/reports/ReportValues.h"
#include "db/procedures/system/SysValues.h"
#include "db/procedures/vouchers/VoucherLists.h"

namespace ledra::db {
namespace {

using namespace ledger;
using param::integer;
using param::text;

constexpr int kMissingReport = -1;
constexpr int kMissingItem = -2;
constexpr int kYearCode = 14;

// The indicator windows' functions by report kind −1 … −10 (利润表指标分析,
// 资产负债表指标分析, …, 现金流量比率).
int functionOfKind(int kind)
{
    static constexpr int kFunctions[] = {3380, 3379, 3381, 3382, 3383, 3385, 3386, 3387, 3388, 3389};
    return kind >= -10 && kind <= -1 ? kFunctions[-kind - 1] : 0;
}

bool mayRead(const ProcedureCall& call, int function)
{
    const CallerInfo& caller = call.caller();
    return function != 0 && (caller.isManager || holdsFunction(call.connection(), caller.operatorId, function));
}

// Any of the indicator windows reads the item values.
CallRight itemRight(const ProcedureCall& call)
{
    for (int kind = -1; kind >= -10; --kind)
        if (mayRead(call, functionOfKind(kind)))
            return CallRight{.functionRight = functionOfKind(kind)};
    return CallRight{.functionRight = functionOfKind(-1)};
}

// "FA_ReportDefinition" (@nTypeID): the title and the lines of a report kind
// in their order; -2 when the kind has no line.
void reportDefinition(ProcedureCall& call)
{
    SqlQuery q(call.connection(),
               QStringLiteral("SELECT a.FullName, b.LineOrder, b.Item, b.Formular, b.Title, b.Pencent, b.Col "
                              "FROM T_CW_FAReportDly a JOIN T_CW_FAReportDetail b ON b.TypeID = a.TypeID "
                              "WHERE a.TypeID = :t ORDER BY b.LineOrder, b.Rec"));
    q.bind(QStringLiteral("t"), call.integer(u"@nTypeID")).exec();
    DataPacket rows = q.fetchPacket({textField("FullName", 60), intField("Order"), textField("Item", 60), textField("Formular", 255),
                                     textField("Title", 5), textField("Pencent", 5), textField("Col", 5)});
    call.setReturnValue(rows.rowCount() == 0 ? -2 : 0);
    call.setResult(std::move(rows));
}

struct ItemDefinition {
    bool found = false;
    bool cashFlow = false; // the codes are cash-flow items, not accounts
    QString report, name, kind;
    QStringList accounts;
};

// The item over the set's own chart: the codes of its industry
// ("TradeAtype") where the chart's codes differ, else the item's own.
ItemDefinition itemOf(Connection& c, int itemNo)
{
    const int industry = leadingInteger(readSysValue(c, QStringLiteral("TradeAtype"), SysValueSide::Finance));
    SqlQuery q(c,
               QStringLiteral("SELECT i.Report, i.Name, i.Kind, COALESCE(ch.Accounts, i.Accounts), i.Source FROM T_CW_FAItem i "
                              "LEFT JOIN T_CW_FAItemChart ch ON ch.ItemNo = i.ItemNo AND ch.TradeID = :t WHERE i.ItemNo = :n"));
    q.bind(QStringLiteral("t"), industry).bind(QStringLiteral("n"), itemNo).exec();
    ItemDefinition d;
    if (!q.next())
        return d;
    d.found = true;
    d.report = q.text(0);
    d.name = q.text(1);
    d.kind = q.text(2).trimmed();
    d.cashFlow = q.text(4).trimmed() == u"X";
    for (const QString& code : q.text(3).split(u',', Qt::SkipEmptyParts))
        if (!code.trimmed().isEmpty())
            d.accounts.append(code.trimmed());
    return d;
}

// The item's value of month p on each account's own side, in money units:
// the closing balance ("期末"), the opening ("期初"), the movement of the
// month ("本月数", or any other kind) or of the month before ("上月数"),
// the movements without the carry-forward. An item over cash-flow items
// adds their inflows less their outflows of the month (or the month
// before). A code the set lacks counts 0.
qint64 monthValue(Connection& c, Balances& balances, const ItemDefinition& item, int p)
{
    qint64 total = 0;
    for (const QString& written : item.accounts) {
        const bool subtract = written.startsWith(u'-');
        const QString code = subtract ? written.mid(1).trimmed() : written;
        if (item.cashFlow) {
            // A cash-flow item's net of the month: its inflow less its outflow.
            const int month = item.kind == u"上月数" ? p - 1 : p;
            const qint64 net = month >= 1
                ? cashFlowOfMonth(c, code, month, true).value_or(0) - cashFlowOfMonth(c, code, month, false).value_or(0)
                : 0;
            total += subtract ? -net : net;
            continue;
        }
        SqlQuery q(c, QStringLiteral("SELECT dataid FROM ation_pz WHERE aCode = :code AND deled <> 1 ORDER BY dataid LIMIT 1"));
        q.bind(QStringLiteral("code"), code).exec();
        if (!q.next())
            continue;
        const QString acid = q.text(0);
        const int side = debitAccount(c, acid) ? 1 : -1;
        qint64 net = 0;
        if (item.kind == u"期末" || item.kind == u"期初") {
            net = balances.balEnd(acid, item.kind == u"期末" ? p : p - 1, Layers::Posted);
        } else {
            const int month = item.kind == u"上月数" ? p - 1 : p;
            if (month >= 1) {
                const Measures m = balances.mov(acid, month, month, Layers::Posted);
                net = (m.drAmt - m.jzDr) - (m.crAmt - m.jzCr);
            }
        }
        total += subtract ? -side * net : side * net;
    }
    return total;
}

// "P_CW_GetFAValue": report item "@nRec" of month "@nPeriod" (1..12), or of
// the year (14: the months from "@nIniPeriod" to the current period
// gathered by the item's kind: the sum of the movements, the first month's
// opening, the last month's closing). "@nComment" -2 with "@sComment" for
// an item that is not defined; -1 for a month the books do not hold yet
// (after the current period, or before the books start); "@sItemKind" the
// item's kind; "@sTotal" the value as text (0 when missing).
void itemValue(ProcedureCall& call)
{
    Connection& c = call.connection();
    const int itemNo = int(call.integer(u"@nRec"));
    const int code = int(call.integer(u"@nPeriod"));
    const BookState books = BookState::load(c);
    const int first = std::max(int(call.integer(u"@nIniPeriod")), books.openPeriod);
    call.setValue(u"@nComment", 0);
    call.setValue(u"@sComment", QString());
    call.setValue(u"@sItemKind", QString());
    call.setValue(u"@sTotal", QStringLiteral("0"));
    call.setReturnValue(0);
    const QString itemName = QStringLiteral("D%1").arg(itemNo, 3, 10, QLatin1Char('0'));
    const ItemDefinition item = itemOf(c, itemNo);
    const QString periodText = code == kYearCode ? QStringLiteral("全年") : QStringLiteral("%1月").arg(code);
    if (!item.found) {
        call.setValue(u"@nComment", kMissingItem);
        call.setValue(u"@sComment", periodText + QStringLiteral("报表项目") + itemName);
        return;
    }
    call.setValue(u"@sItemKind", item.kind);
    const bool month = code >= 1 && code <= 12;
    if ((!month && code != kYearCode) || (month && (code > books.period || code < books.openPeriod))) {
        call.setValue(u"@nComment", kMissingReport);
        call.setValue(u"@sComment", periodText + item.report);
        return;
    }
    Balances balances(c, books.year);
    qint64 value = 0;
    if (month) {
        value = monthValue(c, balances, item, code);
    } else if (item.kind == u"期初") {
        value = monthValue(c, balances, item, first);
    } else if (item.kind == u"期末") {
        value = monthValue(c, balances, item, books.period);
    } else {
        for (int p = first; p <= books.period; ++p)
            value += monthValue(c, balances, item, p);
    }
    call.setValue(u"@sTotal", Decimal(value, Decimal::kMoneyScale).toString());
}

} // namespace

void registerFinancialIndicators(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("FA_ReportDefinition"),
                      .params = {integer("@nTypeID")},
                      .body = reportDefinition,
                      .description = QStringLiteral("the title and lines of a financial indicator report; -2 none"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall& call) {
                          const int function = functionOfKind(int(call.integer(u"@nTypeID")));
                          return CallRight{.functionRight = function != 0 ? function : functionOfKind(-1)};
                      }});
    c.procedures.add(
        {.name = QStringLiteral("P_CW_GetFAValue"),
         .params = {integer("@nRec"), integer("@nPeriod"), integer("@nIniPeriod"), integer("@nComment", param::InOut),
                    text("@sComment", 100, param::InOut), text("@sItemKind", 10, param::InOut), text("@sTotal", 40, param::InOut)},
         .body = itemValue,
         .description = QStringLiteral("a report item's value of a month or of the year for the financial indicators"),
         .readOnly = true,
         .rightOfCall = itemRight});
}

} // namespace ledra::db
