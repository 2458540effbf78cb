#include "platform/services.h"

#include "platform/windows/windows_services.h"

namespace lurrin::platform {

std::unique_ptr<Registry> makeMachineRegistry() {
    return std::make_unique<AdvapiRegistry>();
}

std::unique_ptr<ProcessLauncher> makeProcessLauncher() {
    return std::make_unique<CreateProcessLauncher>();
}

std::unique_ptr<FileFinder> makeFileFinder() {
    return std::make_unique<FindFirstFileFinder>();
}

std::u16string_view systemInformationFileName() {
    // The leading backslash separates the name from the folder it is appended to.
    return u"\\MSINFO32.EXE";
}

// Windows ends no process for writing to a pipe without a reader: the write fails.
void prepareThisProcess() {}

std::unique_ptr<UserSettingsStore> makeUserSettingsStore(std::u16string_view application,
                                                         std::u16string_view) {
    return std::make_unique<RegistryUserSettings>(application);
}

}  // namespace lurrin::platform
