/*
 * Checks that stored setting strings become engine values only on an exact match, with a fixed
 * default for the other strings tried.
 */
#include <gtest/gtest.h>

#include "engine/PlayerInputs.hpp"

namespace quillmark {
namespace {

TEST(PlayerInputs, PauseStrengthGivesTheRhythmScale) {
    // "Strong" and "light " show that letter case and a trailing space each break the match and
    // give 1.0.
    const std::pair<std::string_view, double> cases[] = {
        {"light", 0.6}, {"normal", 1.0}, {"strong", 1.5}, {"Strong", 1.0},
        {"", 1.0},      {"heavy", 1.0},  {"light ", 1.0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(rhythmScaleForPauseStrength(stored), expected);
    }
}

TEST(PlayerInputs, StoredModeMatchesRawValuesExactlyElseBalanced) {
    // "none" does not switch the pauses off: like the empty string it is no stored value, so it
    // gives balanced.
    const std::pair<std::string_view, SmartPauseMode> cases[] = {
        {"off", SmartPauseMode::off},           {"light", SmartPauseMode::light},
        {"balanced", SmartPauseMode::balanced}, {"deep", SmartPauseMode::deep},
        {"Deep", SmartPauseMode::balanced},     {"", SmartPauseMode::balanced},
        {"none", SmartPauseMode::balanced},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(smartPauseModeForStored(stored), expected);
    }
}

}  // namespace
}  // namespace quillmark
