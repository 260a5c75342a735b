#pragma once

// What the targets of an X selection mean to us: which ones are about the selection rather
// than its data, and which ones hold text.

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

/// The text targets in the order they are asked for: UTF-8 first, Latin-1 last.
inline constexpr std::string_view textTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8",
                                                   "STRING"};

/// Whether `target` describes the selection or acts on it (TARGETS, TIMESTAMP, MULTIPLE,
/// SAVE_TARGETS, DELETE, …) instead of holding its data: such targets are never copied, and
/// converting the side-effect ones would change the owner's state.
bool isMetaTarget(std::string_view target);

/// The UTF-8 text held as `target` (one of `textTargets`), or nothing for another target.
std::optional<std::string> textOfTarget(std::string_view target, std::string_view bytes);

}  // namespace quillmark
