#pragma once

#include "platform/text/cp932codec.h"
#include "platform/text/sjisstring.h"

#include <ostream>

// Document text from a UTF-8 literal (through the conversion module).
inline SjisString S(const char* utf8) { return cp932::fromUtf8(utf8); }

// Readable form of document text in failure messages.
inline void PrintTo(const SjisString& s, std::ostream* os) { *os << '"' << cp932::toUtf8(s.view()) << '"'; }
