// The About window over the registry file, which stands in for the registry on Linux only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <fstream>

#include "about_window_fixture.h"
#include "platform/linux/reg_file_registry.h"
#include "support/case_name.h"

namespace lurrin {
namespace {

using testing_support::answerModal;
using testing_support::borrowed;

// One broken file and the name its case goes by. PrintTo has googletest show that name in place of
// the raw bytes of the row.
struct RegistryFileCase {
    const char* name;
    const char* file;  // below the registry fixtures; empty: a file that does not exist
    friend void PrintTo(const RegistryFileCase& row, std::ostream* out) { *out << row.name; }
};

class BrokenRegistryFile : public AboutWindow,
                           public testing::WithParamInterface<RegistryFileCase> {};

TEST_P(BrokenRegistryFile, ShowsTheMessageAndTheWindowStays) {
    // An empty `file` is turned into a name that the fixtures folder should not hold, while "."
    // makes the path name the folder itself, which exists but cannot be read as a file.
    const std::string path = std::string(LURRIN_REGISTRY_FIXTURES) + "/" +
                             (*GetParam().file ? GetParam().file : "no-such-file.reg");
    // The path is captured by value, so the factory keeps its own copy however late it is called.
    frmAbout::setPlatformFactory([this, path] {
        return SysInfoServices{std::make_shared<platform::RegFileRegistry>(path),
                               borrowed(launcher), borrowed(files), u"/msinfo32"};
    });
    int messages = 0;
    openAbout([&](QDialog* about) {
        // The handler goes in along with the click: a modal box opened by the click runs its own
        // event loop, and the click would not return until something closed the box.
        answerModal([&] { QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        // The comparison adds 1 for a QMessageBox and 0 for any other modal
                        // window. A different dialog is closed as well, but then the count of 1
                        // below fails.
                        messages += qobject_cast<QMessageBox*>(modal) != nullptr;
                        modal->close();
                    });
        EXPECT_TRUE(about->isVisible());
        about->close();
    });
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(launcher.launched.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRegistryFile,
    testing::Values(RegistryFileCase{"Missing", ""}, RegistryFileCase{"AFolderInstead", "."},
                    RegistryFileCase{"ValuesOnBadLines", "msinfo_on_bad_lines.reg"},
                    RegistryFileCase{"Utf16WithABadBom", "bad_bom_utf16be.reg"}),
    CaseName());

// The registry file is read when System Info is clicked, not when the window opens, and it is
// seen as it is at each click.
TEST_F(AboutWindow, ReadsTheRegistryFileAtEachClickOfSystemInfo) {
    QTemporaryDir folder;
    const std::string path = (folder.path() + "/machine.reg").toStdString();
    const auto write = [&](const std::string& lines) {
        std::ofstream(path, std::ios::trunc)
            << "Windows Registry Editor Version 5.00\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
            << lines;
    };
    // The value's name lacks its quotes, so this line is neither a key nor a value.
    write("PATH=/opt/sysinfo\r\n");
    frmAbout::setPlatformFactory([&] {
        return SysInfoServices{std::make_shared<platform::RegFileRegistry>(path),
                               borrowed(launcher), borrowed(files), u"/msinfo32"};
    });
    const std::string complaint = "lurrin: " + path + ": line 3: expected [key]";
    std::string whenOpened;
    std::string atTheClick;
    int messages = 0;
    testing::internal::CaptureStderr();
    openAbout([&](QDialog* about) {
        // Reading a capture also ends it, so a second one is started before the click. That keeps
        // what was printed on opening apart from what the click printed.
        whenOpened = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        answerModal([&] { QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        messages += qobject_cast<QMessageBox*>(modal) != nullptr;
                        modal->close();
                    });
        atTheClick = testing::internal::GetCapturedStderr();

        // Mended while the window is open: the next click sees it.
        write("\"PATH\"=\"/opt/sysinfo\"\r\n");
        QTest::mouseClick(button(about, "cmdSysInfo"), Qt::LeftButton);
        about->close();
    });
    EXPECT_THAT(whenOpened, testing::Not(testing::HasSubstr("lurrin:")));
    EXPECT_THAT(atTheClick, testing::HasSubstr(complaint));
    EXPECT_EQ(messages, 1);
    // One entry for two clicks: the first ended in the message, and only the second, after the
    // file was mended, launched the program.
    EXPECT_EQ(launcher.launched, std::vector<std::u16string>{u"/opt/sysinfo"});
}

}  // namespace
}  // namespace lurrin
