/*
 * Builds the list afresh from the top-level widgets at each call, hidden ones included.
 */
#include "platform/qt/QtApplication.hpp"

#include <QApplication>
#include <QWidget>

namespace quillmark {

std::vector<ApplicationWindow> QtApplication::windows() const {
    std::vector<ApplicationWindow> windows;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        const bool framed = !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
        // internalWinId, unlike winId, does not create a native window, so listing the widgets
        // leaves them unchanged.
        windows.push_back({static_cast<WindowId>(widget->internalWinId()), widget->isVisible(),
                           (type == Qt::Window || type == Qt::Dialog) && framed});
    }
    return windows;
}

}  // namespace quillmark
