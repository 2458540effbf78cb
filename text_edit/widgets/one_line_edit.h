#pragma once

#include <QClipboard>
#include <QLineEdit>

namespace lurrin {

// A QLineEdit that takes in only what a Windows single-line edit box takes: of whatever comes
// in (typed, pasted, dropped or from an input method) the first line, and at the length limit
// only whole characters. QLineEdit would keep a pasted line break, and would cut at the limit
// between the halves of a surrogate pair.
class OneLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Units that still fit while `kept` units of the text stay.
    qsizetype room(qsizetype kept) const;
    // How much of `incoming` the box takes while `kept` units of its text stay beside it.
    qsizetype takenLength(const QString& incoming, qsizetype kept) const;
    // What stays of the text when something is put in place of the selection.
    qsizetype unselected() const { return text().size() - selectedText().size(); }
    void pasteFrom(QClipboard::Mode mode);
    void endUndoStep();
};

}  // namespace lurrin
