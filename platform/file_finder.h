#pragma once

#include <string>
#include <string_view>

namespace lurrin::platform {

class FileFinder {
public:
    virtual ~FileFinder() = default;
    // A directory lookup for a normal file: returns its name, or the empty text when there is
    // none. Folders and hidden or system files are not found.
    virtual std::u16string findNormalFile(std::u16string_view path) = 0;
};

}  // namespace lurrin::platform
