#pragma once

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "text/html_escape.h"

namespace lurrin {

// Every escaping path, for the tests that run each of them.
inline constexpr std::array<EscapePath, 3> kEscapePaths{EscapePath::Plain, EscapePath::Sse2,
                                                        EscapePath::Avx2};

inline void PrintTo(EscapePath path, std::ostream* out) {
    *out << nameOf(path);
}

// Names each row of a table over the paths after its path.
struct EscapePathName {
    std::string operator()(const testing::TestParamInfo<EscapePath>& row) const {
        return nameOf(row.param);
    }
};

}  // namespace lurrin

// A path this processor cannot run would quietly run another one: its tests say they skip.
#define SKIP_UNLESS_RUNS(path)   \
    if (!::lurrin::canRun(path)) \
    GTEST_SKIP() << ::lurrin::nameOf(path) << " does not run on this processor"
