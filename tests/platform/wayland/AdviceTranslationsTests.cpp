// What the settings say under the hotkey on Wayland desktops, in the user's language from the
// catalogues as built: the command to bind, sway's configuration line, GNOME's button.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/qt/Translations.hpp"
#include "platform/wayland/CommandShortcuts.hpp"
#include "platform/wayland/GnomeShortcuts.hpp"
#include "platform/wayland/SwayShortcuts.hpp"

namespace quillmark {
namespace {

// Handed to each kind of shortcuts and then looked for in its advice, so the texts must carry it
// unchanged in every language.
constexpr const char* command = "/usr/bin/quillmark --trigger";

// `arguments` are what a desktop needs beyond the common ones; they go between the callback and
// the command. The store is new on each call, so no earlier choice of hotkey can affect the text.
template <typename Shortcuts, typename... Arguments>
ShortcutAdvice adviceOf(Arguments&&... arguments) {
    MemoryUserDefaults store;
    Shortcuts shortcuts(
        store, [](const std::string&) {}, std::forward<Arguments>(arguments)..., command);
    // Comes before the advice is asked for, because the advice is about this name and the
    // combination registered under it. With the default, that is Super+Shift+R.
    shortcuts.registerShortcut(std::string(readShortcutName), readShortcutDefault, [] {});
    return shortcuts.advice(readShortcutName);
}

ShortcutAdvice commandAdvice() {
    return adviceOf<CommandShortcuts>();
}

/// sway binds the hotkey for the session: the advice is the line to keep.
ShortcutAdvice swayAdvice() {
    // Stands in for sway: the request for its configuration gets an empty one, so no existing line
    // mentions the command, and any other message is answered with success, so the binding is
    // accepted.
    return adviceOf<SwayShortcuts>(
        SwayRequest([](SwayMessage type, std::string_view) -> std::optional<std::string> {
            return type == SwayMessage::getConfig ? R"({"config": ""})" : R"([{"success": true}])";
        }));
}

/// GNOME with no custom shortcut yet: the advice offers the button.
ShortcutAdvice gnomeAdvice() {
    // The first callback reads settings. "@as []" is how GVariant text writes an empty list of
    // strings, as a bare [] would not give its type; any other key reads as an empty string. The
    // second callback returns false throughout, and the button must be offered all the same.
    return adviceOf<GnomeShortcuts>(
        GSettingsAccess{[](const std::string&, const std::string& path,
                           const std::string& key) -> std::optional<std::string> {
                            return path.empty() && key == "custom-keybindings" ? "@as []" : "''";
                        },
                        [](const std::string&, const std::string&, const std::string&,
                           const std::string&) { return false; }});
}

TEST(AdviceTranslations, EachDesktopsAdviceSpeaksTheUsersLanguageWithItsCombinationAndCommand) {
    struct Case {
        QStringList languages;
        std::string command;  // the beginning of each text
        std::string sway;
        std::string gnome;
        std::string gnomeButton;
    };
    // Whole texts are not compared, just their beginnings, so later sentences can change without
    // touching this table. The button's label is the exception and must match in full.
    const Case cases[] = {
        {{"de"},
         "Diese Arbeitsumgebung lässt kein Programm ein Tastenkürzel belegen",
         "Für diese Sitzung belegt.",
         "GNOME lässt kein Programm ein Tastenkürzel belegen",
         "Zu den Tastenkürzeln von GNOME hinzufügen"},
        {{"fr"},
         "Ce bureau ne permet à aucun programme de définir un raccourci clavier",
         "Défini pour cette session.",
         "GNOME ne permet à aucun programme de définir un raccourci clavier",
         "Ajouter aux raccourcis clavier de GNOME"},
        {{"es"},
         "Este escritorio no deja que ningún programa asigne un atajo de teclado",
         "Asignado para esta sesión.",
         "GNOME no deja que ningún programa asigne un atajo de teclado",
         "Añadir a los atajos de teclado de GNOME"},
        {{"ja"},  // no catalogue: English
         "This desktop lets no program bind a hotkey",
         "Bound for this session.",
         "GNOME lets no program bind a hotkey",
         "Add to GNOME's keyboard shortcuts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        // Kept in a local until the end of the round, because the advice below is put together
        // while these translators are in place.
        const auto translators = installTranslations(QUILLMARK_TRANSLATIONS_DIR, c.languages);
        // Applies to Japanese as well, although its texts stay English, so an empty result points
        // to the directory and not to the language.
        ASSERT_FALSE(translators.empty()) << "no catalogues in " << QUILLMARK_TRANSLATIONS_DIR;

        const ShortcutAdvice bindIt = commandAdvice();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix without scanning the text.
        EXPECT_EQ(bindIt.text.rfind(c.command, 0), 0U) << bindIt.text;
        EXPECT_NE(bindIt.text.find("Super+Shift+R"), std::string::npos) << bindIt.text;
        EXPECT_NE(bindIt.text.find(command), std::string::npos) << bindIt.text;

        const std::string sway = swayAdvice().text;
        EXPECT_EQ(sway.rfind(c.sway, 0), 0U) << sway;
        EXPECT_NE(sway.find("~/.config/sway/config"), std::string::npos) << sway;
        // The same hotkey in sway's own spelling: Super is Mod4 and the letter is lower case. It
        // must appear as one complete line that can be pasted, untranslated. GNOME's advice below
        // spells it <Super><Shift>r.
        EXPECT_NE(sway.find("bindsym --no-repeat Mod4+Shift+r exec /usr/bin/quillmark --trigger"),
                  std::string::npos)
            << sway;

        const ShortcutAdvice gnome = gnomeAdvice();
        EXPECT_EQ(gnome.text.rfind(c.gnome, 0), 0U) << gnome.text;
        EXPECT_NE(gnome.text.find("<Super><Shift>r"), std::string::npos) << gnome.text;
        EXPECT_NE(gnome.text.find(command), std::string::npos) << gnome.text;
        EXPECT_EQ(gnome.actionLabel, c.gnomeButton);
    }
}

}  // namespace
}  // namespace quillmark
