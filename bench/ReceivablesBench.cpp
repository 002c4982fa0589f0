// The receivables readers on a db::Connection (SQLite) over the query
// benchmarks' history of 100,000 and of 1,000,000 posted rows (two books,
// support/HistoryBooks.h; periods 1 and 2 closed, period 3 open with the
// same 1,000 rows at both sizes), its partner ledger spread so that half
// of it is the benchmarks' customer's and the other half that of 10,000
// further partners:
// - a customer's detail ledger of the month of period 3 as the window runs
//   it: the closing balance ("Suc_HQ_Curtotal" "ction") and the bills of
//   the month ("Suc_memo" mode B);
// - the balances of every partner (10,002) for that month ("Suc_ysyf_lb");
// - the receivables of the 100 employees who handled the history's bills
//   (every row keyed by one of them) for that month ("Suc_ysyf_zyzu": the
//   employees' snapshot of period 2 and the moves since), and one
//   employee's partners with his receivable and payable now
//   ("Suc_ysyf_zylb");
// - the year-to-date increase and decrease of the customer's running
//   account ("Suc_QC_kcdataYsYF": the closed periods' kept increase and
//   decrease, the moves since);
// - a goods' stock detail ledger of the month in one store as the window
//   runs it: the closing stock ("Suc_HQ_Curtotal" "gtion"), the month's
//   moves ("Suc_memoNew") and the year's income and outgo before the month
//   ("Suc_QC_kcdata", the year's moves of the goods in the store).
// The run prints each call's time at both sizes and their ratio (goal: at
// most 1.5).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <set>
#include <string>

using namespace ledra;

namespace {

using ledra::bench::kCaller;
using ledra::bench::kCustomer;

constexpr int kPartners = 10000;
constexpr int kEmployees = 100;
const QString kMonthBegin = QStringLiteral("2026-03-01");
const QString kMonthEnd = QStringLiteral("2026-03-31");

// The history's books with the 10,000 partners and half of the partner
// ledger moved to them (once per size), the sides and snapshots anew.
db::Connection& receivableBooks(qint64 rows)
{
    static std::set<qint64> spread;
    db::Connection& c = bench::historyBooks(rows);
    if (spread.insert(rows).second) {
        using bench::history::exec;
        db::inTransaction(c, [&] {
            // (Counts concatenated: QString::arg would take printf's "%01" for a place marker.)
            exec(c,
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                     + QString::number(kPartners - 1)
                     + QStringLiteral(") "
                                      "INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, if_KH, SK_LMT) "
                                      "SELECT printf('%010d', 200001 + i), '00000', 1, 0, printf('P%05d', i), printf('往来单位%05d', i), "
                                      "printf('P%05d', i), 1, 100000000 FROM n"));
            exec(c,
                 QStringLiteral("UPDATE wl_mx SET dcid = printf('%010d', 200001 + (dcode / 2) % ") + QString::number(kPartners)
                     + QStringLiteral(") WHERE dcode % 2 = 1"));
            // Every ledger row handled by one of the employees.
            exec(c,
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                     + QString::number(kEmployees - 1)
                     + QStringLiteral(
                         ") INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc) "
                         "SELECT printf('%010d', 300001 + i), '00000', 1, 0, printf('E%03d', i), printf('职员%03d', i) FROM n"));
            exec(c,
                 QStringLiteral("UPDATE wl_mx SET zcid = printf('%010d', 300001 + dcode % ") + QString::number(kEmployees)
                     + QStringLiteral(")"));
            bench::history::maintain(c);
            bench::history::closePeriodTwo(c);
        });
        c.execute(QStringLiteral("ANALYZE"));
    }
    return c;
}

void run(benchmark::State& state, qint64 rows, const char* procedure, const std::function<void(db::ProcedureCall&)>& inputs)
{
    db::Connection& c = receivableBooks(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(QString::fromLatin1(procedure));
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        inputs(call);
        db::inReadTransaction(c, [&] { def->body(call); });
        if (call.returnValue() < 0)
            state.SkipWithError("refused");
        shown = call.hasResult() ? call.result().rowCount() : 0;
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}

void customerMonthLedger(benchmark::State& state, qint64 rows)
{
    db::Connection& c = receivableBooks(rows);
    const db::ProcedureDef* closing = db::catalogues().procedures.find(u"Suc_HQ_Curtotal;1");
    const db::ProcedureDef* ledger = db::catalogues().procedures.find(u"Suc_memo");
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall total(c, *closing, kCaller);
        total.setValue(u"@szselect", QStringLiteral("ction"));
        total.setValue(u"@szdcid", kCustomer);
        total.setValue(u"@szEndDate", kMonthEnd);
        db::ProcedureCall bills(c, *ledger, kCaller);
        bills.setValue(u"@cMode", QStringLiteral("B"));
        bills.setValue(u"@billstyle", 0);
        bills.setValue(u"@szdcid", kCustomer);
        bills.setValue(u"@szBeginDate", kMonthBegin);
        bills.setValue(u"@szEndDate", kMonthEnd);
        db::inReadTransaction(c, [&] {
            closing->body(total);
            ledger->body(bills);
        });
        shown = bills.result().rowCount();
        benchmark::DoNotOptimize(total.returnValue());
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}

void allPartnerBalances(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_ysyf_lb", [](db::ProcedureCall& call) {
        call.setValue(u"@szdcid", QStringLiteral("00000"));
        call.setValue(u"@szBeginDate", kMonthBegin);
        call.setValue(u"@szEndDate", kMonthEnd);
        call.setValue(u"@cMode", QStringLiteral("C"));
        call.setValue(u"@IsClient", 1);
    });
}

