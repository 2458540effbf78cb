#include "text_edit/widgets/single_line/single_line_edit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "held_bytes.h"
#include "main_window/main_window_boxes.h"
#include "support/case_name.h"
#include "support/widgets/failure_pictures.h"
#include "text_edit/core/line_metrics.h"
#include "window_kit/qt_text.h"

namespace lurrin {
namespace {

using testing_support::failurePicture;
using testing_support::samePictures;

// Keywords as a user pastes them, with the characters that need escaping in the output.
QString keywords(int units) {
    QString text;
    // A plain phrase is 23 units and the one with quotes and an ampersand, every eighth, is 31, so
    // the pattern repeats after 7 * 23 + 31 = 192 units.
    for (int phrase = 0; text.size() < units; ++phrase) {
        text += phrase % 8 == 7 ? QStringLiteral("\"web design\", seo & sem, html, ")
                                : QStringLiteral("web design, seo, html, ");
    }
    // The loop overshoots by part of a phrase: for 300 units it stops at 192 + 5 * 23 = 307 and
    // the last 7 are cut. The phrases are plain ASCII, so the cut can't split a character.
    text.truncate(units);
    return text;
}

const int kLong = 200000;
// Ties the test length to the widget's own limit at build time. Were the limit raised past kLong,
// the long text tests would otherwise go on passing while exercising the short path.
static_assert(kLong > static_cast<int>(ShapedLine::kWholeLineLimit));

// A stock QLineEdit and ours set up alike as the keywords box in one window, and a button that
// takes the focus from them. The caret does not blink in them: each picture shows it on, as
// right after the focus came, where a loaded machine that took half a flash time before a
// picture would catch it off.
class Boxes : public testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        window.resize(700, 200);
        setUpKeywordsBox(&stock);
        setUpKeywordsBox(&ours);
        stock.move(stock.x(), 8);
        ours.move(ours.x(), 70);
        button.setGeometry(600, 8, 65, 41);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { QGuiApplication::styleHints()->setCursorFlashTime(flashTime_); }

    // Pastes with Ctrl+V into the focused box, as a user does.
    template <class Box>
    static void paste(Box* box, const QString& text) {
        // A plain setFocus() carries no Tab reason, so it does not select the text in the box, and
        // the paste goes in at the caret instead of replacing everything.
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // Lets posted events, such as pending updates, run before the caller looks at the box.
        QApplication::processEvents();
    }

    // Pastes `text` into our box and empties the clipboard, so that the box alone holds it;
    // returns the bytes held before the paste.
    std::ptrdiff_t pasteForTheBoxAlone(const QString& text) {
        ours.setFocus();
        const std::ptrdiff_t before = testing_support::heldBytes();
        paste(&ours, text);
        QGuiApplication::clipboard()->clear();
        return before;
    }

