// Generate and Copy To Clipboard in the real main window, timed from the click until the output
// box has painted; then, over the composed text, scrolling to the end of the long line and typing
// one character into its middle, each until painted. Sizes are keyword lengths in UTF-16 code
// units (characters typed); throughput counts the keywords' bytes, two per code unit. Last, the
// whole sequence a user goes through with 10 MiB of keywords, step by step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "bench/keyword_list.h"
#include "main_window/frmMain.h"
#include "text_edit/widgets/multi_line_edit.h"
#include "text_edit/widgets/single_line_edit.h"
#include "window_kit/qt_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using lurrin::bench::keywordList;
using lurrin::bench::Specials;

// Counts the output box's paint events, so that a run can tell whether its click was painted.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct MainWindow {
    lurrin::frmMain* window = nullptr;
    lurrin::SingleLineEdit* keywords = nullptr;
    lurrin::MultiLineEdit* output = nullptr;
    QPushButton* generate = nullptr;
    QPushButton* clear = nullptr;
    QPushButton* copy = nullptr;
    PaintCounter counter;
};

MainWindow* gMain = nullptr;

// Leaves nothing pending, so that no earlier work is paid inside the timed part.
void settle(MainWindow& ui) {
    QApplication::processEvents();
    ui.window->repaint();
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
    QTest::mouseClick(ui.clear, Qt::LeftButton);
    ui.keywords->setFocus();
    settle(ui);
    QGuiApplication::clipboard()->setText(keywords);
    QTest::keyClick(ui.keywords, Qt::Key_V, Qt::ControlModifier);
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
        if (ui.keywords->text() != keywords || !ui.keywords->hasFocus()) {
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
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(ui.clear, Qt::LeftButton);
        ui.keywords->setFocus();
        QGuiApplication::clipboard()->setText(keywords);
        settle(ui);
        state.ResumeTiming();

        const double pasted =
            timeStep(ui, [&] { QTest::keyClick(ui.keywords, Qt::Key_V, Qt::ControlModifier); });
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
        if (ui.keywords->text().size() != 0 || !switched || !ui.window->isActiveWindow()) {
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

// Manual time leaves the refilling of the boxes out; Pause/Resume only keeps the library's own
// clock from counting it towards the minimum run time.
void generateSizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(10 << 10)->MinTime(1.0);
BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(1 << 20)->Iterations(5);
BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);
BENCHMARK(BM_GenerateFromButtonFocus)->Apply(generateSizes)->Arg(1 << 20)->Iterations(5);
BENCHMARK(BM_GenerateFromButtonFocus)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);
BENCHMARK(BM_CopyToClipboard)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);
BENCHMARK(BM_ScrollToEnd)->Apply(generateSizes)->Arg(1 << 20)->Iterations(5);
BENCHMARK(BM_ScrollToEnd)->Apply(generateSizes)->Arg(10 << 20)->Iterations(5);
BENCHMARK(BM_TypeCharacter)->Apply(generateSizes)->Arg(1 << 20)->Iterations(20);
BENCHMARK(BM_TypeCharacter)->Apply(generateSizes)->Arg(10 << 20)->Iterations(20);
BENCHMARK(BM_LargeKeywordsSequence)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The window saves its position when it closes; never into the user's own settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    MainWindow ui;
    ui.window = new lurrin::frmMain;
    ui.keywords = ui.window->findChild<lurrin::SingleLineEdit*>("Text2");
    ui.output = ui.window->findChild<lurrin::MultiLineEdit*>("Text1");
    ui.generate = ui.window->findChild<QPushButton*>("Command1");
    ui.clear = ui.window->findChild<QPushButton*>("Command3");
    ui.copy = ui.window->findChild<QPushButton*>("Command4");
    if (!ui.keywords || !ui.output || !ui.generate || !ui.clear || !ui.copy) {
        std::fprintf(stderr, "generate_bench: the main window lacks a box or button\n");
        return 1;
    }
    ui.output->viewport()->installEventFilter(&ui.counter);

    ui.window->show();
    if (!QTest::qWaitForWindowExposed(ui.window)) {
        std::fprintf(stderr, "generate_bench: the main window was never exposed\n");
        return 1;
    }
    ui.window->activateWindow();
    // Focus follows only in an active window; the figures stand without it.
    (void)QTest::qWaitForWindowActive(ui.window);
    gMain = &ui;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gMain = nullptr;
    ui.output->viewport()->removeEventFilter(&ui.counter);
    delete ui.window;
    return 0;
}
