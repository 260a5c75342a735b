#pragma once

// The preferences store in memory, for tests and headless tools: nothing outlives the object.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Keeps the stored values in a map and records every write, in order.
class MemoryUserDefaults final : public UserDefaults {
public:
    /// One write: the key and the value stored, or nothing for a removal.
    using Write = std::pair<std::string, std::optional<DefaultsValue>>;

    /// The stored values, without the registration domain: what a file would hold.
    const std::map<std::string, DefaultsValue, std::less<>>& storedValues() const {
        return stored_;
    }
    const std::vector<Write>& writes() const { return writes_; }

protected:
    std::optional<DefaultsValue> storedValue(std::string_view key) const override {
        if (const auto it = stored_.find(key); it != stored_.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    void store(std::string_view key, std::optional<DefaultsValue> value) override {
        writes_.emplace_back(std::string(key), value);
        changeValues({std::string(key)}, [&] {
            if (value) {
                stored_.insert_or_assign(std::string(key), std::move(*value));
            } else if (const auto it = stored_.find(key); it != stored_.end()) {
                stored_.erase(it);
            }
        });
    }

private:
    std::map<std::string, DefaultsValue, std::less<>> stored_;
    std::vector<Write> writes_;
};

}  // namespace quillmark