    const int flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
    QWidget window;
    QLineEdit stock{&window};
    SingleLineEdit ours{&window};
    QPushButton button{QStringLiteral("Generate"), &window};
};

// ---- looks ------------------------------------------------------------------------------------

struct LookRow {
    // Names the test case and, on a mismatch, the saved pictures, so it must be unique in the
    // table and fit in a file name.
    const char* name;
    QString text;
    int selectionStart;  // -1: the caret alone, at `caret`
    int selectionLength;
    int caret;  // -1: at the end
    // Prints the name alone; otherwise a failure would dump the row, which may hold a very long
    // text.
    friend void PrintTo(const LookRow& row, std::ostream* out) { *out << row.name; }
};

class LooksLikeAQLineEdit : public Boxes, public testing::WithParamInterface<LookRow> {
protected:
    struct Look {
        QImage unfocused;
        QImage focused;
    };
    // The box's looks: unfocused with its text placed, then focused, the caret on as right
    // after the focus came. Ours hides a selection while unfocused, as a Windows edit box does,
    // where a QLineEdit shows it: unfocused, the stock box is shown without it.
    template <class Box>
    Look looksOf(Box* box) {
        const LookRow& row = GetParam();
        button.setFocus();
        box->setText(row.text);
        const auto placeCaret = [&] {
            if (row.selectionStart >= 0) {
                box->setSelection(row.selectionStart, row.selectionLength);
            } else if (row.caret >= 0) {
                box->setCursorPosition(row.caret);
            }
        };
        placeCaret();
        const bool hidesSelection = std::is_same_v<Box, SingleLineEdit>;
        if (!hidesSelection) box->deselect();
        Look look;
        look.unfocused = box->grab().toImage();
        if (!hidesSelection) placeCaret();
        box->setFocus();
        look.focused = box->grab().toImage();
        return look;
    }
};

TEST_P(LooksLikeAQLineEdit, PixelForPixel) {
    const Look expected = looksOf(&stock);
    const Look actual = looksOf(&ours);
    EXPECT_TRUE(samePictures(expected.unfocused, actual.unfocused, QStringLiteral("unfocused")));
    EXPECT_TRUE(samePictures(expected.focused, actual.focused, QStringLiteral("focused")));
    // The caret and the focus frame show in one and not the other.
    EXPECT_FALSE(expected.focused == expected.unfocused);
}

// Four letters, a space and four letters, nine units in logical order: offset 0 is the letter
// drawn furthest to the right.
const QString kHebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
const QString kArabic =
    QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645");

INSTANTIATE_TEST_SUITE_P(
    Cases, LooksLikeAQLineEdit,
    testing::Values(
        LookRow{"Empty", QString(), -1, 0, -1},
        LookRow{"ShortCaretAtTheEnd", QStringLiteral("pottery, mugs, bowls"), -1, 0, -1},
        LookRow{"ShortCaretInside", QStringLiteral("pottery, mugs, bowls"), -1, 0, 9},
        LookRow{"ShortSelection", QStringLiteral("pottery, mugs, bowls"), 9, 5, -1},
        LookRow{"BackwardSelection", QStringLiteral("pottery, mugs, bowls"), 14, -5, -1},
        LookRow{"WiderThanTheBoxAtTheEnd", keywords(300), -1, 0, -1},
        LookRow{"WiderThanTheBoxAtTheStart", keywords(300), -1, 0, 0},
        LookRow{"WiderThanTheBoxSelectedToTheEnd", keywords(300), 250, 50, -1},
        LookRow{"JustUnderTheLongLimit", keywords(static_cast<int>(ShapedLine::kWholeLineLimit)),
                -1, 0, -1},
        LookRow{"RightToLeft", kHebrew, -1, 0, -1},
        LookRow{"RightToLeftSelection", kHebrew, 2, 4, -1},
        LookRow{"MixedDirectionsAndATallerScript",
                QStringLiteral("seo, ") + kArabic + QStringLiteral(", html"), -1, 0, 7},
        // The fallback font's taller ascent moves the line up by a pixel in a QLineEdit.
        LookRow{"ATallerScriptMovesTheLine",
                QStringLiteral("seo, \u0939\u093f\u0928\u094d\u0926\u0940, html"), -1, 0, 3},
        // A single line takes no line break in; a tab, a separator and a control are text.
        LookRow{"TabsSeparatorsAndControlsShownAsQLineEditShowsThem",
                QStringLiteral("web\tdesign\u2028seo\u0007html\u2029end"), -1, 0, -1},
        LookRow{"MarksAndSurrogatePairs", QStringLiteral("cafe\u0301, \U0001F600 smile"), 2, 7,
                -1}),
    CaseName());

// The title and the description box, set up as the main window sets them up, beside a stock
// box set up alike: tall boxes with the text on their top line, cut at their limits.
struct InputBoxRow {
    const char* name;
    void (*setUp)(QLineEdit* stock, SingleLineEdit* ours);
    QString text;
    int selectionStart;  // -1: no selection, the caret at the end
    friend void PrintTo(const InputBoxRow& row, std::ostream* out) { *out << row.name; }
};

class EveryInputBox : public testing::TestWithParam<InputBoxRow> {};

TEST_P(EveryInputBox, LooksLikeAQLineEditSetUpAlike) {
    const InputBoxRow& row = GetParam();
    QWidget window;
    window.resize(700, 200);
    QLineEdit stock(&window);
    SingleLineEdit ours(&window);
    row.setUp(&stock, &ours);
    stock.move(stock.x(), 8);
    ours.move(ours.x(), 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto look = [&row](auto* box) {
        box->setText(row.text);
        if (row.selectionStart >= 0) box->setSelection(row.selectionStart, 4);
        box->setFocus();
        return box->grab().toImage();
    };
    const QImage expected = look(&stock);
    const QImage actual = look(&ours);
    EXPECT_EQ(ours.text(), stock.text()) << "the limit";
    EXPECT_TRUE(samePictures(expected, actual, QStringLiteral("focused")));
}

void asTitleBoxes(QLineEdit* stock, SingleLineEdit* ours) {
    setUpTitleBox(stock);
    setUpTitleBox(ours);
}

void asDescriptionBoxes(QLineEdit* stock, SingleLineEdit* ours) {
    setUpDescriptionBox(stock);
    setUpDescriptionBox(ours);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EveryInputBox,
    testing::Values(
        InputBoxRow{"TitleShort", asTitleBoxes, QStringLiteral("Ostwick Pottery"), -1},
        InputBoxRow{"TitleSelected", asTitleBoxes, QStringLiteral("Ostwick Pottery"), 8},
        InputBoxRow{"TitleAtItsLimit", asTitleBoxes, keywords(80), -1},
        InputBoxRow{"DescriptionShort", asDescriptionBoxes,
                    QStringLiteral("Hand-thrown mugs & bowls"), -1},
        InputBoxRow{"DescriptionSelected", asDescriptionBoxes,
                    QStringLiteral("Hand-thrown mugs & bowls"), 5},
        InputBoxRow{"DescriptionWiderThanTheBox", asDescriptionBoxes, keywords(1200), -1}),
    CaseName());

// Another window takes the activation, as a switch to the browser does, and gives it back.
class WindowSwitch {
public:
    explicit WindowSwitch(QWidget* window) : window_(window) {
        other_.setGeometry(750, 0, 100, 100);
        other_.show();
    }
    bool away() {
        other_.activateWindow();
        // Activation is a request to the window system and arrives later, so the call waits for it
        // and returns false if it does not come in time.
        return QTest::qWaitForWindowActive(&other_);
    }
    bool back() {
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_);
    }

private:
    // Not owned: the window has to outlive the switch, as the fixture's window does for a switch
    // made inside a test.
    QWidget* window_;
    QWidget other_;
};

// The box draws with the colours of the window's state, as a QLineEdit does: switched away
// from, with other inactive colours, it shows them; back again, the active ones.
TEST_F(Boxes, AnInactiveWindowWithOtherColoursShowsThem) {
    QPalette colours = window.palette();
    colours.setColor(QPalette::Inactive, QPalette::Text, Qt::darkRed);
    colours.setColor(QPalette::Inactive, QPalette::Base, Qt::yellow);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkGreen);
    WindowSwitch windows(&window);
    // Ours keeps its selection, hidden while the window is away, as a Windows edit box does;
    // a QLineEdit shows it, so the stock box is shown without one.
    const auto looksAway = [&](auto* box, bool selected) {
        box->setPalette(colours);
        box->setText(QStringLiteral("pottery, mugs, bowls"));
        box->setFocus();
        if (selected) box->setSelection(9, 5);
        EXPECT_TRUE(windows.away());
        const QImage away = box->grab().toImage();
        EXPECT_TRUE(windows.back());
        return away;
    };
    const QImage expected = looksAway(&stock, false);
    const QImage actual = looksAway(&ours, true);
    EXPECT_TRUE(samePictures(expected, actual, QStringLiteral("inactive")));
    EXPECT_TRUE(ours.hasSelectedText());
    EXPECT_FALSE(ours.grab().toImage() == actual) << "back again, the selection shows";
}

