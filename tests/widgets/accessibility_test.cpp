// What a screen reader learns through Qt's accessibility interfaces, offscreen: each window's
// controls with their roles, names and ties to their labels, the text boxes' attribute runs
// and lines, and the output box's events beside a stock QPlainTextEdit's. The same over AT-SPI,
// with the real program, is the end-to-end run accessibility_over_at_spi.

#include <gtest/gtest.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "about/frmAbout.h"
#include "app/frmSplash.h"
#include "info_window/Form1.h"
#include "main_window/frmMain.h"
#include "support/case_name.h"
#include "support/fake_registry.h"
#include "support/fake_services.h"
#include "support/widgets/widget_test_support.h"
#include "text_edit/widgets/accessible/text_box_accessible.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

namespace lurrin {
namespace {

using testing_support::answerModal;
using testing_support::TemporarySettings;

// What one event told a screen reader, with the text as a screen reader's copy of the box holds
// it: an event that changes nothing there is left out, as it tells nothing.
struct Told {
    QString kind;
    int position = 0;
    QString text;
    bool operator==(const Told& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const Told& told) {
    return out << told.kind.toStdString() << "@" << told.position << " \""
               << told.text.toStdString() << "\"";
}

// The events of one object, applied to a copy of its text as a screen reader keeps it.
class Listener {
public:
    static Listener*& current() {
        static Listener* listener = nullptr;
        return listener;
    }

    Listener(QObject* watched, QString text, int caret)
        : watched_(watched), copy_(std::move(text)), caret_(caret) {
        current() = this;
    }
    ~Listener() { current() = nullptr; }

    static void handle(QAccessibleEvent* event) {
        if (current() && event->object() == current()->watched_) current()->take(event);
    }

    std::vector<Told> told;
    const QString& copy() const { return copy_; }

private:
    static QString asLines(QString text) {
        // A QTextDocument ends its paragraphs with U+2029, which screen readers read as a line
        // break.
        return text.replace(QChar(0x2029), QLatin1Char('\n'));
    }
    void removed(int position, qsizetype length) {
        position = std::min(position, static_cast<int>(copy_.size()));
        length = std::min(length, copy_.size() - position);
        if (length <= 0) return;
        told.push_back({QStringLiteral("removed"), position, copy_.mid(position, length)});
        copy_.remove(position, length);
    }
    void inserted(int position, const QString& text) {
        if (text.isEmpty()) return;
        told.push_back({QStringLiteral("inserted"), position, asLines(text)});
        copy_.insert(position, asLines(text));
    }
    void take(QAccessibleEvent* event) {
        switch (event->type()) {
            case QAccessible::TextInserted: {
                auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
                inserted(e->changePosition(), e->textInserted());
                break;
            }
            case QAccessible::TextRemoved: {
                auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
                removed(e->changePosition(), e->textRemoved().size());
                break;
            }
            case QAccessible::TextUpdated: {
                auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
                removed(e->changePosition(), e->textRemoved().size());
                inserted(e->changePosition(), e->textInserted());
                break;
            }
            case QAccessible::TextCaretMoved: {
                // A caret told again where it already is tells nothing.
                const int at = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
                if (at == caret_) break;
                caret_ = at;
                told.push_back({QStringLiteral("caret"), at, {}});
                break;
            }
            case QAccessible::TextSelectionChanged: {
                // Either order of the ends, and no selection told as -1 or as an empty one.
                auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
                const int start = std::min(e->selectionStart(), e->selectionEnd());
                const int end = std::max(e->selectionStart(), e->selectionEnd());
                const QString range = start < 0 || start == end ? QString() : QString::number(end);
                if (range == selection_ && (range.isEmpty() || start == selectionStart_)) break;
                selection_ = range;
                selectionStart_ = range.isEmpty() ? -1 : start;
                told.push_back({QStringLiteral("selection"), selectionStart_, range});
                break;
            }
            default:
                break;
        }
    }

