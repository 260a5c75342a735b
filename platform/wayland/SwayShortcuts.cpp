/*
 * Binds the hotkey in a running sway and leaves the person's own bindings alone. bind fetches the
 * loaded configuration first and sends a bindsym command only if that configuration does not bind
 * the combination. bindings_ remembers for each name whose binding it is: unbind and the
 * destructor undo those marked ours, and advice chooses its text from the same record. Requests
 * are made synchronously, so bind returns a settled state.
 */
#include "platform/wayland/SwayShortcuts.hpp"

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include <utility>

#include "platform/qt/Translations.hpp"
#include "platform/wayland/KeyNames.hpp"
#include "platform/wayland/SwayBindings.hpp"

namespace quillmark {
namespace {

/// The configuration sway loaded, from GET_CONFIG's {"config": "…"}; nothing without an answer.
std::optional<std::string> loadedConfig(const SwayRequest& request) {
    const std::optional<std::string> reply = request(SwayMessage::getConfig, {});
    if (!reply) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which then fails the
    // is_object test.
    const nlohmann::json parsed = nlohmann::json::parse(*reply, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("config") || !parsed["config"].is_string()) {
        return std::nullopt;
    }
    return parsed["config"].get<std::string>();
}

}  // namespace

SwayShortcuts::SwayShortcuts(UserDefaults& store, Warn warn, SwayRequest request,
                             std::string command)
    : GlobalShortcuts(store, std::move(warn)),
      request_(std::move(request)),
      command_(std::move(command)) {}

SwayShortcuts::~SwayShortcuts() {
    // Best effort: a binding left behind only makes `quillmark --trigger` say that none runs.
    try {
        // Sends the commands directly and does not call unbind, which would erase entries from the
        // map being walked.
        for (const auto& [name, binding] : bindings_) {
            if (binding.ours) {
                run("unbindsym " + binding.combination);
            }
        }
    } catch (...) {  // nothing to do about it while quitting
    }
}

// sway answers with an array holding one result per command. One command is sent at a time, so the
// first result decides; no reply, malformed JSON or a missing "success" counts as failure.
bool SwayShortcuts::run(const std::string& command) const {
    const std::optional<std::string> reply = request_(SwayMessage::runCommand, command);
    if (!reply) {
        return false;
    }
    const nlohmann::json parsed = nlohmann::json::parse(*reply, nullptr, false);
    return parsed.is_array() && !parsed.empty() && parsed[0].is_object() &&
           parsed[0].value("success", false);
}

ShortcutState SwayShortcuts::bind(const std::string& name, const Shortcut& shortcut) {
    // Takes back the name's earlier binding first. Otherwise a changed hotkey would leave the old
    // combination bound in sway, with no record left to undo it.
    unbind(name);
    const std::optional<std::string> combination = swayCombination(shortcut);
    const std::optional<std::string> config = loadedConfig(request_);
    // No record is stored in this case, so advice has nothing to say for the name.
    if (!combination || !config) {
        return ShortcutState::unavailable;
    }
    Binding binding;
    binding.combination = *combination;
    // This looks in the configuration text that sway loaded, so bindings added at run time through
    // run do not appear in it and are not taken for the person's.
    if (const std::optional<SwayBinding> users = userBinding(*config, *combination)) {
        binding.usersLine = users->line;
        // Both words may stand anywhere in the command, so "exec /usr/bin/quillmark --trigger"
        // counts as the person's own binding of the trigger and the state is active.
        binding.usersRunsQuillmark = users->command.find("--trigger") != std::string::npos &&
                                     users->command.find("quillmark") != std::string::npos;
        // Copied out first, so that nothing is read from the binding after it has been moved into
        // the map.
        const bool runsQuillmark = binding.usersRunsQuillmark;
        bindings_.insert_or_assign(name, std::move(binding));
        return runsQuillmark ? ShortcutState::active : ShortcutState::heldElsewhere;
    }
    // The record is kept even when sway refuses, with ours false: advice needs its combination to
    // show the line to add, and unbind then knows that there is nothing to take back.
    binding.ours = run(swayBindingLine(*combination, command_));
    const bool ours = binding.ours;
    bindings_.insert_or_assign(name, std::move(binding));
    return ours ? ShortcutState::active : ShortcutState::unavailable;
}

void SwayShortcuts::unbind(const std::string& name) {
    const auto found = bindings_.find(name);
    if (found == bindings_.end()) {
        return;
    }
    // A binding from the person's configuration is only forgotten here. Sending unbindsym for it
    // would switch off their own key until the configuration is loaded again.
    if (found->second.ours) {
        run("unbindsym " + found->second.combination);
    }
    bindings_.erase(found);
}

ShortcutAdvice SwayShortcuts::advice(std::string_view name) const {
    const auto found = bindings_.find(name);
    if (found == bindings_.end()) {
        return {};
    }
    const Binding& binding = found->second;
    // The person's own lines come first, since ours is false for them too and they would otherwise
    // be reported as refused by sway.
    if (binding.usersLine && binding.usersRunsQuillmark) {
        return {
            filled(QCoreApplication::translate("Hotkey", "Your sway configuration binds it: %1"),
                   *binding.usersLine),
            {}};
    }
    if (binding.usersLine) {
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "Your sway configuration already binds %1 (%2), and Quillmark leaves "
                           "it. Choose another hotkey, or bind one yourself to: %3"),
                       binding.combination, *binding.usersLine, command_),
                {}};
    }
    // Built by the same function and from the same parts as the command bind sends, so the line
    // shown for the configuration matches what was tried.
    const std::string line = swayBindingLine(binding.combination, command_);
    if (!binding.ours) {
        return {
            filled(QCoreApplication::translate("Hotkey",
                                               "sway did not take the binding. Add this line to "
                                               "~/.config/sway/config: %1"),
                   line),
            {}};
    }
    return {
        filled(QCoreApplication::translate("Hotkey",
                                           "Bound for this session. To keep it, add this line to "
                                           "~/.config/sway/config: %1"),
               line),
        {}};
}

}  // namespace quillmark