// Where the caret blinks, a key shows it again at once, as in a QLineEdit, whichever phase the
// blink was in.
TEST_F(Boxes, AKeyShowsTheBlinkingCaretAgainAtOnce) {
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    ours.setText(QStringLiteral("seo"));
    ours.setFocus();
    const QImage on = ours.grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ours.grab().toImage() != on; }, 60000))
        << "the caret never blinked off";
    QTest::keyClick(&ours, Qt::Key_End);
    EXPECT_TRUE(samePictures(on, ours.grab().toImage(), QStringLiteral("after-a-key")));
}

// Typed right-to-left text is aligned to the right, the box itself staying as it was.
TEST_F(Boxes, TypedRightToLeftTextLooksAsInAStockBox) {
    const auto typed = [&](auto* box) {
        box->setFocus();
        // Keys that QTest has no name for, as a keyboard in another script sends them.
        for (const QChar c : kHebrew) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), kHebrew);
        return std::pair{box->layoutDirection(), box->grab().toImage()};
    };
    const auto expected = typed(&stock);
    const auto actual = typed(&ours);
    EXPECT_EQ(actual.first, expected.first);
    EXPECT_TRUE(samePictures(expected.second, actual.second, QStringLiteral("typed")));
}

// ---- a long text --------------------------------------------------------------------------------

// What the box shows of a long text with the caret at its end must be what a stock box shows
// of the text's last stretch: the long text is drawn from slices that start where its chunks
// do, and those of its measured tail start just after a space, so one of the last chunks'
// starts, or one of the last word starts, gives the very same picture.
class LongText : public Boxes, public testing::WithParamInterface<int> {
protected:
    bool showsItsTail(const QString& text) {
        ours.setFocus();
        const QImage shown = ours.grab().toImage();
        std::vector<std::size_t> starts{0};
        for (std::size_t length : chunkLengths(toU16(text), ChunkRules{})) {
            starts.push_back(starts.back() + length);
        }
        const std::size_t from = starts[starts.size() > 24 ? starts.size() - 24 : 0];
        for (qsizetype at = text.size() - 1; at > static_cast<qsizetype>(from); --at) {
            if (text[at - 1] == u' ') starts.push_back(static_cast<std::size_t>(at));
        }
        std::sort(starts.begin(), starts.end(), std::greater<>());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        for (std::size_t i = 0; i < starts.size() && starts[i] >= from; ++i) {
            // A QLineEdit scrolls from where its last paint left it: it starts from an empty
            // box each time, as ours started.
            stock.clear();
            stock.grab();
            stock.setText(text.mid(static_cast<qsizetype>(starts[i])));
            stock.setFocus();
            if (stock.grab().toImage() == shown) return true;
        }
        shown.save(failurePicture(QStringLiteral("shown-%1").arg(text.size())));
        return false;
    }
};

TEST_P(LongText, AfterAPasteAndAfterTypingShowsTheEndWithTheCaret) {
    QString text = keywords(GetParam());
    paste(&ours, text);
    ASSERT_EQ(ours.cursorPosition(), text.size());
    EXPECT_TRUE(showsItsTail(text)) << "see " << failurePicture("shown-*").toStdString();
    EXPECT_FALSE(ours.isMeasuredWhole()) << "only the tail it shows";
    ours.setFocus();
    QTest::keyClicks(&ours, QStringLiteral("XYZ"));
    text += QStringLiteral("XYZ");
    ASSERT_EQ(ours.text().size(), text.size());
    EXPECT_TRUE(showsItsTail(text)) << "see " << failurePicture("shown-*").toStdString();
    EXPECT_FALSE(ours.isMeasuredWhole()) << "a key at the end measures the tail again, no more";
    EXPECT_TRUE(ours.rect().contains(ours.cursorRect().center()));
}

TEST_P(LongText, HomeShowsTheStartAsAStockBoxDoes) {
    const QString text = keywords(GetParam());
    paste(&ours, text);
    // This paint scrolls the box to the end of the text, so that Home has to bring the view all
    // the way back. Without it the box might not have scrolled yet.
    ours.grab();
    QTest::keyClick(&ours, Qt::Key_Home);
    const QImage shown = ours.grab().toImage();
    // 2000 units are far wider than the box, so its right edge cuts the text just as it does in
    // the full one, and the two starts must look the same.
    stock.setText(text.left(2000));
    stock.setFocus();
    stock.setCursorPosition(0);
    EXPECT_TRUE(shown == stock.grab().toImage());
}

// The sizes are 1048576, 1572864 and 10485760 units, or 2, 3 and 20 MiB as UTF-16. The number goes
// into the test's name, as in "1048576Units".
INSTANTIATE_TEST_SUITE_P(Sizes, LongText, testing::Values(1 << 20, 1572864, 10 << 20),
                         [](const testing::TestParamInfo<int>& size) {
                             return std::to_string(size.param) + "Units";
                         });

TEST_F(Boxes, AClickInALongTextLandsWhereTheCaretIsDrawn) {
    paste(&ours, keywords(kLong));
    for (int target : {kLong - 1, kLong - 30, kLong - 57}) {
        ours.setCursorPosition(target);
        // Scrolls the view to the target, so that the rectangle read next is where the caret is
        // really drawn.
        ours.grab();
        const QPoint caret = ours.cursorRect().center();
        // Takes the caret off the target so that the click has to put it back. Nothing is grabbed
        // in between: a paint would scroll to the start and the recorded point would lie over
        // other letters.
        ours.setCursorPosition(0);
        QTest::mouseClick(&ours, Qt::LeftButton, {}, caret);
        EXPECT_EQ(ours.cursorPosition(), target);
    }
}

