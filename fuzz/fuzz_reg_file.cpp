// Any bytes as a .reg file. The parser skips what it cannot read and names each fault with a
// line the file has; what it keeps is a set of keys and values the registry could hold, which
// written out again in regedit's own form, in the ANSI code page and in UTF-16LE alike, reads
// back the same without a fault; and a text reads the same from UTF-8 as from UTF-16LE.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "fuzz/untouched_pages.h"
#include "platform/linux/reg_file_parser.h"
#include "platform/registry.h"

namespace {

using namespace lurrin::platform;
using lurrin::fuzz::hex;

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

bool isStringType(std::uint32_t type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// The lines of the file in the encoding the parser reads it in: one more than its line ends,
// which are CR LF, LF and a lone CR.
std::size_t linesIn(std::string_view bytes) {
    std::u16string units;
    if (bytes.starts_with(kUtf16LeBom)) {
        for (std::size_t i = kUtf16LeBom.size(); i + 1 < bytes.size(); i += 2) {
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
    } else {
        for (const char c : bytes) units += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    std::size_t lines = 1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool crLf = units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n';
        if (units[i] == u'\n' || (units[i] == u'\r' && !crLf)) ++lines;
    }
    return lines;
}

std::string describe(const RegParseResult& result) {
    std::string out;
    for (const RegFault& fault : result.faults) out += fault.message() + "\n";
    out += std::to_string(result.faultCount) + " faults\n";
    for (const auto& [path, key] : result.file.keys()) {
        out += "[" + hex(path) + "]\n";
        for (const auto& [name, value] : key->values) {
            out += "  " + hex(name) + " = type " + std::to_string(value.type) + ": " +
                   hex(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                        value.data.size())) +
                   "\n";
        }
    }
    return out;
}

bool sameKeys(const RegFile& a, const RegFile& b) {
    const auto left = a.keys();
    const auto right = b.keys();
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const auto& x, const auto& y) {
                          return x.first == y.first &&
                                 std::equal(x.second->values.begin(), x.second->values.end(),
                                            y.second->values.begin(), y.second->values.end());
                      });
}

bool sameResult(const RegParseResult& left, const RegParseResult& right) {
    return left.faults == right.faults && left.faultCount == right.faultCount &&
           sameKeys(left.file, right.file);
}

void checkFaults(const RegParseResult& result, std::string_view bytes) {
    FUZZ_CHECK_MSG(result.faults.size() == std::min(result.faultCount, kMaxReportedFaults),
                   describe(result));
    if (bytes.size() > kMaxRegFileSize) {
        // The one fault of the file as a whole: no line, and the message is the reason alone.
        FUZZ_CHECK_MSG(result.faultCount == 1 && result.faults[0].line == 0 &&
                           result.faults[0].message() == result.faults[0].reason &&
                           result.file.keys().empty(),
                       describe(result));
        return;
    }
    const std::size_t lines = linesIn(bytes);
    std::size_t previous = 1;
    for (const RegFault& fault : result.faults) {
        const std::string message = fault.message();
        FUZZ_CHECK_MSG(!fault.reason.empty(), message);
        FUZZ_CHECK_MSG(fault.line >= previous && fault.line <= lines,
                       message + " (the file has " + std::to_string(lines) + " lines)");
        FUZZ_CHECK_MSG(message == "line " + std::to_string(fault.line) + ": " + fault.reason,
                       message);
        previous = fault.line;
    }
}

// A root key's full name, then key names, none of them empty.
bool isKeyPath(std::string_view path) {
    for (const std::string_view root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",
                                        "HKEY_CLASSES_ROOT", "HKEY_USERS", "HKEY_CURRENT_CONFIG"}) {
        if (!path.starts_with(root)) continue;
        const std::string_view rest = path.substr(root.size());
        if (rest.empty()) return true;
        return rest.front() == '\\' && rest.size() > 1 && !rest.ends_with('\\') &&
               rest.find("\\\\") == std::string_view::npos;
    }
    return false;
}

bool isText(std::string_view text) {
    std::u16string units;
    return lurrin::fuzz::utf8ToUtf16(text, units);
}

