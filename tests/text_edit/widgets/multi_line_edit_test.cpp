/*
 * Drives a MultiLineEdit with key, mouse, wheel, input method and accessibility calls, then checks
 * its text, caret, selection, scroll range and pixels against expected values or a stock
 * QPlainTextEdit. Box shows and focuses one edit before a test starts; the key and undo fixtures
 * build on it, while BoxAmongShortcuts sets the edit in a window with a rival shortcut and a
 * button. Offsets count UTF-16 code units, so an emoji takes two, and a line break counts as one
 * even when it came in as CR LF. Long lines are measured piece by piece while the event loop is
 * idle, so the tests that need true widths wait for isMeasuring() to turn false first. The
 * clipboard is shared by the whole process, so each test that reads it or pastes from it fills it
 * first.
 */
#include "text_edit/widgets/multi_line/multi_line_edit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "main_window/main_window_boxes.h"
#include "support/case_name.h"
#include "support/widgets/failure_pictures.h"

namespace lurrin {
namespace {

using testing_support::samePictures;

// Builds one line without a break, of exactly `units` code units. The phrase is 23 units long, so
// keywords(50) appends it three times to reach 69 and cuts back to 50. The same length gives the
// same text each time, which lets a test call it again for the expected value.
QString keywords(int units) {
    QString text;
    while (text.size() < units) text += QStringLiteral("web design, seo, html, ");
    // The loop stops at the first multiple of 23 that is not below `units`, so the surplus is cut
    // here; tests rely on the exact length for their offsets.
    text.truncate(units);
    return text;
}

// The breaks are CR LF on purpose, though the box counts and gives back one unit for each. The
// first line has 45 units, so the second starts at offset 46, not 47.
const QString kMetaLines = QStringLiteral(
    "<meta name=\"title\" content=\"Ostwick Pottery\">\r\n"
    "<meta name=\"description\" content=\"Hand-thrown mugs &amp; bowls\">\r\n"
    "<meta name=\"keywords\" content=\"pottery, mugs, bowls\">");

// The edit is a member, so each test gets a fresh one with no text and no undo history.
class Box : public testing::Test {
protected:
    // The window must be exposed before it is activated and given the focus, since a window not
    // yet on the screen may not take them. The ASSERT leaves SetUp early on failure, and gtest
    // then skips the test body.
    void SetUp() override {
        setUpOutputBox(&box);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        box.setFocus();
    }
    // Puts the caret `units` code units into the text.
    void caretAt(int units) { box.setPosition(units); }
    // The whole text is put together on each call, so a comparison covers places far from the edit
    // as well.
    QString text() const { return box.toPlainText(); }

