#pragma once

#include <memory>
#include <string>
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

// Where the user's settings of `application` are kept: on Windows the key of the current user's
// registry that holds them, written as a path of that hive; elsewhere empty, for the
// application's own settings file in the user's configuration folder.
std::u16string userSettingsRegistryKey(std::u16string_view application);

}  // namespace lurrin::platform
