#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/settings_file.h"

namespace lurrin::platform {

// The calls that put the new file on the disk, each replaceable so that a test can make it
// fail as a full or failing disk does.
struct FileWriteCalls {
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    static FileWriteCalls ofThisSystem();
};

// The largest settings file that is read; a larger one is no settings file of the program's
// and is replaced without being read.
inline constexpr std::size_t kLargestSettingsFile = 1 << 20;

// The new file is written beside the old one under a temporary name, flushed to the disk and
// renamed over it, so that the file is at every moment either the old one or the new one,
// complete. Only a regular file is replaced, or the file made where there is none: a device,
// a FIFO, a socket or a folder at the path, or a symbolic link to one, is left alone and never
// opened for reading or writing. A symbolic link to a regular file keeps pointing at it, the
// file it points at being replaced. Temporary files that an earlier save left behind, when its
// process was killed, are removed.
class PosixSettingsFile : public SettingsFile {
public:
    explicit PosixSettingsFile(FileWriteCalls calls = FileWriteCalls::ofThisSystem());
    SettingsSave saveSection(std::u16string_view path, std::u16string_view section,
                             std::span<const SettingsEntry> entries) override;

private:
    FileWriteCalls calls_;
};

// The application's settings file in the user's configuration folder, written by a
// PosixSettingsFile; with no folder known, nothing is written.
class UserSettingsFile final : public UserSettingsStore {
public:
    UserSettingsFile(std::u16string_view application, std::u16string_view configFolder,
                     FileWriteCalls calls = FileWriteCalls::ofThisSystem());
    std::u16string place() const override { return path_; }
    SettingsSave saveSection(std::u16string_view section,
                             std::span<const SettingsEntry> entries) override;

private:
    bool folderKnown_;
    std::u16string path_;
    PosixSettingsFile file_;
};

// The name of the temporary files of a save of `fileName` by process `pid`, up to the random
// part: "<fileName>.tmp-<pid>-".
std::string settingsTemporaryPrefix(const std::string& fileName, pid_t pid);

}  // namespace lurrin::platform
