#pragma once

#include <QFont>
#include <QString>
#include <Qt>
#include <limits>

#include "window_kit/window_placement.h"

class QWidget;

namespace lurrin {

class MultiLineEdit;
class SingleLineEdit;

// The main window's text boxes, built here so that the tests build the very same ones.

QFont arial(qreal points);

SingleLineEdit* makeTitleBox(QWidget* client);        // Text3
SingleLineEdit* makeDescriptionBox(QWidget* client);  // Text4

// What the three input boxes share.
template <class Box>
void setUpInputBox(Box* box, const char* name, const QString& tooltip, int limit) {
    box->setObjectName(name);
    box->setFont(arial(9.75));
    box->setToolTip(tooltip);
    box->setMaxLength(limit);
    // A tall single-line box keeps its text on the top line, as Windows draws it.
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Make a SingleLineEdit or a stock QLineEdit the title or the description box.
template <class Box>
void setUpTitleBox(Box* box) {
    setUpInputBox(box, "Text3", QStringLiteral("Enter Your Web Page Title"), 69);
    placeAtTwips(box, 120, 1320, 5055, 375);
}
template <class Box>
void setUpDescriptionBox(Box* box) {
    setUpInputBox(box, "Text4", QStringLiteral("Enter A Description For Your Page"), 1000);
    placeAtTwips(box, 120, 2520, 7815, 615);
}

// Makes a SingleLineEdit or a stock QLineEdit the keywords box, so that both are set up alike.
template <class Box>
void setUpKeywordsBox(Box* box) {
    setUpInputBox(box, "Text2", QStringLiteral("Enter Keywords"), std::numeric_limits<int>::max());
    placeAtTwips(box, 120, 4560, 7695, 735);
}
SingleLineEdit* makeKeywordsBox(QWidget* client);  // Text2

// Makes a MultiLineEdit or a stock QPlainTextEdit the output box.
template <class Box>
void setUpOutputBox(Box* box) {
    box->setObjectName(QStringLiteral("Text1"));
    box->setFont(arial(12));
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    placeAtTwips(box, 120, 6000, 10215, 1455);
}
MultiLineEdit* makeOutputBox(QWidget* client);  // Text1

}  // namespace lurrin
