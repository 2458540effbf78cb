#include <gtest/gtest.h>

#include <chrono>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/frmSplash.h"
#include "support/case_name.h"
#include "support/widgets/widget_test_support.h"

namespace lurrin {
namespace {

using testing_support::TemporarySettings;
using testing_support::visibleWindow;

// Finds main windows by object name and counts only visible ones, so a window that was built but
// not shown does not pass as opened.
int mainWindowCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmMain" && window->isVisible()) ++count;
    }
    return count;
}

class Splash : public testing::Test {
protected:
    void SetUp() override {
        splash = new frmSplash;
        timer = splash->findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        intervalAsMade = timer->interval();
        runningAsMade = timer->isActive();
        if (!keepsItsTimer()) {
            // The tick is a test's own trigger here, pulled when it wants: a loaded machine can
            // take the splash's two seconds to show it, and the tick would then come first.
            timer->start(std::chrono::hours(1));
        }
        splash->show();
        // With its own timer the splash may be gone before it is ever active.
        if (!keepsItsTimer()) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
        }
    }
    virtual bool keepsItsTimer() const { return false; }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget()) windows << window;
        }
        for (const QPointer<QWidget>& window : windows) delete window.data();
    }

    // Accepts both stages of a dismissal: hidden but not yet deleted, and already deleted, when
    // the QPointer reads null.
    bool dismissed() const { return splash.isNull() || !splash->isVisible(); }
    // Dereferences the splash, so call it only while the splash still exists. Gives null if no
    // child widget has that name.
    QWidget* child(const char* name) const { return splash->findChild<QWidget*>(name); }
    // Unloading the splash ends its timer at once, although the object lingers until the
    // event loop deletes it: no tick may reach a dismissed splash.
    bool timerRunning() const { return timer && timer->isActive(); }

    TemporarySettings settings;
    QPointer<frmSplash> splash;
    QPointer<QTimer> timer;
    int intervalAsMade = 0;
    bool runningAsMade = false;
};

// The splash with the timer it is made with, running from its making, whose tick the test
// waits for.
class SplashWithItsTimer : public Splash {
protected:
    bool keepsItsTimer() const override { return true; }
};

TEST_F(Splash, IsAFixedFramelessWindowWithoutTaskbarButtonAndATwoSecondTimer) {
    // The client area of 7380 × 4245 twips, and the border of three pixels around it.
    EXPECT_EQ(splash->size(), QSize(492 + 6, 283 + 6));
    EXPECT_EQ(child("Frame1")->geometry(), QRect(3 + 8, 3 + 8, 472, 270));
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    EXPECT_TRUE(runningAsMade);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(intervalAsMade, 2000);
    EXPECT_EQ(qobject_cast<QLabel*>(child("Label1"))->text(), "www.ostwick.example");
    EXPECT_EQ(qobject_cast<QLabel*>(child("lblVersion"))->text(), "Version 3.0");
}

// The border Windows gives a fixed dialog without a caption, which no window manager draws
// around a splash: a raised edge (the light and the dark shadow of 3-D objects outside, their
// highlight and shadow inside) and a line of the face colour. Bottom and right take the
// corners they share with top and left.
TEST_F(Splash, DrawsTheBorderOfACaptionlessFixedDialog) {
    const QPalette& colours = splash->palette();
    // As 8-bit colours, as the picture holds them.
    const QRgb topLeft[] = {colours.midlight().color().rgb(), colours.light().color().rgb(),
                            colours.button().color().rgb()};
    const QRgb bottomRight[] = {colours.shadow().color().rgb(), colours.dark().color().rgb(),
                                colours.button().color().rgb()};
    const QImage picture = splash->grab().toImage();
    const double ratio = picture.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return picture.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    const int right = splash->width() - 1;
    const int bottom = splash->height() - 1;
    for (int ring = 0; ring < 3; ++ring) {
        SCOPED_TRACE(ring);
        EXPECT_EQ(at(ring, ring), topLeft[ring]);
        EXPECT_EQ(at(200, ring), topLeft[ring]);
        EXPECT_EQ(at(ring, 150), topLeft[ring]);
        EXPECT_EQ(at(right - ring, ring), bottomRight[ring]);
        EXPECT_EQ(at(ring, bottom - ring), bottomRight[ring]);
        EXPECT_EQ(at(200, bottom - ring), bottomRight[ring]);
        EXPECT_EQ(at(right - ring, 150), bottomRight[ring]);
    }
    // Inside the border the window's own background begins.
    EXPECT_EQ(at(3, 150), colours.window().color().rgb());
}

TEST_F(SplashWithItsTimer, TheTimerOpensTheMainWindowOnce) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowCount() == 1; }, 5000));
    EXPECT_TRUE(dismissed());
    // Gone with its timer, nothing is left that could open a second one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull() && timer.isNull(); }));
    EXPECT_EQ(mainWindowCount(), 1);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool dismisses;
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

// Splash is already a testing::Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SplashKeys : public Splash, public testing::WithParamInterface<KeyCase> {};

TEST_P(SplashKeys, OnlyCharacterKeysDismissAtOnce) {
    QTest::keyClick(splash->windowHandle(), GetParam().key, GetParam().modifiers);
    // Checked before any events are processed, so the key handler itself must have stopped the
    // timer.
    EXPECT_EQ(timerRunning(), !GetParam().dismisses);
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed(), GetParam().dismisses);
    EXPECT_EQ(mainWindowCount(), GetParam().dismisses ? 1 : 0);
}

