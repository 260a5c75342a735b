#pragma once

// The one application object: the reading flow from a request to an open reader and back, the
// reading hotkey, and the owner of the tour, the settings window and the updater.

#include <QLoggingCategory>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/InstanceRequest.hpp"
#include "app/ReadingBuilds.hpp"
#include "app/SelectionCapture.hpp"
#include "app/Updater.hpp"
#include "engine/Player.hpp"
#include "platform/Platform.hpp"
#include "reader/ReaderPanel.hpp"
#include "reader/ReaderStyle.hpp"
#include "settings/SettingsWindowController.hpp"
#include "shell/Activation.hpp"
#include "shell/DocumentBuild.hpp"
#include "shell/Preferences.hpp"
#include "tour/TourWindowController.hpp"

namespace quillmark {

/// A notice of the reading flow: its text and how many seconds it stays.
struct Notice {
    std::string_view message;
    double seconds;
};

// The messages are marked for the translation catalogues and translated as they are shown.
inline constexpr Notice selectSomeTextNotice{QT_TRANSLATE_NOOP("Notice", "Select some text first"),
                                             2};
/// Where the selection cannot be read, what can be done instead.
inline constexpr Notice accessibilityNotice{
    QT_TRANSLATE_NOOP("Notice",
                      "Quillmark cannot read the selection on this desktop. Copy the text and "
                      "choose “Read clipboard” in Quillmark’s menu."),
    6};
/// "Check for updates…" in a build without an update feed: a distribution's package, or a build
/// from source.
inline constexpr Notice packageUpdatesNotice{
    QT_TRANSLATE_NOOP("Notice", "Updates to Quillmark come with your package manager"), 4};
inline constexpr Notice clipboardEmptyNotice{
    QT_TRANSLATE_NOOP("Notice", "Clipboard has no text to read"), 2};
inline constexpr Notice tooLongNotice{QT_TRANSLATE_NOOP("Notice", "This text is too long to read"),
                                      2};
inline constexpr Notice fileCannotOpenNotice{
    QT_TRANSLATE_NOOP("Notice", "This file cannot be opened"), 2};

/// How long a panel shown to read the selection or the clipboard with the focus waits for it
/// before it reads all the same.
inline constexpr std::chrono::milliseconds focusBound{1500};

/// The tag of the reading flow's notices where they go to the desktop's notifications (on
/// Wayland, where a bubble of ours would take the focus): each replaces the one before.
inline constexpr std::string_view noticeTag = "notice";
/// The tag of the notification that the hotkey is taken.
inline constexpr std::string_view hotkeyTakenTag = "hotkey";

/// Created once at launch and kept until the process ends. Every action it hands to a panel, a
/// view, a window, the hotkey or a task holds it weakly and does nothing once it is gone, so it
/// can be destroyed at any moment, a capture under way included. The services of `platform`
/// must outlive it. Main thread only.
class AppController {
  public:
    /// Builds the tour and settings controllers (no windows yet) and the updater, registers the
    /// preference defaults and the reading hotkey, and on the first launch schedules the tour.
    /// `contextMeasurer` measures the reader's context line (`contextFont`); it and the
    /// services of `platform` must outlive the controller.
    AppController(Platform platform, const TextMeasurer& contextMeasurer);
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;
    ~AppController();

    /// Closes the reader when it is on screen; otherwise, unless a capture is already running,
    /// captures the selection of the application in front and reads it. Where the selection
    /// reaches us only through the focus and the capture finds nothing, the panel opens first,
    /// empty, and reads it once it has the focus; nothing to read then ends in a notice in the
    /// panel, which closes after it.
    void readSelection();
    /// Reads the clipboard's text, replacing a reading on screen. Where the clipboard reaches us
    /// only through the focus and finds nothing without it, the panel opens first, empty, and
    /// reads it once it has the focus.
    void readClipboard();
    /// "Read file…": asks for a file and reads it.
    void readFile();
    /// Reads the document at `path` (an absolute path to a regular file), replacing a reading on
    /// screen once its opening is extracted, off this thread; the rest follows behind it. A
    /// file that cannot be read ends in a notice that says why, and the reading on screen
    /// stays.
    void openDocumentFile(const std::string& path);
    /// The files read most recently, the latest first, at most ten.
    std::vector<std::string> recentFiles() const;
    /// Shows `text` (trimmed) in a new reader panel and plays it. A long reading opened again
    /// is offered to resume where it stopped.
    void openReader(std::string text);
    /// Ends the reading on screen, handing the focus back when `reactivatePrevious`.
    void closeReader(bool reactivatePrevious);
    /// A key pressed in the reader panel; true when it was a reader key.
    bool handleKey(const KeyDown& event);

    /// Marks the tour as seen, then shows it with its try-it button bound to `readClipboard`.
    void showTour();
    /// Shows the settings window, its tour request bound to `showTour`.
    void showSettings();
    /// "Check for updates…".
    void checkForUpdates();

    /// Carries out a request of a later `quillmark` (`show-settings`, `read-selection`, which
    /// `quillmark --trigger` sends, `read-file` with the absolute path `quillmark FILE` gives);
    /// an unknown verb, an argument to a verb that takes none, or a file that cannot be opened
    /// gets an error (the file's also shown as a notice).
    InstanceReply answer(const InstanceRequest& request);

