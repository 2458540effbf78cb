#include "main_window/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <cmath>
#include <optional>

#include "about/frmAbout.h"
#include "info_window/Form1.h"
#include "main_window/copied_text.h"
#include "main_window/exit_confirmation.h"
#include "main_window/input_hints.h"
#include "main_window/main_window_boxes.h"
#include "main_window/meta_tags.h"
#include "main_window/saved_geometry.h"
#include "main_window/status_panels.h"
#include "main_window/user_settings.h"
#include "platform/freed_memory.h"
#include "text_edit/widgets/accessible/text_box_accessible.h"
#include "text_edit/widgets/after_repaint.h"
#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"
#include "version/build_info.h"
#include "window_kit/busy_cursor.h"
#include "window_kit/fixed_colour_label.h"
#include "window_kit/loaded_windows.h"
#include "window_kit/long_step.h"
#include "window_kit/message_box.h"
#include "window_kit/pictures.h"
#include "window_kit/qt_text.h"
#include "window_kit/window_placement.h"
#include "window_kit/wrapping_button.h"

namespace lurrin {

namespace {

// What Copy puts on the clipboard: UTF-8, or UTF-16 for a text that UTF-8 cannot hold exactly.
struct CopiedBytes {
    QByteArray utf8;
    QString utf16;
    bool isUtf16 = false;
};

// Sizes of the designed layout in twips. The client height includes the status bar: 8190 less 270
// leaves 7920 for the boxes and buttons.
constexpr int kClientWidthTwips = 10725;
constexpr int kClientHeightTwips = 8190;
constexpr int kStatusBarHeightTwips = 270;

QFont verdana(qreal points) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(layoutPoints(points));
    font.setBold(true);
    return font;
}

enum class Background { Transparent, Opaque };

// The main window's labels wrap their text.
QLabel* makeWrappingLabel(QWidget* client, const char* name, const QString& text, const QFont& font,
                          Background background, std::optional<QColor> colour = std::nullopt) {
    QLabel* label = makeLabel(client, name, text, colour);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAutoFillBackground(background == Background::Opaque);
    return label;
}

const QColor kHeadingBlue(0, 0, 255);

QPushButton* makeButton(QWidget* client, const char* name, const QString& caption,
                        const QString& tooltip) {
    auto* button = new WrappingButton(caption, client);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    // Enter clicks the button that has the focus, as on Windows. Outside a dialog no button
    // becomes the default, so Enter in a box still presses none.
    button->setAutoDefault(true);
    return button;
}

// A screen reader names the box by its heading and reads the hint that the status bar shows for
// it and the text below the heading, which gives the length limit. The tie is a buddy without
// an access key: the labels have none.
void describeBox(QWidget* box, QLabel* heading, QLabel* explanation, std::u16string_view hint) {
    heading->setBuddy(box);
    box->setAccessibleDescription(toQString(hint) + QStringLiteral(". ") +
                                  explanation->text().trimmed());
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose);
    // Before any box is asked for its interface, so that the title and description boxes get
    // ours.
    installTextBoxAccessibility();
    setWindowTitle(QStringLiteral("Brisvel - Completely Free Software - Check Out ") +
                   toQString(kMakerWebAddress));
    setWindowIcon(appIcon());
    LoadedWindows::instance().add(this);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);
    buildMenus();
    buildInputs(client);
    buildOutputGroup(client);
    buildButtons(client);

    StatusB = new QStatusBar(this);
    StatusB->setObjectName("StatusB");
    StatusB->setSizeGripEnabled(false);
    StatusB->setFixedHeight(layoutPixels(kStatusBarHeightTwips));
    setStatusBar(StatusB);
    panels_ = new StatusPanels(StatusB);

    describeBox(Text3, Label5, Label3, kTitleHint);
    describeBox(Text4, Label6, Label4, kDescriptionHint);
    describeBox(Text2, Label7, Label8, kKeywordsHint);
    Label9->setBuddy(Text1);

    buildTabOrder();
    Text2->installEventFilter(this);
    for (SingleLineEdit* box : {Text3, Text4}) box->installEventFilter(this);
    Text2->setFocus();

    setFixedSize(layoutPixels(kClientWidthTwips),
                 menuBar()->sizeHint().height() + layoutPixels(kClientHeightTwips));
    centreOnScreen(this);
}

