#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "text_edit/core/edit_history.h"
#include "text_edit/core/line_metrics.h"
#include "text_edit/widgets/shaped_line.h"

class QMenu;
class QStyleOptionFrame;

namespace lurrin {

struct KeyCommand;

// A one-line text box that stays quick with millions of characters. Up to
// ShapedLine::kWholeLineLimit characters it lays its text out whole and draws it exactly as a
// QLineEdit does, frame, margins, caret and selection alike; a longer text is cut into chunks,
// and only those on screen are shaped, so that what it shows, where the caret stands and what a
// key costs do not depend on the length. Its interface follows QLineEdit's where they overlap;
// the undo history keeps edits, not copies of the text, within EditHistory's budget.
class SingleLineEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)
    Q_PROPERTY(bool hasSelectedText READ hasSelectedText)
    Q_PROPERTY(QString selectedText READ selectedText)
    Q_PROPERTY(bool undoAvailable READ isUndoAvailable)
    Q_PROPERTY(bool redoAvailable READ isRedoAvailable)

public:
    explicit SingleLineEdit(QWidget* parent = nullptr);
    ~SingleLineEdit() override;

    QString text() const;
    // The text without a copy.
    std::u16string_view textView() const { return text_; }
    // Replaces the text, cut at maxLength(), with the caret at the end; forgets the history.
    void setText(const QString& text);
    // Empties the box and forgets the history, so that nothing of the text is kept.
    void clear();

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    QMargins textMargins() const { return textMargins_; }
    void setTextMargins(const QMargins& margins);

    int cursorPosition() const { return static_cast<int>(cursor_); }
    void setCursorPosition(int position);
    // Selects `length` units from `start`, the caret at the far end, as QLineEdit does.
    void setSelection(int start, int length);
    // Selects from `anchor` to `position`, the caret at `position`.
    void selectOffsets(int anchor, int position);
    int anchorPosition() const { return static_cast<int>(anchor_); }
    void selectAll();
    void deselect();
    bool hasSelectedText() const { return cursor_ != anchor_; }
    QString selectedText() const;
    int selectionStart() const;  // -1 without a selection
    int selectionLength() const;

    void insert(const QString& text);
    void copy() const;
    void cut();
    void paste();
    // Deletes the selection, or the character after the caret.
    void del();
    void backspace();
    void undo();
    void redo();
    bool isUndoAvailable() const { return history_.canUndo(); }
    bool isRedoAvailable() const { return history_.canRedo(); }

    // Around the caret, as QLineEdit's: a few pixels either side of it.
    QRect cursorRect() const;
    QMenu* createStandardContextMenu();
    void initStyleOption(QStyleOptionFrame* option) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // For the accessible interface.
    void replaceText(int start, int end, const QString& text);
    int offsetAt(const QPoint& point) const;
    QRect characterRect(int offset) const;

signals:
    void textChanged();
    // The user changed the text, not setText() or clear().
    void textEdited();
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();
    void editingFinished();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LineShaping shaping() const;
    void resetLayout();

    // Edits as the user does, into the history; `edited` says whether the user did it.
    void replace(std::size_t from, std::size_t to, std::u16string_view text, EditKind kind,
                 bool edited = true);
    void insertAtCaret(std::u16string_view text, EditKind kind) {
        replace(anchor_, cursor_, text, kind);
    }
    // Edits without a word to the history, as undo and redo do.
    void edit(std::size_t from, std::size_t to, std::u16string_view text, bool edited);
    void setCaret(std::size_t position, bool keepAnchor);
    void select(std::size_t anchor, std::size_t position);
    void selectionToClipboard(QClipboard::Mode mode) const;
    void runKeyCommand(const KeyCommand& command, const QString& keyText);
    bool handlesKey(const KeyCommand& command) const;

    // Geometry, as QLineEdit has it.
    QRect contentsArea() const;  // inside the frame and the text margins
    Qt::LayoutDirection textDirection() const;
    Qt::Alignment visualAlignment() const;
    int lineTop(const QRect& area) const;
    int lineHeight() const;
    double xOfColumn(std::size_t column) const;
    std::size_t columnAtX(int widgetX) const;
    double viewLeft() const;
    double viewRight() const;
    // Scrolls as QLineEdit does when it paints: the caret kept in view, a short text aligned.
    void updateScroll();
    void updateCursorVisibility();
    void showCaretWithTheFocus();
    void restartBlinking();

    std::u16string text_;
    ShapedLine view_;
    std::unique_ptr<AdvanceCache> advances_;
    LineLayoutRules rules_;
    EditHistory history_;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;
    Preedit preedit_;
    bool preeditHidesCaret_ = false;
    int hscroll_ = 0;  // the line's x at the left edge of the text area
    int maxLength_ = 32767;
    Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
    QMargins textMargins_;
    double longAscent_ = 0;
    double longHeight_ = 0;
    bool edited_ = false;         // since the focus came or editing last finished
    bool cursorVisible_ = false;  // focused, or a drag over the box
    bool blinkOn_ = true;
    QBasicTimer blinkTimer_;
    QBasicTimer tripleClickTimer_;
    QPoint tripleClickPoint_;
};

}  // namespace lurrin
