/*
 * Follows reading preferences from a defaults store into a Player and back.
 * registerPreferenceDefaults() supplies the fallback values and has to run before a player is
 * built; makePlayer() then reads the store, corrects values out of range and passes them on. Speed
 * changes made in the player are written back to the same store, where the next player finds them.
 * Most tests use an in-memory store, and the last repeats the path on a JSON file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "shell/Preferences.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

constexpr std::string_view sample = "One two three four. Five six seven eight, nine ten.";

class PreferencesTest : public testing::Test {
  protected:
    PreferencesTest() { registerPreferenceDefaults(store); }

    // Builds a new player on each call from what the store holds at that moment, so calling it
    // again acts as opening the next reading.
    std::unique_ptr<Player> player() { return makePlayer(sample, store, scheduler, measurer); }

    MemoryUserDefaults store;
    VirtualScheduler scheduler;
    FixedWidthTextMeasurer measurer{8.0};
};

TEST_F(PreferencesTest, AFreshInstallationReadsTheDefaults) {
    const auto fresh = player();
    EXPECT_EQ(fresh->wpm(), 350);
    EXPECT_EQ(fresh->chunkSize(), 1);
    EXPECT_EQ(fresh->pauseMode(), SmartPauseMode::balanced);
    EXPECT_FALSE(fresh->speedRamp());
    EXPECT_DOUBLE_EQ(fresh->rhythmScale(), 1.0);
    EXPECT_FALSE(store.boolean(hasSeenTourKey));
    EXPECT_FALSE(store.boolean(openAtLoginKey));
    // Registered values stay apart from stored ones, even after a player has been built from them.
    // Otherwise a later change of a default would not reach existing users.
    EXPECT_TRUE(store.storedValues().empty());  // registration is not a write
    EXPECT_TRUE(store.writes().empty());
}

TEST_F(PreferencesTest, LongerWordsStayLongerOnlyWhenSwitchedOn) {
    EXPECT_FALSE(player()->longerWordsStayLonger()) << "off by default";
    store.setBool(longerWordsStayLongerKey, true);
    EXPECT_TRUE(player()->longerWordsStayLonger());
}

TEST_F(PreferencesTest, StoredValuesBecomePlayerInputs) {
    struct Case {
        std::string name;
        // Keys are spelled out instead of using the constants, so a changed key name, which would
        // orphan existing settings, fails here.
        std::vector<std::pair<std::string, DefaultsValue>> stored;
        // Expected after limiting to 100 through 1000.
        std::int64_t wpm;
        std::int64_t chunkSize;
        SmartPauseMode mode;
        bool speedRamp;
        // Expected factor for pauseStrength: 0.6 for light, 1.5 for strong, 1.0 otherwise.
        double rhythmScale;
    };
    using V = DefaultsValue;
    // A stored value hides the registered default even when it makes no sense: the speed "fast"
    // ends at the lower limit 100, not at 350. Numbers and switches written as text are converted,
    // so "400" gives 400 and "yes" gives true. Names of modes and strengths are matched with their
    // case, so "Deep" and "Strong" fall back to balanced and 1.0, as does a mode of the wrong
    // type.
    const Case cases[] = {
        {"slow speed raised",
         {{"wpm", V(std::int64_t{50})}},
         100,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"fast speed lowered",
         {{"wpm", V(std::int64_t{5000})}},
         1000,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"hand-written speed",
         {{"wpm", V(std::string("400"))}},
         400,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"speed not a number",
         {{"wpm", V(std::string("fast"))}},
         100,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"chunk size below one",
         {{"chunkSize", V(std::int64_t{0})}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"chunk of three",
         {{"chunkSize", V(std::int64_t{3})}},
         350,
         3,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"every mode",
         {{"smartPauseMode", V(std::string("deep"))}},
         350,
         1,
         SmartPauseMode::deep,
         false,
         1.0},
        {"off",
         {{"smartPauseMode", V(std::string("off"))}},
         350,
         1,
         SmartPauseMode::off,
         false,
         1.0},
        {"light",
         {{"smartPauseMode", V(std::string("light"))}},
         350,
         1,
         SmartPauseMode::light,
         false,
         1.0},
        {"mode with a capital",
         {{"smartPauseMode", V(std::string("Deep"))}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"mode not a string",
         {{"smartPauseMode", V(std::int64_t{2})}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
        {"ramp", {{"speedRamp", V(true)}}, 350, 1, SmartPauseMode::balanced, true, 1.0},
        {"ramp written as yes",
         {{"speedRamp", V(std::string("yes"))}},
         350,
         1,
         SmartPauseMode::balanced,
         true,
         1.0},
        {"light pauses",
         {{"pauseStrength", V(std::string("light"))}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         0.6},
        {"strong pauses",
         {{"pauseStrength", V(std::string("strong"))}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         1.5},
        {"unknown strength",
         {{"pauseStrength", V(std::string("Strong"))}},
         350,
         1,
         SmartPauseMode::balanced,
         false,
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps one row's values from leaking into the next.
        MemoryUserDefaults defaults;
        registerPreferenceDefaults(defaults);
        for (const auto& [key, value] : c.stored) {
            // The store has one setter per type, so the variant is unpacked to pick the matching
            // one. The key is captured by an explicit copy because C++17 does not allow a lambda
            // to capture a structured binding directly.
            std::visit(
                [&, key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The types are compared exactly, so a bool cannot slip into the integer
                    // branch by conversion.
                    if constexpr (std::is_same_v<T, std::int64_t>) {
                        defaults.setInteger(key, v);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        defaults.setBool(key, v);
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        defaults.setString(key, v);
                    } else {
                        // Reports a row this loop cannot store; without it the row would silently
                        // be tested against the defaults.
                        ADD_FAILURE() << "only hand-written files hold other kinds";
                    }
                },
                value);
        }
        const auto built = makePlayer(sample, defaults, scheduler, measurer);
        EXPECT_EQ(built->wpm(), c.wpm);
        EXPECT_EQ(built->chunkSize(), c.chunkSize);
        EXPECT_EQ(built->pauseMode(), c.mode);
        EXPECT_EQ(built->speedRamp(), c.speedRamp);
        EXPECT_DOUBLE_EQ(built->rhythmScale(), c.rhythmScale);
    }
}

TEST_F(PreferencesTest, EverySpeedChangeInTheReaderIsStored) {
    const auto reading = player();
    // Three steps show that changes build on each other: 350 + 3 * 25 = 425.
    for (int i = 0; i < 3; ++i) {
        reading->changeSpeed(25);
    }
    EXPECT_EQ(store.integer(wpmKey), 425);
    EXPECT_EQ(player()->wpm(), 425);  // the next reading starts there
}

TEST_F(PreferencesTest, AnOpenReadingKeepsItsValuesAndTheNextUsesTheNewOnes) {
    const auto open = player();
    // A player takes its values when it is built, so a change in the settings leaves the open
    // reading at chunks of one.
    store.setInteger(chunkSizeKey, 2);
    EXPECT_EQ(open->chunkSize(), 1);
    EXPECT_EQ(player()->chunkSize(), 2);
}

TEST(PreferencesInAFile, ATerminalReaderOpensTheSharedStoreWithoutAnyGui) {
    // Comes first so that it is in place before defaultsFilePath() is called, and outlives the
    // store that uses the file.
    TemporaryConfigHome home;
    // Written before the store opens it, with the kinds of values a person might type: a fraction
    // and a number in quotes.
    writeWholeFile(defaultsFilePath(),
                   R"({"wpm": 400.7, "chunkSize": "2", "smartPauseMode": "deep"})");
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(8.0);

    JsonFileDefaults store(defaultsFilePath());
    registerPreferenceDefaults(store);
    const ReadingPreferences read = readReadingPreferences(store);
    // The fraction is cut off, not rounded: 400.7 gives 400, where rounding would give 401.
    EXPECT_EQ(read.wpm, 400);
    EXPECT_EQ(read.chunkSize, 2);
    EXPECT_EQ(read.smartPauseMode, SmartPauseMode::deep);
    // Absent from the file, so this and the next value come from the registered defaults.
    EXPECT_FALSE(read.speedRamp);
    EXPECT_DOUBLE_EQ(read.rhythmScale, 1.0);

    const auto reading = makePlayer(sample, store, scheduler, measurer);
    reading->changeSpeed(-25);
    // Read while the store is still open, so the change must be on disk once changeSpeed()
    // returns. Just wpm is replaced, 400 - 25 = 375: "2" stays a string and no registered default
    // is added. Comparing parsed JSON ignores key order and spacing.
    EXPECT_EQ(nlohmann::json::parse(readWholeFile(defaultsFilePath())),
              nlohmann::json::parse(R"({"wpm": 375, "chunkSize": "2", "smartPauseMode": "deep"})"));
}

}  // namespace
}  // namespace quillmark
