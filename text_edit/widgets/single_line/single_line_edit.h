#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "text_edit/core/line_metrics.h"
#include "text_edit/core/text_model.h"
#include "text_edit/widgets/accessible/change_announcer.h"
#include "text_edit/widgets/input/editor_box.h"
#include "text_edit/widgets/input/text_box_input.h"
#include "text_edit/widgets/shaped_line.h"
#include "text_edit/widgets/text_steps.h"

class QMenu;
class QStyleOptionFrame;

namespace lurrin {

struct KeyCommand;

// A one-line text box over the editing model that stays quick with millions of characters. Up to
// ShapedLine::kWholeLineLimit characters it lays its text out whole and draws it exactly as a
// QLineEdit does, frame, margins, caret and selection alike; a longer text is cut into chunks,
// and only those on screen are shaped, so that what it shows, where the caret stands and what a
// key costs do not depend on the length. Its interface follows QLineEdit's where they overlap;
// what it takes in, its undo and its caret are the model's rules. Like a Windows edit box it
// hides its selection while another control has the focus.
class SingleLineEdit : public QWidget, public EditorBox {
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
    std::u16string_view textView() const { return line(); }
    // Replaces the text with what the box takes of it, the caret at the end; forgets the
    // history, so that nothing of an earlier text is kept and nothing can be undone.
    void setText(const QString& text);
    void clear();

    int maxLength() const override;
    void setMaxLength(int length);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);

    int cursorPosition() const { return static_cast<int>(caret()); }
    void setCursorPosition(int position);
    // Selects `length` units from `start`, the caret at the far end, as QLineEdit does.
    void setSelection(int start, int length);
    // Selects from `anchor` to `position`, the caret at `position`.
    void selectOffsets(int anchor, int position);
    int anchorPosition() const { return static_cast<int>(anchorColumn()); }
    void deselect();
    bool hasSelectedText() const { return model_.hasSelection(); }
    int selectionStart() const;  // -1 without a selection
    int selectionLength() const;

    void insert(const QString& text);
    // Deletes the selection, or the character after the caret.
    void del();
    void backspace();

    // Around the caret, as QLineEdit's: a few pixels either side of it.
    QRect cursorRect() const;
    QMenu* createStandardContextMenu();
    void initStyleOption(QStyleOptionFrame* option) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // Whether all of the text has been measured; a long one is measured only as far as its
    // screens so far needed.
    bool isMeasuredWhole() const {
        return !view_.metrics() || view_.metrics()->pendingUnits() == 0;
    }

    // For the accessible interface.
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
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the model tells.
    void onTextChange(const TextChange& change) override;
    void onSelectionChange(TextSelection before) override;
    // EditorBox
    bool rightToLeftAtCaret() const override { return textDirection() == Qt::RightToLeft; }
    // Enter, Tab and the vertical moves are the window's.
    bool takesKey(const KeyCommand& command) const override;
    void keyTaken(const KeyCommand& command) override;
    void keyLeft(const KeyCommand& command) override;
    void preeditShown(const Preedit& preedit, bool hidesCaret) override;
    void focusGained(Qt::FocusReason reason) override;
    void focusLost(Qt::FocusReason reason) override;
    TextPos placeAt(QPoint point) const override;
    std::pair<TextPos, TextPos> wordAround(TextPos place) const override;
    bool selectsAllOnTripleClick() const override { return true; }
    void showDropCaret(bool shown) override;

    const std::u16string& line() const { return model_.lines().line(0); }
    std::size_t caret() const { return model_.caret().column; }
    std::size_t anchorColumn() const { return model_.anchor().column; }
    void setCaret(std::size_t position, bool keepAnchor) {
        model_.moveTo({0, position}, keepAnchor);
    }
    LineShaping shaping() const;
    void resetLayout();

    // Geometry, as QLineEdit has it.
    QRect contentsArea() const;  // inside the frame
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

    LineEditSteps steps_;
    ChangeAnnouncer announcer_{this, model_, ChangeAnnouncer::Order::SelectionFirst};
    TextBoxInput input_{this, *this};
    ShapedLine view_;
    std::unique_ptr<AdvanceCache> advances_;
    LineLayoutRules rules_;
    // The model's preedit with the input method's formats, as it is drawn.
    Preedit shownPreedit_;
    bool preeditHidesCaret_ = false;
    int hscroll_ = 0;  // the line's x at the left edge of the text area
    Qt::Alignment alignment_ = Qt::AlignLeading | Qt::AlignVCenter;
    double longAscent_ = 0;
    double longHeight_ = 0;
    bool edited_ = false;         // since the focus came or editing last finished
    bool cursorVisible_ = false;  // focused, or a drag over the box
    bool blinkOn_ = true;
    QBasicTimer blinkTimer_;
};

}  // namespace lurrin
