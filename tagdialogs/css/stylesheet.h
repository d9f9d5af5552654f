#pragma once

// A CSS declaration block as an ordered list of (property, value) pairs: the
// style-sheet editor and the rule dialog read declaration text into it and
// write it back. Nothing is validated; the same name may occur twice.

#include "platform/text/sjisstring.h"

#include <vector>

class TStyleSheet {
public:
    void Add(const SjisString& name, const SjisString& value);
    void Clear();
    // Clears the sheet and reads the declarations of text. Tabs and line
    // breaks count as blanks (a backslash before a line break joins the two
    // lines), comments are dropped, and each "name: value" up to the next
    // ";" becomes a pair. A ";" inside quotes or parentheses (a url(...))
    // belongs to the value; an empty declaration (";;") is skipped; a piece
    // without a colon ends the reading.
    void SetText(const SjisString& text);
    // prefix + name + ": " + value + ";" + suffix for every pair in order.
    SjisString GetText(const SjisString& prefix, const SjisString& suffix) const;
    int Count() const { return static_cast<int>(m_names.size()); }
    // Empty when the index is outside the list.
    SjisString GetName(int index) const;
    SjisString GetValue(int index) const;

private:
    std::vector<SjisString> m_names;
    std::vector<SjisString> m_values;
};

// The bytes with leading and trailing blanks and control characters removed.
SjisString TrimCSS(const SjisString& text);
