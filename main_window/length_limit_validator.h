#pragma once

#include <QValidator>

namespace lurrin {

// Keeps a length-limited line edit from holding half a character: QLineEdit cuts an
// insertion at its maximum length in UTF-16 units, which can split a surrogate pair.
class LengthLimitValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& caret) const override;
};

}  // namespace lurrin
