// The import of a voucher file against entering the same vouchers, on a
// local server (SQLite, loopback): 10,000 two-line vouchers saved one by
// one through the save procedures (staged header, two staged lines, the
// save, each save its own transaction), then the same vouchers as a V350
// file read, checked and imported (one transaction). Reported as seconds
// of each and their ratio in the same run (goal: import / save <= 1.2).
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "common/format/FileRoutines.h"
#include "common/vouchers/VoucherTextFile.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "modules/vouchers/VoucherFiles.h"
#include "session/TdmClient.h"
#include "support/LedgerBooks.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Built by the first call of client() and kept for both benchmark sizes, so the run with 10,000
// vouchers works on the books that the run with 1,000 has already used.
std::unique_ptr<test::ClientWithServer> g_client;

// The order matters: the books are prepared over a direct connection to the server's database
// folder, then the client logs in, and only then are the caches loaded, so that they read the
// prepared accounts and not the ones deleted here.
test::ClientWithServer& client()
{
    if (!g_client) {
        g_client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        auto engine = db::Engine::create(test::engineSettings(g_client->engine, g_client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(g_client->server->accountSet());
        for (const char* table : {"ation_pz", "Pz_szationlb", "ction", "department", "Pz_Wb", "Pz_Wbrate"})
            c->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        test::buildLedgerBooks(*c);
        g_client->logIn();
        g_client->dm->LoadAccountSetCaches();
        g_client->dm->LoadFunctionTable();
    }
    return *g_client;
}

// One voucher as both paths receive it. The amount stays an integer until test::moneyText() turns
// it into text, in the save and in the file alike, so the two paths carry equal figures.
struct Voucher {
    QString date;
    qint64 amount = 0;
    bool income = false; // Dr 1001 / Cr 6001 by department, else Dr 6601 / Cr 1001
};

// Days run from 01 to 28 and start again, amounts repeat after 997 vouchers, and even indexes are
// income. For i = 30 the result is 2026-01-03, 10000 × 130 = 1,300,000, income.
QList<Voucher> vouchersOf(int count)
{
    QList<Voucher> out;
    for (int i = 0; i < count; ++i)
        out.append({QStringLiteral("2026-01-%1").arg(1 + i % 28, 2, 10, QChar(u'0')), 10000 * (100 + i % 997), i % 2 == 0});
    return out;
}

// Returns the seconds for all vouchers, or -1 as soon as one final save answers zero or less; the
// caller must test for the negative value before using it as a time.
double saveThroughProcedures(client::TdmClient& dm, const QList<Voucher>& vouchers)
{
    QElapsedTimer t;
    t.start();
    for (const Voucher& v : vouchers) {
        // The result identifies the staged header; both lines and the final save below pass it on.
        const int draft = dm.ExecProc(QStringLiteral("Pz_insert_sd_lead;1"),
                                      {QStringLiteral("@Date"), QStringLiteral("@MS_zt"), QStringLiteral("@Origindcode"),
                                       QStringLiteral("@billstyle"), QStringLiteral("@TS_type"), QStringLiteral("@pz_no"),
                                       QStringLiteral("@Period"), QStringLiteral("@ZDR"), QStringLiteral("@draft")},
                                      {v.date, 5, 0, 125, 1, 0, 1, dm.login().LoginOperatorId, 3});
        const QString amount = test::moneyText(v.amount);
        const QStringList names{QStringLiteral("@dcode"),     QStringLiteral("@date"),    QStringLiteral("@period"),
                                QStringLiteral("@acid"),      QStringLiteral("@proctid"), QStringLiteral("@JF_Ttotal"),
                                QStringLiteral("@DF_Ttotal"), QStringLiteral("@Notes")};
        // The debit line: the amount stands in @JF_Ttotal and the other side is "0". The credit
        // line after it is the reverse, and it alone names a department, for income only.
        dm.ExecProc(QStringLiteral("Pz_insert_cddraft;1"), names,
                    {draft, v.date, 1, v.income ? test::acct::k1001 : test::acct::k6601, QString(), amount, QStringLiteral("0"),
                     QStringLiteral("录入")});
        dm.ExecProc(QStringLiteral("Pz_insert_cddraft;1"), names,
                    {draft, v.date, 1, v.income ? test::acct::k6001 : test::acct::k1001, v.income ? test::acct::kD1 : QString(),
                     QStringLiteral("0"), amount, QStringLiteral("录入")});
        if (dm.ExecProc(QStringLiteral("Pz_Createbill;1"),
                        {QStringLiteral("@ndcode"), QStringLiteral("@nMS_zt"), QStringLiteral("@nOrigindcode"),
                         QStringLiteral("@errormessage")},
                        {draft, 5, 0, QString()})
            <= 0)
            return -1;
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// Writes the heading line, then a debit and a credit line per voucher with the same accounts,
// amounts and department as saveThroughProcedures(), so that the two times cover equal work.
QString writeFile(const QString& path, const QList<Voucher>& vouchers)
{
    QStringList lines{QStringLiteral("凭证输出,V350,基准,基准公司,2026")};
    int number = 0;
    for (const Voucher& v : vouchers) {
        ++number;
        const QString amount = test::moneyText(v.amount);
        for (int side = 0; side < 2; ++side) {
            // Starts as kFieldCount empty strings; fields not set below stay empty but keep their
            // place in the line.
            QStringList f(voucherfile::kFieldCount);
            f[0] = v.date;
            f[1] = QStringLiteral("记");
            f[2] = QString::number(number);
            f[3] = QStringLiteral("0");
            f[4] = QStringLiteral("导入");
            f[5] = v.income ? (side == 0 ? QStringLiteral("1001") : QStringLiteral("6001"))
                            : (side == 0 ? QStringLiteral("6601") : QStringLiteral("1001"));
            f[6] = side == 0 ? amount : QStringLiteral("0");
            f[7] = side == 0 ? QStringLiteral("0") : amount;
            f[12] = QStringLiteral("管理员");
            f[16] = v.income && side == 1 ? QStringLiteral("D1") : QString();
            lines.append(voucherfile::joinFields(f));
        }
    }
    // The local QFile is closed when the function returns, so the content is written out before
    // the import opens the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(voucherfile::encodeLines(lines));
    return path;
}

void BM_ImportAgainstSave(benchmark::State& state)
{
    client::TdmClient& dm = *client().dm;
    test::ScriptedMessages messages;
    const QList<Voucher> vouchers = vouchersOf(int(state.range(0)));
    QTemporaryDir folder;
    // Written before the loop, so making the file counts in neither time.
    const QString file = writeFile(folder.filePath(QStringLiteral("bench.txt")), vouchers);
    for (auto _ : state) {
        const double save = saveThroughProcedures(dm, vouchers);
        QElapsedTimer t;
        // Started after the save has ended; the import's time covers opening, reading, checking
        // and running.
        t.start();
        vouchers::VoucherImport import(dm);
        // A failed save is tested first, so the file is then not even opened. After SkipWithError
        // the loop has to be left by hand.
        if (save < 0 || !import.open(file)) {
            state.SkipWithError("the save or the file was refused");
            break;
        }
        import.read({});
        // run() is reached only when check() passes. An import of fewer vouchers than were saved
        // is an error, as its shorter time would flatter the ratio.
        if (!import.check() || import.run().imported != vouchers.size()) {
            state.SkipWithError(messages.all().toStdString().c_str());
            break;
        }
        const double imported = double(t.nsecsElapsed()) / 1e9;
        state.counters["save_s"] = save;
        state.counters["import_s"] = imported;
        state.counters["ratio"] = imported / save;
    }
}
// A single iteration, since each pass adds all its vouchers again and a repeat would measure
// larger books.
BENCHMARK(BM_ImportAgainstSave)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return ledra::bench::runClientBenchmarks(argc, argv, [] { g_client.reset(); });
}
