# The desktop application: the controller with its reading flow, and the `quillmark` program
# around it. Included by CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(quillmark_controller STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AppController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ControllerLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtApplication.cpp
)
target_link_libraries(quillmark_controller PUBLIC
    quillmark_prefs quillmark_shell quillmark_updater quillmark_shortcuts
    quillmark_reader quillmark_settings quillmark_tour Qt6::Widgets)
