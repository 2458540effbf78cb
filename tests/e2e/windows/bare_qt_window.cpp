// The least a static Qt Widgets program does: one empty window, frameless like lurrin.exe's
// splash. The end-to-end run under Wine starts it beside lurrin.exe, so that their start times
// are measured alike: to the first window either shows.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
