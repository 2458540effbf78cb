#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text_edit/core/line_store.h"

namespace lurrin {

// The output box gives its lines joined by LF; the clipboard gets Windows line breaks, as the
// composed text has them.
std::u16string withCrLfLineBreaks(std::u16string_view boxText);

// The same text as UTF-8, the form other programs read from the clipboard, written straight from
// the box's lines, so that the clipboard's bytes are the one copy made of a long text. None for
// a text with a lone surrogate, which UTF-8 cannot hold exactly.
std::optional<std::size_t> copiedUtf8Length(const LineStore& lines);
// Writes those bytes into `out`, which has room for copiedUtf8Length(lines) of them.
void writeCopiedUtf8(const LineStore& lines, char* out);

}  // namespace lurrin
