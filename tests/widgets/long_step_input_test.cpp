/*
 * Sends a key to the main window while Generate's work is held on its worker, and checks that the
 * box gets it only after the step. The click starts the step, the first paint during it queues the
 * key, and two zero timers, one set by the other, read the box's length and release the work.
 */
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

#include "held_work.h"
#include "main_window/meta_tags.h"
#include "support/widgets/main_window_fixture.h"
#include "text_edit/core/line_store.h"
#include "window_kit/qt_text.h"

namespace lurrin {
namespace {

using testing_support::HeldWork;
using testing_support::PaintDuringStep;

class LongStepInput : public testing_support::MainWindowFixture {
protected:
    SingleLineEdit* keywords() const { return main->findChild<SingleLineEdit*>("Text2"); }
};

// A key comes as the window system brings it, queued for the event loop, while the step's work
// is held; the loop turns twice more before the work is let go.
TEST_F(LongStepInput, AKeyDuringGenerateWaitsForItAndGoesToTheBoxAfter) {
    // One unit past kLongStepUnits, since a text of just that length is still handled on the
    // calling thread.
    const std::u16string text(kLongStepUnits + 1, u'k');
    keywords()->setText(toQString(text));
    keywords()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    HeldWork held;
    std::size_t lengthAfterTwoTurns = 0;
    const PaintDuringStep paint(main, [&] {
        QWindow* window = main->windowHandle();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QTimer::singleShot(0, main, [&] {
            QTimer::singleShot(0, main, [&] {
                lengthAfterTwoTurns = keywords()->textView().size();
                held.release();
            });
        });
    });
    // Queued before the click, because click() returns only after the step. The timer fires in the
    // loop that turns during the step and brings the paint that the test waits for.
    QTimer::singleShot(0, main, [this] { main->update(); });
    main->findChild<QPushButton*>("Command1")->click();

    ASSERT_TRUE(paint.painted());
    EXPECT_EQ(held.arrivals(), 1);
    // The length starts at 0, so this also fails if the timers never ran.
    EXPECT_EQ(lengthAfterTwoTurns, text.size()) << "the key reached the box during the step";
    EXPECT_TRUE(main->findChild<MultiLineEdit*>("Text1")->text() ==
                withLineFeeds(composeMetaTags(u"", u"", text)))
        << "the output was not made from the text before the key";
    // The key is delivered by a later turn of the event loop, so the comparison is retried while
    // events are handled.
    QTRY_COMPARE(keywords()->textView().size(), text.size() + 1);
    EXPECT_EQ(keywords()->textView().back(), u'x');
}

}  // namespace
}  // namespace lurrin
