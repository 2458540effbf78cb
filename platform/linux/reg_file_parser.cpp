#include "platform/linux/reg_file_parser.h"
#include "text/utf.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lurrin::platform {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kBadName = "expected \"name\"=value";

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return foldAscii(a) == foldAscii(b); });
}

// The CR of a CR LF line ending counts as trailing white space.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    return trimLeft(trimRight(text));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads up to eight hex digits; none, more, or anything else gives nothing.
std::optional<std::uint32_t> parseHex32(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

struct Utf16Result {
    std::string utf8;
    std::string_view fault;   // empty when the conversion succeeded
    std::size_t faultAt = 0;  // byte offset of the faulty code unit
};

// Both the file itself and the strings of hex(2) and hex(7) values are UTF-16LE; NUL code
// units simply become NUL bytes, which keeps the terminators of stored strings.
Utf16Result utf16LeToUtf8(std::string_view bytes) {
    Utf16Result result;
    result.utf8.reserve(bytes.size() + bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t code = unitAt(i);
        if (utf::isSurrogate(code)) {
            const bool paired = utf::isHighSurrogate(code) && i + 3 < bytes.size() &&
                                utf::isLowSurrogate(unitAt(i + 2));
            if (!paired) {
                result.fault = "unpaired UTF-16 surrogate";
                result.faultAt = i;
                return result;
            }
            code = utf::fromSurrogates(code, unitAt(i + 2));
            i += 2;
        }
        utf::appendUtf8(result.utf8, code);
    }
    if (i < bytes.size()) {
        result.fault = "odd number of bytes in UTF-16";
        result.faultAt = i;
    }
    return result;
}

// A fault while parsing; carried by the parse functions until parseRegFile turns it into the
// error, so that no keys leak out of a half-read file.
struct Fault {
    std::size_t line;
    std::string reason;
};

using Text = std::variant<std::string, Fault>;

// Finds a NUL or, for text that was not converted, a broken UTF-8 sequence.
std::optional<Fault> checkText(std::string_view text, bool fromUtf16) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (c == '\0') {
            return Fault{line, fromUtf16 ? "NUL character"
                                         : "NUL byte; UTF-16 needs the byte order mark FF FE"};
        }
        if (fromUtf16) {
            ++i;
            continue;
        }
        const std::size_t length = utf::decodeUtf8(text, i).length;
        if (length == 0) return Fault{line, "invalid UTF-8"};
        i += length;
    }
    return std::nullopt;
}

Text decodeText(std::string_view bytes) {
    if (bytes.starts_with(kUtf16BeBom)) {
        return Fault{1, "UTF-16 must be little-endian, with the byte order mark FF FE"};
    }
    std::string text;
    const bool fromUtf16 = bytes.starts_with(kUtf16LeBom);
    if (fromUtf16) {
        bytes.remove_prefix(kUtf16LeBom.size());
        Utf16Result converted = utf16LeToUtf8(bytes);
        if (!converted.fault.empty()) {
            std::size_t line = 1;
            for (std::size_t i = 0; i + 1 < converted.faultAt; i += 2) {
                if (bytes[i] == '\n' && bytes[i + 1] == '\0') ++line;
            }
            return Fault{line, std::string(converted.fault) + " text"};
        }
        text = std::move(converted.utf8);
    } else {
        if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
        text = bytes;
    }
    if (auto fault = checkText(text, fromUtf16)) return *std::move(fault);
    return text;
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (pos_ > text_.size()) return false;
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++number_;
        return true;
    }

    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

enum class Quoted { kOk, kUnterminated, kBadEscape };

// Reads a quoted string at the start of text, where regedit escapes only \ and ".
Quoted readQuoted(std::string_view text, std::string& out, std::size_t& end) {
    out.clear();
    std::size_t i = 1;
    while (true) {
        const std::size_t stop = text.find_first_of("\"\\", i);
        if (stop == std::string_view::npos) return Quoted::kUnterminated;
        out.append(text.substr(i, stop - i));
        if (text[stop] == '"') {
            end = stop + 1;
            return Quoted::kOk;
        }
        if (stop + 1 >= text.size()) return Quoted::kUnterminated;
        const char escaped = text[stop + 1];
        if (escaped != '\\' && escaped != '"') return Quoted::kBadEscape;
        out += escaped;
        i = stop + 2;
    }
}

