/*
 * Checks that the global shortcut for "read" follows its entry in the user defaults, on an
 * in-memory store with no real desktop. Tests change the entry directly or through setShortcut,
 * then compare the bound shortcut, the reported state, the warnings and the key-ups that trigger
 * leads to. Registration supplies both the default and the handler, so it comes before any trigger
 * or change of a live shortcut. The fixture's members share the store and the warning list, which
 * makes their declaration order matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"

namespace quillmark {
namespace {

const std::string readKey = shortcutDefaultsKey(readShortcutName);
// The warning test expects this value spelled as Super+Alt+K, so commandModifier shows as Super,
// optionModifier as Alt and 40 as K.
const Shortcut superAltK{40, commandModifier | optionModifier};

/// What the desktop delivers for "read", if anything.
std::optional<Shortcut> boundRead(const MemoryGlobalShortcuts& shortcuts) {
    const auto found = shortcuts.bound().find(readShortcutName);
    if (found == shortcuts.bound().end()) {
        return std::nullopt;
    }
    return found->second;
}

/// The shortcuts on an in-memory store, with the warnings and key-ups they produce.
class GlobalShortcutsTest : public ::testing::Test {
  protected:
    void registerRead() {
        shortcuts_.registerShortcut(std::string(readShortcutName), readShortcutDefault,
                                    [this] { ++keyUps_; });
    }
    std::optional<Shortcut> bound() const { return boundRead(shortcuts_); }

    MemoryUserDefaults store_;
    std::vector<std::string> warnings_;
    // Declared after the store and the warning list: members are destroyed in reverse order, so
    // both outlive the object that uses them.
    MemoryGlobalShortcuts shortcuts_{
        store_, [this](const std::string& message) { warnings_.push_back(message); }};
    int keyUps_ = 0;
};

TEST_F(GlobalShortcutsTest, RegistrationWritesTheDefaultOnlyWhenTheEntryIsMissing) {
    const std::string defaultEntry = encodeShortcut(readShortcutDefault);
    struct Case {
        const char* name;
        std::function<void(UserDefaults&)> before;
        DefaultsValue entryAfter;
        std::optional<Shortcut> bound;
        ShortcutState state;
    };
    // A stored false means "cleared" and differs from a missing entry: it must not be replaced by
    // the default. The two unusable values also stay as they are and bind nothing.
    const Case cases[] = {
        {"missing", [](UserDefaults&) {}, defaultEntry, readShortcutDefault, ShortcutState::active},
        {"cleared", [](UserDefaults& store) { store.setBool(readKey, false); }, false, std::nullopt,
         ShortcutState::none},
        {"chosen", [](UserDefaults& store) { store.setString(readKey, encodeShortcut(superAltK)); },
         encodeShortcut(superAltK), superAltK, ShortcutState::active},
        {"not a shortcut", [](UserDefaults& store) { store.setString(readKey, "{oops"); },
         std::string("{oops"), std::nullopt, ShortcutState::none},
        {"not a string", [](UserDefaults& store) { store.setInteger(readKey, 15); },
         std::int64_t{15}, std::nullopt, ShortcutState::none},
    };
    for (const auto& [name, before, entryAfter, expectedBound, state] : cases) {
        SCOPED_TRACE(name);
        MemoryUserDefaults store;
        // Has to run before registration, which decides by what it finds in the store.
        before(store);
        MemoryGlobalShortcuts shortcuts(store, [](const std::string&) {});
        shortcuts.registerShortcut("read", readShortcutDefault, [] {});
        EXPECT_EQ(store.value(readKey), entryAfter);
        EXPECT_EQ(boundRead(shortcuts), expectedBound);
        EXPECT_EQ(shortcuts.state("read"), state);
    }
}

TEST_F(GlobalShortcutsTest, FollowsEveryChangeOfTheEntryAtOnce) {
    registerRead();
    int changes = 0;
    const auto observation = shortcuts_.observe("read", [&] { ++changes; });

    // No event loop runs between this write and the checks, so the binding and the observer must
    // be updated within the write itself.
    store_.setString(readKey, encodeShortcut(superAltK));  // as another process would
    EXPECT_EQ(bound(), superAltK);
    EXPECT_EQ(changes, 1);

    shortcuts_.setShortcut("read", std::nullopt);
    EXPECT_EQ(store_.value(readKey), DefaultsValue{false});
    EXPECT_EQ(bound(), std::nullopt);
    EXPECT_EQ(shortcuts_.state("read"), ShortcutState::none);
    EXPECT_EQ(changes, 2);

    shortcuts_.setShortcut("read", readShortcutDefault);
    EXPECT_EQ(store_.value(readKey), DefaultsValue{encodeShortcut(readShortcutDefault)});
    EXPECT_EQ(bound(), readShortcutDefault);
    EXPECT_EQ(changes, 3);
}

TEST_F(GlobalShortcutsTest, KeyUpCallsTheHandlerOnlyWhileTheShortcutWorks) {
    registerRead();
    shortcuts_.trigger("read");
    EXPECT_EQ(keyUps_, 1);

    // Set before the shortcut changes, so that the bind this change causes is the one refused.
    shortcuts_.setBindResult(ShortcutState::heldElsewhere);
    shortcuts_.setShortcut("read", superAltK);
    EXPECT_EQ(shortcuts_.state("read"), ShortcutState::heldElsewhere);
    ASSERT_EQ(warnings_.size(), 1U);
    EXPECT_NE(warnings_[0].find("Super+Alt+K is held by another program"), std::string::npos)
        << warnings_[0];
    shortcuts_.trigger("read");
    EXPECT_EQ(keyUps_, 1);

    shortcuts_.setShortcut("read", std::nullopt);
    shortcuts_.trigger("read");
    EXPECT_EQ(keyUps_, 1);
    // Clearing asks for no bind, so the refusal still in force adds no second warning.
    EXPECT_EQ(warnings_.size(), 1U);
}

TEST_F(GlobalShortcutsTest, RecordingReleasesEveryShortcutUntilItEnds) {
    registerRead();
    shortcuts_.setRecording(true);
    EXPECT_TRUE(shortcuts_.bound().empty());
    shortcuts_.trigger("read");
    EXPECT_EQ(keyUps_, 0);

    // The entry changes at once, but the binding waits until recording ends.
    shortcuts_.setShortcut("read", superAltK);  // what a recorder stores before it ends
    EXPECT_TRUE(shortcuts_.bound().empty());

    shortcuts_.setRecording(false);
    EXPECT_EQ(bound(), superAltK);
    shortcuts_.trigger("read");
    EXPECT_EQ(keyUps_, 1);
}

}  // namespace
}  // namespace quillmark
