#pragma once

// Terminal emulators, which must never receive the copy chord: in a terminal Ctrl+C interrupts
// the program the user is running. Their selection is always on PRIMARY, which the selection
// read covers.

#include "platform/Workspace.hpp"

namespace quillmark {

/// Whether any of the application's class names (case-insensitive) is a known terminal
/// emulator's.
bool isTerminalEmulator(const RunningApplication& application);

}  // namespace quillmark