std::optional<std::string> parseKeyPath(std::string_view line, std::string& reason) {
    if (line.size() < 2 || line.back() != ']') {
        reason = "expected ] at the end of the line";
        return std::nullopt;
    }
    const std::string_view inner = line.substr(1, line.size() - 2);
    if (inner.starts_with('-')) {
        reason = "deleting a key is not supported";
        return std::nullopt;
    }
    const std::size_t slash = inner.find('\\');
    const std::string_view root = inner.substr(0, slash);
    std::string path;
    if (equalsIgnoringCase(root, "HKEY_LOCAL_MACHINE") || equalsIgnoringCase(root, "HKLM")) {
        path = "HKEY_LOCAL_MACHINE";
    } else if (equalsIgnoringCase(root, "HKEY_CURRENT_USER") || equalsIgnoringCase(root, "HKCU")) {
        path = "HKEY_CURRENT_USER";
    } else {
        reason = "unknown root key; expected HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER";
        return std::nullopt;
    }
    if (slash != std::string_view::npos) {
        const std::string_view rest = inner.substr(slash + 1);
        if (rest.empty() || rest.starts_with('\\') || rest.ends_with('\\') ||
            rest.find("\\\\") != std::string_view::npos) {
            reason = "empty key name in the path";
            return std::nullopt;
        }
        path += '\\';
        path += rest;
    }
    return path;
}

