#pragma once

#include <QChar>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "window_kit/qt_text.h"

// What the parts of MultiLineEdit share; not for use outside the box.
namespace lurrin::multi_line_edit_detail {

// QTextDocument's own margin, so that the text stands where a QPlainTextEdit puts it.
inline constexpr double kMargin = 4;
// Text looked at on each side of the caret to find grapheme and word boundaries.
inline constexpr std::size_t kBoundaryWindow = 64;

inline QString sliceOf(const std::u16string& line, std::size_t start, std::size_t end) {
    return toQString(std::u16string_view(line).substr(start, end - start));
}

inline bool isWordUnit(char16_t unit) {
    const QChar c(unit);
    return c.isLetterOrNumber() || c.isMark() || unit == u'_' || QChar::isSurrogate(unit);
}

}  // namespace lurrin::multi_line_edit_detail