    MultiLineEdit box;
};

// ---- looks ---------------------------------------------------------------------------------

struct LookRow {
    const char* name;
    QString text;
    // The selection runs from here up to, but not including, selectionEnd. Equal values mean no
    // selection, which also picks the shorter path through the test.
    int selectionStart;
    int selectionEnd;
    // Values handed to the scroll bars as they are. Sideways that is pixels; downwards a
    // QPlainTextEdit counts lines, so 2 hides the first two lines, and ours must use the same
    // units for the pictures to agree.
    int scrolledRight;
    int scrolledDown;
    // What the stock box is given to look the same, where the two differ on purpose.
    std::optional<QString> stockText = std::nullopt;
    // gtest finds this through the argument's type and prints the name in a failure; without it
    // the row would be shown as raw bytes.
    friend void PrintTo(const LookRow& row, std::ostream* out) { *out << row.name; }
};

// Not built on Box: the test makes two widgets of its own and has to decide which of them has the
// focus at each picture.
class LooksLikeAPlainTextEdit : public testing::TestWithParam<LookRow> {};

// Gives both boxes the same setup, text, selection and scroll position, then compares the scroll
// ranges and the pictures. A row with a selection is compared twice, focused and unfocused,
// because the two boxes differ in what they show without the focus.
TEST_P(LooksLikeAPlainTextEdit, PixelForPixel) {
    const LookRow& row = GetParam();
    QPlainTextEdit stock;
    // Our box keeps a line whole however long it is, so the stock one must not wrap either, or the
    // line count and the sideways range would differ.
    stock.setLineWrapMode(QPlainTextEdit::NoWrap);
    setUpOutputBox(&stock);
    // Only the stock box takes the substitute text. It has to be as long as the row's text,
    // because the same selection offsets are used in both.
    stock.setPlainText(row.stockText.value_or(row.text));
    MultiLineEdit ours;
    setUpOutputBox(&ours);
    ours.setPlainText(row.text);
    if (row.selectionEnd > row.selectionStart) {
        QTextCursor cursor = stock.textCursor();
        cursor.setPosition(row.selectionStart);
        // KeepAnchor leaves the anchor at the start and takes the caret to the end, the same
        // direction that setSelection(start, end) gives ours.
        cursor.setPosition(row.selectionEnd, QTextCursor::KeepAnchor);
        stock.setTextCursor(cursor);
        ours.setSelection(row.selectionStart, row.selectionEnd);
    }
    stock.show();
    ours.show();
    // Both waits come before the scrolling: a scroll bar cuts a value down to its current range,
    // and the ranges depend on the size the shown box has.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stock));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours));
    // Takes the base class that both boxes share, so the two get the same calls. It is used again
    // further down, after the stock cursor has been changed.
    const auto scroll = [&row](QAbstractScrollArea& box) {
        box.horizontalScrollBar()->setValue(row.scrolledRight);
        box.verticalScrollBar()->setValue(row.scrolledDown);
    };
    scroll(stock);
    scroll(ours);
    // Equal ranges mean that both boxes work out the same content width and height, which a
    // picture of the visible part alone would not show.
    EXPECT_EQ(ours.horizontalScrollBar()->maximum(), stock.horizontalScrollBar()->maximum());
    EXPECT_EQ(ours.verticalScrollBar()->maximum(), stock.verticalScrollBar()->maximum());
    if (row.selectionEnd <= row.selectionStart) {
        // Neither has the focus, so neither shows a caret.
        EXPECT_TRUE(samePictures(stock.grab().toImage(), ours.grab().toImage(),
                                 QStringLiteral("unfocused")));
        return;
    }
    // A selection shows with the focus; without it ours hides it, as a Windows edit box does.
    const QImage oursUnfocused = ours.grab().toImage();
    // One window is active at a time, so each box is activated and its focus checked in its own
    // turn.
    for (QWidget* box : {static_cast<QWidget*>(&stock), static_cast<QWidget*>(&ours)}) {
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }
    // The caret is drawn only where the stock box draws it, at the selection's end.
    EXPECT_TRUE(
        samePictures(stock.grab().toImage(), ours.grab().toImage(), QStringLiteral("focused")));
    // Brings the stock box to the state ours shows without the focus: no selection and no caret.
    // Setting a cursor can scroll the view to it, so the scroll position has to be put back before
    // the picture is taken.
    QTextCursor cursor = stock.textCursor();
    cursor.clearSelection();
    stock.setTextCursor(cursor);
    stock.clearFocus();
    scroll(stock);
    // Compares with the picture of ours taken before it got the focus, since by now ours shows its
    // selection.
    EXPECT_TRUE(samePictures(stock.grab().toImage(), oursUnfocused, QStringLiteral("unfocused")));
}

// SelectionAcrossLines runs from 30, after "Os" in the first line, to 80, which is 46 + 34 and so
// just before "Hand-thrown" in the second. In the separator row `content="` takes 0 to 8, so 9 to
// 14 selects a, U+2028, b, U+2029 and c, and the blanks given to the stock box keep those offsets.
// The last row has exactly kWholeLineLimit units and is scrolled far enough to show a part well
// inside the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LooksLikeAPlainTextEdit,
    testing::Values(
        LookRow{"MetaLines", kMetaLines, 0, 0, 0, 0}, LookRow{"Empty", QString(), 0, 0, 0, 0},
        LookRow{"SelectionAcrossLines", kMetaLines, 30, 80, 0, 0},
        LookRow{"ScrolledRight", kMetaLines, 0, 0, 120, 0},
        LookRow{"ManyLinesScrolledDown", QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven"),
                0, 0, 0, 2},
        LookRow{"RightToLeft",
                QStringLiteral("<meta content=\"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"
                               "\">\n\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627"
                               "\u0644\u0645"),
                0, 0, 0, 0},
        LookRow{"Tabs", QStringLiteral("a\tb\tc\n\t\tdeep"), 0, 0, 0, 0},
        // A QPlainTextEdit breaks the line at them; here they are text, drawn as blanks.
        LookRow{"LineAndParagraphSeparatorsAreBlanks",
                QString::fromUtf16(u"content=\"a\u2028b\u2029c\">\nnext"), 9, 14, 0, 0,
                QStringLiteral("content=\"a b c\">\nnext")},
        LookRow{"LongestLineJustUnderTheLimit",
                keywords(static_cast<int>(MultiLineEdit::kWholeLineLimit)), 0, 0, 2000, 0}),
    CaseName());

// ---- a long line -----------------------------------------------------------------------------

TEST_F(Box, TypingInTheMiddleOfALongLineInsertsThere) {
    // 1 << 20 is 1,048,576 units in one line, so offset 500000 lies near the middle with plenty of
    // text on both sides.
    const QString line = keywords(1 << 20);
    box.setPlainText(line);
    caretAt(500000);
    QTest::keyClicks(&box, QStringLiteral("xyz"));
    // QString::insert changes the string it is called on, so the expected text is built in a copy.
    EXPECT_EQ(text(), QString(line).insert(500000, QStringLiteral("xyz")));
    EXPECT_EQ(box.position(), 500003);
    // The caret was brought into view, far from the line's start.
    EXPECT_GT(box.horizontalScrollBar()->value(), 100000);
    // Checks the view sideways as well as the offset: a caret with the right position but a
    // wrongly measured x would fall outside the viewport.
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
}

// The text has no break, so the line's end is also the text's end and the caret must stop at 1 <<
// 20. The bar has to stand at its maximum then, which shows that the range and the caret's x agree
// about where the line ends.
TEST_F(Box, EndScrollsToTheEndOfALongLineAndHomeBack) {
    box.setPlainText(keywords(1 << 20));
    QTest::keyClick(&box, Qt::Key_End);
    EXPECT_EQ(box.position(), 1 << 20);
    QScrollBar* hbar = box.horizontalScrollBar();
    EXPECT_EQ(hbar->value(), hbar->maximum());
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.position(), 0);
    EXPECT_EQ(hbar->value(), 0);
}

