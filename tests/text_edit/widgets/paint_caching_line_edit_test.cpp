#include "text_edit/widgets/paint_caching_line_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include "case_name.h"
#include "main_window/main_window_boxes.h"

namespace lurrin {
namespace {

// The keywords box as the main window sets it up, `top` pixels down.
void setUpLikeTheKeywordsBox(QLineEdit* box, int top) {
    setUpKeywordsBox(box);
    box->move(box->x(), top);
}

// Past PaintCachingLineEdit::kLongText, with the characters that need escaping in the output.
QString keywords(int units) {
    QString text;
    for (int phrase = 0; text.size() < units; ++phrase) {
        text += phrase % 8 == 7 ? QStringLiteral("\"web design\", seo & sem, html, ")
                                : QStringLiteral("web design, seo, html, ");
    }
    text.truncate(units);
    return text;
}
const int kLong = 200000;
static_assert(kLong > PaintCachingLineEdit::kLongText);

// Records the focus events a box receives, as the main window's status bar hint does.
class FocusLog : public QObject {
public:
    std::vector<QEvent::Type> events;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            events.push_back(event->type());
        }
        return false;
    }
};

// The greatest difference of any colour channel between two pictures of one size.
int channelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return most;
}

// Pastes with Ctrl+V into the focused box, as a user does.
void paste(QLineEdit* box, const QString& text) {
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
}

// A stock QLineEdit and a PaintCachingLineEdit set up alike in one window, and a button to click.
class Boxes : public testing::Test {
protected:
    void SetUp() override {
        window.resize(700, 200);
        setUpLikeTheKeywordsBox(&stock, 8);
        setUpLikeTheKeywordsBox(&ours, 70);
        button.setGeometry(600, 8, 65, 41);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit stock{&window};
    PaintCachingLineEdit ours{&window};
    QPushButton button{QStringLiteral("Generate"), &window};
};

TEST_F(Boxes, TypingGoesIntoTheBox) {
    ours.setFocus();
    QSignalSpy edited(&ours, &QLineEdit::textEdited);
    QTest::keyClicks(&ours, QStringLiteral("pottery, mugs"));
    EXPECT_EQ(ours.text(), QStringLiteral("pottery, mugs"));
    EXPECT_EQ(edited.count(), 13);
}

TEST_F(Boxes, APasteIsKeptExactlyWithNoLengthLimit) {
    const QString text = keywords(kLong);
    paste(&ours, text);
    EXPECT_EQ(ours.maxLength(), std::numeric_limits<int>::max());
    EXPECT_EQ(ours.text(), text);
    EXPECT_EQ(ours.cursorPosition(), text.size());
}

TEST_F(Boxes, TypingIntoALongTextKeepsEveryCharacter) {
    const QString text = keywords(kLong);
    paste(&ours, text);
    ours.setCursorPosition(1000);
    QTest::keyClicks(&ours, QStringLiteral("xy"));
    QTest::keyClick(&ours, Qt::Key_Backspace);
    EXPECT_EQ(ours.text(), text.left(1000) + QStringLiteral("x") + text.mid(1000));
    QTest::keyClick(&ours, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ours.text(), text.left(1000) + QStringLiteral("xy") + text.mid(1000));
}

TEST_F(Boxes, ClickingTheButtonMovesTheFocusWithBothFocusEvents) {
    FocusLog log;
    ours.installEventFilter(&log);
    QSignalSpy finished(&ours, &QLineEdit::editingFinished);
    paste(&ours, keywords(kLong));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.hasFocus());
    EXPECT_FALSE(ours.hasFocus());
    EXPECT_EQ(log.events, (std::vector<QEvent::Type>{QEvent::FocusIn, QEvent::FocusOut}));
    EXPECT_EQ(finished.count(), 1);
    ours.removeEventFilter(&log);
}

TEST_F(Boxes, TheFocusLeavingDoesNotDrawTheLongTextAgain) {
    paste(&ours, keywords(kLong));
    ours.repaint();
    const int drawn = ours.fullPaints();
    QTest::mouseClick(&button, Qt::LeftButton);
    ours.repaint();
    EXPECT_EQ(ours.fullPaints(), drawn);
    // A change to what it shows does draw it again.
    ours.setCursorPosition(0);
    ours.repaint();
    EXPECT_EQ(ours.fullPaints(), drawn + 1);
}

// Another window takes the activation, as a switch to the browser does, and gives it back.
class WindowSwitch {
public:
    explicit WindowSwitch(QWidget* window) : window_(window) {
        other_.setGeometry(750, 0, 100, 100);
        other_.show();
    }
    bool away() {
        other_.activateWindow();
        return QTest::qWaitForWindowActive(&other_);
    }
    bool back() {
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_);
    }

private:
    QWidget* window_;
    QWidget other_;
};

TEST_F(Boxes, SwitchingWindowsDoesNotDrawTheLongTextAgain) {
    paste(&ours, keywords(kLong));
    ours.repaint();
    const int drawn = ours.fullPaints();
    WindowSwitch windows(&window);
    ASSERT_TRUE(windows.away());
    ours.repaint();
    ASSERT_TRUE(windows.back());
    ours.repaint();
    EXPECT_EQ(ours.fullPaints(), drawn);
}

TEST_F(Boxes, AnInactiveWindowWithOtherColoursShowsThem) {
    QPalette colours = window.palette();
    colours.setColor(QPalette::Inactive, QPalette::Text, Qt::darkRed);
    colours.setColor(QPalette::Inactive, QPalette::Base, Qt::yellow);
    stock.setPalette(colours);
    ours.setPalette(colours);
    const QString text = keywords(kLong);
    paste(&stock, text);
    paste(&ours, text);
    QTest::mouseClick(&button, Qt::LeftButton);
    ours.repaint();
    WindowSwitch windows(&window);
    ASSERT_TRUE(windows.away());
    const QImage expected = stock.grab().toImage();
    EXPECT_TRUE(ours.grab().toImage() == expected);
    ASSERT_TRUE(windows.back());
    EXPECT_FALSE(ours.grab().toImage() == expected);
}

