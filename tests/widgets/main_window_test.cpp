#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include "text_edit/widgets/multi_line_edit.h"

#include "case_name.h"
#include "main_window/frmMain.h"
#include "widget_test_support.h"
#include "window_kit/wrapping_button.h"

namespace lurrin {
namespace {

using testing_support::TemporarySettings;

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        window = new frmMain;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { delete window.data(); }

    template <class T>
    T* control(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    MultiLineEdit* output() const { return control<MultiLineEdit>("Text1"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QString panel1() const { return control<QLabel>("Panel1")->text(); }
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    bool outputGroupVisible() const {
        const bool label = control<QLabel>("Label9")->isVisible();
        EXPECT_EQ(output()->isVisible(), label);
        EXPECT_EQ(button("Command4")->isVisible(), label);
        return label;
    }
    void type(const char* boxName, const QString& text) {
        QTest::mouseClick(box(boxName), Qt::LeftButton);
        QTest::keyClicks(box(boxName), text);
    }

    TemporarySettings settings;
    QPointer<frmMain> window;
};

TEST_F(MainWindow, OpensWithTheKeywordsBoxFocusedItsHintShownAndNoOutput) {
    EXPECT_EQ(focused(), "Text2");
    EXPECT_EQ(panel1(), "Enter Search Keywords For Your Web Page");
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(window->windowTitle(),
              "Brisvel - Completely Free Software - Check Out www.ostwick.example");
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        EXPECT_TRUE(window->findChild<QWidget*>(name)->property("plainText").toString().isEmpty() &&
                    window->findChild<QWidget*>(name)->property("text").toString().isEmpty())
            << name;
    }
}

TEST_F(MainWindow, IsFixedInSizeWithoutMinimizeOrMaximize) {
    EXPECT_EQ(window->centralWidget()->size() + QSize(0, window->statusBar()->height()),
              QSize(715, 546));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

struct PlacedControl {
    const char* name;
    QRect twips;
    friend void PrintTo(const PlacedControl& row, std::ostream* out) { *out << row.name; }
};

class MainWindowLayout : public MainWindow, public testing::WithParamInterface<PlacedControl> {};

TEST_P(MainWindowLayout, PutsEachControlAtItsTwips) {
    const QRect& t = GetParam().twips;
    const QRect expected(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15);
    EXPECT_EQ(control<QWidget>(GetParam().name)->geometry(), expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, MainWindowLayout,
                         testing::Values(PlacedControl{"Label5", {120, 120, 3735, 375}},
                                         PlacedControl{"Label3", {120, 360, 8175, 855}},
                                         PlacedControl{"Text3", {120, 1320, 5055, 375}},
                                         PlacedControl{"Label6", {120, 1800, 7695, 375}},
                                         PlacedControl{"Label4", {120, 2040, 7935, 495}},
                                         PlacedControl{"Text4", {120, 2520, 7815, 615}},
                                         PlacedControl{"Label7", {120, 3360, 7695, 495}},
                                         PlacedControl{"Label8", {120, 3720, 8295, 735}},
                                         PlacedControl{"Text2", {120, 4560, 7695, 735}},
                                         PlacedControl{"Label9", {120, 5520, 8055, 375}},
                                         PlacedControl{"Command4", {8280, 5400, 975, 615}},
                                         PlacedControl{"Text1", {120, 6000, 10215, 1455}},
                                         PlacedControl{"Command1", {9240, 1440, 975, 615}},
                                         PlacedControl{"Command2", {9240, 2160, 975, 495}},
                                         PlacedControl{"Command3", {9240, 2760, 975, 495}}),
                         CaseName());

TEST_F(MainWindow, UpperLabelsOfOverlappingPairsAreDrawnAboveTheLowerOnes) {
    const QObjectList& order = window->centralWidget()->children();
    for (auto [lower, upper] : {std::pair{"Label3", "Label5"}, std::pair{"Label4", "Label6"},
                                std::pair{"Label7", "Label8"}}) {
        EXPECT_LT(order.indexOf(control<QWidget>(lower)), order.indexOf(control<QWidget>(upper)))
            << upper << " must be drawn over " << lower;
    }
    EXPECT_FALSE(control<QLabel>("Label5")->autoFillBackground());
    EXPECT_TRUE(control<QLabel>("Label8")->autoFillBackground());
}

struct GenerateCase {
    const char* name;
    QString title, description, keywords;
    QString shown;  // the output box's lines, joined by LF
    friend void PrintTo(const GenerateCase& row, std::ostream* out) { *out << row.name; }
};

class Generate : public MainWindow, public testing::WithParamInterface<GenerateCase> {};

TEST_P(Generate, ComposesTheTypedInputsAndShowsTheOutputGroup) {
    type("Text3", GetParam().title);
    type("Text4", GetParam().description);
    type("Text2", GetParam().keywords);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_EQ(output()->toPlainText(), GetParam().shown);
    EXPECT_TRUE(outputGroupVisible());
    EXPECT_EQ(output()->position(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Generate,
    testing::Values(GenerateCase{"AllEmpty", "", "", "",
                                 "<meta name=\"title\" content=\"\">\n"
                                 "<meta name=\"description\" content=\"\">\n"
                                 "<meta name=\"keywords\" content=\"\">"},
                    GenerateCase{"SpacesKept", " My Page ", "About  me", "a, b ",
                                 "<meta name=\"title\" content=\" My Page \">\n"
                                 "<meta name=\"description\" content=\"About  me\">\n"
                                 "<meta name=\"keywords\" content=\"a, b \">"},
                    GenerateCase{"MarkupEscaped", "Tom \"&\" Jerry", "<b>bold</b>", "R&D",
                                 "<meta name=\"title\" content=\"Tom &quot;&amp;&quot; Jerry\">\n"
                                 "<meta name=\"description\" content=\"&lt;b&gt;bold&lt;/b&gt;\">\n"
                                 "<meta name=\"keywords\" content=\"R&amp;D\">"}),
    CaseName());

TEST_F(MainWindow, GenerateAgainReplacesTheOutputAndTheUsersEdits) {
    type("Text3", "one");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(output()->viewport(), Qt::LeftButton);
    QTest::keyClicks(output(), "typed by the user");
    box("Text3")->setText("two");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_THAT(output()->toPlainText().toStdString(),
                testing::StartsWith("<meta name=\"title\" content=\"two\">\n"));
    EXPECT_FALSE(output()->toPlainText().contains("typed by the user"));
    EXPECT_EQ(output()->toPlainText().count('\n'), 2);
}

TEST_F(MainWindow, CopyTakesTheWholeEditedTextWithCrLfWhereverTheCaretIs) {
    type("Text2", "kw");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // Caret into the middle of the second line, then an edit at the very end.
    QTest::mouseClick(output()->viewport(), Qt::LeftButton, {}, QPoint(60, 30));
    output()->moveCursor(QTextCursor::End);
    QTest::keyClick(output(), Qt::Key_Return);
    QTest::keyClicks(output(), "<!-- x -->");
    output()->moveCursor(QTextCursor::Start);
    output()->moveCursor(QTextCursor::Down);

    QTest::mouseClick(button("Command4"), Qt::LeftButton);

    const QString expected =
        "<meta name=\"title\" content=\"\">\r\n<meta name=\"description\" content=\"\">\r\n"
        "<meta name=\"keywords\" content=\"kw\">\r\n<!-- x -->";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(output()->selectedText().size(), output()->toPlainText().size());
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(MainWindow, CopyTakesALongOutputWhole) {
    box("Text2")->setText(QString(20000, 'k'));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.size(), 103 + 20000);
    EXPECT_TRUE(copied.endsWith("k\">"));
}

TEST_F(MainWindow, ClearEmptiesAllBoxesAndHidesTheOutputGroup) {
    type("Text3", "t");
    type("Text4", "d");
    type("Text2", "k");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    for (const char* name : {"Text2", "Text3", "Text4"}) EXPECT_EQ(box(name)->text(), "") << name;
    EXPECT_EQ(output()->toPlainText(), "");
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(panel1(), "Ready");

    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_TRUE(outputGroupVisible());
}

struct AccessKeyCase {
    const char* name;
    Qt::Key key;
    const char* button;
    friend void PrintTo(const AccessKeyCase& row, std::ostream* out) { *out << row.name; }
};

class MainWindowAccessKey : public MainWindow, public testing::WithParamInterface<AccessKeyCase> {};

// As on Windows, the access key clicks while it is handled, not a fixed moment later; the
// button still shows the press for that moment.
TEST_P(MainWindowAccessKey, ClicksAtOnceAndShowsThePressForAMoment) {
    QTest::keyClicks(box("Text2"), "k");
    QPushButton* target = button(GetParam().button);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyClick(window->windowHandle(), GetParam().key, Qt::AltModifier);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(target->isDown());
    EXPECT_EQ(focused(), "Text2");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !target->isDown(); }));
    EXPECT_EQ(clicked.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowAccessKey,
                         testing::Values(AccessKeyCase{"AltGGenerates", Qt::Key_G, "Command1"},
                                         AccessKeyCase{"AltCClears", Qt::Key_C, "Command3"}),
                         CaseName());

TEST_F(MainWindow, AltGShowsTheOutputAndAltCEmptiesTheBoxesAtOnce) {
    QTest::keyClicks(box("Text2"), "k");
    QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(outputGroupVisible());
    EXPECT_TRUE(output()->toPlainText().endsWith("content=\"k\">"));
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(box("Text2")->text(), "");
}

TEST_F(MainWindow, AMouseClickDuringTheShownPressIsAClickOfItsOwn) {
    QPushButton* generate = button("Command1");
    QSignalSpy clicked(generate, &QPushButton::clicked);
    QTest::keyClick(window->windowHandle(), Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(generate->isDown());
    QTest::mousePress(generate, Qt::LeftButton);
    // The shown press ends while the mouse holds the button: that must not drop this click.
    QTest::qWait(AccessKeyButton::kPressShownMs + 50);
    EXPECT_TRUE(generate->isDown());
    QTest::mouseRelease(generate, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(generate->isDown());
}

TEST_F(MainWindow, EnterAndEscPressNoButton) {
    QTest::keyClicks(box("Text2"), "k");
    QTest::keyClick(box("Text2"), Qt::Key_Return);
    QTest::keyClick(box("Text2"), Qt::Key_Escape);
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(box("Text2")->text(), "k");
}

TEST_F(MainWindow, MenusHaveTheirCaptionsAndInfoHasNoDropDown) {
    const QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&Help");
    ASSERT_NE(bar[0]->menu(), nullptr);
    ASSERT_EQ(bar[0]->menu()->actions().size(), 1);
    EXPECT_EQ(bar[0]->menu()->actions()[0]->text(), "&About Lurrin...");
    EXPECT_EQ(bar[0]->menu()->actions()[0]->objectName(), "mnuHelpAbout");
    EXPECT_EQ(bar[1]->text(), "&Info On Meta Tags");
    EXPECT_EQ(bar[1]->objectName(), "mnuInfo");
    EXPECT_EQ(bar[1]->menu(), nullptr);

    QTest::keyClick(window->windowHandle(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar[0]->menu()->isVisible(); }));
}

TEST_F(MainWindow, TooltipsNameWhatEachControlDoes) {
    EXPECT_EQ(box("Text2")->toolTip(), "Enter Keywords");
    EXPECT_EQ(box("Text3")->toolTip(), "Enter Your Web Page Title");
    EXPECT_EQ(box("Text4")->toolTip(), "Enter A Description For Your Page");
    EXPECT_EQ(button("Command1")->toolTip(), "Generate Meta Text");
    EXPECT_EQ(button("Command2")->toolTip(), "Exit From Program");
    EXPECT_EQ(button("Command3")->toolTip(), "Clear All Text From The Boxes");
    EXPECT_EQ(button("Command4")->toolTip(), "Copy The Meta Text To The Clipboard");
    EXPECT_TRUE(output()->toolTip().isEmpty());
}

TEST_F(MainWindow, TabVisitsTheControlsInOrderAndSkipsTheHiddenOutput) {
    const QStringList hidden{"Command1", "Command2", "Command3", "Text3", "Text4", "Text2"};
    for (const QString& next : hidden) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    box("Text4")->setFocus();
    for (const char* next : {"Text1", "Command4", "Text2"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
    for (const char* previous : {"Command4", "Text1", "Text4", "Text3"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), previous);
    }
}

struct FocusHintCase {
    const char* name;
    const char* from;
    const char* to;
    QString hint;
    friend void PrintTo(const FocusHintCase& row, std::ostream* out) { *out << row.name; }
};

class FocusHints : public MainWindow, public testing::WithParamInterface<FocusHintCase> {};

TEST_P(FocusHints, FollowTheFocusedInputBox) {
    QTest::mouseClick(button("Command1"), Qt::LeftButton);  // shows the output box too
    control<QWidget>(GetParam().from)->setFocus();
    QWidget* to = control<QWidget>(GetParam().to);
    QWidget* target = qobject_cast<MultiLineEdit*>(to) ? output()->viewport() : to;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(focused(), GetParam().to);
    EXPECT_EQ(panel1(), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusHints,
    testing::Values(FocusHintCase{"KeywordsToTitle", "Text2", "Text3",
                                  "Enter A Title For Your Web Page"},
                    FocusHintCase{"TitleToDescription", "Text3", "Text4",
                                  "Enter A Description For Your Web Page"},
                    FocusHintCase{"ButtonToKeywords", "Command1", "Text2",
                                  "Enter Search Keywords For Your Web Page"},
                    FocusHintCase{"KeywordsToButton", "Text2", "Command1", "Ready"},
                    FocusHintCase{"TitleToOutputBox", "Text3", "Text1", "Ready"}),
    CaseName());

TEST_F(MainWindow, TabFromTheKeywordsBoxLeavesReady) {
    QTest::keyClick(box("Text2"), Qt::Key_Tab);
    EXPECT_EQ(panel1(), "Ready");
}

TEST_F(MainWindow, ClockPanelsShowTheDateAndTheTimeWithoutSeconds) {
    const QLocale locale = QLocale::system();
    EXPECT_EQ(control<QLabel>("Panel2")->text(),
              locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    const QString time = control<QLabel>("Panel3")->text();
    const QTime shown = locale.toTime(time, locale.timeFormat(QLocale::ShortFormat).remove(":ss"));
    ASSERT_TRUE(shown.isValid()) << time.toStdString();
    EXPECT_LE(std::abs(shown.secsTo(QTime::currentTime())), 61);
    EXPECT_EQ(shown.second(), 0);
    for (const char* name : {"Panel2", "Panel3"}) {
        EXPECT_GE(control<QLabel>(name)->width(), 96) << name;
    }
    auto* timer = window->findChild<QTimer*>("MinuteTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), 60000);
}

struct LimitCase {
    const char* name;
    const char* box;
    int limit;
    friend void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }
};

class LengthLimits : public MainWindow, public testing::WithParamInterface<LimitCase> {};

TEST_P(LengthLimits, RefuseTypingPastTheLimitAndCutPastes) {
    QLineEdit* limited = box(GetParam().box);
    const int limit = GetParam().limit;
    limited->setFocus();
    QGuiApplication::clipboard()->setText(QString(limit + 10, 'p'));
    limited->paste();
    EXPECT_EQ(limited->text(), QString(limit, 'p'));
    QTest::keyClicks(limited, "xy");
    EXPECT_EQ(limited->text().size(), limit);
}

TEST_P(LengthLimits, NeverKeepHalfACharacter) {
    QLineEdit* limited = box(GetParam().box);
    const int limit = GetParam().limit;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    limited->setFocus();
    limited->setText(QString(limit - 1, 'a'));

    QGuiApplication::clipboard()->setText(emoji + emoji);
    limited->paste();
    EXPECT_EQ(limited->text(), QString(limit - 1, 'a'));

    QInputMethodEvent typed;
    typed.setCommitString(emoji);
    QApplication::sendEvent(limited, &typed);
    EXPECT_EQ(limited->text(), QString(limit - 1, 'a'));

    limited->setText(QString(limit - 2, 'a'));
    QApplication::sendEvent(limited, &typed);
    EXPECT_EQ(limited->text(), QString(limit - 2, 'a') + emoji);
}

INSTANTIATE_TEST_SUITE_P(Boxes, LengthLimits,
                         testing::Values(LimitCase{"Title", "Text3", 69},
                                         LimitCase{"Description", "Text4", 1000}),
                         CaseName());

TEST_F(MainWindow, InputTheUserCannotSeeStaysAndTheCopiedTagsStayWellFormed) {
    // Control characters, NUL and right-to-left text, pasted as a user would.
    const QString invisible =
        QString::fromUtf16(u"a\u0000b\u0001\u001b\u200f\u05e9\u05dc\u05d5\u05dd\u202e>", 12);
    for (const char* name : {"Text3", "Text4", "Text2"}) {
        box(name)->setFocus();
        QGuiApplication::clipboard()->setText(invisible);
        box(name)->paste();
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);

    const QString kept = box("Text2")->text();
    EXPECT_EQ(kept, invisible);
    const QString escaped = QString(kept).replace(">", "&gt;");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<meta name=\"title\" content=\"" + box("Text3")->text().replace(">", "&gt;") +
                  "\">\r\n<meta name=\"description\" content=\"" +
                  box("Text4")->text().replace(">", "&gt;") +
                  "\">\r\n<meta name=\"keywords\" content=\"" + escaped + "\">");
    EXPECT_EQ(output()->toPlainText().count('\n'), 2);
}

TEST_F(MainWindow, KeywordsAndOutputBoxesTakeAnyLength) {
    box("Text2")->setText(QString(100000, 'k'));
    EXPECT_EQ(box("Text2")->text().size(), 100000);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_EQ(output()->toPlainText().size(), 100000 + 103 - 2);
}

}  // namespace
}  // namespace lurrin
