// "Suc_HQ_Curtotal" (the detail ledgers' opening balance) for every key,
// as of a date of the open period 3, on a db::Connection (SQLite) over the
// query benchmarks' history of 100,000 and of 1,000,000 posted rows (two
// books, support/HistoryBooks.h) of the closed periods 1 and 2. Period 3
// holds the same 1,000 rows in both runs. The answer reads the snapshot of period 2 plus the moves
// since, so its time must not grow with the history: the run prints each
// key's time at both sizes and their ratio (goal ≤ 1.5). The stock balance
// table as of the same date ("Suc_BB_KC_splb" with a date) is timed beside
// them.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace ledra;

namespace {

using ledra::bench::goodsId;
using ledra::bench::kCaller;
using ledra::bench::kCostAccount;
using ledra::bench::kCustomer;
using ledra::bench::storeId;

struct Key {
    const char* name;
    const char* select;
    QString account, goods, partner, store;
};

const Key kKeys[] = {
    {"gtion_goods_store", "gtion", {}, goodsId(17), {}, storeId(3)},
    {"gtion_all_goods", "gtion", {}, {}, {}, {}},
    {"FactGoods_goods_store", "FactGoods", {}, goodsId(17), {}, storeId(3)},
    {"ction", "ction", {}, {}, kCustomer, {}},
    {"ction_all_partners", "ction", {}, {}, {}, {}},
    {"send", "send", {}, {}, kCustomer, {}},
    {"wststock", "wststock", {}, {}, kCustomer, {}},
    {"rewststock", "rewststock", {}, {}, kCustomer, {}},
    {"atypece_v", "atypece_v", kCostAccount, {}, {}, {}},
    {"atypece_v_partner", "atypece_v", kCostAccount, {}, kCustomer, {}},
    {"ation_pz_w", "ation_pz_w", kCostAccount, {}, {}, {}},
};

void currentTotalAsOf(benchmark::State& state, const Key& key, qint64 rows)
{
    db::Connection& c = bench::historyBooks(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_HQ_Curtotal;1");
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szselect", QString::fromLatin1(key.select));
        call.setValue(u"@szacid", key.account);
        call.setValue(u"@szscid", key.goods);
        call.setValue(u"@szdcid", key.partner);
        call.setValue(u"@szccid", key.store);
        call.setValue(u"@szEndDate", QStringLiteral("2026-03-20"));
        db::inReadTransaction(c, [&] { def->body(call); });
        benchmark::DoNotOptimize(call.returnValue());
    }
    state.counters["history_rows"] = double(rows);
}

// The stock balance table as of the same date ("Suc_BB_KC_splb" with
// "@szPeriod" a date): every goods of the books' class with its stock from
// the snapshot of period 2 and the moves since, at the cost price.
void stockBalanceAsOf(benchmark::State& state, qint64 rows)
{
    db::Connection& c = bench::historyBooks(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_BB_KC_splb");
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szscid", QStringLiteral("00001"));
        call.setValue(u"@szccid", QStringLiteral("00000"));
        call.setValue(u"@szPeriod", QStringLiteral("2026-03-20"));
        call.setValue(u"@Oper_ID", kCaller.operatorId);
        call.setValue(u"@PriceMode", 1);
        db::inReadTransaction(c, [&] { def->body(call); });
        if (call.returnValue() < 0)
            state.SkipWithError("the stock balance as of the date was refused");
        shown = call.result().rowCount();
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}
const char* const kStockBalanceAsOf = "stock_balance_as_of";

std::string runName(const Key& k, qint64 rows)
{
    return std::string("BM_CurrentTotalAsOf/") + k.name + "/" + std::to_string(rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const Key& k : kKeys)
        for (const qint64 rows : bench::kHistorySizes)
            benchmark::RegisterBenchmark(runName(k, rows).c_str(), [&k, rows](benchmark::State& s) { currentTotalAsOf(s, k, rows); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
    for (const qint64 rows : bench::kHistorySizes)
        benchmark::RegisterBenchmark((std::string("BM_StockBalanceAsOf/") + kStockBalanceAsOf + "/" + std::to_string(rows)).c_str(),
                                     [rows](benchmark::State& s) { stockBalanceAsOf(s, rows); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.5);
    return bench::runWithSizeRatios(argc, argv);
}
