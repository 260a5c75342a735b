#pragma once

// The small window in which the update checker reports what a check found.

#include <QWidget>

#include "platform/qt/UpdateFeed.hpp"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillmark {

/// Shows that a check is under way, then its result: "up to date", a newer release with its notes
/// and a button that opens its download page in the browser, or one plain sentence for each way
/// a check fails (the technical detail is for the log). It opens nothing else and downloads
/// nothing.
class UpdateWindow final : public QWidget {
  public:
    UpdateWindow();

    /// Shows that a check is under way, or `result`, in the window; the caller brings the
    /// window forward.
    void showChecking();
    void showResult(const UpdateCheckResult& result);

    /// The last result shown (the window may say that a check is under way instead).
    const UpdateCheckResult& result() const { return result_; }

  private:
    /// Shows `headline` and `detail` (none when empty), and the offer of `release` when there
    /// is one.
    void display(const QString& headline, const QString& detail, const UpdateRelease* release);
    void openDownloadPage();

    UpdateCheckResult result_;
    QLabel* headline_;
    QLabel* detail_;
    QPlainTextEdit* notes_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
};

}  // namespace quillmark
