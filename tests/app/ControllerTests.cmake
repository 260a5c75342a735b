# The controller on Qt's offscreen platform over the in-memory doubles. Included by
# CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

quillmark_test(quillmark_controller_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/qt/OffscreenTestMain.cpp
            AppControllerTests.cpp ControllerLogTests.cpp MenuBarGlyphTests.cpp
    LIBS quillmark_controller Qt6::Test)

# The program's own parts and the program itself, where it is built.
if(NOT TARGET quillmark)
    return()
endif()
quillmark_test(quillmark_desktop_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/qt/OffscreenTestMain.cpp SingleInstanceTests.cpp
    LIBS quillmark_desktop)

# The program on private X11 desktops (Xvfb, dbus-daemon, dbus-send, openbox, trayer,
# status-notifier-watcher, gtk-sni-tray-standalone, xdotool, xwininfo, xprop, xclip).
quillmark_test(quillmark_app_x11_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/qt/OffscreenTestMain.cpp QuillmarkX11Tests.cpp
            ${PROJECT_SOURCE_DIR}/tests/platform/x11/X11TestSession.cpp
    LIBS quillmark_x11 Qt6::Widgets)
target_compile_definitions(quillmark_app_x11_tests PRIVATE
    QUILLMARK_PROGRAM="$<TARGET_FILE:quillmark>")
add_dependencies(quillmark_app_x11_tests quillmark)
