/*
 * Checks how window settings are merged into INI text and how the result is put on disk on a POSIX
 * system. A save reads the old file, merges one section into its text, writes and flushes a new
 * file, renames that over the old one and then flushes the folder. The system calls for this come
 * in a table, FileWriteCalls, so a test can swap one of them and make a full disk or a failing
 * rename happen at a chosen point. After each failure the old file must be whole and no other file
 * left behind. The last tests cover paths that hold something other than a regular file, and
 * temporary files left by saves that were killed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <vector>

#include "case_name.h"
#include "platform/linux/settings_file_posix.h"
#include "platform/linux/settings_ini.h"
#include "support/test_folder.h"

namespace lurrin::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct MergeCase {
    const char* name;
    std::string old;
    std::string merged;
    // How many lines of the old text could not be kept.
    int dropped;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.name; }
};

class MergeIniSection : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeIniSection, SetsTheKeysAndKeepsTheRestOfWhatReadsAsIni) {
    // The same two entries go into every row, so each expected text has MainLeft=15 before
    // MainTop=-30, whatever order the old text had them in.
    const IniEntry entries[] = {{"MainLeft", "15"}, {"MainTop", "-30"}};
    const MergedSettings merged = mergeIniSection(GetParam().old, "Settings", entries);
    EXPECT_EQ(merged.text, GetParam().merged);
    EXPECT_EQ(merged.droppedLines, GetParam().dropped);
}

// The section's own keys are taken out where they stood and put at its end, so MainWidth=2 comes
// to stand before them. Sections are parted by one empty line. The garbage row loses seven lines:
// the one without an equals sign, "[broken", "=no key", the name of control characters, the bytes
// FF FE, the value holding a NUL, and "[B]x". As "[B]x" opens no section, d=4 stays in [A]. The s
// suffix there keeps the NUL from ending the text early.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeIniSection,
    testing::Values(
        MergeCase{"NoOldFile", "", "[Settings]\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"ReplacesItsKeysAndKeepsTheSectionsOthers",
                  "[Settings]\nMainTop=1\nMainWidth=2\nMainLeft = 3\n",
                  "[Settings]\nMainWidth=2\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"KeepsOtherSectionsInTheirPlaces",
                  "[A]\na=1\n\n[Settings]\nMainLeft=9\n\n[B]\nb=\"x; y\"\n",
                  "[A]\na=1\n\n[Settings]\nMainLeft=15\nMainTop=-30\n\n[B]\nb=\"x; y\"\n", 0},
        MergeCase{"AddsTheSectionAtTheEnd", "[General]\nx=1\n",
                  "[General]\nx=1\n\n[Settings]\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"KeysBeforeAnySection", "x=1\n", "x=1\n\n[Settings]\nMainLeft=15\nMainTop=-30\n",
                  0},
        MergeCase{"CrLfAndCrEndLines", "[A]\r\na=1\rb=2\r\n",
                  "[A]\na=1\nb=2\n\n[Settings]\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"CommentsStay", "; mine\n[A]\n# also mine\na=1\n",
                  "; mine\n\n[A]\n# also mine\na=1\n\n[Settings]\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"TheSectionTwiceKeepsTheKeysInItsFirst",
                  "[Settings]\nMainLeft=1\n[A]\na=1\n[Settings]\nMainTop=2\nc=3\n",
                  "[Settings]\nMainLeft=15\nMainTop=-30\n\n[A]\na=1\n\n[Settings]\nc=3\n", 0},
        MergeCase{"KeysOfAnotherCaseAreOtherKeys", "[Settings]\nmainleft=1\n",
                  "[Settings]\nmainleft=1\nMainLeft=15\nMainTop=-30\n", 0},
        MergeCase{"GarbageIsDroppedAndCounted",
                  "[A]\na=1\nno equals sign\n[broken\n=no key\n\x01\x02=3\nb=\xff\xfe\nc=\0\n"
                  "[B]x\nd=4\n"s,
                  "[A]\na=1\nd=4\n\n[Settings]\nMainLeft=15\nMainTop=-30\n", 7},
        MergeCase{"UnicodeTextStays", "[A]\nname=Zo\xc3\xab \xe2\x82\xac\n",
                  "[A]\nname=Zo\xc3\xab \xe2\x82\xac\n\n[Settings]\nMainLeft=15\nMainTop=-30\n",
                  0}),
    CaseName());

// Binary, so that line ends and stray bytes compare exactly. A file that cannot be opened gives an
// empty string, which a comparison with some text then shows as a failure.
std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces what was there. The stream is closed at the end of the statement, so the text is in the
// file when the function returns.
void writeWhole(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class PosixSettings : public testing::Test {
protected:
    // Makes a new settings file object on each call, so nothing but the disk carries over from one
    // save to the next. Each byte of the path becomes one UTF-16 unit, which is right only for
    // ASCII, so the test folder's path has to be ASCII. Without an argument the real system calls
    // are used.
    SettingsSave save(const FileWriteCalls& calls = FileWriteCalls::ofThisSystem()) {
        PosixSettingsFile settings(calls);
        const SettingsEntry entries[] = {{u"MainLeft", u"15"}, {u"MainTop", u"-30"}};
        const std::string path = file.string();
        return settings.saveSection(std::u16string(path.begin(), path.end()), u"Settings", entries);
    }
    // What the folder holds, apart from what the test made there.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        // A folder lists its entries in no set order; sorted, they can be compared with a fixed
        // list. A temporary file left behind shows up here too.
        std::sort(found.begin(), found.end());
        return found;
    }

    testing_support::TestFolder own{"settings"};
    const fs::path folder = own.path();
    // Not const, unlike the others: a test may point it elsewhere before it saves.
    fs::path file = folder / "LURRIN.conf";
    const std::string oldText = "[Other]\nkept=yes\n\n[Settings]\nMainLeft=1\nMainTop=2\n";
    // What save() must make of oldText: [Other] untouched, and the two keys replaced in
    // [Settings].
    const std::string newText = "[Other]\nkept=yes\n\n[Settings]\nMainLeft=15\nMainTop=-30\n";
};

TEST_F(PosixSettings, MakesTheFileAndItsFolderWithTheUsualPermissions) {
    // The folder "config" does not exist yet, so the save has to make it first.
    file = folder / "config" / "LURRIN.conf";
    // The mask belongs to the whole process. It is set to 022 so the result does not depend on who
    // runs the test: 0666 without 022 is 0644, the four permissions expected below. It is put back
    // before the ASSERT, which could leave the test early.
    const mode_t mask = umask(022);
    const SettingsSave result = save();
    umask(mask);
    ASSERT_TRUE(result.saved) << result.why;
    EXPECT_EQ(result.why, "");
    EXPECT_EQ(readWhole(file), "[Settings]\nMainLeft=15\nMainTop=-30\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
}

// The user's store: the application's file in the configuration folder, named as it is written.
TEST_F(PosixSettings, TheUserStoreIsTheApplicationsFileInTheConfigurationFolder) {
    const std::string path = folder.string();
    const std::string written = file.string();
    UserSettingsFile store(u"LURRIN", std::u16string(path.begin(), path.end()));
    // The place is the folder, a slash, the application's name and ".conf", with the name's
    // capitals kept.
    EXPECT_EQ(store.place(), std::u16string(written.begin(), written.end()));
    const SettingsEntry entries[] = {{u"MainLeft", u"15"}};
    const SettingsSave result = store.saveSection(u"Settings", entries);
    ASSERT_TRUE(result.saved) << result.why;
    EXPECT_EQ(readWhole(file), "[Settings]\nMainLeft=15\n");
}

TEST_F(PosixSettings, WithNoConfigurationFolderTheUserStoreWritesNothingAndSaysWhy) {
    // Were it tried, the write would fail: nothing may reach the file system's root.
    bool tried = false;
    FileWriteCalls calls = FileWriteCalls::ofThisSystem();
    calls.write = [&tried](int, const void*, std::size_t) -> ssize_t {
        tried = true;
        errno = EIO;
        return -1;
    };
    UserSettingsFile store(u"LURRIN", u"", calls);
    // With an empty folder the place is a path in the root of the file system, which is why the
    // save has to refuse before its first write.
    EXPECT_EQ(store.place(), u"/LURRIN.conf");
    const SettingsEntry entries[] = {{u"MainLeft", u"15"}};
    const SettingsSave result = store.saveSection(u"Settings", entries);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.why, "no configuration folder is known");
    EXPECT_FALSE(tried);
}

TEST_F(PosixSettings, ReplacesTheOldFileKeepingItsOtherSectionsAndPermissions) {
    writeWhole(file, oldText);
    // 0640, which differs from the 0644 a new file gets in the test above. The expected
    // permissions can thus only come from the old file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const SettingsSave result = save();
    ASSERT_TRUE(result.saved) << result.why;
    EXPECT_EQ(readWhole(file), newText);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // Another inode means a new file took the name. A program that has the old one open goes on
    // reading the old text, whole.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not renamed over";
    EXPECT_EQ(names(), std::vector<std::string>{"LURRIN.conf"});
}

TEST_F(PosixSettings, WritesWhateverPartOfTheTextEachWriteTakes) {
    writeWhole(file, oldText);
    FileWriteCalls calls = FileWriteCalls::ofThisSystem();
    calls.write = [](int fd, const void* bytes, std::size_t count) {
        // A write may take fewer bytes than it was offered, and the caller must go on with the
        // rest. Three at a time, the 53 bytes of newText need 18 writes, the last of them for 2
        // bytes.
        return ::write(fd, bytes, std::min<std::size_t>(count, 3));
    };
    ASSERT_TRUE(save(calls).saved);
    EXPECT_EQ(readWhole(file), newText);
}

// A disk that fills up after `room` bytes: the write that would pass it writes what fits, the
// next one fails.
FileWriteCalls fullAfter(std::size_t room, std::size_t& written) {
    FileWriteCalls calls = FileWriteCalls::ofThisSystem();
    calls.write = [room, &written](int fd, const void* bytes, std::size_t count) -> ssize_t {
        // With room for 10 bytes and 53 offered, the first write takes 10 and reports 10. The next
        // finds written at 10 and fails with ENOSPC, the way a real disk fills up.
        if (written >= room) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t done = ::write(fd, bytes, std::min(count, room - written));
        if (done > 0) written += static_cast<std::size_t>(done);
        return done;
    };
    return calls;
}

TEST_F(PosixSettings, ADiskFullAtAnyByteLeavesTheOldFileWhole) {
    writeWhole(file, oldText);
    // Goes through every length that is too short, 0 to 52 bytes for a text of 53. Room 0 fails at
    // the first write, the others after part of the text was written. Each round starts from the
    // file the last one left, so damage done in one would show.
    for (std::size_t room = 0; room < newText.size(); ++room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        std::size_t written = 0;
        const SettingsSave result = save(fullAfter(room, written));
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.why, "writing it failed: No space left on device");
        EXPECT_EQ(readWhole(file), oldText);
        EXPECT_EQ(names(), std::vector<std::string>{"LURRIN.conf"});
    }
    std::size_t written = 0;
    // Room for exactly the whole text is enough, so the failures above come from the missing bytes
    // and not from the simulated disk itself.
    EXPECT_TRUE(save(fullAfter(newText.size(), written)).saved);
    EXPECT_EQ(readWhole(file), newText);
}

TEST_F(PosixSettings, ADiskFullAtAnyByteMakesNoFileWhereThereWasNone) {
    // The section alone, as there is no old text to merge with: 35 bytes, so the loop tries 0 to
    // 34.
    const std::size_t size = std::string("[Settings]\nMainLeft=15\nMainTop=-30\n").size();
    for (std::size_t room = 0; room < size; ++room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        std::size_t written = 0;
        EXPECT_FALSE(save(fullAfter(room, written)).saved);
        // Neither a settings file cut short nor a temporary one may remain.
        EXPECT_TRUE(names().empty());
    }
}

struct FailingCallCase {
    const char* name;
    // Swaps one call in a table that otherwise holds the real ones, so the save gets as far as
    // that step.
    std::function<void(FileWriteCalls&)> breakCall;
    const char* why;
    friend void PrintTo(const FailingCallCase& row, std::ostream* out) { *out << row.name; }
};

class PosixSettingsFailingCall : public PosixSettings,
                                 public testing::WithParamInterface<FailingCallCase> {};

// Each of these calls fails before the new file has taken the old one's name, so the old text must
// still be there and the unfinished file must be gone.
TEST_P(PosixSettingsFailingCall, LeavesTheOldFileWholeAndSaysWhy) {
    writeWhole(file, oldText);
    FileWriteCalls calls = FileWriteCalls::ofThisSystem();
    GetParam().breakCall(calls);
    const SettingsSave result = save(calls);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.why, GetParam().why);
    EXPECT_EQ(readWhole(file), oldText);
    EXPECT_EQ(names(), std::vector<std::string>{"LURRIN.conf"});
}

// The error is a template argument, so a lambda can call this without capturing anything. It sets
// errno and returns the -1 that the failing calls share.
template <int error>
int failWith() {
    errno = error;
    return -1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosixSettingsFailingCall,
    testing::Values(FailingCallCase{"WriteIoError",
                                    [](FileWriteCalls& calls) {
                                        calls.write = [](int, const void*, std::size_t) -> ssize_t {
                                            return failWith<EIO>();
                                        };
                                    },
                                    "writing it failed: Input/output error"},
                    FailingCallCase{"WriteTakesNothing",
                                    [](FileWriteCalls& calls) {
                                        calls.write = [](int, const void*, std::size_t) -> ssize_t {
                                            // A write that takes nothing sets no errno and makes
                                            // no progress. It has to end the save as an error,
                                            // since repeating it for as long as bytes remain might
                                            // never end.
                                            return 0;
                                        };
                                    },
                                    "writing it failed: Input/output error"},
                    FailingCallCase{"FsyncIoError",
                                    [](FileWriteCalls& calls) {
                                        calls.fsync = [](int) { return failWith<EIO>(); };
                                    },
                                    "flushing it to the disk failed: Input/output error"},
                    // As on NFS, where a full disk may only show when the file is closed.
                    FailingCallCase{"CloseNoSpace",
                                    [](FileWriteCalls& calls) {
                                        // The descriptor is really closed before the failure is
                                        // reported; otherwise the test would leave it open.
                                        calls.close = [](int fd) {
                                            ::close(fd);
                                            return failWith<ENOSPC>();
                                        };
                                    },
                                    "writing it failed: No space left on device"},
                    FailingCallCase{"RenameIoError",
                                    [](FileWriteCalls& calls) {
                                        // Nothing is moved, so the finished new file is still
                                        // there under its temporary name and has to be removed by
                                        // the save.
                                        calls.rename = [](const char*, const char*) {
                                            return failWith<EIO>();
                                        };
                                    },
                                    "replacing it failed: Input/output error"}),
    CaseName());

TEST_F(PosixSettings, AFolderThatCannotBeFlushedIsSaidButTheFileIsSaved) {
    FileWriteCalls calls = FileWriteCalls::ofThisSystem();
    int flushes = 0;
    // The first flush is for the new file and the second for its folder, after the rename. By then
    // the new text is in place, so the save counts as done and the failure is only mentioned in
    // why.
    calls.fsync = [&flushes](int fd) { return ++flushes == 2 ? failWith<EIO>() : ::fsync(fd); };
    const SettingsSave result = save(calls);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.why, "its folder could not be flushed to the disk: Input/output error");
    EXPECT_EQ(readWhole(file), "[Settings]\nMainLeft=15\nMainTop=-30\n");
}

TEST_F(PosixSettings, AGarbledFileIsSavedWithoutItsGarbageAndSaysSo) {
    // The literal is cut after \x7f because the E that follows is a hex digit and would be taken
    // into the escape. The two lines dropped are this first one and "%%garbage%%".
    writeWhole(file,
               "\x7f"
               "ELF\x02\x01\n[Other]\nkept=yes\n%%garbage%%\n");
    const SettingsSave result = save();
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.why, "2 lines in it that were not settings were dropped");
    EXPECT_EQ(readWhole(file), "[Other]\nkept=yes\n\n[Settings]\nMainLeft=15\nMainTop=-30\n");
}

TEST_F(PosixSettings, AFileLargerThanTheLimitIsReplacedUnreadAndSaysSo) {
    // Sparse, so that it takes no room: a hundred times the limit.
    writeWhole(file, "[Other]\nkept=yes\n");
    // The file still starts with a good [Other] section, which is missing from the result below:
    // over the limit, nothing is read, not even what looks usable.
    fs::resize_file(file, 100 * kLargestSettingsFile);
    const SettingsSave result = save();
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.why,
              "it was larger than 1 MiB, so it was not read and now holds only [Settings]");
    EXPECT_EQ(readWhole(file), "[Settings]\nMainLeft=15\nMainTop=-30\n");

    // At the limit, read whole.
    const std::string comment(kLargestSettingsFile - 18, ';');
    // The text after the comment has 18 bytes: 1 for the line end, 8 for "[Other]" and 9 for
    // "kept=yes" with theirs. Together with the comment that is exactly the limit, which must
    // still be accepted.
    writeWhole(file, comment + "\n[Other]\nkept=yes\n");
    ASSERT_EQ(fs::file_size(file), kLargestSettingsFile);
    // An empty why means that the file was neither found too large nor lost any lines.
    EXPECT_EQ(save().why, "");
    EXPECT_EQ(readWhole(file),
              comment + "\n\n[Other]\nkept=yes\n\n[Settings]\nMainLeft=15\nMainTop=-30\n");
}

TEST_F(PosixSettings, ASymbolicLinkToARegularFileStaysALinkToTheNewFile) {
    fs::create_directories(folder / "dotfiles");
    writeWhole(folder / "dotfiles" / "LURRIN.conf", oldText);
    // The target is relative, so it counts from the folder the link is in and not from where the
    // test runs.
    fs::create_symlink("dotfiles/LURRIN.conf", file);
    ASSERT_TRUE(save().saved);
    // A rename onto the link's own name would put a plain file in its place. The new file has to
    // replace the one the link leads to.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readWhole(folder / "dotfiles" / "LURRIN.conf"), newText);
    // The order is by byte value, where capitals come before small letters.
    EXPECT_EQ(names(), (std::vector<std::string>{"LURRIN.conf", "dotfiles"}));
}

// What stands at the path instead of a regular file. Devices are made in the test's folder:
// this test never points the program at a real one.
struct NotAFileCase {
    const char* name;
    std::function<bool(const fs::path& folder, const fs::path& file)> make;  // false: skip
    const char* why;  // {} stands for the test's folder
    friend void PrintTo(const NotAFileCase& row, std::ostream* out) { *out << row.name; }
};

// Needs privileges; where they are missing, the result is false and the test is skipped.
bool makeZeroDevice(const fs::path& node) {
    return mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

class PosixSettingsNotAFile : public PosixSettings,
                              public testing::WithParamInterface<NotAFileCase> {};

TEST_P(PosixSettingsNotAFile, IsLeftAloneWithoutHangingAndSaysWhy) {
    if (!GetParam().make(folder, file)) GTEST_SKIP() << "cannot make it here: " << errno;
    // Taken after the node was made, so the list has the node itself and, for a link, its target
    // if there is one.
    const std::vector<std::string> before = names();
    // lstat looks at the entry itself and stat at what it leads to. For a link that leads nowhere
    // stat fails and leaves the struct as it was, so both are zeroed here and below to compare as
    // equal.
    struct stat linkBefore {
    }, targetBefore{};
    lstat(file.c_str(), &linkBefore);
    stat(file.c_str(), &targetBefore);

    // A save that blocks on a FIFO is let go by a writer, so that the test ends either way.
    auto saving = std::async(std::launch::async, [this] { return save(); });
    bool blocked = false;
    // Twenty seconds is far more than a save takes, so running out of them counts as being
    // blocked.
    if (saving.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        blocked = true;
        // Opening the FIFO for writing frees a save that waits for a writer, and opening it for
        // reading frees one that waits for a reader. Both opens are non-blocking, so this thread
        // cannot get stuck in turn. Without them get() below would wait forever.
        const int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
        const int reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0) close(reader);
    }
    const SettingsSave result = saving.get();
    EXPECT_FALSE(blocked) << "the save blocked";
    EXPECT_FALSE(result.saved);
    std::string why = GetParam().why;
    // The folder's name is only known while the test runs, so the expected text has a placeholder
    // for it. A row without one is compared as it stands.
    if (const auto at = why.find("{}"); at != std::string::npos)
        why.replace(at, 2, folder.string());
    EXPECT_EQ(result.why, why);

    // No temporary file was left next to the node, and nothing was removed.
    EXPECT_EQ(names(), before);
    struct stat linkAfter {
    }, targetAfter{};
    lstat(file.c_str(), &linkAfter);
    stat(file.c_str(), &targetAfter);
    // The same mode and inode mean that the entry was not replaced by another, and for a link also
    // that it is still the same link.
    EXPECT_EQ(linkAfter.st_mode, linkBefore.st_mode);
    EXPECT_EQ(linkAfter.st_ino, linkBefore.st_ino);
    EXPECT_EQ(targetAfter.st_mode, targetBefore.st_mode);
    EXPECT_EQ(targetAfter.st_ino, targetBefore.st_ino);
    // The device number, which has a meaning only for device nodes; elsewhere it compares as
    // equal.
    EXPECT_EQ(targetAfter.st_rdev, targetBefore.st_rdev);
}

// In each row the save must refuse and say what it found. For a link the message names the target
// it leads to, or gives the system's reason when it leads to none. A link to a missing file is
// refused too, and no file is made at its target.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixSettingsNotAFile,
    testing::Values(
        NotAFileCase{
            "Fifo",
            [](const fs::path&, const fs::path& file) { return mkfifo(file.c_str(), 0644) == 0; },
            "it is a FIFO, not a regular file, and was left alone"},
        NotAFileCase{"LinkToAFifo",
                     [](const fs::path& folder, const fs::path& file) {
                         // The link is made first and leads nowhere until the FIFO exists. Its
                         // target is written as the bare name, while the expected message gives
                         // the full path.
                         fs::create_symlink("pipe", file);
                         return mkfifo((folder / "pipe").c_str(), 0644) == 0;
                     },
                     "it is a symbolic link to {}/pipe, a FIFO, not a regular file, and was left "
                     "alone"},
        NotAFileCase{"Device",
                     [](const fs::path&, const fs::path& file) { return makeZeroDevice(file); },
                     "it is a character device, not a regular file, and was left alone"},
        NotAFileCase{"LinkToADevice",
                     [](const fs::path& folder, const fs::path& file) {
                         // When the device cannot be made, the link stays behind without a target,
                         // but the test is then skipped and the folder removed with it.
                         fs::create_symlink(folder / "zero", file);
                         return makeZeroDevice(folder / "zero");
                     },
                     "it is a symbolic link to {}/zero, a character device, not a regular file, "
                     "and was left alone"},
        NotAFileCase{
            "Folder",
            [](const fs::path&, const fs::path& file) { return fs::create_directory(file); },
            "it is a folder, not a regular file, and was left alone"},
        NotAFileCase{"LinkToNothing",
                     [](const fs::path& folder, const fs::path& file) {
                         fs::create_symlink(folder / "missing", file);
                         return true;
                     },
                     "it is a symbolic link that leads to no file (No such file or directory), "
                     "and was left alone"},
        NotAFileCase{"LinkLoop",
                     [](const fs::path&, const fs::path& file) {
                         // A link to itself. Following it ends in the system's error for too many
                         // links, not in the one for a missing file.
                         fs::create_symlink(file, file);
                         return true;
                     },
                     "it is a symbolic link that leads to no file (Too many levels of symbolic "
                     "links), and was left alone"}),
    CaseName());

// A process that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = fork();
    // _exit and not exit: the child has copies of the test program's buffers and exit handlers,
    // and exit would write out and run them a second time.
    if (child == 0) _exit(0);
    int status = 0;
    // Until it is waited for, an ended child still holds its process number and would look as if
    // it existed.
    waitpid(child, &status, 0);
    return child;
}

TEST_F(PosixSettings, RemovesTheTemporaryFilesOfKilledSavesOnly) {
    // Writes a file under the name and gives the name back, so that the lists below can be built
    // while the files are made.
    const auto make = [&](const std::string& name) {
        writeWhole(folder / name, newText);
        return name;
    };
    // The one file that must go: it has the temporary prefix for this settings file, and the
    // process number in it belongs to a process that has ended.
    const std::string killed =
        make(settingsTemporaryPrefix("LURRIN.conf", endedProcess()) + "a1B2c3");
    // Each of these misses one condition. The first two do not carry the prefix, the third names a
    // process that is still running, this test's parent, and the last belongs to another settings
    // file.
    const std::vector<std::string> kept{
        // QSaveFile's naming, as earlier versions left them, is also the naming of a backup.
        make("LURRIN.conf.QrStUv"), make("LURRIN.conf.backup"),
        make(settingsTemporaryPrefix("LURRIN.conf", getppid()) + "a1B2c3"),
        make(settingsTemporaryPrefix("OTHER.conf", endedProcess()) + "a1B2c3")};
    // Two hours old, while the killed save's file is new. Age must not decide: the old ones stay
    // and the new one goes.
    for (const std::string& name : kept) {
        fs::last_write_time(folder / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    ASSERT_TRUE(save().saved);
    // The killed save's file is left out of the list, and the file just saved is added. The list
    // is sorted because names() gives its result in order.
    std::vector<std::string> expected = kept;
    expected.push_back("LURRIN.conf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

}  // namespace
}  // namespace lurrin::platform
