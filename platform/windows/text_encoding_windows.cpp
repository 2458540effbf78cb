#include <windows.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"

namespace lurrin::platform {

namespace {

// On Windows wchar_t is UTF-16 like char16_t; only the system reads and writes through these.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

const wchar_t* wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
wchar_t* wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}

int checkedLength(std::size_t size) {
    if (size > INT_MAX)
        throw std::length_error("Text too long for the Windows code page functions");
    return static_cast<int>(size);
}

[[noreturn]] void throwLastError(const char* what) {
    throw std::runtime_error(std::string(what) + " failed with Windows error " +
                             std::to_string(GetLastError()));
}

// ExpandEnvironmentStringsW stops at the first null character, so it sees one piece at a time.
std::u16string expandPiece(const std::u16string& piece) {
    DWORD size = ExpandEnvironmentStringsW(wide(piece.c_str()), nullptr, 0);
    for (;;) {
        if (size == 0) throwLastError("ExpandEnvironmentStringsW");
        std::u16string expanded(size, u'\0');
        const DWORD needed =
            ExpandEnvironmentStringsW(wide(piece.c_str()), wide(expanded.data()), size);
        if (needed == 0) throwLastError("ExpandEnvironmentStringsW");
        // A variable may have grown since the size was asked for; then ask again.
        if (needed <= size) {
            expanded.resize(needed - 1);  // without the terminating null
            return expanded;
        }
        size = needed;
    }
}

}  // namespace

std::string toAnsiCodePage(std::u16string_view text) {
    if (text.empty()) return {};
    const int length = checkedLength(text.size());
    // No default character given: Windows puts its own, '?', for what the code page lacks.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide(text.data()), length, nullptr, 0, nullptr, nullptr);
    if (size == 0) throwLastError("WideCharToMultiByte");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, wide(text.data()), length, bytes.data(), size, nullptr,
                            nullptr) == 0)
        throwLastError("WideCharToMultiByte");
    return bytes;
}

std::u16string fromAnsiCodePage(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = checkedLength(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (size == 0) throwLastError("MultiByteToWideChar");
    std::u16string text(static_cast<std::size_t>(size), u'\0');
    if (MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide(text.data()), size) == 0)
        throwLastError("MultiByteToWideChar");
    return text;
}

std::u16string expandEnvironmentStrings(std::u16string_view text) {
    std::u16string result;
    for (;;) {
        const std::size_t end = text.find(u'\0');
        const std::u16string piece(text.substr(0, end));
        if (!piece.empty()) result += expandPiece(piece);
        if (end == std::u16string_view::npos) return result;
        result += u'\0';
        text.remove_prefix(end + 1);
    }
}

}  // namespace lurrin::platform
