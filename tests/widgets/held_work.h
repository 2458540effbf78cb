#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "window_kit/long_step.h"

namespace lurrin::testing_support {

// Holds the work of every long step on its worker until the test lets it go, and notes where
// the work came: a test sees the window turn before the work can end, without a timing.
class HeldWork {
public:
    HeldWork() {
        long_step_testing::setBeforeWork([this] { arrive(); });
    }
    ~HeldWork() {
        release();
        release();
        long_step_testing::setBeforeWork({});
    }
    HeldWork(const HeldWork&) = delete;
    HeldWork& operator=(const HeldWork&) = delete;

    // Lets the work go past awaitRelease(n) for every n up to the count of releases so far.
    void release() {
        const std::lock_guard lock(mutex_);
        ++releases_;
        changed_.notify_all();
    }
    // For the work itself, on its worker: waits for the `count`th release.
    void awaitRelease(int count) {
        if (onTheUiThread()) return;
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(30),
                               [this, count] { return releases_ >= count; })) {
            heldTooLong_ = true;
        }
    }
    // How many long steps' work came here, and whether each came on a thread of its own.
    int arrivals() const {
        const std::lock_guard lock(mutex_);
        return arrivals_;
    }
    bool cameOnTheUiThread() const {
        const std::lock_guard lock(mutex_);
        return onUiThread_;
    }
    // Whether the work was let go by the guard against a test that never releases it.
    bool heldTooLong() const {
        const std::lock_guard lock(mutex_);
        return heldTooLong_;
    }

private:
    // Held on the UI thread, nothing could ever let the work go.
    static bool onTheUiThread() {
        return QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void arrive() {
        std::unique_lock lock(mutex_);
        ++arrivals_;
        if (onTheUiThread()) {
            onUiThread_ = true;
            return;
        }
        lock.unlock();
        awaitRelease(1);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int releases_ = 0;
    int arrivals_ = 0;
    bool onUiThread_ = false;
    bool heldTooLong_ = false;
};

// Calls `seen` on the first paint of `widget` while a long step runs.
class PaintDuringStep : public QObject {
public:
    PaintDuringStep(QWidget* widget, std::function<void()> seen) : seen_(std::move(seen)) {
        widget->installEventFilter(this);
    }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && longStepRunning() && !painted_) {
            painted_ = true;
            seen_();
        }
        return false;
    }

private:
    std::function<void()> seen_;
    bool painted_ = false;
};

}  // namespace lurrin::testing_support
