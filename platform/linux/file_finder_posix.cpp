#include "platform/linux/file_finder_posix.h"

#include <sys/stat.h>

#include "platform/text_encoding.h"

namespace lurrin::platform {

std::u16string PosixFileFinder::findNormalFile(std::u16string_view path) {
    // A NUL would cut the path short and name some other file.
    if (path.find(u'\0') != std::u16string_view::npos) return {};
    const std::string file = toAnsiCodePage(path);
    struct stat status {};
    if (file.empty() || stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    const std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // A dot-file is what this system calls hidden.
    if (name.empty() || name.front() == '.') return {};
    return fromAnsiCodePage(name);
}

}  // namespace lurrin::platform
