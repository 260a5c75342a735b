#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/RatioReporter.hpp"

/// The widget benchmarks need an application; it lives exactly as long as the runs, so no
/// widget outlives it. The offscreen platform keeps the figures free of any display server
/// unless QT_QPA_PLATFORM asks for one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    quillmark::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
