// quillmark-read --json on a generated text of 50 MB (2 MB unless QUILLMARK_BENCH_FULL is set),
// in the suite "json", each run a program of its own with its output thrown away: the baseline
// is the reading build alone (quillmark_bench_build), beside it --explain and --json. Each
// reports its peak resident memory (peak_rss_mib); --json also its peak memory over the
// build's (rss_vs_build) and its time over --explain's (time_vs_explain).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/Corpus.hpp"

extern char** environ;

namespace quillmark::bench {
namespace {

/// What one run of a program cost.
struct Cost {
    double seconds = 0;
    double peakRssMib = 0;
};

/// The corpus in a file of its own, written once.
const std::filesystem::path& corpusFile(std::size_t bytes) {
    static const std::filesystem::path path = [bytes] {
        auto file = std::filesystem::temp_directory_path() /
                    ("quillmark-bench-" + std::to_string(::getpid()) + ".txt");
        std::ofstream(file, std::ios::binary) << corpus(bytes);
        return file;
    }();
    return path;
}

/// Runs `args` with its standard output on /dev/null, and measures it.
Cost run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {};
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

std::map<std::string, Cost>& costs() {
    static std::map<std::string, Cost> byKind;
    return byKind;
}

void measure(benchmark::State& state, const std::string& kind,
             const std::vector<std::string>& args) {
    Cost last;
    for (auto _ : state) {
        last = run(args);
        state.SetIterationTime(last.seconds);
    }
    costs()[kind] = last;
    state.counters["peak_rss_mib"] = last.peakRssMib;
    if (kind == "json" && costs().contains("build") && costs().contains("explain")) {
        state.counters["rss_vs_build"] = last.peakRssMib / costs()["build"].peakRssMib;
        state.counters["time_vs_explain"] = last.seconds / costs()["explain"].seconds;
    }
}

[[maybe_unused]] const bool registered = [] {
    const bool full = std::getenv("QUILLMARK_BENCH_FULL") != nullptr;
    const std::size_t megabytes = full ? 50 : 2;
    const std::string size = std::to_string(megabytes);
    const auto file = [megabytes] { return corpusFile(megabytes << 20).string(); };
    const auto add = [&](const std::string& name, const std::string& kind,
                         const std::vector<std::string>& args) {
        benchmark::RegisterBenchmark(("json." + name + "/" + size).c_str(),
                                     [kind, args, file](benchmark::State& state) {
                                         std::vector<std::string> withFile = args;
                                         withFile.push_back(file());
                                         measure(state, kind, withFile);
                                     })
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("baseline", "build", {QUILLMARK_BENCH_BUILD_PATH});
    add("explain", "explain", {QUILLMARK_READ_PATH, "--explain"});
    add("json", "json", {QUILLMARK_READ_PATH, "--json"});
    return true;
}();

}  // namespace
}  // namespace quillmark::bench