// Checks that offset to x and x to offset are inverses deep in a long line: cursorRect() gives the
// place for an offset, and a click there must give the offset back.
TEST_F(Box, AClickOnALongLineLandsWhereTheCaretIsDrawn) {
    box.setPlainText(keywords(1 << 20));
    for (int target : {300001, 300128, 300256, 300511}) {
        caretAt(target);
        // Taken while the caret stands at the target, because the key press that follows moves the
        // caret and cursorRect() with it.
        const QRect caret = box.cursorRect();
        // Away and back without the view moving: the click must find the place again.
        QTest::keyClick(&box, Qt::Key_Right);
        // Guards the click below: had the view moved up or down, the stored rectangle would point
        // at another place.
        ASSERT_EQ(box.cursorRect().y(), caret.y());
        // One pixel to the right of the caret's centre is still the near side of the next
        // character, so the click has to settle on the offset before it, which is the target.
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, caret.center() + QPoint(1, 0));
        EXPECT_EQ(box.position(), target);
    }
}

// The break is one unit, so Enter at 700000 leaves the caret at 700001, the start of the new line.
// Backspace there removes only the break, and both the text and the caret must be as they were.
TEST_F(Box, EnterSplitsALongLineAndBackspaceJoinsItAgain) {
    const QString line = keywords(1 << 20);
    box.setPlainText(line);
    caretAt(700000);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.lines().lineCount(), 2u);
    EXPECT_EQ(text(), QString(line).insert(700000, QLatin1Char('\n')));
    EXPECT_EQ(box.position(), 700001);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(text(), line);
    EXPECT_EQ(box.position(), 700000);
}

// Copying must read the edited state and not the text as it was set: the three typed letters sit
// inside the line, so 200003 units have to reach the clipboard in order.
TEST_F(Box, CopyTakesTheEditedText) {
    box.setPlainText(keywords(200000));
    caretAt(150000);
    QTest::keyClicks(&box, QStringLiteral("NEW"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              keywords(200000).insert(150000, QStringLiteral("NEW")));
}

// A long line shows at once, measured only as far as the screen needs, and the rest is measured
// while the box is idle: the scroll bar then reaches its true width without a scroll. Narrow
// letters first and wide ones after, so that a guess from the line's start would fall far short.
TEST_F(Box, ALongLineIsMeasuredToItsEndWhileIdle) {
    // Takes the advance of one letter times 300000 for each half, which gives the full width to
    // expect, as both halves are runs of a single letter.
    const QString text = QString(300000, u'i') + QString(300000, u'W');
    const QFontMetricsF metrics(box.font());
    const double wide =
        300000 * (metrics.horizontalAdvance(u'i') + metrics.horizontalAdvance(u'W'));
    box.setPlainText(text);
    // qWaitFor keeps the event loop turning until the condition holds or its time runs out; the
    // idle measuring needs that loop to go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isMeasuring(); }));
    // A scroll bar's maximum is the content's width less the visible part, so the viewport's width
    // is added back to get the whole line.
    const double maximum = box.horizontalScrollBar()->maximum() + box.viewport()->width();
    // One per cent is allowed for rounding and margins. A guess made from the narrow half alone
    // would miss by far more.
    EXPECT_NEAR(maximum, wide, wide / 100);
    box.moveCursor(QTextCursor::End);
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect().center()));
}

// In a long line the separators are measured as the blanks they are drawn as, and copied as
// they are.
TEST_F(Box, SeparatorsInALongLineTakeTheRoomOfABlankAndCopyAsTheyAre) {
    // Puts a separator at each multiple of 1000 from 1000 to 99000, 99 in all. Odd multiples get
    // U+2028 and even ones U+2029, so both kinds are met throughout the line.
    QString withSeparators = keywords(100000);
    for (int at = 1000; at < withSeparators.size(); at += 1000) {
        withSeparators[at] = (at / 1000) % 2 ? QChar::LineSeparator : QChar::ParagraphSeparator;
    }
    QString withBlanks = withSeparators;
    // Each replacement is one unit for one unit, so the same offset means the same character in
    // both boxes and the rectangles can be compared directly.
    withBlanks.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    MultiLineEdit blanks;
    setUpOutputBox(&blanks);
    blanks.setPlainText(withBlanks);
    blanks.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blanks));
    box.setPlainText(withSeparators);
    // The separators must not split the text; with more than one line the widths compared below
    // would belong to pieces.
    EXPECT_EQ(box.lines().lineCount(), 1u);
    // Measured to their ends while idle: until then their widths are guesses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.isMeasuring() && !blanks.isMeasuring(); }));
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), blanks.horizontalScrollBar()->maximum());
    // 999 and 1001 lie on either side of the first separator, 50500 comes after fifty of them, and
    // 99999 is the last character. An error in the width of a separator would add up and show at
    // the later offsets.
    for (int offset : {999, 1001, 50500, 99999}) {
        EXPECT_EQ(box.characterRect(offset), blanks.characterRect(offset)) << offset;
    }
    box.selectAll();
    box.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), withSeparators);
}

