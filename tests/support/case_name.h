#pragma once

#include <gtest/gtest.h>

#include <string>

namespace lurrin {

// Names each row of a case table after its `name` field, so a failure says which row.
struct CaseName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

}  // namespace lurrin
