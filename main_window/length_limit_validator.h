#pragma once

#include <QValidator>

namespace lurrin {

// Keeps a length-limited line edit from holding half a character when its text is set from
// code: QLineEdit cuts it at its maximum length in UTF-16 units, which can split a surrogate
// pair. What the user puts in comes cut at whole characters already (OneLineEdit); a fix
// here would forget the undo history.
class LengthLimitValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& caret) const override;
};

}  // namespace lurrin
