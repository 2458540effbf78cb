/*
 * Paints a push button in two steps: the style draws it without text, then the caption goes over
 * it, wrapped and centred.
 */
#include "window_kit/wrapping_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lurrin {

WrappingButton::WrappingButton(const QString& text, QWidget* parent)
    : AccessKeyButton(text, parent) {}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Kept before the option's text is cleared; otherwise the style would draw the caption too,
    // beneath the wrapped one.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // With TextHideMnemonic the & marker is still removed from the caption, but no underline is
    // drawn.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) {
        flags |= Qt::TextHideMnemonic;
    }
    painter.drawItemText(textArea, flags, option.palette, isEnabled(), caption,
                         QPalette::ButtonText);
}

}  // namespace lurrin
