// Generate and Copy To Clipboard in the real main window, timed from the click until the output
// box has painted; then, over the composed text, scrolling to the end of the long line and typing
// one character into its middle, each until painted. Sizes are keyword lengths in UTF-16 code
// units (characters typed); throughput counts the keywords' bytes, two per code unit. Then the
// whole sequence a user goes through with 10 MiB of keywords, step by step.
//
// Last, the keywords box itself, each operation side by side with a stock QLineEdit that holds
// the same text in a window of its own: paste, typing at the end and in the middle, clicking into
// the box and going to the end and selecting all, and Clear, each until the box has painted; and
// the resident memory over five rounds of paste, Generate, Copy, Clear. The keywords box is
// driven only as any single-line box is, by keys and the mouse, and its text is read through
// QLineEdit or else its "text" property, so that these run whatever widget the box is. The memory
// benchmarks run first, so that what the others leave behind does not count; run them alone with
// --benchmark_filter=Memory for the cleanest figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "bench/keyword_list.h"
#include "bench/system_memory.h"
#include "main_window/frmMain.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "window_kit/qt_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using lurrin::bench::keywordList;
using lurrin::bench::residentMiB;
using lurrin::bench::Specials;

// Counts a box's paint events, so that a run can tell whether its step was painted.
class PaintCounter : public QObject {
public:
    int paints = 0;

    // The widget and everything in it, for a box that paints in a child of its own.
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A single-line box seen only through what every one offers: a widget that takes keys and the
// mouse, and its text, through QLineEdit when it is one and through a "text" property otherwise.
class TextBox {
public:
    explicit TextBox(QWidget* widget = nullptr) : widget_(widget) {}

    QWidget* widget() const { return widget_; }

    bool hasText() const {
        return widget_ && (qobject_cast<QLineEdit*>(widget_) ||
                           widget_->metaObject()->indexOfProperty("text") >= 0);
    }
    QString text() const {
        if (auto* line = qobject_cast<QLineEdit*>(widget_)) return line->text();
        return widget_->property("text").toString();
    }
    void setText(const QString& text) const {
        if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
            line->setText(text);
        } else {
            widget_->setProperty("text", text);
        }
    }
    // How many units are selected, when the box says; -1 when it does not.
    qsizetype selectedLength() const {
        const QVariant selected = widget_->property("selectedText");
        return selected.isValid() ? selected.toString().size() : -1;
    }
    // Where keys go: whatever has the focus inside the box, else the box.
    QWidget* keys() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == widget_ || widget_->isAncestorOf(focus)) ? focus : widget_;
    }
    bool focused() const { return keys() == QApplication::focusWidget(); }
    // A click at `at`, to what lies there: the box or a child that fills it.
    void click(QPoint at) const {
        QWidget* target = widget_->childAt(at);
        if (!target) target = widget_;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget_, at));
    }

private:
    QWidget* widget_ = nullptr;
};

struct MainWindow {
    lurrin::frmMain* window = nullptr;
    TextBox keywords;
    lurrin::MultiLineEdit* output = nullptr;
    QPushButton* generate = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* copy = nullptr;
    PaintCounter counter;
};

MainWindow* gMain = nullptr;

// Leaves nothing pending, so that no earlier work is paid inside the timed part.
void settle(QWidget* window) {
    QApplication::processEvents();
    window->repaint();
}

void settle(MainWindow& ui) {
    settle(ui.window);
}

// Keys and the focus go only to the active window; the main window and the stock box's take
// turns.
void activate(QWidget* window) {
    if (QApplication::activeWindow() == window) return;
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
}

// First runs what the click left posted (show, scroll bar and update requests), as the event
// loop would. If that did not paint the output box, repaint() does it now: it goes through the
// window's repaint manager, which lays out and draws every dirty part of the window in one
// pass, exactly as a real frame would. grab() would draw a second, off-screen copy instead.
void finishPainting(MainWindow& ui, int paintsBefore) {
    QApplication::processEvents();
    if (ui.counter.paints == paintsBefore) ui.output->viewport()->repaint();
}

