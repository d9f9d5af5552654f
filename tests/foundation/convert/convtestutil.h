#pragma once

#include "platform/text/cp932codec.h"
#include "platform/text/sjisstring.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

// Document text from a UTF-8 literal (through the conversion module).
inline SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }

// Readable form of document text in failure messages: the characters and their bytes.
inline void PrintTo(const SjisString& s, std::ostream* os)
{
    std::ostringstream hex;
    for (std::size_t i = 0; i < s.size(); ++i)
        hex << (i ? " " : "") << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int(s[i]);
    *os << '"' << cp932::toUtf8(s.view()) << "\" [" << hex.str() << ']';
}