std::optional<std::vector<std::uint8_t>> parseHexList(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    if (trim(list).empty()) return bytes;
    bytes.reserve(list.size() / 3 + 1);
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = trim(list.substr(0, comma));
        if (item.size() != 2 || hexDigit(item[0]) < 0 || hexDigit(item[1]) < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(hexDigit(item[0]) << 4 | hexDigit(item[1])));
        if (comma == std::string_view::npos) return bytes;
        list.remove_prefix(comma + 1);
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : lines_(text) {}

    std::optional<Fault> run() {
        std::string_view line;
        bool headerSeen = false;
        while (lines_.next(line)) {
            const std::string_view content = trim(line);
            if (!headerSeen) {
                if (content.empty()) continue;
                if (trimRight(line) != kHeader) return fail(expectedHeader());
                headerSeen = true;
                continue;
            }
            if (content.empty() || content.front() == ';') continue;
            std::optional<Fault> fault;
            if (content.front() == '[') {
                fault = section(content);
            } else if (content.front() == '"' || content.front() == '@') {
                fault = current_ ? value(content) : fail("value before any [key]");
            } else {
                fault = fail(current_ ? std::string(kBadName) : "expected [key]");
            }
            if (fault) return fault;
        }
        if (!headerSeen) return Fault{1, expectedHeader()};
        return std::nullopt;
    }

    RegFile take() { return std::move(file_); }

private:
    static std::string expectedHeader() { return "expected \"" + std::string(kHeader) + '"'; }

    Fault fail(std::string reason) const { return Fault{lines_.number(), std::move(reason)}; }

    std::optional<Fault> section(std::string_view content) {
        std::string reason;
        std::optional<std::string> path = parseKeyPath(content, reason);
        if (!path) return fail(std::move(reason));
        // A key named twice gathers the values of both sections, as an import would.
        current_ = &file_.keys.try_emplace(*std::move(path)).first->second;
        return std::nullopt;
    }

    std::optional<Fault> value(std::string_view content) {
        const std::size_t firstLine = lines_.number();
        const auto failAtFirst = [&](std::string reason) {
            return Fault{firstLine, std::move(reason)};
        };
        std::string name;
        std::size_t pos = 1;
        if (content.front() == '"' && readQuoted(content, name, pos) != Quoted::kOk) {
            return failAtFirst(std::string(kBadName));
        }
        std::string_view rest = trimLeft(content.substr(pos));
        if (!rest.starts_with('=')) return failAtFirst(std::string(kBadName));
        rest = trimLeft(rest.substr(1));

        RegValue parsed;
        if (rest == "-") return failAtFirst("deleting a value is not supported");
        if (rest.starts_with('"')) {
            std::string text;
            std::size_t end = 0;
            switch (readQuoted(rest, text, end)) {
                case Quoted::kUnterminated:
                    return failAtFirst("unterminated string");
                case Quoted::kBadEscape:
                    return failAtFirst("unknown escape in a string; write \\\\ for \\");
                case Quoted::kOk:
                    break;
            }
            if (end != rest.size()) return failAtFirst("unexpected text after the string");
            parsed.type = 1;  // REG_SZ
            parsed.data.assign(text.begin(), text.end());
            parsed.data.push_back(0);
        } else if (rest.starts_with("dword:")) {
            const std::string_view digits = rest.substr(6);
            const std::optional<std::uint32_t> number = parseHex32(digits);
            if (digits.size() != 8 || !number) return failAtFirst("expected dword:<8 hex digits>");
            parsed.type = 4;  // REG_DWORD, little-endian
            for (int shift = 0; shift < 32; shift += 8) {
                parsed.data.push_back(static_cast<std::uint8_t>(*number >> shift));
            }
        } else if (rest.starts_with("hex:") || rest.starts_with("hex(")) {
            std::size_t colon = 3;
            parsed.type = 3;  // REG_BINARY
            if (rest[3] == '(') {
                const std::size_t close = rest.find(')');
                std::optional<std::uint32_t> type;
                if (close != std::string_view::npos) type = parseHex32(rest.substr(4, close - 4));
                if (!type || close + 1 >= rest.size() || rest[close + 1] != ':') {
                    return failAtFirst("expected hex(<type in hex>):");
                }
                parsed.type = *type;
                colon = close + 1;
            }
            std::string list(rest.substr(colon + 1));
            // A trailing backslash continues the list on the next line.
            while (!list.empty() && list.back() == '\\') {
                list.pop_back();
                std::string_view more;
                if (!lines_.next(more)) {
                    return failAtFirst("the value continues past the end of the file");
                }
                list += trim(more);
            }
            std::optional<std::vector<std::uint8_t>> bytes = parseHexList(list);
            if (!bytes) return failAtFirst("expected two hex digits for each byte");
            parsed.data = *std::move(bytes);
            if (parsed.type == 1 || parsed.type == 2 || parsed.type == 7) {
                // Strings are stored as UTF-16LE; an ANSI reader gets them converted.
                Utf16Result converted = utf16LeToUtf8(std::string_view(
                    reinterpret_cast<const char*>(parsed.data.data()), parsed.data.size()));
                if (!converted.fault.empty()) {
                    return failAtFirst(std::string(converted.fault) + " string data");
                }
                parsed.data.assign(converted.utf8.begin(), converted.utf8.end());
            }
        } else {
            return failAtFirst("expected \"string\", dword:, hex: or hex(<type>): after =");
        }
        current_->values.insert_or_assign(std::move(name), std::move(parsed));
        return std::nullopt;
    }

    LineReader lines_;
    RegFile file_;
    RegKey* current_ = nullptr;
};

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view left, std::string_view right) const noexcept {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) {
                                            return static_cast<unsigned char>(foldAscii(a)) <
                                                   static_cast<unsigned char>(foldAscii(b));
                                        });
}

const RegValue* RegKey::findValue(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

const RegKey* RegFile::findKey(std::string_view path) const {
    const auto found = keys.find(path);
    return found == keys.end() ? nullptr : &found->second;
}

std::string RegParseError::message() const {
    return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

RegParseResult parseRegFile(std::string_view bytes) {
    if (bytes.size() > kMaxRegFileSize) {
        return RegParseError{0, "the file is larger than 16 MiB"};
    }
    Text text = decodeText(bytes);
    if (auto* fault = std::get_if<Fault>(&text)) {
        return RegParseError{fault->line, std::move(fault->reason)};
    }
    Parser parser(std::get<std::string>(text));
    if (std::optional<Fault> fault = parser.run()) {
        return RegParseError{fault->line, std::move(fault->reason)};
    }
    return parser.take();
}

}  // namespace lurrin::platform