// ---- editing ------------------------------------------------------------------------------------

TEST_F(Boxes, TypingGoesIntoTheBoxAndSaysSo) {
    ours.setFocus();
    QSignalSpy edited(&ours, &SingleLineEdit::textEdited);
    QSignalSpy changed(&ours, &SingleLineEdit::textChanged);
    QTest::keyClicks(&ours, QStringLiteral("pottery, mugs"));
    EXPECT_EQ(ours.text(), QStringLiteral("pottery, mugs"));
    EXPECT_EQ(edited.count(), 13);
    ours.setText(QStringLiteral("set"));
    EXPECT_EQ(edited.count(), 13) << "setText is not an edit";
    // Thirteen typed characters change the text thirteen times, and setText() adds the fourteenth
    // change without counting as an edit.
    EXPECT_EQ(changed.count(), 14);
}

TEST_F(Boxes, APasteIsKeptExactlyWithNoLengthLimit) {
    const QString text = keywords(kLong);
    paste(&ours, text);
    // A stock QLineEdit starts with a limit of 32767, far under the 200000 units pasted here.
    EXPECT_EQ(ours.maxLength(), std::numeric_limits<int>::max());
    EXPECT_EQ(ours.text(), text);
    EXPECT_EQ(ours.cursorPosition(), text.size());
}

TEST_F(Boxes, ALengthLimitCutsAPasteAtAWholeCharacter) {
    // The paste is 4 letters and a surrogate pair, 6 units. A cut at exactly 5 would keep half of
    // the pair, so the whole pair is dropped and 4 units remain.
    ours.setMaxLength(5);
    paste(&ours, QStringLiteral("abcd\U0001F600"));
    EXPECT_EQ(ours.text(), QStringLiteral("abcd"));
}

struct PasteRow {
    const char* name;
    QString pasted;
    // What a stock QLineEdit is given to keep the same; the paste itself when empty.
    QString asStock;
    friend void PrintTo(const PasteRow& row, std::ostream* out) { *out << row.name; }
};

class PastedText : public Boxes, public testing::WithParamInterface<PasteRow> {};

// What a stock QLineEdit keeps of a paste, control characters included; of a paste with line
// breaks, the first line, as a Windows single-line box keeps it.
TEST_P(PastedText, IsKeptAsAStockBoxKeepsIt) {
    const PasteRow& row = GetParam();
    // Runs once in an empty box and once at the end of a long text, as setText() leaves the caret
    // at the end. The size printed on a failure, 0 or 200000, tells which round it was.
    for (const QString& before : {QString(), keywords(kLong)}) {
        stock.setText(before);
        ours.setText(before);
        // For the row with line breaks the stock box gets "seo", the first line, while ours gets
        // the full paste and has to shorten it itself.
        paste(&stock, row.asStock.isEmpty() ? row.pasted : row.asStock);
        paste(&ours, GetParam().pasted);
        EXPECT_EQ(ours.text(), stock.text()) << before.size();
        EXPECT_EQ(ours.cursorPosition(), stock.cursorPosition()) << before.size();
    }
}

// The row with controls holds a null character, so its length, 7, is given explicitly; otherwise
// the string would end after "a", the tab and "b".
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedText,
    testing::Values(PasteRow{"LineBreaksKeepTheFirstLine", QStringLiteral("seo\nhtml\r\ncss\rjs"),
                             QStringLiteral("seo")},
                    PasteRow{"SeparatorsAreText", QStringLiteral("js\u2028end\u2029"), {}},
                    PasteRow{"TabsAndControls", QString::fromUtf16(u"a\tb\u0000c\u001bd", 7), {}},
                    PasteRow{"SurrogatesAndMarks", QStringLiteral("\U0001F600 cafe\u0301"), {}},
                    PasteRow{"RightToLeft", kHebrew, {}}),
    CaseName());

struct KeyRow {
    const char* name;
    QString text;
    // The fixed end of the selection, with `caret` as the moving end. Both count from the start of
    // `text`, without the padding put before it.
    int selectionStart;  // -1: none
    int caret;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    friend void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }
};

class Keys : public Boxes, public testing::WithParamInterface<KeyRow> {
protected:
    struct After {
        QString text;
        int caret;
        QString selected;
    };
    // Taken at once: the focus moving on to the other box takes a QLineEdit's selection.
    template <class Box>
    After press(Box* box, const QString& padding) {
        const KeyRow& row = GetParam();
        box->setText(padding + row.text);
        box->setFocus();
        const int offset = static_cast<int>(padding.size());
        if (row.selectionStart >= 0) {
            // The length is signed and ends at the caret: for a selection from 4 to 10 behind
            // 10000 units of padding this is setSelection(10004, 6), which leaves the caret at
            // 10010.
            box->setSelection(offset + row.selectionStart, row.caret - row.selectionStart);
        } else {
            box->setCursorPosition(offset + row.caret);
        }
        QTest::keyClick(box, row.key, row.modifiers);
        return {box->text(), box->cursorPosition(), box->selectedText()};
    }
};

// The same key in a stock QLineEdit and in ours, once in a short text and once at the end of a
// long one, which ours draws from chunks.
TEST_P(Keys, DoWhatTheyDoInAStockBox) {
    // The padding ends in "seo,", since 10000 is 52 rounds of 192 units and 16 more. A word move
    // that reaches the start of the row's text therefore meets a comma there.
    for (const QString& padding : {QString(), keywords(10000)}) {
        const After expected = press(&stock, padding);
        const After actual = press(&ours, padding);
        EXPECT_EQ(actual.text, expected.text) << padding.size();
        EXPECT_EQ(actual.caret, expected.caret) << padding.size();
        EXPECT_EQ(actual.selected, expected.selected) << padding.size();
    }
}

