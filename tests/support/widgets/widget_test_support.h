#pragma once

#include <QApplication>
#include <QEvent>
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

// Runs `then` once every event posted so far has been handled, and every event those posted in
// turn: a call posted now comes after the first, and a second one posted when it runs comes
// after the others. What the window system had already told the program is handled before
// either. A check that something does NOT happen looks only then, once the program has had its
// chance to do it; eventsSoFarHandled() waits for that moment.
void afterEventsSoFar(std::function<void()> then);
bool eventsSoFarHandled();

// Whether `watched` has been sent an event of `type` since this was made, `condition` holding
// when it came (the filter sees an event before its receiver does).
class EventSeen : public QObject {
public:
    EventSeen(
        QObject* watched, QEvent::Type type, std::function<bool()> condition = [] { return true; });
    // Waits for it; false if it has not come by a deadline far beyond any loaded machine's.
    bool wait();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<bool()> condition_;
    bool seen_ = false;
};

// Moves top-level `window` so that its frame's corner is at `to`, or resizes it to `to`, and
// waits until the window system's answer has reached the window as a Move or Resize event.
bool moveAndWait(QWidget* window, QPoint to);
bool resizeAndWait(QWidget* window, QSize to);

// Gives one test an empty per-user settings store: a fresh folder. On Windows the store is the
// user's one registry key, HKEY_CURRENT_USER\Software\LURRIN (settings_store.h): Emptied removes
// it before and after the test, for tests that check what the program wrote there, which must
// take turns (WRITES_SETTINGS in tests/CMakeLists.txt); Kept leaves it to them.
class TemporarySettings {
public:
    enum class RegistryKey { Kept, Emptied };
    explicit TemporarySettings(RegistryKey key = RegistryKey::Kept);
    ~TemporarySettings();
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    QString folder() const { return dir_.path(); }
    // Points the program at another folder for its settings file, as the user's environment
    // would; on Windows the store stays the registry key.
    void pointAt(const QString& folder);
    // Whether the program has written anything to the store.
    bool written() const;
    // The store, read as the program wrote it.
    std::unique_ptr<QSettings> stored() const;

private:
    QTemporaryDir dir_;
    RegistryKey key_;
    QByteArray configHomeBefore_;
    bool configHomeWasSet_;
};

}  // namespace lurrin::testing_support
