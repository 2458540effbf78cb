// A stock QLineEdit for the keywords box's end-to-end measurements to be compared with: in a
// window laid out like the main window, with the keywords box's font, size and place, Alt+C to
// clear it at once, and a Help menu on Alt+H, whose opening tells that the keys before it have
// been handled.
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <limits>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Stock QLineEdit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));

    // The main window's client area, and the keywords box at its place in it, in pixels.
    auto* client = new QWidget(&window);
    client->setFixedSize(715, 546);
    window.setCentralWidget(client);
    auto* box = new QLineEdit(client);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    box->setFont(font);
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setGeometry(8, 304, 513, 49);

    // Tab moves the focus here, off the box.
    auto* clear = new QPushButton(QStringLiteral("Clear"), client);
    clear->setGeometry(560, 304, 100, 33);
    QObject::connect(clear, &QPushButton::clicked, box, &QLineEdit::clear);
    // As the main window's access keys do now: at once.
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Alt+C")), &window),
                     &QShortcut::activated, box, &QLineEdit::clear);

    window.show();
    box->setFocus();
    return QApplication::exec();
}
