#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>

namespace lurrin::testing_support {

// Finds the one visible top-level window with this object name, or null.
QWidget* visibleWindow(const char* objectName);

// Runs `answer` on the modal box that `open` shows, once it is up; `open` returns when the
// box has closed.
void answerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer);

// Points the per-user settings store at a fresh folder for one test.
class TemporarySettings {
public:
    TemporarySettings();
    QString filePath() const;
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace lurrin::testing_support
