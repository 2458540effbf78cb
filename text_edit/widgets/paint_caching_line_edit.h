#pragma once

#include <array>

#include <QBasicTimer>
#include <QBrush>
#include <QImage>
#include <QMargins>
#include <QPalette>

#include "text_edit/widgets/one_line_edit.h"

class QStyleOptionFrame;

namespace lurrin {

class CaretlessStyle;

// A QLineEdit that stays quick to repaint while it holds megabytes of text.
//
// Every QLineEdit::paintEvent() measures the whole text with QFontMetrics::boundingRect(),
// which shapes all of it afresh: about 1.5 s for 10 MiB, on every repaint, even one that only
// hides the caret when the focus leaves, or blinks it. Below kLongText the box is a plain
// OneLineEdit, untouched. From kLongText on, QLineEdit still draws the text, but only when
// something it draws has changed (text, caret position, selection, size, font, palette...),
// into a kept picture without the caret and with the unfocused frame. Repaints in between
// (the focus leaving or coming, caret blinks, exposes) are the frame drawn afresh by the
// style, the kept text inside it and the caret on top: what QLineEdit draws, to the pixel
// (to one colour level where the focus ring meets the text cut off at an edge).
// Typing, paste, selection, undo, the focus and its events all stay OneLineEdit's own.
class PaintCachingLineEdit : public OneLineEdit {
    Q_OBJECT
public:
    // From this many UTF-16 code units on, repaints come from the kept picture.
    static constexpr qsizetype kLongText = 4096;

    explicit PaintCachingLineEdit(QWidget* parent = nullptr);
    ~PaintCachingLineEdit() override;

    // How many times QLineEdit has drawn the long text; for tests.
    int fullPaints() const { return fullPaints_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QPaintDevice* redirected(QPoint* offset) const override;
    QPainter* sharedPainter() const override;

private:
    // What QLineEdit's drawing of the text area depends on, besides the focus.
    struct PictureKey {
        quint64 revision = 0;
        QSize size;
        QFont font;
        // The colours themselves, not the colour group: when the window is switched away from
        // and back, the group changes, and with most palettes not one colour does.
        std::array<QBrush, QPalette::NColorRoles> brushes;
        bool enabled = true;
        bool readOnly = false;
        bool frame = true;
        Qt::Alignment alignment;
        QMargins margins;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        EchoMode echo = Normal;
        qreal pixelRatio = 1;
        bool operator==(const PictureKey&) const = default;
    };

    bool drawsFromPicture() const;
    PictureKey pictureKey() const;
    QImage blankPicture() const;
    QImage framePicture(const QStyleOptionFrame& panel) const;
    void drawPicture(QPaintEvent* event);
    void drawCaret(QPainter& painter) const;
    void changed();
    void restartBlinking();

    CaretlessStyle* style_ = nullptr;
    QImage picture_;
    PictureKey pictureKey_;
    bool pictureValid_ = false;
    QImage* pictureTarget_ = nullptr;  // set while QLineEdit draws the picture
    quint64 revision_ = 0;
    int fullPaints_ = 0;

    // QLineEdit's caret is left out of the picture, so the caret is drawn and blinked here,
    // with the same timing as QLineEdit's.
    QBasicTimer blink_;
    bool caretVisible_ = false;  // focused, or a drag hovering over the box
    bool caretOn_ = true;        // the blink phase
};

}  // namespace lurrin
