#include "window_kit/long_step.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>
#include <utility>

#include "window_kit/busy_cursor.h"

namespace lurrin {

namespace {

bool running = false;
std::function<void()> beforeWork;

// Text dropped from another program comes as a message of the window system, not as input, so
// the loop would deliver it into a box the work may be reading: it is refused while the step
// runs.
class DropRefusal : public QObject {
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
            return false;
        }
        event->ignore();
        return true;
    }
};

}  // namespace

bool longStepRunning() {
    return running;
}

void long_step_testing::setBeforeWork(std::function<void()> hook) {
    beforeWork = std::move(hook);
}

void long_step_detail::run(std::size_t units, const std::function<void()>& work) {
    if (units <= kLongStepUnits) {
        work();
        return;
    }
    const BusyCursor busy;
    const bool wasRunning = std::exchange(running, true);
    std::exception_ptr failure;
    const std::function<void()> hook = beforeWork;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            if (hook) hook();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    DropRefusal refusal;
    QCoreApplication::instance()->installEventFilter(&refusal);
    QEventLoop loop;
    // Queued to this thread, so that the loop ends on its next turn even when the work is over
    // before the loop starts.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A quit of the whole program ends every loop at once, this one too, before the work is
    // done: its result is still waited for and applied, and the program ends after that.
    worker->wait();
    running = wasRunning;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lurrin
