/*
 * Shows the state of an update check in one reusable window: checking, a failure, up to date, or a
 * release on offer. `showChecking` and `showResult` both go through `display`, which sets every
 * changing widget each time, so nothing of the former state remains. The last result is kept in
 * `result_`, from which the download button later takes its address.
 */
#include "platform/qt/UpdateWindow.hpp"

#include <QCoreApplication>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillmark {
namespace {

using Kind = UpdateCheckResult::Kind;

struct Texts {
    QString headline;
    QString detail;
};

// Gives the words for the user only; `problem` is not used here. The switch has no default, so a
// compiler can warn when a new kind lacks its text.
Texts textsFor(const UpdateCheckResult& result) {
    switch (result.kind) {
        case Kind::upToDate:
            return {QCoreApplication::translate("Updates", "You're up to date."),
                    QCoreApplication::translate("Updates", "Quillmark %1 is the newest version.")
                        .arg(result.currentVersion)};
        case Kind::updateAvailable:
            return {QCoreApplication::translate("Updates", "Quillmark %1 is available.")
                        .arg(result.release.version),
                    QCoreApplication::translate(
                        "Updates", "You have version %1. The download page opens in your browser.")
                        .arg(result.currentVersion)};
        case Kind::notVerified:
            return {QCoreApplication::translate("Updates",
                                                "The update information could not be verified."),
                    QStringLiteral(
                        "Quillmark ignored it because it may not be genuine. Try again later.")};
        case Kind::notReadable:
            return {
                QCoreApplication::translate("Updates", "The update information could not be read."),
                QStringLiteral(
                    "This version of Quillmark does not understand it. Try again later.")};
        // Leaves the switch for the return below it, which also gives the function a value on
        // every path.
        case Kind::unreachable:
            break;
    }
    return {QCoreApplication::translate("Updates", "Quillmark could not reach the update server."),
            QCoreApplication::translate("Updates", "Check your connection and try again later.")};
}

}  // namespace

// The widgets and layouts get this window as parent, directly or through the main layout, and Qt
// deletes them with it.
UpdateWindow::UpdateWindow()
    : headline_(new QLabel(this)),
      detail_(new QLabel(this)),
      notes_(new QPlainTextEdit(this)),
      openButton_(
          new QPushButton(QCoreApplication::translate("Updates", "Open Download Page"), this)),
      closeButton_(new QPushButton(this)) {
    // With the customise hint Qt adds only the decorations named here: a title and a close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QCoreApplication::translate("Updates", "Software Update"));
    // Only the width is fixed. The labels wrap within it, and the height follows the text through
    // `adjustSize` in `display`.
    setFixedWidth(420);

    QFont headlineFont = font();
    headlineFont.setPixelSize(14);
    headlineFont.setBold(true);
    headline_->setFont(headlineFont);
    for (QLabel* label : {headline_, detail_}) {
        // Without this a label guesses the format and might render text that looks like markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    notes_->setReadOnly(true);
    // Longer notes scroll inside this height instead of stretching the window.
    notes_->setFixedHeight(140);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    buttons->addWidget(openButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(headline_);
    layout->addWidget(detail_);
    layout->addWidget(notes_);
    layout->addLayout(buttons);

    connect(openButton_, &QPushButton::clicked, this, [this] { openDownloadPage(); });
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

void UpdateWindow::showChecking() {
    // No release is passed, so an offer still shown from an earlier check loses its notes and its
    // download button.
    display(QCoreApplication::translate("Updates", "Checking for updates…"), {}, nullptr);
}

void UpdateWindow::showResult(const UpdateCheckResult& result) {
    // Copied before `display` is called, because the pointer passed below refers to the copy, and
    // the button needs the address after the caller's result may be gone.
    result_ = result;
    const Texts texts = textsFor(result);
    display(texts.headline, texts.detail,
            result.kind == Kind::updateAvailable ? &result_.release : nullptr);
}

void UpdateWindow::display(const QString& headline, const QString& detail,
                           const UpdateRelease* release) {
    headline_->setText(headline);
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    // A null `release` means there is nothing to offer. The notes box needs both an offer and
    // notes: a release without notes shows just the texts and the two buttons.
    const bool offer = release != nullptr;
    notes_->setPlainText(offer ? release->notes : QString());
    notes_->setVisible(offer && !release->notes.isEmpty());
    openButton_->setVisible(offer);
    openButton_->setDefault(offer);
    closeButton_->setText(offer ? QCoreApplication::translate("Updates", "Later")
                                : QCoreApplication::translate("Updates", "OK"));
    closeButton_->setDefault(!offer);
    // Has to come last: hidden widgets take no room in the layout, so the fitting height is known
    // only once visibility and texts are set.
    adjustSize();
}

void UpdateWindow::openDownloadPage() {
    const QUrl& url = result_.release.downloadUrl;
    // Kind and scheme are tested again at the point of use, so that only an https address of an
    // offered release reaches the desktop's URL handler.
    if (result_.kind == Kind::updateAvailable && url.scheme() == QStringLiteral("https")) {
        QDesktopServices::openUrl(url);
    }
    // Closes the window whether or not a page was opened. Closing only hides it, and the checker
    // can show it again.
    close();
}

}  // namespace quillmark