// Eight one-digit lines give a vertical range and the long ninth line a horizontal one. The
// pictures are of the viewport, not the whole box, so a moved scroll bar handle alone cannot make
// them differ.
TEST_F(Box, ScrollBarsAndTheWheelMoveTheView) {
    box.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n") + keywords(100000));
    QScrollBar* vbar = box.verticalScrollBar();
    QScrollBar* hbar = box.horizontalScrollBar();
    EXPECT_GT(vbar->maximum(), 0);
    EXPECT_GT(hbar->maximum(), 100000);
    const QImage top = box.viewport()->grab().toImage();
    // An angle delta of 120 is one notch of a wheel, and the minus sign means towards the user,
    // which scrolls down. sendEvent delivers it before returning, so the bar can be read at once.
    QWheelEvent down(QPointF(50, 40), box.viewport()->mapToGlobal(QPointF(50, 40)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &down);
    EXPECT_GT(vbar->value(), 0);
    const QImage scrolled = box.viewport()->grab().toImage();
    EXPECT_NE(top, scrolled);
    vbar->setValue(vbar->maximum());
    hbar->setValue(hbar->maximum());
    EXPECT_NE(box.viewport()->grab().toImage(), scrolled);
}

// ---- editing keys ------------------------------------------------------------------------------

struct KeyRow {
    const char* name;
    QString text;
    // Counted from the start of the row's own text; the test adds the padding's length to this and
    // to caretAfter.
    int caret;
    Qt::Key key;
    QString after;
    int caretAfter;
    friend void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }
};

// WithParamInterface and not TestWithParam, because Box already brings in testing::Test and a
// second copy of that base would be ambiguous.
class DeletingKeys : public Box, public testing::WithParamInterface<KeyRow> {};

TEST_P(DeletingKeys, TakeWholeCharacters) {
    const KeyRow& row = GetParam();
    // Once in a short line and once in a long one, which is handled by the chunks.
    for (const QString& padding : {QString(), keywords(10000)}) {
        // Setting the text again starts the second round afresh. The padding ends without a break,
        // so the row's first line becomes the tail of a line of more than 10000 units.
        box.setPlainText(padding + row.text);
        caretAt(static_cast<int>(padding.size()) + row.caret);
        QTest::keyClick(&box, row.key);
        // The padding's size is printed on failure and tells which round went wrong, 0 or 10000.
        EXPECT_EQ(text(), padding + row.after) << padding.size();
        EXPECT_EQ(box.position(), padding.size() + row.caretAfter) << padding.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeletingKeys,
    testing::Values(KeyRow{"BackspaceAfterASurrogatePair", QStringLiteral("a\U0001F600b"), 3,
                           Qt::Key_Backspace, QStringLiteral("ab"), 1},
                    KeyRow{"DeleteBeforeASurrogatePair", QStringLiteral("a\U0001F600b"), 1,
                           Qt::Key_Delete, QStringLiteral("ab"), 1},
                    KeyRow{"BackspaceTakesAMarkAlone", QStringLiteral("e\u0301x"), 2,
                           Qt::Key_Backspace, QStringLiteral("ex"), 1},
                    KeyRow{"DeleteTakesALetterWithItsMark", QStringLiteral("e\u0301x"), 0,
                           Qt::Key_Delete, QStringLiteral("x"), 0},
                    KeyRow{"BackspaceAtALineStartJoins", QStringLiteral("ab\ncd"), 3,
                           Qt::Key_Backspace, QStringLiteral("abcd"), 2},
                    KeyRow{"DeleteAtALineEndJoins", QStringLiteral("ab\ncd"), 2, Qt::Key_Delete,
                           QStringLiteral("abcd"), 2},
                    KeyRow{"EnterSplits", QStringLiteral("abcd"), 2, Qt::Key_Return,
                           QStringLiteral("ab\ncd"), 3}),
    CaseName());

struct MoveRow {
    const char* name;
    // An offset in the whole text and not in a line, as is caretAfter. An empty `selected` also
    // checks that a plain move leaves no selection.
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int caretAfter;
    QString selected;
    friend void PrintTo(const MoveRow& row, std::ostream* out) { *out << row.name; }
};

// Uses the shown and focused box of the fixture, since moving up and down depends on real font
// widths and line positions.
class MovingKeys : public Box, public testing::WithParamInterface<MoveRow> {};

// Three lines: "first" (0-5), "sec\U0001F600nd" (6-13), "third" (14-19).
TEST_P(MovingKeys, MoveTheCaretAndSelectWithShift) {
    const MoveRow& row = GetParam();
    box.setPlainText(QStringLiteral("first\nsec\U0001F600nd\nthird"));
    caretAt(row.caret);
    QTest::keyClick(&box, row.key, row.modifiers);
    EXPECT_EQ(box.position(), row.caretAfter);
    EXPECT_EQ(box.selectedText(), row.selected);
}

// The pair sits at 9 and 10, so Right from 9 must land on 11, and Shift+Left from 11 goes back to
// 9 with both units selected. Offset 13 is the second line's end, before its break. Shift+Up from
// 16, after "th", reaches 8, after "se"; the selection then runs over the break, which is given as
// "\n". 19 is the length of the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovingKeys,
    testing::Values(MoveRow{"HomeGoesToTheLineStart", 9, Qt::Key_Home, {}, 6, {}},
                    MoveRow{"EndGoesToTheLineEnd", 7, Qt::Key_End, {}, 13, {}},
                    MoveRow{"ShiftEndSelectsToTheLineEnd", 7, Qt::Key_End, Qt::ShiftModifier, 13,
                            QStringLiteral("ec\U0001F600nd")},
                    MoveRow{"RightStepsOverAPair", 9, Qt::Key_Right, {}, 11, {}},
                    MoveRow{"ShiftLeftSelectsAPair", 11, Qt::Key_Left, Qt::ShiftModifier, 9,
                            QStringLiteral("\U0001F600")},
                    MoveRow{"RightAtALineEndGoesToTheNext", 5, Qt::Key_Right, {}, 6, {}},
                    // "fi" is about as wide as "s" in Arial: the nearest place below.
                    MoveRow{"DownKeepsTheX", 2, Qt::Key_Down, {}, 7, {}},
                    MoveRow{"ShiftUpSelectsBackToTheLineAbove", 16, Qt::Key_Up, Qt::ShiftModifier,
                            8, QStringLiteral("c\U0001F600nd\nth")},
                    MoveRow{"CtrlEndGoesToTheEnd", 0, Qt::Key_End, Qt::ControlModifier, 19, {}},
                    MoveRow{"CtrlShiftHomeSelectsToTheStart", 3, Qt::Key_Home,
                            Qt::ControlModifier | Qt::ShiftModifier, 0, QStringLiteral("fir")}),
    CaseName());

