// Any bytes as a .reg file. The parser takes a file whole or refuses it whole, with a message
// naming a line the file has; what it takes is a set of keys and values the registry could
// hold, which written out again in regedit's own form reads back the same, and the same text
// reads the same from UTF-8 as from UTF-16LE.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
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

// The lines of the file in the encoding the parser reads it in: one more than its line feeds.
std::size_t linesIn(std::string_view bytes) {
    std::size_t lines = 1;
    if (bytes.starts_with(kUtf16LeBom)) {
        for (std::size_t i = kUtf16LeBom.size(); i + 1 < bytes.size(); i += 2) {
            if (bytes[i] == '\n' && bytes[i + 1] == '\0') ++lines;
        }
    } else {
        lines += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    }
    return lines;
}

std::string describe(const RegParseResult& result) {
    if (const auto* error = std::get_if<RegParseError>(&result)) return error->message();
    std::string out;
    for (const auto& [path, key] : std::get<RegFile>(result).keys) {
        out += "[" + hex(path) + "]\n";
        for (const auto& [name, value] : key.values) {
            out += "  " + hex(name) + " = type " + std::to_string(value.type) + ": " +
                   hex(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                        value.data.size())) +
                   "\n";
        }
    }
    return out;
}

bool sameResult(const RegParseResult& left, const RegParseResult& right) {
    if (left.index() != right.index()) return false;
    if (const auto* error = std::get_if<RegParseError>(&left)) {
        const auto& other = std::get<RegParseError>(right);
        return error->line == other.line && error->reason == other.reason;
    }
    const RegFile& a = std::get<RegFile>(left);
    const RegFile& b = std::get<RegFile>(right);
    return std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                      [](const auto& x, const auto& y) {
                          return x.first == y.first && x.second.values == y.second.values;
                      });
}

void checkError(const RegParseError& error, std::string_view bytes) {
    const std::string message = error.message();
    FUZZ_CHECK_MSG(!error.reason.empty(), message);
    if (bytes.size() > kMaxRegFileSize) {
        // The one fault of the file as a whole: no line, and the message is the reason alone.
        FUZZ_CHECK_MSG(error.line == 0 && message == error.reason, message);
        return;
    }
    FUZZ_CHECK_MSG(error.line >= 1 && error.line <= linesIn(bytes),
                   message + " (the file has " + std::to_string(linesIn(bytes)) + " lines)");
    FUZZ_CHECK_MSG(message == "line " + std::to_string(error.line) + ": " + error.reason, message);
}

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER", then key names, none of them empty.
bool isKeyPath(std::string_view path) {
    for (const std::string_view root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
        if (!path.starts_with(root)) continue;
        const std::string_view rest = path.substr(root.size());
        if (rest.empty()) return true;
        return rest.front() == '\\' && rest.size() > 1 && !rest.ends_with('\\') &&
               rest.find("\\\\") == std::string_view::npos;
    }
    return false;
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

bool fitsOnALine(std::string_view text) {
    return text.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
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

// One value as regedit writes it; strings go back to the UTF-16LE the registry stores.
std::string valueLine(std::string_view name, const RegValue& value) {
    const std::string_view data(reinterpret_cast<const char*>(value.data.data()),
                                value.data.size());
    std::string line = name.empty() ? "@=" : quoted(name) + "=";
    if (value.type == kRegSz && data.ends_with('\0') &&
        fitsOnALine(data.substr(0, data.size() - 1))) {
        return line + quoted(data.substr(0, data.size() - 1));
    }
    if (value.type == kRegDword && data.size() == 4) {
        line += "dword:";
        for (std::size_t i = 4; i-- > 0;) appendHexByte(line, data[i]);
        return line;
    }
    std::string stored(data);
    if (isStringType(value.type)) {
        std::u16string units;
        lurrin::fuzz::utf8ToUtf16(data, units);  // checkFile has seen that it is UTF-8
        stored = utf16Le(units);
    }
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    return line + type + hexList(stored);
}

void checkFile(const RegFile& file) {
    std::string written = std::string(kHeader) + "\r\n";
    for (const auto& [path, key] : file.keys) {
        FUZZ_CHECK_MSG(isKeyPath(path) && fitsOnALine(path), hex(path));
        FUZZ_CHECK_MSG(file.findKey(path) == &key, hex(path));
        written += "\r\n[" + path + "]\r\n";
        for (const auto& [name, value] : key.values) {
            FUZZ_CHECK_MSG(fitsOnALine(name), hex(name));
            FUZZ_CHECK_MSG(key.findValue(name) == &value, hex(name));
            // Strings as RegQueryValueExA gives them where the ANSI code page is UTF-8.
            const std::string_view data(reinterpret_cast<const char*>(value.data.data()),
                                        value.data.size());
            std::u16string units;
            FUZZ_CHECK_MSG(!isStringType(value.type) || lurrin::fuzz::utf8ToUtf16(data, units),
                           "type " + std::to_string(value.type) + ": " + hex(data));
            written += valueLine(name, value) + "\r\n";
        }
    }
    const RegParseResult reread = parseRegFile(written);
    FUZZ_CHECK_MSG(
        std::holds_alternative<RegFile>(reread) && sameResult(reread, RegParseResult(file)),
        "written out:\n" + written + "\nread back:\n" + describe(reread));
}

// The same text in UTF-16LE, when the bytes are UTF-8 that UTF-16 can hold as they are.
void checkAsUtf16(std::string_view bytes, const RegParseResult& result) {
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    std::u16string units;
    // A NUL byte gets a complaint of its own in UTF-8, about the missing byte order mark.
    if (text.find('\0') != std::string_view::npos || !lurrin::fuzz::utf8ToUtf16(text, units)) {
        return;
    }
    const RegParseResult fromUtf16 = parseRegFile(std::string(kUtf16LeBom) + utf16Le(units));
    FUZZ_CHECK_MSG(sameResult(result, fromUtf16),
                   "UTF-8:\n" + describe(result) + "\nUTF-16LE:\n" + describe(fromUtf16));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Inputs never reach the size limit, so its error is checked here, once, at the limit.
    std::string large(kMaxRegFileSize, 'x');
    const RegParseResult largest = parseRegFile(large);
    FUZZ_CHECK(std::holds_alternative<RegParseError>(largest));  // it has no header
    checkError(std::get<RegParseError>(largest), large);
    large += 'x';
    const RegParseResult tooLarge = parseRegFile(large);
    FUZZ_CHECK(std::holds_alternative<RegParseError>(tooLarge));
    checkError(std::get<RegParseError>(tooLarge), large);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RegParseResult result = parseRegFile(bytes);
    if (const auto* error = std::get_if<RegParseError>(&result)) {
        checkError(*error, bytes);
    } else {
        checkFile(std::get<RegFile>(result));
    }
    checkAsUtf16(bytes, result);
    return 0;
}