    QObject* watched_;
    QString copy_;
    int caret_;
    QString selection_;
    int selectionStart_ = -1;
};

// Qt sends accessibility events only while a screen reader is taken to be listening.
void listenAsAScreenReader() {
    QPlatformAccessibility* accessibility =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(accessibility, nullptr);
    accessibility->setActive(true);
    QAccessible::installUpdateHandler(&Listener::handle);
    ASSERT_TRUE(QAccessible::isActive());
}

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

std::vector<QAccessibleInterface*> labelsOf(QObject* box) {
    std::vector<QAccessibleInterface*> labels;
    for (const auto& [label, relation] : accessibleOf(box)->relations(QAccessible::Label)) {
        labels.push_back(label);
    }
    return labels;
}

// ---- the boxes' events beside a stock box's ------------------------------------------------

const QString kComposed = QStringLiteral(
    "<meta name=\"title\" content=\"Hi\">\n<meta name=\"description\" content=\"A &amp; B\">\n"
    "<meta name=\"keywords\" content=\"x, y\">");
const QString kKeywords = QStringLiteral("pottery, mugs");

void setText(QWidget* box, const QString& text) {
    if (auto* ours = qobject_cast<MultiLineEdit*>(box)) ours->setPlainText(text);
    if (auto* stock = qobject_cast<QPlainTextEdit*>(box)) stock->setPlainText(text);
    if (auto* ours = qobject_cast<SingleLineEdit*>(box)) ours->setText(text);
    if (auto* stock = qobject_cast<QLineEdit*>(box)) stock->setText(text);
}

QString textOf(QWidget* box) {
    if (auto* ours = qobject_cast<MultiLineEdit*>(box)) return ours->toPlainText();
    if (auto* stock = qobject_cast<QPlainTextEdit*>(box)) return stock->toPlainText();
    if (auto* ours = qobject_cast<SingleLineEdit*>(box)) return ours->text();
    return qobject_cast<QLineEdit*>(box)->text();
}

int caretOf(QWidget* box) {
    return accessibleOf(box)->textInterface()->cursorPosition();
}

void keys(QWidget* box, std::initializer_list<QKeySequence> sequence) {
    for (const QKeySequence& key : sequence) {
        QTest::keyClick(box, key[0].key(), key[0].keyboardModifiers());
    }
}

const QKeySequence kUndo(Qt::ControlModifier | Qt::Key_Z);
const QKeySequence kRedo(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
const QKeySequence kSelectLeft(Qt::ShiftModifier | Qt::Key_Left);

struct EventCase {
    std::string name;
    bool multiLine;
    std::function<void(QWidget*)> act;
    // What ours tells beyond what the stock box tells, and why.
    std::vector<Told> beyondStock = {};
    const char* why = "";
};

void PrintTo(const EventCase& row, std::ostream* out) {
    *out << row.name;
}

class BoxEvents : public testing::TestWithParam<EventCase> {
protected:
    void SetUp() override { listenAsAScreenReader(); }
    void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

    // The box's text first, with the caret at its end.
    std::vector<Told> told(QWidget* box, QString* copy, QString* after) {
        box->show();
        setText(box, GetParam().multiLine ? kComposed : kKeywords);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        Listener listener(box, textOf(box), caretOf(box));
        GetParam().act(box);
        *copy = listener.copy();
        *after = textOf(box);
        return listener.told;
    }
};

// Whether `ours` is `stock` with `extra` put in among it, each list in its order.
bool interleaves(std::span<const Told> ours, std::span<const Told> stock,
                 std::span<const Told> extra) {
    if (ours.empty()) return stock.empty() && extra.empty();
    return (!stock.empty() && ours.front() == stock.front() &&
            interleaves(ours.subspan(1), stock.subspan(1), extra)) ||
           (!extra.empty() && ours.front() == extra.front() &&
            interleaves(ours.subspan(1), stock, extra.subspan(1)));
}

TEST_P(BoxEvents, TellWhatAStockBoxTellsAndKeepAScreenReadersCopyTrue) {
    const EventCase& row = GetParam();
    std::unique_ptr<QWidget> ours;
    std::unique_ptr<QWidget> stock;
    if (row.multiLine) {
        ours = std::make_unique<MultiLineEdit>();
        auto plain = std::make_unique<QPlainTextEdit>();
        // Ours never wraps; a QPlainTextEdit would move Home to where it wrapped.
        plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        stock = std::move(plain);
    } else {
        ours = std::make_unique<SingleLineEdit>();
        stock = std::make_unique<QLineEdit>();
    }
    QString oursCopy, oursAfter, stockCopy, stockAfter;
    const std::vector<Told> fromOurs = told(ours.get(), &oursCopy, &oursAfter);
    const std::vector<Told> fromStock = told(stock.get(), &stockCopy, &stockAfter);
    ASSERT_EQ(oursAfter, stockAfter) << "the two boxes were not given the same action";
    EXPECT_EQ(oursCopy, oursAfter) << "what the events told does not add up to the box's text";
    EXPECT_FALSE(fromOurs.empty());
    EXPECT_TRUE(interleaves(fromOurs, fromStock, row.beyondStock))
        << testing::PrintToString(fromOurs) << " is not " << testing::PrintToString(fromStock)
        << " with " << testing::PrintToString(row.beyondStock) << " among it, " << row.why;
}

const auto kTyping = [](QWidget* box) { QTest::keyClicks(box, QStringLiteral("ab")); };
const auto kBackspace = [](QWidget* box) { keys(box, {QKeySequence(Qt::Key_Backspace)}); };
const auto kDelete = [](QWidget* box) {
    keys(box, {QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Delete)});
};
const auto kPaste = [](QWidget* box) {
    QGuiApplication::clipboard()->setText(QStringLiteral("PQ"));
    keys(box, {QKeySequence(Qt::ControlModifier | Qt::Key_V)});
};
const auto kTypingOverASelection = [](QWidget* box) {
    keys(box, {kSelectLeft, kSelectLeft});
    QTest::keyClicks(box, QStringLiteral("x"));
};
const auto kUndoTyping = [](QWidget* box) {
    QTest::keyClicks(box, QStringLiteral("x"));
    keys(box, {kUndo});
};
const auto kRedoTyping = [](QWidget* box) {
    QTest::keyClicks(box, QStringLiteral("x"));
    keys(box, {kUndo, kRedo});
};
const auto kSelectToTheStart = [](QWidget* box) {
    keys(box, {QKeySequence(Qt::ShiftModifier | Qt::Key_Home)});
};

// A stock QLineEdit tells nothing of the text that its undo and redo change: a screen
// reader's copy of the box would no longer hold what the box does.
const char* const kUndoTold = "a QLineEdit's undo and redo tell no text";
// A QLineEdit tells of a selection alone; ours tells where the caret went too, as a
// QPlainTextEdit does, so that a magnifier or a braille display follows it while selecting.
const char* const kCaretTold = "the caret told while selecting";
const int kKeywordsEnd = static_cast<int>(kKeywords.size());

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxEvents,
    testing::Values(
        EventCase{"OutputGenerateIntoTheEmptyBox", true,
                  [](QWidget* box) {
                      setText(box, QString());
                      setText(box, kComposed);
                  }},
        EventCase{"OutputGenerateAgain", true, [](QWidget* box) { setText(box, kComposed); }},
        EventCase{"OutputClear", true, [](QWidget* box) { setText(box, QString()); }},
        EventCase{"OutputTyping", true, kTyping}, EventCase{"OutputBackspace", true, kBackspace},
        EventCase{"OutputBackspaceOverALineBreak", true,
                  [](QWidget* box) {
                      keys(box, {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_Backspace)});
                  }},
        EventCase{"OutputEnter", true,
                  [](QWidget* box) { keys(box, {QKeySequence(Qt::Key_Return)}); }},
        EventCase{"OutputDelete", true, kDelete}, EventCase{"OutputPaste", true, kPaste},
        EventCase{"OutputTypingOverASelection", true, kTypingOverASelection},
        EventCase{"OutputUndo", true, kUndoTyping}, EventCase{"OutputRedo", true, kRedoTyping},
        EventCase{"OutputSelectToTheStartOfTheLine", true, kSelectToTheStart},
        EventCase{"LineTyping", false, kTyping}, EventCase{"LineBackspace", false, kBackspace},
        EventCase{"LineDelete", false, kDelete}, EventCase{"LinePaste", false, kPaste},
        EventCase{"LineTypingOverASelection",
                  false,
                  kTypingOverASelection,
                  {{QStringLiteral("caret"), kKeywordsEnd - 1, {}},
                   {QStringLiteral("caret"), kKeywordsEnd - 2, {}}},
                  kCaretTold},
        EventCase{"LineUndo",
                  false,
                  kUndoTyping,
                  {{QStringLiteral("removed"), kKeywordsEnd, QStringLiteral("x")}},
                  kUndoTold},
        EventCase{"LineRedo",
                  false,
                  kRedoTyping,
                  {{QStringLiteral("removed"), kKeywordsEnd, QStringLiteral("x")},
                   {QStringLiteral("inserted"), kKeywordsEnd, QStringLiteral("x")}},
                  kUndoTold},
        EventCase{"LineSelectToTheStart",
                  false,
                  kSelectToTheStart,
                  {{QStringLiteral("caret"), 0, {}}},
                  kCaretTold},
        EventCase{"LineSetText", false, [](QWidget* box) { setText(box, QStringLiteral("seo")); }},
        EventCase{"LineClear", false, [](QWidget* box) { setText(box, QString()); }}),
    CaseName());

// ---- reading the boxes' text ------------------------------------------------------------------

// Every character of every box lies in the attribute run given for it, and the runs are those
// of a QPlainTextEdit with the same text: a screen reader that reads a line run by run reads
// it whole.
class AttributeRuns : public testing::TestWithParam<std::string> {};

QWidget* makeBox(const std::string& kind, QWidget* parent) {
    if (kind == "MultiLineEdit") return new MultiLineEdit(parent);
    return new SingleLineEdit(parent);
}

TEST_P(AttributeRuns, CoverEveryCharacterOfTheText) {
    QWidget window;
    QWidget* box = makeBox(GetParam(), &window);
    const bool multiLine = GetParam() == "MultiLineEdit";
    const QString text = multiLine ? kComposed : QStringLiteral("T & \"Q\"");
    if (auto* ours = qobject_cast<MultiLineEdit*>(box)) ours->setPlainText(text);
    if (auto* line = qobject_cast<SingleLineEdit*>(box)) line->setText(text);
    QPlainTextEdit stock(text);

    QAccessibleTextInterface* reader = accessibleOf(box)->textInterface();
    QAccessibleTextInterface* reference = accessibleOf(&stock)->textInterface();
    ASSERT_EQ(reader->characterCount(), text.size());
    for (int offset = 0; offset < text.size(); ++offset) {
        int start = -1, end = -1, stockStart = -1, stockEnd = -1;
        const QString attributes = reader->attributes(offset, &start, &end);
        reference->attributes(offset, &stockStart, &stockEnd);
        EXPECT_LE(start, offset) << "at " << offset;
        EXPECT_GT(end, offset) << "at " << offset << ": the run leaves out its character";
        EXPECT_EQ(std::pair(start, end), std::pair(stockStart, stockEnd)) << "at " << offset;
        EXPECT_TRUE(attributes.contains(QStringLiteral("font-family:")))
            << attributes.toStdString();
    }
    // Reading the line by its runs gives the whole line, the closing '>' or '"' too.
    int start = 0, end = 0;
    reader->attributes(0, &start, &end);
    const qsizetype lineEnd = multiLine ? text.indexOf(QLatin1Char('\n')) : text.size();
    EXPECT_EQ(reader->text(start, end), text.left(lineEnd));
}

INSTANTIATE_TEST_SUITE_P(Boxes, AttributeRuns, testing::Values("MultiLineEdit", "SingleLineEdit"));

// What a screen reader selects, inserts and asks the place of in the title box goes through the
// box, its length limit included.
TEST(TitleBox, SelectsEditsAndPlacesThroughItsInterface) {
    TemporarySettings settings;
    frmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* box = main.findChild<SingleLineEdit*>("Text3");
    box->setText(QStringLiteral("Ostwick Pottery"));
    QAccessibleInterface* accessible = accessibleOf(box);
    QAccessibleTextInterface* reader = accessible->textInterface();
    reader->setSelection(0, 8, 15);
    EXPECT_EQ(box->selectedText(), QStringLiteral("Pottery"));
    int start = 0, end = 0;
    reader->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(8, 15));
    EXPECT_EQ(reader->cursorPosition(), 15);
    reader->setSelection(0, 15, 8);
    EXPECT_EQ(box->cursorPosition(), 8) << "a selection made backwards keeps its caret at 8";
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect letterP = reader->characterRect(8);
    EXPECT_TRUE(boxOnScreen.contains(letterP)) << "the P lies outside its box";
    EXPECT_GT(letterP.x(), reader->characterRect(7).x());
    EXPECT_EQ(reader->offsetAtPoint(letterP.topLeft() + QPoint(1, 1)), 8);
    accessible->editableTextInterface()->insertText(15, QString(100, QLatin1Char('x')));
    EXPECT_EQ(box->text().size(), 69) << "the title's length limit";
}

