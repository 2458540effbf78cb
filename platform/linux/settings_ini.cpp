/*
 * Merges new entries into the text of an INI file, working on strings alone. Each line of the old
 * text is counted as dropped, left out because an entry replaces it, or filed under the section it
 * follows; the sections are then written out in their old order. Empty lines and blanks around a
 * line are not kept, so even untouched sections may come out spaced differently.
 */
#include "platform/linux/settings_ini.h"

#include <algorithm>
#include <vector>

#include "text/utf.h"

namespace lurrin::platform {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// UTF-8 without control characters other than the tab: what an editor shows as a line.
bool isText(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
        const utf::Utf8Sequence sequence = utf::decodeUtf8(line, at);
        if (sequence.length == 0) return false;
        at += sequence.length;
    }
    return true;
}

// The name of a "[name]" line, or empty when the line is no section header.
std::string_view sectionName(std::string_view line) {
    if (line.empty() || line.front() != '[') return {};
    // The bracket must be the last character: "[a] x" is no header, while "[ a ]" is one and names
    // "a".
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close + 1 != line.size()) return {};
    return trimmed(line.substr(1, close - 1));
}

struct Section {
    std::string name;  // empty for the lines before the first header
    // Views into the old text, which must outlive them; they are copied when the result is
    // written.
    std::vector<std::string_view> lines;
};

}  // namespace

MergedSettings mergeIniSection(std::string_view oldText, std::string_view section,
                               std::span<const IniEntry> entries) {
    const auto replaced = [&](std::string_view key) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const IniEntry& entry) { return entry.first == key; });
    };
    MergedSettings merged;
    std::vector<Section> sections(1);
    // LF, CR LF and a lone CR all end a line, as QSettings reads them.
    for (std::size_t start = 0; start < oldText.size();) {
        std::size_t end = oldText.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = oldText.size();
        const std::string_view line = trimmed(oldText.substr(start, end - start));
        // In "a=1\r\nb=2" the first line ends at 3 and the next search starts at 4, on the LF.
        // That yields an empty line, which is skipped, so CR LF needs no case of its own.
        start = end + 1;
        if (line.empty()) continue;
        if (!isText(line)) {
            ++merged.droppedLines;
        } else if (line.front() == ';' || line.front() == '#') {
            sections.back().lines.push_back(line);
        } else if (line.front() == '[') {
            const std::string_view name = sectionName(line);
            if (name.empty()) {
                ++merged.droppedLines;
            } else {
                sections.push_back({std::string(name), {}});
            }
        } else if (const std::size_t equals = line.find('=');
                   equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) {
            ++merged.droppedLines;
        } else if (sections.back().name != section || !replaced(trimmed(line.substr(0, equals)))) {
            // Keys being replaced are left out of every occurrence of the section, not just the
            // first, and are not counted as dropped. Saving size=3 to "[View]", "size=2", "font=a"
            // gives "[View]", "font=a", "size=3": the new entries follow the keys that stay.
            sections.back().lines.push_back(line);
        }
    }

    std::string& out = merged.text;
    const auto appendEntries = [&] {
        for (const auto& [key, text] : entries) out.append(key).append("=").append(text) += '\n';
    };
    bool sectionWritten = false;
    for (const Section& each : sections) {
        if (!each.name.empty()) {
            if (!out.empty()) out += '\n';
            out.append("[").append(each.name).append("]\n");
        }
        for (std::string_view line : each.lines) out.append(line) += '\n';
        // A section may occur twice in the old text; the flag puts the entries into the first one
        // only.
        if (each.name == section && !sectionWritten) {
            appendEntries();
            sectionWritten = true;
        }
    }
    if (!sectionWritten) {
        if (!out.empty()) out += '\n';
        out.append("[").append(section).append("]\n");
        appendEntries();
    }
    return merged;
}

}  // namespace lurrin::platform
