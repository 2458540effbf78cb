#pragma once

#include <memory>
#include <string_view>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"

namespace lurrin::platform {

// This system's implementations.
std::unique_ptr<Registry> makeMachineRegistry();
std::unique_ptr<ProcessLauncher> makeProcessLauncher();
std::unique_ptr<FileFinder> makeFileFinder();

// What the System Information launcher appends to the folder it reads from the registry.
std::u16string_view systemInformationFileName();

}  // namespace lurrin::platform
