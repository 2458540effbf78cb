// The floor under a paste that is Qt's own: a bare Qt program asks the clipboard for its text,
// as a paste does, and prints how long that took in ms and how many UTF-16 units came. Whatever
// a paste does after this read is the program's own work.
// Usage: clipboard_read
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const QString text = QGuiApplication::clipboard()->text();
    const qint64 took = timer.elapsed();
    std::printf("%lld %lld\n", static_cast<long long>(took), static_cast<long long>(text.size()));
    return text.isEmpty() ? 1 : 0;
}
