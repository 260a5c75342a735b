#pragma once

// The preferences store in memory for tests: the transient store, with a record of every write.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/TransientDefaults.hpp"

namespace quillmark {

/// Records every write, in order.
class MemoryUserDefaults final : public TransientDefaults {
  public:
    /// One write: the key and the value stored, or nothing for a removal.
    using Write = std::pair<std::string, std::optional<DefaultsValue>>;

    const std::vector<Write>& writes() const { return writes_; }

  protected:
    void store(std::string_view key, std::optional<DefaultsValue> value) override {
        writes_.emplace_back(std::string(key), value);
        TransientDefaults::store(key, std::move(value));
    }

  private:
    std::vector<Write> writes_;
};

}  // namespace quillmark
