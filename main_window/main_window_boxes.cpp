/*
 * Creates the main window's four text boxes on a client widget; names, fonts, limits and positions
 * come from the header's set-up templates, which also accept stock Qt boxes.
 */
#include "main_window/main_window_boxes.h"

#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"
#include "window_kit/window_placement.h"

namespace lurrin {

QFont arial(qreal points) {
    QFont font(QStringLiteral("Arial"));
    // The size is set as a fraction because the input boxes ask for 9.75 points.
    font.setPointSizeF(layoutPoints(points));
    return font;
}

SingleLineEdit* makeTitleBox(QWidget* client) {
    auto* box = new SingleLineEdit(client);
    setUpTitleBox(box);
    return box;
}

SingleLineEdit* makeDescriptionBox(QWidget* client) {
    auto* box = new SingleLineEdit(client);
    setUpDescriptionBox(box);
    return box;
}

SingleLineEdit* makeKeywordsBox(QWidget* client) {
    auto* box = new SingleLineEdit(client);
    setUpKeywordsBox(box);
    return box;
}

MultiLineEdit* makeOutputBox(QWidget* client) {
    auto* box = new MultiLineEdit(client);
    setUpOutputBox(box);
    return box;
}

}  // namespace lurrin
