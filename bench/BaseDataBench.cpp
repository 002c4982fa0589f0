// Base data through a real server over loopback (SQLite): with 100,000
// goods in 1,000 classes, one tree level of the base list, a picker's find
// text, the picker's level with stock, and adding one product; and the
// base-record picker itself on a logged-in client (its first level, a
// typed mnemonic, a multi-select of 1,000 rows).
#include "client/ClientFixture.h"
#include "common/data/DataPacket.h"
#include "common/format/FileRoutines.h"
#include "controls/grid/model/GeneralGridModel.h"
#include "forms/base/core/FrameworkServices.h"
#include "modules/basedata/BaseSelector.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/BenchServer.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// The manager's first password: the one the client fixture sets for every
// server of this program.
const QString kPassword = QString::fromLatin1(test::kManagerPassword);
// The fill and the result checks share these counts: 1,000 classes of 100 goods make the 100,000
// goods.
constexpr int kClasses = 1000;
constexpr int kGoodsPerClass = 100;

// A class id is the root's five zeros and five digits of its own, so class 500 is 0000000500. A
// good adds five more digits for its place in the class.
QString classId(int c)
{
    return QStringLiteral("00000%1").arg(c, 5, 10, QLatin1Char('0'));
}

// The goods written straight into the server's account set.
void fillGoods(db::Connection& books)
{
    // All 101,000 inserts and the final update commit together, which spares SQLite a commit for
    // every row.
    db::inTransaction(books, [&] {
        // Runs on through classes and goods alike, so no two rows share a number: class 1 takes 1,
        // its goods 2 to 101, and class 2 takes 102.
        int rec = 0;
        for (int c = 1; c <= kClasses; ++c) {
            db::SqlQuery(
                books,
                QStringLiteral(
                    "INSERT INTO gtion (dataid, Pid, Lel, child, Rec, ACode, wh_mc, mc_py) VALUES (:d, '00000', 1, :n, :r, :a, :w, :p)"))
                .bind(QStringLiteral("d"), classId(c))
                .bind(QStringLiteral("n"), kGoodsPerClass)
                .bind(QStringLiteral("r"), ++rec)
                .bind(QStringLiteral("a"), QStringLiteral("%1").arg(c, 4, 10, QLatin1Char('0')))
                .bind(QStringLiteral("w"), QStringLiteral("类别%1").arg(c))
                .bind(QStringLiteral("p"), QStringLiteral("LB%1").arg(c))
                .exec();
            // For c = 777 and g = 5 the id is 000000077700005, the code 0777005, the name 商品777-5,
            // the mnemonic SP777X5 and the bar code 6900777000005. The hyphen in the name matters
            // to the text search below, which uses it to mark the end of the class number.
            for (int g = 1; g <= kGoodsPerClass; ++g) {
                db::SqlQuery(
                    books,
                    QStringLiteral(
                        "INSERT INTO gtion (dataid, Pid, Lel, Rec, ACode, wh_mc, Name, mc_py, GG, unit_mc1, unit_mc2, "
                        "Unit_pec1, BarCode, GoodsProp, ysPrice1, ysPrice4) "
                        "VALUES (:d, :pid, 2, :r, :a, :w, :w2, :p, '标准', '个', '箱', 1200000000, :b, '00001', 1000000000, 1500000000)"))
                    .bind(QStringLiteral("d"), classId(c) + QStringLiteral("%1").arg(g, 5, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("pid"), classId(c))
                    .bind(QStringLiteral("r"), ++rec)
                    .bind(QStringLiteral("a"), QStringLiteral("%1%2").arg(c, 4, 10, QLatin1Char('0')).arg(g, 3, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("w"), QStringLiteral("商品%1-%2").arg(c).arg(g))
                    .bind(QStringLiteral("w2"), QStringLiteral("商品%1").arg(g))
                    .bind(QStringLiteral("p"), QStringLiteral("SP%1X%2").arg(c).arg(g))
                    .bind(QStringLiteral("b"), QStringLiteral("69%1%2").arg(c, 5, 10, QLatin1Char('0')).arg(g, 6, 10, QLatin1Char('0')))
                    .exec();
            }
        }
        // An update, so it relies on the set already having the row '00000', the parent of all the
        // classes.
        db::SqlQuery(books, QStringLiteral("UPDATE gtion SET child = :n WHERE dataid = '00000'"))
            .bind(QStringLiteral("n"), kClasses)
            .exec();
    });
}

test::ServerProcess& server()
{
    return bench::benchServer(fillGoods, kPassword);
}

// Each benchmark takes its own connection before its loop, so the login is not timed.
std::unique_ptr<ServerConnection> loggedIn()
{
    return bench::loggedInManager(server(), kPassword);
}

// Builds a procedure's parameters as a list of [name, value] lists in the given order. The
// explicit QVariant keeps each pair a single element; appending the bare QVariantList would splice
// name and value into the outer list.
QVariant pairs(std::initializer_list<std::pair<QString, QVariant>> items)
{
    QVariantList out;
    for (const auto& [name, value] : items)
        out.append(QVariant(QVariantList{name, value}));
    return out;
}

// Reads the rows that the call just before it opened, so it must use the same connection and the
// provider name that belongs to that call: pv_sp_Open after OpenProc, pv_sp_BaseSelect after
// BaseSelect.
qsizetype fetch(ServerConnection& c, const QString& provider)
{
    const QVariantList args{provider, -1, QVariant(), 0, QString(), QVariant(), QVariant()};
    return c.call(u"AS_GetRecords", args).result.value<DataPacket>().rowCount();
}

// The base list opens one class: "B_Base_zu;1" and its fetch (100 goods);
// with range 1 the root level (1,000 classes).
void BM_BaseListOpensOneTreeLevel(benchmark::State& state)
{
    auto c = loggedIn();
    const bool root = state.range(0) == 1;
    // The procedure lists the children of the given id: '00000' gives the 1,000 classes, class 500
    // its 100 goods. The arguments are built once, outside the timing.
    const QVariantList open{QStringLiteral("B_Base_zu;1"),
                            pairs({{QStringLiteral("@cMode"), QStringLiteral("P")},
                                   {QStringLiteral("@szTypeID"), root ? QStringLiteral("00000") : classId(500)}})};
    qsizetype rows = 0;
    for (auto _ : state) {
        c->call(u"OpenProc", open);
        rows = fetch(*c, QStringLiteral("pv_sp_Open"));
    }
    if (rows != (root ? kClasses : kGoodsPerClass))
        state.SkipWithError("the level did not hold its records");
    state.counters["rows"] = double(rows);
}

// The picker's find box: "Jb_HQ_SP_lb" with a text in the names of the
// goods of one class (100 hits among 100,000 goods, a full scan).
void BM_PickerFindsByText(benchmark::State& state)
{
    auto c = loggedIn();
    // The hyphen keeps the match to class 777, whose goods are named 商品777-1 to 商品777-100. The
    // leading % allows the text to stand anywhere in the name.
    const QVariantList open{QStringLiteral("Jb_HQ_SP_lb"),
                            pairs(
                                {{QStringLiteral("@zdy1"), QStringLiteral("%商品777-%")}, {QStringLiteral("@zdy2"), QStringLiteral("0")}})};
    qsizetype rows = 0;
    for (auto _ : state) {
        c->call(u"OpenProc", open);
        rows = fetch(*c, QStringLiteral("pv_sp_Open"));
    }
    if (rows != kGoodsPerClass)
        state.SkipWithError("the find text did not find its goods");
    state.counters["rows"] = double(rows);
}

// The picker opens one class with stock quantities (BaseSelect, kind 1).
void BM_PickerOpensLevelWithStock(benchmark::State& state)
{
    auto c = loggedIn();
    // Fourteen flags, of which only the second is true.
    QVariantList options;
    for (int i = 0; i < 14; ++i)
        options.append(i == 1);
    const QVariantList select{1, QString(), QString(), classId(321), QString(), QString(), QString(), 0, options, QString()};
    qsizetype rows = 0;
    for (auto _ : state) {
        c->call(u"BaseSelect", select);
        rows = fetch(*c, QStringLiteral("pv_sp_BaseSelect"));
    }
    if (rows != kGoodsPerClass)
        state.SkipWithError("the level did not hold its goods");
    state.counters["rows"] = double(rows);
}

// Adding one product below a class, as the product dialog saves it.
void BM_AddProduct(benchmark::State& state)
{
    auto c = loggedIn();
    // The library may call this function several times while it looks for an iteration count. The
    // static counter carries on between the calls, so the codes N1, N2 and so on never repeat.
    static int next = 0;
    for (auto _ : state) {
        ++next;
        // The products go round the classes: the first goes into class 2, the 999th into class
        // 1000 and the 1,000th into class 1.
        const QVariantList args{QStringLiteral("B_insert_sp;1"),
                                pairs({{QStringLiteral("@PId"), classId(1 + next % kClasses)},
                                       {QStringLiteral("@dbName"), QStringLiteral("gtion")},
                                       {QStringLiteral("@wh_mc"), QStringLiteral("新商品%1").arg(next)},
                                       {QStringLiteral("@ACode"), QStringLiteral("N%1").arg(next)},
                                       {QStringLiteral("@Name"), QStringLiteral("新商品")},
                                       {QStringLiteral("@unit_mc1"), QStringLiteral("个")},
                                       {QStringLiteral("@Unit_pec1"), QStringLiteral("1")},
                                       {QStringLiteral("@ysPrice1"), QStringLiteral("12.5")},
                                       {QStringLiteral("@mc_py"), QString()},
                                       {QStringLiteral("@deled"), 0}}),
                                QVariant()};
        // Checked in every round, since any result other than 0 means that an insert was refused.
        if (c->call(u"ExecuteProc", args).result.toInt() != 0)
            state.SkipWithError("the product was not added");
    }
}

// ---- the picker on a client ------------------------------------------------------------

constexpr int kTickedRows = 1000;
// Lies beyond the ids of classes 1 to 1,000, so it cannot collide with them.
const QString kWideClass = QStringLiteral("0000099999");

// A logged-in client whose account set holds the 100,000 goods in 1,000
// classes and one more class of 1,000 goods to tick.
test::ClientWithServer& pickerClient()
{
    // Built on the first call and shared by the three picker benchmarks. Its account set is
    // separate from the one behind server(), so products added there do not change the counts
    // here.
    static std::unique_ptr<test::ClientWithServer> c;
    if (!c) {
        c = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        c->logIn();
        c->dm->LoadAccountSetCaches();
        auto engine = db::Engine::create(test::engineSettings(c->engine, c->server->folder() + QStringLiteral("/databases")));
        auto db = engine->connect(c->server->accountSet());
        db::inTransaction(*db, [&] {
            // Makes the classes inside SQLite with a counter from 1 to 1,000. Taking the last five
            // characters of '0000' || i pads the number, so 777 becomes 00777 and the ids have the
            // same form as those of classId().
            db->execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO gtion (dataid, Pid, Lel, child, Rec, ACode, wh_mc, mc_py) "
                               "SELECT '00000' || substr('0000' || i, -5, 5), '00000', 1, %2, i, 'C' || i, '类别' || i, 'LB' || i FROM n")
                    .arg(kClasses)
                    .arg(kGoodsPerClass));
            // The counter runs from 0 to 99,999; whole division by 100 gives the class and the
            // remainder the place in it, both plus 1. So i = 77604 is good 5 of class 777, with
            // the mnemonic SP777X5. Rec starts at 99,999, clear of the classes' 1 to 1,000.
            db->execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO gtion (dataid, Pid, Lel, Rec, ACode, wh_mc, mc_py, unit_mc1, Unit_pec1, GoodsProp) "
                    "SELECT '00000' || substr('0000' || (i / %2 + 1), -5, 5) || substr('0000' || (i % %2 + 1), -5, 5), "
                    "'00000' || substr('0000' || (i / %2 + 1), -5, 5), 2, %1 + i, 'G' || i, '商品' || i, 'SP' || (i / %2 + 1) || 'X' || (i % %2 + 1), "
                    "'个', 100000000, '00001' FROM n")
                    .arg(kClasses * kGoodsPerClass - 1)
                    .arg(kGoodsPerClass));
            // The extra class takes Rec 900000, above the goods' highest of 199,998, and its own
            // goods follow from 900001.
            db->execute(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, Rec, ACode, wh_mc, mc_py) "
                                       "VALUES ('%1', '00000', 1, %2, 900000, 'WIDE', '勾选类', 'GXL')")
                            .arg(kWideClass)
                            .arg(kTickedRows));
            db->execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO gtion (dataid, Pid, Lel, Rec, ACode, wh_mc, mc_py, unit_mc1, Unit_pec1, GoodsProp) "
                    "SELECT '%2' || substr('0000' || i, -5, 5), '%2', 2, 900000 + i, 'W' || i, '勾选商品' || i, 'GXSP' || i, '个', 100000000, '00001' FROM n")
                    .arg(kTickedRows)
                    .arg(kWideClass));
            // The extra class counts as a child of the root too, which makes 1,001.
            db->execute(QStringLiteral("UPDATE gtion SET child = %1 WHERE dataid = '00000'").arg(kClasses + 1));
        });
    }
    return *c;
}

