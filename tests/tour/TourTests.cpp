// The tour window on Qt's offscreen platform, with the activation logic over its real windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "platform/qt/QtApplication.hpp"
#include "shell/Activation.hpp"
#include "tour/TourView.hpp"
#include "tour/TourWindowController.hpp"

namespace quillmark {
namespace {

// The application in front before the tour opens. Tests expect it to stay the last external
// process and to be the one activated again on leaving.
const RunningApplication editor{4242, "Editor", {"editor", "Editor"}};

// Searches all descendants by exact text, hidden ones included, so a result doesn't mean that the
// button is on the current page. Gives null when no text matches.
QPushButton* button(const QWidget& window, const char* text) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == QString::fromUtf8(text)) {
            return candidate;
        }
    }
    return nullptr;
}

bool shown(const QWidget& window, const char* text) {
    const QPushButton* found = button(window, text);
    // isVisibleTo asks whether the button would show if the window did, so the answer depends on
    // the page and not on the window's own state. A missing button counts as not shown.
    return found && found->isVisibleTo(&window);
}

/// A tour controller over an offscreen desktop where the editor was in front.
class TourTest : public ::testing::Test {
  public:
    // The body runs after the members are built, so activation_ already exists when the editor
    // comes to the front. The shortcut gets an empty handler: the tour only needs its key
    // combination to name in its texts.
    TourTest() {
        workspace_.launch(editor);
        workspace_.bringToFront(editor.processIdentifier);
        shortcuts_.registerShortcut(std::string(readShortcutName), readShortcutDefault, {});
    }
    ~TourTest() override {
        // Closes the tour while the objects it refers to still exist. Without a running event loop
        // the deferred deletion of the window would stay queued, so it is delivered by hand.
        tour_.close(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The callback records whether the window was already gone when the try-it action ran, which
    // lets tests check the order as well as the number of runs.
    void showTour() {
        tour_.show([this] {
            tryNowRuns_.push_back(tour_.window() == nullptr ? "after close" : "tour still open");
        });
        ASSERT_NE(tour_.window(), nullptr);
    }
    // Needs an open tour: both the window and the view found in it are dereferenced unchecked.
    TourView& view() { return *tour_.window()->findChild<TourView*>(); }
    void click(const char* text) {
        QPushButton* found = button(*tour_.window(), text);
        ASSERT_NE(found, nullptr) << text;
        // QPushButton::click() also fires on a hidden button, so visibility is checked first;
        // otherwise a test could press a button that the user can't see on this page.
        ASSERT_TRUE(found->isVisibleTo(tour_.window())) << text;
        found->click();
    }
    // Expects the first of the three pages: two presses go from step 0 to step 2.
    void goToLastPage() {
        click("Next");
        click("Next");
    }

    // Declaration order matters: activation_ is built from workspace_ and application_, shortcuts_
    // from defaults_, and tour_ from several of these, so it comes after them and is destroyed
    // before them. The members are public because test lambdas reach them through a TourTest&,
    // which protected access would refuse.
    MemoryWorkspace workspace_;
    QtApplication application_;
    Activation activation_{workspace_, application_};
    int settingsShown_ = 0;
    MemoryUserDefaults defaults_;
    MemoryGlobalShortcuts shortcuts_{defaults_, [](const std::string&) {}};
    TourWindowController tour_{activation_, application_, shortcuts_, [this] { ++settingsShown_; }};
    std::vector<std::string> tryNowRuns_;
};

TEST_F(TourTest, ShowingTwiceKeepsOneWindowOnItsPage) {
    showTour();
    TitledWindow* first = tour_.window();
    click("Next");
    // Showing again with the tour on step 1 must reuse the window and leave the page alone, rather
    // than start over at step 0.
    showTour();

    EXPECT_EQ(tour_.window(), first);
    EXPECT_EQ(view().step(), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("How Quillmark works"));
    EXPECT_EQ(first->size(), QSize(460, 340));
    EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::regular);
    EXPECT_EQ(activation_.lastExternalProcessID(), editor.processIdentifier);
}

TEST_F(TourTest, EachPageOffersItsButtons) {
    showTour();
    struct Page {
        bool backEnabled;
        bool next;
        bool tryNowAndDone;
    };
    // One row per step: Back is disabled only on the first page, and on the last one Next gives
    // way to the two closing buttons.
    const Page pages[] = {{false, true, false}, {true, true, false}, {true, false, true}};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(view().step(), step);
        const TitledWindow& window = *tour_.window();
        EXPECT_EQ(button(window, "Back")->isEnabled(), pages[step].backEnabled);
        EXPECT_EQ(shown(window, "Next"), pages[step].next);
        EXPECT_EQ(shown(window, "Try it now with my clipboard"), pages[step].tryNowAndDone);
        EXPECT_EQ(shown(window, "Done"), pages[step].tryNowAndDone);
        const auto labels = window.findChildren<QLabel*>();
        const bool titleShown = std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
            // The titles are built with the fixture's registered hotkey, since a title may contain
            // its name.
            return l->text() ==
                   tourSteps(QStringLiteral("Super+Shift+R"))[static_cast<std::size_t>(step)].title;
        });
        EXPECT_TRUE(titleShown);
        if (step < 2) {
            click("Next");
        }
    }
    click("Back");
    EXPECT_EQ(view().step(), 1);
}

