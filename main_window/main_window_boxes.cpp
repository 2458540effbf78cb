#include "main_window/main_window_boxes.h"

#include "text_edit/widgets/multi_line/multi_line_edit.h"
#include "text_edit/widgets/single_line/single_line_edit.h"

namespace lurrin {

namespace {

constexpr int kTitleLimit = 69;
constexpr int kDescriptionLimit = 1000;

}  // namespace

QFont arial(qreal points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

SingleLineEdit* makeTitleBox(QWidget* client) {
    auto* box = new SingleLineEdit(client);
    setUpInputBox(box, "Text3", QStringLiteral("Enter Your Web Page Title"), kTitleLimit);
    placeAtTwips(box, 120, 1320, 5055, 375);
    return box;
}

SingleLineEdit* makeDescriptionBox(QWidget* client) {
    auto* box = new SingleLineEdit(client);
    setUpInputBox(box, "Text4", QStringLiteral("Enter A Description For Your Page"),
                  kDescriptionLimit);
    placeAtTwips(box, 120, 2520, 7815, 615);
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
