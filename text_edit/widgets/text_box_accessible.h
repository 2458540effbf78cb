#pragma once

namespace lurrin {

// Lets screen readers read and edit a MultiLineEdit as they do a QPlainTextEdit, and a
// SingleLineEdit as they do a QLineEdit. Called by each box; the interfaces are installed once.
void installTextBoxAccessibility();

}  // namespace lurrin
