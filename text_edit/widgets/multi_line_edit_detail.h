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
// Chunks shaped beyond each side of the screen, so that a word or a right-to-left run that
// crosses the edge is shaped with its neighbours.
inline constexpr std::size_t kMarginChunks = 1;
// Text looked at on each side of the caret to find grapheme and word boundaries.
inline constexpr std::size_t kBoundaryWindow = 64;
inline constexpr std::size_t kSlicesKept = 8;
inline constexpr double kUnboundedWidth = 1e6;

inline QString sliceOf(const std::u16string& line, std::size_t start, std::size_t end) {
    return toQString(std::u16string_view(line).substr(start, end - start));
}

// QTextLayout ends a line at a Unicode line or paragraph separator, which in this box are
// text: they are laid out as the blanks that a QLineEdit shows for them.
inline char32_t shownAs(char32_t codePoint) {
    return codePoint == 0x2028 || codePoint == 0x2029 ? U' ' : codePoint;
}

inline QString shownSliceOf(const std::u16string& line, std::size_t start, std::size_t end) {
    QString slice = sliceOf(line, start, end);
    slice.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    return slice;
}

inline bool isWordUnit(char16_t unit) {
    const QChar c(unit);
    return c.isLetterOrNumber() || c.isMark() || unit == u'_' || QChar::isSurrogate(unit);
}

}  // namespace lurrin::multi_line_edit_detail
