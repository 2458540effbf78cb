// Bare Qt windows that the end-to-end floors and the start-up are measured against:
//   empty   a blank QMainWindow; each key repaints its whole client area, the floor of a repaint
//   label   a window that draws one label with the splash's texts in its fonts, the floor of
//           showing the splash; a character key then shows a blank QMainWindow in its place,
//           the floor of the main window after a key at the splash
// Usage: bare_window empty|label, or the mode in BARE_WINDOW_MODE
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

QMainWindow* blankMainWindow();

// The splash's texts in the splash's fonts, drawn by one widget as one label would draw them.
class SplashFontsLabel : public QWidget {
public:
    explicit SplashFontsLabel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int top = 0;
        for (const auto& [text, font] : lines_) {
            painter.setFont(font);
            top += QFontMetrics(font).height();
            painter.drawText(0, top, text);
        }
    }

private:
    static QFont arial(qreal points, int weight) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        font.setWeight(static_cast<QFont::Weight>(weight));
        return font;
    }
    static QFont arialBlack(qreal points) {
        QFont font;
        font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Arial")});
        font.setPointSizeF(points);
        font.setWeight(QFont::Black);
        return font;
    }
    const std::vector<std::pair<QString, QFont>> lines_{
        {QStringLiteral("Brisvel"), arial(18, QFont::Bold)},
        {QStringLiteral("Windows 98"), arial(15.75, QFont::Bold)},
        {QStringLiteral("Version 3.0"), arial(12, QFont::Bold)},
        {QStringLiteral("Another Completely Free Software From The Ostwick Team."),
         arial(9, QFont::Normal)},
        {QStringLiteral("www.ostwick.example"), arialBlack(9.75)}};
};

// A frameless window with that label, which gives way to a blank main window on a character key.
class LabelWindow : public QWidget {
public:
    LabelWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(QStringLiteral("Bare Label Window"));
        (new QVBoxLayout(this))->addWidget(new SplashFontsLabel(this));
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