// The offsets the rows use: 4 starts "design", 10 is the comma, 12 starts "seo", 16 the dashes, 19
// "html", and the length is 23.
const QString kWords = QStringLiteral("web design, seo -- html");
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;

// The expected result comes from the stock box, not from the row's name. With an accent after the
// e in "xey", Backspace at 3 removes the accent alone, while Delete at 1 removes letter and accent
// and leaves "xy". X typed over 4 to 10 gives "web x, seo -- html".
INSTANTIATE_TEST_SUITE_P(
    Cases, Keys,
    testing::Values(
        KeyRow{"Home", kWords, -1, 8, Qt::Key_Home, {}},
        KeyRow{"End", kWords, -1, 8, Qt::Key_End, {}},
        KeyRow{"ShiftHomeSelectsToTheStart", kWords, -1, 8, Qt::Key_Home, kShift},
        KeyRow{"ShiftEndSelectsToTheEnd", kWords, -1, 8, Qt::Key_End, kShift},
        KeyRow{"CtrlRightStopsBeforeAComma", kWords, -1, 4, Qt::Key_Right, kCtrl},
        KeyRow{"CtrlRightOverACommaAndSpace", kWords, -1, 10, Qt::Key_Right, kCtrl},
        KeyRow{"CtrlRightOverDashes", kWords, -1, 16, Qt::Key_Right, kCtrl},
        KeyRow{"CtrlLeftFromAWordsMiddle", kWords, -1, 7, Qt::Key_Left, kCtrl},
        KeyRow{"CtrlLeftOverSpacesAndDashes", kWords, -1, 19, Qt::Key_Left, kCtrl},
        KeyRow{"CtrlShiftRightSelectsAWord", kWords, -1, 0, Qt::Key_Right, kCtrl | kShift},
        KeyRow{"RightStepsOverAPair", QStringLiteral("a\U0001F600b"), -1, 1, Qt::Key_Right, {}},
        KeyRow{"LeftStepsOverAMarkWithItsLetter",
               QStringLiteral("xe\u0301y"),
               -1,
               3,
               Qt::Key_Left,
               {}},
        KeyRow{"ShiftLeftSelectsAPair", QStringLiteral("a\U0001F600b"), -1, 3, Qt::Key_Left,
               kShift},
        KeyRow{"RightInRightToLeftTextGoesBack", kHebrew, -1, 3, Qt::Key_Right, {}},
        KeyRow{"BackspaceTakesAPairWhole",
               QStringLiteral("a\U0001F600b"),
               -1,
               3,
               Qt::Key_Backspace,
               {}},
        KeyRow{
            "BackspaceTakesAMarkAlone", QStringLiteral("xe\u0301y"), -1, 3, Qt::Key_Backspace, {}},
        KeyRow{"DeleteTakesALetterWithItsMark",
               QStringLiteral("xe\u0301y"),
               -1,
               1,
               Qt::Key_Delete,
               {}},
        KeyRow{"BackspaceTakesTheSelection", kWords, 4, 10, Qt::Key_Backspace, {}},
        KeyRow{"CtrlBackspaceTakesTheWordBefore", kWords, -1, 10, Qt::Key_Backspace, kCtrl},
        KeyRow{"CtrlDeleteTakesTheWordAfter", kWords, -1, 4, Qt::Key_Delete, kCtrl},
        KeyRow{"CtrlASelectsAll", kWords, -1, 4, Qt::Key_A, kCtrl},
        KeyRow{"TypingReplacesTheSelection", kWords, 4, 10, Qt::Key_X, {}},
        KeyRow{"UpAndDownDoNothing", kWords, -1, 4, Qt::Key_Down, {}}),
    CaseName());