// Enter, Escape, Backspace and Ctrl+A count as characters, matching the ASCII control codes 13,
// 27, 8 and 1. Delete does not dismiss, although ASCII has a code for it as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, SplashKeys,
    testing::Values(
        KeyCase{"Letter", Qt::Key_Q, {}, true}, KeyCase{"Digit", Qt::Key_7, {}, true},
        KeyCase{"Space", Qt::Key_Space, {}, true}, KeyCase{"Enter", Qt::Key_Return, {}, true},
        KeyCase{"Escape", Qt::Key_Escape, {}, true},
        KeyCase{"Backspace", Qt::Key_Backspace, {}, true},
        KeyCase{"CtrlLetter", Qt::Key_A, Qt::ControlModifier, true},
        KeyCase{"Shift", Qt::Key_Shift, {}, false}, KeyCase{"Arrow", Qt::Key_Left, {}, false},
        KeyCase{"FunctionKey", Qt::Key_F1, {}, false}, KeyCase{"Delete", Qt::Key_Delete, {}, false},
        KeyCase{"AltLetter", Qt::Key_X, Qt::AltModifier, false}),
    CaseName());

struct ClickCase {
    const char* name;
    const char* target;  // null: the splash window itself
    // Relative to the target widget, not to the screen.
    QPoint position;
    bool dismisses;
    Qt::MouseButton button = Qt::LeftButton;
    friend void PrintTo(const ClickCase& row, std::ostream* out) { *out << row.name; }
};

class SplashClicks : public Splash, public testing::WithParamInterface<ClickCase> {};

TEST_P(SplashClicks, OnlyTheBareFrameDismisses) {
    QWidget* target = GetParam().target ? child(GetParam().target) : splash.data();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, GetParam().button, {}, GetParam().position);
    EXPECT_EQ(timerRunning(), !GetParam().dismisses);
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed(), GetParam().dismisses);
    EXPECT_EQ(mainWindowCount(), GetParam().dismisses ? 1 : 0);
}

// The first and last rows use the same spot and differ only in the button, so the pair shows that
// the button alone decides.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SplashClicks,
    testing::Values(ClickCase{"BareFrame", "Frame1", {400, 100}, true},
                    ClickCase{"Logo", "Image1", {20, 20}, false},
                    ClickCase{"ProductLabel", "lblCompanyProduct", {5, 5}, false},
                    ClickCase{"WrappedLabel", "Label2", {5, 5}, false},
                    ClickCase{"WebAddressLabel", "Label1", {5, 5}, false},
                    ClickCase{"MarginOutsideTheFrame", nullptr, {3, 3}, false},
                    ClickCase{
                        "RightButtonOnBareFrame", "Frame1", {400, 100}, false, Qt::RightButton}),
    CaseName());

// A press that starts on a label belongs to the label, wherever it is let go.
TEST_F(Splash, APressOnALabelLetGoOnTheBareFrameDoesNothing) {
    QTest::mousePress(child("Label2"), Qt::LeftButton, {}, {5, 5});
    // Lets go at the very point where a full left click dismisses the splash, so only the place of
    // the press can make the difference.
    QTest::mouseRelease(child("Frame1"), Qt::LeftButton, {}, {400, 100});
    QCoreApplication::processEvents();
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(mainWindowCount(), 0);
    EXPECT_TRUE(timerRunning());
}

TEST_F(Splash, ACloseRequestDismissesIt) {
    splash->close();
    EXPECT_FALSE(timerRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(mainWindowCount(), 1);
}

enum class Trigger { Tick, Key, Click, Close };

struct TwoTriggersCase {
    const char* name;
    Trigger first;
    Trigger second;
    friend void PrintTo(const TwoTriggersCase& row, std::ostream* out) { *out << row.name; }
};

// Two triggers handled in one pass of the event loop, before the dismissed splash is deleted:
// a tick and a key press that come almost together, or a key and a close request.
class SplashTwoTriggers : public Splash, public testing::WithParamInterface<TwoTriggersCase> {
protected:
    void pull(Trigger trigger) {
        switch (trigger) {
            case Trigger::Tick:
                // Emits the signal by name without the two-second wait, and the slots run before
                // the call returns. The emission leaves the timer itself active, so finding it
                // stopped afterwards proves that the handler stopped it.
                ASSERT_TRUE(QMetaObject::invokeMethod(timer.data(), "timeout"));
                break;
            case Trigger::Key:
                // Aimed at the widget rather than its native window, so that the key also reaches
                // a splash that is already hidden.
                QTest::keyClick(splash.data(), Qt::Key_A);
                break;
            case Trigger::Click:
                QTest::mouseClick(child("Frame1"), Qt::LeftButton, {}, {400, 100});
                break;
            case Trigger::Close:
                splash->close();
                break;
        }
    }
};

TEST_P(SplashTwoTriggers, OpenOneMainWindow) {
    pull(GetParam().first);
    ASSERT_FALSE(splash.isNull()) << "the second trigger must reach the splash";
    EXPECT_FALSE(timerRunning());
    pull(GetParam().second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }));
    EXPECT_EQ(mainWindowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SplashTwoTriggers,
    testing::Values(TwoTriggersCase{"TickThenKey", Trigger::Tick, Trigger::Key},
                    TwoTriggersCase{"KeyThenKey", Trigger::Key, Trigger::Key},
                    TwoTriggersCase{"ClickThenKey", Trigger::Click, Trigger::Key},
                    TwoTriggersCase{"KeyThenClose", Trigger::Key, Trigger::Close}),
    CaseName());

TEST_F(Splash, ItsClosingDoesNotEndTheProgram) {
    QTimer::singleShot(0, [&] {
        splash->close();
        testing_support::afterEventsSoFar([] { QCoreApplication::exit(7); });
    });
    // Had the splash's closing quit the program, the loop would have ended with 0 before that.
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(mainWindowCount(), 1);
}

}  // namespace
}  // namespace lurrin
