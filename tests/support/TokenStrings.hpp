#pragma once

// A token list as the strings it holds, for comparing with the tokens a test expects.

#include <string>
#include <vector>

#include "text/Tokens.hpp"

namespace quillmark {

inline std::vector<std::string> tokenStrings(const TokenList& tokens) {
    return {tokens.begin(), tokens.end()};
}

}  // namespace quillmark