void frmMain::buildMenus() {
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName("mnuHelp");
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About Lurrin..."));
    mnuHelpAbout->setObjectName("mnuHelpAbout");
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    mnuInfo = menuBar()->addAction(QStringLiteral("&Info On Meta Tags"));
    mnuInfo->setObjectName("mnuInfo");
    connect(mnuInfo, &QAction::triggered, this, &frmMain::mnuInfo_Click);

    // F10 takes the keyboard to the menu bar, as on Windows and in GNOME programs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &frmMain::enterMenuBar);
}

// The menu bar enters and leaves its keyboard mode when Alt is pressed and released alone; F10
// gives it that press, through the focused control as a key would come, so that F10 does what
// Alt does there and the first menu takes the keyboard.
void frmMain::enterMenuBar() {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    QKeyEvent altPressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &altPressed);
    QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &altReleased);
}

void frmMain::buildInputs(QWidget* client) {
    // Created lower label first where two overlap, so that the upper one is drawn last.
    Label3 = makeWrappingLabel(
        client, "Label3",
        QStringLiteral("The title tag is what search engines use to refer to your "
                       "site,so use a tile that is descriptive and will attract "
                       "sufers. The title tag will also appear as a surfer's "
                       "bookmark or favorite listing if they bookmark your site. "
                       "(Length limit - 69 characters) "),
        verdana(9), Background::Transparent);
    placeAtTwips(Label3, 120, 360, 8175, 855);
    Label5 = makeWrappingLabel(client, "Label5", QStringLiteral("Meta Tag : Title"), verdana(9.75),
                               Background::Transparent, kHeadingBlue);
    placeAtTwips(Label5, 120, 120, 3735, 375);
    Text3 = makeTitleBox(client);

    Label4 =
        makeWrappingLabel(client, "Label4",
                          QStringLiteral("This is the description that will appear in the search "
                                         "engines. (Length limit - 1000 characters) "),
                          verdana(9), Background::Transparent);
    placeAtTwips(Label4, 120, 2040, 7935, 495);
    Label6 = makeWrappingLabel(client, "Label6", QStringLiteral("Meta Tag : Description"),
                               verdana(9.75), Background::Transparent, kHeadingBlue);
    placeAtTwips(Label6, 120, 1800, 7695, 375);
    Text4 = makeDescriptionBox(client);

    Label7 = makeWrappingLabel(client, "Label7", QStringLiteral("Meta Tag : Keywords"),
                               verdana(9.75), Background::Opaque, kHeadingBlue);
    placeAtTwips(Label7, 120, 3360, 7695, 495);
    Label8 =
        makeWrappingLabel(client, "Label8",
                          QStringLiteral("Select keywords that a surfer would enter to find your "
                                         "site. We recommend that you include common spelling "
                                         "mistakes  as well as  products and services offered by "
                                         "your web page. "),
                          verdana(9.75), Background::Opaque);
    placeAtTwips(Label8, 120, 3720, 8295, 735);
    Text2 = makeKeywordsBox(client);
}

void frmMain::buildOutputGroup(QWidget* client) {
    Label9 =
        makeWrappingLabel(client, "Label9",
                          QStringLiteral("Now Cut And Paste The Text Below Into Your HTML Code Or "
                                         "Click Here ->"),
                          verdana(9.75), Background::Opaque);
    placeAtTwips(Label9, 120, 5520, 8055, 375);

    Text1 = makeOutputBox(client);

    Command4 = makeButton(client, "Command4", QStringLiteral("Copy To Clipboard"),
                          QStringLiteral("Copy The Meta Text To The Clipboard"));
    placeAtTwips(Command4, 8280, 5400, 975, 615);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);

    for (QWidget* member : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(Text1),
                            static_cast<QWidget*>(Command4)}) {
        member->hide();
    }
}

