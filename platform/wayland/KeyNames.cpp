/*
 * Turns a shortcut's virtual key code and modifier bits into the text that sway or the portal
 * expects. Both public forms go through combination, which asks xkbKeyName for the key and puts
 * the modifiers in front in table order. The key's name comes from a US keymap compiled by
 * libxkbcommon on each call, so nothing is cached between calls.
 */
#include "platform/wayland/KeyNames.hpp"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <memory>

#include "platform/KeyCodes.hpp"

namespace quillmark {
namespace {

struct ModifierName {
    std::uint32_t bit;
    const char* sway;
    const char* portal;
};

// The order here is the order in the text: command, shift and R give "Mod4+Shift+r" for sway and
// "LOGO+SHIFT+r" for the portal.
constexpr std::array modifierNames{
    ModifierName{commandModifier, "Mod4", "LOGO"},
    ModifierName{controlModifier, "Ctrl", "CTRL"},
    ModifierName{optionModifier, "Mod1", "ALT"},
    ModifierName{shiftModifier, "Shift", "SHIFT"},
};

// Makes a C release function into a stateless deleter type, so that unique_ptr frees xkb objects
// on every return path.
template <auto free>
struct Free {
    template <class T>
    void operator()(T* pointer) const {
        free(pointer);
    }
};

// The member pointer picks the column of modifierNames to write. A key without a name yields
// nothing at all, not a string of bare modifiers.
std::optional<std::string> combination(const Shortcut& shortcut, const char* ModifierName::*name) {
    std::optional<std::string> key = xkbKeyName(shortcut);
    if (!key) {
        return std::nullopt;
    }
    std::string text;
    for (const ModifierName& modifier : modifierNames) {
        if ((shortcut.carbonModifiers & modifier.bit) != 0) {
            text += std::string(modifier.*name) + '+';
        }
    }
    return text + *key;
}

}  // namespace

std::optional<std::string> xkbKeyName(const Shortcut& shortcut) {
    const std::optional<KeyPosition> position = keyPositionForVirtualKey(shortcut.carbonKeyCode);
    if (!position) {
        return std::nullopt;
    }
    // The flag keeps the XKB_DEFAULT_ environment variables out of the lookup, so the names do not
    // vary with the person's environment.
    const std::unique_ptr<xkb_context, Free<xkb_context_unref>> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context) {
        return std::nullopt;
    }
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    const std::unique_ptr<xkb_keymap, Free<xkb_keymap_unref>> keymap(
        xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return std::nullopt;
    }
    const xkb_keysym_t* symbols = nullptr;
    // Layout 0 and level 0 give the symbol without Shift, "r" and not "R"; Shift is written as a
    // modifier instead.
    const int count =
        xkb_keymap_key_get_syms_by_level(keymap.get(), x11KeyCode(*position), 0, 0, &symbols);
    if (count < 1) {
        return std::nullopt;
    }
    std::array<char, 64> name{};
    // The result is the name's length, or -1 for an invalid symbol.
    if (xkb_keysym_get_name(symbols[0], name.data(), name.size()) <= 0) {
        return std::nullopt;
    }
    return std::string(name.data());
}

std::optional<std::string> swayCombination(const Shortcut& shortcut) {
    return combination(shortcut, &ModifierName::sway);
}

std::optional<std::string> portalTrigger(const Shortcut& shortcut) {
    return combination(shortcut, &ModifierName::portal);
}

}  // namespace quillmark