TEST_F(Boxes, CtrlXCutsTheSelectionAndCtrlVPastesIt) {
    ours.setText(QStringLiteral("alpha beta gamma"));
    ours.setFocus();
    // Selects "beta " with its space, so the cut leaves a single space between the other two
    // words.
    ours.setSelection(6, 5);
    QTest::keyClick(&ours, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ours.text(), QStringLiteral("alpha gamma"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("beta "));
    QTest::keyClick(&ours, Qt::Key_End);
    QTest::keyClick(&ours, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ours.text(), QStringLiteral("alpha gammabeta "));
    ours.setSelection(0, 5);
    QTest::keyClick(&ours, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha"));
}

TEST_F(Boxes, EnterFinishesTheEditingAndGoesOnToTheWindow) {
    ours.setFocus();
    QSignalSpy returned(&ours, &SingleLineEdit::returnPressed);
    // Built by hand and sent directly because the test has to read its accepted flag afterwards.
    // An ignored key press is passed on to the parent widget, which is how the window gets to see
    // Enter.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&ours, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(returned.count(), 1);
    // The event carries "\r" as its text, and the box must not insert it.
    EXPECT_EQ(ours.text(), QString());
}

// ---- undo and redo
// --------------------------------------------------------------------------------

class Undo : public Boxes {
protected:
    void SetUp() override {
        // The window must be shown and active before the focus is given, so the base set-up comes
        // first.
        Boxes::SetUp();
        ours.setFocus();
    }
    void undo() { QTest::keyClick(&ours, Qt::Key_Z, Qt::ControlModifier); }
    void redo() { QTest::keyClick(&ours, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
};

TEST_F(Undo, CtrlZTakesBackTypingInOneStepAndCtrlShiftZOrCtrlYRedoesIt) {
    ours.setText(QStringLiteral("alpha"));
    QTest::keyClicks(&ours, QStringLiteral(" beta"));
    undo();
    EXPECT_EQ(ours.text(), QStringLiteral("alpha"));
    // The caret returns to where the typing began, behind the 5 letters of "alpha". The setText()
    // before it is not a step that undo could take back.
    EXPECT_EQ(ours.cursorPosition(), 5);
    redo();
    EXPECT_EQ(ours.text(), QStringLiteral("alpha beta"));
    // Undone once more so that Ctrl+Y has a step to redo.
    undo();
    QTest::keyClick(&ours, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ours.text(), QStringLiteral("alpha beta"));
}

TEST_F(Undo, ACaretMoveEndsTheTypingStepAndEachPasteIsOne) {
    QTest::keyClicks(&ours, QStringLiteral("ab"));
    // Left and Right bring the caret back to offset 2, so "c" continues the text without a gap,
    // yet it must start a step of its own.
    QTest::keyClick(&ours, Qt::Key_Left);
    QTest::keyClick(&ours, Qt::Key_Right);
    QTest::keyClicks(&ours, QStringLiteral("c"));
    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    QTest::keyClick(&ours, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&ours, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ours.text(), QStringLiteral("abcxyxy"));
    // Four steps in reverse order: the second paste, the first paste, "c", and "ab". After them
    // nothing may be left to undo.
    for (const char* was : {"abcxy", "abc", "ab", ""}) {
        undo();
        EXPECT_EQ(ours.text(), QString::fromLatin1(was));
    }
    EXPECT_FALSE(ours.isUndoAvailable());
}

TEST_F(Undo, GivesBackTheSelectionThatWasTypedOver) {
    ours.setText(QStringLiteral("alpha beta gamma"));
    ours.setSelection(6, 4);
    // The first key replaces the selection and the other three extend the same step, so a single
    // undo restores both the old word and its selection.
    QTest::keyClicks(&ours, QStringLiteral("BETA"));
    undo();
    EXPECT_EQ(ours.text(), QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(ours.selectedText(), QStringLiteral("beta"));
}

TEST_F(Undo, TakesBackAKeyTypedIntoTenMebibytes) {
    const QString text = keywords(10 << 20);
    paste(&ours, text);
    ours.setCursorPosition(5000000);
    QTest::keyClicks(&ours, QStringLiteral("xy"));
    QTest::keyClick(&ours, Qt::Key_Backspace);
    // The temporary copy takes the insertion, so `text` stays unchanged for the comparisons that
    // follow.
    EXPECT_EQ(ours.text(), QString(text).insert(5000000, QStringLiteral("x")));
    // The steps come back one at a time: first the Backspace, then the typed "xy", then the paste.
    // The redo at the end puts back the whole text from an empty box.
    undo();
    EXPECT_EQ(ours.text(), QString(text).insert(5000000, QStringLiteral("xy")));
    undo();
    EXPECT_EQ(ours.text(), text);
    undo();
    EXPECT_EQ(ours.text(), QString());
    redo();
    EXPECT_EQ(ours.text(), text);
}

// Clear and setText forget the history, so that no copy of a long text outlives it.
TEST_F(Undo, ClearAndSetTextForgetTheHistory) {
    paste(&ours, keywords(kLong));
    ASSERT_TRUE(ours.isUndoAvailable());
    ours.clear();
    EXPECT_FALSE(ours.isUndoAvailable());
    // Undo with nothing in the history has to leave the empty box as it is.
    undo();
    EXPECT_EQ(ours.text(), QString());
    QTest::keyClicks(&ours, QStringLiteral("ab"));
    ours.setText(QStringLiteral("new"));
    EXPECT_FALSE(ours.isUndoAvailable());
}

// Emptied or given a short text, the box lets go of what a long text took, its buffer too: a
// short text copied into a long one's buffer would keep it.
// A paste is held once, in the box: its undo step takes the text out of the box only when it is
// undone, and gives it back when it is redone.
TEST_F(Boxes, ALongPasteIsHeldOnceAndStillUndoesAndRedoes) {
    const QString text = keywords(4 << 20);
    const std::ptrdiff_t before = pasteForTheBoxAlone(text);
    ASSERT_EQ(ours.text(), text);
    const std::ptrdiff_t once = text.size() * std::ptrdiff_t{sizeof(char16_t)};
    EXPECT_LT(testing_support::heldBytes() - before, once + once / 4);
    QTest::keyClick(&ours, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ours.text(), QString());
    QTest::keyClick(&ours, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ours.text(), text);
    EXPECT_LT(testing_support::heldBytes() - before, once + once / 4);
}

// Emptied or given a short text, the box lets go of what a long text took, its buffer too: a
// short text copied into a long one's buffer would keep it.
struct ForgetRow {
    const char* name;
    // The way of emptying the box that is under test; it runs on a box holding the whole long
    // text.
    std::function<void(SingleLineEdit&)> empty;
    friend void PrintTo(const ForgetRow& row, std::ostream* out) { *out << row.name; }
};

class ForgettingALongText : public Boxes, public testing::WithParamInterface<ForgetRow> {};

TEST_P(ForgettingALongText, LeavesNoneOfItsMemoryHeld) {
    const QString text = keywords(4 << 20);
    const std::ptrdiff_t before = pasteForTheBoxAlone(text);
    ASSERT_EQ(ours.text(), text);
    ASSERT_GT(testing_support::heldBytes() - before, std::ptrdiff_t{8} << 20);
    GetParam().empty(ours);
    QApplication::processEvents();
    EXPECT_LT(testing_support::heldBytes() - before, std::ptrdiff_t{1} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ForgettingALongText,
    testing::Values(ForgetRow{"Clear", [](SingleLineEdit& box) { box.clear(); }},
                    ForgetRow{"ShortSetText",
                              [](SingleLineEdit& box) { box.setText(QStringLiteral("seo")); }},
                    ForgetRow{"EmptySetText", [](SingleLineEdit& box) { box.setText({}); }}),
    CaseName{});

// ---- the mouse ----------------------------------------------------------------------------------

TEST_F(Boxes, AClickPutsTheCaretWhereItIsDrawnAndADragSelects) {
    ours.setText(QStringLiteral("alpha beta gamma"));
    ours.setCursorPosition(6);
    // The two points are taken from the caret's own rectangle at offsets 6 and 16, so the test
    // needs no letter widths and holds for whatever font the box uses.
    const QPoint beta = ours.cursorRect().center();
    ours.setCursorPosition(16);
    const QPoint end = ours.cursorRect().center();
    QTest::mouseClick(&ours, Qt::LeftButton, {}, beta);
    EXPECT_EQ(ours.cursorPosition(), 6);
    EXPECT_TRUE(ours.hasFocus());
    QTest::mousePress(&ours, Qt::LeftButton, {}, beta);
    QTest::mouseMove(&ours, end);
    QTest::mouseRelease(&ours, Qt::LeftButton, {}, end);
    EXPECT_EQ(ours.selectedText(), QStringLiteral("beta gamma"));
    // A plain click near the left edge drops the selection and puts the caret at 0. The Shift
    // click then extends from there to offset 6, which gives "alpha ".
    QTest::mouseClick(&ours, Qt::LeftButton, {}, QPoint(3, 10));
    QTest::mouseClick(&ours, Qt::LeftButton, Qt::ShiftModifier, beta);
    EXPECT_EQ(ours.selectedText(), QStringLiteral("alpha "));
}

// A double click selects what a stock QLineEdit selects there: a word without the spaces after
// it, or a run of punctuation.
TEST_F(Boxes, ADoubleClickSelectsAWordAsAStockBoxDoesAndATripleClickAll) {
    const QString text = QStringLiteral("web design, seo -- html");
    const auto doubleClicked = [&](auto* box, int offset) {
        box->setText(text);
        box->setCursorPosition(offset);
        // Paints first so that the box has scrolled and placed its caret before the rectangle is
        // asked for.
        box->grab();
        const QPoint at =
            box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
        // The point lies 2 pixels right of the caret, on the character that follows the offset
        // instead of on the border between two characters.
        QTest::mouseDClick(box, Qt::LeftButton, {}, at);
        const QString selected = box->selectedText();
        box->deselect();
        return std::pair{selected, at};
    };
    // One offset in each kind of run: inside "web", "design", "seo" and "html", on the comma at 10
    // and on the first dash at 16.
    for (int offset : {1, 5, 10, 13, 16, 20}) {
        EXPECT_EQ(doubleClicked(&ours, offset).first, doubleClicked(&stock, offset).first)
            << offset;
    }
    const QPoint inDesign = doubleClicked(&ours, 5).second;
    QTest::mouseDClick(&ours, Qt::LeftButton, {}, inDesign);
    // A press at the same point right after a double click counts as the third click, which
    // selects the whole text.
    QTest::mousePress(&ours, Qt::LeftButton, {}, inDesign);
    EXPECT_EQ(ours.selectedText(), text);
}

TEST_F(Boxes, AMiddleClickPastesTheSelectionWhereItIsClicked) {
    // The selection clipboard exists on some platforms only, X11 being one, so the test is skipped
    // where there is none.
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        GTEST_SKIP() << "this display has no selection to paste";
    }
    ours.setText(QStringLiteral("alpha gamma"));
    ours.setCursorPosition(6);
    const QPoint gamma = ours.cursorRect().center();
    QGuiApplication::clipboard()->setText(QStringLiteral("beta "), QClipboard::Selection);
    QTest::mouseClick(&ours, Qt::MiddleButton, {}, gamma);
    EXPECT_EQ(ours.text(), QStringLiteral("alpha beta gamma"));
}

// ---- the context menu ---------------------------------------------------------------------------

struct MenuEntry {
    QString text;
    bool enabled = false;
    bool separator = false;
    // Compares text, enabled state and separator flag, so the order of the entries and which of
    // them are greyed out have to match too.
    bool operator==(const MenuEntry&) const = default;
    friend void PrintTo(const MenuEntry& entry, std::ostream* out) {
        *out << entry.text.toStdString() << (entry.enabled ? "" : " (off)");
    }
};

std::vector<MenuEntry> entriesOf(QMenu* menu) {
    std::vector<MenuEntry> entries;
    for (QAction* action : menu->actions()) {
        entries.push_back({action->text(), action->isEnabled(), action->isSeparator()});
    }
    // Takes ownership: createStandardContextMenu() hands over a new menu, and the entries are
    // copied out before it is deleted with its actions.
    delete menu;
    return entries;
}

TEST_F(Boxes, TheContextMenuHasAStockBoxsEntriesAndTheyWork) {
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The text builds up over the rounds: "ab" without a selection, then "abab" with the first
    // letter selected. Typing instead of setText() gives both boxes an undo history, and the
    // filled clipboard gives them something to paste.
    for (const bool selected : {false, true}) {
        for (QWidget* box : {static_cast<QWidget*>(&stock), static_cast<QWidget*>(&ours)}) {
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("ab"));
        }
        if (selected) {
            stock.setSelection(0, 1);
            ours.setSelection(0, 1);
        }
        EXPECT_EQ(entriesOf(ours.createStandardContextMenu()),
                  entriesOf(stock.createStandardContextMenu()))
            << selected;
    }
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            ours.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&ours, &event);
    // The menu is looked up as the active popup, which requires that the box opens it without
    // blocking until it is closed.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Delete")) action->trigger();
    }
    menu->close();
    // The second round left the first "a" of "abab" selected, so Delete leaves "bab".
    EXPECT_EQ(ours.text(), QStringLiteral("bab"));
}

// ---- input method -------------------------------------------------------------------------------

TEST_F(Boxes, AnInputMethodComposesThenCommitsInALongText) {
    const QString text = keywords(kLong);
    ours.setText(text);
    ours.setFocus();
    ours.setCursorPosition(100000);
    QInputMethodEvent compose(QStringLiteral("ni"), {});
    QApplication::sendEvent(&ours, &compose);
    EXPECT_EQ(ours.text(), text) << "what is being composed is not yet text";
    // A new event without composed text ends the composition, so "ni" disappears and the committed
    // character takes its place.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u4f60"));
    QApplication::sendEvent(&ours, &commit);
    EXPECT_EQ(ours.text(), QString(text).insert(100000, QStringLiteral("\u4f60")));
    EXPECT_EQ(ours.cursorPosition(), 100001);
    const QString around = ours.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int at = ours.inputMethodQuery(Qt::ImCursorPosition).toInt();
    // ImCursorPosition counts from the start of the surrounding text, which may be just a part of
    // the whole, so it is used with that string. The absolute position, 100001, counts from the
    // start of the whole text.
    EXPECT_EQ(around.mid(at - 1, 1), QStringLiteral("\u4f60"));
    EXPECT_EQ(ours.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 100001);
    // Scrolled on the next paint, as a QLineEdit scrolls.
    ours.grab();
    EXPECT_TRUE(
        ours.rect().contains(ours.inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
}

TEST_F(Boxes, AnInputMethodReplacesTextBeforeTheCaret) {
    ours.setText(QStringLiteral("teh cat"));
    ours.setCursorPosition(3);
    QInputMethodEvent fix;
    // The replacement is relative to the caret: starting 3 units before offset 3 and 3 units long,
    // it covers "teh" at 0 to 3.
    fix.setCommitString(QStringLiteral("the"), -3, 3);
    QApplication::sendEvent(&ours, &fix);
    EXPECT_EQ(ours.text(), QStringLiteral("the cat"));
}

// ---- the focus ----------------------------------------------------------------------------------

// Records the focus events a box receives, as the main window's status bar hint does.
class FocusLog : public QObject {
public:
    std::vector<QEvent::Type> events;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            events.push_back(event->type());
        }
        // Returning false lets the event go on to the box; true would swallow it and the box would
        // not notice the change of focus.
        return false;
    }
};

TEST_F(Boxes, ClickingTheButtonMovesTheFocusWithBothFocusEvents) {
    FocusLog log;
    ours.installEventFilter(&log);
    QSignalSpy finished(&ours, &SingleLineEdit::editingFinished);
    paste(&ours, keywords(kLong));
    ours.setSelection(0, 10);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.hasFocus());
    EXPECT_EQ(log.events, (std::vector<QEvent::Type>{QEvent::FocusIn, QEvent::FocusOut}));
    EXPECT_EQ(finished.count(), 1);
    ours.removeEventFilter(&log);
    // The selection stays, hidden, as in a Windows edit box, and shows with the focus again.
    EXPECT_TRUE(ours.hasSelectedText());
    const QImage unfocused = ours.grab().toImage();
    ours.deselect();
    EXPECT_TRUE(ours.grab().toImage() == unfocused) << "a selection shows without the focus";
    ours.setSelection(0, 10);
    ours.setFocus();
    EXPECT_FALSE(ours.grab().toImage() == unfocused);
}

TEST_F(Boxes, TabIntoTheBoxSelectsItsTextAndTabLeavesIt) {
    // Sets the order button, ours, stock, so that one Tab enters the box and the next one leaves
    // it for a known widget.
    QWidget::setTabOrder(&button, &ours);
    QWidget::setTabOrder(&ours, &stock);
    ours.setText(QStringLiteral("pottery"));
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Tab);
    ASSERT_TRUE(ours.hasFocus());
    EXPECT_EQ(ours.selectedText(), QStringLiteral("pottery"));
    QTest::keyClick(&ours, Qt::Key_Tab);
    EXPECT_TRUE(stock.hasFocus());
    // Tab has to move the focus and must not replace the selected text with a tab character.
    EXPECT_EQ(ours.text(), QStringLiteral("pottery"));
}