/// The texts of the labels in `window`, in one string.
std::string labelTexts(const QWidget& window) {
    std::string texts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // The newline keeps the end of one label and the start of the next from forming a match
        // together.
        texts += label->text().toStdString() + "\n";
    }
    return texts;
}

TEST_F(TourTest, TheSecondPageNamesTheHotkeyAsSetAndAsTheLayoutLabelsIt) {
    showTour();
    click("Next");
    struct Case {
        const char* change;
        // A std::function rather than a plain pointer, because one of the cases captures ctrlAltP.
        std::function<void(TourTest&)> apply;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const Shortcut ctrlAltP{35, controlModifier | optionModifier};
    const Case cases[] = {
        {"as registered",
         [](TourTest&) {},
         {"2. Press Super+Shift+R", "Press Super+Shift+R again or Esc to close."},
         {"⌘", "Mail", "Safari"}},
        {"another hotkey recorded",
         [&](TourTest& t) { t.shortcuts_.setShortcut(readShortcutName, ctrlAltP); },
         {"2. Press Ctrl+Alt+P", "Press Ctrl+Alt+P again"},
         {"Super+Shift+R"}},
        {"under Dvorak, R's position types P",
         [](TourTest& t) {
             // The case before left Ctrl+Alt+P set, so the default comes back first. Then only the
             // label of key position 15 changes, and the text must follow although the shortcut
             // itself stays the same.
             t.shortcuts_.setShortcut(readShortcutName, readShortcutDefault);
             t.shortcuts_.setKeyLabel(15, "P");
         },
         {"2. Press Super+Shift+P"},
         {"Super+Shift+R"}},
        {"cleared",
         [](TourTest& t) { t.shortcuts_.setShortcut(readShortcutName, std::nullopt); },
         {"2. Choose a hotkey", "No hotkey set: choose one in Settings", "Read clipboard"},
         {"Press %1", "Press  again"}},
    };
    // The cases run in order on one open tour, each starting from the state the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*this);
        ASSERT_EQ(view().step(), 1) << "a change keeps the page";
        const std::string texts = labelTexts(*tour_.window());
        for (const std::string& text : c.shown) {
            EXPECT_NE(texts.find(text), std::string::npos) << text << " in\n" << texts;
        }
        // For the cleared hotkey these texts catch a placeholder left unfilled and one filled with
        // an empty name.
        for (const std::string& text : c.absent) {
            EXPECT_EQ(texts.find(text), std::string::npos) << text << " in\n" << texts;
        }
    }
    // A new showing starts from the hotkey as it is then.
    tour_.close(false);
    // Set while no window is open, so the text can't come from a live update.
    shortcuts_.setShortcut(readShortcutName, ctrlAltP);
    showTour();
    click("Next");
    EXPECT_NE(labelTexts(*tour_.window()).find("2. Press Ctrl+Alt+P"), std::string::npos);
}

