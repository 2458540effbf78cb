#include "platform/linux/reg_file_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "text/utf.h"

namespace lurrin::platform {

namespace {

// Either header is accepted in either encoding, since the byte order mark and not the version
// decides how the text is read. The comparison in readHeader is exact, so a difference in case or
// a trailing blank makes the header unknown.
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// These endings are joined to a fault's reason, so that the message tells what was lost as well as
// what was wrong.
constexpr std::string_view kLineSkipped = "; the line is skipped";
constexpr std::string_view kSectionSkipped = "; the key and the values below it are skipped";

// These are the registry's own type numbers. They must stay so, because the number in hex(type) is
// stored as written and compared with them.
constexpr std::uint32_t kTypeSz = 1;
constexpr std::uint32_t kTypeExpandSz = 2;
constexpr std::uint32_t kTypeBinary = 3;
constexpr std::uint32_t kTypeDword = 4;
constexpr std::uint32_t kTypeMultiSz = 7;

// A path is matched by name alone. The abbreviation serves to explain the fault when somebody
// wrote that instead.
struct RootName {
    std::string_view name;
    std::string_view abbreviation;  // which regedit does not know, but people write
};

// The spelling here goes into the stored path, whatever case the file used: hkey_users\X is kept
// as HKEY_USERS\X.
constexpr std::array<RootName, 5> kRoots = {{{"HKEY_LOCAL_MACHINE", "HKLM"},
                                             {"HKEY_CURRENT_USER", "HKCU"},
                                             {"HKEY_CLASSES_ROOT", "HKCR"},
                                             {"HKEY_USERS", "HKU"},
                                             {"HKEY_CURRENT_CONFIG", "HKCC"}}};

// Bytes outside A to Z pass unchanged, those of multi-byte UTF-8 characters included, so accented
// letters that differ in case stay different.
char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes must be compared first, because std::equal reads as many characters from right as left
// has.
bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return foldAscii(a) == foldAscii(b); });
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Nothing, or a comment: what regedit allows after a value's data.
bool isEndOfData(std::string_view rest) {
    rest = trimLeft(rest);
    return rest.empty() || rest.front() == ';';
}

// A table, since hex data is most of a large export.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> digits{};
    for (int c = 0; c < 256; ++c) {
        digits[static_cast<std::size_t>(c)] =
            static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1);
    }
    return digits;
}();

int hexDigit(char c) {
    return kHexDigits[static_cast<unsigned char>(c)];
}

std::size_t countHexDigits(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && hexDigit(text[count]) >= 0) ++count;
    return count;
}

