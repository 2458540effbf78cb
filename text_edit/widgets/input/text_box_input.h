#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QVariant>

class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace lurrin {

class EditorBox;

// The input that every box takes alike, from keys, shortcuts, the mouse, its context menu and an
// input method, run on its model. It watches the box, and takes the mouse from the box's
// viewport where it has one.
class TextBoxInput : public QObject {
public:
    TextBoxInput(QWidget* box, EditorBox& editor, QWidget* viewport = nullptr);

    // The input method's questions about the text; a null answer for those of the layout.
    QVariant query(Qt::InputMethodQuery query) const;
    // A Windows edit box hides its selection while another control has the focus; its own
    // context menu keeps it in sight.
    bool selectionShown() const { return selectionShown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent& event);
    bool shortcutOverride(QKeyEvent& event) const;
    void inputMethod(QInputMethodEvent& event);
    bool mouse(QMouseEvent& event);
    bool drag(QDropEvent& event);

    QWidget* box_;
    QWidget* mouseArea_;
    QElapsedTimer sinceDoubleClick_;
    QPoint doubleClickPoint_;
    EditorBox& editor_;
    bool selectionShown_ = false;
};

}  // namespace lurrin