struct ClickTimes {
    double handler = 0;  // until the click returns: the button's own work
    double total = 0;    // until the output box has painted
};

ClickTimes timeClick(MainWindow& ui, QPushButton* button) {
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(button, Qt::LeftButton);
    const Clock::time_point clicked = Clock::now();
    const int paintsBefore = ui.counter.paints;
    finishPainting(ui, paintsBefore);
    const Clock::time_point painted = Clock::now();
    return {std::chrono::duration<double>(clicked - start).count(),
            std::chrono::duration<double>(painted - start).count()};
}

// A cleared window with the keywords pasted into their box, as a user puts them there: the
// box focused first, then Ctrl+V, so the caret ends at the end and the box has painted with
// the focus before the click.
void typeKeywords(MainWindow& ui, const QString& keywords) {
    activate(ui.window);
    QTest::mouseClick(ui.clear, Qt::LeftButton);
    ui.keywords.widget()->setFocus();
    settle(ui);
    QGuiApplication::clipboard()->setText(keywords);
    QTest::keyClick(ui.keywords.keys(), Qt::Key_V, Qt::ControlModifier);
    settle(ui);
}

void report(benchmark::State& state, std::size_t units, double handlerSeconds) {
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(units * sizeof(char16_t)));
    state.counters["handler_s"] =
        benchmark::Counter(handlerSeconds, benchmark::Counter::kAvgIterations);
}

void generate(benchmark::State& state, bool keywordsFocused) {
    MainWindow& ui = *gMain;
    const auto units = static_cast<std::size_t>(state.range(0));
    const QString keywords = lurrin::toQString(keywordList(units, Specials::Some));
    double handlerSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeKeywords(ui, keywords);
        if (ui.keywords.text() != keywords || !ui.keywords.focused()) {
            state.SkipWithError("the keywords were not pasted into the focused box");
            break;
        }
        if (!keywordsFocused) {
            ui.generate->setFocus();
            settle(ui);
        }
        state.ResumeTiming();

        const int paintsBefore = ui.counter.paints;
        const ClickTimes times = timeClick(ui, ui.generate);
        state.SetIterationTime(times.total);
        handlerSeconds += times.handler;
        if (ui.counter.paints == paintsBefore) {
            state.SkipWithError("the output box was not painted");
            break;
        }
    }
    if (ui.output->toPlainText().size() <= keywords.size()) {
        state.SkipWithError("Generate did not fill the output box");
    }
    report(state, units, handlerSeconds);
}

void BM_Generate(benchmark::State& state) {
    generate(state, true);
}

// The same click with the focus already off the keywords box: the QLineEdit that holds the
// keywords then pays for its own focus change before the clock starts, and what is left is the
// composing and the output box.
void BM_GenerateFromButtonFocus(benchmark::State& state) {
    generate(state, false);
}

void BM_CopyToClipboard(benchmark::State& state) {
    MainWindow& ui = *gMain;
    const auto units = static_cast<std::size_t>(state.range(0));
    const QString keywords = lurrin::toQString(keywordList(units, Specials::Some));
    typeKeywords(ui, keywords);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    settle(ui);
    double handlerSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Unselected again, so that Copy's select-all has its highlight to paint every time.
        ui.output->setPosition(0);
        QGuiApplication::clipboard()->clear();
        settle(ui);
        state.ResumeTiming();

        const int paintsBefore = ui.counter.paints;
        const ClickTimes times = timeClick(ui, ui.copy);
        state.SetIterationTime(times.total);
        handlerSeconds += times.handler;
        if (ui.counter.paints == paintsBefore) {
            state.SkipWithError("the output box was not painted");
            break;
        }
    }
    if (QGuiApplication::clipboard()->text().size() <= keywords.size()) {
        state.SkipWithError("Copy did not fill the clipboard");
    }
    report(state, units, handlerSeconds);
}

