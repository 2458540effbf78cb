#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "main_window/main_window_boxes.h"
#include "text_edit/widgets/input/edit_commands.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

// A paste longer than a slice, with keys pressed while it is copied. The keys come through
// Qt's window-system queue, as a real keyboard's do, which its private interface lets a test
// fill (qt6-base-private-dev).

namespace lurrin {
namespace {

// Counts the paints of one widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

class LongPaste : public testing::Test {
protected:
    void SetUp() override {
        window.resize(600, 120);
        setUpKeywordsBox(&box);
        box.setGeometry(8, 8, 500, 30);
        button.setGeometry(8, 60, 100, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box.setFocus();
    }

    // A key pressed and released, queued as the keyboard queues it.
    void queueKey() {
        QWindow* shown = window.windowHandle();
        using System = QWindowSystemInterface;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            System::handleKeyEvent<System::AsynchronousDelivery>(shown, type, Qt::Key_X,
                                                                 Qt::NoModifier, u"x"_qs);
        }
    }

    QWidget window;
    SingleLineEdit box{&window};
    QPushButton button{u"Generate"_qs, &window};
};

// While it is copied the window goes on painting, and a key the user presses meanwhile waits for
// the paste to be in, then lands after it.
TEST_F(LongPaste, PaintsTheWindowAndHoldsTheKeysUntilItIsIn) {
    const QString text(static_cast<qsizetype>(2 * kPasteSliceUnits + 1000), u'k');
    QGuiApplication::clipboard()->setText(text);
    QApplication::processEvents();
    const Paints paints(&button);
    bool pasting = false;
    bool emptyMeanwhile = false;
    int paintsMeanwhile = 0;
    QTimer::singleShot(0, &box, [&] {
        if (!pasting) return;
        emptyMeanwhile = box.text().isEmpty();
        button.update();
        queueKey();
    });
    pasting = true;
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    pasting = false;
    // No event loop has turned since but the paste's own.
    paintsMeanwhile = paints.count;
    EXPECT_TRUE(emptyMeanwhile) << "the event loop turned while the paste was copied";
    EXPECT_GT(paintsMeanwhile, 0) << "the window painted meanwhile";
    EXPECT_EQ(box.text().size(), text.size()) << "the key waited";
    QTRY_COMPARE(box.text().size(), text.size() + 1);
    EXPECT_TRUE(box.text() == text + u'x');
    EXPECT_EQ(box.cursorPosition(), text.size() + 1);
    ASSERT_TRUE(box.isUndoAvailable());
}

// Of a long paste with a line break the box takes the first line only, copied or not in slices.
TEST_F(LongPaste, TakesTheFirstLineOnly) {
    for (const qsizetype cut : {qsizetype{10}, static_cast<qsizetype>(kPasteSliceUnits) + 5}) {
        box.clear();
        QString text(static_cast<qsizetype>(2 * kPasteSliceUnits + 1000), u'k');
        text[cut] = u'\n';
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text().size(), cut);
        EXPECT_EQ(box.cursorPosition(), cut);
    }
}

}  // namespace
}  // namespace lurrin
