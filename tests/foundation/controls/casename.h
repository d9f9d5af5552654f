#pragma once

// Test-case names for parameterised tables: the case's own name with every
// character gtest does not allow in a name turned into "_".

#include <string>

namespace casename {

struct ByName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string s = info.param.name;
        for (char& c : s)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                c = '_';
        return s;
    }
};

} // namespace casename
