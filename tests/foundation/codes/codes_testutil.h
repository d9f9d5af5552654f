#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Bytes from a hex listing such as "61 8A BF" (spaces free); 'text' pieces in
// single quotes are taken as ASCII: "'ab' 0D 0A".
inline std::string hx(std::string_view listing)
{
    std::string out;
    for (std::size_t i = 0; i < listing.size();) {
        const char c = listing[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            const std::size_t end = listing.find('\'', i + 1);
            out.append(listing.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            out.push_back(static_cast<char>(std::stoi(std::string(listing.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

// Bytes printed as hex, for failure messages.
inline std::string hexOf(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

#define EXPECT_BYTES(actual, expected) EXPECT_EQ(hexOf(actual), hexOf(expected))
