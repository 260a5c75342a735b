// Renders the settings window's Appearance section, at twice its size, to the PNG file named on
// the command line: its picture in the project's documentation.

#include <QApplication>
#include <QGroupBox>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "platform/memory/MemoryGlobalShortcuts.hpp"
#include "platform/memory/MemoryLoginItem.hpp"
#include "platform/memory/MemoryUserDefaults.hpp"
#include "settings/SettingsView.hpp"
#include "shell/Preferences.hpp"

// Fills an in-memory preference store, builds the settings form on it and saves a grab of a single
// group box. The colour choices are stored before the view is built, so the picture shows them as
// selected. The environment is set before QApplication, which reads it while starting. The exit
// code is 2 for wrong usage and 1 when the section is not found or the file cannot be written.
int main(int argc, char** argv) {
    using namespace quillmark;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("FONTCONFIG_FILE", QUILLMARK_TEST_FONTS_CONF);
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);

    MemoryUserDefaults store;
    registerPreferenceDefaults(store);
    store.setString(panelColorsKey, "highContrast");
    store.setString(focusColorKey, "blue");
    MemoryGlobalShortcuts shortcuts{store, [](const std::string&) {}};
    MemoryLoginItem loginItem;
    SettingsView view(store, shortcuts, loginItem, [] {});
    view.show();
    // The section is found by its visible title, so renaming the group box in the form makes this
    // program end with the error below.
    for (QGroupBox* section : view.findChildren<QGroupBox*>()) {
        if (section->title() == QStringLiteral("Appearance")) {
            if (!section->grab().save(QString::fromLocal8Bit(argv[1]))) {
                std::fprintf(stderr, "cannot write %s\n", argv[1]);
                return 1;
            }
            return 0;
        }
    }
    std::fputs("no Appearance section\n", stderr);
    return 1;
}
