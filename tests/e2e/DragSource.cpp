// A window that starts a drag of one file when pressed, as a file manager does: the end-to-end
// tests drop it on the reader panel.
//   quillmark_test_drag_source FILE

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class DragSource final : public QLabel {
  public:
    explicit DragSource(QString path) : QLabel(QStringLiteral("Drag me")), path_(std::move(path)) {
        setWindowTitle(QStringLiteral("Drag source"));
        setFixedSize(200, 120);
        setAlignment(Qt::AlignCenter);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
    }

  private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.move(20, 600);
    source.show();
    return QApplication::exec();
}
