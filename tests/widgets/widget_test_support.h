#pragma once

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

namespace lurrin::testing_support {

// Finds the one visible top-level window with this object name, or null.
QWidget* visibleWindow(const char* objectName);

// Runs `answer` on the modal box that `open` shows, once it is up; `open` returns when the
// box has closed.
void answerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer);

// Gives one test an empty per-user settings store: a fresh folder, or on Windows, where the
// store is the registry, the emptied key HKEY_CURRENT_USER\Software\LURRIN, removed again
// after the test (tests that write it must not run side by side).
class TemporarySettings {
public:
    TemporarySettings();
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    QString filePath() const;
    QString folder() const { return dir_.path(); }
    // Whether the program has written anything to the store.
    bool written() const;
    // The store, read as the program wrote it.
    std::unique_ptr<QSettings> stored() const;

private:
    QTemporaryDir dir_;
};

}  // namespace lurrin::testing_support
