// Bare Qt windows that the end-to-end floors and the start-up are measured against:
//   empty   a blank QMainWindow; each key repaints its whole client area, the floor of a repaint
//   label   a window that draws one label in the splash's fonts, the floor of showing the splash;
//           a character key then shows a blank QMainWindow in its place, the floor of the main
//           window after a key at the splash
// Usage: bare_window empty|label, or the mode in BARE_WINDOW_MODE
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

QMainWindow* blankMainWindow();

// A frameless window with one label, which gives way to a blank main window on a character key.
class LabelWindow : public QWidget {
public:
    LabelWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(QStringLiteral("Bare Label Window"));
        auto* text = new QLabel(QStringLiteral("Brisvel"), this);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(18);
        font.setBold(true);
        text->setFont(font);
        (new QVBoxLayout(this))->addWidget(text);
        resize(498, 289);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->text().isEmpty() || given_) return;
        given_ = true;
        hide();
        deleteLater();
        blankMainWindow()->show();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        QMetaObject::invokeMethod(
            this, [this] { activateWindow(); }, Qt::QueuedConnection);
    }

private:
    bool given_ = false;
};

// Repaints all of itself for every key, as a step that empties a box repaints it.
class RepaintOnKey : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        update();
        event->accept();
    }
};

QMainWindow* blankMainWindow() {
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Bare Window"));
    auto* client = new RepaintOnKey;
    client->setFocusPolicy(Qt::StrongFocus);
    window->setCentralWidget(client);
    window->resize(715, 566);
    client->setFocus();
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const char* mode = argc > 1 ? argv[1] : std::getenv("BARE_WINDOW_MODE");
    if (mode != nullptr && std::strcmp(mode, "label") == 0) {
        (new LabelWindow)->show();
    } else {
        blankMainWindow()->show();
    }
    return QApplication::exec();
}
