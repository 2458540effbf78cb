#pragma once

namespace lurrin {

// Lets screen readers read and edit a MultiLineEdit as they do a QPlainTextEdit, and a
// SingleLineEdit and a QLineEdit as they do a QLineEdit, with attribute runs that cover the text.
// Called by each box and each window with a QLineEdit; the interfaces are installed once.
void installTextBoxAccessibility();

}  // namespace lurrin
