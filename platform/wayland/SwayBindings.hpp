#pragma once

// Key bindings in sway's configuration language: the line that binds the hotkey to
// `quillmark --trigger`, and the user's own binding of a combination, looked up in the
// configuration that sway loaded.

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

/// "bindsym --no-repeat Mod4+Shift+r exec quillmark --trigger": a binding on the key's press,
/// since a --release binding lets the key through to the application in front (which would type
/// the letter over its selection).
std::string swayBindingLine(std::string_view combination, std::string_view command);

/// A `bindsym` or `bindcode` line of the default mode, as `userBinding` finds it.
struct SwayBinding {
    std::string line;     ///< as written, without the indentation
    std::string command;  ///< the sway command after the combination ("exec foot"), with the
                          ///< configuration's variables put in
};

/// The binding of `combination` ("Mod4+Shift+r") in the default mode of `config`, the text of a
/// sway configuration: `set $name value` variables are put in, the modifiers are matched in any
/// order and by any of their names (Mod4 or Super, Ctrl or Control, Mod1 or Alt), the key
/// without regard to case (a `bindcode` line names a key code, and matches only as written);
/// flags (--release, --no-repeat, …) are skipped; bindings inside blocks
/// (modes) are not the default mode's. Nothing when it binds none.
std::optional<SwayBinding> userBinding(std::string_view config, std::string_view combination);

/// The command that runs `program --trigger` from a desktop's key binding: the program's
/// absolute path when it holds only characters that need no quoting in a shell or in sway's
/// command language, else plain `quillmark --trigger` from PATH.
std::string triggerCommand(std::string_view program);

}  // namespace quillmark
