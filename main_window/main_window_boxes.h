#pragma once

#include <QFont>
#include <QString>
#include <Qt>

#include "window_kit/window_placement.h"

class QLineEdit;
class QWidget;

namespace lurrin {

class MultiLineEdit;
class PaintCachingLineEdit;

// The main window's text boxes, built here so that the tests build the very same ones.

QFont arial(qreal points);

QLineEdit* makeTitleBox(QWidget* client);        // Text3
QLineEdit* makeDescriptionBox(QWidget* client);  // Text4

// Makes any line edit the keywords box, so that a stock QLineEdit can be set up alike.
void setUpKeywordsBox(QLineEdit* box);
PaintCachingLineEdit* makeKeywordsBox(QWidget* client);  // Text2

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
