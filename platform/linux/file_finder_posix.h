/*
 * Declares a file finder for POSIX systems that keeps no state of its own.
 */
#pragma once

#include "platform/file_finder.h"

namespace lurrin::platform {

class PosixFileFinder : public FileFinder {
public:
    std::u16string findNormalFile(std::u16string_view path) override;
};

}  // namespace lurrin::platform
