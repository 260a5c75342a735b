#pragma once

// Console output plus a ratio table: every benchmark "suite.name/arg" is divided by the
// baseline "suite.baseline/arg" of the same run, so the figures hold on a noisy shared machine.
// Where repetitions were run, medians are compared.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace quillmark::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    struct Timing {
        double ns = 0;
        bool median = false;
    };
    std::map<std::string, Timing> timings_;  // by name without the aggregate suffix
};

}  // namespace quillmark::bench
