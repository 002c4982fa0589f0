// The call fuzzer: a client against a real Vorn_server on a loopback port.
// As the manager of a demonstration account set it calls every interface
// method, every catalogue procedure and statement and ProcessBill /
// ModifyBill with arguments built from their declared parameters: valid
// values, boundaries, empty, null, the wrong kind, huge, negative, ids that
// do not exist and ids of the demonstration set, and bill packets built as
// the client builds them and then mutated.
//
// A crash, an answer that takes more than 10 s, a lost connection or an
// error text that is an internal fault rather than a refusal fails the run.
//
//   call_fuzz [--seed N] [--seconds S] [--engine sqlite|postgres] [--verbose]
//
// The same seed makes the same sequence of calls (the run's length decides
// how far along it goes). docs/architecture.md says how to run it for hours.
#include "CallFuzzer.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>

#include <cstdio>

using namespace ledra;
using namespace ledra::fuzz;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Calls every server entry with hostile arguments"));
    parser.addHelpOption();
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("the seed of the calls"), QStringLiteral("N"),
                                  QStringLiteral("20261219"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("how long to call"), QStringLiteral("S"),
                                     QStringLiteral("60"));
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite or postgres"), QStringLiteral("name"),
                                    QStringLiteral("sqlite"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("print every call"));
    parser.addOptions({seed, seconds, engine, verbose});
    parser.process(app);

    FuzzOptions options;
    options.seed = parser.value(seed).toULongLong();
    options.seconds = parser.value(seconds).toDouble();
    options.engine = parser.value(engine).compare(u"postgres", Qt::CaseInsensitive) == 0 ? test::TestEngine::Postgres
                                                                                         : test::TestEngine::Sqlite;
    options.verbose = parser.isSet(verbose);
    if (options.engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        std::fprintf(stderr, "call_fuzz: no PostgreSQL cluster (LEDRA_TEST_PG not set)\n");
        return 77; // skipped
    }
    try {
        CallFuzzer fuzzer(options);
        const FuzzReport report = fuzzer.run();
        std::fputs(report.text().toUtf8().constData(), stdout);
        return report.findings.isEmpty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "call_fuzz: %s\n", e.what());
        return 2;
    }
}