void employeeReceivables(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_ysyf_zyzu", [](db::ProcedureCall& call) {
        call.setValue(u"@cMode", QStringLiteral("F"));
        call.setValue(u"@szzcid", QStringLiteral("00000"));
        call.setValue(u"@szBeginDate", kMonthBegin);
        call.setValue(u"@szEndDate", kMonthEnd);
    });
}

void employeePartners(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_ysyf_zylb", [](db::ProcedureCall& call) { call.setValue(u"@szzcid", QStringLiteral("0000300001")); });
}

void yearToDate(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_QC_kcdataYsYF", [](db::ProcedureCall& call) {
        call.setValue(u"@szdcId", kCustomer);
        call.setValue(u"@szbeginDate", kMonthBegin);
    });
}

void stockMonthLedger(benchmark::State& state, qint64 rows)
{
    db::Connection& c = receivableBooks(rows);
    const db::ProcedureDef* closing = db::catalogues().procedures.find(u"Suc_HQ_Curtotal;1");
    const db::ProcedureDef* ledger = db::catalogues().procedures.find(u"Suc_memoNew");
    const db::ProcedureDef* year = db::catalogues().procedures.find(u"Suc_QC_kcdata");
    const QString goods = bench::goodsId(0), store = bench::storeId(0);
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall total(c, *closing, kCaller);
        total.setValue(u"@szselect", QStringLiteral("gtion"));
        total.setValue(u"@szscid", goods);
        total.setValue(u"@szccid", store);
        total.setValue(u"@szEndDate", kMonthEnd);
        db::ProcedureCall moves(c, *ledger, kCaller);
        moves.setValue(u"@cMode", QStringLiteral("0"));
        moves.setValue(u"@szscId", goods);
        moves.setValue(u"@szccId", store);
        moves.setValue(u"@szbeginDate", kMonthBegin);
        moves.setValue(u"@szendDate", kMonthEnd);
        db::ProcedureCall before(c, *year, kCaller);
        before.setValue(u"@szscId", goods);
        before.setValue(u"@szccId", store);
        before.setValue(u"@szbeginDate", kMonthBegin);
        db::inReadTransaction(c, [&] {
            closing->body(total);
            ledger->body(moves);
            year->body(before);
        });
        shown = moves.result().rowCount();
        benchmark::DoNotOptimize(before.returnValue());
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registerAtHistorySizes({
        {"BM_CustomerMonthLedger", customerMonthLedger},
        {"BM_AllPartnerBalances", allPartnerBalances},
        {"BM_EmployeeReceivables", employeeReceivables},
        {"BM_EmployeePartners", employeePartners},
        {"BM_ArapYearToDate", yearToDate},
        {"BM_StockMonthLedger", stockMonthLedger},
    });
    return bench::runWithSizeRatios(argc, argv);
}