std::string_view bytesOf(const RegValue& value) {
    return {reinterpret_cast<const char*>(value.data.data()), value.data.size()};
}

void appendHexByte(std::string& out, char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[static_cast<unsigned char>(byte) >> 4];
    out += kDigits[static_cast<unsigned char>(byte) & 0xF];
}

std::string utf16Le(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// As regedit escapes names and strings.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            if (c == '\\' || c == '"') out += '\\';
            out += c;
        }
    }
    return out + '"';
}

// Sixteen bytes a line, continued with a backslash as regedit writes long values.
std::string hexList(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += i % 16 == 0 ? ",\\\r\n  " : ",";
        appendHexByte(out, bytes[i]);
    }
    return out;
}

enum class Encoding { kAnsi, kUtf16Le };

// One value as regedit writes it; the strings of hex(1), hex(2) and hex(7) in the file's own
// encoding, which is UTF-8 for the ANSI code page here.
std::string valueLine(std::string_view name, const RegValue& value, Encoding encoding) {
    const std::string_view data = bytesOf(value);
    std::string line = name.empty() ? "@=" : quoted(name) + "=";
    if (value.type == kRegSz && data.ends_with('\0') && data.find('\0') == data.size() - 1) {
        return line + quoted(data.substr(0, data.size() - 1));
    }
    if (value.type == kRegDword && data.size() == 4) {
        line += "dword:";
        for (std::size_t i = 4; i-- > 0;) appendHexByte(line, data[i]);
        return line;
    }
    std::string stored(data);
    if (isStringType(value.type) && encoding == Encoding::kUtf16Le) {
        std::u16string units;
        lurrin::fuzz::utf8ToUtf16(data, units);  // checkFile has seen that it is UTF-8
        stored = utf16Le(units);
    }
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    return line + type + hexList(stored);
}

std::string written(const RegFile& file, Encoding encoding) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const auto& [path, key] : file.keys()) {
        text += "\r\n[" + path + "]\r\n";
        for (const auto& [name, value] : key->values) {
            text += valueLine(name, value, encoding) + "\r\n";
        }
    }
    if (encoding == Encoding::kAnsi) return text;
    std::u16string units;
    lurrin::fuzz::utf8ToUtf16(text, units);
    return std::string(kUtf16LeBom) + utf16Le(units);
}

void checkFile(const RegFile& file) {
    for (const auto& [path, key] : file.keys()) {
        FUZZ_CHECK_MSG(isKeyPath(path) && isText(path) &&
                           path.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                       hex(path));
        FUZZ_CHECK_MSG(file.findKey(path) == key, hex(path));
        // No deeper than a registry can be.
        FUZZ_CHECK_MSG(
            static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\')) <= kMaxKeyDepth,
            hex(path));
        // An import creates the parents of every key.
        const std::size_t slash = path.rfind('\\');
        FUZZ_CHECK_MSG(slash == std::string::npos || file.findKey(path.substr(0, slash)) != nullptr,
                       hex(path));
        for (const auto& [name, value] : key->values) {
            FUZZ_CHECK_MSG(isText(name) && name.find('\0') == std::string::npos, hex(name));
            FUZZ_CHECK_MSG(key->findValue(name) == &value, hex(name));
            // Strings as RegQueryValueExA gives them where the ANSI code page is UTF-8.
            FUZZ_CHECK_MSG(!isStringType(value.type) || isText(bytesOf(value)),
                           "type " + std::to_string(value.type) + ": " + hex(bytesOf(value)));
        }
    }
    for (const Encoding encoding : {Encoding::kAnsi, Encoding::kUtf16Le}) {
        const std::string text = written(file, encoding);
        const RegParseResult reread = parseRegFile(text);
        FUZZ_CHECK_MSG(reread.faultCount == 0 && sameKeys(reread.file, file),
                       "written out:\n" + hex(text) + "\nread back:\n" + describe(reread));
    }
}