// The digits' value, or nothing when it does not fit in 32 bits.
std::optional<std::uint32_t> hexValue(std::string_view digits) {
    // Testing after each digit keeps value below 2^36, so the 64-bit shift loses nothing however
    // long the run is. Leading zeros do no harm: 0000000001 is 1. The characters must already be
    // known as hex digits, and an empty run gives 0, so callers test the digit count themselves.
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value << 4 | static_cast<std::uint64_t>(hexDigit(c));
        if (value > 0xFFFFFFFF) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Keeps a long line from flooding the message. The limit counts bytes: a text of 41 bytes shows
// its first 40 and then three dots.
std::string quotedForMessage(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string out = "\"";
    out += text.substr(0, kLongest);
    if (text.size() > kLongest) out += "...";
    return out + '"';
}

// Stores the first kMaxReportedFaults faults but counts the later ones too, so a file full of
// errors cannot grow the list without limit and the total is still known.
class FaultLog {
public:
    void add(std::size_t line, std::string reason) {
        if (first_.size() < kMaxReportedFaults) first_.push_back({line, std::move(reason)});
        ++count_;
    }
    // Hands the list over, so it is meant to be called once, at the end; the count is kept.
    std::vector<RegFault> takeFirst() { return std::move(first_); }
    std::size_t count() const { return count_; }

private:
    std::vector<RegFault> first_;
    std::size_t count_ = 0;
};

// kAnsi stands for text read as UTF-8, with or without a UTF-8 byte order mark.
enum class Encoding { kAnsi, kUtf16Le };

// The file's lines in UTF-8. Lines end at CR LF, LF or a lone CR, as regedit reads them; the
// text after the last line end is a line too, if empty. The bytes come from the source a chunk
// at a time, and only the line being read is held, however large the file.
class LineReader {
public:
    LineReader(const RegFileSource& source, FaultLog& faults) : source_(source), faults_(faults) {}

    // The first bytes of the file, at least `count` of them unless the file is shorter.
    std::string_view start(std::size_t count) {
        while (window_.size() - pos_ < count && more()) {
        }
        return std::string_view(window_).substr(pos_);
    }
    void skip(std::size_t count) { pos_ = scan_ = pos_ + count; }
    void setEncoding(Encoding encoding) { encoding_ = encoding; }

    // The line stays valid until the next call.
    bool next(std::string_view& line) {
        if (done_) return false;
        ++number_;
        line = encoding_ == Encoding::kAnsi ? nextAnsi() : nextUtf16();
        return true;
    }

    std::size_t number() const { return number_; }

private:
    // More bytes after the window's end, the bytes already read let go; false at the end.
    bool more() {
        if (atEnd_) return false;
        window_.erase(0, pos_);
        scan_ -= pos_;
        pos_ = 0;
        const std::string_view chunk = source_();
        if (chunk.empty()) {
            atEnd_ = true;
            return false;
        }
        window_.append(chunk);
        return true;
    }

    // Where the line from pos_ ends, and the length of its line end: 0 for the last line.
    // The search goes on from where the last one stopped, so that a long line costs its length.
    std::pair<std::size_t, std::size_t> findAnsiLineEnd() {
        while (true) {
            const std::string_view rest = std::string_view(window_).substr(scan_);
            const void* lf = std::memchr(rest.data(), '\n', rest.size());
            const std::size_t toLf =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data())
                   : rest.size();
            const void* cr = std::memchr(rest.data(), '\r', toLf);
            if (cr == nullptr && lf == nullptr) {
                scan_ = window_.size();
                if (more()) continue;
                return {window_.size(), 0};
            }
            const std::size_t end =
                scan_ +
                (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - rest.data()) : toLf);
            if (window_[end] == '\r' && end + 1 == window_.size() && !atEnd_) {
                scan_ = end;  // an LF may follow in the next chunk
                more();
                continue;
            }
            const bool crLf =
                window_[end] == '\r' && end + 1 < window_.size() && window_[end + 1] == '\n';
            return {end, crLf ? 2 : 1};
        }
    }

    std::string_view nextAnsi() {
        const auto [end, ending] = findAnsiLineEnd();
        const std::string_view raw = std::string_view(window_).substr(pos_, end - pos_);
        if (ending == 0) done_ = true;
        pos_ = scan_ = end + ending;
        return wellFormed(raw);
    }

    // The system's code page is UTF-8, whose converter reads each byte that is not part of a
    // well-formed sequence as U+FFFD.
    std::string_view wellFormed(std::string_view raw) {
        std::size_t at = 0;
        while (at < raw.size()) {
            // ASCII eight bytes at a time.
            std::uint64_t word = 0;
            if (at + sizeof word <= raw.size()) {
                std::memcpy(&word, raw.data() + at, sizeof word);
                if ((word & 0x8080808080808080u) == 0) {
                    at += sizeof word;
                    continue;
                }
            }
            if (static_cast<unsigned char>(raw[at]) < 0x80) {
                ++at;
                continue;
            }
            const std::size_t length = utf::decodeUtf8(raw, at).length;
            if (length == 0) break;
            at += length;
        }
        if (at == raw.size()) return raw;
        buffer_.assign(raw.substr(0, at));
        while (at < raw.size()) {
            const std::size_t length = utf::decodeUtf8(raw, at).length;
            if (length == 0) {
                buffer_ += kReplacement;
                ++at;
            } else {
                buffer_ += raw.substr(at, length);
                at += length;
            }
        }
        faults_.add(number_, "invalid UTF-8, read as U+FFFD");
        return buffer_;
    }

    char16_t unitAt(std::size_t i) const {
        return static_cast<char16_t>(static_cast<unsigned char>(window_[i]) |
                                     static_cast<unsigned char>(window_[i + 1]) << 8);
    }

    // As findAnsiLineEnd, in whole units of two bytes from pos_.
    std::pair<std::size_t, std::size_t> findUtf16LineEnd() {
        while (true) {
            std::size_t end = scan_;
            while (end + 1 < window_.size() && unitAt(end) != u'\n' && unitAt(end) != u'\r') {
                end += 2;
            }
            if (end + 1 >= window_.size()) {
                scan_ = end;
                if (more()) continue;
                return {scan_, 0};  // more() has moved the window
            }
            if (unitAt(end) == u'\r' && end + 3 >= window_.size() && !atEnd_) {
                scan_ = end;
                more();
                continue;
            }
            const bool crLf =
                unitAt(end) == u'\r' && end + 3 < window_.size() && unitAt(end + 2) == u'\n';
            return {end, crLf ? 4 : 2};
        }
    }

    std::string_view nextUtf16() {
        const auto [end, ending] = findUtf16LineEnd();
        // At most three bytes of UTF-8 for each unit, written in place: a large export is
        // mostly this.
        buffer_.resize((end - pos_) / 2 * 3);
        char* out = buffer_.data();
        bool unpaired = false;
        for (std::size_t i = pos_; i < end; i += 2) {
            char32_t code = unitAt(i);
            if (code < 0x80) {
                *out++ = static_cast<char>(code);
                continue;
            }
            if (utf::isHighSurrogate(code) && i + 2 < end && utf::isLowSurrogate(unitAt(i + 2))) {
                code = utf::fromSurrogates(code, unitAt(i + 2));
                i += 2;
            } else if (utf::isSurrogate(code)) {
                // What the ANSI functions give for half a character.
                code = '?';
                unpaired = true;
            }
            utf8_.clear();
            utf::appendUtf8(utf8_, code);
            out = std::copy(utf8_.begin(), utf8_.end(), out);
        }
        buffer_.resize(static_cast<std::size_t>(out - buffer_.data()));
        if (unpaired) faults_.add(number_, "unpaired UTF-16 surrogate, read as ?");
        if (ending == 0) {
            if (end < window_.size()) {
                faults_.add(number_, "the file ends in half a UTF-16 character, which is ignored");
            }
            done_ = true;
        }
        pos_ = scan_ = end + ending;
        return buffer_;
    }

    const RegFileSource& source_;
    FaultLog& faults_;
    Encoding encoding_ = Encoding::kAnsi;
    std::string window_;    // the bytes of the file from pos_ on are those not read yet
    std::size_t pos_ = 0;   // where the next line starts
    std::size_t scan_ = 0;  // how far the search for its end has come
    bool atEnd_ = false;    // the source has given all
    bool done_ = false;     // the last line has been read
    std::size_t number_ = 0;
    std::string buffer_;
    std::string utf8_;  // one character's
};

