#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "about/frmAbout.h"
#include "case_name.h"
#include "logic/fake_registry.h"
#include "logic/fake_services.h"
#include "main_window/frmMain.h"
#ifndef _WIN32
#include "platform/linux/reg_file_registry.h"
#endif
#include "widget_test_support.h"

namespace lurrin {
namespace {

using testing_support::answerModal;
using testing_support::borrowed;
using testing_support::FakeFiles;
using testing_support::FakeLauncher;
using testing_support::FakeRegistry;
using testing_support::stringValue;
using testing_support::TemporarySettings;

class AboutWindow : public testing::Test {
protected:
    void SetUp() override {
        registry.keys["SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"]["PATH"] =
            stringValue("/opt/sysinfo");
        launcher.runnable = {u"/opt/sysinfo"};
        frmAbout::setPlatformFactory([this] {
            return SysInfoServices{borrowed(registry), borrowed(launcher), borrowed(files),
                                   u"/msinfo32"};
        });
        main = new frmMain;
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override {
        delete main.data();
        frmAbout::setPlatformFactory(&SysInfoServices::ofThisSystem);
    }

    // Opens the About window from the Help menu; `inside` runs while it is shown, and this
    // returns once the menu handler has returned.
    void openAbout(const std::function<void(QDialog*)>& inside) {
        answerModal([&] { main->findChild<QAction*>("mnuHelpAbout")->trigger(); },
                    [&](QWidget* modal) {
                        auto* about = qobject_cast<QDialog*>(modal);
                        ASSERT_NE(about, nullptr);
                        ASSERT_EQ(about->objectName(), "frmAbout");
                        ASSERT_TRUE(QTest::qWaitForWindowActive(about));
                        inside(about);
                    });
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

    TemporarySettings settings;
    FakeRegistry registry;
    FakeLauncher launcher;
    FakeFiles files;
    QPointer<frmMain> main;
};

TEST_F(AboutWindow, ShowsItsTextsFromTheFirstMomentItIsVisible) {
    // Read the labels at the very show, not after it.
    struct FirstShow : QObject {
        QStringList seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && watched->objectName() == "frmAbout") {
                for (const char* name : {"lblTitle", "lblVersion"}) {
                    seen << watched->findChild<QLabel*>(name)->text();
                }
                seen << static_cast<QWidget*>(watched)->windowTitle();
            }
            return false;
        }
    } firstShow;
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
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        EXPECT_FALSE(about->windowFlags() & Qt::WindowMinMaxButtonsHint);
        EXPECT_FALSE(about->windowIcon().isNull());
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
        QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                          main->findChild<QWidget*>("Command1")->mapTo(main, QPoint(5, 5)));
        QTest::qWait(150);
        EXPECT_FALSE(main->findChild<QWidget*>("Text1")->isVisible());
        QTest::keyClick(about, Qt::Key_Escape);
    });
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->findChild<QWidget*>("Text1")->isVisible(); }));
}

struct CloseCase {
    const char* name;
    const char* focus;
    Qt::Key key;
    bool closes;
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
        QTest::keyClick(QApplication::focusWidget(), GetParam().key);
        // A busy machine may take a while to close it; staying open needs a moment to show.
        if (GetParam().closes) {
            stillOpen = !QTest::qWaitFor([&] { return !about->isVisible(); });
        } else {
            QTest::qWait(150);
            stillOpen = about->isVisible();
        }
        if (stillOpen) about->close();
    });
    EXPECT_EQ(stillOpen, !GetParam().closes);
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
        QTest::keyClick(about->windowHandle(), Qt::Key_S, Qt::AltModifier);
        // At once, while the key is handled; the press shows for a moment after.
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(button(about, "cmdSysInfo")->isDown());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button(about, "cmdSysInfo")->isDown(); }));
        EXPECT_EQ(launcher.launched.size(), 1u);
        EXPECT_TRUE(about->isVisible());
        about->close();
    });
}

