// Work that waits for a widget's first paint, on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/FirstPaint.hpp"

namespace quillmark {
namespace {

/// A widget that notes each of its paints in `log`.
class NotedWidget final : public QWidget {
  public:
    // Only a reference is kept, so the vector must be declared before the widget and outlive it.
    explicit NotedWidget(std::vector<std::string>& log) : log_(log) { setFixedSize(200, 100); }

  protected:
    void paintEvent(QPaintEvent*) override { log_.emplace_back("paint"); }

  private:
    std::vector<std::string>& log_;
};

void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    // processEvents may return as soon as nothing is pending, so the loop keeps polling until the
    // time is up.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(FirstPaint, RunsOnceAfterTheFirstPaintIsDone) {
    std::vector<std::string> log;
    NotedWidget widget(log);
    afterFirstPaint(widget, [&log] { log.emplace_back("then"); });
    runEventsFor(50);
    EXPECT_TRUE(log.empty()) << "nothing before the widget is shown";
    widget.show();
    runEventsFor(100);
    // A second paint shows that the work is not run again: the log gains "paint" but no second
    // "then".
    widget.repaint();
    runEventsFor(50);
    EXPECT_EQ(log, (std::vector<std::string>{"paint", "then", "paint"}));
}

TEST(FirstPaint, AWidgetGoneBeforeItsPaintTakesTheWorkWithItUnrun) {
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = token;
    bool ran = false;
    {
        std::vector<std::string> log;
        NotedWidget widget(log);
        // Moving the token leaves the closure as its owner, so the weak pointer expires only once
        // the closure is destroyed.
        afterFirstPaint(widget, [&ran, token = std::move(token)] { ran = true; });
        widget.show();
    }
    // Checked before events run again, so the closure must go with the widget and not in a later
    // event.
    EXPECT_TRUE(watched.expired());
    runEventsFor(50);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quillmark