TEST(OutputBoxLines, TheLineAfterAndBeforeAreTheNeighbouringLines) {
    MultiLineEdit box;
    box.setPlainText(QStringLiteral("first\nsecond\n\nfourth"));
    QAccessibleTextInterface* reader = accessibleOf(&box)->textInterface();
    int start = 0, end = 0;
    EXPECT_EQ(reader->textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("second"));
    EXPECT_EQ(std::pair(start, end), std::pair(6, 12));
    // From the line break at the end of a line, too: it belongs to that line.
    EXPECT_EQ(reader->textAfterOffset(5, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("second"));
    EXPECT_EQ(reader->textAfterOffset(7, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(13, 13)) << "the empty third line";
    EXPECT_EQ(reader->textAfterOffset(13, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("fourth"));
    EXPECT_EQ(reader->textAfterOffset(15, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(20, 20)) << "nothing after the last line";
    EXPECT_EQ(reader->textBeforeOffset(8, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("first"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
}

// ---- the windows' trees -----------------------------------------------------------------------

class Windows : public testing::Test {
protected:
    TemporarySettings settings;
};

struct NamedBox {
    const char* box;
    const char* heading;
    const char* name;
    const char* described;  // a piece of its description
};

TEST_F(Windows, EveryBoxOfTheMainWindowIsNamedByItsHeadingAndLabelledByIt) {
    frmMain main;
    main.show();
    main.findChild<QPushButton*>("Command1")->click();  // shows the output box too
    const NamedBox boxes[] = {
        {"Text3", "Label5", "Meta Tag : Title", "(Length limit - 69 characters)"},
        {"Text4", "Label6", "Meta Tag : Description", "(Length limit - 1000 characters)"},
        {"Text2", "Label7", "Meta Tag : Keywords", "common spelling mistakes"},
        {"Text1", "Label9", "Now Cut And Paste The Text Below Into Your HTML Code Or Click Here ->",
         ""},
    };
    for (const NamedBox& expected : boxes) {
        SCOPED_TRACE(expected.box);
        auto* box = main.findChild<QWidget*>(expected.box);
        auto* heading = main.findChild<QLabel*>(expected.heading);
        QAccessibleInterface* accessible = accessibleOf(box);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(expected.name));
        EXPECT_TRUE(accessible->text(QAccessible::Description)
                        .contains(QString::fromUtf8(expected.described)));
        const std::vector<QAccessibleInterface*> labels = labelsOf(box);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->object(), heading);
        bool labelsTheBox = false;
        for (const auto& [target, relation] :
             accessibleOf(heading)->relations(QAccessible::Labelled)) {
            labelsTheBox = labelsTheBox || target->object() == box;
        }
        EXPECT_TRUE(labelsTheBox);
        EXPECT_TRUE(heading->text().indexOf(QLatin1Char('&')) < 0) << "a heading got an access key";
    }
    // The status-bar hint of each input box is in its description, so it is read with it.
    EXPECT_TRUE(accessibleOf(main.findChild<QWidget*>("Text3"))
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Enter A Title For Your Web Page. ")));
}

TEST_F(Windows, TheInformationWindowIsAFrameWithItsBoxNamedByItsHeading) {
    Form1 window;
    window.show();
    EXPECT_EQ(accessibleOf(&window)->role(), QAccessible::Window);
    auto* box = window.findChild<QPlainTextEdit*>("Text1");
    EXPECT_EQ(accessibleOf(box)->text(QAccessible::Name),
              QStringLiteral("Let The Search Engines Do Some Of The Hard Work For You."));
    ASSERT_EQ(labelsOf(box).size(), 1u);
    EXPECT_EQ(labelsOf(box)[0]->object(), window.findChild<QLabel*>("Label1"));
}

// No control of a window is a blank area to a screen reader: a filler, the role Qt gives a
// plain widget, only holds other controls, and each picture has a name. The parts inside a text
// box are a stock box's, and are left alone.
void expectNoBlankAreas(QAccessibleInterface* container, const std::string& where) {
    for (int i = 0; i < container->childCount(); ++i) {
        QAccessibleInterface* child = container->child(i);
        const std::string name = child->object()->objectName().toStdString();
        if (child->role() == QAccessible::EditableText) continue;
        if (child->role() == QAccessible::Client) {
            EXPECT_GT(child->childCount(), 0) << where << ": " << name << " is a blank area";
        }
        if (child->role() == QAccessible::Graphic) {
            EXPECT_EQ(child->text(QAccessible::Name), QStringLiteral("LURRIN, meta tag composer"))
                << where << ": " << name;
        }
        expectNoBlankAreas(child, where);
    }
}

TEST_F(Windows, TheAboutWindowHasOneSeparatorANamedLogoAndNoBlankAreas) {
    testing_support::FakeRegistry registry;
    testing_support::FakeLauncher launcher;
    testing_support::FakeFiles files;
    frmAbout::setPlatformFactory([&] {
        return SysInfoServices{testing_support::borrowed(registry),
                               testing_support::borrowed(launcher),
                               testing_support::borrowed(files), u"/msinfo32"};
    });
    QWidget owner;
    frmAbout about(&owner);
    about.show();
    QAccessibleInterface* window = accessibleOf(&about);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    int separators = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        separators += window->child(i)->role() == QAccessible::Separator;
    }
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(accessibleOf(about.findChild<QLabel*>("picIcon"))->role(), QAccessible::Graphic);
    // Orca skips labels of fewer than three words: the description reads the title and version.
    const QString described = window->text(QAccessible::Description);
    EXPECT_TRUE(described.contains(QStringLiteral("LURRIN"))) << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("Version 1.0.0"))) << described.toStdString();
    expectNoBlankAreas(window, "About");
    frmAbout::setPlatformFactory(&SysInfoServices::ofThisSystem);
}

TEST_F(Windows, TheSplashIsAFrameNamedByTheProgramWithANamedLogo) {
    auto* splash = new frmSplash;
    splash->show();
    QAccessibleInterface* window = accessibleOf(splash);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("LURRIN"));
    EXPECT_EQ(accessibleOf(splash->findChild<QLabel*>("Image1"))->role(), QAccessible::Graphic);
    expectNoBlankAreas(window, "splash");
    // Ended without the main window following it.
    splash->findChild<QTimer*>("Timer1")->stop();
    delete splash;
}

TEST_F(Windows, TheMainWindowHasNoBlankAreas) {
    frmMain main;
    main.show();
    EXPECT_EQ(accessibleOf(&main)->role(), QAccessible::Window);
    expectNoBlankAreas(accessibleOf(&main), "main window");
}

}  // namespace
}  // namespace lurrin
