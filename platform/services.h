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

// Where the user's settings of `application` are kept: on Windows the key of the current user's
// registry that holds them, written as a path of that hive; elsewhere empty, for the
// application's own settings file in the user's configuration folder.
std::u16string userSettingsRegistryKey(std::u16string_view application);

// Where the user's settings are kept in a file of the application's own, the writer of that
// file; on Windows, where they are kept in the registry, none.
std::unique_ptr<SettingsFile> makeUserSettingsFile();

}  // namespace lurrin::platform
