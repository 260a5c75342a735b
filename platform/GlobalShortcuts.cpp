/*
 * Keeps named shortcuts in step with their store entries, which are the one source for what is
 * bound. Setting a shortcut only writes its entry; the store's observation then calls `rebind`,
 * which reads the entry back, binds or unbinds through the desktop's overrides, records the state
 * and tells observers. A release reported by the desktop runs the handler only when the shortcut
 * is active and no recording is under way.
 */
#include "platform/GlobalShortcuts.hpp"

#include <iostream>
#include <utility>
#include <variant>

namespace quillmark {

GlobalShortcuts::GlobalShortcuts(UserDefaults& store, Warn warn)
    : store_(store), warn_(std::move(warn)) {
    if (!warn_) {
        warn_ = [](const std::string& message) { std::cerr << "quillmark: " << message << '\n'; };
    }
}

void GlobalShortcuts::registerShortcut(const std::string& name, const Shortcut& defaultShortcut,
                                       std::function<void()> onKeyUp) {
    const std::string key = shortcutDefaultsKey(name);
    // A cleared shortcut is stored as false, which counts as present, so the default does not
    // bring it back.
    if (!store_.value(key)) {
        store_.setString(key, encodeShortcut(defaultShortcut));
    }
    auto& registration = registrations_[name];
    registration.onKeyUp = std::move(onKeyUp);
    // Assigning the new handle ends the previous one, so registering a name twice leaves one
    // observer of its entry.
    registration.entryObservation = store_.observe(key, [this, name] { rebind(name); });
    rebind(name);
}

std::optional<Shortcut> GlobalShortcuts::shortcut(std::string_view name) const {
    const auto entry = store_.value(shortcutDefaultsKey(name));
    if (!entry || !std::holds_alternative<std::string>(*entry)) {
        return std::nullopt;
    }
    return decodeShortcut(std::get<std::string>(*entry));
}

void GlobalShortcuts::setShortcut(std::string_view name, const std::optional<Shortcut>& shortcut) {
    const std::string key = shortcutDefaultsKey(name);
    if (shortcut) {
        store_.setString(key, encodeShortcut(*shortcut));
    } else {
        // Stores false rather than removing the entry, since `registerShortcut` would fill a
        // missing one with the default.
        store_.setBool(key, false);
    }
}

ShortcutState GlobalShortcuts::state(std::string_view name) const {
    const auto found = registrations_.find(name);
    return found == registrations_.end() ? ShortcutState::none : found->second.state;
}

DefaultsObservation GlobalShortcuts::observe(std::string name, std::function<void()> onChange) {
    return observers_.add(std::move(name), std::move(onChange));
}

ShortcutAdvice GlobalShortcuts::advice(std::string_view) const {
    return {};
}

void GlobalShortcuts::takeAdvice(std::string_view) {}

void GlobalShortcuts::setRecording(bool recording) {
    if (recording == recording_) {
        return;
    }
    recording_ = recording;
    if (recording_) {
        for (const auto& [name, registration] : registrations_) {
            // The recorded state stays as it was, so `released` has to check `recording_` as well.
            unbind(name);
        }
    } else {
        rebindAll();
    }
}

void GlobalShortcuts::released(std::string_view name) {
    const auto found = registrations_.find(name);
    if (found == registrations_.end() || found->second.state != ShortcutState::active ||
        recording_) {
        return;
    }
    // A copy, so that a handler that registers the shortcut again cannot destroy itself.
    const auto onKeyUp = found->second.onKeyUp;
    if (onKeyUp) {
        onKeyUp();
    }
}

void GlobalShortcuts::rebindAll() {
    // Names are copied first because `rebind` runs observers, which may register more shortcuts
    // during the walk.
    std::vector<std::string> names;
    for (const auto& [name, registration] : registrations_) {
        names.push_back(name);
    }
    for (const auto& name : names) {
        rebind(name);
    }
}

void GlobalShortcuts::rebind(const std::string& name) {
    if (!recording_) {
        const auto stored = shortcut(name);
        ShortcutState next = ShortcutState::none;
        if (stored) {
            next = bind(name, *stored);
        } else {
            unbind(name);
        }
        // Set before observers are notified, so that they read the new state.
        registrations_[name].state = next;
        if (next == ShortcutState::heldElsewhere) {
            warn(label(*stored) + " is held by another program; the " + name +
                 " shortcut does nothing until that program lets it go or the shortcut changes");
        } else if (next == ShortcutState::unavailable) {
            warn(label(*stored) + " cannot be delivered on this desktop; the " + name +
                 " shortcut does nothing");
        }
    }
    // Also reached while recording: the stored shortcut may have changed, though binding it waits
    // for the recording to end.
    observers_.notify(name);
}

}  // namespace quillmark
