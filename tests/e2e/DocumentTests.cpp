// Documents on a whole desktop under openbox: "Read file…" in the tray menu opens an EPUB book
// through the file dialog and reads it from its first chapter, and a file dragged from another
// program and dropped on the reader panel is read in place of the reading on screen.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

const std::vector<std::string> chapters = {
    "<h1>The First Chapter</h1><p>Boats came in at dusk, one after another.</p>",
    "<h1>The Second Chapter</h1><p>Nobody claimed the brass key.</p>",
};

class DocumentsOnDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(desktop_.start(X11TestSession::WindowManager::openbox), "");
        ASSERT_TRUE(desktop_.startXEmbedTray()) << desktop_.logs();
        desktop_.storePreferences(R"({"hasSeenTour": true})");
        ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
        ASSERT_TRUE(waitUntil([&] { return desktop_.trayIconCentre().has_value(); }, deadline))
            << "no icon in the tray";
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    /// Waits for the log line of a document of `words` words in `sections` sections.
    bool documentRead(int words, int sections) {
        const std::string line = "document: " + std::to_string(words) + " words in " +
                                 std::to_string(sections) + " sections";
        return waitUntil([&] { return !desktop_.logLines(line).empty(); }, deadline);
    }

    QuillmarkDesktop desktop_;
};

TEST_F(DocumentsOnDesktop, ReadFileOpensABookThroughTheFileDialog) {
    const std::string book =
        desktop_.writeFile("harbour.epub", testing::zipOf(testing::epubEntries(3, chapters)));
    ASSERT_EQ(desktop_.choose(MenuItem::readFile), "");
    ASSERT_TRUE(waitUntil([&] { return desktop_.windowTitled("Read file").has_value(); }, deadline))
        << "no file dialog";
    // The dialog's file name field has the focus.
    ASSERT_EQ(desktop_.session().run({"xdotool", "type", "--delay", "10", book}).exitCode, 0);
    ASSERT_TRUE(desktop_.key("Return"));
    EXPECT_TRUE(waitUntil([&] { return desktop_.readerPanel().has_value(); }, deadline))
        << "no reader";
    EXPECT_TRUE(documentRead(19, 2));
    EXPECT_FALSE(desktop_.windowTitled("Read file").has_value());
}

TEST_F(DocumentsOnDesktop, AFileDroppedOnThePanelIsRead) {
    const std::string page = desktop_.writeFile(
        "dropped.html",
        "<html><body><h1>Dropped</h1><p>Five words for the panel.</p></body></html>");
    const std::string text = desktop_.writeFile("first.txt", "A first reading of some words.");
    // Something to drop on: the reader open on a first file, through the dialog.
    ASSERT_EQ(desktop_.choose(MenuItem::readFile), "");
    ASSERT_TRUE(
        waitUntil([&] { return desktop_.windowTitled("Read file").has_value(); }, deadline));
    ASSERT_EQ(desktop_.session().run({"xdotool", "type", "--delay", "10", text}).exitCode, 0);
    ASSERT_TRUE(desktop_.key("Return"));
    ASSERT_TRUE(documentRead(6, 0));
    ASSERT_TRUE(waitUntil([&] { return desktop_.readerPanel().has_value(); }, deadline));
    const QRect panel = desktop_.readerPanel()->frame;

    desktop_.session().launch({QUILLMARK_DRAG_SOURCE, page});
    ASSERT_TRUE(
        waitUntil([&] { return desktop_.windowTitled("Drag source").has_value(); }, deadline));
    const QRect source = desktop_.windowTitled("Drag source")->frame;
    const auto run = [&](const std::vector<std::string>& command) {
        return desktop_.session().run(command).exitCode == 0;
    };
    ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(source.center().x()),
                     std::to_string(source.center().y()), "mousedown", "1"}));
    // A hand's path to the panel, in steps, so that both toolkits see the drag move.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = source.center() + (panel.center() - source.center()) * step / 10;
        ASSERT_TRUE(run({"xdotool", "mousemove", std::to_string(at.x()), std::to_string(at.y())}));
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(run({"xdotool", "mouseup", "1"}));
    EXPECT_TRUE(documentRead(6, 1)) << "the dropped page is read";
    EXPECT_TRUE(waitUntil([&] { return desktop_.readerPanel().has_value(); }, deadline))
        << "its reading on the panel";
}

}  // namespace
}  // namespace quillmark