TEST_F(Box, CtrlXCutsTheSelectionAndCtrlVPastesIt) {
    box.setPlainText(QStringLiteral("alpha beta gamma"));
    // 6 to 11 takes "beta" and the blank after it, so the cut leaves a single blank between the
    // other two words, and the later paste brings the blank back at the end.
    box.setSelection(6, 11);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("alpha gamma"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("beta "));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("alpha gammabeta "));
}

TEST_F(Box, TypingReplacesTheSelectionAndKeepsWhatIsTypedExactly) {
    box.setPlainText(QStringLiteral("abc"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    // The no-break space has to come back as U+00A0; turned into an ordinary blank it would look
    // the same on the screen but change the text.
    QTest::keyClicks(&box, QStringLiteral("x\u00a0y"));
    EXPECT_EQ(text(), QStringLiteral("x\u00a0y"));
}

// Tests both settings side by side. Tab goes to the next child in the order they were made, so
// from `first` it reaches `second`. That one keeps the default, in which Tab is a character. The
// window owns both boxes and deletes them.
TEST_F(Box, TabMovesTheFocusOnOrIsTyped) {
    QWidget window;
    auto* first = new MultiLineEdit(&window);
    auto* second = new MultiLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setTabChangesFocus(true);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(first->toPlainText(), QString());
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(second->toPlainText(), QStringLiteral("\t"));
}

// ---- the window's shortcuts -------------------------------------------------------------------

// The output box in a window whose shortcut has the same key as the row, and a button with an
// access key, as the main window has.
class BoxAmongShortcuts : public testing::Test {
protected:
    // The window is sized around the box with 20 pixels to spare, so the box has its geometry
    // first. The "!" is inserted as an edit after the text is set, because setting the text clears
    // the undo history. Tests start from "alpha! beta" with the caret at 6.
    void SetUp() override {
        setUpOutputBox(box);
        window.resize(box->geometry().right() + 20, box->geometry().bottom() + 20);
        window.addAction(&action);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        box->setPlainText(QStringLiteral("alpha beta"));
        box->setPosition(5);
        box->insertPlainText(QStringLiteral("!"));  // something to undo
    }

    // Declared first, so it exists when the children below are given it as parent. It is destroyed
    // last and deletes them then.
    QWidget window;
    MultiLineEdit* box = new MultiLineEdit(&window);
    // The "&" before the G makes Alt+G the button's access key.
    QPushButton* generate = new QPushButton(QStringLiteral("&Generate HTML Code"), &window);
    // Has no shortcut yet; a test sets the one it needs before pressing a key.
    QAction action{QStringLiteral("The window's")};
};

struct HandledKeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString after;  // from "alpha! beta", the caret after the "!"
    int caretAfter;
    QString selected;
    friend void PrintTo(const HandledKeyRow& row, std::ostream* out) { *out << row.name; }
};

class KeysTheBoxHandles : public BoxAmongShortcuts,
                          public testing::WithParamInterface<HandledKeyRow> {};

// Qt first offers a key that matches a shortcut to the focused widget as a ShortcutOverride event,
// and only if the widget does not accept it does the shortcut fire. So the box must accept the
// keys it handles. The state afterwards is checked too, since a key that was accepted but then
// ignored would also leave the count at 0.
TEST_P(KeysTheBoxHandles, AreNotTakenByTheWindowsShortcut) {
    const HandledKeyRow& row = GetParam();
    action.setShortcut(QKeySequence(row.key | row.modifiers));
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::keyClick(box, row.key, row.modifiers);
    EXPECT_EQ(triggered.count(), 0);
    EXPECT_EQ(box->toPlainText(), row.after);
    EXPECT_EQ(box->position(), row.caretAfter);
    EXPECT_EQ(box->selectedText(), row.selected);
    // From the button, the same key is the window's.
    generate->setFocus();
    // Proves that the shortcut really works in this window; without this the zero above could come
    // from an action that never fires.
    QTest::keyClick(generate, row.key, row.modifiers);
    EXPECT_EQ(triggered.count(), 1);
}

// The text has 11 units, so Ctrl+A leaves the caret at 11. Ctrl+Z and Backspace give the same
// result in different ways: one takes back the insertion made in SetUp, the other deletes the "!"
// before the caret. Delete at 6 removes the blank after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysTheBoxHandles,
    testing::Values(
        HandledKeyRow{"CtrlASelectsAll", Qt::Key_A, Qt::ControlModifier,
                      QStringLiteral("alpha! beta"), 11, QStringLiteral("alpha! beta")},
        HandledKeyRow{
            "CtrlZUndoes", Qt::Key_Z, Qt::ControlModifier, QStringLiteral("alpha beta"), 5, {}},
        HandledKeyRow{
            "HomeGoesToTheLineStart", Qt::Key_Home, {}, QStringLiteral("alpha! beta"), 0, {}},
        HandledKeyRow{"ALetterIsTyped", Qt::Key_X, {}, QStringLiteral("alpha!x beta"), 7, {}},
        HandledKeyRow{
            "BackspaceDeletes", Qt::Key_Backspace, {}, QStringLiteral("alpha beta"), 5, {}},
        HandledKeyRow{"DeleteDeletes", Qt::Key_Delete, {}, QStringLiteral("alpha!beta"), 6, {}},
        // A window's default button often sits on Return.
        HandledKeyRow{
            "ReturnStartsALine", Qt::Key_Return, {}, QStringLiteral("alpha!\n beta"), 7, {}}),
    CaseName());

