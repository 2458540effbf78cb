#pragma once

namespace lurrin {

// Lets screen readers read and edit a MultiLineEdit as they do a QPlainTextEdit. Called by
// each box; the interface is installed once.
void installMultiLineEditAccessible();

}  // namespace lurrin