void frmMain::buildButtons(QWidget* client) {
    Command1 = makeButton(client, "Command1", QStringLiteral("&Generate HTML Code"),
                          QStringLiteral("Generate Meta Text"));
    placeAtTwips(Command1, 9240, 1440, 975, 615);
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);

    Command2 = makeButton(client, "Command2", QStringLiteral("&Exit"),
                          QStringLiteral("Exit From Program"));
    placeAtTwips(Command2, 9240, 2160, 975, 495);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);

    Command3 = makeButton(client, "Command3", QStringLiteral("&Clear"),
                          QStringLiteral("Clear All Text From The Boxes"));
    placeAtTwips(Command3, 9240, 2760, 975, 495);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);
}

void frmMain::buildTabOrder() {
    // Begins with the keywords box, which also gets the first focus. Each call below links one
    // neighbouring pair, so the list must name the widgets in the order in which Tab visits them.
    QWidget* order[] = {Text2, Command1, Command2, Command3, Text3, Text4, Text1, Command4};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // The menu bar and a menu take the keyboard while they are open, and give it back to the
    // box when they close: the box has kept the focus all the while.
    const auto menuOpenOrClosed = [](const QEvent* focus) {
        const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focus)->reason();
        return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
    };
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        !menuOpenOrClosed(event)) {
        // The constructor installs this filter on Text2, Text3 and Text4, so what is neither Text3
        // nor Text4 is the keywords box. When the focus moves between two boxes, the FocusOut of
        // the old one arrives first and its "Ready" is replaced at once by the new hint.
        std::u16string_view hint = kKeywordsHint;
        if (watched == Text3) hint = kTitleHint;
        if (watched == Text4) hint = kDescriptionHint;
        if (event->type() == QEvent::FocusOut) hint = kNoInputFocused;
        panels_->panel(1)->setText(toQString(hint));
    }
    // The event is only watched: the base class's answer is passed back, so the box still handles
    // its focus itself.
    return QMainWindow::eventFilter(watched, event);
}

std::size_t frmMain::inputUnits() const {
    return Text2->textView().size() + Text3->textView().size() + Text4->textView().size();
}

void frmMain::Command1_Click() {
    if (longStepRunning()) return;
    const BusyCursor busy = BusyCursor::forUnits(inputUnits());
    // The input boxes change only by input, which waits for the step. The composed text is cut
    // into the output box's lines there too, a look through the whole of it.
    CutText composed = runLongStep(inputUnits(), [this] {
        return cutIntoLines(
            composeMetaTags(Text3->textView(), Text4->textView(), Text2->textView()));
    });
    Text1->setText(std::move(composed));
    Label9->show();
    Text1->show();
    Command4->show();
    closeIfAskedDuringStep();
}

void frmMain::Command2_Click() {
    // Any answer but Yes keeps the program running.
    if (showMessageBox(this, kExitPrompt, kExitButtonStyle, kExitTitle) != kExitConfirmed) return;
    // An orderly quit, so that X11 hands what was copied to the clipboard manager.
    endingWithoutUnload_ = true;
    // quit() may send close events to the open windows, and closeEvent looks at the flag, so the
    // flag has to be set before this call.
    QCoreApplication::quit();
}

void frmMain::Command3_Click() {
    if (longStepRunning()) return;
    const BusyCursor busy = BusyCursor::forUnits(inputUnits() + Text1->lines().length());
    Text2->clear();
    for (SingleLineEdit* box : {Text3, Text4}) box->clear();
    Text1->clear();
    Label9->hide();
    Text1->hide();
    Command4->hide();
    // After the cleared window is drawn, so that Clear shows at once, and after the boxes have
    // freed their texts: the memory a long text took goes back to the system, which would
    // otherwise see it held after every round.
    afterRepaint([] { platform::returnFreedMemory(); });
}

