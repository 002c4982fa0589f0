// A reader of the books in a process of its own, as a second program on
// the server's machine would be: it opens the account-set file with
// SQLite's own file system and takes read snapshot after snapshot until
// the stop file appears (or its time is up), checking in each that what it
// sees is whole: every bill header has its rows, the maintained stock
// equals the sum of the stock moves (per store row and per goods pool),
// and no snapshot sees fewer bills than the one before. Every 25th
// snapshot also runs SQLite's quick check.
//
//   ledra_snapshot_reader FILE STOPFILE SECONDS
//
// Prints "snapshots N quick-checks N broken N bills N" and exits 0 when
// nothing was broken, 1 otherwise (2: bad arguments or no database).
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The first column of the first row, as an integer; false when the
// statement fails.
bool integer(sqlite3* db, const char* sql, long long& out)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(st);
    out = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool quickCheck(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(st) == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::filesystem::path stop = argv[2];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 10000);
    long long snapshots = 0, quickChecks = 0, broken = 0, lastBills = 0;
    while (!std::filesystem::exists(stop) && std::chrono::steady_clock::now() < deadline) {
        long long bills = 0, headersWithoutRows = 0, storeRows = 0, pools = 0, moves = 0;
        bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && integer(db, "SELECT COUNT(*) FROM sd_lead", bills)
            && integer(db, "SELECT COUNT(*) FROM sd_lead h WHERE NOT EXISTS (SELECT 1 FROM dly d WHERE d.dcode = h.dcode)",
                       headersWithoutRows)
            && integer(db, "SELECT COALESCE(SUM(qty), 0) FROM sckgoods", storeRows)
            && integer(db, "SELECT COALESCE(SUM(qty), 0) FROM sckgoods_cb", pools)
            && integer(db, "SELECT COALESCE(SUM(Qty), 0) FROM kc_mx", moves);
        ok = ok && headersWithoutRows == 0 && storeRows == moves && pools == moves && bills >= lastBills;
        if (ok && snapshots % 25 == 0) {
            ok = quickCheck(db);
            ++quickChecks;
        }
        const std::string error = sqlite3_errmsg(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        ++snapshots;
        if (!ok) {
            ++broken;
            std::fprintf(stderr, "snapshot %lld: bills %lld (before %lld), headers without rows %lld, stock %lld / %lld, moves %lld: %s\n",
                         snapshots, bills, lastBills, headersWithoutRows, storeRows, pools, moves, error.c_str());
        }
        lastBills = bills > lastBills ? bills : lastBills;
    }
    sqlite3_close_v2(db);
    std::printf("snapshots %lld quick-checks %lld broken %lld bills %lld\n", snapshots, quickChecks, broken, lastBills);
    return broken == 0 ? 0 : 1;
}
