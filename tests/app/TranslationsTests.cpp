// The catalogues as the programs install them: English plural forms, every language's plural
// forms, the German texts of the tray menu, the panel's tooltips, the settings and the tour, and
// the documents' notices in every language.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/TrayMenu.hpp"
#include "engine/TextMeasurer.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/qt/Translations.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/ReaderButton.hpp"
#include "shell/ReaderTexts.hpp"
#include "tests/support/MemoryDesktop.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

/// The texts the widgets of `window` show: labels, buttons, group titles, tooltips.
std::vector<std::string> textsOf(const QWidget& window) {
    std::vector<std::string> texts;
    // findChildren goes through the whole tree below the window but leaves out the window itself,
    // so its own tooltip is not collected. A widget can add two entries, its text and its tooltip.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts.push_back(label->text().toStdString());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts.push_back(button->text().toStdString());
        }
        if (!widget->toolTip().isEmpty()) {
            texts.push_back(widget->toolTip().toStdString());
        }
    }
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Translations, EveryLanguageHasItsPluralFormsAndEnglishItsOwn) {
    struct Case {
        QStringList languages;
        std::string one;
        std::string two;
        std::string zero;
    };
    // One word in 1.0 second is 60 a minute and two are 120, hence the figures. Each expected text
    // is a beginning, so a row can stop at the plural form it is about, such as French "0 mot"
    // beside "2 mots". Regions fall back to their language, de-DE to German, and en-GB takes
    // English although German follows it.
    const Case cases[] = {
        {{},
         "1 word · 0:01 · 60 effective wpm",
         "2 words · 0:01 · 120 effective wpm",
         "0 words · 0:01 · 0 effective wpm"},
        {{"en-GB", "de"}, "1 word · 0:01 · 60 effective wpm", "2 words", "0 words"},
        {{"de-DE"},
         "1 Wort · 0:01 · 60 effektive WpM",
         "2 Wörter · 0:01 · 120 effektive WpM",
         "0 Wörter"},
        {{"fr"}, "1 mot · 0:01 · 60 mots/min effectifs", "2 mots", "0 mot"},
        {{"es-MX", "fr"}, "1 palabra · 0:01 · 60 ppm efectivas", "2 palabras", "0 palabras"},
        {{"ja", "es"}, "1 palabra", "2 palabras", "0 palabras"},  // the first with a catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString());
        // The result is kept until the end of the pass, so that the translations are in place
        // while summaryText is asked. The assertion names the folder when no catalogue was found.
        const auto translators = installTranslations(QUILLMARK_TRANSLATIONS_DIR, c.languages);
        ASSERT_FALSE(translators.empty()) << "no catalogues in " << QUILLMARK_TRANSLATIONS_DIR;
        // rfind from position 0 can match at the start alone, so a result of 0 means the text
        // begins with the expected one.
        EXPECT_EQ(summaryText(1, 1.0).rfind(c.one, 0), 0U) << summaryText(1, 1.0);
        EXPECT_EQ(summaryText(2, 1.0).rfind(c.two, 0), 0U) << summaryText(2, 1.0);
        EXPECT_EQ(summaryText(0, 1.0).rfind(c.zero, 0), 0U) << summaryText(0, 1.0);
    }
}

