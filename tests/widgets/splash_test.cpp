#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/frmSplash.h"
#include "case_name.h"
#include "widget_test_support.h"

namespace lurrin {
namespace {

using testing_support::TemporarySettings;
using testing_support::visibleWindow;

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
        splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget()) windows << window;
        }
        for (const QPointer<QWidget>& window : windows) delete window.data();
    }

    bool dismissed() const { return splash.isNull() || !splash->isVisible(); }
    QWidget* child(const char* name) const { return splash->findChild<QWidget*>(name); }

    TemporarySettings settings;
    QPointer<frmSplash> splash;
};

TEST_F(Splash, IsAFixedFramelessWindowWithoutTaskbarButtonAndATwoSecondTimer) {
    EXPECT_EQ(splash->size(), QSize(492, 283));
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    auto* timer = splash->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_EQ(qobject_cast<QLabel*>(child("Label1"))->text(), "www.ostwick.example");
    EXPECT_EQ(qobject_cast<QLabel*>(child("lblVersion"))->text(), "Version 3.0");
}

TEST_F(Splash, TheTimerOpensTheMainWindowOnce) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowCount() == 1; }, 5000));
    EXPECT_TRUE(dismissed());
    QTest::qWait(100);
    EXPECT_EQ(mainWindowCount(), 1);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool dismisses;
    friend void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.name; }
};

class SplashKeys : public Splash, public testing::WithParamInterface<KeyCase> {};

TEST_P(SplashKeys, OnlyCharacterKeysDismissAtOnce) {
    QTest::keyClick(splash->windowHandle(), GetParam().key, GetParam().modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed(), GetParam().dismisses);
    EXPECT_EQ(mainWindowCount(), GetParam().dismisses ? 1 : 0);
}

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
    QPoint position;
    bool dismisses;
    friend void PrintTo(const ClickCase& row, std::ostream* out) { *out << row.name; }
};

class SplashClicks : public Splash, public testing::WithParamInterface<ClickCase> {};

TEST_P(SplashClicks, OnlyTheBareFrameDismisses) {
    QWidget* target = GetParam().target ? child(GetParam().target) : splash.data();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, GetParam().position);
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed(), GetParam().dismisses);
    EXPECT_EQ(mainWindowCount(), GetParam().dismisses ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, SplashClicks,
    testing::Values(ClickCase{"BareFrame", "Frame1", {400, 100}, true},
                    ClickCase{"Logo", "Image1", {20, 20}, false},
                    ClickCase{"ProductLabel", "lblCompanyProduct", {5, 5}, false},
                    ClickCase{"WrappedLabel", "Label2", {5, 5}, false},
                    ClickCase{"WebAddressLabel", "Label1", {5, 5}, false},
                    ClickCase{"MarginOutsideTheFrame", nullptr, {3, 3}, false}),
    CaseName());

TEST_F(Splash, ACloseRequestDismissesIt) {
    splash->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(mainWindowCount(), 1);
}

TEST_F(Splash, AKeyAndTheTimerTogetherOpenOneMainWindow) {
    splash->findChild<QTimer*>("Timer1")->setInterval(1);
    QTest::keyClick(splash->windowHandle(), Qt::Key_A);
    if (splash) splash->close();
    QTest::qWait(50);
    EXPECT_EQ(mainWindowCount(), 1);
}

TEST_F(Splash, ItsClosingDoesNotEndTheProgram) {
    QTimer::singleShot(0, [&] { splash->close(); });
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
    // Had the splash's closing quit the program, the loop would have ended with 0 at once.
    EXPECT_EQ(QApplication::exec(), 7);
    EXPECT_EQ(mainWindowCount(), 1);
}

}  // namespace
}  // namespace lurrin
