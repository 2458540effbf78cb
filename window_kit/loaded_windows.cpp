#include "window_kit/loaded_windows.h"

namespace lurrin {

LoadedWindows& LoadedWindows::instance() {
    static LoadedWindows windows;
    return windows;
}

void LoadedWindows::add(QWidget* window) {
    windows_.append(window);
    QObject::connect(window, &QObject::destroyed, [this, window] { remove(window); });
}

void LoadedWindows::remove(QWidget* window) {
    // A QPointer is already null while its widget is being destroyed, so drop those too.
    windows_.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
}

}  // namespace lurrin