// Read keeping only a few of its keys and a few bytes at a time, the file gives those keys as the
// whole reading has them, the same faults, and no other key but those on the way to them.
void checkOnlyKeys(std::string_view bytes, const RegParseResult& whole) {
    const auto keys = whole.file.keys();
    std::vector<std::string> asked{"HKEY_CURRENT_USER\\Not\\In\\Any\\File"};
    for (const std::size_t at : {std::size_t{0}, keys.size() / 2, keys.size() - 1}) {
        if (at < keys.size()) asked.push_back(keys[at].first);
    }
    // Given a few bytes at a time, as a file is read: line ends and UTF-16 characters fall
    // across the chunks.
    const std::size_t chunk = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 7;
    std::size_t at = 0;
    const RegParseResult only = parseRegFile(
        [&] {
            const std::string_view next = bytes.substr(std::min(at, bytes.size()), chunk);
            at += next.size();
            return next;
        },
        asked);
    FUZZ_CHECK_MSG(only.faults == whole.faults && only.faultCount == whole.faultCount,
                   describe(only));
    for (const std::string& path : asked) {
        const RegKey* expected = whole.file.findKey(path);
        const RegKey* kept = only.file.findKey(path);
        FUZZ_CHECK_MSG((expected == nullptr) == (kept == nullptr), hex(path));
        FUZZ_CHECK_MSG(expected == nullptr || expected->values == kept->values, hex(path));
    }
    for (const auto& entry : only.file.keys()) {
        const std::string& path = entry.first;
        const bool onTheWay = std::any_of(asked.begin(), asked.end(), [&](const std::string& a) {
            return a == path || a.starts_with(path + '\\');
        });
        FUZZ_CHECK_MSG(onTheWay, hex(path));
    }
}

void check(std::string_view bytes, const RegParseResult& result) {
    checkFaults(result, bytes);
    checkFile(result.file);
}

// The same text in UTF-16LE, when the bytes are UTF-8 that UTF-16 can hold as they are. The
// strings of hex(1), hex(2) and hex(7) are bytes of the file's own encoding and so differ by
// design; those types are turned into hex(3), the same bytes raw, for the comparison.
void checkAsUtf16(std::string_view bytes) {
    std::string text(bytes.starts_with(kUtf8Bom) ? bytes.substr(kUtf8Bom.size()) : bytes);
    std::u16string units;
    // A NUL byte gets a complaint of its own in UTF-8, about the missing byte order mark.
    if (text.find('\0') != std::string::npos || !lurrin::fuzz::utf8ToUtf16(text, units)) return;
    for (std::size_t at = text.find("hex("); at != std::string::npos;
         at = text.find("hex(", at + 1)) {
        const std::size_t digits = at + 4;
        std::size_t end = digits;
        std::uint64_t type = 0;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) {
            const char c = text[end++];
            const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            type = std::min<std::uint64_t>(type * 16 + static_cast<std::uint64_t>(digit),
                                           std::uint64_t{1} << 32);
        }
        if (end > digits && isStringType(static_cast<std::uint32_t>(type)) && type < 8) {
            text.replace(digits, end - digits, std::string(end - digits - 1, '0') + '3');
        }
    }
    lurrin::fuzz::utf8ToUtf16(text, units);
    const RegParseResult fromUtf8 = parseRegFile(text);
    const std::string utf16 = std::string(kUtf16LeBom) + utf16Le(units);
    const RegParseResult fromUtf16 = parseRegFile(utf16);
    check(utf16, fromUtf16);
    FUZZ_CHECK_MSG(sameResult(fromUtf8, fromUtf16),
                   "UTF-8:\n" + describe(fromUtf8) + "\nUTF-16LE:\n" + describe(fromUtf16));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Inputs never reach the size limit, so it is checked here, once, just past it: mapped
    // memory that is never touched, since the parser refuses the file by its size alone.
    const lurrin::fuzz::UntouchedPages pages(kMaxRegFileSize + 1);
    const std::string_view tooLarge = pages.bytes();
    FUZZ_CHECK(tooLarge.size() == kMaxRegFileSize + 1);
    checkFaults(parseRegFile(tooLarge), tooLarge);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RegParseResult result = parseRegFile(bytes);
    check(bytes, result);
    checkOnlyKeys(bytes, result);
    checkAsUtf16(bytes);
    return 0;
}