// ---- accessibility ------------------------------------------------------------------------------

TEST_F(Boxes, IsAnEditableTextToAccessibilityAsAStockBoxIs) {
    stock.setAccessibleName(QStringLiteral("Keywords"));
    ours.setAccessibleName(QStringLiteral("Keywords"));
    ours.setText(QStringLiteral("web design, seo"));
    // The interfaces belong to Qt's accessibility cache, so the test does not delete them.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&ours);
    QAccessibleInterface* reference = QAccessible::queryAccessibleInterface(&stock);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->role(), reference->role());
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_FALSE(accessible->state().multiLine);
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
        EXPECT_EQ(accessible->text(kind), reference->text(kind)) << kind;
    }
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Enter Keywords"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("web design, seo"));
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 15);
    // The arguments are a start and an end offset, not a length: 4 to 10 is "design".
    EXPECT_EQ(text->text(4, 10), QStringLiteral("design"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::WordBoundary, &start, &end),
              QStringLiteral("design"));
    EXPECT_EQ(start, 4);
    // The first argument is the index of the selection, not an offset; 12 to 15 covers "seo" and
    // leaves the caret at 15.
    text->setSelection(0, 12, 15);
    EXPECT_EQ(ours.selectedText(), QStringLiteral("seo"));
    EXPECT_EQ(text->cursorPosition(), 15);
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    accessible->editableTextInterface()->insertText(0, QStringLiteral("my "));
    EXPECT_EQ(ours.text(), QStringLiteral("my web design, seo"));
    // After "my " is inserted, offset 3 is the w of "web". characterRect() is in screen
    // coordinates, so it is mapped back to the box before the check.
    EXPECT_TRUE(ours.rect().contains(ours.mapFromGlobal(text->characterRect(3).center())));
    // The round trip from offset to point and back has to give the same offset; here both calls
    // use screen coordinates.
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(3).center()), 3);
}

}  // namespace
}  // namespace lurrin
