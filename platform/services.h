#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"
#include "platform/settings_file.h"

namespace lurrin::platform {

// Sets up what this system needs of the process before anything else runs. On Linux: a write
// to a pipe whose reader has gone, standard error's among them, fails instead of killing it.
void prepareThisProcess();

// This system's implementations.
std::unique_ptr<Registry> makeMachineRegistry();
std::unique_ptr<ProcessLauncher> makeProcessLauncher();
std::unique_ptr<FileFinder> makeFileFinder();

// What the System Information launcher appends to the folder it reads from the registry.
std::u16string_view systemInformationFileName();

// The store of the user's settings of `application`: on Windows the current user's registry key
// Software\<application>, each section a subkey and each value a string; elsewhere the file
// <application>.conf in `configFolder`, the user's configuration folder (empty where none is
// known), written whole or not at all.
std::unique_ptr<UserSettingsStore> makeUserSettingsStore(std::u16string_view application,
                                                         std::u16string_view configFolder);

}  // namespace lurrin::platform
