#pragma once

#include <gtest/gtest.h>
#include <string>

// Names parameterised cases after their "name" field.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return info.param.name;
    }
};
