/*
 * Runs the reading flow: text from a selection, the clipboard, a drop or a document file goes into
 * a player shown in a panel, and closing it can hand the focus back to the earlier application.
 * Plain text passes through `openReading`, which shows a lead-in and completes the player from a
 * build; a document arrives in steps through `takeDocumentStep`; both paths meet in `showReading`.
 * `panel_` and `player_` together carry the state: both set is a reading, a panel alone is a wait
 * for the focus. Callbacks reach the controller through a weak pointer. A reading's position must
 * be kept before its player is given up, and a panel must go before the player its view refers to.
 */
#include "app/AppController.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <future>
#include <utility>

#include "app/ControllerLog.hpp"
#include "app/FirstPaint.hpp"
#include "documents/Document.hpp"
#include "engine/ReaderKeyAction.hpp"
#include "platform/DocumentFile.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/PanelBody.hpp"
#include "reader/ReaderView.hpp"
#include "shell/NoticeTexts.hpp"
#include "shell/Preferences.hpp"
#include "shell/ReadingPositions.hpp"
#include "widgets/ScreenPlacement.hpp"
#include "widgets/TitledWindow.hpp"

namespace quillmark {
namespace {

/// A reading's panel and player, kept together until Qt deletes them: the panel (with the view
/// that observes the player) goes first.
class RetiredReading final : public QObject {
  public:
    RetiredReading(std::unique_ptr<ReaderPanel> panel, std::unique_ptr<Player> player)
        : player_(std::move(player)), panel_(std::move(panel)) {}

