#pragma once

// How many terminal columns text takes, by grapheme cluster.

#include <string>
#include <string_view>

#include "text/Text.hpp"

namespace quillmark {

/// Columns that `cluster` of `validUtf8` takes on a terminal: 2 for wide and full-width
/// characters and emoji, 0 for control and format characters and lone marks, else 1.
int cellWidth(std::string_view validUtf8, const Cluster& cluster);

/// Columns that well-formed UTF-8 text takes.
int cellWidth(std::string_view validUtf8);

/// `validUtf8` cut to at most `columns` columns, ending in "…" when it had to be cut.
std::string truncatedToCells(std::string_view validUtf8, int columns);

}  // namespace quillmark
