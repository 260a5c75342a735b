#pragma once

// What the targets of an X selection mean to us: which ones are about the selection rather
// than its data, and which ones hold text.

#include <string>
#include <string_view>

#include "platform/FetchedText.hpp"

namespace quillmark {

/// The text targets in the order they are asked for: UTF-8 first, then Latin-1, then those
/// that name no encoding.
inline constexpr std::string_view textTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8",
                                                   "STRING", "TEXT", "text/plain"};

/// Whether `target` describes the selection or acts on it (TARGETS, TIMESTAMP, MULTIPLE,
/// SAVE_TARGETS, DELETE, …) instead of holding its data: such targets are never copied, and
/// converting the side-effect ones would change the owner's state.
bool isMetaTarget(std::string_view target);

/// The data of a text target as text (`FetchedText::of`): its encoding is its type's, Latin-1
/// when `latin1` (the type STRING), else UTF-8, which is what the other text types hold or,
/// when they name no encoding, what `isPlainText` judges them by.
FetchedText textOfData(bool latin1, std::string bytes);

}  // namespace quillmark
