#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lurrin::platform {

struct SettingsEntry {
    std::u16string_view key;
    std::u16string_view text;
};

// How a save ended. Not saved: the old file, if there was one, is as it was, and `why` says
// why. Saved: `why` says what else happened to the file, or is empty.
struct SettingsSave {
    bool saved = false;
    std::string why;
};

// A settings file of the application's own, in the INI form that Qt's QSettings writes and
// reads: a "[section]" line, then "key=text" lines.
class SettingsFile {
public:
    virtual ~SettingsFile() = default;
    // Replaces the file at `path` by one in which `section` holds `entries` and the rest of
    // the old file is kept, all or nothing. The keys and texts are plain: letters, digits,
    // '-', '_' and '.'.
    virtual SettingsSave saveSection(std::u16string_view path, std::u16string_view section,
                                     std::span<const SettingsEntry> entries) = 0;
};

// The per-user settings of one application, where this system keeps them.
class UserSettingsStore {
public:
    virtual ~UserSettingsStore() = default;
    // The file or registry key written to, as a message names it.
    virtual std::u16string place() const = 0;
    // Sets `section` to hold `entries`, keys and texts as SettingsFile takes them.
    virtual SettingsSave saveSection(std::u16string_view section,
                                     std::span<const SettingsEntry> entries) = 0;
};

}  // namespace lurrin::platform
