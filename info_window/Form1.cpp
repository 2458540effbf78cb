/*
 * Builds a window with a heading, a scrolling text box and an Exit button, each placed at fixed
 * coordinates. The constructor creates the controls first and calls Form_Load last, because
 * Form_Load fills Text1 and needs it to exist. Closing ends the object: Exit goes through close(),
 * and the window then deletes itself along with its controls, so a plain pointer to it must not be
 * used afterwards.
 */
#include "info_window/Form1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "info_window/information_text.h"
#include "window_kit/access_key_button.h"
#include "window_kit/accessible_roles.h"
#include "window_kit/loaded_windows.h"
#include "window_kit/pictures.h"
#include "window_kit/qt_text.h"
#include "window_kit/window_placement.h"

namespace lurrin {

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form1");
    installWindowAccessibility();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Meta Tags Information"));
    setWindowIcon(appIcon());
    resize(layoutPixels(9405), layoutPixels(7920));
    LoadedWindows::instance().add(this);

    // No layout: the controls keep their places when the window is resized.
    Label1 = new QLabel(QStringLiteral("Let The Search Engines Do Some Of The Hard Work For You."),
                        this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(layoutPoints(9.75));
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    placeAtTwips(Label1, 120, 240, 7455, 375);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than the box breaks inside itself; with no horizontal scroll bar its end would
    // otherwise be out of sight.
    Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to Exit instead of typing a tab, so the keyboard can leave the box.
    Text1->setTabChangesFocus(true);
    placeAtTwips(Text1, 120, 840, 7455, 6375);

    Command1 = new AccessKeyButton(QStringLiteral("&Exit"), this);
    Command1->setObjectName("Command1");
    // Enter clicks Exit while it has the focus; in the box Enter starts a new line.
    Command1->setAutoDefault(true);
    placeAtTwips(Command1, 7920, 960, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    // Screen readers name the box by the heading above it.
    Label1->setBuddy(Text1);

    setTabOrder(Text1, Command1);
    Text1->setFocus();
    Form_Load();
}

void Form1::Form_Load() {
    // Starting from the box's own font keeps its size; only the family changes.
    QFont font = Text1->font();
    font.setFamily(QStringLiteral("Arial"));
    Text1->setFont(font);
    Text1->setPlainText(toQString(informationText()));
}

void Form1::Command1_Click() {
    close();
}

}  // namespace lurrin
