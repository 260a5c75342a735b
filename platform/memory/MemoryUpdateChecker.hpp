#pragma once

// The update checker for tests: counts what it was asked.

#include "platform/UpdateChecker.hpp"

namespace quillmark {

class MemoryUpdateChecker final : public UpdateChecker {
  public:
    void start() override { ++starts_; }
    void checkForUpdates() override { ++checks_; }

    int starts() const { return starts_; }
    int checks() const { return checks_; }

  private:
    int starts_ = 0;
    int checks_ = 0;
};

}  // namespace quillmark
