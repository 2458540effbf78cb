#include "text_edit/widgets/paint_caching_line_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

namespace lurrin {

// The application's own style, except while QLineEdit draws the kept picture: its caret is then
// zero pixels wide and its frame unfocused, so that the picture serves with or without the
// focus; the caret is drawn on top instead, so that it can blink and go without QLineEdit
// drawing the text again.
class CaretlessStyle : public QProxyStyle {
public:
    // A fresh instance of the application's style: a proxy must own its base.
    CaretlessStyle() : QProxyStyle(QApplication::style()->name()) {}

    // Set while QLineEdit draws the kept picture: no caret, and the frame as if unfocused.
    bool drawingPicture = false;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (drawingPicture && (element == PE_PanelLineEdit || element == PE_FrameLineEdit)) {
            QStyleOptionFrame unfocused;
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                unfocused = *frame;
            } else {
                unfocused.QStyleOption::operator=(*option);
            }
            unfocused.state &= ~State_HasFocus;
            QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth && drawingPicture) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

namespace {

// A pixel of text in `ink` that was drawn over `was`, as it would be over `now`: each channel's
// coverage is what moved it from the ground towards the ink.
QRgb overOtherGround(QRgb pixel, QRgb was, QRgb now, QRgb ink) {
    const auto channel = [](int p, int w, int n, int i) {
        if (w == i) return p;
        const double coverage = double(w - p) / double(w - i);
        return qBound(0, qRound(n + coverage * (i - n)), 255);
    };
    return qRgba(channel(qRed(pixel), qRed(was), qRed(now), qRed(ink)),
                 channel(qGreen(pixel), qGreen(was), qGreen(now), qGreen(ink)),
                 channel(qBlue(pixel), qBlue(was), qBlue(now), qBlue(ink)), qAlpha(pixel));
}

}  // namespace

PaintCachingLineEdit::PaintCachingLineEdit(QWidget* parent) : OneLineEdit(parent) {
    style_ = new CaretlessStyle;
    style_->setParent(this);
    setStyle(style_);
    connect(this, &QLineEdit::textChanged, this, &PaintCachingLineEdit::changed);
    connect(this, &QLineEdit::cursorPositionChanged, this, &PaintCachingLineEdit::changed);
    connect(this, &QLineEdit::selectionChanged, this, &PaintCachingLineEdit::changed);
}

PaintCachingLineEdit::~PaintCachingLineEdit() = default;

bool PaintCachingLineEdit::drawsFromPicture() const {
    // Actions and the clear button take room the picture's frame would not know of.
    return text().size() >= kLongText && actions().isEmpty() && !isClearButtonEnabled() &&
           inputMask().isEmpty();
}

PaintCachingLineEdit::PictureKey PaintCachingLineEdit::pictureKey() const {
    PictureKey key;
    key.revision = revision_;
    key.size = size();
    key.font = font();
    const QPalette& colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        key.brushes[role] = colours.brush(static_cast<QPalette::ColorRole>(role));
    }
    key.enabled = isEnabled();
    key.readOnly = isReadOnly();
    key.frame = hasFrame();
    key.alignment = alignment();
    key.margins = textMargins();
    key.direction = layoutDirection();
    key.echo = echoMode();
    key.pixelRatio = devicePixelRatioF();
    return key;
}

void PaintCachingLineEdit::changed() {
    ++revision_;
    restartBlinking();
}

bool PaintCachingLineEdit::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            caretVisible_ = true;
            break;
        case QEvent::DragLeave:
        case QEvent::Drop:
            caretVisible_ = hasFocus();
            update();
            break;
        default:
            break;
    }
    return OneLineEdit::event(event);
}

void PaintCachingLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    // A preedit string is drawn in the line without changing the text.
    ++revision_;
    OneLineEdit::inputMethodEvent(event);
}

void PaintCachingLineEdit::focusInEvent(QFocusEvent* event) {
    caretVisible_ = true;
    restartBlinking();
    OneLineEdit::focusInEvent(event);
}

void PaintCachingLineEdit::focusOutEvent(QFocusEvent* event) {
    caretVisible_ = false;
    blink_.stop();
    OneLineEdit::focusOutEvent(event);
}

