#pragma once

// Japanese text codes: a detector that tells JIS, EUC-JP and Shift-JIS apart,
// converters between the three, line-break detection and conversion, code page
// 932 <-> UTF-8, Base64 and MIME-header coding.
//
// Every function is pure: it takes bytes and returns new bytes. Texts that are
// not yet (or no longer) Shift-JIS are plain byte strings (std::string); a
// parameter taken by value may be moved in, and is handed back without a copy
// when nothing needs converting.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace kanji {

// Codes answered by the detector and taken by the converters.
enum KanjiCode : int {
    kcAscii = 0,      // no byte at or above 80 hex decided anything
    kcBinary = 1,     // non-text data
    kcJis = 2,        // JIS, two-byte mode entered by ESC $ B
    kcJisOld = 3,     // JIS, two-byte mode entered by ESC $ @
    kcEuc = 4,        // EUC-JP
    kcSjis = 5,       // Shift-JIS
    kcEucOrSjis = 6,  // EUC-JP or Shift-JIS, undecided
};

// Line-break kinds.
enum LineBreakKind : int {
    lbNone = 0,
    lbCrLf = 1,
    lbCr = 2,
    lbLf = 3,
};

} // namespace kanji

int DetectKanjiCode(std::string_view text);
std::string ConvertKanjiCode(std::string text, int target);
std::string ConvertKanjiCodeFrom(std::string text, int source, int target);

std::string JisToEuc(std::string_view text);
std::string EucToJis(std::string_view text);
std::string JisToSjis(std::string_view text);
std::string EucToSjis(std::string_view text);
std::string SjisToJis(std::string_view text);
std::string SjisToEuc(std::string_view text);

int DetectLineBreak(std::string_view text);
std::string ConvertLineBreak(std::string text, int target);
std::string ConvertLineBreakFrom(std::string text, int source, int target);

// The load road's line-break rule: CR, LF and CRLF alike become the target
// break (CRLF by default), whatever the first break was. A text that already
// has only target breaks is handed back untouched.
std::string NormalizeLineBreaks(std::string text, int target = kanji::lbCrLf);
// Whether every break of the text is already CRLF (no lone CR, no lone LF).
bool HasOnlyCrLfBreaks(std::string_view text);

// Code page 932 <-> UTF-8 through UTF-16. ConvertUtf8ToAnsi gives an empty
// text when a lead byte lacks its trail bytes or the text ends inside a
// sequence; characters code page 932 lacks become its default character.
std::string ConvertAnsiToUtf8(std::string_view text);
std::string ConvertUtf8ToAnsi(std::string_view text);
// The UTF-16 level of the two: each code unit below 80 hex one byte, below
// 800 hex two bytes, else three.
std::string EncodeUtf8Chars(QStringView text);
// Strict decoding; *ok (when given) is false for a lead byte without enough
// trail bytes (and the result is then empty). Four-byte sequences, stray trail
// bytes and overlong forms become U+FFFD.
QString DecodeUtf8Chars(std::string_view text, bool* ok = nullptr);

std::string EncodeBase64(std::string_view text);
std::string DecodeBase64(std::string_view text);
std::string EncodeMimeHeader(std::string_view text);
std::string DecodeMimeHeader(std::string_view text);
