#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "about/frmAbout.h"
#include "logic/fake_registry.h"
#include "logic/fake_services.h"
#include "main_window/frmMain.h"
#include "support/main_window_fixture.h"
#include "widget_test_support.h"

namespace lurrin {

// The main window with the About window's services faked: System Information is at
// /opt/sysinfo, and the launcher runs it.
class AboutWindow : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        registry.keys["SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"]["PATH"] =
            testing_support::stringValue("/opt/sysinfo");
        launcher.runnable = {u"/opt/sysinfo"};
        frmAbout::setPlatformFactory([this] {
            return SysInfoServices{testing_support::borrowed(registry),
                                   testing_support::borrowed(launcher),
                                   testing_support::borrowed(files), u"/msinfo32"};
        });
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        frmAbout::setPlatformFactory(&SysInfoServices::ofThisSystem);
    }

    // Opens the About window from the Help menu; `inside` runs while it is shown, and this
    // returns once the menu handler has returned.
    void openAbout(const std::function<void(QDialog*)>& inside) {
        testing_support::answerModal([&] { main->findChild<QAction*>("mnuHelpAbout")->trigger(); },
                                     [&](QWidget* modal) {
                                         auto* about = qobject_cast<QDialog*>(modal);
                                         ASSERT_NE(about, nullptr);
                                         ASSERT_EQ(about->objectName(), "frmAbout");
                                         if (!becomesActive(about)) {
                                             about->close();
                                             return;
                                         }
                                         inside(about);
                                     });
    }
    // Waits until the dialog itself is the active window, which gives the focus to its focus
    // widget. Not qWaitForWindowActive: QWindow::isActive counts a dialog active while its
    // owner, the window it is transient for, still is, so that wait can end before the
    // activation arrives.
    static bool becomesActive(QDialog* about) {
        if (QTest::qWaitFor([about] { return QApplication::activeWindow() == about; })) {
            return true;
        }
        QWidget* active = QApplication::activeWindow();
        ADD_FAILURE() << "the About window never became active; active: "
                      << (active ? active->objectName().toStdString() : "none");
        return false;
    }
    static QString text(QDialog* about, const char* label) {
        return about->findChild<QLabel*>(label)->text();
    }
    static QPushButton* button(QDialog* about, const char* name) {
        return about->findChild<QPushButton*>(name);
    }
    static void expectClosesSoon(QDialog* about) {
        QPointer<QDialog> watched(about);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull() || !watched->isVisible(); }));
    }

    testing_support::FakeRegistry registry;
    testing_support::FakeLauncher launcher;
    testing_support::FakeFiles files;
};

}  // namespace lurrin
