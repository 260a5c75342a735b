#pragma once

// A preferences store held in memory: nothing is read from or written to a file. For front ends
// that must see the registered defaults alone (quillmark-read's reports), not the user's file.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Keeps the stored values in a map for the life of the object.
class TransientDefaults : public UserDefaults {
  public:
    /// The stored values, without the registration domain: what a file would hold.
    const std::map<std::string, DefaultsValue, std::less<>>& storedValues() const {
        return stored_;
    }

  protected:
    std::optional<DefaultsValue> storedValue(std::string_view key) const override {
        if (const auto it = stored_.find(key); it != stored_.end()) {
            return it->second;
        }
        return std::nullopt;
    }

    void store(std::string_view key, std::optional<DefaultsValue> value) override {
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
};

}  // namespace quillmark
