#include "widget_test_support.h"

#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#ifdef _WIN32
#include <windows.h>
#endif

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
    // The box that `open` shows, not one that was already up (a box opened from a box).
    const QPointer<QWidget> alreadyUp = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer, alreadyUp] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != alreadyUp && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            answer(modal);
        }
    });
    poll->start(10);
    open();
}

#ifdef _WIN32
namespace {
void removeLurrinKey() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\LURRIN");
}
}  // namespace
#endif

TemporarySettings::TemporarySettings(RegistryKey key) : key_(key) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
#ifdef _WIN32
    if (key_ == RegistryKey::Emptied) removeLurrinKey();
#endif
}

TemporarySettings::~TemporarySettings() {
#ifdef _WIN32
    if (key_ == RegistryKey::Emptied) removeLurrinKey();
#endif
}

QString TemporarySettings::filePath() const {
    return dir_.path() + QStringLiteral("/LURRIN.conf");
}

bool TemporarySettings::written() const {
#ifdef _WIN32
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\LURRIN", 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
#else
    return QFile::exists(filePath());
#endif
}

std::unique_ptr<QSettings> TemporarySettings::stored() const {
#ifdef _WIN32
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\LURRIN"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
#endif
}

}  // namespace lurrin::testing_support
