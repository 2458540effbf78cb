#include "support/widgets/widget_test_support.h"

#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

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

namespace {

// Long enough for the slowest loaded run; only a program that never answers reaches it.
constexpr int kDeadlineMs = 60000;

}  // namespace

void afterEventsSoFar(std::function<void()> then) {
    QMetaObject::invokeMethod(
        qApp,
        [then = std::move(then)] { QMetaObject::invokeMethod(qApp, then, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

bool eventsSoFarHandled() {
    const auto handled = std::make_shared<bool>(false);
    afterEventsSoFar([handled] { *handled = true; });
    return QTest::qWaitFor([&] { return *handled; }, kDeadlineMs);
}

EventSeen::EventSeen(QObject* watched, QEvent::Type type, std::function<bool()> condition)
    : type_(type), condition_(std::move(condition)) {
    watched->installEventFilter(this);
}

bool EventSeen::wait() {
    return QTest::qWaitFor([this] { return seen_; }, kDeadlineMs);
}

bool EventSeen::eventFilter(QObject*, QEvent* event) {
    if (event->type() == type_ && condition_()) seen_ = true;
    return false;
}

bool moveAndWait(QWidget* window, QPoint to) {
    EventSeen moved(window, QEvent::Move, [&] { return window->pos() == to; });
    window->move(to);
    return moved.wait();
}

bool resizeAndWait(QWidget* window, QSize to) {
    EventSeen resized(window, QEvent::Resize, [&] { return window->size() == to; });
    window->resize(to);
    return resized.wait();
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
