/*
 * Wraps one content widget in a fixed-size window and reports closing and the Settings shortcut
 * through callbacks that the owner sets after construction. Size is settled before position,
 * because centring depends on it. Escape and Ctrl+W call QWidget::close, so they reach closeEvent
 * just as the title bar's button does. Free helpers supply the secondary text colour and the
 * program icon.
 */
#include "widgets/TitledWindow.hpp"

#include <QCloseEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/Notifications.hpp"

#include "widgets/ScreenPlacement.hpp"

namespace quillmark {

QKeySequence settingsShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_Comma);
}

void useSecondaryTextColor(QWidget& widget) {
    QPalette palette = widget.palette();
    QColor color = palette.color(QPalette::WindowText);
    // Sets the opacity rather than multiplying it, so a repeated call does not fade the text
    // further.
    color.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

QIcon programIcon() {
    QIcon rendered;
    for (const char* size : {"32", "64", "128"}) {
        rendered.addFile(QStringLiteral(":/quillmark/icon/%1.png").arg(QLatin1String(size)));
    }
    return QIcon::fromTheme(
        QString::fromUtf8(programIconName.data(), static_cast<qsizetype>(programIconName.size())),
        rendered);
}

TitledWindow::TitledWindow(const QString& title, QWidget* content, QSize contentSize) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this window the parent of content, which is then deleted with it.
    layout->addWidget(content);
    // Width comes first because the height may depend on it: asked for 460 by 340, content with a
    // minimum width of 500 that needs 360 at that width gives 500 by 360.
    const int width = std::max(contentSize.width(), content->minimumSizeHint().width());
    const int needed = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    setFixedSize(width, std::max(contentSize.height(), needed));
    centerOnMouseScreen(*this);

    for (const QKeySequence& closing :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* closer = new QShortcut(closing, this);
        connect(closer, &QShortcut::activated, this, &QWidget::close);
    }

    auto* shortcut = new QShortcut(settingsShortcut(), this);
    connect(shortcut, &QShortcut::activated, this, [this] {
        // Run from a copy, so the action may replace the stored callback.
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
    // winId creates the native window if there is none yet, so an id is available even before the
    // first show.
    return static_cast<WindowId>(winId());
}

void TitledWindow::bringToFront() {
    show();
    raise();
    activateWindow();
}

void TitledWindow::closeEvent(QCloseEvent* event) {
    // Qt goes on using this window after the handler returns, so a handler that drops it must
    // defer the deletion, as TourWindowController does with deleteLater.
    event->accept();
    // A copy: the handler may replace or clear the one stored here while it runs.
    if (const auto handler = onWillClose_) {
        handler();
    }
}

}  // namespace quillmark
