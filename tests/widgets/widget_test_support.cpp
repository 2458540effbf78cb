#include "widget_test_support.h"

#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include "settings_store.h"

namespace lurrin::testing_support {

QWidget* visibleWindow(const char* objectName) {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(objectName) && window->isVisible()) {
            found = window;
        }
    }
    return found;
}

void answerModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer) {
    // The box that `open` shows, not one that was already up (a box opened from a box), once
    // it is the active window: until then the focus, and a key sent to it, is still the
    // window's that opened it, which a loaded machine leaves so for a while.
    const QPointer<QWidget> alreadyUp = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer, alreadyUp] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != alreadyUp && modal->isVisible() &&
            QApplication::activeWindow() == modal) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(10);
    open();
}

TemporarySettings::TemporarySettings(RegistryKey key)
    : key_(key),
      configHomeBefore_(qgetenv("XDG_CONFIG_HOME")),
      configHomeWasSet_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    pointAt(dir_.path());
    if (key_ == RegistryKey::Emptied) settings_store::removeUserKey();
}

TemporarySettings::~TemporarySettings() {
    if (key_ == RegistryKey::Emptied) settings_store::removeUserKey();
    if (configHomeWasSet_) {
        qputenv("XDG_CONFIG_HOME", configHomeBefore_);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

void TemporarySettings::pointAt(const QString& folder) {
    // The user's configuration folder, where the settings file is.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}

bool TemporarySettings::written() const {
    return settings_store::written(dir_.path());
}

std::unique_ptr<QSettings> TemporarySettings::stored() const {
    return settings_store::open(dir_.path());
}

}  // namespace lurrin::testing_support
