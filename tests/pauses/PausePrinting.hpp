#pragma once

// Readable test output for pause values.

#include <ostream>

#include "pauses/PauseCandidates.hpp"

namespace quillmark {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
inline void PrintTo(PauseReason reason, std::ostream* os) {
    *os << rawValue(reason);
}

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
inline void PrintTo(const PauseCandidate& c, std::ostream* os) {
    *os << "(" << c.tokenBoundaryIndex << ", " << rawValue(c.reason) << ", " << c.priority << ", "
        << c.durationMs << ")";
}

}  // namespace quillmark