TEST_F(BoxAmongShortcuts, AltWithALetterStaysTheWindowsAccessKey) {
    // Listens for pressed and not clicked: an access key presses the button with a short
    // animation, and clicked comes only when that ends, after the checks here.
    QSignalSpy pressed(generate, &QPushButton::pressed);
    action.setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    QSignalSpy triggered(&action, &QAction::triggered);
    // Alt+G belongs to the button and Alt+U to the action. The unchanged text at the end shows
    // that neither letter was typed as well.
    QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("alpha! beta"));
}

// The output box hands Tab on, so a window's shortcut on Tab is the window's; a box that types
// tabs keeps it.
TEST_F(BoxAmongShortcuts, TabIsTheWindowsOnlyWhenItMovesTheFocus) {
    action.setShortcut(QKeySequence(Qt::Key_Tab));
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("alpha! beta"));

    // From here the box types tabs, so it claims the key. The count has to stay at 1 from the
    // first press, and the tab goes in at the caret, after the "!".
    box->setTabChangesFocus(false);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("alpha!\t beta"));
}

// ---- the mouse ------------------------------------------------------------------------------

TEST_F(Box, DraggingSelectsAndAShiftClickExtends) {
    // The points are pixels in the viewport: y 12 falls in the first line and y 32 in the second.
    // Where x 300 falls depends on the font, so the checks ask for a minimum length and a matching
    // start and not for exact offsets.
    box.setPlainText(kMetaLines);
    QWidget* viewport = box.viewport();
    const QPoint start(5, 12);  // before the first character of the first line
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, QPoint(300, 12));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 12));
    const QString dragged = box.selectedText();
    EXPECT_GT(dragged.size(), 20);
    // The press lies left of the text, so it must settle on offset 0; an anchor one character in
    // would make this fail.
    EXPECT_TRUE(kMetaLines.startsWith(dragged));
    // The anchor of the drag must be kept and only the caret moved. The selection then still
    // starts with the dragged text and crosses the break, which reads as a lone "\n" although the
    // text was set with CR LF.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, 32));
    EXPECT_TRUE(box.selectedText().startsWith(dragged));
    EXPECT_TRUE(box.selectedText().contains(QStringLiteral("\n<meta")));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(300, 32));
    EXPECT_FALSE(box.hasSelection());
}

TEST_F(Box, ADoubleClickSelectsAWord) {
    box.setPlainText(QStringLiteral("alpha beta gamma"));
    // 8 is between "be" and "ta", since the word takes 6 to 10. The caret's rectangle serves to
    // find a pixel inside the word, whatever the font.
    box.setPosition(8);
    const QPoint inBeta = box.cursorRect().center();
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, inBeta);
    EXPECT_EQ(box.selectedText(), QStringLiteral("beta"));
}

// ---- input method and accessibility ---------------------------------------------------------

