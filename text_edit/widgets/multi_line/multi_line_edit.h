#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QList>
#include <QTextCursor>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text_edit/core/line_metrics.h"
#include "text_edit/core/line_store.h"
#include "text_edit/core/text_model.h"
#include "text_edit/widgets/accessible/change_announcer.h"
#include "text_edit/widgets/input/editor_box.h"
#include "text_edit/widgets/input/key_commands.h"
#include "text_edit/widgets/input/text_box_input.h"
#include "text_edit/widgets/shaped_line.h"
#include "text_edit/widgets/text_steps.h"

namespace lurrin {

// An editable plain-text box without wrapping over the editing model, quick with a line of
// millions of characters. A line of ordinary length is laid out whole, exactly as a QPlainTextEdit
// lays it out, so it looks the same; a longer line is cut into chunks whose widths are summed, and
// only the chunks on screen are shaped. Its interface follows QPlainTextEdit's where they overlap.
// Like a Windows edit box it hides its selection while another control has the focus.
class MultiLineEdit : public QAbstractScrollArea, public EditorBox {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)

public:
    // Past this many code units a line is drawn from its chunks instead of laid out whole.
    static constexpr std::size_t kWholeLineLimit = ShapedLine::kWholeLineLimit;

    explicit MultiLineEdit(QWidget* parent = nullptr);
    ~MultiLineEdit() override;

    void setPlainText(const QString& text);
    // The text moved in, not copied: its longest line keeps the string's buffer.
    void setText(std::u16string text);
    // The same, with a text cut into lines where it suited the caller; a long old text is freed
    // on a worker.
    void setText(CutText text);
    // The lines joined by LF, every other character exactly as typed.
    QString toPlainText() const;
    std::u16string text() const { return model_.text(); }
    void clear();

    bool hasSelection() const { return model_.hasSelection(); }
    // Offsets into toPlainText().
    int position() const;
    int anchor() const;
    void setSelection(int anchor, int position);
    void setPosition(int position) { setSelection(position, position); }
    // Moves the caret as the keys do; with KeepAnchor it extends the selection.
    void moveCursor(QTextCursor::MoveOperation operation,
                    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    void insertPlainText(const QString& text);

    // Typing in a row, and Backspaces or Deletes in a row, are one step each, as in a
    // QPlainTextEdit; setPlainText and clear forget every step.

    void setTabChangesFocus(bool changes) { tabChangesFocus_ = changes; }
    bool tabChangesFocus() const { return tabChangesFocus_; }

    // Where the caret is drawn, in viewport coordinates.
    QRect cursorRect() const;
    void ensureCursorVisible();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Whether a long line still has units to measure; its width is a guess until they are.
    bool isMeasuring() const { return pendingTimer_.isActive(); }

    // For the accessible interface.
    const LineStore& lines() const { return model_.lines(); }
    int offsetAt(const QPoint& viewportPoint) const;
    QRect characterRect(int offset) const;

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void undoAvailable(bool available);
    void redoAvailable(bool available);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    // What the model tells.
    void onTextChange(const TextChange& change) override;
    void onSelectionChange(TextSelection before) override;
    // EditorBox
    bool rightToLeftAtCaret() const override { return isRightToLeft(caret().line); }
    void moveVertically(QTextCursor::MoveOperation operation, bool keepAnchor,
                        bool byPage) override;
    bool takesKey(const KeyCommand& command) const override;
    void preeditGone() override;
    void preeditShown(const Preedit& preedit, bool hidesCaret) override;
    void focusGained(Qt::FocusReason reason) override;
    void focusLost(Qt::FocusReason reason) override;
    // In the viewport's coordinates.
    TextPos placeAt(QPoint point) const override;
    std::pair<TextPos, TextPos> wordAround(TextPos place) const override;
    void dragged(QPoint point) override;
    void dragEnded() override;

    TextPos caret() const { return model_.caret(); }
    TextPos anchorPlace() const { return model_.anchor(); }
    // What line `line` is laid out with now.
    LineShaping shaping(std::size_t line) const;
    void resetViews();
    void dropLayouts();

    double visibleLeft() const;
    double visibleRight() const;
    double lineWidth(std::size_t line) const;
    double lineHeight(std::size_t line) const;
    double lineTop(std::size_t line) const;
    std::size_t lineAtY(double y) const;
    int visibleLineCount() const;
    double xOfColumn(TextPos place) const;
    std::size_t columnAtX(std::size_t line, double x) const;
    bool isRightToLeft(std::size_t line) const;

    void applyChange(const LineChange& change, std::u16string_view inserted);
    void measureVisible();
    void updateScrollBars();
    void viewChanged();
    void measurePending();
    void restartBlinking();
    void paintLine(QPainter& painter, std::size_t line, double y, const QRect& clip);

    PlainTextSteps steps_;
    ChangeAnnouncer announcer_{this, model_, ChangeAnnouncer::Order::CaretFirst};
    TextBoxInput input_{this, *this, viewport()};
    std::vector<ShapedLine> views_;
    std::unique_ptr<AdvanceCache> advances_;
    mutable LineLayoutRules rules_;
    double wantedX_ = -1;  // the x that up and down keep, while they are pressed in a row
    bool movingVertically_ = false;
    bool couldUndo_ = false;
    bool couldRedo_ = false;
    // The model's preedit with the input method's formats, as it is drawn.
    Preedit shownPreedit_;
    bool tabChangesFocus_ = false;
    bool cursorOn_ = false;
    bool adjusting_ = false;
    double baseLineHeight_ = 0;
    QBasicTimer blinkTimer_;
    QBasicTimer dragScrollTimer_;
    // Measures what the long lines have pending a little at a time while the box is idle, so that
    // the scroll bar comes to hold their true widths without the box ever waiting for it.
    QBasicTimer pendingTimer_;
    QPoint dragPoint_;
};

}  // namespace lurrin
