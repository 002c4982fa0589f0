#pragma once

// The main of the benchmarks that drive the client's windows against a real
// server: the offscreen platform unless another one is asked for, the
// manager's initial password the test fixtures log in with, a throw-away
// program folder, and the bench's client released before the application
// goes (its windows and connection need it). With a ratio reporter the
// run ends with each call's two sizes and their ratio.
#include "client/ClientFixture.h"
#include "common/format/FileRoutines.h"
#include "support/SizeRatios.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace ledra::bench {

inline int runClientBenchmarks(int argc, char** argv, const std::function<void()>& releaseClient, SizeRatioReporter* ratios = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", test::kManagerPassword);
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    benchmark::Initialize(&argc, argv);
    if (ratios) {
        benchmark::RunSpecifiedBenchmarks(ratios);
        ratios->printRatios();
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    releaseClient();
    return 0;
}

} // namespace ledra::bench