TEST_F(Box, AnInputMethodComposesThenCommits) {
    // A preedit string is shown but is not part of the text, while a commit string is inserted at
    // the caret. The commit event carries no preedit, so it ends the composing as well. One unit
    // is committed at 50000, hence the caret at 50001.
    box.setPlainText(keywords(100000));
    caretAt(50000);
    QInputMethodEvent compose(QStringLiteral("ni"), {});
    QApplication::sendEvent(&box, &compose);
    EXPECT_EQ(text(), keywords(100000)) << "what is being composed is not yet text";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u4f60"));
    QApplication::sendEvent(&box, &commit);
    EXPECT_EQ(text(), keywords(100000).insert(50000, QStringLiteral("\u4f60")));
    EXPECT_EQ(box.position(), 50001);
    const QString around = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    // This position is relative to the surrounding text, which may be only a part around the
    // caret, so the committed character is looked up just before it. ImAbsolutePosition is the one
    // that counts from the start of the whole text.
    const int at = box.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_EQ(around.mid(at - 1, 1), QStringLiteral("\u4f60"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 50001);
    EXPECT_TRUE(box.rect().contains(box.inputMethodQuery(Qt::ImCursorRectangle).toRect()));
}

TEST_F(Box, AnInputMethodReplacesTextBeforeTheCaret) {
    box.setPlainText(QStringLiteral("teh cat"));
    caretAt(3);
    QInputMethodEvent fix;
    // The start is relative to the caret: 3 - 3 gives offset 0, and three units from there, "teh",
    // are replaced.
    fix.setCommitString(QStringLiteral("the"), -3, 3);
    QApplication::sendEvent(&box, &fix);
    EXPECT_EQ(text(), QStringLiteral("the cat"));
}

TEST_F(Box, EachWayOfSelectingTellsOfItWhenOnlyTheAnchorMoves) {
    // The caret stays where it was and only the anchor moves: a screen reader, and whatever
    // listens for the selection, must still hear of the new selection.
    box.setPlainText(QStringLiteral("ab cd"));
    // The spies are made inside the helper, after the caret has been placed, so they count only
    // what `select` sends out. Exactly one selectionChanged is asked for, so reporting the same
    // selection twice fails too.
    const auto sameCaret = [this](const char* way, const std::function<void()>& select,
                                  const QString& selected) {
        SCOPED_TRACE(way);
        QSignalSpy changed(&box, &MultiLineEdit::selectionChanged);
        QSignalSpy moved(&box, &MultiLineEdit::cursorPositionChanged);
        select();
        EXPECT_EQ(box.selectedText(), selected);
        EXPECT_EQ(moved.size(), 0);
        EXPECT_EQ(changed.size(), 1);
    };
    // 5 is the text's end. Placing the caret there before each way also drops the selection left
    // by the one before, and each way must then end with its caret at 5 again.
    caretAt(5);
    sameCaret(
        "select all", [this] { box.selectAll(); }, QStringLiteral("ab cd"));
    caretAt(5);
    sameCaret(
        "setSelection", [this] { box.setSelection(3, 5); }, QStringLiteral("cd"));
    caretAt(5);
    sameCaret(
        "double click",
        [this] {
            // The click goes to the place where the caret already is, so the presses within it do
            // not move it; only the anchor goes back to 3, the start of "cd".
            QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, box.cursorRect().center());
        },
        QStringLiteral("cd"));
}

