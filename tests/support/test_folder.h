#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace lurrin::testing_support {

// A new empty folder of the test's own in the temporary folder, removed with all it holds when
// the test ends, whatever the test made of its rights.
class TestFolder {
public:
    explicit TestFolder(const std::string& tag) {
        // A name nobody has taken: making the folder fails where one stands already.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path tried = std::filesystem::temp_directory_path() /
                                                ("lurrin-" + tag + "-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(tried, error)) path_ = tried;
        }
        if (path_.empty()) ADD_FAILURE() << "no folder of its own for the test";
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lurrin::testing_support