// Stands in for the picker's window: it supplies a grid model and ignores finish(), so a pick
// closes nothing and its result is read from the picker itself.
struct BenchHost : basedata::BaseSelectorHost {
    controls::GeneralGridModel model;
    controls::GeneralGridModel& grid() override { return model; }
    void finish(bool) override {}
};

// Without an argument no option is set; the multi-select benchmark passes the one it needs.
basedata::PickRequest goodsRequest(TBaseSelectOptions options = {})
{
    basedata::PickRequest r;
    r.kind = iface::sbtPType;
    r.options = options;
    return r;
}

// The picker opens at the first level: BaseSelect, its rows and the grid.
void BM_PickerOpensFirstLevel(benchmark::State& state)
{
    forms::FrameworkServices services(*pickerClient().dm);
    int rows = 0;
    for (auto _ : state) {
        // Host and picker are new in every round. The host comes first because the picker works
        // with it, and so it is also destroyed last.
        BenchHost host;
        basedata::BaseSelector picker(services, host, goodsRequest());
        picker.open();
        rows = picker.rowCount();
    }
    // 1,000 classes and the extra one.
    if (rows != kClasses + 1)
        state.SkipWithError("the first level did not hold its classes");
    state.counters["rows"] = rows;
}

// A typed mnemonic in the find box among 101,000 goods.
void BM_PickerAnswersTypedMnemonic(benchmark::State& state)
{
    forms::FrameworkServices services(*pickerClient().dm);
    BenchHost host;
    // One picker, opened before the loop, serves all rounds, so only the search itself is timed.
    basedata::BaseSelector picker(services, host, goodsRequest());
    picker.open();
    int rows = 0;
    for (auto _ : state) {
        // The stored mnemonics are in capitals, so this also needs a search that ignores case.
        picker.find(QStringLiteral("sp777x5"));
        rows = picker.rowCount();
    }
    // SP777X5 and SP777X50 .. SP777X59.
    if (rows != 11)
        state.SkipWithError("the mnemonic did not find its goods");
    state.counters["rows"] = rows;
}

