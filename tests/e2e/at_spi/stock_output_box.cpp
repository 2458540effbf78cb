// A stock QPlainTextEdit with a Generate and a Clear button, which do to it what the main
// window's buttons do to its output box, so that the AT-SPI run can hear both boxes alike.
// Generate puts in the text of the file named as the first argument, read at the click.
// Below them a stock QLineEdit, heard beside the keywords box.
// Usage: stock_output_box TEXT_FILE

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    const QString source = QString::fromLocal8Bit(argv[1]);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Stock output box"));
    auto* box = new QPlainTextEdit;
    box->setAccessibleName(QStringLiteral("Stock output box"));
    auto* generate = new QPushButton(QStringLiteral("Generate"));
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    QObject::connect(generate, &QPushButton::clicked, box, [box, source] {
        QFile file(source);
        if (file.open(QIODevice::ReadOnly)) box->setPlainText(QString::fromUtf8(file.readAll()));
    });
    QObject::connect(clear, &QPushButton::clicked, box, &QPlainTextEdit::clear);
    auto* keywords = new QLineEdit;
    keywords->setAccessibleName(QStringLiteral("Stock keywords box"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(generate);
    layout->addWidget(clear);
    layout->addWidget(keywords);
    window.resize(500, 300);
    window.show();
    return QApplication::exec();
}
