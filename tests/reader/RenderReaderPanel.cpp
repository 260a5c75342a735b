// Renders the reader panel mid-reading, at twice its size, to the PNG file named on the command
// line, in the panel colours named after it (dark, light, highContrast; dark when none): the
// pictures of the reader in the project's documentation.

#include <QApplication>
#include <QPixmap>
#include <QVariantAnimation>

#include <chrono>
#include <cstdio>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/ReaderView.hpp"

int main(int argc, char** argv) {
    using namespace quillmark;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [dark|light|highContrast]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", QUILLMARK_TEST_FONTS_CONF);
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);

    VirtualScheduler scheduler;
    const QtTextMeasurer measurer;
    Player player(
        "Speed reading works best when the eye stays still. Each word arrives at the same spot, "
        "its focus letter drawn in red, so that you never hunt for the next one. Pauses follow "
        "the punctuation, and longer ones mark the turns of an argument.",
        350, 1, SmartPauseMode::balanced, false, 1.0, scheduler, measurer);
    ReaderView view(
        player, [] {}, [] {});
    view.setLook(readerLook(argc == 3 ? argv[2] : "dark", "red", true));
    player.play();
    while (!player.finished() && player.frame()->text != "focus") {
        scheduler.runUntil(scheduler.nextDue().value_or(scheduler.now()));
    }
    view.findChild<QVariantAnimation*>()->setCurrentTime(595);

    if (!view.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