TEST_F(TourTest, EveryPageDrawsItsSymbol) {
    showTour();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        QWidget* symbol = nullptr;
        for (QWidget* child : view().findChildren<QWidget*>()) {
            // The symbol is recognised by its fixed size alone; changing that size means changing
            // it here too.
            if (child->size() == QSize(44, 60)) {
                symbol = child;
            }
        }
        ASSERT_NE(symbol, nullptr);
        const QImage image = symbol->grab().toImage();
        const QColor accent = symbol->palette().color(QPalette::Highlight);
        int accentPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only exact matches of the highlight colour count, so blended edge pixels add
                // nothing to the total.
                accentPixels += image.pixelColor(x, y).rgb() == accent.rgb() ? 1 : 0;
            }
        }
        EXPECT_GT(accentPixels, 40) << "the symbol is missing";
        if (step < 2) {
            click("Next");
        }
    }
}

TEST_F(TourTest, ReturnPressesNextThenTryIt) {
    showTour();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tour_.window()));
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(view().step(), 1);
    // Sent to Back on purpose: if the focused button took the key, the step would fall to 0
    // instead of rising to 2.
    QTest::keyClick(button(*tour_.window(), "Back"), Qt::Key_Enter);
    EXPECT_EQ(view().step(), 2) << "Return goes to the default button whatever has the focus";
    QTest::keyClick(&view(), Qt::Key_Return);

    EXPECT_EQ(tryNowRuns_, std::vector<std::string>{"after close"});
    EXPECT_EQ(tour_.window(), nullptr);
}

TEST_F(TourTest, EveryWayOutClosesAndOnlyTryItKeepsTheFocus) {
    struct Case {
        const char* name;
        // A plain function pointer is enough here: these lambdas capture nothing and get the
        // fixture as their argument.
        void (*leave)(TourTest&);
        bool reactivates;
        std::vector<std::string> tryNowRuns;
    };
    const Case cases[] = {
        {"try it",
         [](TourTest& t) { t.click("Try it now with my clipboard"); },
         false,
         {"after close"}},
        {"done", [](TourTest& t) { t.click("Done"); }, true, {}},
        {"close button", [](TourTest& t) { t.tour_.window()->close(); }, true, {}},
        {"closed by the application", [](TourTest& t) { t.tour_.close(true); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tryNowRuns_.clear();
        // The workspace keeps its activations across cases, so each case looks only at the
        // difference: 1 when leaving hands the focus back, 0 when it doesn't.
        const auto activationsBefore = workspace_.activations().size();
        showTour();
        goToLastPage();
        // QPointer turns null when the window is deleted. Until the deferred deletion is delivered
        // below, the closed window can still be asked whether it is visible.
        QPointer<TitledWindow> window = tour_.window();
        c.leave(*this);

        EXPECT_EQ(tour_.window(), nullptr);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(application_.activationPolicy(), ActivationPolicy::accessory);
        EXPECT_EQ(workspace_.activations().size() - activationsBefore, c.reactivates ? 1u : 0u);
        EXPECT_EQ(tryNowRuns_, c.tryNowRuns);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the closed window is dropped";

        showTour();
        EXPECT_EQ(view().step(), 0) << "a new showing starts on the first page";
        // Leaves no window open, so the next case gets a new one on the first page, as
        // goToLastPage needs.
        tour_.close(false);
    }
    ASSERT_FALSE(workspace_.activations().empty());
    EXPECT_EQ(workspace_.activations().back(), editor);
}

TEST_F(TourTest, TheSettingsShortcutWorksInTheTour) {
    showTour();
    // Qt matches keyboard shortcuts against the active window, so the key must wait until the tour
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tour_.window()));
    QTest::keyClick(&view(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settingsShown_, 1);
}

}  // namespace
}  // namespace quillmark
