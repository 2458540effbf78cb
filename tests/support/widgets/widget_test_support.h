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