// What unquote found. When ok is false the caller uses problem and drops the line; text then holds
// just the part read so far.
struct Unquoted {
    bool ok = false;
    std::string text;
    std::size_t end = 0;        // just past the closing quote
    std::string problem;        // why it is not ok
    std::string unknownEscape;  // the first escape regedit does not know, read as its character
};

// A quoted name or string at the start of text, with the escapes regedit reads: \\, \", \n
// and \r. \0 makes the line unreadable; any other character after a backslash stands for
// itself. The text is left empty when it is not kept, and only checked.
Unquoted unquote(std::string_view text, std::string_view what, bool keep) {
    Unquoted result;
    const auto add = [&](std::string_view part) {
        if (keep) result.text.append(part);
    };
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The plain run up to the next quote or backslash, whole.
        std::size_t special = i;
        while (special < text.size() && text[special] != '"' && text[special] != '\\') ++special;
        add(text.substr(i, special - i));
        if (special == text.size()) break;
        i = special;
        const char c = text[i];
        if (c == '"') {
            result.ok = true;
            result.end = i + 1;
            return result;
        }
        if (++i == text.size()) break;
        switch (const char escaped = text[i]) {
            case 'n':
                add("\n");
                break;
            case 'r':
                add("\r");
                break;
            case '\\':
            case '"':
                add(text.substr(i, 1));
                break;
            case '0':
                result.problem = "\\0 in " + std::string(what);
                return result;
            default:
                if (result.unknownEscape.empty()) {
                    result.unknownEscape = std::string("unknown escape \\") + escaped +
                                           ", read as " + escaped +
                                           " (\\\\ stands for a backslash)";
                }
                add(text.substr(i, 1));
        }
    }
    result.problem = std::string(what) + " has no closing quote";
    return result;
}

// How a line of a hex list ended. With kBad, bytes read before the error have already been
// appended, so the caller has to discard the value.
enum class HexChunk { kDone, kContinues, kBad };

