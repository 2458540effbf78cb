/*
 * Opens the About window through the main window's Help menu and checks its texts, layout, keys,
 * modality and System Info button. Each test hands openAbout a callback that runs while the window
 * is up and ends by closing it, since openAbout returns only once the menu handler has. Findings
 * needed after that are kept in locals declared before the call. The fixture's fake registry and
 * launcher decide what System Info finds and record what it starts, so they are set up before the
 * window opens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "about_window_fixture.h"
#include "support/case_name.h"
#include "window_kit/access_key_button.h"

namespace lurrin {
namespace {

using testing_support::answerModal;

TEST_F(AboutWindow, ShowsItsTextsFromTheFirstMomentItIsVisible) {
    // Read the labels at the very show, not after it.
    struct FirstShow : QObject {
        // Gains three strings per Show event of the window, so the exact comparison at the end
        // also fails if it is shown twice.
        QStringList seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The filter sees the events of every object in the application; the name check picks
            // out the dialog and is what makes the unchecked cast to QWidget below valid.
            if (event->type() == QEvent::Show && watched->objectName() == "frmAbout") {
                for (const char* name : {"lblTitle", "lblVersion"}) {
                    seen << watched->findChild<QLabel*>(name)->text();
                }
                seen << static_cast<QWidget*>(watched)->windowTitle();
            }
            // False lets the event go on to its receiver; true would swallow it.
            return false;
        }
    } firstShow;
    // Installed on the application because the test gets its first pointer to the dialog inside
    // the openAbout callback, when the dialog is already showing.
    qApp->installEventFilter(&firstShow);
    openAbout([](QDialog* about) { QTest::keyClick(about, Qt::Key_Escape); });
    qApp->removeEventFilter(&firstShow);
    EXPECT_EQ(firstShow.seen, (QStringList{"LURRIN", "Version 1.0.0", "About Lurrin"}));
}

TEST_F(AboutWindow, IsAFixedModalDialogOwnedByAndCentredOnTheMainWindow) {
    openAbout([&](QDialog* about) {
        EXPECT_EQ(about->parentWidget(), main.data());
        EXPECT_EQ(about->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(about->size(), QSize(365, 301));
        // Equal minimum and maximum sizes leave the user nothing to resize.
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        EXPECT_FALSE(about->windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_FALSE(about->windowIcon().isNull());
        // Centres are whole pixels, so halving an odd difference in size can be off by one. The
        // Manhattan length adds both axes: one pixel off on one axis passes, one on each (1 + 1 =
        // 2) fails.
        EXPECT_LE(
            (about->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(),
            1);
        EXPECT_EQ(QApplication::focusWidget(), button(about, "cmdOK"));
        EXPECT_TRUE(button(about, "cmdOK")->isDefault());
        EXPECT_EQ(text(about, "lblDescription"),
                  "Improve your web site on search engines by having meta tags. This program "
                  "will do all the hard work for you.");
        EXPECT_EQ(text(about, "lblDisclaimer"),
                  "For Help Check Out www.ostwick.example - Any problems or improvements then "
                  "email info@ostwick.example");
        EXPECT_EQ(about->findChild<QLabel*>("picIcon")->geometry(), QRect(24, 0, 226, 64));
        QTest::mouseClick(button(about, "cmdOK"), Qt::LeftButton);
        expectClosesSoon(about);
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutWindow, TheMainWindowTakesNoInputWhileItIsOpen) {
    openAbout([&](QDialog* about) {
        main->findChild<QWidget*>("Text2")->setFocus();
        // Sent to the window handle, not to a widget, so that the input takes the path on which Qt
        // holds back windows behind a modal one.
        QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          main->findChild<QWidget*>("Command1")->mapTo(main, QPoint(5, 5)));
        // Either input, had it reached the window, would have shown the output by now.
        ASSERT_TRUE(testing_support::eventsSoFarHandled());
        EXPECT_FALSE(main->findChild<QWidget*>("Text1")->isVisible());
        QTest::keyClick(about, Qt::Key_Escape);
    });
    // The same key now has to work, which shows that the modal window stopped it before and not a
    // dead shortcut. The main window must be active first, as shortcuts fire only in the active
    // window.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->findChild<QWidget*>("Text1")->isVisible(); }));
}

// One key pressed with one button focused. When `closes` is false, the key is expected to click
// System Info instead.
struct CloseCase {
    const char* name;
    const char* focus;
    Qt::Key key;
    bool closes;
    // GoogleTest finds this by argument lookup and prints the row's name in failures instead of
    // its raw bytes.
    friend void PrintTo(const CloseCase& row, std::ostream* out) { *out << row.name; }
};

class AboutKeys : public AboutWindow, public testing::WithParamInterface<CloseCase> {};

TEST_P(AboutKeys, EscAlwaysClosesAndEnterPressesTheFocusedButton) {
    bool stillOpen = false;
    int sysInfoClicks = 0;
    openAbout([&](QDialog* about) {
        QObject::connect(button(about, "cmdSysInfo"), &QPushButton::clicked,
                         [&] { ++sysInfoClicks; });
        button(about, GetParam().focus)->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), button(about, GetParam().focus));
        QTest::keyClick(QApplication::focusWidget(), GetParam().key);
        // The key either closes the window or clicks System Info..., whichever it does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !about->isVisible() || sysInfoClicks > 0; }));
        // Read before the close below, which would make it false in every case.
        stillOpen = about->isVisible();
        if (stillOpen) about->close();
    });
    EXPECT_EQ(stillOpen, !GetParam().closes);
    // Return with `closes` false is the one row that expects a click: EnterOnSysInfo gives 1,
    // while EnterOnOk and both Esc rows give 0.
    const bool enterOnSysInfo = GetParam().key == Qt::Key_Return && !GetParam().closes;
    EXPECT_EQ(sysInfoClicks, enterOnSysInfo ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutKeys,
    testing::Values(CloseCase{"EscOnOk", "cmdOK", Qt::Key_Escape, true},
                    CloseCase{"EscOnSysInfo", "cmdSysInfo", Qt::Key_Escape, true},
                    CloseCase{"EnterOnOk", "cmdOK", Qt::Key_Return, true},
                    CloseCase{"EnterOnSysInfo", "cmdSysInfo", Qt::Key_Return, false}),
    CaseName());

TEST_F(AboutWindow, AltSClicksSystemInfoAndTheWindowStaysOpen) {
    openAbout([&](QDialog* about) {
        QSignalSpy clicked(button(about, "cmdSysInfo"), &QPushButton::clicked);
        QElapsedTimer sinceTheKey;
        // Started before the key, so the measured time is never shorter than the time since the
        // press. If it is still under the limit after isDown was read, the button must have been
        // down at that reading.
        sinceTheKey.start();
        QTest::keyClick(about->windowHandle(), Qt::Key_S, Qt::AltModifier);
        const bool shownDown = button(about, "cmdSysInfo")->isDown();
        // At once, while the key is handled; the press shows for a moment after, which on a
        // loaded machine may be over before the key's events are done with.
        EXPECT_EQ(clicked.count(), 1);
        if (sinceTheKey.elapsed() < AccessKeyButton::kPressShownMs) {
            EXPECT_TRUE(shownDown);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button(about, "cmdSysInfo")->isDown(); }));
        // Counted after the button has come up, so a second launch on release would show here too.
        EXPECT_EQ(launcher.launched.size(), 1u);
        EXPECT_TRUE(about->isVisible());
        about->close();
    });
}

TEST_F(AboutWindow, TheCloseBoxClosesItAndEachOpeningIsAFreshWindow) {
    QPointer<QDialog> first;
    openAbout([&](QDialog* about) {
        first = about;
        // A reused window would still carry this text at the second opening.
        about->findChild<QLabel*>("lblVersion")->setText("changed");
        about->close();
    });
    // deleteLater takes effect only when its event is delivered, so deliver those events now;
    // otherwise the closed window could still be alive at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    openAbout([&](QDialog* about) {
        EXPECT_EQ(text(about, "lblVersion"), "Version 1.0.0");
        about->close();
    });
}

TEST_F(AboutWindow, SystemInfoLaunchesWhatTheRegistryNamesAndStaysOpen) {
    openAbout([&](QDialog* about) {
        QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton);
        // Comparing the whole list checks both the path, as SetUp stored it in the registry, and
        // that there was just one launch.
        EXPECT_EQ(launcher.launched, std::vector<std::u16string>{u"/opt/sysinfo"});
        EXPECT_TRUE(about->isVisible());
        // The About window is still the topmost modal one, so no message box opened over it.
        EXPECT_EQ(QApplication::activeModalWidget(), about);
        about->close();
    });
}

TEST_F(AboutWindow, UnavailableSystemInfoShowsTheMessageEachTimeAndTheWindowStays) {
    // The window borrows this same registry, so emptying it before opening removes the path that
    // SetUp stored.
    registry.keys.clear();
    QStringList seen;
    openAbout([&](QDialog* about) {
        for (int click = 0; click < 2; ++click) {
            // The click does not return while the message box is open, so the inner callback has
            // to dismiss the box before the loop can go on.
            answerModal([&] { QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton); },
                        [&](QWidget* modal) {
                            auto* box = qobject_cast<QMessageBox*>(modal);
                            ASSERT_NE(box, nullptr);
                            seen << box->windowTitle() + "|" + box->text();
                            EXPECT_EQ(box->buttons().size(), 1);
                            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                        });
            EXPECT_TRUE(about->isVisible());
        }
        about->close();
    });
    // Two copies of the same string, one for each click; a missing or extra box changes the
    // length.
    EXPECT_EQ(seen, QStringList(2, "LURRIN|System Information Is Unavailable At This Time"));
    EXPECT_TRUE(launcher.launched.empty());
}

}  // namespace
}  // namespace lurrin