// The composed text in the output box, the focus there and the view at the start.
void generated(MainWindow& ui, const QString& keywords) {
    typeKeywords(ui, keywords);
    QTest::mouseClick(ui.generate, Qt::LeftButton);
    ui.output->setFocus();
    settle(ui);
}

// From dragging the horizontal scroll bar to its end until the box has painted there.
void BM_ScrollToEnd(benchmark::State& state) {
    MainWindow& ui = *gMain;
    const QString keywords =
        lurrin::toQString(keywordList(static_cast<std::size_t>(state.range(0)), Specials::Some));
    generated(ui, keywords);
    QScrollBar* bar = ui.output->horizontalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        settle(ui);
        state.ResumeTiming();

        const int paintsBefore = ui.counter.paints;
        const Clock::time_point start = Clock::now();
        bar->setValue(bar->maximum());
        finishPainting(ui, paintsBefore);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (ui.counter.paints == paintsBefore) {
            state.SkipWithError("the output box was not painted");
            break;
        }
    }
    if (bar->maximum() < keywords.size()) state.SkipWithError("the box is not that wide");
}

// One key typed into the middle of the long line, until the box has painted it.
void BM_TypeCharacter(benchmark::State& state) {
    MainWindow& ui = *gMain;
    const QString keywords =
        lurrin::toQString(keywordList(static_cast<std::size_t>(state.range(0)), Specials::Some));
    generated(ui, keywords);
    const int middle = static_cast<int>(ui.output->toPlainText().size() - keywords.size() / 2);
    ui.output->setPosition(middle);
    settle(ui);
    int typed = 0;
    for (auto _ : state) {
        const int paintsBefore = ui.counter.paints;
        const Clock::time_point start = Clock::now();
        QTest::keyClick(ui.output, Qt::Key_X);
        finishPainting(ui, paintsBefore);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++typed;
        if (ui.counter.paints == paintsBefore) {
            state.SkipWithError("the output box was not painted");
            break;
        }
    }
    if (ui.output->toPlainText().size() < keywords.size() + typed) {
        state.SkipWithError("the keys did not reach the output box");
    }
}

// Runs `step`, then whatever it left posted, then paints the window; returns the seconds taken.
template <class Step>
double timeStep(MainWindow& ui, Step step) {
    const Clock::time_point start = Clock::now();
    step();
    QApplication::processEvents();
    ui.window->repaint();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a user does with a huge keyword list, step by step, each until the window has painted:
// paste it, Generate, switch to another window and back (to paste the tags there), Copy, Clear
// and Generate again. The iteration time is the whole sequence; the counters are its steps.
void BM_LargeKeywordsSequence(benchmark::State& state) {
    MainWindow& ui = *gMain;
    const auto units = static_cast<std::size_t>(state.range(0));
    const QString keywords = lurrin::toQString(keywordList(units, Specials::Some));
    QWidget browser;
    browser.setGeometry(900, 0, 100, 100);
    browser.show();
    double paste = 0, generate = 0, away = 0, back = 0, copy = 0, clear = 0, again = 0;
    activate(ui.window);
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(ui.clear, Qt::LeftButton);
        ui.keywords.widget()->setFocus();
        QGuiApplication::clipboard()->setText(keywords);
        settle(ui);
        state.ResumeTiming();

        const double pasted = timeStep(
            ui, [&] { QTest::keyClick(ui.keywords.keys(), Qt::Key_V, Qt::ControlModifier); });
        const double generated =
            timeStep(ui, [&] { QTest::mouseClick(ui.generate, Qt::LeftButton); });
        const double left = timeStep(ui, [&] { browser.activateWindow(); });
        const bool switched = browser.isActiveWindow();
        const double returned = timeStep(ui, [&] { ui.window->activateWindow(); });
        const double copied = timeStep(ui, [&] { QTest::mouseClick(ui.copy, Qt::LeftButton); });
        const bool onClipboard = QGuiApplication::clipboard()->text().size() > keywords.size();
        const double cleared = timeStep(ui, [&] { QTest::mouseClick(ui.clear, Qt::LeftButton); });
        const double generatedAgain =
            timeStep(ui, [&] { QTest::mouseClick(ui.generate, Qt::LeftButton); });
        state.SetIterationTime(pasted + generated + left + returned + copied + cleared +
                               generatedAgain);
        paste += pasted;
        generate += generated;
        away += left;
        back += returned;
        copy += copied;
        clear += cleared;
        again += generatedAgain;
        if (ui.keywords.text().size() != 0 || !switched || !ui.window->isActiveWindow()) {
            state.SkipWithError("the boxes were not cleared, or a window switch did not happen");
            break;
        }
        if (!onClipboard) {
            state.SkipWithError("Copy did not put the whole composed text on the clipboard");
            break;
        }
    }
    const auto perIteration = [](double seconds) {
        return benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    };
    state.counters["paste_s"] = perIteration(paste);
    state.counters["generate_s"] = perIteration(generate);
    state.counters["switch_away_s"] = perIteration(away);
    state.counters["switch_back_s"] = perIteration(back);
    state.counters["copy_s"] = perIteration(copy);
    state.counters["clear_s"] = perIteration(clear);
    state.counters["generate_again_s"] = perIteration(again);
}