    const QLoggingCategory& log() const { return log_; }
    ReaderPanel* panel() const { return panel_.get(); }
    Player* player() const { return player_.get(); }
    const std::optional<RunningApplication>& previousApp() const { return previousApp_; }
    bool reading() const { return reading_; }
    /// Whether a reading or a document is still being built, the one on screen or one dropped
    /// before it was done.
    bool building() const { return builds_.busy(); }
    TourWindowController& tour() { return tour_; }
    SettingsWindowController& settings() { return settings_; }

  private:
    /// What callbacks hold: it expires with the controller.
    using WeakSelf = std::weak_ptr<AppController*>;

    /// The controller `self` points at while it exists, else null.
    static AppController* alive(const WeakSelf& self);
    WeakSelf weakSelf() const { return self_; }
    /// An action that runs `action` on this controller while it exists, and nothing after.
    std::function<void()> weakly(void (AppController::*action)()) const;

    void captureSelection(const std::string& applicationName);
    void finishCapture(const std::string& applicationName, FetchedText text);
    /// What `readClipboard` does with the clipboard's contents.
    void readClipboardText(const FetchedText& contents);
    /// Where the selection or the clipboard reaches us only through a window of ours with the
    /// focus: shows the panel's empty body and reads once it has the focus (or after
    /// `focusBound` all the same).
    enum class FocusedRead { selection, clipboard };
    void readOnceFocused(FocusedRead read, const std::string& applicationName);
    void finishFocusedRead(FocusedRead read, const std::string& applicationName);
    /// A panel that waits for the focus to read: no reading in it yet.
    bool panelWaits() const { return panel_ != nullptr && player_ == nullptr; }
    /// Shows `notice`; a panel that waits shows it and closes after the notice's time.
    void showNoticeOrEndWait(const Notice& notice);
    /// A reader panel holding `content`, its keys, drops and settings shortcut bound here.
    std::unique_ptr<ReaderPanel> makePanel(std::unique_ptr<QWidget> content);
    /// Shows `panel` on the pointer's screen and gives it the focus.
    void showPanel(ReaderPanel& panel);
    void showNotice(const Notice& notice);
    /// The panel's colours as stored, "follow the desktop" asking the desktop's colour scheme
    /// (else the toolkit's palette).
    ReaderLook storedLook();
    /// Tells the user, through a desktop notification that opens the settings, when another
    /// program holds the reading hotkey: at start, and each time another held one is set.
    void notifyIfHotkeyTaken();
    void readDropped(const Dropped& dropped);
    /// A document being opened, as its steps come back: the values its readings are built with,
    /// whether its panel is up and whether its notice was shown.
    struct DocumentOpening {
        ReadingPreferences preferences;
        bool opened = false;
        bool noticeShown = false;
    };
    void takeDocumentStep(DocumentStep step, DocumentOpening& opening);
    /// Opens the panel on a document's first reading (its opening, or the whole), in place of
    /// the reading on screen, with the offer to resume where it stopped.
    void showDocument(Reading reading, DocumentStep& step, DocumentOpening& opening);
    /// Says why a document file cannot be read, in the log and a notice.
    void reportFileFault(FileFault fault);
    /// Shows `player` in a new reader panel in place of the reading on screen, and plays it;
    /// `identity` is the reading's, when it is known already.
    void showReading(std::unique_ptr<Player> player, std::optional<ReadingIdentity> identity);
    /// Keeps where the reading on screen stands, before it closes or is replaced.
    void keepReadingPosition();
    /// The log line of a selection being read, written once its reading counts the words.
    struct SelectionLine {
        std::string head;  ///< up to the word count
        std::string tail;  ///< after " words"

        std::string with(std::int64_t words) const {
            return head + std::to_string(words) + " words" + tail;
        }
    };
    /// What `openReader` does; a selection's `line` is written with the words that its reading's
    /// build counts, even when the reading is dropped before it is done.
    void openReading(std::string text, std::optional<SelectionLine> line);
    /// The identity of the reading on screen, worked out while it is built: kept for its
    /// position, and offered to resume where it stopped.
    void takeIdentity(ReadingIdentity identity);
    /// Before a reading replaces the one on screen, or opens afresh: the reading on screen is
    /// closed, else the application in front is remembered for the focus to go back to.
    void prepareForReading();
    /// Drops the reading's panel and player once the event under way is done, since a key of
    /// the panel may be what ends it.
    static void retire(std::unique_ptr<ReaderPanel> panel, std::unique_ptr<Player> player);

    Platform platform_;
    const TextMeasurer& contextMeasurer_;
    std::shared_ptr<AppController*> self_;

    const QLoggingCategory& log_;
    std::unique_ptr<ReaderPanel> panel_;
    std::unique_ptr<Player> player_;
    std::optional<ReadingIdentity> identity_;  ///< of the reading in `player_`
    std::optional<RunningApplication> previousApp_;
    bool reading_ = false;
    Activation activation_;
    SelectionCapture capture_;
    TourWindowController tour_;
    SettingsWindowController settings_;
    Updater updater_;
    ReadingBuilds builds_;
    Build screenBuild_;    ///< of the reading on screen, while it is built
    Build documentBuild_;  ///< of a document being opened, until its panel is up

    /// The hotkey last said to be held by another program; none while it works.
    std::optional<Shortcut> takenHotkey_;
    DefaultsObservation hotkeyObservation_;

    Timer captureTask_;
    Timer firstRunTour_;
    Timer focusedRead_;  ///< the waiting panel's bound, then its closing after a notice
};

}  // namespace quillmark
