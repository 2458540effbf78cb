/*
 * Fills and positions three labels in a status bar. Each timer shot writes date and time from one
 * clock reading, re-arms the single-shot timer for the next minute boundary and lays the panels
 * out again, as their text may have changed width. Resizes of the bar reach the same layout
 * through an event filter.
 */
#include "main_window/status_panels.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "main_window/status_clock.h"
#include "window_kit/qt_text.h"
#include "window_kit/window_placement.h"

namespace lurrin {

namespace {

constexpr int kPanelMinimumWidthTwips = 1440;

QLabel* makePanel(QStatusBar* bar, const QString& name) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setIndent(2);
    panel->setMinimumWidth(layoutPixels(kPanelMinimumWidthTwips));
    return panel;
}

}  // namespace

// The bar owns this object, which owns the timer, so nothing here is deleted by hand.
StatusPanels::StatusPanels(QStatusBar* bar)
    : QObject(bar), bar_(bar), minuteTimer_(new QTimer(this)) {
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = makePanel(bar, QStringLiteral("Panel%1").arg(i + 1));
    }
    panel(1)->setText(QStringLiteral("Status"));
    // Placed by hand: QStatusBar's own layout keeps 5 pixels of a 18-pixel bar for itself.
    bar->installEventFilter(this);

    minuteTimer_->setObjectName("MinuteTimer");
    minuteTimer_->setSingleShot(true);
    minuteTimer_->setTimerType(Qt::PreciseTimer);
    connect(minuteTimer_, &QTimer::timeout, this, &StatusPanels::showCurrentDateAndTime);
    // Besides filling the panels, this first call starts the timer; without it no timeout would
    // ever come.
    showCurrentDateAndTime();
}

void StatusPanels::showCurrentDateAndTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    panel(2)->setText(locale.toString(now.date(), QLocale::ShortFormat));
    const std::u16string timeFormat =
        hoursAndMinutesFormat(toU16(locale.timeFormat(QLocale::ShortFormat)));
    panel(3)->setText(locale.toString(now.time(), toQString(timeFormat)));
    // Worked out from the time just shown, so delays do not add up: at 59.250 seconds past the
    // minute it waits 750 ms.
    minuteTimer_->start(millisecondsToNextMinute(now.time().msecsSinceStartOfDay()));
    layOut();
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::Resize) layOut();
    return QObject::eventFilter(watched, event);
}

// The date and time panels are as wide as their text, but no narrower than their minimum;
// the text panel takes what they leave.
void StatusPanels::layOut() {
    constexpr int kGap = 2;
    const int top = kGap;
    const int height = bar_->height() - top;
    // The free right edge, moving left: in a 400-pixel bar with two 96-pixel panels, the time
    // starts at 304, the date at 206, and 204 remain for the text.
    int right = bar_->width();
    for (int index = 3; index >= 2; --index) {
        QLabel* p = panel(index);
        const int width = std::max(p->minimumWidth(), p->sizeHint().width());
        right -= width;
        p->setGeometry(right, top, width, height);
        right -= kGap;
    }
    panel(1)->setGeometry(0, top, std::max(panel(1)->minimumWidth(), right), height);
}

}  // namespace lurrin