// --- the keywords box against a stock QLineEdit ------------------------------------------------

enum class Which { KeywordsBox, StockBox };

// One of the two boxes, with what its benchmarks need around it.
struct BoxUnderTest {
    QWidget* window = nullptr;
    TextBox box;
    QPushButton* clear = nullptr;  // empties the box
    QWidget* elsewhere = nullptr;  // takes the focus off the box
    PaintCounter painted;
};

BoxUnderTest* gBoxes[2] = {nullptr, nullptr};

BoxUnderTest& boxUnderTest(Which which) {
    BoxUnderTest& under = *gBoxes[which == Which::KeywordsBox ? 0 : 1];
    activate(under.window);
    return under;
}

// A stock QLineEdit with the keywords box's font, size and alignment, in a window of its own with
// a Clear button.
struct StockWindow {
    QWidget window;
    QLineEdit* box = nullptr;
    QPushButton* clear = nullptr;

    explicit StockWindow(const QWidget& like) {
        window.setObjectName("stockWindow");
        box = new QLineEdit(&window);
        box->setFont(like.font());
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        box->setGeometry(like.geometry());
        clear = new QPushButton(QStringLiteral("&Clear"), &window);
        clear->setGeometry(like.x(), like.geometry().bottom() + 10, 100, 30);
        QObject::connect(clear, &QPushButton::clicked, box, &QLineEdit::clear);
        window.resize(like.geometry().right() + 20, like.geometry().bottom() + 60);
    }
};

// Runs `step`, then what it left posted, as the event loop would; if that did not paint the
// box, repaint() does it now. Returns the seconds taken, or -1 when the box was not painted.
template <class Step>
double untilBoxPainted(BoxUnderTest& under, Step step) {
    const int before = under.painted.paints;
    const Clock::time_point start = Clock::now();
    step();
    QApplication::processEvents();
    if (under.painted.paints == before) under.box.widget()->repaint();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return under.painted.paints == before ? -1 : seconds;
}

void paste(const BoxUnderTest& under, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(under.box.keys(), Qt::Key_V, Qt::ControlModifier);
}

enum class Caret { AtEnd, InMiddle };

// The box focused and holding `text`, put there as a user would: pasted. For the middle, the
// second half is pasted first, then Home, then the first half, which leaves the caret between.
bool putText(BoxUnderTest& under, const QString& text, Caret caret) {
    under.box.setText({});
    under.box.widget()->setFocus();
    if (caret == Caret::AtEnd) {
        paste(under, text);
    } else {
        const qsizetype half = text.size() / 2;
        paste(under, text.mid(half));
        QTest::keyClick(under.box.keys(), Qt::Key_Home);
        paste(under, text.left(half));
    }
    settle(under.window);
    return under.box.text() == text && under.box.focused();
}

