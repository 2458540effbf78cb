/*
 * Opens the information window through the main window's mnuInfo action and checks its text,
 * reuse, keys, fixed layout and closing. The tests reach the window through open(), which triggers
 * the action and looks the window up by its object name, and box() then finds the editor in it.
 * Where a test closes the window it holds it in a QPointer, which turns null when the object goes.
 * TearDown deletes the information windows left over before the base fixture takes down the rest.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "info_window/information_text.h"
#include "main_window/frmMain.h"
#include "support/widgets/main_window_fixture.h"
#include "support/widgets/widget_test_support.h"
#include "window_kit/loaded_windows.h"
#include "window_kit/qt_text.h"

namespace lurrin {
namespace {

using testing_support::TemporarySettings;

class InformationWindow : public testing_support::MainWindowFixture {
protected:
    InformationWindow() : MainWindowFixture(TemporarySettings::RegistryKey::Emptied) {}
    void TearDown() override {
        // The list holds QPointers, so if deleting one window took another with it, that entry
        // would read null, and deleting null does nothing.
        for (const QPointer<QWidget>& w : openWindows()) delete w.data();
        MainWindowFixture::TearDown();
    }

    QWidget* open() {
        main->findChild<QAction*>("mnuInfo")->trigger();
        QWidget* info = testing_support::visibleWindow("Form1");
        // ASSERT_NE would need a function that returns void, so a missing window is only recorded
        // here and null goes back to the caller.
        EXPECT_NE(info, nullptr);
        if (info) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(info));
        }
        return info;
    }
    static QList<QPointer<QWidget>> openWindows() {
        QList<QPointer<QWidget>> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "Form1") found << w;
        }
        return found;
    }
    static QPlainTextEdit* box(QWidget* info) { return info->findChild<QPlainTextEdit*>("Text1"); }
    // QPlainTextEdit gives every line break back as one LF, so the CRLFs of the source text have
    // to be folded before the two can be compared.
    static QString pristineText() { return toQString(informationText()).replace("\r\n", "\n"); }
};

TEST_F(InformationWindow, OpensWithTheGuideFromItsFirstLineAndTheCaretAtTheStart) {
    QWidget* info = open();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), "Meta Tags Information");
    EXPECT_FALSE(info->windowIcon().isNull());
    EXPECT_EQ(info->parentWidget(), nullptr);
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(info->size(), QSize(627, 528));
    EXPECT_TRUE(info->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Equal minimum and maximum sizes would pin the window to one size; differing ones leave it
    // resizable.
    EXPECT_NE(info->minimumSize(), info->maximumSize());

    QPlainTextEdit* text = box(info);
    EXPECT_EQ(text->toPlainText(), pristineText());
    // 19 line feeds part 20 lines, so a guide cut short would show here even if both sides of the
    // comparison above had lost the same lines.
    EXPECT_EQ(text->toPlainText().count('\n'), 19);
    EXPECT_EQ(text->textCursor().position(), 0);
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
    EXPECT_EQ(text->font().family(), "Arial");
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(info->findChild<QLabel*>("Label1")->text(),
              "Let The Search Engines Do Some Of The Hard Work For You.");
}

TEST_F(InformationWindow, OpeningAgainKeepsOneWindowWithTheUsersEdits) {
    QWidget* info = open();
    QTest::keyClicks(box(info), "my note ");
    main->activateWindow();
    QWidget* again = open();
    EXPECT_EQ(again, info);
    EXPECT_EQ(openWindows().size(), 1);
    // The caret stands at position 0 in a new window, so the typed note comes before the guide's
    // first words. A rebuilt text would have lost it.
    EXPECT_TRUE(box(info)->toPlainText().startsWith("my note When you register"));
}

TEST_F(InformationWindow, ExitClosesItAndTheNextOpeningRebuildsTheText) {
    QPointer<QWidget> info = open();
    QTest::keyClicks(box(info), "scribble");
    QTest::mouseClick(info->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // An object given to deleteLater() goes only when its DeferredDelete event is delivered. The
    // test does not return to an event loop here, so it delivers those events itself before it
    // looks at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(info.isNull());
    EXPECT_TRUE(main->isVisible());

    QWidget* reopened = open();
    EXPECT_EQ(box(reopened)->toPlainText(), pristineText());
}

TEST_F(InformationWindow, EnterBreaksTheLineEscDoesNothingAndAltEExits) {
    QPointer<QWidget> info = open();
    QTest::keyClick(box(info), Qt::Key_Return);
    QTest::keyClick(box(info), Qt::Key_Escape);
    // Return puts one line break in at the caret, which is at the start, and Escape adds nothing
    // and leaves the window open.
    EXPECT_EQ(box(info)->toPlainText(), "\n" + pristineText());
    EXPECT_TRUE(info->isVisible());

    // Exit clicks at once, while the key is handled.
    QTest::keyClick(info->windowHandle(), Qt::Key_E, Qt::AltModifier);
    // The window may be destroyed already or only hidden, so the null test has to come before the
    // call through the pointer.
    EXPECT_TRUE(info.isNull() || !info->isVisible());
}

TEST_F(InformationWindow, EnterOnExitClosesIt) {
    QPointer<QWidget> info = open();
    QTest::keyClick(box(info), Qt::Key_Tab);
    // Tab has to move the focus on, not type a tab into the text. The test stops here if it did
    // not, as the Return below goes to whatever has the focus.
    ASSERT_EQ(QApplication::focusWidget(), info->findChild<QPushButton*>("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(info.isNull() || !info->isVisible());
    EXPECT_EQ(box(info) ? box(info)->toPlainText() : pristineText(), pristineText());
}

TEST_F(InformationWindow, ResizingMovesNoControl) {
    QWidget* info = open();
    const QRect text = box(info)->geometry();
    const QRect exit = info->findChild<QPushButton*>("Command1")->geometry();
    EXPECT_EQ(text, QRect(8, 56, 497, 425));
    EXPECT_EQ(exit, QRect(528, 64, 81, 33));
    ASSERT_TRUE(testing_support::resizeAndWait(info, QSize(900, 700)));
    // A layout would place the controls anew at its next turn, after the resize.
    ASSERT_TRUE(testing_support::eventsSoFarHandled());
    EXPECT_EQ(box(info)->geometry(), text);
    EXPECT_EQ(info->findChild<QPushButton*>("Command1")->geometry(), exit);
}

TEST_F(InformationWindow, ClosingTheMainWindowClosesItFirstAndStillSaves) {
    QPointer<QWidget> info = open();
    // The two are the main window and the information window, so the 0 below shows that both were
    // taken off the list.
    ASSERT_EQ(LoadedWindows::instance().count(), 2);
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(info.isNull());
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(LoadedWindows::instance().count(), 0);
    EXPECT_TRUE(settings.written());
}

}  // namespace
}  // namespace lurrin
