#include "main_window/main_window_boxes.h"

#include <QLineEdit>
#include <limits>

#include "main_window/length_limit_validator.h"
#include "text_edit/widgets/multi_line_edit.h"
#include "text_edit/widgets/one_line_edit.h"
#include "text_edit/widgets/paint_caching_line_edit.h"

namespace lurrin {

namespace {

constexpr int kTitleLimit = 69;
constexpr int kDescriptionLimit = 1000;

void setUpInputBox(QLineEdit* box, const char* name, const QString& tooltip, int limit) {
    box->setObjectName(name);
    box->setFont(arial(9.75));
    box->setToolTip(tooltip);
    box->setMaxLength(limit);
    // A tall single-line box keeps its text on the top line, as Windows draws it.
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

QFont arial(qreal points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

QLineEdit* makeTitleBox(QWidget* client) {
    auto* box = new OneLineEdit(client);
    setUpInputBox(box, "Text3", QStringLiteral("Enter Your Web Page Title"), kTitleLimit);
    box->setValidator(new LengthLimitValidator(box));
    placeAtTwips(box, 120, 1320, 5055, 375);
    return box;
}

QLineEdit* makeDescriptionBox(QWidget* client) {
    auto* box = new OneLineEdit(client);
    setUpInputBox(box, "Text4", QStringLiteral("Enter A Description For Your Page"),
                  kDescriptionLimit);
    box->setValidator(new LengthLimitValidator(box));
    placeAtTwips(box, 120, 2520, 7815, 615);
    return box;
}

void setUpKeywordsBox(QLineEdit* box) {
    setUpInputBox(box, "Text2", QStringLiteral("Enter Keywords"), std::numeric_limits<int>::max());
    placeAtTwips(box, 120, 4560, 7695, 735);
}

PaintCachingLineEdit* makeKeywordsBox(QWidget* client) {
    auto* box = new PaintCachingLineEdit(client);
    setUpKeywordsBox(box);
    return box;
}

MultiLineEdit* makeOutputBox(QWidget* client) {
    auto* box = new MultiLineEdit(client);
    setUpOutputBox(box);
    return box;
}

}  // namespace lurrin
