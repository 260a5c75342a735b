/*
 * Gathers one time per benchmark as results come in and divides only at the end. ReportRuns passes
 * each batch to the console and files its times in timings_; Finalize looks up baselines there, so
 * a baseline may run before or after the benchmarks measured against it.
 */
#include "bench/RatioReporter.hpp"

#include <cstdio>
#include <optional>

namespace quillmark::bench {
namespace {

/// "suite.name/arg" split into suite, name and argument.
struct Name {
    std::string suite, name, arg;
};

// The argument keeps its slash, so it can be appended to a baseline's name as it is:
// "hotkey.toFirstPaint/300" gives "hotkey", "toFirstPaint" and "/300". Without a slash, the name's
// count is huge and substr stops at the end.
std::optional<Name> splitName(const std::string& full) {
    const auto dot = full.find('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    const auto slash = full.find('/', dot);
    const std::string arg = slash == std::string::npos ? "" : full.substr(slash);
    return Name{full.substr(0, dot), full.substr(dot + 1, slash - dot - 1), arg};
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian) {
            continue;
        }
        Timing& t = timings_[run.run_name.str()];
        // A single run replaces the one before it until a median arrives; then only another median
        // does.
        if (isMedian || !t.median) {
            t = {run.GetAdjustedRealTime() * 1.0, isMedian};
            // Normalise to nanoseconds whatever unit the benchmark reports in.
            const double perUnit = run.time_unit == benchmark::kSecond        ? 1e9
                                   : run.time_unit == benchmark::kMillisecond ? 1e6
                                   : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                              : 1.0;
            t.ns *= perUnit;
        }
    }
}

void RatioReporter::Finalize() {
    std::printf("\n%-48s %14s %10s\n", "benchmark", "time (ms)", "/ baseline");
    for (const auto& [full, timing] : timings_) {
        const auto name = splitName(full);
        if (!name || name->name == "baseline") {
            continue;
        }
        const auto base = timings_.find(name->suite + ".baseline" + name->arg);
        // Without a baseline time above zero there is no ratio, so the row is left out.
        if (base == timings_.end() || base->second.ns <= 0) {
            continue;
        }
        std::printf("%-48s %14.3f %9.2fx%s\n", full.c_str(), timing.ns / 1e6,
                    timing.ns / base->second.ns, timing.median ? " (median)" : "");
    }
    ConsoleReporter::Finalize();
}

}  // namespace quillmark::bench