void frmMain::Command4_Click() {
    if (longStepRunning()) return;
    // The clipboard's bytes are made once, from the box's lines, and handed to other programs as
    // they are; only a text that UTF-8 cannot hold exactly goes as UTF-16. The output box
    // changes only by input, which waits for the step.
    const LineStore& lines = Text1->lines();
    const BusyCursor busy = BusyCursor::forUnits(lines.length());
    CopiedBytes copied = runLongStep(lines.length(), [&lines] {
        CopiedBytes made;
        if (const std::optional<std::size_t> bytes = copiedUtf8Length(lines)) {
            made.utf8 = QByteArray(static_cast<qsizetype>(*bytes), Qt::Uninitialized);
            writeCopiedUtf8(lines, made.utf8.data());
        } else {
            made.utf16 = toQString(withCrLfLineBreaks(lines.text()));
            made.isUtf16 = true;
        }
        return made;
    });
    auto* offered = new QMimeData;
    if (copied.isUtf16) {
        offered->setText(copied.utf16);
    } else {
        offered->setData(QStringLiteral("text/plain"), copied.utf8);
    }
    QGuiApplication::clipboard()->setMimeData(offered);
    Text1->selectAll();
    closeIfAskedDuringStep();
}

// A close asked for while a long step ran waited for it, so that the step's result is kept:
// what Copy put on the clipboard then goes to the clipboard manager as the program ends.
void frmMain::closeIfAskedDuringStep() {
    if (!closeAskedDuringStep_) return;
    closeAskedDuringStep_ = false;
    close();
}

void frmMain::mnuHelpAbout_Click() {
    frmAbout about(this);
    about.exec();
}

// The information window has no owner and one instance; asking again brings it forward.
void frmMain::mnuInfo_Click() {
    // The QPointer is null both before the first request and after the window was closed and
    // deleted.
    if (!informationWindow_) informationWindow_ = new Form1;
    // Clears the minimised bit alone, so a maximised window stays maximised.
    informationWindow_->setWindowState(informationWindow_->windowState() & ~Qt::WindowMinimized);
    informationWindow_->show();
    informationWindow_->raise();
    informationWindow_->activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (longStepRunning()) {
        closeAskedDuringStep_ = true;
        event->ignore();
        return;
    }
    if (!endingWithoutUnload_) Form_Unload();
    event->accept();
}

void frmMain::Form_Unload() {
    LoadedWindows& loaded = LoadedWindows::instance();
    const int count = loaded.count();
    // Goes from the last position down to 1 and leaves position 0 alone: with three windows it
    // closes 2, then 1. Counting down keeps the lower positions valid when a closed window drops
    // out of the list.
    for (int position = count - 1; position >= 1; --position) {
        // The list may have shrunk during an earlier close, so the position is checked against the
        // present count and not the one read at the start.
        if (position < loaded.count() && loaded.at(position) != nullptr) {
            loaded.at(position)->close();
        }
    }
    saveGeometrySettings();
}

void frmMain::saveGeometrySettings() {
    const QRect frame = frameGeometry();
    // In the twips of the designed layout, as Windows counts twips at any logical DPI.
    const double scale = layoutScale();
    const auto designed = [scale](int pixels) {
        return static_cast<int>(std::lround(pixels / scale));
    };
    const std::vector<SettingValue> values =
        geometryToSave({designed(frame.x()), designed(frame.y()), designed(frame.width()),
                        designed(frame.height())},
                       isMinimized());
    if (values.empty()) return;

    const UserSettingsSave save = saveUserSettings(kGeometrySection, values);
    if (!save.saved) {
        qWarning().noquote() << "lurrin: the window position was not saved to" << save.store + ":"
                             << save.why;
    } else if (!save.why.isEmpty()) {
        qWarning().noquote() << "lurrin: the window position was saved to" << save.store + ";"
                             << save.why;
    }
}

}  // namespace lurrin
