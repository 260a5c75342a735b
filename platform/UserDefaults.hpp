#pragma once

// The preferences store: typed values under string keys, a registration domain that supplies
// what a key reads as while nothing is stored for it, and observers per key.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/KeyedObservers.hpp"

namespace quillmark {

/// A stored value: the kinds that a person can also write into the store by hand.
using DefaultsValue = std::variant<std::int64_t, double, bool, std::string>;

/// Keeps one observer of the store registered and removes it when destroyed. May outlive the
/// store.
using DefaultsObservation = KeyedObservers::Observation;

/// The store. Values read as the stored value, else the registered default, else nothing.
/// Typed reads follow the platform store's rules for values written by hand; observers are
/// called after the value a key reads as has changed, whoever changed it.
class UserDefaults {
  public:
    UserDefaults() = default;
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    virtual ~UserDefaults() = default;

    /// Sets the registration domain's values for these keys. They are never persisted.
    void registerDefaults(const std::vector<std::pair<std::string, DefaultsValue>>& defaults);

    /// The stored value, else the registered one, else nothing.
    std::optional<DefaultsValue> value(std::string_view key) const;

    /// A number truncated toward zero (saturated at the ends of the range), a string holding
    /// an integer, or a Boolean as 0 or 1; anything else, a missing value included, is 0.
    std::int64_t integer(std::string_view key) const;
    /// A Boolean, a non-zero number, or "true", "yes" or "1" in any case; anything else false.
    bool boolean(std::string_view key) const;
    /// A string; anything else is nothing.
    std::optional<std::string> string(std::string_view key) const;

    void setInteger(std::string_view key, std::int64_t value);
    void setBool(std::string_view key, bool value);
    void setString(std::string_view key, std::string value);
    /// Removes the stored value, so the key reads as its registered default again.
    void remove(std::string_view key);

    /// Calls `onChange` after each change of the value that `key` reads as, for as long as
    /// the returned observation is kept.
    [[nodiscard]] DefaultsObservation observe(std::string key, std::function<void()> onChange);

  protected:
    /// The value stored for `key`, without the registration domain.
    virtual std::optional<DefaultsValue> storedValue(std::string_view key) const = 0;
    /// Stores `value` for `key` (removes it when nothing), through `changeValues`.
    virtual void store(std::string_view key, std::optional<DefaultsValue> value) = 0;

    /// Runs `change`, which may alter what any of `keys` read as, then notifies the observers
    /// of each of those keys whose value now reads differently.
    void changeValues(const std::vector<std::string>& keys, const std::function<void()>& change);

  private:
    std::map<std::string, DefaultsValue, std::less<>> registered_;
    KeyedObservers observers_;
};

}  // namespace quillmark
