#include "window_kit/access_key_button.h"

#include <QPointer>
#include <QShortcutEvent>

namespace lurrin {

AccessKeyButton::AccessKeyButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {}

bool AccessKeyButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Shortcut: {
            // An ambiguous access key only moves the focus, which QPushButton does.
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            if (shortcut->key() != this->shortcut() || shortcut->isAmbiguous()) break;
            if (!isEnabled()) return true;
            // The focus first, as on Windows: the box that had it loses it before the click.
            if (focusPolicy() & Qt::TabFocus) setFocus(Qt::ShortcutFocusReason);
            clickAtOnce();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            // A press by hand takes over from the shown one, whose end would release it.
            endShownPress();
            break;
        default:
            break;
    }
    return QPushButton::event(event);
}

void AccessKeyButton::clickAtOnce() {
    // Drawn pressed now, so that a handler that takes long runs under the press, as a mouse
    // click's does.
    setDown(true);
    repaint();
    pressShown_.start(kPressShownMs, this);
    const QPointer<AccessKeyButton> alive(this);
    click();
    // click() leaves the button up; it stays down until the moment has passed.
    if (alive && pressShown_.isActive()) setDown(true);
}

void AccessKeyButton::endShownPress() {
    if (!pressShown_.isActive()) return;
    pressShown_.stop();
    setDown(false);
}

void AccessKeyButton::timerEvent(QTimerEvent* event) {
    if (event->timerId() == pressShown_.timerId()) {
        endShownPress();
        return;
    }
    QPushButton::timerEvent(event);
}

}  // namespace lurrin