void PaintCachingLineEdit::restartBlinking() {
    caretOn_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !isReadOnly() && flashTime >= 2) {
        blink_.start(flashTime / 2, this);
    } else {
        blink_.stop();
    }
}

void PaintCachingLineEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        caretOn_ = !caretOn_;
        if (drawsFromPicture()) update(cursorRect());
        return;
    }
    OneLineEdit::timerEvent(event);
}

QImage PaintCachingLineEdit::blankPicture() const {
    const qreal ratio = devicePixelRatioF();
    QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

QImage PaintCachingLineEdit::framePicture(const QStyleOptionFrame& panel) const {
    QImage picture = blankPicture();
    QPainter painter(&picture);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    return picture;
}

void PaintCachingLineEdit::drawPicture(QPaintEvent* event) {
    QImage picture = blankPicture();
    // QLineEdit paints through QPainter(this), which redirected() turns to the picture.
    pictureTarget_ = &picture;
    style_->drawingPicture = true;
    OneLineEdit::paintEvent(event);
    style_->drawingPicture = false;
    pictureTarget_ = nullptr;
    picture_ = std::move(picture);
    pictureKey_ = pictureKey();
    pictureValid_ = true;
    ++fullPaints_;
}

QPaintDevice* PaintCachingLineEdit::redirected(QPoint* offset) const {
    if (!pictureTarget_) return OneLineEdit::redirected(offset);
    if (offset) *offset = QPoint();
    return pictureTarget_;
}

QPainter* PaintCachingLineEdit::sharedPainter() const {
    // The window's shared painter would draw on the screen, not into the picture.
    return pictureTarget_ ? nullptr : OneLineEdit::sharedPainter();
}

void PaintCachingLineEdit::drawCaret(QPainter& painter) const {
    if (!caretVisible_ || !caretOn_ || isReadOnly()) return;
    // QLineEdit's caret rectangle reaches 5 pixels left of the caret and one below the line.
    const QRect around = cursorRect();
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth);
    // Drawn as QTextLayout::drawCursor() draws it: inverting what is under it.
    painter.save();
    if (painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    }
    painter.fillRect(QRect(around.x() + 5, around.y(), width, around.height() - 1),
                     palette().text());
    painter.restore();
}

void PaintCachingLineEdit::paintEvent(QPaintEvent* event) {
    if (!drawsFromPicture()) {
        pictureValid_ = false;
        OneLineEdit::paintEvent(event);
        return;
    }
    if (!pictureValid_ || !(pictureKey_ == pictureKey())) drawPicture(event);

    // The frame shows the focus, so it is drawn afresh; inside it, the kept text.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    painter.setClipRect(contents);
    const qreal ratio = picture_.devicePixelRatio();
    const QRect source(contents.topLeft() * ratio, contents.size() * ratio);
    if (panel.state & QStyle::State_HasFocus) {
        // Where the focus shows inside the text area, the picture has the unfocused frame:
        // there the focused one is taken, except under the text.
        QStyleOptionFrame unfocusedPanel = panel;
        unfocusedPanel.state &= ~QStyle::State_HasFocus;
        const QImage focused = framePicture(panel);
        const QImage unfocused = framePicture(unfocusedPanel);
        const QRgb ink = palette().color(QPalette::Text).rgb();
        const bool plain = !hasSelectedText();
        QImage shown = picture_.copy(source);
        for (int y = 0; y < shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
            const auto* on = reinterpret_cast<const QRgb*>(focused.constScanLine(y + source.y()));
            const auto* off =
                reinterpret_cast<const QRgb*>(unfocused.constScanLine(y + source.y()));
            for (int x = 0; x < shown.width(); ++x) {
                const int at = x + source.x();
                if (on[at] == off[at]) continue;
                if (line[x] == off[at]) {
                    line[x] = on[at];
                } else if (plain) {
                    line[x] = overOtherGround(line[x], off[at], on[at], ink);
                }
            }
        }
        painter.drawImage(contents, shown);
    } else {
        painter.drawImage(contents, picture_, source);
    }
    drawCaret(painter);
}

}  // namespace lurrin
