/*
 * Looks up a path with the ANSI file search and returns the matched name without its folder, or an
 * empty string when there is no acceptable match.
 */
#include <windows.h>

#include <string>

#include "platform/text_encoding.h"
#include "platform/windows/windows_services.h"

namespace lurrin::platform {

std::u16string FindFirstFileFinder::findNormalFile(std::u16string_view path) {
    // A null character would cut the path short and name some other file.
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return {};

    const std::string ansi = toAnsiCodePage(path);
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(ansi.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    // Only the first match is judged, and found already holds its data, so the search can end
    // here.
    FindClose(search);

    constexpr DWORD notNormal =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((found.dwFileAttributes & notNormal) != 0) return {};
    return fromAnsiCodePage(found.cFileName);
}

}  // namespace lurrin::platform
