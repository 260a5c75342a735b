# The global shortcuts on a real X server: Xvfb, openbox and xdotool. Included by CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test)

quillmark_test(quillmark_x11_shortcut_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/X11GlobalShortcutsTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/X11ShortcutsTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/X11TestSession.cpp
    LIBS quillmark_x11_shortcuts quillmark_settings_controls quillmark_qt Qt6::Test)
