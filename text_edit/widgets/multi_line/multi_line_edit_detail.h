#pragma once

#include <QChar>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "text_edit/widgets/text_steps.h"

// What the parts of MultiLineEdit share; not for use outside the box.
namespace lurrin::multi_line_edit_detail {

// QTextDocument's own margin, so that the text stands where a QPlainTextEdit puts it.
inline constexpr double kMargin = 4;
// The line and paragraph separators are text in the box, measured as the blanks they are
// shown as.
inline char32_t shownAs(char32_t codePoint) {
    return codePoint == 0x2028 || codePoint == 0x2029 ? U' ' : codePoint;
}

}  // namespace lurrin::multi_line_edit_detail
