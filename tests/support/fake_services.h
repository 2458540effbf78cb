#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_finder.h"
#include "platform/process_launcher.h"
#include "window_kit/message_box_service.h"

namespace lurrin::testing_support {

// A fake the test keeps, lent to code that takes shared services: the pointer owns nothing.
template <class Fake>
std::shared_ptr<Fake> borrowed(Fake& fake) {
    return std::shared_ptr<Fake>(std::shared_ptr<void>(), &fake);
}

// Records what it was asked to start; starts only what it was told is runnable.
class FakeLauncher : public platform::ProcessLauncher {
public:
    std::set<std::u16string> runnable;
    std::vector<std::u16string> launched;
    std::string failure = "cannot start";  // the reason it gives for what it does not start
    void launch(std::u16string_view commandLine) override {
        launched.emplace_back(commandLine);
        if (!runnable.count(std::u16string(commandLine))) throw platform::LaunchError(failure);
    }
};

class FakeFiles : public platform::FileFinder {
public:
    std::set<std::u16string> normalFiles;
    std::vector<std::u16string> lookedUp;
    std::u16string findNormalFile(std::u16string_view path) override {
        lookedUp.emplace_back(path);
        return normalFiles.count(std::u16string(path)) ? u"MSINFO32.EXE" : u"";
    }
};

class FakeMessages : public MessageBoxService {
public:
    struct Shown {
        std::u16string prompt;
        int style;
        std::u16string title;
    };
    std::vector<Shown> shown;
    MessageButton show(std::u16string_view prompt, int style, std::u16string_view title) override {
        shown.push_back({std::u16string(prompt), style, std::u16string(title)});
        return MessageButton::Ok;
    }
};

}  // namespace lurrin::testing_support
