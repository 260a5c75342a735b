/*
 * Converts a key combination between its stored JSON, its readable text and the pair of integers
 * in Shortcut, and decides which combinations may be recorded. Encoding and decoding share the two
 * field names below, so a changed name makes text stored earlier undecodable. Text and the
 * recording rule both look the key code up in the key table; a code missing there can still be
 * shown but not recorded.
 */
#include "platform/Shortcut.hpp"

#include <array>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/KeyCodes.hpp"

namespace quillmark {
namespace {

using Json = nlohmann::ordered_json;

constexpr auto keyCodeField = "carbonKeyCode";
constexpr auto modifiersField = "carbonModifiers";

// The JSON library parses a non-negative integer as unsigned and a negative one as signed, so -1
// passes the first test and falls through to nothing. 15.0 is a float and is refused, as is
// 4294967296, one past the 32-bit range.
std::optional<std::uint32_t> unsignedField(const Json& object, const char* field) {
    const auto found = object.find(field);
    if (found == object.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value <= std::numeric_limits<std::uint32_t>::max()) {
            return static_cast<std::uint32_t>(value);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string shortcutDefaultsKey(std::string_view name) {
    return std::string(name) + "Shortcut";
}

std::string encodeShortcut(const Shortcut& shortcut) {
    Json object = Json::object();
    object[keyCodeField] = shortcut.carbonKeyCode;
    object[modifiersField] = shortcut.carbonModifiers;
    return object.dump();
}

std::optional<Shortcut> decodeShortcut(std::string_view text) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // the one check below covers it too.
    const Json object = Json::parse(text, nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto keyCode = unsignedField(object, keyCodeField);
    const auto modifiers = unsignedField(object, modifiersField);
    if (!keyCode || !modifiers) {
        return std::nullopt;
    }
    return Shortcut{*keyCode, *modifiers};
}

std::string shortcutText(const Shortcut& shortcut, const std::optional<std::string>& keyLabel) {
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> modifierNames{{
        {commandModifier, "Super"},
        {controlModifier, "Ctrl"},
        {optionModifier, "Alt"},
        {shiftModifier, "Shift"},
    }};
    std::string text;
    // The table's order sets the order of the names, not the bit values: 768 is 256 + 512 and
    // gives "Super+Shift+".
    for (const auto& [bit, name] : modifierNames) {
        if ((shortcut.carbonModifiers & bit) != 0) {
            text.append(name).append("+");
        }
    }
    if (keyLabel) {
        return text.append(*keyLabel);
    }
    if (const auto key = keyPositionForVirtualKey(shortcut.carbonKeyCode)) {
        return text.append(key->name);
    }
    return text.append("Key ").append(std::to_string(shortcut.carbonKeyCode));
}

bool isRecordableShortcut(const Shortcut& shortcut) {
    const auto key = keyPositionForVirtualKey(shortcut.carbonKeyCode);
    if (!key || key->kind == KeyKind::modifier) {
        return false;
    }
    // Modifiers 512 (Shift) share no bit with this mask and fail unless the key is a function key;
    // 768 shares 256 and passes.
    const std::uint32_t chordModifiers = commandModifier | optionModifier | controlModifier;
    return key->kind == KeyKind::function || (shortcut.carbonModifiers & chordModifiers) != 0;
}

}  // namespace quillmark