// The text has 8 units: the break is at 2, "cd" takes 3 and 4, and "ef" takes 6 and 7. End offsets
// are exclusive, so text(1, 4) gives three characters across the break. The line found at offset 4
// comes without its break. Changes go the other way as well: selecting and inserting through the
// interface must show in the box itself.
TEST_F(Box, IsAnEditableTextToAccessibility) {
    box.setPlainText(QStringLiteral("ab\ncd ef"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("ab\ncd ef"));
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    ASSERT_NE(textInterface, nullptr);
    EXPECT_EQ(textInterface->characterCount(), 8);
    EXPECT_EQ(textInterface->text(1, 4), QStringLiteral("b\nc"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(textInterface->textAtOffset(7, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("ef"));
    EXPECT_EQ(start, 6);
    EXPECT_EQ(textInterface->textAtOffset(4, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("cd ef"));
    // The first argument is the index of the selection and not an offset; the range itself is 3 to
    // 5.
    textInterface->setSelection(0, 3, 5);
    EXPECT_EQ(box.selectedText(), QStringLiteral("cd"));
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // Offset 2 is just before the break, so the "!" belongs to the end of the first line.
    editable->insertText(2, QStringLiteral("!"));
    EXPECT_EQ(text(), QStringLiteral("ab!\ncd ef"));
}

// ---- undo and redo ---------------------------------------------------------------------------

class MultiLineEditUndo : public Box {
protected:
    // Goes through the keyboard and not a method call, so the key handling is tested along with
    // the history.
    void undo() { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

// The five typed characters must come back as one step. Undo puts the caret at 5, where the typing
// began, and redo at 10, after the text it gives back. The second undo is there so that Ctrl+Y has
// a step to redo.
TEST_F(MultiLineEditUndo, CtrlZTakesBackTypingInOneStepAndCtrlShiftZOrCtrlYRedoesIt) {
    box.setPlainText(QStringLiteral("alpha"));
    caretAt(5);
    QTest::keyClicks(&box, QStringLiteral(" beta"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("alpha"));
    EXPECT_EQ(box.position(), 5);
    redo();
    EXPECT_EQ(text(), QStringLiteral("alpha beta"));
    EXPECT_EQ(box.position(), 10);
    undo();
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("alpha beta"));
}

TEST_F(MultiLineEditUndo, ACaretMoveEndsTheTypingStep) {
    QTest::keyClicks(&box, QStringLiteral("ab"));
    // Away and back: the typing carries on from the same place, yet in a new step.
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClicks(&box, QStringLiteral("c"));
    ASSERT_EQ(text(), QStringLiteral("abc"));
    // The caret is back at 2 when "c" is typed, so the place alone would let it join the first
    // step; the move in between must have closed that step. The first undo therefore takes only
    // "c".
    undo();
    EXPECT_EQ(text(), QStringLiteral("ab"));
    EXPECT_EQ(box.position(), 2);
    undo();
    EXPECT_EQ(text(), QString());
}

// The first key replaces the selection and the other three join its step, so a single undo must
// bring back both the old word and its selection from 6 to 10.
TEST_F(MultiLineEditUndo, GivesBackTheSelectionThatWasTypedOver) {
    box.setPlainText(QStringLiteral("alpha beta gamma"));
    box.setSelection(6, 10);
    QTest::keyClicks(&box, QStringLiteral("BETA"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("beta"));
}

// The pasted CR LF is one break in the box, so the step must count it as one.
TEST_F(MultiLineEditUndo, EachPasteIsOneStep) {
    // Traced: "x\ny" pasted into "ab" at 1 gives "ax\nyb" with the caret at 4, and the second
    // paste goes in there. Though it begins right where the first one ended, it must stay a step
    // of its own. Had a step counted CR LF as two units, the undo would remove one unit too many.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
    box.setPlainText(QStringLiteral("ab"));
    caretAt(1);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(text(), QStringLiteral("ax\nyx\nyb"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("ax\nyb"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("ab"));
    redo();
    redo();
    EXPECT_EQ(text(), QStringLiteral("ax\nyx\nyb"));
}

// Two Backspaces in a row make one step, and Enter starts another even though it follows at the
// same place. So the first undo removes only the break, and the second gives back "cd" together
// with the caret at 4.
TEST_F(MultiLineEditUndo, ABackspaceRunAndEnterAreAStepEach) {
    box.setPlainText(QStringLiteral("abcd"));
    caretAt(4);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(text(), QStringLiteral("ab\n"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("ab"));
    undo();
    EXPECT_EQ(text(), QStringLiteral("abcd"));
    EXPECT_EQ(box.position(), 4);
}

// The spy must exist before the first key. It hears true once, at "a", and nothing at "b" or "c",
// since undo was available already; setPlainText then brings the false. The Ctrl+Z after that has
// nothing to take back and must leave the new text alone.
TEST_F(MultiLineEditUndo, SetPlainTextForgetsTheHistory) {
    QSignalSpy available(&box, &MultiLineEdit::undoAvailable);
    QTest::keyClicks(&box, QStringLiteral("abc"));
    box.setPlainText(QStringLiteral("new"));
    EXPECT_FALSE(box.isUndoAvailable());
    undo();
    EXPECT_EQ(text(), QStringLiteral("new"));
    ASSERT_EQ(available.size(), 2);
    EXPECT_TRUE(available.at(0).at(0).toBool());
    EXPECT_FALSE(available.at(1).at(0).toBool());
}

// Delete and the typing after it are two steps, so it takes two undos to get the line back. The
// second one must also restore the anchor at 500000 and the caret at 600000, and scroll to the
// caret. Two redos end after the typed letters, at 500003.
TEST_F(MultiLineEditUndo, UndoesAndRedoesInAMegabyteLine) {
    const QString line = keywords(1 << 20);
    box.setPlainText(line);
    box.setSelection(500000, 600000);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, QStringLiteral("xyz"));
    const QString edited =
        QString(line).remove(500000, 100000).insert(500000, QStringLiteral("xyz"));
    ASSERT_EQ(text(), edited);
    undo();
    undo();
    EXPECT_EQ(text(), line);
    EXPECT_EQ(box.anchor(), 500000);
    EXPECT_EQ(box.position(), 600000);
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    redo();
    redo();
    EXPECT_EQ(text(), edited);
    EXPECT_EQ(box.position(), 500003);
}

TEST_F(MultiLineEditUndo, TheContextMenuUndoes) {
    QTest::keyClicks(&box, QStringLiteral("ab"));
    // A context menu asked for from the keyboard; sendEvent handles it before returning. The next
    // line then finds the menu as the active popup, which works because opening it does not wait
    // for the user's choice.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                            box.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Looked up by object name, so the test does not depend on the menu's order. Within this test
    // `undo` and `redo` are the actions and hide the fixture's methods of the same names.
    QAction* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
    QAction* redo = menu->findChild<QAction*>(QStringLiteral("edit-redo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // Only the start is compared, as a menu text may carry its shortcut after the label.
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo")));
    // Typing has left one step to undo and none to redo, and the menu has to show that state at
    // the moment it opens.
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    menu->close();
    EXPECT_EQ(text(), QString());
}

}  // namespace
}  // namespace lurrin
