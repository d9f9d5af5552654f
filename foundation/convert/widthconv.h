#pragma once

// Width, kana and letter-case conversions of code page 932 text. Each is a pure
// function: it walks the text one character at a time (a lead byte and its
// trail byte are one character and a trail byte is never read as ASCII), and
// every character no table covers is copied unchanged.

#include "platform/text/sjisstring.h"

#include <string_view>

class TEditor;

// Half-width katakana (with the voiced and semi-voiced pairs ｶﾞ, ﾊﾟ, ｳﾞ ...), the
// blank, ASCII letters, digits and symbols and the half-width punctuation
// ｡｢｣､･ｰﾞﾟ become their full-width forms. A ﾞ or ﾟ that forms no pair with the
// character before it becomes ゛ or ゜.
SjisString ConvertToFullWidth(const SjisString& text);

// Hiragana, katakana (voiced ones to the half-width pair), the full-width space,
// Latin letters, digits and the symbols of the table become half-width.
SjisString ConvertToHalfWidth(const SjisString& text);

// As ConvertToHalfWidth, but hiragana stay full width.
SjisString ConvertToHalfWidthExceptHiragana(const SjisString& text);

// Only the full-width space, Latin letters, digits and the 32 ASCII symbols
// become ASCII; kana and Japanese punctuation stay.
SjisString ConvertAlnumToHalfWidth(const SjisString& text);

// Hiragana (plain and voiced) become katakana.
SjisString ConvertToKatakana(const SjisString& text);

// Katakana (plain and voiced, except ヴ which has no hiragana form) become hiragana.
SjisString ConvertToHiragana(const SjisString& text);

// Half-width katakana and punctuation only become full width. ﾞ after ｶ-ｺ, ｻ-ｿ,
// ﾀ-ﾄ, ﾊ-ﾎ and ﾟ after ﾊ-ﾎ make one voiced character; any other ﾞ or ﾟ right
// after a kana becomes a separate ゛ or ゜ (ｳﾞ gives ウ゛); a ﾞ or ﾟ after
// anything else and the byte A0 are copied.
SjisString ConvertHalfKanaToFull(const SjisString& text);

// Letter case that knows double-byte characters: ASCII letters, full-width
// Latin, Greek and Cyrillic letters. Trail bytes are never touched and the
// length never changes.
SjisString ConvertToLowerCase(const SjisString& text);
SjisString ConvertToUpperCase(const SjisString& text);

// The conversions above as one signature, for the editing commands.
using TTextConversion = SjisString (*)(const SjisString&);

// Replaces the editor's selected text by convert(selection); the text before
// and after the selection is not touched, the caret ends after the result.
// Nothing selected: nothing changes and the answer is false.
bool ConvertSelection(TEditor& editor, TTextConversion convert);