// One line's part of a hex list: bytes between commas; a backslash after the last comma
// continues the list on the next line; a comment may end it. The bytes go into bytes when it
// is given, and are only checked otherwise.
HexChunk readHexChunk(std::string_view text, std::vector<std::uint8_t>* bytes) {
    while (true) {
        text = trimLeft(text);
        if (text.empty()) return HexChunk::kDone;
        // Two digits and a comma, as regedit writes every byte.
        if (text.size() >= 3 && text[2] == ',' && hexDigit(text[0]) >= 0 &&
            hexDigit(text[1]) >= 0) {
            if (bytes != nullptr) {
                bytes->push_back(
                    static_cast<std::uint8_t>(hexDigit(text[0]) << 4 | hexDigit(text[1])));
            }
            text.remove_prefix(3);
            continue;
        }
        const std::size_t digits = countHexDigits(text);
        if (digits == 0) {
            if (text.front() == ';') return HexChunk::kDone;
            if (text.front() != '\\') return HexChunk::kBad;
            return isEndOfData(text.substr(1)) ? HexChunk::kContinues : HexChunk::kBad;
        }
        const std::optional<std::uint32_t> byte = hexValue(text.substr(0, digits));
        if (!byte || *byte > 0xFF) return HexChunk::kBad;
        if (bytes != nullptr) bytes->push_back(static_cast<std::uint8_t>(*byte));
        text.remove_prefix(digits);
        if (!text.starts_with(',')) return isEndOfData(text) ? HexChunk::kDone : HexChunk::kBad;
        text.remove_prefix(1);
    }
}

// The types whose hex bytes are text and go through stringData; other types keep their bytes as
// written.
bool isStringType(std::uint32_t type) {
    return type == kTypeSz || type == kTypeExpandSz || type == kTypeMultiSz;
}

// hex(1), hex(2) and hex(7) data as RegQueryValueExA gives it: regedit reads the bytes as
// UTF-16LE in a UTF-16 file and in the ANSI code page otherwise, and ends them with a NUL
// when they do not end with one.
std::vector<std::uint8_t> stringData(const std::vector<std::uint8_t>& bytes, Encoding encoding) {
    std::string text;
    if (encoding == Encoding::kUtf16Le) {
        std::u16string units;
        // An odd last byte is dropped, having no second half: 41 00 42 is read as A alone, and
        // with the NUL added below the result is 41 00.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        }
        // At most one NUL is added, and empty data stays empty. A list of strings that ends in a
        // single NUL gets no second one.
        if (!units.empty() && units.back() != 0) units += u'\0';
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (utf::isHighSurrogate(code) && i + 1 < units.size() &&
                utf::isLowSurrogate(units[i + 1])) {
                code = utf::fromSurrogates(code, units[++i]);
            } else if (utf::isSurrogate(code)) {
                code = '?';
            }
            utf::appendUtf8(text, code);
        }
    } else {
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Bad bytes become U+FFFD one by one, as in LineReader::wellFormed, but here no fault is
        // logged.
        for (std::size_t at = 0; at < raw.size();) {
            const std::size_t length = utf::decodeUtf8(raw, at).length;
            text += length == 0 ? kReplacement : raw.substr(at, length);
            at += length == 0 ? 1 : length;
        }
        if (!text.empty() && text.back() != '\0') text += '\0';
    }
    return {text.begin(), text.end()};
}

// The keys a parse keeps when it is not to keep them all: a tree of names like the file's.
struct WantedKey {
    bool values = false;  // asked for, not only on the way to a key that is
    std::map<std::string, std::unique_ptr<WantedKey>, CaseInsensitiveLess> below;
};