TEST_F(AboutWindow, TheCloseBoxClosesItAndEachOpeningIsAFreshWindow) {
    QPointer<QDialog> first;
    openAbout([&](QDialog* about) {
        first = about;
        about->findChild<QLabel*>("lblVersion")->setText("changed");
        about->close();
    });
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
        EXPECT_EQ(launcher.launched, std::vector<std::u16string>{u"/opt/sysinfo"});
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), about);
        about->close();
    });
}

TEST_F(AboutWindow, UnavailableSystemInfoShowsTheMessageEachTimeAndTheWindowStays) {
    registry.keys.clear();
    QStringList seen;
    openAbout([&](QDialog* about) {
        for (int click = 0; click < 2; ++click) {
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
    EXPECT_EQ(seen, QStringList(2, "LURRIN|System Information Is Unavailable At This Time"));
    EXPECT_TRUE(launcher.launched.empty());
}

#ifndef _WIN32
// The registry file stands in for the registry on Linux only.
struct RegistryFileCase {
    const char* name;
    const char* file;  // below the registry fixtures; empty: a file that does not exist
    friend void PrintTo(const RegistryFileCase& row, std::ostream* out) { *out << row.name; }
};

class BrokenRegistryFile : public AboutWindow,
                           public testing::WithParamInterface<RegistryFileCase> {};

TEST_P(BrokenRegistryFile, ShowsTheMessageAndTheWindowStays) {
    const std::string path = std::string(LURRIN_REGISTRY_FIXTURES) + "/" +
                             (*GetParam().file ? GetParam().file : "no-such-file.reg");
    frmAbout::setPlatformFactory([this, path] {
        return SysInfoServices{std::make_shared<platform::RegFileRegistry>(path),
                               borrowed(launcher), borrowed(files), u"/msinfo32"};
    });
    int messages = 0;
    openAbout([&](QDialog* about) {
        answerModal([&] { QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        messages += qobject_cast<QMessageBox*>(modal) != nullptr;
                        modal->close();
                    });
        EXPECT_TRUE(about->isVisible());
        about->close();
    });
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(launcher.launched.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRegistryFile,
    testing::Values(RegistryFileCase{"Missing", ""}, RegistryFileCase{"AFolderInstead", "."},
                    RegistryFileCase{"ValuesOnBadLines", "msinfo_on_bad_lines.reg"},
                    RegistryFileCase{"Utf16WithABadBom", "bad_bom_utf16be.reg"}),
    CaseName());

// The registry file is read when System Info is clicked, not when the window opens, and it is
// seen as it is at each click.
TEST_F(AboutWindow, ReadsTheRegistryFileAtEachClickOfSystemInfo) {
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/machine.reg").toStdString();
    const auto write = [&](const std::string& lines) {
        std::ofstream(path, std::ios::trunc)
            << "Windows Registry Editor Version 5.00\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
            << lines;
    };
    write("PATH=/opt/sysinfo\r\n");
    frmAbout::setPlatformFactory([&] {
        return SysInfoServices{std::make_shared<platform::RegFileRegistry>(path),
                               borrowed(launcher), borrowed(files), u"/msinfo32"};
    });
    const std::string complaint = "lurrin: " + path + ": line 3: expected [key]";
    std::string whenOpened;
    std::string atTheClick;
    int messages = 0;
    testing::internal::CaptureStderr();
    openAbout([&](QDialog* about) {
        whenOpened = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        answerModal([&] { QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        messages += qobject_cast<QMessageBox*>(modal) != nullptr;
                        modal->close();
                    });
        atTheClick = testing::internal::GetCapturedStderr();

        // Mended while the window is open: the next click sees it.
        write("\"PATH\"=\"/opt/sysinfo\"\r\n");
        QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton);
        about->close();
    });
    EXPECT_THAT(whenOpened, testing::Not(testing::HasSubstr("lurrin:")));
    EXPECT_THAT(atTheClick, testing::HasSubstr(complaint));
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(launcher.launched, std::vector<std::u16string>{u"/opt/sysinfo"});
}
#endif

}  // namespace
}  // namespace lurrin