  private:
    // Members are destroyed in reverse order of declaration, so the player stands first here to be
    // destroyed last. Swapping the two would leave the view with a reference to a dead player.
    std::unique_ptr<Player> player_;
    std::unique_ptr<ReaderPanel> panel_;
};

/// How long a reading's build waits for its panel's first paint before it starts all the same.
constexpr std::chrono::milliseconds firstPaintBound{50};

/// Why a file is not read, for the log and for `quillmark FILE`, which says it in the user's
/// language (so marked for the catalogues).
const char* faultText(FileFault fault) {
    // Gives the untranslated source text. The switch has no default, so the return after it serves
    // only a value outside the enumerators.
    switch (fault) {
        case FileFault::notAbsolute:
            return QT_TRANSLATE_NOOP("quillmark", "not an absolute path");
        case FileFault::cannotOpen:
            return QT_TRANSLATE_NOOP("quillmark", "cannot be opened");
        case FileFault::notRegular:
            return QT_TRANSLATE_NOOP("quillmark", "not a regular file");
        case FileFault::tooLarge:
            return QT_TRANSLATE_NOOP("quillmark", "too large");
        case FileFault::cannotRead:
            return QT_TRANSLATE_NOOP("quillmark", "cannot be read");
    }
    return "";
}

}  // namespace

// Members are built in the order the header declares them, whatever the order here. `self_` has to
// come before `tour_`, whose argument already calls `weakly`, and `activation_` before the
// controllers that are given it.
AppController::AppController(Platform platform, const TextMeasurer& contextMeasurer)
    : platform_(platform),
      contextMeasurer_(contextMeasurer),
      self_(std::make_shared<AppController*>(this)),
      log_(controllerLog()),
      activation_(platform_.workspace, platform_.application),
      capture_(platform_.accessibility, platform_.pasteboard, platform_.keySynthesizer,
               platform_.workspace, platform_.scheduler),
      tour_(activation_, platform_.application, platform_.shortcuts,
            weakly(&AppController::showSettings)),
      settings_(platform_.defaults, platform_.shortcuts, platform_.loginItem, activation_,
                platform_.application),
      updater_(platform_.updateChecker) {
    // Comes before the first preference is read in this body, so that `hasSeenTourKey` is looked
    // up with the defaults in place.
    registerPreferenceDefaults(platform_.defaults);
    platform_.shortcuts.registerShortcut(std::string(readShortcutName), readShortcutDefault,
                                         weakly(&AppController::readSelection));
    hotkeyObservation_ = platform_.shortcuts.observe(std::string(readShortcutName),
                                                     weakly(&AppController::notifyIfHotkeyTaken));
    // Checks the state at start directly, instead of counting on the observation to report a
    // hotkey that was already taken.
    notifyIfHotkeyTaken();
    // The zero delay leaves the tour to the scheduler, so that it opens after the constructor has
    // returned. The flag is set in `showTour`, not here.
    if (!platform_.defaults.boolean(hasSeenTourKey)) {
        firstRunTour_ = platform_.scheduler.after(std::chrono::milliseconds{0},
                                                  weakly(&AppController::showTour));
    }
}

AppController::~AppController() {
    keepReadingPosition();  // quitting in the middle of a reading
    screenBuild_.cancel();
    documentBuild_.cancel();
    // From here on each callback that goes through `alive` finds nothing and returns. This comes
    // after the position is kept and before the members are taken down, so that no late callback
    // meets a half-destroyed controller.
    self_.reset();
    panel_.reset();  // a build that waits for its panel's first paint goes on at once
    player_.reset();
    builds_.finish();  // a selection's log line may still wait for its words
}

std::function<void()> AppController::weakly(void (AppController::*action)()) const {
    // The weak pointer is locked when the action runs, not when it is made, so an action can be
    // handed out early and outlive the controller.
    return [self = weakSelf(), action] {
        if (AppController* controller = alive(self)) {
            (controller->*action)();
        }
    };
}

AppController* AppController::alive(const WeakSelf& self) {
    // The shared pointer owns only a slot that holds the controller's address, so locking it does
    // not prolong the controller's life. The result is good only on the thread that destroys the
    // controller, and only until something there does so.
    const auto pointer = self.lock();
    return pointer ? *pointer : nullptr;
}

void AppController::readSelection() {
    // This makes the hotkey a toggle. A panel still waiting for the focus is visible too, so a
    // second press ends the wait as well.
    if (panel_ && panel_->isVisible()) {
        closeReader(true);
        return;
    }
    if (reading_) {
        return;
    }
    // Stays set from here until `finishCapture`, which clears it on each of its paths. A path
    // added there that forgets to would block every later capture.
    reading_ = true;
    // Asked before any panel of ours is up, while the application that holds the selection is
    // still the one in front.
    previousApp_ = activation_.frontmostOtherApplication();
    std::string applicationName =
        previousApp_ && !previousApp_->localizedName.empty() ? previousApp_->localizedName : "?";
    // The capture starts from the scheduler, after the hotkey's callback has returned. The name is
    // moved into the task because only the log line needs it.
    captureTask_ = platform_.scheduler.after(
        std::chrono::milliseconds{0}, [self = weakSelf(), name = std::move(applicationName)] {
            if (AppController* controller = alive(self)) {
                controller->captureSelection(name);
            }
        });
}

void AppController::captureSelection(const std::string& applicationName) {
    capture_.captureSelectedText([self = weakSelf(), applicationName](FetchedText text) {
        if (AppController* controller = alive(self)) {
            controller->finishCapture(applicationName, std::move(text));
        }
    });
}

void AppController::finishCapture(const std::string& applicationName, FetchedText text) {
    // Can run twice for one request: first with what the plain capture found, then from
    // `finishFocusedRead`. In the second pass the panel waits, so an empty result goes on to a
    // notice instead of opening another panel. A text that is too large was found, so it needs no
    // second try.
    if (!text.text && !text.tooLarge && platform_.focusedText != nullptr && !panelWaits()) {
        reading_ = false;  // the waiting panel is the flow's state from here on
        readOnceFocused(FocusedRead::selection, applicationName);
        return;
    }
    std::string head = "selection from " + applicationName + ": ";
    std::string tail = " via " + std::string(logWord(capture_.lastCaptureMethod()));
    // With the head, this gives a line such as "selection from Editor: 120 words via" followed by
    // the capture's method, and its reason in brackets when there is one.
    if (const std::string& why = capture_.lastCaptureWhy(); !why.empty()) {
        tail += " (" + why + ")";
    }
    if (text.text && !text.tooLarge) {
        // The capture counted the words only up to the minimum; the reading's build counts them
        // all, off this thread, and the line waits for it.
        openReading(std::move(*text.text), SelectionLine{std::move(head), std::move(tail)});
        reading_ = false;
        return;
    }
    // No build follows on this path, so the line is written at once with the capture's own count,
    // for instance "1 words", or "too large" in its place.
    const std::string size =
        text.tooLarge ? "too large" : std::to_string(capture_.lastCaptureWords()) + " words";
    std::string line = head;
    line.append(size).append(tail);
    qCInfo(log_, "%s", line.c_str());
    if (text.tooLarge) {
        // A waiting panel means the selection was also tried with the focus, so an empty result is
        // put down to nothing being selected. The accessibility notice is left for the case
        // without a waiting panel, and so needs no wait to end.
        showNoticeOrEndWait(tooLongNotice);
    } else if (platform_.accessibility.isTrusted() || panelWaits()) {
        showNoticeOrEndWait(selectSomeTextNotice);
    } else {
        showNotice(accessibilityNotice);
    }
    reading_ = false;
}

void AppController::readClipboard() {
    const FetchedText contents = platform_.pasteboard.string();
    // The plain read is tried first, and the panel opens only when it gave nothing and there is a
    // way to read with the focus. Contents that are too large go straight to their notice.
    if (!contents.text && !contents.tooLarge && platform_.focusedText != nullptr) {
        readOnceFocused(FocusedRead::clipboard, {});
        return;
    }
    readClipboardText(contents);
}

void AppController::readClipboardText(const FetchedText& contents) {
    if (contents.tooLarge) {
        showNoticeOrEndWait(tooLongNotice);
        return;
    }
    std::string text = contents.text ? readableText(*contents.text) : std::string();
    // Both checks come before `prepareForReading`, so a clipboard with too little text leaves a
    // reading on screen untouched.
    if (!contents.text || countWords(text, minimumWords) < minimumWords) {
        showNoticeOrEndWait(clipboardEmptyNotice);
        return;
    }
    prepareForReading();
    openReader(std::move(text));
}

void AppController::readOnceFocused(FocusedRead read, const std::string& applicationName) {
    // The clipboard route has not yet closed the old reading or remembered the application in
    // front. The selection route did the latter in `readSelection`, before this panel could take
    // the focus.
    if (read == FocusedRead::clipboard) {
        prepareForReading();
    }
    // The player it belonged to is about to be retired, and the waiting panel has no reading yet.
    identity_.reset();
    auto panel = makePanel(std::make_unique<PanelBody>(storedLook()));
    showPanel(*panel);
    // The new panel is on screen before the old one goes. Moving `player_` out leaves it null
    // beside a set `panel_`, which is exactly what `panelWaits` tests.
    retire(std::exchange(panel_, std::move(panel)), std::move(player_));
    const auto finish = [self = weakSelf(), read, applicationName] {
        if (AppController* controller = alive(self)) {
            controller->finishFocusedRead(read, applicationName);
        }
    };
    // The timer and the panel's activation lead to the same call. Whichever comes first disarms
    // both, so the text is read once.
    focusedRead_ = platform_.scheduler.after(focusBound, finish);
    panel_->setOnActivated(finish);
}

void AppController::finishFocusedRead(FocusedRead read, const std::string& applicationName) {
    focusedRead_.cancel();
    panel_->setOnActivated({});
    // `focusedText` is dereferenced without a check, because both callers of `readOnceFocused`
    // open the waiting panel only when it is not null.
    if (read == FocusedRead::clipboard) {
        readClipboardText(platform_.focusedText->clipboard());
    } else {
        finishCapture(applicationName, capture_.captureFocusedSelection(*platform_.focusedText));
    }
}

void AppController::showNoticeOrEndWait(const Notice& notice) {
    showNotice(notice);
    if (panelWaits()) {
        // Reuses the timer that bounded the wait, which has done its work by now. `showReading`
        // and `closeReader` cancel it, so a reading that arrives meanwhile is not closed by an old
        // notice.
        focusedRead_ =
            platform_.scheduler.after(noticeDuration(notice.seconds), [self = weakSelf()] {
                if (AppController* controller = alive(self)) {
                    controller->closeReader(true);
                }
            });
    }
}

void AppController::prepareForReading() {
    if (panelWaits()) {
        return;  // the reading takes the waiting panel's place
    }
    // Closing without handing back the focus leaves `previousApp_` as it was. With a reading A
    // replaced by B, closing B then returns to the application that was in front before A.
    if (panel_ && panel_->isVisible()) {
        closeReader(false);
    } else {
        previousApp_ = activation_.frontmostOtherApplication();
    }
}

void AppController::readFile() {
    const QString filter =
        QCoreApplication::translate("Menu", "Documents") +
        QStringLiteral(" (*.txt *.text *.md *.markdown *.html *.htm *.xhtml *.epub *.pdf);;") +
        QCoreApplication::translate("Menu", "All files") + QStringLiteral(" (*)");
    const QString path = QFileDialog::getOpenFileName(
        nullptr, QCoreApplication::translate("Menu", "Read file"), QDir::homePath(), filter);
    // The path is empty when the dialog is cancelled.
    if (!path.isEmpty()) {
        openDocumentFile(path.toStdString());
    }
}

void AppController::openDocumentFile(const std::string& path) {
    // The file is read, extracted and built on a thread of its own, so that the GUI thread
    // stays free for a book of any size. The reading on screen stays until the document's
    // opening is there, so that a file that cannot be read leaves it be.
    auto opening = std::make_shared<DocumentOpening>(
        DocumentOpening{readReadingPreferences(platform_.defaults)});
    // The build takes its own copy of the preferences. The flags in `opening` are touched only in
    // the delivered callbacks, so they need no lock.
    documentBuild_ = builds_.run([self = weakSelf(), opening, path,
                                  preferences = opening->preferences](const BuildLink& link) {
        buildDocument(
            path, preferences,
            [&link, self, opening](DocumentStep step) {
                // The shared pointer lets the callback be copied while the step itself is moved
                // out just once, on delivery.
                auto shared = std::make_shared<DocumentStep>(std::move(step));
                link.deliver([self, opening, shared] {
                    if (AppController* controller = alive(self)) {
                        controller->takeDocumentStep(std::move(*shared), *opening);
                    }
                });
            },
            [&link] { return !link.wanted(); });
    });
}

void AppController::showDocument(Reading reading, DocumentStep& step, DocumentOpening& opening) {
    // Tested before anything on screen is touched, so a document without text leaves the current
    // reading open.
    if (reading.frames.empty()) {
        documentBuild_.cancel();
        showNotice({noTextMessage, 2});
        return;
    }
    // The build goes on for the reading on screen, for the rest of the document.
    Build build = std::move(documentBuild_);
    // This may go through `closeReader`, which cancels `documentBuild_`. Holding the build in a
    // local until the new reading is shown keeps that from stopping it.
    prepareForReading();
    // After a visible panel was closed just above, `player_` is null and this does nothing. It
    // matters for a player whose panel is not visible.
    keepReadingPosition();
    screenBuild_.cancel();
    if (player_) {
        player_->pause();
    }
    std::unique_ptr<Player> player = makeAwaitingPlayer({}, opening.preferences, platform_.defaults,
                                                        platform_.scheduler, contextMeasurer_);
    offerStoredPosition(*player, platform_.positions, step.identity);
    // The share is how much of the document this reading covers: 0.2 is an opening that a later
    // step completes, 1.0 the whole, after which no more text is awaited.
    if (step.share < 1.0) {
        player->completeOpening(std::move(reading), step.share);
    } else {
        player->complete(std::move(reading));
    }
    opening.opened = true;
    showReading(std::move(player), std::move(step.identity));
    // Now that the reading is on screen, closing or replacing it cancels the rest of its build
    // through `screenBuild_`.
    screenBuild_ = std::move(build);
}

void AppController::reportFileFault(FileFault fault) {
    qCInfo(log_, "document not read: %s", faultText(fault));
    // The log has the exact fault, while the notice tells only a file that is too large from one
    // that cannot be opened.
    showNotice(fault == FileFault::tooLarge ? Notice{tooLargeMessage, 2} : fileCannotOpenNotice);
}

void AppController::takeDocumentStep(DocumentStep step, DocumentOpening& opening) {
    // The outcome holds one of three things. Both failures return early, so a `Reading` is what
    // remains for `std::get` below.
    if (const auto* fault = std::get_if<FileFault>(&step.outcome)) {
        reportFileFault(*fault);
        return;
    }
    if (const auto* error = std::get_if<DocumentError>(&step.outcome)) {
        qCInfo(log_, "document not read: %s", error->message.c_str());
        if (opening.opened) {
            closeReader(true);  // its opening is on screen, and the rest cannot be read
        }
        showNotice({error->message, 2});
        return;
    }
    Reading& reading = std::get<Reading>(step.outcome);
    // Written for the whole document only, since an opening's word count would be too low.
    if (step.share >= 1.0) {
        qCInfo(log_, "document: %lld words in %zu sections",
               static_cast<long long>(reading.wordCount), step.sections);
    }
    // The first reading opens the panel and sets `opened`; a later one goes to the player already
    // there, which may be gone if the reading was closed.
    if (!opening.opened) {
        showDocument(std::move(reading), step, opening);
    } else if (player_) {
        player_->complete(std::move(reading));
    }
    // Several steps can carry a notice, but the flag lets one document show just one.
    if (step.notice && !opening.noticeShown) {
        opening.noticeShown = true;
        showNotice({*step.notice, 3});
    }
}

std::vector<std::string> AppController::recentFiles() const {
    constexpr std::size_t recentCount = 10;
    std::vector<std::string> files;
    for (const RememberedReading& reading : platform_.positions.recent()) {
        // Entries without a path are skipped, and the first of several with the same path wins: a,
        // b, a gives a, b. The limit counts kept files, not entries looked at.
        if (!reading.identity.path.empty() &&
            std::ranges::find(files, reading.identity.path) == files.end()) {
            files.push_back(reading.identity.path);
        }
        if (files.size() == recentCount) {
            break;
        }
    }
    return files;
}

void AppController::readDropped(const Dropped& dropped) {
    // A file takes precedence over text in the same drop. A drop with neither becomes an empty
    // text and ends in the notice.
    if (dropped.filePath) {
        openDocumentFile(*dropped.filePath);
        return;
    }
    std::string text = readableText(dropped.text.value_or(std::string()));
    if (countWords(text, minimumWords) < minimumWords) {
        showNotice(selectSomeTextNotice);
        return;
    }
    prepareForReading();
    openReader(std::move(text));
}

void AppController::openReader(std::string text) {
    openReading(std::move(text), std::nullopt);
}

void AppController::openReading(std::string text, std::optional<SelectionLine> line) {
    // Has to come first, while `player_` and `identity_` still describe the old reading.
    keepReadingPosition();
    screenBuild_.cancel();
    documentBuild_.cancel();  // a newer reading drops a document still being opened
    if (player_) {
        player_->pause();
    }
    if (panel_ && !panelWaits()) {  // a panel waiting for the focus takes the reading
        panel_->hide();
    }
    // The panel shows at once with the lead-in, while the reading is built off this thread. A
    // text with no frame to show has no lead-in text either, so it never opens a panel.
    BuildingPlayer building =
        makeBuildingPlayer(text, platform_.defaults, platform_.scheduler, contextMeasurer_);
    if (building.player->leadIn().empty()) {
        // No build will run to count the words, so the selection's line is completed and written
        // here.
        if (line) {
            qCInfo(log_, "%s", line->with(countWords(text)).c_str());
        }
        if (panelWaits()) {
            closeReader(true);
        }
        showNotice(selectSomeTextNotice);
        return;
    }
    // The identity is not known yet. Until `takeIdentity` supplies it, closing the reading keeps
    // no position.
    showReading(std::move(building.player), std::nullopt);
    // Whatever grows with the text is done on the build's thread: the identity first, so that
    // the offer to resume comes within the lead-in, then the reading with its word count. The
    // build gives way to the panel's first paint, which nothing then competes with; a panel
    // closed before it paints lets the build go at once.
    auto painted = std::make_shared<std::promise<void>>();
    // The promise is shared so that the callback can be copied. If the callback is dropped unrun,
    // the promise is destroyed and the future becomes ready just the same.
    afterFirstPaint(*panel_->content(), [painted] { painted->set_value(); });
    screenBuild_ =
        builds_.run([self = weakSelf(), &category = log_, text = std::move(text),
                     build = std::move(building.build), line = std::move(line),
                     painted = painted->get_future().share()](const BuildLink& link) mutable {
            // Only waited on, never read with `get`, which would throw for a promise dropped
            // without a value. The wait ends at the first paint or after 50 ms.
            painted.wait_for(firstPaintBound);
            text = readableText(std::move(text));  // a long selection is only trimmed at its start
            // Worked out before the build, which takes `text` away by move.
            auto identity = std::make_shared<ReadingIdentity>(readingIdentity(text, {}));
            link.deliver([self, identity] {
                if (AppController* controller = alive(self)) {
                    controller->takeIdentity(std::move(*identity));
                }
            });
            auto reading = std::make_shared<Reading>(build(std::move(text)));
            if (line) {
                // The log outlives the controller, so the line is written even when it is gone.
                link.deliverAlways([&category, text = line->with(reading->wordCount)] {
                    qCInfo(category, "%s", text.c_str());
                });
            }
            link.deliver([self, reading] {
                AppController* controller = alive(self);
                if (controller != nullptr && controller->player_) {
                    controller->player_->complete(std::move(*reading));
                }
            });
        });
}

void AppController::takeIdentity(ReadingIdentity identity) {
    if (player_) {
        // The offer uses the identity before it is moved into `identity_`; from then on
        // `keepReadingPosition` has what it needs.
        offerStoredPosition(*player_, platform_.positions, identity);
        identity_ = std::move(identity);
    }
}

void AppController::showReading(std::unique_ptr<Player> player,
                                std::optional<ReadingIdentity> identity) {
    // The view keeps a reference to the player. Moving the unique pointer into `player_` later
    // does not move the player itself, so the reference stays valid.
    auto view = std::make_unique<ReaderView>(
        *player,
        [self = weakSelf()] {
            if (AppController* controller = alive(self)) {
                controller->closeReader(true);
            }
        },
        [self = weakSelf()] {
            if (AppController* controller = alive(self)) {
                controller->closeReader(true);
                controller->showSettings();
            }
        });
    view->setLook(storedLook());
    // Otherwise the wait's timer could fire during the new reading, to read once more or to close
    // the panel after a notice.
    focusedRead_.cancel();
    if (panelWaits()) {
        // The panel that waited for the focus has it: the reading takes its place in it.
        panel_->setOnActivated({});
        panel_->setContent(std::move(view));
        player_ = std::move(player);
    } else {
        auto panel = makePanel(std::move(view));
        showPanel(*panel);
        // The new panel is shown before the old pair is retired, and the two exchanges leave
        // `panel_` and `player_` matching each other.
        retire(std::exchange(panel_, std::move(panel)), std::exchange(player_, std::move(player)));
    }
    identity_ = std::move(identity);
    player_->play();
}

std::unique_ptr<ReaderPanel> AppController::makePanel(std::unique_ptr<QWidget> content) {
    auto panel = std::make_unique<ReaderPanel>(std::move(content), platform_.windowSystem);
    panel->setOnKey([self = weakSelf()](const KeyDown& event) {
        AppController* controller = alive(self);
        // Once the controller is gone the key is reported as not handled.
        return controller != nullptr && controller->handleKey(event);
    });
    panel->setOnDrop([self = weakSelf()](const Dropped& dropped) {
        if (AppController* controller = alive(self)) {
            controller->readDropped(dropped);
        }
    });
    // The panel is the shortcut's parent, so Qt deletes it with the panel. The function's name is
    // qualified because the local variable hides it.
    auto* settingsShortcut = new QShortcut(quillmark::settingsShortcut(), panel.get());
    QObject::connect(settingsShortcut, &QShortcut::activated, settingsShortcut,
                     weakly(&AppController::showSettings));
    return panel;
}

void AppController::showPanel(ReaderPanel& panel) {
    centerOnMouseScreen(panel);
    panel.show();
    // `windowHandle` is null until the widget has a native window, so this has to follow `show`.
    platform_.windowSystem.refreshUserTime(panel.windowHandle()->winId());
    panel.raise();
    panel.activateWindow();
}

ReaderLook AppController::storedLook() {
    const std::string colors = platform_.defaults.string(panelColorsKey).value_or("dark");
    bool desktopIsDark = true;
    if (colors == "desktop") {
        switch (platform_.appearance.colorScheme()) {
            case ColorScheme::dark:
                break;
            case ColorScheme::light:
                desktopIsDark = false;
                break;
            case ColorScheme::noPreference:
                // Lightness runs from 0 to 255: a window colour of 240 counts as light, one of 32
                // as dark.
                desktopIsDark =
                    QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
                break;
        }
    }
    ReaderLook look =
        readerLook(colors, platform_.defaults.string(focusColorKey).value_or("red"), desktopIsDark);
    look.scale = readerScale(platform_.defaults.integer(textSizeKey));
    return look;
}

void AppController::keepReadingPosition() {
    // A waiting panel has no player, and a text still being built may have no identity; neither
    // has a position to keep. A failure to write is only logged, so it never holds up closing.
    if (!player_ || !identity_) {
        return;
    }
    if (const std::error_code error = keepPosition(*player_, platform_.positions, *identity_)) {
        qCWarning(log_, "the reading's position cannot be kept: %s", error.message().c_str());
    }
}

void AppController::closeReader(bool reactivatePrevious) {
    keepReadingPosition();
    screenBuild_.cancel();
    documentBuild_.cancel();
    focusedRead_.cancel();
    if (player_) {
        player_->pause();
    }
    if (panel_) {
        // Hidden at once, because the panel is deleted only later, from the event loop.
        panel_->hide();
    }
    // Both members are null afterwards, so a second call finds no reading to keep, pause or hide.
    retire(std::move(panel_), std::move(player_));
    // With false, `previousApp_` stays for the reading that follows.
    if (reactivatePrevious) {
        if (previousApp_) {
            platform_.workspace.activate(*previousApp_);
        }
        previousApp_.reset();
    }
}

bool AppController::handleKey(const KeyDown& event) {
    if (!player_) {
        // A panel that waits for its text closes on Escape, and has no other key.
        if (panelWaits() &&
            readerKeyAction(event.keyCode, false, event.shift) == ReaderKeyAction::close) {
            closeReader(true);
            return true;
        }
        return false;
    }
    const ReaderKeyAction action = readerKeyAction(event.keyCode, player_->finished(), event.shift);
    // Closing involves the panel and the focus, which the player cannot reach, so it is handled
    // here and not in `performReaderKeyAction`.
    if (action == ReaderKeyAction::close) {
        closeReader(true);
        return true;
    }
    return performReaderKeyAction(*player_, action);
}

void AppController::showTour() {
    // Set before the window opens, so a tour that is closed early still counts as seen.
    platform_.defaults.setBool(hasSeenTourKey, true);
    tour_.show(weakly(&AppController::readClipboard));
}

void AppController::showSettings() {
    settings_.show(weakly(&AppController::showTour));
}

void AppController::checkForUpdates() {
    if (!updater_.checkForUpdates()) {
        showNotice(packageUpdatesNotice);
    }
}

void AppController::notifyIfHotkeyTaken() {
    GlobalShortcuts& shortcuts = platform_.shortcuts;
    const std::optional<Shortcut> hotkey = shortcuts.shortcut(readShortcutName);
    if (!hotkey || shortcuts.state(readShortcutName) != ShortcutState::heldElsewhere) {
        // Forgetting the hotkey once it works, or once none is set, lets the user be told again if
        // the same one is taken later.
        takenHotkey_.reset();
        return;
    }
    // A repeated report about the same hotkey stays silent; a change to another one that is also
    // taken gets a notification of its own.
    if (takenHotkey_ == hotkey) {
        return;
    }
    takenHotkey_ = hotkey;
    const QString label = QString::fromStdString(shortcuts.label(*hotkey));
    platform_.notifications.show(
        {std::string(hotkeyTakenTag),
         QCoreApplication::translate("Notifications", "Quillmark’s hotkey is taken").toStdString(),
         QCoreApplication::translate("Notifications",
                                     "%1 is in use by another application. Choose another hotkey "
                                     "in Quillmark’s settings, or free it in the desktop’s "
                                     "keyboard settings.")
             .arg(label)
             .toStdString(),
         QCoreApplication::translate("Notifications", "Open settings").toStdString(),
         weakly(&AppController::showSettings)});
}

InstanceReply AppController::answer(const InstanceRequest& request) {
    if (request.verb == readFileVerb) {
        if (request.argument.empty()) {
            return InstanceReply::failed(request.verb + " takes an absolute path");
        }
        // Looked at here, so that the file's fault goes back to the command that asked; the
        // reading itself opens the file again on the build's thread.
        const auto opened = openRegularFile(request.argument, maxDocumentBytes);
        if (const auto* fault = std::get_if<FileFault>(&opened)) {
            reportFileFault(*fault);
            return InstanceReply::failed(faultText(*fault));
        }
        // The reply means that the file could be opened and the reading was started. What goes
        // wrong later, during extraction, reaches the user only as a notice.
        openDocumentFile(request.argument);
        return InstanceReply::done();
    }
    const struct {
        std::string_view verb;
        void (AppController::*action)();
    } verbs[] = {
        {showSettingsVerb, &AppController::showSettings},
        {readSelectionVerb, &AppController::readSelection},
    };
    // Verbs in this table share one rule: an argument is refused before the action runs. As with a
    // file, the reply does not wait for a capture to finish.
    for (const auto& [verb, action] : verbs) {
        if (request.verb == verb) {
            if (!request.argument.empty()) {
                return InstanceReply::failed(request.verb + " takes no argument");
            }
            (this->*action)();
            return InstanceReply::done();
        }
    }
    return InstanceReply::failed("unknown request: " + request.verb);
}

void AppController::showNotice(const Notice& notice) {
    const std::string message = noticeText(notice.message);
    if (!platform_.windowSystem.canShowWithoutFocus()) {
        // A window of ours would take the focus: the panel on screen shows it, else the
        // desktop's notifications do.
        if (panel_ && panel_->isVisible()) {
            panel_->showNotice(QString::fromStdString(message), notice.seconds,
                               platform_.scheduler);
        } else {
            platform_.notifications.show({std::string(noticeTag), "Quillmark", message, {}, {}});
        }
        return;
    }
    // Qualified, because the member of the same name would hide the free function.
    quillmark::showNotice(message, notice.seconds, platform_.scheduler, platform_.windowSystem);
}

void AppController::retire(std::unique_ptr<ReaderPanel> panel, std::unique_ptr<Player> player) {
    if (panel) {
        panel->setOnActivated({});  // a focus that comes to it late reads nothing
    }
    // `deleteLater` hands the pair to Qt's event loop, so a key handler or view callback that led
    // here can return into objects that still exist. With neither given there is nothing to keep.
    if (panel || player) {
        (new RetiredReading(std::move(panel), std::move(player)))->deleteLater();
    }
}

}  // namespace quillmark
