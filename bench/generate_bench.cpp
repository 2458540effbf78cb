// Generate and Copy To Clipboard in the real main window, timed from the click until the output
// box has painted. Sizes are keyword lengths in UTF-16 code units (characters typed);
// throughput counts the keywords' bytes, two per code unit. The stock QPlainTextEdit takes
// seconds over one very long line: these figures are the yardstick for making that faster.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "app/qt_text.h"
#include "bench/keyword_list.h"
#include "main_window/frmMain.h"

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
    QLineEdit* keywords = nullptr;
    QPlainTextEdit* output = nullptr;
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

// A cleared window with the keywords in their box and the focus there, as after typing them.
void typeKeywords(MainWindow& ui, const QString& keywords) {
    QTest::mouseClick(ui.clear, Qt::LeftButton);
    ui.keywords->setText(keywords);
    ui.keywords->setFocus();
    settle(ui);
}

void report(benchmark::State& state, std::size_t units, double handlerSeconds) {
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(units * sizeof(char16_t)));
    state.counters["handler_s"] =
        benchmark::Counter(handlerSeconds, benchmark::Counter::kAvgIterations);
}

void BM_Generate(benchmark::State& state) {
    MainWindow& ui = *gMain;
    const auto units = static_cast<std::size_t>(state.range(0));
    const QString keywords = lurrin::toQString(keywordList(units, Specials::Some));
    double handlerSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typeKeywords(ui, keywords);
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
        ui.output->moveCursor(QTextCursor::Start);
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

// Manual time leaves the refilling of the boxes out; Pause/Resume only keeps the library's own
// clock from counting it towards the minimum run time.
void generateSizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(10 << 10)->MinTime(1.0);
BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(1 << 20)->Iterations(5);
BENCHMARK(BM_Generate)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);
BENCHMARK(BM_CopyToClipboard)->Apply(generateSizes)->Arg(10 << 20)->Iterations(3);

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
    ui.keywords = ui.window->findChild<QLineEdit*>("Text2");
    ui.output = ui.window->findChild<QPlainTextEdit*>("Text1");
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
