/*
 * Tells whether GNOME's custom keyboard shortcuts already run the trigger for a hotkey, and adds
 * such a shortcut when the person asks for it. bind reads the list, compares its entries with the
 * wanted combination and stores the finding under the hotkey's name. advice and takeAdvice then
 * decide from that stored finding, so for a name that bind has not recorded they give empty advice
 * and do nothing. unbind only forgets the finding and leaves GNOME's list as it is.
 */
#include "platform/wayland/GnomeShortcuts.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/qt/Translations.hpp"

namespace quillmark {
namespace {

// Goes through unsigned char because tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string lowered(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Looks for both words anywhere in the command, so "/usr/bin/quillmark --trigger" counts as well
// as the bare program name.
bool runsTheTrigger(const std::string& command) {
    return command.find("quillmark") != std::string::npos &&
           command.find("--trigger") != std::string::npos;
}

}  // namespace

GnomeShortcuts::GnomeShortcuts(UserDefaults& store, Warn warn, GSettingsAccess settings,
                               std::string command)
    : GlobalShortcuts(store, std::move(warn)),
      settings_(std::move(settings)),
      command_(std::move(command)) {}

ShortcutState GnomeShortcuts::bind(const std::string& name, const Shortcut& shortcut) {
    const std::optional<std::string> binding = gnomeBinding(shortcut);
    if (!binding) {
        // Without this, the finding for the previous combination would go on feeding advice.
        found_.erase(name);
        return ShortcutState::unavailable;
    }
    Found found;
    found.binding = *binding;
    const auto entries = readCustomKeybindings(settings_);
    found.readable = entries.has_value();
    // A list that could not be read is walked as an empty one: the finding is still stored, with
    // readable false, and advice words it differently.
    for (const GnomeKeybinding& entry : entries.value_or(std::vector<GnomeKeybinding>{})) {
        // Case is ignored, so an entry "<Super><Shift>R" matches the wanted "<Super><Shift>r".
        if (lowered(entry.binding) != lowered(*binding)) {
            continue;
        }
        // The loop does not stop at a foreign entry, since a later one may run the trigger and
        // that one decides the state. Of several foreign commands the first is kept for the
        // advice.
        if (runsTheTrigger(entry.command)) {
            found.ours = true;
        } else if (found.otherCommand.empty()) {
            found.otherCommand = entry.command;
        }
    }
    const ShortcutState state = found.ours                    ? ShortcutState::active
                                : !found.otherCommand.empty() ? ShortcutState::heldElsewhere
                                                              : ShortcutState::unavailable;
    found_.insert_or_assign(name, std::move(found));
    return state;
}

void GnomeShortcuts::unbind(const std::string& name) {
    found_.erase(name);  // GNOME's shortcut stays GNOME's: the person removes it there
}

// Tests in the same order as bind chose the state. Only the last case, a readable list without the
// combination, fills the second field, the button's text.
ShortcutAdvice GnomeShortcuts::advice(std::string_view name) const {
    const auto found = found_.find(name);
    if (found == found_.end()) {
        return {};
    }
    const Found& binding = found->second;
    if (binding.ours) {
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "In GNOME's keyboard shortcuts (Settings, Keyboard, Custom Shortcuts): "
                           "%1 runs %2"),
                       binding.binding, command_),
                {}};
    }
    if (!binding.otherCommand.empty()) {
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "GNOME's keyboard shortcuts already bind %1 to \"%2\", and Quillmark "
                           "leaves it. Choose another hotkey."),
                       binding.binding, binding.otherCommand),
                {}};
    }
    if (!binding.readable) {
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom "
                           "Shortcuts, bind %1 to %2"),
                       binding.binding, command_),
                {}};
    }
    return {
        filled(QCoreApplication::translate("Hotkey",
                                           "GNOME lets no program bind a hotkey: add %1 to "
                                           "its keyboard shortcuts, running %2"),
               binding.binding, command_),
        QCoreApplication::translate("Hotkey", "Add to GNOME's keyboard shortcuts").toStdString()};
}

void GnomeShortcuts::takeAdvice(std::string_view name) {
    const auto found = found_.find(name);
    // Accepts exactly the case in which advice offers the button, so a call at another time cannot
    // add a second entry for a combination already found in the list.
    if (found == found_.end() || found->second.ours || !found->second.otherCommand.empty() ||
        !found->second.readable) {
        return;
    }
    if (!addCustomKeybinding(settings_, command_, found->second.binding)) {
        warn("GNOME's keyboard shortcuts could not be written");
    }
    rebind(std::string(name));
}

}  // namespace quillmark
