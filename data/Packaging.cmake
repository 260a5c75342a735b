# The Debian package (cpack -G DEB): the install rules of the whole project under /usr, its
# dependencies from dpkg-shlibdeps. What the program loads at run time comes with them: Qt's
# X11 platform plugin is in libqt6gui6 (qt6-qpa-plugins holds only the VNC one), and
# fonts come through fontconfig. Qt's Wayland plugin is recommended, for a session where no X
# server answers and Quillmark runs on Wayland alone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmark developers")
set(CPACK_PACKAGE_CONTACT "The Quillmark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "speed-read the selected text, one word at a time")
set(CPACK_PACKAGE_DESCRIPTION [[
Quillmark is a speed-reading utility that lives in the tray. Select text in any
application and press a hotkey (Super+Shift+R): a floating panel shows the text one
to three words at a time, the focus letter of every frame pinned to one spot and
drawn in red. Pauses follow punctuation, and smart pauses mark sections,
paragraphs, sentences and clauses. quillmark-read reads on the terminal.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Wayland sessions run on Qt's Wayland plugin, which no library dependency brings in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-wayland)
include(CPack)
