#pragma once

// Where freedesktop.org conventions put per-user files.

#include <filesystem>

namespace quillmark {

/// `$XDG_CONFIG_HOME` when it is set to an absolute path, otherwise `~/.config` (the home
/// folder from `$HOME`, else from the password database).
std::filesystem::path xdgConfigHome();

/// `$XDG_STATE_HOME` when it is set to an absolute path, otherwise `~/.local/state`.
std::filesystem::path xdgStateHome();

}  // namespace quillmark