TEST(Translations, InGermanTheMenuThePanelTheSettingsAndTheTourSpeakGerman) {
    // Installed before the widgets are built, since a text is looked up when a widget is given it
    // and labels made earlier could stay English.
    const auto translators = installTranslations(QUILLMARK_TRANSLATIONS_DIR, {"de"});
    VirtualScheduler scheduler;
    FixedWidthTextMeasurer measurer{7};
    MemoryDesktop desktop{scheduler, measurer};
    AppController& controller = desktop.controller();

    const auto menu = buildTrayMenu(controller, [] {});
    std::vector<std::string> items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            items.push_back(action->text().toStdString());
        }
    }
    // Compares the whole list, so a missing, added or moved entry fails; separators were left out
    // above because they carry no text.
    EXPECT_EQ(items, (std::vector<std::string>{
                         "Auswahl lesen", "Zwischenablage lesen", "Datei lesen …",
                         "Zuletzt gelesen", "So funktioniert Quillmark …", "Einstellungen …",
                         "Nach Aktualisierungen suchen …", "Quillmark beenden"}));

    controller.openReader("Ein kurzer Text zum Lesen, damit das Lesefenster aufgeht.");
    ASSERT_NE(controller.panel(), nullptr);
    const auto panel = textsOf(*controller.panel());
    for (const char* tooltip : {"Vorheriger Satz (←)", "Pause / Wiedergabe (Leertaste)",
                                "Nächster Satz (→)", "Langsamer (↓)", "Schneller (↑)"}) {
        EXPECT_TRUE(contains(panel, tooltip)) << tooltip;
    }
    controller.closeReader(false);

    controller.showSettings();
    const QWidget& settings = *controller.settings().window();
    EXPECT_EQ(settings.windowTitle().toStdString(), "Quillmark-Einstellungen");
    const auto form = textsOf(settings);
    // The shortcut's key names stay as they are in German too, so Super+Shift+R is expected among
    // the translated labels.
    for (const char* text : {"Geschwindigkeit", "Wörter auf einmal", "Intelligente Pausen",
                             "Quillmark bei der Anmeldung öffnen", "Super+Shift+R"}) {
        EXPECT_TRUE(contains(form, text)) << text;
    }
    controller.settings().window()->hide();

    controller.showTour();
    const auto tour = textsOf(*controller.tour().window());
    EXPECT_TRUE(contains(tour, "1. Text irgendwo markieren"));
    EXPECT_TRUE(contains(tour, "Weiter"));
    controller.tour().close(false);
    // Objects given to deleteLater go when an event loop delivers the deletion, and none runs
    // here; delivering it now lets them go while the desktop, measurer and scheduler still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Translations, TheDocumentsNoticesSpeakTheUsersLanguage) {
    const TemporaryFolder folder("quillmark-translations");
    const std::string latin1 = (folder.root() / "latin1.txt").string();
    // E9 and E8 are Latin-1 letters that aren't valid UTF-8 where they stand, so the document
    // opens with replacement characters and a notice. The temporary stream closes the file before
    // it is opened for reading.
    std::ofstream(latin1, std::ios::binary) << "Un caf\xE9 tr\xE8s chaud pour mon ami.";
    const std::string locked = QUILLMARK_DOCUMENT_FIXTURES "/locked.pdf";
    struct Case {
        QStringList languages;
        std::string path;
        std::string notice;
    };
    // Japanese has no catalogue, so its notice is the English source text.
    const Case cases[] = {
        {{"de"}, locked, "Dieses PDF ist mit einem Passwort gesperrt"},
        {{"fr"}, locked, "Ce PDF est verrouillé par un mot de passe"},
        {{"es"}, locked, "Este PDF está bloqueado con una contraseña"},
        {{"ja"}, locked, "This PDF is locked with a password"},
        // A document read all the same, its notice beside the reader; the key has U+FFFD.
        {{"de"},
         latin1,
         "Diese Datei ist kein UTF-8-Text; Zeichen, die sich nicht lesen ließen, erscheinen als "
         "\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages.join(u',').toStdString() + " " + c.path);
        const auto translators = installTranslations(QUILLMARK_TRANSLATIONS_DIR, c.languages);
        VirtualScheduler scheduler;
        FixedWidthTextMeasurer measurer{7};
        MemoryDesktop desktop{scheduler, measurer};
        desktop.controller().openDocumentFile(c.path);
        // The document is read on a build thread and handed over through the event loop.
        QElapsedTimer clock;
        clock.start();
        // Waits in real time, as the virtual scheduler doesn't drive the build thread. After 10
        // seconds the loop gives up, so that a stuck build leads to the checks below rather than
        // an endless wait.
        while (desktop.controller().building() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_NE(currentNotice(), nullptr);
        EXPECT_EQ(currentNotice()->message().toStdString(), c.notice);
        desktop.controller().closeReader(false);
        // currentNotice() is not asked through one desktop, so a notice left by this case could be
        // met by the next. Virtual time and deferred deletions are run off while the case's
        // objects still exist.
        scheduler.advanceBy(std::chrono::seconds(10));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace quillmark
