#include "text_edit/widgets/single_line_edit.h"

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
#include <QTest>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "main_window/main_window_boxes.h"
#include "text_edit/core/line_metrics.h"
#include "window_kit/qt_text.h"

namespace lurrin {
namespace {

// Keywords as a user pastes them, with the characters that need escaping in the output.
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
static_assert(kLong > static_cast<int>(ShapedLine::kWholeLineLimit));

void saveOnFailure(const QImage& expected, const QImage& actual, const std::string& name) {
    if (expected == actual) return;
    expected.save(QString::fromStdString("/tmp/single-line-" + name + "-stock.png"));
    actual.save(QString::fromStdString("/tmp/single-line-" + name + "-ours.png"));
}

// A stock QLineEdit and ours set up alike as the keywords box in one window, and a button that
// takes the focus from them.
class Boxes : public testing::Test {
protected:
    void SetUp() override {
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

    // Pastes with Ctrl+V into the focused box, as a user does.
    template <class Box>
    static void paste(Box* box, const QString& text) {
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit stock{&window};
    SingleLineEdit ours{&window};
    QPushButton button{QStringLiteral("Generate"), &window};
};

// ---- looks ------------------------------------------------------------------------------------

struct LookRow {
    const char* name;
    QString text;
    int selectionStart;  // -1: the caret alone, at `caret`
    int selectionLength;
    int caret;  // -1: at the end
    friend void PrintTo(const LookRow& row, std::ostream* out) { *out << row.name; }
};

class LooksLikeAQLineEdit : public Boxes, public testing::WithParamInterface<LookRow> {
protected:
    struct Look {
        QImage unfocused;
        QImage focused;
    };
    // The box's looks: unfocused with its text placed (a selection shows even so, as in a
    // QLineEdit), then focused, the caret on as right after the focus came.
    template <class Box>
    Look looksOf(Box* box) {
        const LookRow& row = GetParam();
        button.setFocus();
        box->setText(row.text);
        if (row.selectionStart >= 0) {
            box->setSelection(row.selectionStart, row.selectionLength);
        } else if (row.caret >= 0) {
            box->setCursorPosition(row.caret);
        }
        Look look;
        look.unfocused = box->grab().toImage();
        box->setFocus();
        look.focused = box->grab().toImage();
        return look;
    }
};

TEST_P(LooksLikeAQLineEdit, PixelForPixel) {
    const Look expected = looksOf(&stock);
    const Look actual = looksOf(&ours);
    const std::string name = GetParam().name;
    saveOnFailure(expected.unfocused, actual.unfocused, name + "-unfocused");
    saveOnFailure(expected.focused, actual.focused, name + "-focused");
    EXPECT_TRUE(actual.unfocused == expected.unfocused) << "see /tmp/single-line-" << name;
    EXPECT_TRUE(actual.focused == expected.focused) << "see /tmp/single-line-" << name;
    // The caret and the focus frame show in one and not the other.
    EXPECT_FALSE(expected.focused == expected.unfocused);
}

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
        LookRow{"TabsAndLineBreaksShownAsQLineEditShowsThem",
                QStringLiteral("web\tdesign\nseo\r\nhtml\u2028end"), -1, 0, -1},
        LookRow{"MarksAndSurrogatePairs", QStringLiteral("cafe\u0301, \U0001F600 smile"), 2, 7,
                -1}),
    CaseName());

// ---- a long text --------------------------------------------------------------------------------

// What the box shows of a long text with the caret at its end must be what a stock box shows
// of the text's last stretch: the long text is drawn from slices that start where its chunks
// do, so one of the last chunks' starts gives the very same picture.
class LongText : public Boxes, public testing::WithParamInterface<int> {
protected:
    bool showsItsTail(const QString& text) {
        ours.setFocus();
        const QImage shown = ours.grab().toImage();
        std::vector<std::size_t> starts{0};
        for (std::size_t length : chunkLengths(toU16(text), ChunkRules{})) {
            starts.push_back(starts.back() + length);
        }
        const std::size_t first = starts.size() > 24 ? starts.size() - 24 : 0;
        for (std::size_t i = first; i + 1 < starts.size(); ++i) {
            // A QLineEdit scrolls from where its last paint left it: it starts from an empty
            // box each time, as ours started.
            stock.clear();
            stock.grab();
            stock.setText(text.mid(static_cast<qsizetype>(starts[i])));
            stock.setFocus();
            if (stock.grab().toImage() == shown) return true;
        }
        shown.save(QStringLiteral("/tmp/single-line-long-%1-ours.png").arg(text.size()));
        return false;
    }
};

TEST_P(LongText, AfterAPasteAndAfterTypingShowsTheEndWithTheCaret) {
    QString text = keywords(GetParam());
    paste(&ours, text);
    ASSERT_EQ(ours.cursorPosition(), text.size());
    EXPECT_TRUE(showsItsTail(text)) << "see /tmp/single-line-long-*";
    ours.setFocus();
    QTest::keyClicks(&ours, QStringLiteral("XYZ"));
    text += QStringLiteral("XYZ");
    ASSERT_EQ(ours.text().size(), text.size());
    EXPECT_TRUE(showsItsTail(text)) << "see /tmp/single-line-long-*";
    EXPECT_TRUE(ours.rect().contains(ours.cursorRect().center()));
}

TEST_P(LongText, HomeShowsTheStartAsAStockBoxDoes) {
    const QString text = keywords(GetParam());
    paste(&ours, text);
    ours.grab();
    QTest::keyClick(&ours, Qt::Key_Home);
    const QImage shown = ours.grab().toImage();
    stock.setText(text.left(2000));
    stock.setFocus();
    stock.setCursorPosition(0);
    EXPECT_TRUE(shown == stock.grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongText, testing::Values(1 << 20, 1572864, 10 << 20),
                         [](const testing::TestParamInfo<int>& size) {
                             return std::to_string(size.param) + "Units";
                         });

TEST_F(Boxes, AClickInALongTextLandsWhereTheCaretIsDrawn) {
    paste(&ours, keywords(kLong));
    for (int target : {kLong - 1, kLong - 30, kLong - 57}) {
        ours.setCursorPosition(target);
        ours.grab();
        const QPoint caret = ours.cursorRect().center();
        ours.setCursorPosition(0);
        QTest::mouseClick(&ours, Qt::LeftButton, {}, caret);
        EXPECT_EQ(ours.cursorPosition(), target);
    }
}

}  // namespace
}  // namespace lurrin
