#pragma once

// The small window in which the update checker reports what a check found.

#include <QWidget>

#include "platform/qt/UpdateFeed.hpp"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillmark {

/// Shows one check's result: "up to date", a newer release with its notes and a button that
/// opens its download page in the browser, or why the check failed. It opens nothing else and
/// downloads nothing.
class UpdateWindow final : public QWidget {
  public:
    UpdateWindow();

    /// Shows `result` in the window; the caller brings the window forward.
    void showResult(const UpdateCheckResult& result);

    /// The result on show.
    const UpdateCheckResult& result() const { return result_; }

  private:
    void openDownloadPage();

    UpdateCheckResult result_;
    QLabel* headline_;
    QLabel* detail_;
    QPlainTextEdit* notes_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
};

}  // namespace quillmark
