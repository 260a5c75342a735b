#include "widgets/TitledWindow.hpp"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

#include "widgets/ScreenPlacement.hpp"

namespace quillmark {

QKeySequence settingsShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_Comma);
}

void useSecondaryTextColor(QWidget& widget) {
    QPalette palette = widget.palette();
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

TitledWindow::TitledWindow(const QString& title, QWidget* content, QSize contentSize) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setFixedSize(contentSize);
    centerOnMouseScreen(*this);

    auto* shortcut = new QShortcut(settingsShortcut(), this);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (const auto action = onShowSettings_) {
            action();
        }
    });
}

void TitledWindow::setOnWillClose(std::function<void()> onWillClose) {
    onWillClose_ = std::move(onWillClose);
}

void TitledWindow::setOnShowSettings(std::function<void()> onShowSettings) {
    onShowSettings_ = std::move(onShowSettings);
}

WindowId TitledWindow::windowId() const {
    return static_cast<WindowId>(winId());
}

void TitledWindow::bringToFront() {
    show();
    raise();
    activateWindow();
}

void TitledWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // A copy: the handler may replace or clear the one stored here while it runs.
    if (const auto handler = onWillClose_) {
        handler();
    }
}

}  // namespace quillmark