// Calls name(text) for each name between backslashes in a path, in order, until it returns
// false; false then.
template <class Visit>
bool eachName(std::string_view path, Visit name) {
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('\\', start);
        if (!name(path.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

using KeyLevel = std::map<std::string, std::unique_ptr<RegKey>, CaseInsensitiveLess>;

class Parser {
public:
    // wanted null: every key is kept.
    Parser(LineReader& lines, Encoding encoding, FaultLog& faults, const WantedKey* wanted)
        : lines_(lines), encoding_(encoding), faults_(faults), wanted_(wanted) {}

    void run() {
        std::string_view line;
        while (lines_.next(line)) {
            // An unfinished hex value claims the line first, because its next bytes would be no
            // valid line to readLine.
            if (pending_) {
                continueHex(line);
            } else {
                readLine(line);
            }
        }
        if (pending_) {
            // regedit keeps what it has read of a value that the file cuts off.
            fault("the value from line " + std::to_string(pending_->line) +
                  " goes on past the end of the file; what was read of it is kept");
            finishHex();
        }
    }

    // Moves the result out, so call it once, after run().
    RegFile take() { return std::move(file_); }

private:
    // With kNone a value is a fault, with kKey it goes into current_, and with kSkipped it is
    // dropped without a further message.
    enum class Section { kNone, kKey, kSkipped };

    struct PendingHex {
        std::size_t line;
        std::string name;
        std::uint32_t type;
        bool kept;  // else the bytes are checked and let go
        std::vector<std::uint8_t> bytes;
    };

    // Uses the number of the line read last, which for a value over several lines is where the
    // trouble showed.
    void fault(std::string reason) { faults_.add(lines_.number(), std::move(reason)); }

    // Reports the fault itself, so the caller just returns. The hint about UTF-16 is there because
    // such text without its mark has a zero byte beside each ASCII letter.
    bool hasNul(std::string_view line) {
        if (line.find('\0') == std::string_view::npos) return false;
        fault(encoding_ == Encoding::kAnsi
                  ? "NUL byte (a UTF-16 file needs the byte order mark FF FE)" +
                        std::string(kLineSkipped)
                  : "NUL character" + std::string(kLineSkipped));
        return true;
    }

    void readLine(std::string_view line) {
        // Tested before anything else, so a comment with a NUL in it is reported too.
        if (hasNul(line)) return;
        const std::string_view text = trimLeft(line);
        if (text.empty() || text.front() == ';') return;
        if (text.front() == '[') {
            keyLine(text);
        } else if (text.front() == '"' || text.front() == '@') {
            valueLine(text);
        } else {
            fault("expected [key], \"name\"=value, @=value or a ; comment" +
                  std::string(kLineSkipped));
        }
    }

    // Full root name and the rest, or a reason why the path is not a key's.
    // Into path, whose room is kept from one key to the next.
    bool keyPath(std::string_view text, std::string& path, std::string& reason) {
        const std::size_t slash = text.find('\\');
        const std::string_view root = text.substr(0, slash);
        const auto known = std::find_if(kRoots.begin(), kRoots.end(), [&](const RootName& r) {
            return equalsIgnoringCase(root, r.name);
        });
        if (known == kRoots.end()) {
            reason = "unknown root key " + quotedForMessage(root);
            for (const RootName& r : kRoots) {
                if (equalsIgnoringCase(root, r.abbreviation)) {
                    reason += " (regedit reads only the full name, " + std::string(r.name) + ")";
                }
            }
            return false;
        }
        path.assign(known->name);
        if (slash == std::string_view::npos) return true;
        // The registry takes a path ending in backslashes as the path without them.
        std::string_view rest = text.substr(slash + 1);
        while (rest.ends_with('\\')) rest.remove_suffix(1);
        if (rest.empty()) return true;
        if (rest.starts_with('\\') || rest.find("\\\\") != std::string_view::npos) {
            reason = "empty key name in the path";
            return false;
        }
        path += '\\';
        path += rest;
        return true;
    }

    void keyLine(std::string_view text) {
        section_ = Section::kSkipped;
        if (text.size() > 1 && isBlank(text[1])) {
            return fault("blank after [" + std::string(kSectionSkipped));
        }
        // regedit takes the key up to the last ] and ignores what follows it.
        const std::size_t close = text.rfind(']');
        if (close == std::string_view::npos) {
            return fault("expected ] at the end of the key" + std::string(kSectionSkipped));
        }
        std::string_view inner = text.substr(1, close - 1);
        std::string reason;
        if (inner.starts_with('-')) {
            // Values after a deletion have no key to go into.
            section_ = Section::kNone;
            inner.remove_prefix(1);
            if (inner.empty() || isBlank(inner.front())) {
                return fault("expected a key right after [-" + std::string(kLineSkipped));
            }
            if (!keyPath(inner, path_, reason)) return fault(reason + "; the deletion is skipped");
            if (path_.find('\\') == std::string::npos) {
                return fault("a root key cannot be deleted" + std::string(kLineSkipped));
            }
            deleteKey(path_);
            return;
        }
        if (!keyPath(inner, path_, reason)) return fault(reason + std::string(kSectionSkipped));
        const auto depth = static_cast<std::size_t>(std::count(path_.begin(), path_.end(), '\\'));
        if (depth > kMaxKeyDepth) {
            return fault("the key is " + std::to_string(depth) + " levels deep, past the " +
                         std::to_string(kMaxKeyDepth) + " levels a registry can hold" +
                         std::string(kSectionSkipped));
        }
        current_ = createKey(path_);
        section_ = Section::kKey;
    }

    // As RegCreateKeyEx, which creates the parents that are missing: one step a name. Null
    // when the key's values are not kept.
    RegKey* createKey(std::string_view path) {
        KeyLevel* level = &file_.roots;
        const WantedKey* wanted = wanted_;
        RegKey* key = nullptr;
        const bool kept = eachName(path, [&](std::string_view name) {
            if (wanted != nullptr) {
                const auto below = wanted->below.find(name);
                if (below == wanted->below.end()) return false;
                wanted = below->second.get();
            }
            auto found = level->find(name);
            if (found == level->end()) {
                found = level->emplace(std::string(name), std::make_unique<RegKey>()).first;
            }
            key = found->second.get();
            level = &key->subKeys;
            return true;
        });
        return kept && (wanted == nullptr || wanted->values) ? key : nullptr;
    }

    // The key and everything below it.
    void deleteKey(std::string_view path) {
        const std::size_t slash = path.rfind('\\');
        KeyLevel* level = &file_.roots;
        const bool found = eachName(path.substr(0, slash), [&](std::string_view name) {
            const auto below = level->find(name);
            if (below == level->end()) return false;
            level = &below->second->subKeys;
            return true;
        });
        if (!found) return;
        const auto key = level->find(path.substr(slash + 1));
        if (key != level->end()) level->erase(key);
    }

    void valueLine(std::string_view text) {
        const std::size_t firstLine = lines_.number();
        // The value goes into a key that is kept; else it is only checked.
        const bool kept = section_ == Section::kKey && current_ != nullptr;
        std::string name;
        std::string note;  // a fault of a line that is still read
        std::size_t pos = 1;
        if (text.front() == '"') {
            Unquoted quoted = unquote(text, "the value's name", kept);
            if (!quoted.ok) return fault(quoted.problem + std::string(kLineSkipped));
            name = std::move(quoted.text);
            note = std::move(quoted.unknownEscape);
            pos = quoted.end;
        }
        std::string_view rest = trimLeft(text.substr(pos));
        if (!rest.starts_with('=')) {
            return fault("expected = after the value's name" + std::string(kLineSkipped));
        }
        const std::string_view data = trimRight(trimLeft(rest.substr(1)));

        RegValue value;
        if (data.starts_with('-')) {
            if (!isEndOfData(data.substr(1))) {
                return fault("unexpected text after =-" + std::string(kLineSkipped));
            }
            if (!note.empty()) fault(std::move(note));
            if (section_ == Section::kKey && current_ != nullptr) current_->values.erase(name);
            if (section_ == Section::kNone) outsideAnyKey();
            return;
        }
        if (data.starts_with('"')) {
            Unquoted quoted = unquote(data, "the string", kept);
            if (!quoted.ok) {
                if (quoted.problem.ends_with("closing quote")) {
                    quoted.problem += " (a string cannot go on to the next line)";
                }
                return fault(quoted.problem + std::string(kLineSkipped));
            }
            if (!isEndOfData(data.substr(quoted.end))) {
                return fault("unexpected text after the string" + std::string(kLineSkipped));
            }
            if (note.empty()) note = std::move(quoted.unknownEscape);
            if (!kept) return store({}, {}, note);
            value.type = kTypeSz;
            value.data.assign(quoted.text.begin(), quoted.text.end());
            value.data.push_back(0);
        } else if (data.starts_with("dword:")) {
            const std::string_view digits = trimLeft(data.substr(6));
            const std::size_t count = countHexDigits(digits);
            if (count == 0 || count > 8 || !isEndOfData(digits.substr(count))) {
                return fault("expected dword: and 1 to 8 hex digits" + std::string(kLineSkipped));
            }
            if (!kept) return store({}, {}, note);
            const std::uint32_t number = *hexValue(digits.substr(0, count));
            value.type = kTypeDword;  // little-endian, as the registry keeps it
            for (int shift = 0; shift < 32; shift += 8) {
                value.data.push_back(static_cast<std::uint8_t>(number >> shift));
            }
        } else if (data.starts_with("hex:") || data.starts_with("hex(")) {
            std::string_view list = data.substr(4);
            std::uint32_t type = kTypeBinary;
            if (data[3] == '(') {
                const std::size_t digits = countHexDigits(list);
                const std::optional<std::uint32_t> number = hexValue(list.substr(0, digits));
                if (digits == 0 || !number || !list.substr(digits).starts_with("):")) {
                    return fault("expected hex(type): with the type in hex digits" +
                                 std::string(kLineSkipped));
                }
                type = *number;
                list.remove_prefix(digits + 2);
            }
            if (!note.empty()) fault(std::move(note));
            pending_ = PendingHex{firstLine, std::move(name), type, kept, {}};
            readHex(list);
            return;
        } else {
            return fault("expected \"text\", dword:, hex:, hex(type): or - after =" +
                         std::string(kLineSkipped));
        }
        store(std::move(name), std::move(value), note);
    }

    void readHex(std::string_view text) {
        switch (readHexChunk(text, pending_->kept ? &pending_->bytes : nullptr)) {
            case HexChunk::kDone:
                return finishHex();
            case HexChunk::kContinues:
                return;
            case HexChunk::kBad: {
                std::string reason = "expected bytes as hex digits between commas";
                reason +=
                    pending_->line == lines_.number()
                        ? std::string(kLineSkipped)
                        : "; the value from line " + std::to_string(pending_->line) + " is skipped";
                pending_.reset();
                return fault(std::move(reason));
            }
        }
    }

    // Blank lines and comments may come between the lines of a hex list; anything else than
    // hex data there ends the value, and regedit drops both.
    void continueHex(std::string_view line) {
        const std::string_view text = trimLeft(line);
        if (line.find('\0') == std::string_view::npos && (text.empty() || text.front() == ';')) {
            return;
        }
        // The order matters: a line without a NUL has some text left here, and one with a NUL is
        // caught before text.front() is called.
        if (line.find('\0') != std::string_view::npos || hexDigit(text.front()) < 0) {
            const std::size_t first = pending_->line;
            pending_.reset();
            return fault("the value from line " + std::to_string(first) +
                         " should go on here, but this is not hex data; the value and this "
                         "line are skipped");
        }
        readHex(text);
    }

    void finishHex() {
        PendingHex done = *std::move(pending_);
        pending_.reset();
        if (!done.kept) return store(std::move(done.name), {});
        RegValue value{done.type, std::move(done.bytes)};
        if (isStringType(value.type)) value.data = stringData(value.data, encoding_);
        store(std::move(done.name), std::move(value));
    }

    void outsideAnyKey() {
        fault("value outside any key (none is open before the first [key] or after a [-key])" +
              std::string(kLineSkipped));
    }

    // With the fault of a line that is still read, if there is one, first.
    void store(std::string name, RegValue value, std::string& note) {
        if (!note.empty()) fault(std::move(note));
        store(std::move(name), std::move(value));
    }

    void store(std::string name, RegValue value) {
        switch (section_) {
            case Section::kKey:
                if (current_ != nullptr) {
                    current_->values.insert_or_assign(std::move(name), std::move(value));
                }
                return;
            case Section::kNone:
                return outsideAnyKey();
            case Section::kSkipped:
                return;  // the key's line has said so
        }
    }

    LineReader& lines_;
    Encoding encoding_;
    FaultLog& faults_;
    const WantedKey* wanted_;
    std::string path_;  // of the key line being read
    RegFile file_;
    Section section_ = Section::kNone;
    // Points into file_ and may be used only while section_ is kKey.
    RegKey* current_ = nullptr;
    std::optional<PendingHex> pending_;
};

// Takes the first line from the reader, leaving the rest for the parser. On false the caller ends
// with no keys read.
bool readHeader(LineReader& lines, Encoding encoding, FaultLog& faults) {
    std::string_view line;
    // The result needs no check, as the first call gives a line even for empty input.
    lines.next(line);
    constexpr std::string_view kNothingRead = "; nothing in the file is read";
    if (line.find('\0') != std::string_view::npos) {
        faults.add(1, (encoding == Encoding::kAnsi
                           ? "NUL byte in the header (a UTF-16 file needs the byte order mark "
                             "FF FE)"
                           : "NUL character in the header") +
                          std::string(kNothingRead));
        return false;
    }
    const std::string_view header = trimLeft(line);
    if (header == kHeader4 || header == kHeader5) return true;
    faults.add(1, header == "REGEDIT"
                      ? "Windows 3.1's REGEDIT format is not read" + std::string(kNothingRead)
                      : "expected REGEDIT4 or " + std::string(kHeader5) + " as the first line" +
                            std::string(kNothingRead));
    return false;
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view left, std::string_view right) const noexcept {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (left[i] == right[i]) continue;
        const auto a = static_cast<unsigned char>(foldAscii(left[i]));
        const auto b = static_cast<unsigned char>(foldAscii(right[i]));
        if (a != b) return a < b;
    }
    return left.size() < right.size();
}

// Returns null when there is no such value. The key still owns what is pointed to, and the default
// value is found under the empty name.
const RegValue* RegKey::findValue(std::string_view name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

const RegKey* RegFile::findKey(std::string_view path) const {
    const KeyLevel* level = &roots;
    const RegKey* key = nullptr;
    const bool found = eachName(path, [&](std::string_view name) {
        const auto below = level->find(name);
        if (below == level->end()) return false;
        key = below->second.get();
        level = &key->subKeys;
        return true;
    });
    return found ? key : nullptr;
}

std::vector<std::pair<std::string, const RegKey*>> RegFile::keys() const {
    std::vector<std::pair<std::string, const RegKey*>> out;
    // Depth first without recursion: each level's keys go on the stack last name first.
    std::vector<std::pair<std::string, const RegKey*>> stack;
    const auto push = [&](const std::string& prefix, const KeyLevel& level) {
        for (auto key = level.rbegin(); key != level.rend(); ++key) {
            stack.emplace_back(prefix + key->first, key->second.get());
        }
    };
    push("", roots);
    while (!stack.empty()) {
        out.push_back(std::move(stack.back()));
        stack.pop_back();
        push(out.back().first + '\\', out.back().second->subKeys);
    }
    return out;
}

std::string RegFault::message() const {
    return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
}

namespace {

RegParseResult parse(const RegFileSource& source, const WantedKey* wanted) {
    RegParseResult result;
    FaultLog faults;
    const auto finish = [&] {
        result.faultCount = faults.count();
        result.faults = faults.takeFirst();
        return std::move(result);
    };
    LineReader lines(source, faults);
    const std::string_view start = lines.start(kUtf8Bom.size());
    Encoding encoding = Encoding::kAnsi;
    if (start.starts_with(kUtf16LeBom)) {
        encoding = Encoding::kUtf16Le;
        lines.skip(kUtf16LeBom.size());
    } else if (start.starts_with(kUtf16BeBom)) {
        faults.add(1,
                   "UTF-16 big-endian (byte order mark FE FF) is not read, only UTF-16LE (FF "
                   "FE); nothing in the file is read");
        return finish();
    } else if (start.starts_with(kUtf8Bom)) {
        lines.skip(kUtf8Bom.size());
    }
    lines.setEncoding(encoding);
    if (!readHeader(lines, encoding, faults)) return finish();
    Parser parser(lines, encoding, faults, wanted);
    parser.run();
    result.file = parser.take();
    return finish();
}

}  // namespace

namespace {

RegParseResult tooLarge() {
    RegParseResult result;
    result.faults.push_back({0, std::string(kTooLargeReason)});
    result.faultCount = 1;
    return result;
}

// The bytes as a file would give them, a chunk at a time.
RegFileSource wholeOf(std::string_view bytes) {
    return [bytes]() mutable {
        const std::string_view chunk = bytes.substr(0, std::size_t{1} << 16);
        bytes.remove_prefix(chunk.size());
        return chunk;
    };
}

}  // namespace

RegParseResult parseRegFile(std::string_view bytes) {
    if (bytes.size() > kMaxRegFileSize) return tooLarge();
    return parse(wholeOf(bytes), nullptr);
}

RegParseResult parseRegFile(std::string_view bytes, const std::vector<std::string>& onlyKeys) {
    if (bytes.size() > kMaxRegFileSize) return tooLarge();
    return parseRegFile(wholeOf(bytes), onlyKeys);
}

RegParseResult parseRegFile(const RegFileSource& source, const std::vector<std::string>& onlyKeys) {
    WantedKey wanted;
    for (const std::string& path : onlyKeys) {
        WantedKey* at = &wanted;
        eachName(path, [&](std::string_view name) {
            auto& below = at->below[std::string(name)];
            if (!below) below = std::make_unique<WantedKey>();
            at = below.get();
            return true;
        });
        at->values = true;
    }
    return parse(source, &wanted);
}

}  // namespace lurrin::platform
