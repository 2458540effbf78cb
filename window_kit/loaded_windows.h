#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace lurrin {

// The program's windows in the order they were loaded. Qt's list of top-level widgets has
// no order, and closing the main window unloads the others newest first.
class LoadedWindows {
public:
    static LoadedWindows& instance();

    // A window is loaded from here until it is destroyed or removed.
    void add(QWidget* window);
    void remove(QWidget* window);

    int count() const { return static_cast<int>(windows_.size()); }
    QWidget* at(int position) const { return windows_.at(position); }

private:
    QList<QPointer<QWidget>> windows_;
};

}  // namespace lurrin