QString keywordsOf(benchmark::State& state) {
    return lurrin::toQString(keywordList(static_cast<std::size_t>(state.range(0)), Specials::Some));
}

void BM_BoxPaste(benchmark::State& state, Which which) {
    BoxUnderTest& under = boxUnderTest(which);
    const QString text = keywordsOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        under.box.setText({});
        under.box.widget()->setFocus();
        QGuiApplication::clipboard()->setText(text);
        settle(under.window);
        state.ResumeTiming();

        const double seconds = untilBoxPainted(
            under, [&] { QTest::keyClick(under.box.keys(), Qt::Key_V, Qt::ControlModifier); });
        if (seconds < 0) {
            state.SkipWithError("the box was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    if (under.box.text() != text) state.SkipWithError("the paste did not arrive whole");
}

void BM_BoxType(benchmark::State& state, Which which, Caret caret) {
    BoxUnderTest& under = boxUnderTest(which);
    const QString text = keywordsOf(state);
    if (!putText(under, text, caret)) {
        state.SkipWithError("the text was not put into the focused box");
        return;
    }
    qsizetype typed = 0;
    for (auto _ : state) {
        const double seconds =
            untilBoxPainted(under, [&] { QTest::keyClick(under.box.keys(), Qt::Key_X); });
        ++typed;
        if (seconds < 0) {
            state.SkipWithError("the box was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    const qsizetype at = caret == Caret::AtEnd ? text.size() : text.size() / 2;
    QString expected = text;
    expected.insert(at, QString(typed, QLatin1Char('x')));
    if (under.box.text() != expected) state.SkipWithError("the keys did not land at the caret");
}

// From the focus elsewhere: a click into the box, End, Ctrl+A, each until painted. The counters
// are the three steps.
void BM_BoxClickEndSelectAll(benchmark::State& state, Which which) {
    BoxUnderTest& under = boxUnderTest(which);
    const QString text = keywordsOf(state);
    if (!putText(under, text, Caret::AtEnd)) {
        state.SkipWithError("the text was not put into the focused box");
        return;
    }
    const QPoint inside(4, under.box.widget()->height() / 2);
    double click = 0, end = 0, selectAll = 0;
    for (auto _ : state) {
        state.PauseTiming();
        under.elsewhere->setFocus();
        settle(under.window);
        state.ResumeTiming();

        const double clicked = untilBoxPainted(under, [&] { under.box.click(inside); });
        const bool focused = under.box.focused();
        const double ended =
            untilBoxPainted(under, [&] { QTest::keyClick(under.box.keys(), Qt::Key_End); });
        const double selected = untilBoxPainted(
            under, [&] { QTest::keyClick(under.box.keys(), Qt::Key_A, Qt::ControlModifier); });
        if (clicked < 0 || ended < 0 || selected < 0) {
            state.SkipWithError("the box was not painted after a step");
            break;
        }
        const qsizetype selectedLength = under.box.selectedLength();
        if (!focused || (selectedLength >= 0 && selectedLength != text.size())) {
            state.SkipWithError("the click did not focus the box, or Ctrl+A did not select all");
            break;
        }
        state.SetIterationTime(clicked + ended + selected);
        click += clicked;
        end += ended;
        selectAll += selected;
    }
    const auto perIteration = [](double seconds) {
        return benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    };
    state.counters["click_s"] = perIteration(click);
    state.counters["end_s"] = perIteration(end);
    state.counters["select_all_s"] = perIteration(selectAll);
}

void BM_BoxClear(benchmark::State& state, Which which) {
    BoxUnderTest& under = boxUnderTest(which);
    const QString text = keywordsOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        const bool put = putText(under, text, Caret::AtEnd);
        state.ResumeTiming();
        if (!put) {
            state.SkipWithError("the text was not put into the focused box");
            break;
        }

        const double seconds =
            untilBoxPainted(under, [&] { QTest::mouseClick(under.clear, Qt::LeftButton); });
        if (seconds < 0) {
            state.SkipWithError("the box was not painted");
            break;
        }
        if (!under.box.text().isEmpty()) {
            state.SkipWithError("Clear left text in the box");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Five rounds of what a user does with the text, and the resident memory after each. In the main
// window a round is paste, Generate, Copy To Clipboard, Clear; beside the stock box, which has
// no Generate, paste, Ctrl+A, Ctrl+C, Clear.
void BM_BoxMemoryRounds(benchmark::State& state, Which which) {
    BoxUnderTest& under = boxUnderTest(which);
    const QString text = keywordsOf(state);
    constexpr int kRounds = 5;
    double resident[kRounds + 1] = {};
    bool copied = true;
    for (auto _ : state) {
        settle(under.window);
        resident[0] = residentMiB();
        const Clock::time_point start = Clock::now();
        for (int round = 1; round <= kRounds; ++round) {
            under.box.widget()->setFocus();
            paste(under, text);
            settle(under.window);
            if (which == Which::KeywordsBox) {
                QTest::mouseClick(gMain->generate, Qt::LeftButton);
                settle(under.window);
                QTest::mouseClick(gMain->copy, Qt::LeftButton);
            } else {
                QTest::keyClick(under.box.keys(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(under.box.keys(), Qt::Key_C, Qt::ControlModifier);
            }
            settle(under.window);
            copied = copied && QGuiApplication::clipboard()->text().size() >= text.size();
            QTest::mouseClick(under.clear, Qt::LeftButton);
            settle(under.window);
            resident[round] = residentMiB();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (!copied || !under.box.text().isEmpty()) {
        state.SkipWithError("a round did not copy the text, or Clear left some");
    }
    state.counters["rss_before_MiB"] = resident[0];
    state.counters["rss_round1_MiB"] = resident[1];
    state.counters["rss_round5_MiB"] = resident[kRounds];
    state.counters["round5_over_round1"] = resident[kRounds] / resident[1];
}

// Manual time leaves the refilling of the boxes out; Pause/Resume only keeps the library's own
// clock from counting it towards the minimum run time.
void generateSizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

constexpr std::int64_t kMiB = 1 << 20;

// Each box benchmark for the keywords box and then for the stock QLineEdit, at 1 MiB and 10 MiB,
// with `iterations` runs at each size.
template <class... Extra>
void registerForBoth(const char* name, void (*function)(benchmark::State&, Which, Extra...),
                     std::int64_t iterations1MiB, std::int64_t iterations10MiB, const char* variant,
                     Extra... extra) {
    for (const auto& [which, boxName] : {std::pair{Which::KeywordsBox, "keywords_box"},
                                         std::pair{Which::StockBox, "stock_line_edit"}}) {
        const std::string fullName = std::string(name) + "/" + boxName + variant;
        for (const auto& [units, iterations] :
             {std::pair{kMiB, iterations1MiB}, std::pair{10 * kMiB, iterations10MiB}}) {
            benchmark::RegisterBenchmark(fullName.c_str(), function, which, extra...)
                ->Apply(generateSizes)
                ->Arg(units)
                ->Iterations(iterations);
        }
    }
}

// In the order they run: the memory first, so that nothing left by the others counts.
void registerBenchmarks() {
    registerForBoth("BM_BoxMemoryRounds", BM_BoxMemoryRounds, 1, 1, "");

    const auto main = [](const char* name, void (*function)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name, function)->Apply(generateSizes);
    };
    main("BM_Generate", BM_Generate)->Arg(10 << 10)->MinTime(1.0);
    main("BM_Generate", BM_Generate)->Arg(kMiB)->Iterations(5);
    main("BM_Generate", BM_Generate)->Arg(10 * kMiB)->Iterations(3);
    main("BM_GenerateFromButtonFocus", BM_GenerateFromButtonFocus)->Arg(kMiB)->Iterations(5);
    main("BM_GenerateFromButtonFocus", BM_GenerateFromButtonFocus)->Arg(10 * kMiB)->Iterations(3);
    main("BM_CopyToClipboard", BM_CopyToClipboard)->Arg(10 * kMiB)->Iterations(3);
    main("BM_ScrollToEnd", BM_ScrollToEnd)->Arg(kMiB)->Iterations(5);
    main("BM_ScrollToEnd", BM_ScrollToEnd)->Arg(10 * kMiB)->Iterations(5);
    main("BM_TypeCharacter", BM_TypeCharacter)->Arg(kMiB)->Iterations(20);
    main("BM_TypeCharacter", BM_TypeCharacter)->Arg(10 * kMiB)->Iterations(20);
    main("BM_LargeKeywordsSequence", BM_LargeKeywordsSequence)->Arg(10 * kMiB)->Iterations(3);

    registerForBoth("BM_BoxPaste", BM_BoxPaste, 5, 3, "");
    registerForBoth("BM_BoxType", BM_BoxType, 10, 5, "/at_end", Caret::AtEnd);
    registerForBoth("BM_BoxType", BM_BoxType, 10, 5, "/in_middle", Caret::InMiddle);
    registerForBoth("BM_BoxClickEndSelectAll", BM_BoxClickEndSelectAll, 5, 3, "");
    registerForBoth("BM_BoxClear", BM_BoxClear, 5, 3, "");
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The window saves its position when it closes; never into the user's own settings.
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.path()));

    MainWindow ui;
    ui.window = new lurrin::frmMain;
    ui.keywords = TextBox(ui.window->findChild<QWidget*>("Text2"));
    ui.output = ui.window->findChild<lurrin::MultiLineEdit*>("Text1");
    ui.generate = ui.window->findChild<QPushButton*>("Command1");
    ui.clear = ui.window->findChild<QPushButton*>("Command3");
    ui.copy = ui.window->findChild<QPushButton*>("Command4");
    if (!ui.keywords.hasText() || !ui.output || !ui.generate || !ui.clear || !ui.copy) {
        std::fprintf(stderr, "generate_bench: the main window lacks a box or button\n");
        return 1;
    }
    ui.output->viewport()->installEventFilter(&ui.counter);

    ui.window->show();
    if (!QTest::qWaitForWindowExposed(ui.window)) {
        std::fprintf(stderr, "generate_bench: the main window was never exposed\n");
        return 1;
    }
    StockWindow stock(*ui.keywords.widget());
    stock.window.move(ui.window->frameGeometry().right() + 10, 0);
    stock.window.show();
    if (!QTest::qWaitForWindowExposed(&stock.window)) {
        std::fprintf(stderr, "generate_bench: the stock box's window was never exposed\n");
        return 1;
    }

    BoxUnderTest keywordsBox;
    keywordsBox.window = ui.window;
    keywordsBox.box = ui.keywords;
    keywordsBox.clear = ui.clear;
    keywordsBox.elsewhere = ui.generate;
    keywordsBox.painted.watch(ui.keywords.widget());
    BoxUnderTest stockBox;
    stockBox.window = &stock.window;
    stockBox.box = TextBox(stock.box);
    stockBox.clear = stock.clear;
    stockBox.elsewhere = stock.clear;
    stockBox.painted.watch(stock.box);
    gBoxes[0] = &keywordsBox;
    gBoxes[1] = &stockBox;

    // Focus follows only in an active window; the figures stand without it.
    activate(ui.window);
    gMain = &ui;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gMain = nullptr;
    gBoxes[0] = gBoxes[1] = nullptr;
    ui.output->viewport()->removeEventFilter(&ui.counter);
    delete ui.window;
    return 0;
}