// A change to what QLineEdit draws, made to a box already showing its long text.
struct ChangeRow {
    const char* name;
    std::function<void(QLineEdit*)> change;
    friend void PrintTo(const ChangeRow& row, std::ostream* out) { *out << row.name; }
};

class ShowsAChange : public Boxes, public testing::WithParamInterface<ChangeRow> {};

// The kept picture must be drawn again for each of these, or the box shows the old pixels.
TEST_P(ShowsAChange, AsAQLineEditShowsIt) {
    const QString text = keywords(kLong);
    paste(&stock, text);
    paste(&ours, text);
    QTest::mouseClick(&button, Qt::LeftButton);
    ours.repaint();
    const QImage before = stock.grab().toImage();
    ASSERT_TRUE(ours.grab().toImage() == before);
    GetParam().change(&stock);
    GetParam().change(&ours);
    const QImage expected = stock.grab().toImage();
    ASSERT_FALSE(expected == before) << "the change shows nothing";
    const QImage actual = ours.grab().toImage();
    if (!(actual == expected)) {
        expected.save(QStringLiteral("/tmp/keywords-%1-stock.png").arg(GetParam().name));
        actual.save(QStringLiteral("/tmp/keywords-%1-ours.png").arg(GetParam().name));
    }
    EXPECT_TRUE(actual == expected) << "see /tmp/keywords-" << GetParam().name << "-*.png";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowsAChange,
    testing::Values(
        ChangeRow{"ResizedLarger",
                  [](QLineEdit* box) { box->resize(box->width() + 120, box->height() + 10); }},
        ChangeRow{"ResizedNarrower",
                  [](QLineEdit* box) { box->resize(box->width() - 200, box->height()); }},
        ChangeRow{"ALargerFont", [](QLineEdit* box) { box->setFont(arial(14)); }},
        ChangeRow{"ABoldFont",
                  [](QLineEdit* box) {
                      QFont bold = box->font();
                      bold.setBold(true);
                      box->setFont(bold);
                  }},
        ChangeRow{"Disabled", [](QLineEdit* box) { box->setEnabled(false); }},
        ChangeRow{"CentredVertically",
                  [](QLineEdit* box) { box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }},
        ChangeRow{"TextMargins", [](QLineEdit* box) { box->setTextMargins(12, 4, 0, 0); }},
        // What an input method composes is drawn in the line, yet is not its text.
        ChangeRow{"APreedit",
                  [](QLineEdit* box) {
                      QInputMethodEvent compose(QStringLiteral("nihao"), {});
                      QApplication::sendEvent(box, &compose);
                  }}),
    CaseName());

// With the caret already at the end, Ctrl+A moves nothing but the selection.
TEST_F(Boxes, SelectingAllOfALongTextShowsTheSelection) {
    const QString text = keywords(kLong);
    const auto selectAll = [&](QLineEdit* box) {
        paste(box, text);
        box->repaint();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), text);
        return box->grab().toImage();
    };
    const QImage expected = selectAll(&stock);
    const QImage actual = selectAll(&ours);
    EXPECT_LE(channelDifference(actual, expected), 2);
}

struct Look {
    QImage focused;
    QImage unfocused;
};

// The box's looks with the caret where `place` puts it: focused (the caret on, as right after
// the focus comes in), then after a click on the button has taken the focus.
template <class Place>
Look looksOf(QLineEdit* box, QPushButton* button, const QString& text, Place place) {
    paste(box, text);
    place(box);
    QApplication::processEvents();
    button->setFocus();
    box->setFocus();
    Look look;
    look.focused = box->grab().toImage();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    look.unfocused = box->grab().toImage();
    return look;
}

TEST_F(Boxes, LooksLikeAQLineEditWithTheCaretAtTheEnd) {
    const QString text = keywords(kLong);
    const auto atEnd = [](QLineEdit*) {};
    const Look expected = looksOf(&stock, &button, text, atEnd);
    const Look actual = looksOf(&ours, &button, text, atEnd);
    // The caret and the focus ring show in one and not the other.
    ASSERT_FALSE(expected.focused == expected.unfocused);
    EXPECT_TRUE(actual.unfocused == expected.unfocused);
    // The focus ring's tint under the clipped edge of the text is worked out again, to a level.
    EXPECT_LE(channelDifference(actual.focused, expected.focused), 2);
}

TEST_F(Boxes, LooksLikeAQLineEditScrolledBackToTheStart) {
    const QString text = keywords(kLong);
    const auto atStart = [](QLineEdit* box) {
        box->repaint();
        box->setCursorPosition(3);
    };
    const Look expected = looksOf(&stock, &button, text, atStart);
    const Look actual = looksOf(&ours, &button, text, atStart);
    EXPECT_TRUE(actual.unfocused == expected.unfocused);
    EXPECT_LE(channelDifference(actual.focused, expected.focused), 2);
}

TEST_F(Boxes, AShortTextIsTheStockQLineEditDrawing) {
    const QString text = QStringLiteral("pottery, mugs, bowls");
    const auto atEnd = [](QLineEdit*) {};
    const Look expected = looksOf(&stock, &button, text, atEnd);
    const Look actual = looksOf(&ours, &button, text, atEnd);
    EXPECT_TRUE(actual.unfocused == expected.unfocused);
    EXPECT_TRUE(actual.focused == expected.focused);
}

}  // namespace
}  // namespace lurrin
