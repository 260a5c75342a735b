/*
 * Reads typed preferences from a stored value or, failing that, a registered default, and tells
 * observers when what a key reads as has changed. Typed reads go through value() and then convert
 * whichever kind of value it found. The setters and remove() only call store(), which a subclass
 * implements; it and registerDefaults() rely on changeValues() to compare the readings before and
 * after a change. A write that bypasses changeValues() would therefore reach no observer.
 */
#include "platform/UserDefaults.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quillmark {
namespace {

constexpr auto int64Min = std::numeric_limits<std::int64_t>::min();
constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

// Converting a double that does not fit the integer type is undefined behaviour, so NaN and both
// ends of the range are handled before the cast. 2.9 gives 2 and -2.9 gives -2.
std::int64_t truncated(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (number >= 9223372036854775808.0) {
        return int64Max;
    }
    if (number <= -9223372036854775808.0) {
        return int64Min;
    }
    return static_cast<std::int64_t>(number);
}

/// An optional sign and decimal digits, with spaces or tabs around them.
std::optional<std::int64_t> parsedInteger(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // A character other than a blank is known to exist here, so the search from the end cannot
    // fail.
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative) {
        text.remove_prefix(1);
    }
    // A lone sign leaves nothing and is refused. Only one sign was removed, so "+-5" fails on the
    // remaining "-", and "12.5" fails on the point.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto error = std::from_chars(text.data(), text.data() + text.size(), magnitude).ec;
    // The negative range reaches one further: 9223372036854775808 is allowed after a minus sign
    // but saturates without one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : std::uint64_t{int64Max};
    // Digits beyond 64 bits leave magnitude at 0, so the error has to be tested as well as the
    // limit.
    if (error == std::errc::result_out_of_range || magnitude > limit) {
        return negative ? int64Min : int64Max;
    }
    // Negated while still unsigned, where wrapping is defined: a magnitude of 2^63 stays 2^63 and
    // converts to the lowest integer, while negating it as a signed number would overflow.
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

std::int64_t integerOf(const DefaultsValue& value) {
    struct Visitor {
        std::int64_t operator()(std::int64_t number) const { return number; }
        std::int64_t operator()(double number) const { return truncated(number); }
        std::int64_t operator()(bool flag) const { return flag ? 1 : 0; }
        std::int64_t operator()(const std::string& text) const {
            return parsedInteger(text).value_or(0);
        }
    };
    return std::visit(Visitor{}, value);
}

// Numbers are compared with zero without truncation, so 0.5 is true here although integerOf()
// makes it 0.
bool booleanOf(const DefaultsValue& value) {
    struct Visitor {
        bool operator()(std::int64_t number) const { return number != 0; }
        bool operator()(double number) const { return number != 0.0; }
        bool operator()(bool flag) const { return flag; }
        bool operator()(const std::string& text) const {
            std::string lower = text;
            // Lowers ASCII letters alone, whatever the locale. Blanks are not trimmed, so " yes"
            // is false, unlike " 1" read as an integer.
            std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            });
            return lower == "true" || lower == "yes" || lower == "1";
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

void UserDefaults::registerDefaults(
    const std::vector<std::pair<std::string, DefaultsValue>>& defaults) {
    std::vector<std::string> keys;
    keys.reserve(defaults.size());
    for (const auto& entry : defaults) {
        keys.push_back(entry.first);
    }
    // A key that has a stored value reads the same before and after, so its observers stay quiet;
    // a key listed twice keeps its last value.
    changeValues(keys, [&] {
        for (const auto& [key, value] : defaults) {
            registered_.insert_or_assign(key, value);
        }
    });
}

std::optional<DefaultsValue> UserDefaults::value(std::string_view key) const {
    // A stored value hides the registered one whatever its type: with the integer 3 stored over a
    // registered string, string() returns nothing, not the default.
    if (auto stored = storedValue(key)) {
        return stored;
    }
    if (const auto it = registered_.find(key); it != registered_.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
    const auto found = value(key);
    return found ? integerOf(*found) : 0;
}

bool UserDefaults::boolean(std::string_view key) const {
    const auto found = value(key);
    return found && booleanOf(*found);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
    const auto found = value(key);
    if (found && std::holds_alternative<std::string>(*found)) {
        return std::get<std::string>(*found);
    }
    return std::nullopt;
}

void UserDefaults::setInteger(std::string_view key, std::int64_t value) {
    store(key, DefaultsValue{value});
}

void UserDefaults::setBool(std::string_view key, bool value) {
    store(key, DefaultsValue{value});
}

void UserDefaults::setString(std::string_view key, std::string value) {
    store(key, DefaultsValue{std::move(value)});
}

void UserDefaults::remove(std::string_view key) {
    store(key, std::nullopt);
}

DefaultsObservation UserDefaults::observe(std::string key, std::function<void()> onChange) {
    return observers_.add(std::move(key), std::move(onChange));
}

void UserDefaults::changeValues(const std::vector<std::string>& keys,
                                const std::function<void()>& change) {
    std::vector<std::optional<DefaultsValue>> before;
    before.reserve(keys.size());
    for (const auto& key : keys) {
        // Copies of what each key reads as, default included, taken before the change can
        // overwrite them.
        before.push_back(value(key));
    }
    change();
    std::vector<std::string_view> changed;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Removing a stored value equal to the registered default changes nothing and notifies no
        // one. The type counts too: going from the integer 1 to true is a change.
        if (value(keys[i]) != before[i]) {
            changed.push_back(keys[i]);
        }
    }
    // Called once the whole change is in place, so an observer that reads several of the keys sees
    // all the new values. The views point into `keys`, which has to stay alive until this returns.
    observers_.notify(changed);
}

}  // namespace quillmark
