/*
 * Drives the main form as a user would, with synthesized mouse, keyboard, input method, drop and
 * clipboard input, and checks the tags it builds, the clipboard, the focus, the hint in the status
 * bar and the layout. Typical control flow is to fill Text3, Text4 and Text2, click Command1 so
 * that Text1, Label9 and Command4 appear together, then copy with Command4 or empty everything
 * with Command3. A test that needs the output box or Command4 must therefore click Command1 first.
 * The parameterized suites derive from the same fixture class, so they share its lookup helpers.
 * The system clipboard is state common to the whole process, so tests that paste fill it
 * themselves beforehand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

#include "main_window/frmMain.h"
#include "support/case_name.h"
#include "support/widgets/main_window_fixture.h"
#include "support/widgets/widget_test_support.h"
#include "window_kit/access_key_button.h"
#include "window_kit/busy_cursor.h"

namespace lurrin {
namespace {

// Short lookups over the fixture's control<T>(name), which finds a control by its object name.
// They hold no state of their own, so a test can call them again after a click and read the
// current text, focus or visibility.
class MainWindow : public testing_support::MainWindowFixture {
protected:
    SingleLineEdit* box(const char* name) const { return control<SingleLineEdit>(name); }
    SingleLineEdit* keywords() const { return control<SingleLineEdit>("Text2"); }
    // Any of the three input boxes.
    QWidget* input(const char* name) const { return control<QWidget>(name); }
    // Reads the text through the property system, so the caller needs no concrete widget class. A
    // widget without a "text" property would give an empty string here rather than an error.
    QString textOf(const char* name) const { return input(name)->property("text").toString(); }
    MultiLineEdit* output() const { return control<MultiLineEdit>("Text1"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QString panel1() const { return control<QLabel>("Panel1")->text(); }
    // Gives an empty string when no widget has the focus, so a comparison fails with a readable
    // message instead of dereferencing null.
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Answers from the label and also expects the box and the copy button to agree with it. A
    // group that is half shown is reported as a failure whichever answer the caller hoped for.
    bool outputGroupVisible() const {
        const bool label = control<QLabel>("Label9")->isVisible();
        EXPECT_EQ(output()->isVisible(), label);
        EXPECT_EQ(button("Command4")->isVisible(), label);
        return label;
    }
    // The click gives the box the focus and lands at its centre, which also decides where the
    // caret goes. The tests call this on boxes that are still empty, where the typed text simply
    // becomes the whole content; for a box with text they use setText or set the focus instead.
    void type(const char* boxName, const QString& text) {
        QTest::mouseClick(input(boxName), Qt::LeftButton);
        QTest::keyClicks(input(boxName), text);
    }
};

TEST_F(MainWindow, OpensWithTheKeywordsBoxFocusedItsHintShownAndNoOutput) {
    EXPECT_EQ(focused(), "Text2");
    EXPECT_EQ(panel1(), "Enter Search Keywords For Your Web Page");
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(main->windowTitle(),
              "Brisvel - Completely Free Software - Check Out www.ostwick.example");
    // The loop covers two kinds of widget, one with "plainText" and one with "text". Asking for a
    // property that a widget lacks gives an invalid QVariant, whose string is empty, so both can
    // be asked of each box and the one that exists decides.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        EXPECT_TRUE(main->findChild<QWidget*>(name)->property("plainText").toString().isEmpty() &&
                    main->findChild<QWidget*>(name)->property("text").toString().isEmpty())
            << name;
    }
}

TEST_F(MainWindow, IsFixedInSizeWithoutMinimizeOrMaximize) {
    // The expected height covers the central widget and the status bar together. The menu bar is
    // left out because its height depends on the platform's style and font.
    EXPECT_EQ(main->centralWidget()->size() + QSize(0, main->statusBar()->height()),
              QSize(715, 546));
    // Equal minimum and maximum sizes are what stop the window from being resized.
    EXPECT_EQ(main->minimumSize(), main->maximumSize());
    const Qt::WindowFlags flags = main->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Without it Windows gives the frame a sizing border, whatever the fixed size.
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
}

TEST_F(MainWindow, OpensWithItsFrameCentredAndThenStaysWhereItIsMoved) {
    // The available geometry leaves out task bars and docks, and frameGeometry includes the title
    // bar, so the frame as a whole is centred and not just its contents. Halving whole-pixel sizes
    // can round by one, hence the tolerance of 1.
    const QPoint screenCentre = main->screen()->availableGeometry().center();
    const QPoint frameCentre = main->frameGeometry().center();
    EXPECT_LE((frameCentre - screenCentre).manhattanLength(), 1)
        << frameCentre.x() << "," << frameCentre.y();
    ASSERT_TRUE(testing_support::moveAndWait(main, QPoint(40, 30)));
    // The centring reacts to a move only until the frame is known: not to this one.
    ASSERT_TRUE(testing_support::eventsSoFarHandled());
    EXPECT_EQ(main->pos(), QPoint(40, 30));
}

struct PlacedControl {
    const char* name;
    QRect twips;
    // Found by GoogleTest through argument-dependent lookup, so a failure prints the row's name
    // instead of the raw bytes of the struct. The other parameter rows below do the same.
    friend void PrintTo(const PlacedControl& row, std::ostream* out) { *out << row.name; }
};

class MainWindowLayout : public MainWindow, public testing::WithParamInterface<PlacedControl> {};

TEST_P(MainWindowLayout, PutsEachControlAtItsTwips) {
    const QRect& t = GetParam().twips;
    // There are 1440 twips to an inch, so at 96 pixels per inch 15 twips make one pixel. Text1,
    // for example, goes from {120, 6000, 10215, 1455} to {8, 400, 681, 97}. The rows divide by 15
    // without a remainder; a new row that does not would be silently rounded down by the integer
    // division.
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
    // Qt paints siblings in the order of the children list, later ones on top, so the index is the
    // stacking order. The pairs really overlap: Label5 covers rows 8 to 32 while Label3 starts at
    // row 24, so with the order reversed Label3 would be painted over the lower rows of Label5.
    const QObjectList& order = main->centralWidget()->children();
    for (auto [lower, upper] : {std::pair{"Label3", "Label5"}, std::pair{"Label4", "Label6"},
                                std::pair{"Label7", "Label8"}}) {
        EXPECT_LT(order.indexOf(control<QWidget>(lower)), order.indexOf(control<QWidget>(upper)))
            << upper << " must be drawn over " << lower;
    }
    // Label5 lets what is beneath it show through between its letters, while Label8 paints its own
    // background and so covers the part of Label7 that it overlaps.
    EXPECT_FALSE(control<QLabel>("Label5")->autoFillBackground());
    EXPECT_TRUE(control<QLabel>("Label8")->autoFillBackground());
}

struct GenerateCase {
    const char* name;
    QString title, description, keywords;
    // LF is what toPlainText() gives between lines. The clipboard tests expect CR LF for the same
    // text, so these strings cannot be shared with them as they are.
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
    // The caret must be at the start after Generate, so that a long result is seen from its first
    // line.
    EXPECT_EQ(output()->position(), 0);
}

// The rows fix three rules: empty inputs still give three complete tags, blanks at the ends and
// doubled blanks are kept, and markup characters become entities. In "MarkupEscaped" the typed
// \"&\" becomes &quot;&amp;&quot;, so an ampersand that belongs to a new entity must not be
// escaped a second time into &amp;quot;.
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
    // Set directly, because a click into a box that already holds "one" would put the caret
    // somewhere in that text and typing would add to it.
    box("Text3")->setText("two");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_THAT(output()->toPlainText().toStdString(),
                testing::StartsWith("<meta name=\"title\" content=\"two\">\n"));
    EXPECT_FALSE(output()->toPlainText().contains("typed by the user"));
    // Three tags have two line feeds between them. A higher count would mean that something of the
    // old output was left behind or that the new text was appended.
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
    // Leaves the caret on the second line with nothing selected. A copy that took just the current
    // selection, or the text from the caret onward, would then give something other than the
    // expected string.
    output()->moveCursor(QTextCursor::Start);
    output()->moveCursor(QTextCursor::Down);

    QTest::mouseClick(button("Command4"), Qt::LeftButton);

    const QString expected =
        "<meta name=\"title\" content=\"\">\r\n<meta name=\"description\" content=\"\">\r\n"
        "<meta name=\"keywords\" content=\"kw\">\r\n<!-- x -->";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    // The selection covers the whole text after a copy. The second click below then starts from
    // that full selection and must give the same clipboard text again.
    EXPECT_EQ(output()->selectedText().size(), output()->toPlainText().size());
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(MainWindow, LineAndParagraphSeparatorsAreTextAndCopyExactly) {
    // Typed as a keyboard's input method delivers characters that have no key of their own.
    for (auto [name, typed] : {std::pair{"Text3", u"a\u2028b"}, std::pair{"Text4", u"c\u2029d"},
                               std::pair{"Text2", u"e\u2028\u2029f"}}) {
        QTest::mouseClick(input(name), Qt::LeftButton);
        // An input method event carries the commit string as a whole and is sent straight to the
        // box, so the separators arrive unchanged and no key mapping is involved.
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf16(typed));
        QApplication::sendEvent(input(name), &composed);
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // Neither separator may count as a line break. If they did, the four typed here would raise
    // the count above the three tags.
    EXPECT_EQ(output()->lines().lineCount(), 3u);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    // Compared as UTF-8 bytes, so a separator turned into a line feed or a blank would show up.
    // The CR LF pairs stand just between the tags.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "<meta name=\"title\" content=\"a\u2028b\">\r\n"
              "<meta name=\"description\" content=\"c\u2029d\">\r\n"
              "<meta name=\"keywords\" content=\"e\u2028\u2029f\">");
}

TEST_F(MainWindow, CopyTakesALongOutputWhole) {
    keywords()->setText(QString(20000, 'k'));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    // The fixed part is 103 units: the empty tags take 30, 36 and 33, which makes 99, and the two
    // CR LF pairs add 4. The rest is the keywords, which hold nothing that needs escaping.
    EXPECT_EQ(copied.size(), 103 + 20000);
    EXPECT_TRUE(copied.endsWith("k\">"));
}

// Whether the wait cursor was up at the moment a step was in the middle of its work: when
// the clipboard was read for a paste or took the copied text, or when Generate showed the output
// box and Clear hid it.
class CursorDuringStep : public QObject {
public:
    bool seen = false;
    bool busy = false;
    // Records the state at the moment of the call, and a later call overwrites an earlier one. If
    // a step reaches the watched point more than once, the last time counts. An override cursor of
    // another shape is not taken for busy.
    void note() {
        seen = true;
        busy = QGuiApplication::overrideCursor() != nullptr &&
               QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    // Installs this object as an event filter on the widget. It watches one event type at a time:
    // a second call would change the type for the widgets already filtered too.
    void noteOn(QWidget* widget, QEvent::Type type) {
        type_ = type;
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) note();
        // Returning false lets the event go on to the widget, so watching does not change what
        // happens.
        return false;
    }

private:
    QEvent::Type type_ = QEvent::None;
};

// Text whose reading by a paste is noted.
class NotedMimeData : public QMimeData {
public:
    // Stores the text in the ordinary way and keeps a reference to the recorder, not a copy, so
    // the test reads the result from its own object.
    NotedMimeData(const QString& text, CursorDuringStep& during) : during_(during) {
        setText(text);
    }

protected:
    // QMimeData calls this when the data is fetched, which is the moment the paste is at work. The
    // method is const, yet it can call note() because the constness does not reach through the
    // reference member. Questions about other formats are passed on without being noted.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == QLatin1String("text/plain")) during_.note();
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    CursorDuringStep& during_;
};

enum class Step { Paste, Generate, Copy, Clear };

struct BusyCursorCase {
    const char* name;
    Step step;
    // The length of the text put into Text2. The output box holds this plus the fixed parts of the
    // tags, so a copy handles somewhat more.
    qsizetype units;  // of keywords
    bool busy;
    friend void PrintTo(const BusyCursorCase& row, std::ostream* out) { *out << row.name; }
};

class BusyCursorDuring : public MainWindow, public testing::WithParamInterface<BusyCursorCase> {};

TEST_P(BusyCursorDuring, AStepOverALongTextAndIsGoneAfterIt) {
    const BusyCursorCase& row = GetParam();
    const QString text(row.units, 'k');
    CursorDuringStep during;
    // For a paste the box stays empty, so that its size afterwards equals the pasted length.
    if (row.step != Step::Paste) keywords()->setText(text);
    // Copy needs the button that Generate shows, and Clear needs a visible output box to hide.
    // This click comes before the watch is set up, so what Generate does here is not recorded as
    // part of the step.
    if (row.step == Step::Copy || row.step == Step::Clear) {
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
    }
    switch (row.step) {
        case Step::Paste:
            // The clipboard takes ownership of the mime data, which is why it is created with new
            // and not deleted here.
            QGuiApplication::clipboard()->setMimeData(new NotedMimeData(text, during));
            keywords()->setFocus();
            QTest::keyClick(keywords(), Qt::Key_V, Qt::ControlModifier);
            // Shows that the paste put in the whole text, and not just that the clipboard was
            // read.
            EXPECT_EQ(keywords()->textView().size(), text.size());
            break;
        case Step::Generate:
            // The output box is still hidden here, so the click brings a real show event. On a box
            // already shown there would be none, and the assertion on seen would fail.
            during.noteOn(output(), QEvent::Show);
            QTest::mouseClick(button("Command1"), Qt::LeftButton);
            break;
        case Step::Copy:
            // The recorder is also the context object of the connection, so the connection ends
            // when it is destroyed. The clipboard outlives the test and could otherwise call a
            // lambda whose captured reference is gone.
            QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &during,
                             [&during] { during.note(); });
            QTest::mouseClick(button("Command4"), Qt::LeftButton);
            break;
        case Step::Clear:
            during.noteOn(output(), QEvent::Hide);
            QTest::mouseClick(button("Command3"), Qt::LeftButton);
            break;
    }
    // Without this check a step that did nothing would leave busy at false and pass the rows that
    // expect no wait cursor.
    ASSERT_TRUE(during.seen) << "the step never reached the point watched";
    EXPECT_EQ(during.busy, row.busy);
    // Override cursors form a stack, so one that was set and not restored would still be reported
    // here and would stay up for the rest of the program.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// One unit past the constant, so the rows called long lie just beyond it. The conversion comes
// first so that the addition is done in qsizetype.
constexpr qsizetype kLong = qsizetype{kBusyCursorUnits} + 1;
// The paste row expects the wait cursor with three units and the other steps expect it with long
// text, so the length rule is not applied to a paste. The short rows for Generate and Copy keep
// the cursor from flickering on small texts.
INSTANTIATE_TEST_SUITE_P(
    Steps, BusyCursorDuring,
    testing::Values(BusyCursorCase{"PasteOfAnyLength", Step::Paste, 3, true},
                    BusyCursorCase{"GenerateLong", Step::Generate, kLong, true},
                    BusyCursorCase{"GenerateShort", Step::Generate, 100, false},
                    BusyCursorCase{"CopyLong", Step::Copy, kLong, true},
                    BusyCursorCase{"CopyShort", Step::Copy, 100, false},
                    BusyCursorCase{"ClearLong", Step::Clear, kLong, true}),
    CaseName());

TEST_F(MainWindow, ClearEmptiesAllBoxesAndHidesTheOutputGroup) {
    type("Text3", "t");
    type("Text4", "d");
    type("Text2", "k");
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    for (const char* name : {"Text2", "Text3", "Text4"}) EXPECT_EQ(textOf(name), "") << name;
    EXPECT_EQ(output()->toPlainText(), "");
    EXPECT_FALSE(outputGroupVisible());
    // After the click the focus is on the Clear button and not in an input box, so the hint of the
    // last box typed in is gone.
    EXPECT_EQ(panel1(), "Ready");

    // Hiding the group must not be final: another Generate with empty boxes brings it back.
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

// As on Windows, the access key moves the focus to its button and clicks while it is handled,
// not a fixed moment later; the button still shows the press for that moment.
TEST_P(MainWindowAccessKey, FocusesAndClicksAtOnceAndShowsThePressForAMoment) {
    QTest::keyClicks(keywords(), "k");
    QPushButton* target = button(GetParam().button);
    QSignalSpy clicked(target, &QPushButton::clicked);
    // Filled inside the clicked handler, because focus and hint must already have changed when the
    // click is delivered. Reading them after the key alone would not show whether they changed
    // before the click or after it.
    QString focusAtClick, hintAtClick;
    QObject::connect(target, &QPushButton::clicked, [&] {
        focusAtClick = focused();
        hintAtClick = panel1();
    });
    QElapsedTimer sinceTheKey;
    sinceTheKey.start();
    QTest::keyClick(main->windowHandle(), GetParam().key, Qt::AltModifier);
    // Read before the elapsed time is taken. If less than kPressShownMs has gone by at the later
    // check, the press cannot have run out when this value was read; the other way round, a slow
    // machine could give a false failure.
    const bool shownDown = target->isDown();
    EXPECT_EQ(clicked.count(), 1);
    // On a loaded machine the moment may be over before the key's events are done with.
    if (sinceTheKey.elapsed() < AccessKeyButton::kPressShownMs) {
        EXPECT_TRUE(shownDown);
    }
    EXPECT_EQ(focusAtClick, GetParam().button) << "the focus moves before the click";
    EXPECT_EQ(hintAtClick, "Ready");
    EXPECT_EQ(focused(), GetParam().button);
    EXPECT_EQ(panel1(), "Ready");
    // The click count is checked again once the button has come up, because releasing the shown
    // press must not bring a second click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !target->isDown(); }));
    EXPECT_EQ(clicked.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowAccessKey,
                         testing::Values(AccessKeyCase{"AltGGenerates", Qt::Key_G, "Command1"},
                                         AccessKeyCase{"AltCClears", Qt::Key_C, "Command3"}),
                         CaseName());

// Checks the effect on the form without waiting in between: the result of each key is visible as
// soon as keyClick returns. The typed "k" proves that the output was composed from the current
// input.
TEST_F(MainWindow, AltGShowsTheOutputAndAltCEmptiesTheBoxesAtOnce) {
    QTest::keyClicks(keywords(), "k");
    QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(outputGroupVisible());
    EXPECT_TRUE(output()->toPlainText().endsWith("content=\"k\">"));
    QTest::keyClick(main->windowHandle(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(outputGroupVisible());
    EXPECT_EQ(keywords()->text(), "");
}

TEST_F(MainWindow, AMouseClickDuringTheShownPressIsAClickOfItsOwn) {
    QPushButton* generate = button("Command1");
    QSignalSpy clicked(generate, &QPushButton::clicked);
    // The pointer over the button, so that a motion the system reports meanwhile keeps it down.
    QCursor::setPos(generate->mapToGlobal(generate->rect().center()));
    QElapsedTimer sinceTheKey;
    sinceTheKey.start();
    QTest::keyClick(main->windowHandle(), Qt::Key_G, Qt::AltModifier);
    // Skips just when the button is up and enough time has passed to explain it. A button that is
    // up too early does not meet the second condition and fails at the assertion below.
    if (!generate->isDown() && sinceTheKey.elapsed() >= AccessKeyButton::kPressShownMs) {
        GTEST_SKIP() << "the machine took longer than the shown press to answer the key";
    }
    ASSERT_TRUE(generate->isDown());
    QTest::mousePress(generate, Qt::LeftButton);
    // The shown press ends while the mouse holds the button: that must not drop this click.
    // A timer of the shown press's own kind and length, started after it, fires after it.
    QTimer shownPressOver;
    shownPressOver.setSingleShot(true);
    QSignalSpy over(&shownPressOver, &QTimer::timeout);
    shownPressOver.start(AccessKeyButton::kPressShownMs);
    // The wait runs the event loop, so the timer that ends the shown press gets its turn first.
    // The long limit is there for a slow machine; normally the wait lasts about kPressShownMs.
    ASSERT_TRUE(over.wait(60000));
    EXPECT_TRUE(generate->isDown());
    QTest::mouseRelease(generate, Qt::LeftButton);
    // One click comes from the access key and one from the mouse. A count of 1 would mean that the
    // end of the shown press swallowed the mouse click.
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(generate->isDown());
}

// No button is the default: in a box Enter and Esc press none, and Enter in the output box
// starts a new line.
TEST_F(MainWindow, EnterAndEscInABoxPressNoButton) {
    QTest::mouseClick(button("Command1"), Qt::LeftButton);  // shows the output box and Copy
    // Held through pointers because a QSignalSpy can be neither copied nor moved, which a vector
    // of spies would need when it grows.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
        clicks.push_back(std::make_unique<QSignalSpy>(button(name), &QPushButton::clicked));
    }
    for (const char* name : {"Text2", "Text3", "Text4", "Text1"}) {
        input(name)->setFocus();
        // Stops here if the box did not take the focus, as the keys would then go to another
        // widget and the counts below would prove nothing.
        ASSERT_EQ(focused(), name);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
    }
    for (const auto& spy : clicks) EXPECT_EQ(spy->count(), 0);
    EXPECT_TRUE(outputGroupVisible());
    // Generate leaves two line feeds, and Return and Enter in Text1 add one each, while Escape
    // adds none. That makes four.
    EXPECT_EQ(output()->toPlainText().count('\n'), 2 + 2);
}

struct EnterCase {
    const char* name;
    const char* button;
    Qt::Key key;
    friend void PrintTo(const EnterCase& row, std::ostream* out) { *out << row.name; }
};

class EnterOnAButton : public MainWindow, public testing::WithParamInterface<EnterCase> {};

// As on Windows, Enter clicks the button that has the focus (Exit is in the closing tests).
TEST_P(EnterOnAButton, ClicksIt) {
    type("Text2", "k");
    // Needed for the Command4 row, since a hidden button cannot take the focus. It also gives the
    // other buttons something to replace or clear.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QPushButton* target = button(GetParam().button);
    target->setFocus();
    ASSERT_EQ(focused(), GetParam().button);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyClick(target, GetParam().key);
    EXPECT_EQ(clicked.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EnterOnAButton,
                         testing::Values(EnterCase{"ReturnGenerates", "Command1", Qt::Key_Return},
                                         EnterCase{"KeypadEnterGenerates", "Command1",
                                                   Qt::Key_Enter},
                                         EnterCase{"ReturnClears", "Command3", Qt::Key_Return},
                                         EnterCase{"ReturnCopies", "Command4", Qt::Key_Return}),
                         CaseName());

// As on Windows and in GNOME programs, F10 takes the keyboard to the menu bar as Alt alone does:
// the Help menu is highlighted, and Down opens it.
TEST_F(MainWindow, F10TakesTheKeyboardToTheHelpMenu) {
    QMenuBar* bar = main->menuBar();
    QTest::keyClick(keywords(), Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), bar);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), "&Help");
    // The menu bar now has the focus, but the hint still belongs to the box the user came from,
    // unlike a move to a button, which sets "Ready".
    EXPECT_EQ(panel1(), "Enter Search Keywords For Your Web Page");
    QTest::keyClick(bar, Qt::Key_Down);
    QMenu* help = bar->activeAction()->menu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }));
    // The first Escape closes the open menu and the second leaves the menu bar, after which the
    // focus must return to the box it was taken from.
    QTest::keyClick(help, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "Text2"; }));
}

TEST_F(MainWindow, MenusHaveTheirCaptionsAndInfoHasNoDropDown) {
    const QList<QAction*> bar = main->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&Help");
    // Asserted, because the lines below go through this pointer. The second entry has no menu, so
    // choosing it triggers its own action directly.
    ASSERT_NE(bar[0]->menu(), nullptr);
    ASSERT_EQ(bar[0]->menu()->actions().size(), 1);
    EXPECT_EQ(bar[0]->menu()->actions()[0]->text(), "&About Lurrin...");
    EXPECT_EQ(bar[0]->menu()->actions()[0]->objectName(), "mnuHelpAbout");
    EXPECT_EQ(bar[1]->text(), "&Info On Meta Tags");
    EXPECT_EQ(bar[1]->objectName(), "mnuInfo");
    EXPECT_EQ(bar[1]->menu(), nullptr);

    QTest::keyClick(main->windowHandle(), Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar[0]->menu()->isVisible(); }));
}

TEST_F(MainWindow, TooltipsNameWhatEachControlDoes) {
    EXPECT_EQ(keywords()->toolTip(), "Enter Keywords");
    EXPECT_EQ(box("Text3")->toolTip(), "Enter Your Web Page Title");
    EXPECT_EQ(box("Text4")->toolTip(), "Enter A Description For Your Page");
    EXPECT_EQ(button("Command1")->toolTip(), "Generate Meta Text");
    EXPECT_EQ(button("Command2")->toolTip(), "Exit From Program");
    EXPECT_EQ(button("Command3")->toolTip(), "Clear All Text From The Boxes");
    EXPECT_EQ(button("Command4")->toolTip(), "Copy The Meta Text To The Clipboard");
    EXPECT_TRUE(output()->toolTip().isEmpty());
}

TEST_F(MainWindow, TabVisitsTheControlsInOrderAndSkipsTheHiddenOutput) {
    // The walk starts at Text2, which has the focus when the window opens, and comes back to it
    // after six steps. Text1 and Command4 lie between Text4 and Text2 in the order but are skipped
    // while hidden.
    const QStringList hidden{"Command1", "Command2", "Command3", "Text3", "Text4", "Text2"};
    for (const QString& next : hidden) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next);
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    box("Text4")->setFocus();
    // With the group shown, the same stretch from Text4 now takes in the two controls. Tab must
    // leave Text1 as well, rather than put a tab character into the text.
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
    // Gives the focus a known starting place, so that the click is a real change from one control
    // to the other.
    control<QWidget>(GetParam().from)->setFocus();
    QWidget* to = control<QWidget>(GetParam().to);
    // A scrolling text widget receives the mouse on its viewport, not on its outer frame. The
    // focus still belongs to the outer widget, so the check below compares with the name of the
    // box and not with the target of the click.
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

// A menu takes the keyboard while it is open, but the box keeps the focus it had.
TEST_F(MainWindow, TheHintStaysWhileAMenuOrABoxsContextMenuIsOpen) {
    box("Text3")->setFocus();
    QTest::keyClick(main->windowHandle(), Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(panel1(), "Enter A Title For Your Web Page");
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    // Opening with Alt+H can leave the menu bar active after the menu has closed, so a second
    // Escape hands the keyboard back.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(panel1(), "Enter A Title For Your Web Page");

    SingleLineEdit* description = box("Text4");
    QTest::mouseClick(description, Qt::LeftButton);
    // Built with the keyboard as its reason, as the menu key would send it, and with both the
    // local and the global position, since the menu opens at a screen position.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              description->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(description, &menuKey);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(panel1(), "Enter A Description For Your Web Page");
    QApplication::activePopupWidget()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(focused(), "Text4");
    EXPECT_EQ(panel1(), "Enter A Description For Your Web Page");
}

TEST_F(MainWindow, TabFromTheKeywordsBoxLeavesReady) {
    QTest::keyClick(keywords(), Qt::Key_Tab);
    EXPECT_EQ(panel1(), "Ready");
}

TEST_F(MainWindow, ClockPanelsShowTheDateAndTheTimeWithoutSeconds) {
    const QLocale locale = QLocale::system();
    EXPECT_EQ(control<QLabel>("Panel2")->text(),
              locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    const QString time = control<QLabel>("Panel3")->text();
    // The panel shows no seconds, so the seconds are taken out of the locale's short format before
    // parsing. With a locale whose format has none, the removal changes nothing.
    const QTime shown = locale.toTime(time, locale.timeFormat(QLocale::ShortFormat).remove(":ss"));
    ASSERT_TRUE(shown.isValid()) << time.toStdString();
    // The shown time is cut to the minute: 10:15 is still right at 10:15:59, which is 59 seconds
    // off. The small rest allows for the moment between the change of minute and the update of the
    // panel.
    EXPECT_LE(std::abs(shown.secsTo(QTime::currentTime())), 61);
    EXPECT_EQ(shown.second(), 0);
    auto* timer = main->findChild<QTimer*>("MinuteTimer");
    ASSERT_NE(timer, nullptr);
    // remainingTime() is -1 for a stopped timer and would pass the next check, so the timer must
    // be shown to be running first.
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), 60000);
}

// The panels' geometry on the status bar: the text panel from the left edge, the date and the
// time packed against the right edge, each gap no wider than a bevel.
void expectPanelsSideBySide(const QStatusBar* bar) {
    const std::array<const QLabel*, 3> panels{bar->findChild<QLabel*>("Panel1"),
                                              bar->findChild<QLabel*>("Panel2"),
                                              bar->findChild<QLabel*>("Panel3")};
    EXPECT_EQ(panels[0]->x(), 0);
    // QRect::right() is the last column inside the rectangle, x + width - 1, so a panel flush with
    // the edge of the bar ends at width - 1.
    EXPECT_EQ(panels[2]->geometry().right(), bar->width() - 1);
    for (std::size_t i = 1; i < panels.size(); ++i) {
        // A panel that directly follows its neighbour starts at right() + 1. The two bounds
        // together allow a gap of 0 to 4 pixels and rule out an overlap.
        EXPECT_GE(panels[i]->x(), panels[i - 1]->geometry().right() + 1) << i;
        EXPECT_LE(panels[i]->x(), panels[i - 1]->geometry().right() + 5) << i;
    }
}

TEST_F(MainWindow, StatusPanelsRunLeftToRightAndTheTextPanelTakesTheRest) {
    QStatusBar* bar = control<QStatusBar>("StatusB");
    EXPECT_EQ(bar->width(), 715);
    // Short texts: the date and time panels keep their 1440 twips.
    EXPECT_EQ(control<QLabel>("Panel2")->width(), 96);
    EXPECT_EQ(control<QLabel>("Panel3")->width(), 96);
    expectPanelsSideBySide(bar);

    // A date wider than the minimum widens its panel at the text panel's cost.
    QLabel* date = control<QLabel>("Panel2");
    date->setText(QStringLiteral("Wednesday, 22 December 2026"));
    // A precondition: with a font so narrow that the text fits in 96 pixels, the panel would not
    // have to grow and the test would show nothing.
    ASSERT_GT(date->sizeHint().width(), 96);
    // Sent by hand because the bar keeps its size, so no resize event would come of its own. It
    // makes the bar place its panels again before the checks.
    QResizeEvent relayout(bar->size(), bar->size());
    QCoreApplication::sendEvent(bar, &relayout);
    EXPECT_EQ(date->width(), date->sizeHint().width());
    expectPanelsSideBySide(bar);
}

struct LimitCase {
    const char* name;
    const char* box;
    int limit;
    friend void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }
};

class LengthLimits : public MainWindow, public testing::WithParamInterface<LimitCase> {};

TEST_P(LengthLimits, RefuseTypingPastTheLimitAndCutPastes) {
    SingleLineEdit* limited = box(GetParam().box);
    const int limit = GetParam().limit;
    limited->setFocus();
    // Ten characters too many: the paste must be cut to what fits, not refused as a whole. Typing
    // into the full box afterwards changes nothing.
    QGuiApplication::clipboard()->setText(QString(limit + 10, 'p'));
    limited->paste();
    EXPECT_EQ(limited->text(), QString(limit, 'p'));
    QTest::keyClicks(limited, "xy");
    EXPECT_EQ(limited->text().size(), limit);
}

TEST_P(LengthLimits, NeverKeepHalfACharacter) {
    SingleLineEdit* limited = box(GetParam().box);
    const int limit = GetParam().limit;
    // One character outside the basic plane, which QString stores as two UTF-16 units. The limit
    // counts units, so it can fall between the two halves.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    limited->setFocus();
    limited->setText(QString(limit - 1, 'a'));

    // One unit is free and the paste has four. Cutting by units alone would keep the first half of
    // a surrogate pair, so nothing is taken. For the title that means 68 letters stay 68.
    QGuiApplication::clipboard()->setText(emoji + emoji);
    limited->paste();
    EXPECT_EQ(limited->text(), QString(limit - 1, 'a'));

    QInputMethodEvent typed;
    typed.setCommitString(emoji);
    QApplication::sendEvent(limited, &typed);
    EXPECT_EQ(limited->text(), QString(limit - 1, 'a'));

    // With exactly two units free the same event fits and fills the box to its limit, which shows
    // that the refusals above came from the length and not from the character.
    limited->setText(QString(limit - 2, 'a'));
    QApplication::sendEvent(limited, &typed);
    EXPECT_EQ(limited->text(), QString(limit - 2, 'a') + emoji);
}

TEST_P(LengthLimits, KeepTheUndoHistoryWhenAPasteEndsInHalfACharacter) {
    SingleLineEdit* limited = box(GetParam().box);
    const int limit = GetParam().limit;
    limited->setFocus();
    // Leaves nine units free. Typing "ab" uses two and the paste brings eight, of which "cdefgh"
    // takes six and the emoji would need two where one is left. The title box goes from 60 to 62
    // to 68 of its 69 units.
    limited->setText(QString(limit - 9, 'x'));
    const std::string filled(static_cast<std::size_t>(limit - 9), 'x');
    QTest::keyClicks(limited, "ab");
    QGuiApplication::clipboard()->setText(QString::fromUtf8("cdefgh\xF0\x9F\x98\x80"));
    QTest::keyClick(limited, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(limited->text().toStdString(), filled + "abcdefgh");
    // One unit is left: an emoji typed, as a key's text or from an input method, is refused.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x81");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(limited, &key);
    QInputMethodEvent input;
    input.setCommitString(emoji);
    QApplication::sendEvent(limited, &input);
    EXPECT_EQ(limited->text().toStdString(), filled + "abcdefgh");

    // The first undo takes back the paste in one step and the second takes back the typing.
    // Dropping the half character must therefore neither add a step of its own nor wipe the
    // history, and the refused emoji must not leave a step either.
    QTest::keyClick(limited, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(limited->text().toStdString(), filled + "ab");
    QTest::keyClick(limited, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(limited->text().toStdString(), filled);
    // Redo brings the typing and then the paste back in its shortened form, without the part that
    // was cut off.
    QTest::keyClick(limited, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(limited, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(limited->text().toStdString(), filled + "abcdefgh");
}

INSTANTIATE_TEST_SUITE_P(Boxes, LengthLimits,
                         testing::Values(LimitCase{"Title", "Text3", 69},
                                         LimitCase{"Description", "Text4", 1000}),
                         CaseName());

struct PastedBreakCase {
    const char* name;
    QString pasted;
    QString kept;
    friend void PrintTo(const PastedBreakCase& row, std::ostream* out) { *out << row.name; }
};

class PastedLineBreaks : public MainWindow, public testing::WithParamInterface<PastedBreakCase> {};

// Each box keeps the first line of a paste, and the output keeps its three lines.
TEST_P(PastedLineBreaks, KeepOnlyTheFirstLineInEveryInputBox) {
    for (const char* name : {"Text3", "Text4", "Text2"}) {
        QWidget* box = input(name);
        QTest::mouseClick(box, Qt::LeftButton);
        // The typed brackets mark both ends of the paste: "first\r\nsecond\r\n" must give
        // "<first>" and "\r\nsecond" must give "<>". They also show that the caret stands right
        // behind the kept text, since the closing one is typed after it.
        QTest::keyClicks(box, "<");
        QGuiApplication::clipboard()->setText(GetParam().pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(box, ">");
        EXPECT_EQ(textOf(name).toStdString(), ("<" + GetParam().kept + ">").toStdString()) << name;
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_EQ(output()->lines().lineCount(), 3u);
}

// CR LF, a lone CR and a lone LF end the first line, even at the very start of the paste. The
// Unicode line and paragraph separators do not and stay in the box as text.
INSTANTIATE_TEST_SUITE_P(Cases, PastedLineBreaks,
                         testing::Values(PastedBreakCase{"CrLf", "first\r\nsecond\r\n", "first"},
                                         PastedBreakCase{"LoneCr", "first\rsecond", "first"},
                                         PastedBreakCase{"LoneLf", "first\nsecond", "first"},
                                         PastedBreakCase{"BreakFirst", "\r\nsecond", ""},
                                         PastedBreakCase{"LineSeparatorIsText",
                                                         QString::fromUtf16(u"first\u2028second"),
                                                         QString::fromUtf16(u"first\u2028second")},
                                         PastedBreakCase{"ParagraphSeparatorIsText",
                                                         QString::fromUtf16(u"first\u2029second"),
                                                         QString::fromUtf16(u"first\u2029second")}),
                         CaseName());

// The other ways text comes in from outside: the box's own menu, a drop, an input method.
TEST_F(MainWindow, TheContextMenuADropAndAnInputMethodAlsoKeepTheFirstLine) {
    SingleLineEdit* title = box("Text3");
    QTest::mouseClick(title, Qt::LeftButton);
    QGuiApplication::clipboard()->setText("menu\r\nrest");
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              title->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(title, &menuKey);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // The paste action is found by its object name, which does not depend on the language of the
    // menu as its caption would.
    auto* paste = QApplication::activePopupWidget()->findChild<QAction*>("edit-paste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    QApplication::activePopupWidget()->close();
    EXPECT_EQ(title->text().toStdString(), "menu");

    QMimeData dragged;
    dragged.setText("dropped\nrest");
    // Close to the right edge and so beyond the short text, which makes the drop land behind
    // "menu" rather than inside it.
    const QPoint end(title->width() - 3, title->height() / 2);
    // A drop is preceded by a drag entering the widget, and the same order is kept here. Both
    // events point to the same mime data on the stack, which must outlive them.
    QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(title, &enter);
    QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(title, &drop);
    EXPECT_EQ(title->text().toStdString(), "menudropped");

    // Sets the caret explicitly, so that the committed text goes to the end wherever the drop left
    // the caret.
    title->setCursorPosition(static_cast<int>(title->text().size()));
    QInputMethodEvent input;
    input.setCommitString("typed\rrest");
    QApplication::sendEvent(title, &input);
    EXPECT_EQ(title->text().toStdString(), "menudroppedtyped");
}

// Not all of it may stand in HTML, but the tags hold what the user typed.
TEST_F(MainWindow, InputTheUserCannotSeeIsKeptAndCopiedAsTyped) {
    // Control characters, NUL and right-to-left text, pasted as a user would.
    const QString invisible =
        QString::fromUtf16(u"a\u0000b\u0001\u001b\u200f\u05e9\u05dc\u05d5\u05dd\u202e>", 12);
    for (const char* name : {"Text3", "Text4"}) {
        box(name)->setFocus();
        QGuiApplication::clipboard()->setText(invisible);
        box(name)->paste();
    }
    keywords()->setFocus();
    keywords()->paste();
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);

    const QString kept = keywords()->text();
    EXPECT_EQ(kept, invisible);
    // Of these characters just ">" has an entity, so the expected tags need that one replacement
    // and the others must pass through unchanged.
    const QString escaped = QString(kept).replace(">", "&gt;");
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<meta name=\"title\" content=\"" + box("Text3")->text().replace(">", "&gt;") +
                  "\">\r\n<meta name=\"description\" content=\"" +
                  box("Text4")->text().replace(">", "&gt;") +
                  "\">\r\n<meta name=\"keywords\" content=\"" + escaped + "\">");
    EXPECT_EQ(output()->toPlainText().count('\n'), 2);
}

// Type, paste, undo twice and redo: the caret stays inside the text, so the next key lands at
// its end and no blank comes in that nobody typed (a QLineEdit puts the caret past the end).
TEST_F(MainWindow, UndoAndRedoAfterAPasteLeaveNoBlankInAnyBoxOrInTheTags) {
    for (const char* name : {"Text3", "Text4", "Text2"}) {
        type(name, QStringLiteral("xyab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
        QTest::keyClick(input(name), Qt::Key_V, Qt::ControlModifier);
        // The first undo removes "cd" and the second removes "xyab"; the redo brings "xyab" back.
        // The key that follows must then give "xyabQ", with the caret right behind the restored
        // text.
        QTest::keyClick(input(name), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(input(name), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(input(name), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClicks(input(name), QStringLiteral("Q"));
        EXPECT_EQ(textOf(name), QStringLiteral("xyabQ")) << name;
    }
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("<meta name=\"title\" content=\"xyabQ\">\r\n"
                             "<meta name=\"description\" content=\"xyabQ\">\r\n"
                             "<meta name=\"keywords\" content=\"xyabQ\">"));
}

// As a Windows edit box forgets its undo when its text is set.
TEST_F(MainWindow, GenerateAndClearLeaveNothingToUndoInAnyBox) {
    for (const char* name : {"Text3", "Text4", "Text2"}) type(name, QStringLiteral("typed"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    EXPECT_FALSE(output()->isUndoAvailable()) << "after Generate";
    QTest::mouseClick(output()->viewport(), Qt::LeftButton);
    QTest::keyClick(output(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(output()->toPlainText().startsWith(QStringLiteral("<meta")));
    // An edit by the user gives the output box something to undo. Without it the last check, after
    // Clear, would pass even if Clear kept the history.
    QTest::keyClicks(output(), QStringLiteral("edit"));
    EXPECT_TRUE(output()->isUndoAvailable());

    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    for (const char* name : {"Text3", "Text4", "Text2"}) {
        EXPECT_FALSE(box(name)->isUndoAvailable()) << name;
        QTest::mouseClick(input(name), Qt::LeftButton);
        // The box was typed into at the start, so a history that survived Clear would bring
        // "typed" back here.
        QTest::keyClick(input(name), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(textOf(name), QString()) << name;
    }
    EXPECT_FALSE(output()->isUndoAvailable()) << "after Clear";
}

// Copy leaves the output selected; as in a Windows edit box, the selection shows only while
// the box has the focus.
TEST_F(MainWindow, TheOutputsSelectionAfterCopyIsHiddenUntilTheBoxHasTheFocus) {
    type("Text3", QStringLiteral("Ostwick Pottery"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // The picture to compare with is taken while Command1 has the focus, so it shows the text
    // without a selection and without a caret.
    const QImage unselected = output()->viewport()->grab().toImage();
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    ASSERT_TRUE(output()->hasSelection());
    ASSERT_EQ(focused(), "Command4");
    // Compared pixel by pixel: the selection exists at this point, but while the button has the
    // focus nothing of it may be painted.
    EXPECT_TRUE(output()->viewport()->grab().toImage() == unselected);
    // The focus goes back by keyboard because a click into the text would drop the selection that
    // is being checked.
    QTest::keyClick(button("Command4"), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "Text1");
    EXPECT_TRUE(output()->hasSelection());
    EXPECT_FALSE(output()->viewport()->grab().toImage() == unselected);
}

TEST_F(MainWindow, KeywordsAndOutputBoxesTakeAnyLength) {
    keywords()->setText(QString(100000, 'k'));
    EXPECT_EQ(keywords()->text().size(), 100000);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    // With LF between the lines the fixed part is 101 units, two fewer than the 103 of the copied
    // text with its CR LF pairs.
    EXPECT_EQ(output()->toPlainText().size(), 100000 + 103 - 2);
}

}  // namespace
}  // namespace lurrin
