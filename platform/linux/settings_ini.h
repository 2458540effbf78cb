#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace lurrin::platform {

struct MergedSettings {
    std::string text;
    int droppedLines = 0;  // lines of the old text that were no part of an INI file
};

using IniEntry = std::pair<std::string, std::string>;

// The old text of an INI file with `section` holding `entries`: the keys it names are replaced
// or added in the section's first occurrence (added as a new section at the end when there is
// none), and everything else that reads as INI is kept: other sections, other keys, comments.
// Lines that are not a section, a key, a comment or blank, or are not UTF-8 text, are dropped
// and counted. Sections are set apart by one empty line, as QSettings writes them.
MergedSettings mergeIniSection(std::string_view oldText, std::string_view section,
                               std::span<const IniEntry> entries);

}  // namespace lurrin::platform
