/*
 * Tests what happens when the main window closes: what reaches the settings store, which messages
 * are printed, and how the Exit button's box is answered. Most tests share one path: close the
 * window, deliver its deferred deletion, check that `main` has become null, then read the store
 * back through `settings`. Closing the window directly saves four position values, unless it is
 * minimized, while answering Yes in the Exit box ends the program and saves nothing. The store is
 * either a real one in a temporary place or a fake whose answer the test chooses.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main_window/frmMain.h"
#include "main_window/user_settings.h"
#include "platform/services.h"
#include "settings_store.h"
#include "support/case_name.h"
#include "support/widgets/main_window_fixture.h"
#include "support/widgets/widget_test_support.h"
#include "window_kit/loaded_windows.h"

namespace lurrin {
namespace {

using testing_support::answerModal;
using testing_support::TemporarySettings;
namespace settings_store = testing_support::settings_store;

class Closing : public testing_support::MainWindowFixture {
protected:
    // The tests count stored keys and ask whether anything was written at all, which means
    // something only if nothing was stored beforehand.
    Closing() : MainWindowFixture(TemporarySettings::RegistryKey::Emptied) {}

    QPushButton* exitButton() const { return main->findChild<QPushButton*>("Command2"); }
    // Deferred deletions normally wait for an event loop, and most tests here run none. Sending
    // them explicitly, with a null receiver for all objects, destroys the closed windows now, so
    // `main` can be checked for null.
    void destroyClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Closes the main window, and gives back the warnings that the closing printed.
    QStringList closeAndCollectWarnings() {
        // Static because a message handler is a plain function pointer: the lambda may capture
        // nothing, yet can still name a static. It outlives the call, hence the clearing first.
        static QStringList warnings;
        warnings.clear();
        // The handler ignores the message type, so debug output printed during the closing would
        // be collected as well.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
        main->close();
        qInstallMessageHandler(previous);
        destroyClosedWindows();
        EXPECT_TRUE(main.isNull());
        return warnings;
    }
    // Lists only the keys directly in the Settings group, so entries of other groups do not change
    // the count.
    QStringList storedKeys() const {
        const std::unique_ptr<QSettings> stored = settings.stored();
        stored->beginGroup("Settings");
        return stored->childKeys();
    }
};

// A twip is 1/1440 inch, which at 96 pixels per inch makes 15 to a pixel: a left edge at 40 is
// stored as "600". The frame is read before closing because the window is gone afterwards.
TEST_F(Closing, WritesTheOuterFrameInTwipsUnderLurrinSettings) {
    ASSERT_TRUE(testing_support::moveAndWait(main, QPoint(40, 30)));
    const QRect frame = main->frameGeometry();
    main->close();
    destroyClosedWindows();
    EXPECT_TRUE(main.isNull());

    const settings_store::TextValue expected[] = {
        {"MainLeft", QString::number(frame.x() * 15)},
        {"MainTop", QString::number(frame.y() * 15)},
        {"MainWidth", QString::number(frame.width() * 15)},
        {"MainHeight", QString::number(frame.height() * 15)}};
    settings_store::expectSettingsHoldText(settings.folder(), expected);
}

TEST_F(Closing, TheSecondRunsValuesReplaceTheFirsts) {
    main->close();
    destroyClosedWindows();
    openMain();
    ASSERT_TRUE(testing_support::moveAndWait(main, QPoint(300, 200)));
    const int left = main->frameGeometry().x();
    // The store is read straight after this call, without destroying the window first, so the
    // values must be written by the time close() returns. A count of four keys shows that the
    // second run replaced values instead of adding some.
    main->close();

    EXPECT_EQ(settings.stored()->value("Settings/MainLeft").toString(), QString::number(left * 15));
    EXPECT_EQ(storedKeys().size(), 4);
}

TEST_F(Closing, WritesNothingWhenMinimized) {
    main->showMinimized();
    // Window systems may minimize asynchronously; closing before the state has changed would test
    // an ordinary window instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMinimized(); }));
    main->close();
    destroyClosedWindows();
    EXPECT_TRUE(main.isNull());
    EXPECT_FALSE(settings.written());
}

TEST_F(Closing, UnloadsTheOtherWindowsNewestFirstBeforeWriting) {
    QStringList closedOrder;
    auto openWindow = [&](const QString& name) {
        auto* other = new QLabel(name);
        other->setObjectName(name);
        other->setAttribute(Qt::WA_DeleteOnClose);
        LoadedWindows::instance().add(other);
        // Records the order of destruction. Closing a window with WA_DeleteOnClose posts its
        // deletion, and posted deletions arrive in posting order, so this mirrors the order of
        // closing. The name is captured by copy because the parameter is gone by then.
        QObject::connect(other, &QObject::destroyed, [&closedOrder, name] { closedOrder << name; });
        other->show();
        return QPointer<QLabel>(other);
    };
    QPointer<QLabel> older = openWindow("older");
    QPointer<QLabel> newer = openWindow("newer");
    // The two labels and the main window itself.
    ASSERT_EQ(LoadedWindows::instance().count(), 3);

    main->close();
    destroyClosedWindows();
    EXPECT_TRUE(older.isNull());
    EXPECT_TRUE(newer.isNull());
    EXPECT_EQ(closedOrder, (QStringList{"newer", "older"}));
    EXPECT_EQ(LoadedWindows::instance().count(), 0);
    EXPECT_EQ(storedKeys().size(), 4);
}

TEST_F(Closing, AnUnwritableStoreStillClosesAndSaysWhyOnOneLine) {
    if (const std::string why = settings_store::whyNoWriteCanBeMadeToFail(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // Below a regular file no folder can be made, not even by root.
    QFile blocker(settings.folder() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The window is already open here, so the test relies on the store's location being looked up
    // when the window closes.
    settings.pointAt(blocker.fileName() + "/cfg");

    const QStringList warnings = closeAndCollectWarnings();
    ASSERT_EQ(warnings.size(), 1) << warnings.join("|").toStdString();
    EXPECT_TRUE(warnings[0].contains(blocker.fileName() + "/cfg/LURRIN.conf"))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("folder cannot be created")) << warnings[0].toStdString();
    EXPECT_FALSE(warnings[0].contains('\n'));
}

// A store that keeps what the main window gives it and answers as a test tells it to, so that
// every answer can be given on every system.
class FakeStore final : public platform::UserSettingsStore {
public:
    // Kept outside the store, so the test can still read it after the store has been destroyed.
    struct Given {
        std::u16string application;
        std::u16string section;
        std::vector<std::u16string> keys;
    };
    FakeStore(Given& given, platform::SettingsSave answer)
        : given_(given), answer_(std::move(answer)) {}
    std::u16string place() const override { return u"the fake store"; }
    platform::SettingsSave saveSection(std::u16string_view section,
                                       std::span<const platform::SettingsEntry> entries) override {
        given_.section = section;
        // Keys are appended and never cleared, so a second save would leave eight; comparing with
        // exactly four also proves there was a single save.
        for (const platform::SettingsEntry& entry : entries) given_.keys.emplace_back(entry.key);
        return answer_;
    }

private:
    Given& given_;
    platform::SettingsSave answer_;
};

struct StoreAnswerCase {
    const char* name;
    platform::SettingsSave answer;
    const char* warning;  // the one line the closing prints, if any
    // GoogleTest uses this to show the case by name in its messages instead of dumping the bytes
    // of the struct.
    friend void PrintTo(const StoreAnswerCase& row, std::ostream* out) { *out << row.name; }
};

class ClosingIntoAStore : public Closing, public testing::WithParamInterface<StoreAnswerCase> {
protected:
    void SetUp() override {
        // Installed before the base set-up, so that whatever the set-up creates already gets the
        // fake.
        setUserSettingsStoreFactory([this](std::u16string_view application, std::u16string_view) {
            given.application = application;
            return std::make_unique<FakeStore>(given, GetParam().answer);
        });
        Closing::SetUp();
    }
    void TearDown() override {
        Closing::TearDown();
        // Restored only after the base tear-down, while the fixture that the lambda points to
        // still exists. Left in place, the lambda would hold a dangling `this` for later tests.
        setUserSettingsStoreFactory(&platform::makeUserSettingsStore);
    }
    FakeStore::Given given;
};

TEST_P(ClosingIntoAStore, GivesItTheFrameAndSaysOnOneLineWhatItAnswered) {
    const QStringList warnings = closeAndCollectWarnings();
    EXPECT_EQ(given.application, u"LURRIN");
    EXPECT_EQ(given.section, u"Settings");
    EXPECT_EQ(given.keys,
              (std::vector<std::u16string>{u"MainLeft", u"MainTop", u"MainWidth", u"MainHeight"}));
    // Joining covers every count in one comparison: no warning gives "", as the Saved case
    // expects, and two would show a "|" that no case contains.
    EXPECT_EQ(warnings.join("|").toStdString(), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClosingIntoAStore,
    testing::Values(
        StoreAnswerCase{"Saved", {true, ""}, ""},
        StoreAnswerCase{"SavedWithANote",
                        {true, "its garbage was dropped"},
                        "lurrin: the window position was saved to the fake store; its garbage "
                        "was dropped"},
        StoreAnswerCase{"Refused",
                        {false, "the registry refused the write"},
                        "lurrin: the window position was not saved to the fake store: the "
                        "registry refused the write"}),
    CaseName());

// What the file held before: the program's own settings, those of other groups, and lines of
// garbage.
class ClosingOverAnOldFile : public Closing {
protected:
    void put(const QByteArray& bytes) {
        if (const std::string why = settings_store::putStoreFile(settings.folder(), bytes);
            !why.empty()) {
            // This returns from put() only, not from the test, so each caller must check
            // IsSkipped() afterwards.
            GTEST_SKIP() << why;
        }
    }
};

TEST_F(ClosingOverAnOldFile, KeepsItsOtherGroupsAndReplacesItsOwnValues) {
    // MainLeft is one of the four saved values and must change from 1 to the frame's left edge
    // times 15. MainExtra is not, so its survival shows that the group is merged, not rewritten.
    put("[Other]\nkept=yes\n\n[Settings]\nMainLeft=1\nMainExtra=2\n");
    if (IsSkipped()) return;
    const int left = main->frameGeometry().x();
    EXPECT_EQ(closeAndCollectWarnings(), QStringList());
    const std::unique_ptr<QSettings> stored = settings.stored();
    EXPECT_EQ(stored->status(), QSettings::NoError);
    EXPECT_EQ(stored->value("Other/kept").toString(), "yes");
    EXPECT_EQ(stored->value("Settings/MainExtra").toString(), "2");
    EXPECT_EQ(stored->value("Settings/MainLeft").toString(), QString::number(left * 15));
}

TEST_F(ClosingOverAnOldFile, OfGarbageIsSavedAndTheOneLineSaysWhatWasDropped) {
    // The literal is split because a hex escape takes every hex digit after it, and the E would be
    // read as part of \x7f. The bytes before [Other] form two lines, the 2 in the expected
    // warning.
    put("\x7f"
        "ELF\x02\x01\x01\n\x01\x02\xff\xfe\n[Other]\nkept=yes\n");
    if (IsSkipped()) return;
    const QStringList warnings = closeAndCollectWarnings();
    ASSERT_EQ(warnings.size(), 1) << warnings.join("|").toStdString();
    EXPECT_EQ(warnings[0].toStdString(),
              ("lurrin: the window position was saved to " + settings.folder() +
               "/LURRIN.conf; 2 lines in it that were not settings were dropped")
                  .toStdString());
    const std::unique_ptr<QSettings> stored = settings.stored();
    EXPECT_EQ(stored->status(), QSettings::NoError);
    EXPECT_EQ(stored->value("Other/kept").toString(), "yes");
    EXPECT_EQ(storedKeys().size(), 4);
}

TEST_F(Closing, TheExitBoxAsksWithYesAndNoAndEnterAnswersNo) {
    QString title, prompt;
    QStringList buttons;
    answerModal([&] { QTest::mouseClick(exitButton(), Qt::LeftButton); },
                [&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    // A failed ASSERT leaves only this callable, not the test, so the values
                    // gathered here are checked after the modal has been answered.
                    ASSERT_NE(box, nullptr);
                    title = box->windowTitle();
                    prompt = box->text();
                    for (QAbstractButton* b : box->buttons()) buttons << b->text();
                    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                    QTest::keyClick(box, Qt::Key_Return);
                });
    EXPECT_EQ(title, "Brisvel");
    EXPECT_EQ(prompt,
              "Please Let Me Know Your Comments On The Software\n\nAre You Sure You Want To Quit?");
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(settings.written());
}

// As a Windows Yes/No box without Cancel: Esc and the close box do not answer it, Enter answers
// No. Alt+E has moved the focus to Exit before the box opened, so the hint panel reads "Ready".
TEST_F(Closing, AltEAsksAndOnlyAButtonAnswersTheBox) {
    bool escKept = false, closeKept = false;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    QString focusBehind, hintBehind;
    answerModal([&] { QTest::keyClick(main->windowHandle(), Qt::Key_E, Qt::AltModifier); },
                [&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    // A window remembers its own focus widget even while the box has the active
                    // focus.
                    focusBehind = main->focusWidget()->objectName();
                    hintBehind = main->findChild<QLabel*>("Panel1")->text();
                    QObject::connect(
                        box, &QMessageBox::buttonClicked,
                        [&, box](QAbstractButton* b) { answer = box->standardButton(b); });
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    escKept = box->isVisible();
                    // If Esc already dismissed the box, close() is not tried and closeKept stays
                    // false. Otherwise close() must return false, meaning the close was refused,
                    // and leave the box showing.
                    closeKept = escKept && !box->close() && box->isVisible();
                    // Enter is sent only to a box still open; `answer` otherwise stays NoButton
                    // and the check for No fails.
                    if (box->isVisible()) QTest::keyClick(box->focusWidget(), Qt::Key_Return);
                });
    EXPECT_TRUE(escKept) << "Esc answered the box";
    EXPECT_TRUE(closeKept) << "the close box answered the box";
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(focusBehind, "Command2");
    EXPECT_EQ(hintBehind, "Ready");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(settings.written());
}

TEST_F(Closing, EnterOnExitAsksAndEnterAgainAnswersNo) {
    exitButton()->setFocus();
    bool asked = false;
    answerModal([&] { QTest::keyClick(exitButton(), Qt::Key_Return); },
                [&](QWidget* modal) {
                    asked = qobject_cast<QMessageBox*>(modal) != nullptr;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->focusWidget(), exitButton());
}

TEST_F(Closing, YesEndsTheProgramThroughAnOrderlyQuitAndWritesNothing) {
    // The zero timer fires once exec() is running, because a quit requested before the loop starts
    // would have no effect.
    QTimer::singleShot(0, [&] {
        answerModal([&] { QTest::mouseClick(exitButton(), Qt::LeftButton); },
                    [](QWidget* modal) {
                        auto* box = qobject_cast<QMessageBox*>(modal);
                        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                    });
    });
    // A safety net: without it a failure here would hang the test instead of failing it. Only
    // a program that never answers reaches it, however loaded the machine.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    destroyClosedWindows();
    EXPECT_TRUE(main.isNull());
    EXPECT_FALSE(settings.written());
}

}  // namespace
}  // namespace lurrin
