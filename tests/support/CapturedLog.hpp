#pragma once

// Qt's log messages captured in memory while the object lives, for tests.

#include <QtGlobal>

#include <string>
#include <vector>

namespace quillmark {

/// Installs a message handler that keeps every message; the previous handler comes back when
/// it is destroyed. One at a time.
class CapturedLog {
  public:
    struct Line {
        QtMsgType type;
        std::string category;
        std::string message;
    };

    CapturedLog() : previous_(qInstallMessageHandler(&CapturedLog::capture)) { active() = this; }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    ~CapturedLog() {
        active() = nullptr;
        qInstallMessageHandler(previous_);
    }

    const std::vector<Line>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    static CapturedLog*& active() {
        static CapturedLog* log = nullptr;
        return log;
    }
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (CapturedLog* log = active()) {
            log->lines_.push_back(
                {type, context.category ? context.category : "", text.toStdString()});
        }
    }

    QtMessageHandler previous_;
    std::vector<Line> lines_;
};

}  // namespace quillmark
