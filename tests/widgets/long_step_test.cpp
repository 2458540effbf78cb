/*
 * Checks runLongStep() by itself and then behind the main window's buttons: where the work runs,
 * what the user can do meanwhile, and how a result, an exception, a quit or a closing comes out.
 * Most tests hold the work with HeldWork and act from PaintDuringStep, whose callback runs on the
 * UI thread at the first paint during the step and then releases the work. In the window tests
 * LongStepWindow::click() ties these together. A paint has to be asked for each time, or nothing
 * would release the work before its time limit.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <string>

#include "text_edit/core/line_store.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

#include "held_work.h"
#include "main_window/meta_tags.h"
#include "support/case_name.h"
#include "support/widgets/main_window_fixture.h"
#include "window_kit/long_step.h"
#include "window_kit/qt_text.h"

namespace lurrin {
namespace {

using testing_support::HeldWork;
using testing_support::PaintDuringStep;

// The shortest length that goes to a worker.
constexpr std::size_t kLong = kLongStepUnits + 1;

// overrideCursor() is null while no override is set, so that is tested before the shape is read.
bool busyCursorShown() {
    return QGuiApplication::overrideCursor() != nullptr &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

TEST(LongStep, OfFewUnitsRunsOnTheCallingThreadAndShowsNoCursor) {
    HeldWork held;
    // Were the work held, a step taken for a long one would fail here at once.
    held.release();
    QThread* ranOn = nullptr;
    // Starts as the opposite of what is expected, so that the check below also fails if the work
    // never ran.
    bool cursor = true;
    const int result = runLongStep(kLongStepUnits, [&] {
        ranOn = QThread::currentThread();
        cursor = busyCursorShown();
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(ranOn, QThread::currentThread());
    EXPECT_FALSE(cursor);
    EXPECT_EQ(held.arrivals(), 0);
}

TEST(LongStep, WorksOnAWorkerWhileTheWindowPaintsAndGivesItsResultAfter) {
    HeldWork held;
    QWidget window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool cursorWhilePainting = false;
    const PaintDuringStep paint(&window, [&] {
        cursorWhilePainting = busyCursorShown();
        held.release();
    });
    QThread* ranOn = nullptr;
    // The work asks for the paint only once it runs, and waits for it: the loop turns while the
    // work does.
    held.release();
    // Two releases are needed here. The one above lets the work past the hold at its start, and
    // the one made by the paint lets it past awaitRelease(2), so the step can end in time only if
    // the window painted while the work was running.
    const std::u16string result = runLongStep(kLong, [&] {
        ranOn = QThread::currentThread();
        // A widget may be touched only on its own thread, so the worker posts the update to the
        // window's thread and does not call it.
        QMetaObject::invokeMethod(
            &window, [&window] { window.update(); }, Qt::QueuedConnection);
        held.awaitRelease(2);
        return std::u16string(u"done");
    });
    EXPECT_EQ(result, u"done");
    EXPECT_EQ(held.arrivals(), 1);
    EXPECT_FALSE(held.cameOnTheUiThread());
    EXPECT_TRUE(paint.painted()) << "the window did not paint while the work was held";
    EXPECT_FALSE(held.heldTooLong());
    // Compares the worker noted inside the lambda with the test's thread. Reading ranOn here needs
    // no lock, as the step has ended by now.
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_TRUE(cursorWhilePainting);
    EXPECT_FALSE(longStepRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// As Exit ends the program, or the session does: every event loop ends at once.
TEST(LongStep, AQuitOfTheProgramDuringTheWorkStillWaitsForItsResult) {
    HeldWork held;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const PaintDuringStep paint(&window, [&held] {
        // Comes before the release, so the quit is certain to fall while the work still waits.
        QCoreApplication::exit(0);
        held.release();
    });
    const std::u16string keywords(kLong, u'k');
    // Set on the worker and read on the test's thread.
    std::atomic<bool> workDone = false;
    held.release();
    const std::u16string result = runLongStep(kLong, [&] {
        QMetaObject::invokeMethod(
            &window, [&window] { window.update(); }, Qt::QueuedConnection);
        held.awaitRelease(2);
        std::u16string composed = composeMetaTags(u"", u"", keywords);
        workDone = true;
        return composed;
    });
    EXPECT_TRUE(workDone) << "the step ended before its work";
    EXPECT_TRUE(paint.painted());
    // With an empty title and description the tags take 103 units of their own, and the keywords
    // hold nothing that needs escaping, so each of them adds one.
    EXPECT_EQ(result.size(), 103 + kLong);
    EXPECT_FALSE(longStepRunning());
    // The quit holds for every loop until the program's own runs again: it runs, to end at once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// A type of its own, so that the catch below takes only the exception the work threw, carried over
// from the worker with its type kept. A plain std::runtime_error would pass it by and fail the
// test.
struct WorkFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(LongStep, AThrowInTheWorkReachesTheCallerAndEndsTheStep) {
    // The return is never reached; it gives the lambda the result type int.
    const auto failing = [] {
        throw WorkFailed("out of room");
        return 0;
    };
    try {
        runLongStep(kLong, failing);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const WorkFailed& failure) {
        EXPECT_STREQ(failure.what(), "out of room");
    }
    EXPECT_FALSE(longStepRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- in the main window ---------------------------------------------------------------------

enum class Step { Generate, Copy };

// Main window with the lookups and the click that the tests below share. Its click() expects the
// step to be long enough for a worker, because only a paint during a running step calls `during`.
class LongStepWindow : public testing_support::MainWindowFixture {
protected:
    LongStepWindow()
        : MainWindowFixture(testing_support::TemporarySettings::RegistryKey::Emptied) {}
    SingleLineEdit* box(const char* name) const { return control<SingleLineEdit>(name); }
    MultiLineEdit* output() const { return control<MultiLineEdit>("Text1"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    // Reads the raw bytes of the text/plain format, so that the tests see the encoded form and its
    // exact length. The clipboard may have no data to give, which counts as no bytes.
    QByteArray clipboardBytes() const {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(QStringLiteral("text/plain")) : QByteArray();
    }
    // Runs `during` on this thread once, at the first paint of the window while the step's work
    // is held, then lets the work go.
    void click(Step step, HeldWork& held, const std::function<void()>& during) {
        // The filter has to be on the window before the click. `during` runs before the release,
        // so whatever it reads first was there while the work was held.
        const PaintDuringStep paint(main, [&] {
            during();
            held.release();
        });
        // The mouse click returns only when the step is over, so the update is queued ahead of it
        // and runs in the loop that turns during the step.
        QTimer::singleShot(0, main, [this] { main->update(); });
        QTest::mouseClick(button(step == Step::Generate ? "Command1" : "Command4"), Qt::LeftButton);
        EXPECT_TRUE(paint.painted()) << "the window did not paint while the work was held";
    }
};

// The composed text as the box holds it, every line break one LF.
std::u16string composedForTheBox(const std::u16string& keywords) {
    return withLineFeeds(composeMetaTags(u"t", u"d", keywords));
}

struct StepCase {
    const char* name;
    Step step;
    friend void PrintTo(const StepCase& row, std::ostream* out) { *out << row.name; }
};

// Runs each test twice, once with Generate as the held step and once with Copy.
class LongStepWhile : public LongStepWindow, public testing::WithParamInterface<StepCase> {};

TEST_P(LongStepWhile, TheWorkRunsTheWindowPaintsAndNothingIsAppliedBeforeItEnds) {
    const Step step = GetParam().step;
    const std::u16string keywords(kLong, u'k');
    box("Text3")->setText("t");
    box("Text4")->setText("d");
    box("Text2")->setText("before");
    // Fills the output from the short keywords first, so that Generate starts with an old output
    // that differs from the new one, and a result applied too early would change its length.
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    box("Text2")->setText(toQString(keywords));
    // Copy needs the long text in the output already. This Generate is a long step as well, so it
    // must run before HeldWork exists: nothing would release it, and it would count as an arrival.
    if (step == Step::Copy) QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const std::size_t outputBefore = output()->lines().length();

    HeldWork held;
    std::size_t outputDuring = 0;
    QByteArray clipboardDuring;
    click(step, held, [&] {
        // Both values are taken before the release below, while the work cannot have ended.
        outputDuring = output()->lines().length();
        clipboardDuring = clipboardBytes();
        // Another step, as a screen reader's press of a button would start it, waits for none.
        held.release();
        button("Command1")->click();
        button("Command4")->click();
        button("Command3")->click();
    });
    // Had one of the three clicks started a long step of its own, there would be a second arrival.
    EXPECT_EQ(held.arrivals(), 1);
    EXPECT_FALSE(held.cameOnTheUiThread());
    EXPECT_FALSE(held.heldTooLong());
    EXPECT_EQ(outputDuring, outputBefore);
    EXPECT_EQ(clipboardDuring, "before");
    EXPECT_EQ(output()->text(), composedForTheBox(keywords));
    if (step == Step::Copy) {
        // The 103 units of the tags, the keywords, and one unit each for the title "t" and the
        // description "d". All of it is ASCII, so the bytes in UTF-8 are as many as the units.
        EXPECT_EQ(clipboardBytes().size(), qsizetype{103 + kLong + 2});
    }
    EXPECT_FALSE(longStepRunning());
}

TEST_P(LongStepWhile, AClosingWaitsForTheStepAndThenCloses) {
    const Step step = GetParam().step;
    const std::u16string keywords(kLong, u'k');
    box("Text2")->setText(toQString(keywords));
    if (step == Step::Copy) QTest::mouseClick(button("Command1"), Qt::LeftButton);

    HeldWork held;
    bool openDuring = false;
    click(step, held, [&] {
        main->close();
        // close() has returned by now, so a window still visible means that the closing was put
        // off, not carried out under the running step.
        openDuring = main->isVisible();
    });
    EXPECT_TRUE(openDuring) << "the window closed while its step's work was held";
    // Delivers the pending deletions, without which the pointer would not be null yet even after a
    // proper closing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull()) << "the window was not closed after the step";
    EXPECT_TRUE(settings.written()) << "the closing did not run its work";
    if (step == Step::Copy) {
        const QByteArray copied = clipboardBytes();
        // No title and no description were set, so nothing comes on top of the 103 units and the
        // keywords. The ending checked next shows that the copy reached its last tag whole.
        EXPECT_EQ(copied.size(), qsizetype{103 + kLong});
        EXPECT_TRUE(copied.endsWith("k\">"));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, LongStepWhile,
                         testing::Values(StepCase{"Generate", Step::Generate},
                                         StepCase{"Copy", Step::Copy}),
                         CaseName());

// What changes a box outside the input that a step holds: text dropped from another program,
// which comes as a message of the window system, and a screen reader's edit.
struct OutsideEditCase {
    const char* name;
    // Puts three characters into the box. A plain function pointer is enough, as the lambdas given
    // for it capture nothing.
    void (*edit)(QWidget* box);
    friend void PrintTo(const OutsideEditCase& row, std::ostream* out) { *out << row.name; }
};

class LongStepOutsideEdit : public LongStepWindow,
                            public testing::WithParamInterface<OutsideEditCase> {};

TEST_P(LongStepOutsideEdit, IsRefusedWhileTheWorkReadsTheBoxAndTakenAfter) {
    const std::u16string keywords(kLong, u'k');
    box("Text3")->setText("t");
    box("Text4")->setText("d");
    SingleLineEdit* keywordsBox = box("Text2");
    keywordsBox->setText(toQString(keywords));

    HeldWork held;
    std::size_t lengthDuring = 0;
    click(Step::Generate, held, [&] {
        GetParam().edit(keywordsBox);
        // The edit is made by direct calls, so it has been taken or refused by the time the length
        // is read.
        lengthDuring = keywordsBox->textView().size();
    });
    EXPECT_EQ(lengthDuring, keywords.size()) << "the box changed while the work read it";
    EXPECT_TRUE(output()->text() == composedForTheBox(keywords));
    // The same edit once more, now with no step running. It has to add its three characters, or
    // the refusal above would prove nothing.
    GetParam().edit(keywordsBox);
    EXPECT_EQ(keywordsBox->textView().size(), keywords.size() + 3)
        << "the edit does nothing outside a step either";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LongStepOutsideEdit,
    testing::Values(
        OutsideEditCase{"Drop",
                        [](QWidget* box) {
                            QMimeData dragged;
                            dragged.setText(QStringLiteral("zzz"));
                            const QPoint at(5, 5);
                            // A drop follows a drag that has entered the widget, so the enter
                            // event goes first. sendEvent() delivers both at once on this thread,
                            // past the queue of the window system.
                            QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
                            QCoreApplication::sendEvent(box, &enter);
                            QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
                            QCoreApplication::sendEvent(box, &drop);
                        }},
        OutsideEditCase{
            "ScreenReader",
            [](QWidget* box) {
                // Goes through the accessibility interface, as a screen reader does, and so sends
                // the box no key or mouse event.
                QAccessible::queryAccessibleInterface(box)->editableTextInterface()->insertText(
                    0, QStringLiteral("zzz"));
            }}),
    CaseName());

// Keywords of `units` units with HTML's specials or a lone surrogate put among them.
struct ResultCase {
    const char* name;
    std::size_t units;
    // Overwrites keywords at the start, the middle and the end of the text.
    std::u16string among;
    friend void PrintTo(const ResultCase& row, std::ostream* out) { *out << row.name; }
};

class LongStepResult : public LongStepWindow, public testing::WithParamInterface<ResultCase> {};

TEST_P(LongStepResult, IsWhatTheStepGivesOverAShortText) {
    const ResultCase& row = GetParam();
    std::u16string keywords(row.units, u'k');
    // Each replacement is as long as what it replaces, so the text keeps its length: with 50 units
    // and the four of &<"> they land at 0, 25 and 46. The last one ends exactly at the end of the
    // text, where a step that works in pieces could lose part of it.
    for (const std::size_t at : {std::size_t{0}, row.units / 2, row.units - row.among.size()}) {
        keywords.replace(at, row.among.size(), row.among);
    }
    const std::u16string title = u"a \"b\" & <c>";
    // An accented letter, two bytes in UTF-8, and a character that takes two UTF-16 units and four
    // bytes, so that units and bytes differ in the copied text.
    const std::u16string description = u"d\u00e9\U0001F600";
    box("Text3")->setText(toQString(title));
    box("Text4")->setText(toQString(description));
    box("Text2")->setText(toQString(keywords));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);

    const std::u16string composed = composeMetaTags(title, description, keywords);
    EXPECT_TRUE(output()->text() == withLineFeeds(composed));
    const QString expected = toQString(composed);
    // A surrogate without its partner has no UTF-8 form, and toUtf8() would put a substitute in
    // its place. That row is therefore compared as UTF-16 text, and the others byte by byte.
    const bool lone = row.among.find(u'\xD800') != std::u16string::npos;
    if (lone) {
        EXPECT_TRUE(QGuiApplication::clipboard()->text() == expected);
    } else {
        EXPECT_TRUE(clipboardBytes() == expected.toUtf8());
    }
}

// The short and the long rows are checked against the same composeMetaTags() result, so working on
// a worker may not change a single unit.
INSTANTIATE_TEST_SUITE_P(Texts, LongStepResult,
                         testing::Values(ResultCase{"Short", 50, u"x"},
                                         ResultCase{"ShortWithEscapes", 50, u"&<\">"},
                                         ResultCase{"Long", kLong, u"x"},
                                         ResultCase{"LongWithEscapes", kLong, u"&<\">\u00e9"},
                                         ResultCase{"LongWithALoneSurrogate", kLong, u"a\xD800z"}),
                         CaseName());

}  // namespace
}  // namespace lurrin
