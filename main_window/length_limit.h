#pragma once

#include <cstddef>
#include <string>

namespace lurrin {

// A box that cuts an insertion at its length limit may cut between the two halves of a
// surrogate pair. This drops such a lone high surrogate just before the caret, so that a
// character is refused whole. Returns whether anything was dropped.
bool dropSplitSurrogateBeforeCaret(std::u16string& text, std::size_t& caret);

}  // namespace lurrin
