// GNOME's custom keyboard shortcuts over an in-memory GSettings: the values' text form, the
// hotkey's state for what the list holds, and the writer that adds Quillmark's shortcut on the
// person's click and never changes one of theirs.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/wayland/GnomeShortcuts.hpp"

namespace quillmark {
namespace {

// The command handed to GnomeShortcuts; the tests expect it both in the stored entry and in the
// advice text.
constexpr const char* command = "/usr/bin/quillmark --trigger";
const std::string mediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
const std::string custom = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
const std::string folder = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

/// GSettings in memory, as `gsettings get` prints its values; counts the writes.
struct FakeGSettings {
    // Keyed by schema, path and key; the path is empty for a schema that has a fixed one. The list
    // starts as "@as []" because an empty array in GVariant's text form needs its type written
    // out.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values{
        {{mediaKeys, "", "custom-keybindings"}, "@as []"}};
    // Makes the setter return false and store nothing, so values stay as they were before the
    // attempt.
    bool failWrites = false;
    // Counts attempts, failed ones included. What addEntry() puts into the map directly is not
    // counted, so zero means that GnomeShortcuts tried no write.
    int writes = 0;

    // Returns the stored text without the newline that access() adds. Looking up an absent key
    // creates it with an empty value, which access() would then find, so ask for keys that are
    // expected to be there.
    std::string value(const std::string& schema, const std::string& path, const std::string& key) {
        return values[{schema, path, key}];
    }

    // Plays the person adding a shortcut in GNOME's settings: the path is appended to the list,
    // then the entry's three keys are set. Adding custom0/ to "@as []" leaves an array of that one
    // quoted path, and a second call puts its path after it.
    void addEntry(const std::string& path, const std::string& binding, const std::string& run) {
        std::string& list = values[{mediaKeys, "", "custom-keybindings"}];
        // The list is parsed into a copy before its text is replaced below. A list that was erased
        // or is malformed makes value() throw, so entries must be added while the list is intact.
        const auto paths = parseStringArray(list).value();
        std::string array = "[";
        for (const auto& listed : paths) {
            array += gvariantString(listed) + ", ";
        }
        list = array + gvariantString(path) + "]";
        values[{custom, path, "binding"}] = gvariantString(binding);
        values[{custom, path, "command"}] = gvariantString(run);
        values[{custom, path, "name"}] = "'mine'";
    }

    // Both functions hold a pointer to this fake, so it must outlive the GnomeShortcuts that is
    // given them. They read the map and failWrites at the time of each call, which lets a test
    // change either after start().
    GSettingsAccess access() {
        return {[this](const std::string& schema, const std::string& path,
                       const std::string& key) -> std::optional<std::string> {
                    const auto found = values.find({schema, path, key});
                    if (found == values.end()) {
                        // An entry's key that was never set reads as an empty string, whereas a
                        // missing key of another schema gives nullopt, as when GNOME's schema is
                        // not installed.
                        return schema == custom ? std::optional<std::string>("''") : std::nullopt;
                    }
                    // The command's output ends in a newline, so the parsers have to accept one
                    // after the value.
                    return found->second + "\n";
                },
                [this](const std::string& schema, const std::string& path, const std::string& key,
                       const std::string& value) {
                    // Counted before the failure check, so that a refused write still shows as an
                    // attempt.
                    ++writes;
                    if (failWrites) {
                        return false;
                    }
                    values[{schema, path, key}] = value;
                    return true;
                }};
    }
};

// The parsers must refuse what is not exactly one value of the expected kind: two strings without
// a comma, a bare string where an array is due, or text left over after a string. Double quotes
// are accepted too, since GVariant prints a string that way when it contains a single quote.
TEST(GnomeKeybindings, ValuesInGVariantsTextForm) {
    EXPECT_EQ(parseStringArray("@as []\n"), std::vector<std::string>{});
    EXPECT_EQ(parseStringArray("['/a/', '/b\\'c/']"), (std::vector<std::string>{"/a/", "/b'c/"}));
    EXPECT_EQ(parseStringArray("['/a/' '/b/']"), std::nullopt);
    EXPECT_EQ(parseStringArray("'/a/'"), std::nullopt);
    EXPECT_EQ(parseString("'quillmark --trigger'\n"), "quillmark --trigger");
    EXPECT_EQ(parseString("\"it's\""), "it's");
    EXPECT_EQ(parseString("'a' 'b'"), std::nullopt);
    // A quote and a backslash each gain a backslash. The next check sends the same text through
    // both directions, so that writing and reading cannot drift apart.
    EXPECT_EQ(gvariantString("it's a \\ test"), "'it\\'s a \\\\ test'");
    EXPECT_EQ(parseString(gvariantString("it's a \\ test")), "it's a \\ test");
    EXPECT_EQ(gnomeBinding(readShortcutDefault), "<Super><Shift>r");
    EXPECT_EQ(gnomeBinding({49, controlModifier | optionModifier}), "<Control><Alt>space");
}

class GnomeShortcutsTest : public ::testing::Test {
  protected:
    // Stands for a start of the program. Calling it again replaces the instance but keeps
    // settings_ and store_, so the second one meets whatever the first one wrote.
    void start() {
        shortcuts_ = std::make_unique<GnomeShortcuts>(
            store_, [](const std::string&) {}, settings_.access(), command);
        shortcuts_->registerShortcut(std::string(readShortcutName), readShortcutDefault, [] {});
    }
    ShortcutState state() const { return shortcuts_->state(readShortcutName); }
    ShortcutAdvice advice() const { return shortcuts_->advice(readShortcutName); }

