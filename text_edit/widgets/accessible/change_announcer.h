#pragma once

#include <QObject>
#include <optional>

#include "text_edit/core/text_model.h"

namespace lurrin {

// Tells screen readers of a box's changes from its model, whatever caused them, with the events
// of the stock box that it stands for.
class ChangeAnnouncer {
public:
    // A QLineEdit tells of a selection before the caret, a QPlainTextEdit after it.
    enum class Order { SelectionFirst, CaretFirst };

    // Puts the boxes' accessible interfaces in place, before the box is first asked for one.
    ChangeAnnouncer(QObject* box, const TextModel& model, Order order);

    // Whether anyone listens, so that the model hands over the changed text.
    static bool listening();
    void textChanged(const TextChange& change) const;
    void selectionChanged(TextSelection before) const;

private:
    void tellSelection(TextSelection before, bool caretAlways) const;

    QObject* box_;
    const TextModel& model_;
    Order order_;
    // What was told with a text set is not told again after it.
    mutable std::optional<TextSelection> toldWithReset_;
};

}  // namespace lurrin
