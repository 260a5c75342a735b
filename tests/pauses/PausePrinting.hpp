#pragma once

// Readable test output for pause values.

#include <ostream>

#include "pauses/PauseCandidates.hpp"

namespace quillmark {

inline void PrintTo(PauseReason reason, std::ostream* os) {
    *os << rawValue(reason);
}

inline void PrintTo(const PauseCandidate& c, std::ostream* os) {
    *os << "(" << c.tokenBoundaryIndex << ", " << rawValue(c.reason) << ", " << c.priority << ", "
        << c.durationMs << ")";
}

}  // namespace quillmark