    // Declared ahead of shortcuts_ and therefore destroyed after it, as the access functions point
    // into this object.
    FakeGSettings settings_;
    MemoryUserDefaults store_;
    std::unique_ptr<GnomeShortcuts> shortcuts_;
};

// Two entries exist beforehand, one of them already at quillmark/, so the new one has to go to
// quillmark1/. The test checks that registering alone writes nothing, that takeAdvice() adds the
// entry, and that both older entries keep their values.
TEST_F(GnomeShortcutsTest, TheButtonAddsTheShortcutOnlyWhenClicked) {
    settings_.addEntry(folder + "custom0/", "<Control><Alt>t", "gnome-terminal");
    settings_.addEntry(folder + "quillmark/", "<Super>F12", "my-own-script");  // the name taken
    start();
    EXPECT_EQ(state(), ShortcutState::unavailable);
    EXPECT_EQ(advice().actionLabel, "Add to GNOME's keyboard shortcuts");
    EXPECT_EQ(settings_.writes, 0) << "never without the click";

    shortcuts_->takeAdvice(readShortcutName);
    EXPECT_EQ(state(), ShortcutState::active);
    EXPECT_EQ(advice().actionLabel, "");
    EXPECT_EQ(advice().text,
              "In GNOME's keyboard shortcuts (Settings, Keyboard, Custom "
              "Shortcuts): <Super><Shift>r runs /usr/bin/quillmark --trigger");
    const std::string added = folder + "quillmark1/";
    // The new path must come last, with the earlier ones kept in order: replacing the list instead
    // of extending it would drop the person's own shortcuts from GNOME.
    EXPECT_EQ(settings_.value(mediaKeys, "", "custom-keybindings"),
              "['" + folder + "custom0/', '" + folder + "quillmark/', '" + added + "']");
    EXPECT_EQ(settings_.value(custom, added, "command"), "'/usr/bin/quillmark --trigger'");
    EXPECT_EQ(settings_.value(custom, added, "binding"), "'<Super><Shift>r'");
    EXPECT_EQ(settings_.value(custom, folder + "quillmark/", "command"), "'my-own-script'")
        << "the person's entries as they were";
    EXPECT_EQ(settings_.value(custom, folder + "custom0/", "binding"), "'<Control><Alt>t'");

    // Started again, it finds its shortcut.
    start();
    EXPECT_EQ(state(), ShortcutState::active);
}

// The stored binding ends in a capital R and the hotkey's in a small r, yet they must count as the
// same combination. The advice then offers no action, and takeAdvice() called regardless must not
// attempt a write.
TEST_F(GnomeShortcutsTest, ACombinationTheyBoundElsewhereIsLeftAlone) {
    settings_.addEntry(folder + "custom0/", "<Super><Shift>R", "flameshot gui");
    start();
    EXPECT_EQ(state(), ShortcutState::heldElsewhere);
    EXPECT_EQ(advice().actionLabel, "");
    EXPECT_EQ(advice().text,
              "GNOME's keyboard shortcuts already bind <Super><Shift>r to "
              "\"flameshot gui\", and Quillmark leaves it. Choose another hotkey.");
    shortcuts_->takeAdvice(readShortcutName);
    EXPECT_EQ(settings_.writes, 0);
}

// Two ways of being unable to add the entry. With the list readable but writes failing, the click
// leaves the list empty and the state unavailable. With the list unreadable, no button is offered
// and the advice explains how to bind the command by hand.
TEST_F(GnomeShortcutsTest, AFailedWriteListsNothing) {
    start();
    settings_.failWrites = true;
    shortcuts_->takeAdvice(readShortcutName);
    EXPECT_EQ(settings_.value(mediaKeys, "", "custom-keybindings"), "@as []");
    EXPECT_EQ(state(), ShortcutState::unavailable);

    settings_.values.erase({mediaKeys, "", "custom-keybindings"});  // no such schema
    start();
    EXPECT_EQ(state(), ShortcutState::unavailable);
    EXPECT_EQ(advice().actionLabel, "") << "nothing it could write";
    EXPECT_EQ(advice().text,
              "GNOME lets no program bind a hotkey: in Settings, Keyboard, Custom "
              "Shortcuts, bind <Super><Shift>r to /usr/bin/quillmark --trigger");
}

}  // namespace
}  // namespace quillmark