// Ticking 1,000 goods of one level and taking them.
void BM_PickerMultiSelectReturns1000(benchmark::State& state)
{
    forms::FrameworkServices services(*pickerClient().dm);
    qsizetype picked = 0;
    for (auto _ : state) {
        // Opening the picker and entering the class are left out of the time; the ticking and the
        // taking are measured.
        state.PauseTiming();
        BenchHost host;
        basedata::BaseSelector picker(services, host, goodsRequest(TBaseSelectOption::bopMultiSelect));
        picker.open();
        // Rows count from 1 and the extra class is expected last, at row 1,001. On any other row
        // the picker would enter a class of 100 goods and the check after the loop would fail.
        picker.enterClass(kClasses + 1);
        state.ResumeTiming();
        for (int row = 1; row <= kTickedRows; ++row)
            picker.setTicked(row, true);
        picker.pickCurrent();
        picked = picker.result().size();
    }
    if (picked != kTickedRows)
        state.SkipWithError("the ticked goods did not come back");
    state.counters["records"] = double(picked);
}

} // namespace

// Real time, because much of each round is spent waiting for the server, which the CPU time of
// this thread would not show.
BENCHMARK(BM_PickerOpensFirstLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickerAnswersTypedMnemonic)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickerMultiSelectReturns1000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Arg 0 opens class 500 and Arg 1 the root level.
BENCHMARK(BM_BaseListOpensOneTreeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickerFindsByText)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickerOpensLevelWithStock)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Registered after the level benchmarks, because its products also land in classes 321 and 500,
// which those expect to hold exactly 100 goods.
BENCHMARK(BM_AddProduct)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    // Set before QApplication, which chooses its platform when constructed; a value from the
    // caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The servers start only when a benchmark first needs one, so setting the password here is
    // early enough for all of them.
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", test::kManagerPassword);
    QApplication app(argc, argv);
    // Keeps the program folder in a temporary place that is removed when main returns.
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
