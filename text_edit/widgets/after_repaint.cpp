#include "text_edit/widgets/after_repaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThreadPool>
#include <memory>
#include <utility>

namespace lurrin {

namespace {

// Past this many code units freeing takes long enough to be seen.
constexpr std::size_t kFreedLaterFrom = std::size_t{1} << 16;

class LateWork : public QObject {
public:
    // The application's child, so that work still waiting when it ends goes with it.
    explicit LateWork(std::function<void()> work)
        : QObject(QCoreApplication::instance()), work_(std::move(work)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        // Emptied first, so that what the work holds goes with it now.
        std::exchange(work_, {})();
        deleteLater();
        return true;
    }

private:
    std::function<void()> work_;
};

std::size_t unitsIn(const std::vector<std::u16string>& lines) {
    std::size_t units = 0;
    for (const std::u16string& line : lines) units += line.size();
    return units;
}

}  // namespace

void afterRepaint(std::function<void()> work) {
    QCoreApplication::postEvent(new LateWork(std::move(work)), new QEvent(QEvent::User),
                                Qt::LowEventPriority);
}

void freeOnAWorker(std::vector<std::u16string> lines) {
    if (unitsIn(lines) < kFreedLaterFrom) return;
    // The application waits for the pool's work as it ends.
    auto held = std::make_shared<std::vector<std::u16string>>(std::move(lines));
    QThreadPool::globalInstance()->start([held = std::move(held)] { held->clear(); });
}

void freeAfterRepaint(std::vector<std::u16string> lines) {
    if (unitsIn(lines) < kFreedLaterFrom) return;
    auto held = std::make_shared<std::vector<std::u16string>>(std::move(lines));
    afterRepaint([held] { held->clear(); });
}

}  // namespace lurrin
